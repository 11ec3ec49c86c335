#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// What counting needs of a drawable that is on, kept next to it in the list so a frame's count reads
// nothing else.
struct Counted {
    const World* world;
    LayerMask layer;
    int vertices, triangles;
};

Counted countedOf(const Drawable* d, int vertices, int triangles) {
    const GameObject* o = d->gameObject();
    return {&o->world(), maskOf(o->layer()), vertices, triangles};
}

struct Registry {
    std::vector<Drawable*> drawables;
    std::vector<Counted> counted;  // by the same places
    std::vector<Camera*> cameras;
    std::vector<std::pair<int, RenderSystem::Overlay>> overlays;
    // Overlays added or removed while the overlays draw take effect after them.
    std::vector<std::pair<int, RenderSystem::Overlay>> addedWhileDrawing;
    bool drawingOverlays = false;
    int nextOverlay = 1;
    // Reused every frame so drawing allocates nothing once the lists have grown.
    std::vector<Camera*> sortedCameras;
    std::vector<Drawable*> visible;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <class T>
void erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

bool inWorld(const Component* c, const World& world) {
    const GameObject* o = c->gameObject();
    return o && &o->world() == &world && c->enabled() && o->activeInHierarchy();
}

// The list holds only drawables that are on (enabled, on objects active in the hierarchy), so what is left
// to ask is whose world they draw in and whether the camera sees their layer.
bool seenBy(const Drawable* d, const Camera& camera, const World& world) {
    const GameObject* o = d->gameObject();
    return &o->world() == &world && camera.sees(maskOf(o->layer()));
}

}  // namespace

// A backend that only counts has no use for the order, nor for a call where the count is kept: one walk
// adds up the kept counts and draws only the kinds that keep none.
void RenderSystem::countFor(const Camera& camera, const World& world, Renderer& renderer) {
    int images = 0, triangles = 0;
    const Registry& r = registry();
    const LayerMask seen = camera.cullingMask();
    // Drawing switches no drawable on or off, so the list stands still while it is walked.
    const Counted* counted = r.counted.data();
    for (size_t i = 0, n = r.counted.size(); i < n; ++i) {
        const Counted& c = counted[i];
        if (c.world != &world || (c.layer & seen) == 0) continue;
        if (c.vertices > 0)
            ++images, triangles += c.triangles;
        else if (c.vertices < 0)
            r.drawables[i]->draw(camera, renderer);
    }
    renderer.countImages(images, triangles);
}

void RenderSystem::add(Drawable* drawable) {
    if (drawable->mn_ListIndex >= 0) return;
    Registry& r = registry();
    drawable->mn_ListIndex = int(r.drawables.size());
    r.drawables.push_back(drawable);
    r.counted.push_back(countedOf(drawable, drawable->mn_CountedVertices, drawable->mn_CountedTriangles));
}
void RenderSystem::refresh(Drawable* drawable) {
    if (drawable->mn_ListIndex < 0) return;
    registry().counted[size_t(drawable->mn_ListIndex)] =
        countedOf(drawable, drawable->mn_CountedVertices, drawable->mn_CountedTriangles);
}
void RenderSystem::remove(Drawable* drawable) {
    if (drawable->mn_ListIndex < 0) return;
    // Out of order: the list is sorted when drawn, where the backend wants an order at all.
    Registry& r = registry();
    const size_t at = size_t(drawable->mn_ListIndex);
    r.drawables[at] = r.drawables.back();
    r.drawables[at]->mn_ListIndex = drawable->mn_ListIndex;
    r.drawables.pop_back();
    r.counted[at] = r.counted.back();
    r.counted.pop_back();
    drawable->mn_ListIndex = -1;
}
void RenderSystem::add(Camera* camera) {
    registry().cameras.push_back(camera);
}
void RenderSystem::remove(Camera* camera) {
    erase(registry().cameras, camera);
}
const std::vector<Camera*>& RenderSystem::cameras() {
    return registry().cameras;
}

int RenderSystem::addOverlay(Overlay overlay) {
    Registry& r = registry();
    (r.drawingOverlays ? r.addedWhileDrawing : r.overlays).emplace_back(r.nextOverlay, std::move(overlay));
    return r.nextOverlay++;
}

void RenderSystem::removeOverlay(int id) {
    Registry& r = registry();
    std::erase_if(r.addedWhileDrawing, [id](const auto& entry) { return entry.first == id; });
    for (auto& entry : r.overlays)
        if (entry.first == id) entry.first = 0;  // dropped once the overlays have drawn
    if (!r.drawingOverlays) std::erase_if(r.overlays, [](const auto& entry) { return entry.first == 0; });
}

void RenderSystem::render(World& world, Renderer& renderer) {
    Registry& r = registry();
    r.sortedCameras.clear();
    for (Camera* c : r.cameras)
        if (inWorld(c, world)) r.sortedCameras.push_back(c);
    // Rising depth, equal depths in the order they came: an insertion sort, as stable_sort would take a
    // buffer from the heap every frame for the few cameras there are.
    for (size_t i = 1; i < r.sortedCameras.size(); ++i)
        for (size_t j = i; j > 0 && r.sortedCameras[j]->depth() < r.sortedCameras[j - 1]->depth(); --j)
            std::swap(r.sortedCameras[j], r.sortedCameras[j - 1]);

    renderer.beginFrame(r.sortedCameras.empty() ? Color::rgb(0x000000)
                                                : r.sortedCameras.front()->backgroundColor());
    for (Camera* camera : r.sortedCameras) {
        camera->takeFrameMapping();
        if (!renderer.wantsGeometry()) {
            countFor(*camera, world, renderer);
            continue;
        }
        r.visible.clear();
        for (Drawable* d : r.drawables)
            if (seenBy(d, *camera, world)) r.visible.push_back(d);
        std::sort(r.visible.begin(), r.visible.end(), [](const Drawable* a, const Drawable* b) {
            if (a->sortingLayer() != b->sortingLayer()) return a->sortingLayer() < b->sortingLayer();
            if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
            return a->serial() < b->serial();
        });
        for (Drawable* d : r.visible) d->draw(*camera, renderer);
    }
    r.drawingOverlays = true;
    for (auto& [id, overlay] : r.overlays)
        if (id != 0) overlay(renderer);
    r.drawingOverlays = false;
    std::erase_if(r.overlays, [](const auto& entry) { return entry.first == 0; });
    for (auto& entry : r.addedWhileDrawing) r.overlays.push_back(std::move(entry));
    r.addedWhileDrawing.clear();
}

}  // namespace engine
