#include "battle/ObjectPooler.h"

#include <algorithm>

using engine::GameObject;

void ObjectPooler::Ready(GameObject* obj) {
    if (!obj) return;
    obj->setActive(false);
    mlst_List.emplace_back(obj);
    mlst_NoUse.emplace_back(obj);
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
    if (std::find(mlst_NoUse.begin(), mlst_NoUse.end(), h) == mlst_NoUse.end()) mlst_NoUse.push_back(h);
}

void ObjectPooler::reset() {
    for (const auto& h : mlst_List)
        if (GameObject* obj = h.get(); obj && obj->activeSelf()) complete(obj);
    mlst_List.clear();
}
