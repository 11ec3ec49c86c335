#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Layer.h"
#include "engine/Math.h"

namespace engine {

class World;

// An object of the scene: name, tag, layer, active flag, a place in the hierarchy, a 2D transform
// (local position, rotation about z in degrees, scale) and its components. Made by World::create or a
// template, never by hand; freed by the World at the end of the frame it was destroyed in.
class GameObject : public HandleTarget {
public:
    ~GameObject();

    const std::string& name() const { return mstr_Name; }
    void setName(std::string name) { mstr_Name = std::move(name); }
    const std::string& tag() const { return mstr_Tag; }
    void setTag(std::string tag) { mstr_Tag = std::move(tag); }
    Layer layer() const { return m_Layer; }
    void setLayer(Layer layer);
    void setLayerRecursively(Layer layer);

    bool activeSelf() const { return mbln_ActiveSelf; }
    bool activeInHierarchy() const { return mbln_ActiveInHierarchy; }
    void setActive(bool value);
    // Destroy was requested; the object still exists until the end of the frame.
    bool isDestroying() const { return mbln_DestroyRequested; }
    // Kept by a pool: out of play since a destroy parked it, until World::renew brings it back.
    bool isParked() const { return mbln_Parked; }

    // Transform. Rotations are degrees counter-clockwise about z.
    Vec2 localPosition() const { return m_LocalPosition; }
    void setLocalPosition(Vec2 p);
    float localRotation() const { return mf_LocalRotation; }
    void setLocalRotation(float degrees);
    Vec2 localScale() const { return m_LocalScale; }
    void setLocalScale(Vec2 s);
    Vec2 position() const { return mp_Parent ? mp_Parent->transformPoint(m_LocalPosition) : m_LocalPosition; }
    void setPosition(Vec2 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    // Both at once, as setPosition then setRotation would leave them; the subtree hears of one change.
    void setPositionAndRotation(Vec2 world, float worldDegrees);
    // Product of the scales up the hierarchy (exact while no rotated parent is scaled unevenly).
    Vec2 lossyScale() const;
    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const {
        // Kept with the world matrix: every body read back under one parent needs the same one.
        if (mbln_InverseDirty) refreshInverseMatrix();
        return m_InverseMatrix.apply(world);
    }
    // A direction turned and scaled like a point, without the translation.
    Vec2 transformDirection(Vec2 local) const;
    // Goes up whenever the world placement of this object may have changed (its own transform, an
    // ancestor's, or its parent): equal counts mean the same placement, bit for bit.
    uint32_t transformVersion() const { return mn_TransformVersion; }
    // Goes up whenever the world rotation or scale may have changed (moves alone leave it).
    uint32_t turnScaleVersion() const { return mn_TurnScaleVersion; }
    // Goes up whenever the world scale may have changed (moves and turns leave it).
    uint32_t scaleVersion() const { return mn_ScaleVersion; }
    // Goes up whenever this object's own place under its parent may have changed (its local position,
    // rotation or scale, or the parent itself); what moves above it leaves it.
    uint32_t localVersion() const { return mn_LocalVersion; }

    // x' = a x + b y + tx, y' = c x + d y + ty
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

        Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
        Vec2 applyDirection(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
        Affine operator*(const Affine& o) const {
            return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                    a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
        }
        // A collapsed transform (a scale of 0) has no inverse; everything then maps to the origin.
        Affine inverse() const;
    };
    // Local to world, kept until this object or an ancestor moves (drawing reads it once per sprite).
    const Affine& worldMatrix() const {
        if (mbln_WorldDirty) refreshWorldMatrix();
        return m_WorldMatrix;
    }

    // Hierarchy. setParent keeps the world position, rotation and scale by default; a parent from
    // another world, this object or one of its descendants is refused.
    GameObject* parent() const { return mp_Parent; }
    bool setParent(GameObject* parent, bool worldPositionStays = true);
    const std::vector<GameObject*>& children() const { return mlst_Children; }
    int childCount() const { return int(mlst_Children.size()); }
    GameObject* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // "a/b/c" below this object, by child names (active or not); nullptr when any step is missing.
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;

    // Components.
    template <class T, class... A>
    T* addComponent(A&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    size_t componentCount() const { return mlst_Components.size(); }
    // False when no component of that role was ever added here (true says only that one may be).
    bool mayHave(Component::Role role) const { return (mn_ComponentRoles & role) != 0; }
    // The first component of that role still here, found without a cast (what getComponent of the role's
    // type would give), or nullptr.
    Component* firstWithRole(Component::Role role) const;
    Component* componentAt(size_t i) const { return mlst_Components[i].get(); }
    // The hooks a component's type overrides (the others are the base's, which do nothing).
    enum Hook : uint8_t {
        HOOK_UPDATE = 1,
        HOOK_LATE = 2,
        HOOK_FIXED = 4,
        HOOK_TRIGGER_ENTER = 8,
        HOOK_TRIGGER_STAY = 16,
        HOOK_TRIGGER_EXIT = 32,
        HOOK_COLLISION_ENTER = 64
    };
    // False when no component ever added here overrides that hook: nothing here would hear it.
    bool mayHandle(Hook hook) const { return (mn_ComponentHooks & hook) != 0; }

    World& world() const { return *mp_World; }
    Handle<GameObject> handle() { return Handle<GameObject>::of(this); }

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);

    template <class T>
    static constexpr uint8_t hooksOf();
    Component* attach(std::unique_ptr<Component> component, uint8_t hooks);

    Affine localMatrix() const;
    void refreshWorldMatrix() const;
    void refreshInverseMatrix() const;
    // The local rotation and its cosine and sine, without telling the subtree.
    void turnTo(float degrees);
    // This object's own place under its parent changed: its local version goes up, and its world placement
    // and its descendants' change (their rotation too when turned, their scale too when scaled).
    void transformChanged(bool turned, bool scaled);
    // This object's and every descendant's world placement changed, by a move here or above.
    void placementChanged(bool turned, bool scaled);

    // Recomputes activeInHierarchy below this object, then tells the components that changed.
    void propagateActive();
    void refreshFlags();
    void refreshComponents();

    // What every frame reads and writes for many objects (the physics sync, the transforms, drawing) comes
    // first, in as few cache lines as it takes; names, tags and pooling after it.
    World* mp_World;
    GameObject* mp_Parent = nullptr;
    Layer m_Layer = Layer::Default;
    bool mbln_ActiveSelf = true;
    bool mbln_ActiveInHierarchy = true;
    bool mbln_DestroyRequested = false;
    bool mbln_Dead = false;
    uint32_t mn_TransformVersion = 0;
    uint32_t mn_TurnScaleVersion = 0;
    uint32_t mn_ScaleVersion = 0;
    uint32_t mn_LocalVersion = 0;
    std::vector<GameObject*> mlst_Children;
    mutable bool mbln_WorldDirty = true, mbln_InverseDirty = true;
    // Of the local rotation, kept so world reads need no trigonometry (worked out on the first read after a turn).
    mutable bool mbln_TrigDirty = false;
    uint8_t mn_ComponentRoles = 0;  // the roles of every component ever added
    Vec2 m_LocalPosition;
    float mf_LocalRotation = 0;
    Vec2 m_LocalScale{1, 1};
    mutable float mf_Cos = 1, mf_Sin = 0;
    mutable Affine m_WorldMatrix;
    mutable Affine m_InverseMatrix;
    uint8_t mn_ComponentHooks = 0;  // the hooks the types of every component ever added override
    std::vector<std::unique_ptr<Component>> mlst_Components;
    std::string mstr_Name;
    std::string mstr_Tag = "Untagged";
    bool mbln_KeepOnLoad = false;
    int mn_Routines = 0;  // routines owned, so deactivation stops them without a search
    // Pooling through destruction (World::parkOnDestroy, World::renew).
    bool mbln_ParkOnDestroy = false;
    bool mbln_Parked = false;
    bool mbln_Renewing = false;  // marks the objects World::renew moves
    size_t mn_ParkedObjects = 0;  // this object and its descendants, counted when it was parked
};

template <class T>
constexpr uint8_t GameObject::hooksOf() {
    uint8_t hooks = 0;
    // A type that does not override a hook names the base's member: no need to call it every frame.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= HOOK_UPDATE;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) hooks |= HOOK_LATE;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) hooks |= HOOK_FIXED;
    using Contact = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), Contact>) hooks |= HOOK_TRIGGER_ENTER;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), Contact>) hooks |= HOOK_TRIGGER_STAY;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), Contact>) hooks |= HOOK_TRIGGER_EXIT;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), Contact>) hooks |= HOOK_COLLISION_ENTER;
    return hooks;
}

template <class T, class... A>
T* GameObject::addComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(args)...), hooksOf<T>()));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : mlst_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mbln_Dead) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : mlst_Components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->mbln_Dead) out.push_back(t);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !mbln_ActiveInHierarchy) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* c : mlst_Children)
        if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !mbln_ActiveInHierarchy) return;
    getComponents<T>(out);
    for (GameObject* c : mlst_Children) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->mp_Parent)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
