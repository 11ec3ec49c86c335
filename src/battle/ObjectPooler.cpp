/*
 * Keeps recurring objects in two lists of handles: those known to the pool, and a stack of those
 * free to hand out. complete() pushes an object on the stack and getObject() pops it, while
 * renewParked() searches the known list for a parked one. reset() puts what is still active
 * through complete() before it empties the known list.
 */
#include "battle/ObjectPooler.h"

#include <algorithm>

#include "engine/World.h"

using engine::GameObject;

void ObjectPooler::Ready(GameObject* obj) {
    if (!obj) return;
    obj->setActive(false);
    mlst_List.emplace_back(obj);
    mlst_NoUse.emplace_back(obj);
}

void ObjectPooler::addParking(GameObject* obj) {
    if (!obj) return;
    obj->world().parkOnDestroy(obj);
    mlst_List.emplace_back(obj);
}

GameObject* ObjectPooler::renewParked(engine::Vec2 position, float rotation) {
    // Those torn down with their scene are forgotten on the way.
    std::erase_if(mlst_List, [](const engine::Handle<GameObject>& h) { return !h.alive(); });
    for (const auto& h : mlst_List) {
        GameObject* obj = h.get();
        if (!obj->isParked()) continue;
        obj->world().renew(obj, position, rotation);
        return obj;
    }
    return nullptr;
}

void ObjectPooler::addList(GameObject* obj) {
    if (obj) mlst_List.emplace_back(obj);
}

GameObject* ObjectPooler::getObject() {
    while (!mlst_NoUse.empty()) {
        GameObject* obj = mlst_NoUse.back().get();
        mlst_NoUse.pop_back();
        if (!obj || obj->isDestroying()) continue;
        obj->setActive(true);
        return obj;
    }
    return nullptr;
}

void ObjectPooler::complete(GameObject* obj) {
    if (!obj) return;
    obj->setActive(false);
    engine::Handle<GameObject> h(obj);
    // Without this search an object completed twice would lie on the stack twice and be handed to
    // two users at once.
    if (std::find(mlst_NoUse.begin(), mlst_NoUse.end(), h) == mlst_NoUse.end()) mlst_NoUse.push_back(h);
}

void ObjectPooler::reset() {
    for (const auto& h : mlst_List)
        if (GameObject* obj = h.get(); obj && obj->activeSelf()) complete(obj);
    mlst_List.clear();
}
