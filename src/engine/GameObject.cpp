/*
 * Maintains the tree of scene objects: their placement, active state and components. A local
 * change raises version counters and marks cached matrices dirty down the subtree; the matrices
 * are rebuilt only when read. Activation takes two passes, first settling the flags of the subtree
 * and then telling components, so a hook sees flags that already agree. A parent's child list and
 * the child's parent pointer hold the same link from both ends, and must change together.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cstring>

#include "shared/Log.h"
#include "engine/World.h"

namespace engine {

// Inverts the 2x2 part, then sends the translation through it with its sign turned. For a scale of
// 2 and a translation of (10, 0), det is 4, ia is 0.5 and the new tx is -5, so x = 10 maps back to
// 0.
GameObject::Affine GameObject::Affine::inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

namespace {
// Setting a value bit for bit equal to the one held changes nothing: no need to mark a subtree.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Being a comparison of bits, 0 and -0 count as different, while a NaN equals the same NaN and
// does not mark the subtree again.
bool sameBits(Vec2 a, Vec2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
}  // namespace

GameObject::GameObject(World& world, std::string name) : mp_World(&world), mstr_Name(std::move(name)) {}

GameObject::~GameObject() = default;

// The new layer is stored before the handlers run, so they already read it through layer().
void GameObject::setLayer(Layer layer) {
    if (m_Layer == layer) return;
    m_Layer = layer;
    if (!mayHave(Component::ROLE_LAYERED)) return;
    // A handler may add components: walk by index.
    for (size_t i = 0; i < mlst_Components.size(); ++i) {
        Component* c = mlst_Components[i].get();
        if ((c->mn_Roles & Component::ROLE_LAYERED) && !c->mbln_Dead) c->onLayerChanged();
    }
}

void GameObject::setLayerRecursively(Layer layer) {
    setLayer(layer);
    for (GameObject* c : mlst_Children) c->setLayerRecursively(layer);
}

void GameObject::setActive(bool value) {
    if (mbln_ActiveSelf == value) return;
    mbln_ActiveSelf = value;
    propagateActive();
}

// Components hear only of a change in the effective state. Switching an object on under an
// inactive parent alters its own flag, but the hierarchy flag stays false and no component is
// refreshed.
void GameObject::propagateActive() {
    bool before = mbln_ActiveInHierarchy;
    refreshFlags();
    if (before != mbln_ActiveInHierarchy) refreshComponents();
}

// Works from the top down, since each object reads its parent's settled flag. Descendants depend
// on what is above them only through this flag, so an unchanged one ends the descent.
void GameObject::refreshFlags() {
    bool now = mbln_ActiveSelf && !mbln_Dead && (!mp_Parent || mp_Parent->mbln_ActiveInHierarchy);
    if (now == mbln_ActiveInHierarchy) return;
    mbln_ActiveInHierarchy = now;
    for (GameObject* c : mlst_Children) c->refreshFlags();
}

void GameObject::refreshComponents() {
    // Hooks may add components or children: walk by index and re-read the sizes.
    for (size_t i = 0; i < mlst_Components.size(); ++i) mlst_Components[i]->refreshState();
    if (!mbln_ActiveInHierarchy && mn_Routines > 0) mp_World->stopRoutines(this);
    // A child switched off by its own flag was inactive before and still is, so its subtree has
    // nothing to hear.
    for (size_t i = 0; i < mlst_Children.size(); ++i)
        if (mlst_Children[i]->mbln_ActiveSelf) mlst_Children[i]->refreshComponents();
}

// The owner, the masks and the list entry are set before registerComponent, so the World receives
// a component already in place. The masks gather bits: a type overriding update and fixedUpdate
// adds 1 + 4 = 5.
Component* GameObject::attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    c->mp_GameObject = this;
    c->mn_Hooks = hooks;
    mn_ComponentRoles |= c->mn_Roles;
    mn_ComponentHooks |= hooks;
    mlst_Components.push_back(std::move(component));
    mp_World->registerComponent(c);
    return c;
}

Component* GameObject::firstWithRole(Component::Role role) const {
    if (!mayHave(role)) return nullptr;
    for (const auto& c : mlst_Components)
        if ((c->mn_Roles & role) && !c->mbln_Dead) return c.get();
    return nullptr;
}

void GameObject::transformChanged(bool turned, bool scaled) {
    ++mn_LocalVersion;
    placementChanged(turned, scaled);
}

// A move raises only the transform version, a turn also the turn-scale version, and a scale change
// all three. Objects already dirty are marked again, because the counters must rise for whoever
// compares them.
void GameObject::placementChanged(bool turned, bool scaled) {
    const auto mark = [turned, scaled](GameObject* o) {
        ++o->mn_TransformVersion;
        if (turned || scaled) ++o->mn_TurnScaleVersion;
        if (scaled) ++o->mn_ScaleVersion;
        o->mbln_WorldDirty = o->mbln_InverseDirty = true;
    };
    mark(this);
    // Most children are leaves (a body's look, its radar): marked here, without a call of their own.
    for (GameObject* c : mlst_Children)
        if (c->mlst_Children.empty())
            mark(c);
        else
            c->placementChanged(turned, scaled);
}

void GameObject::setLocalPosition(Vec2 p) {
    if (sameBits(p, m_LocalPosition)) return;
    m_LocalPosition = p;
    transformChanged(false, false);
}

void GameObject::setLocalScale(Vec2 s) {
    if (sameBits(s, m_LocalScale)) return;
    m_LocalScale = s;
    transformChanged(false, true);
}

void GameObject::setLocalRotation(float degrees) {
    if (sameBits(degrees, mf_LocalRotation)) return;
    turnTo(degrees);
    transformChanged(true, false);
}

void GameObject::turnTo(float degrees) {
    mf_LocalRotation = degrees;
    // Worked out when a matrix is next needed: a body Box2D turns every step is often read by nobody.
    mbln_TrigDirty = true;
}

// A point is scaled, then turned, then moved. With scale (2, 1), 90 degrees and position (5, 0),
// the point (1, 0) lands on (5, 2), up to rounding. The starting cosine 1 and sine 0 fit a
// rotation of 0, so the trig flag can start clear.
GameObject::Affine GameObject::localMatrix() const {
    if (mbln_TrigDirty) {
        const float r = mf_LocalRotation * kDegToRad;
        mf_Cos = std::cos(r);
        mf_Sin = std::sin(r);
        mbln_TrigDirty = false;
    }
    return {mf_Cos * m_LocalScale.x, -mf_Sin * m_LocalScale.y, mf_Sin * m_LocalScale.x, mf_Cos * m_LocalScale.y,
            m_LocalPosition.x,       m_LocalPosition.y};
}

void GameObject::refreshWorldMatrix() const {
    // Folded from this object up to the root, as the placement has always been computed: a kept matrix
    // reads the same, bit for bit, as one made afresh.
    Affine m = localMatrix();
    // The parent goes on the left, so the innermost transform applies first. Ancestors give their
    // local matrices, so their own dirty flags neither matter nor change here.
    for (const GameObject* p = mp_Parent; p; p = p->mp_Parent) m = p->localMatrix() * m;
    m_WorldMatrix = m;
    mbln_WorldDirty = false;
}

// Goes through worldMatrix(), which rebuilds a dirty world matrix before it is inverted.
void GameObject::refreshInverseMatrix() const {
    m_InverseMatrix = worldMatrix().inverse();
    mbln_InverseDirty = false;
}

// Under a parent at (10, 0) with scale 2, the world point (14, 0) is stored as local (2, 0).
void GameObject::setPosition(Vec2 world) {
    setLocalPosition(mp_Parent ? mp_Parent->inverseTransformPoint(world) : world);
}

// A plain sum that is not wrapped: 180 degrees under a parent at 270 reads as 450.
float GameObject::rotation() const {
    float r = mf_LocalRotation;
    for (const GameObject* p = mp_Parent; p; p = p->mp_Parent) r += p->mf_LocalRotation;
    return r;
}

void GameObject::setRotation(float worldDegrees) {
    setLocalRotation(mp_Parent ? worldDegrees - mp_Parent->rotation() : worldDegrees);
}

void GameObject::setPositionAndRotation(Vec2 world, float worldDegrees) {
    // Each is read from the parent alone, so neither depends on the other being set first.
    const Vec2 p = mp_Parent ? mp_Parent->inverseTransformPoint(world) : world;
    const float r = mp_Parent ? worldDegrees - mp_Parent->rotation() : worldDegrees;
    const bool moved = !sameBits(p, m_LocalPosition), turned = !sameBits(r, mf_LocalRotation);
    if (!moved && !turned) return;
    m_LocalPosition = p;
    // turnTo only stores the angle; setLocalRotation would mark the whole subtree a second time.
    if (turned) turnTo(r);
    transformChanged(turned, false);
}

Vec2 GameObject::lossyScale() const {
    Vec2 s = m_LocalScale;
    for (const GameObject* p = mp_Parent; p; p = p->mp_Parent) s = {s.x * p->m_LocalScale.x, s.y * p->m_LocalScale.y};
    return s;
}

Vec2 GameObject::transformDirection(Vec2 local) const { return worldMatrix().applyDirection(local); }

// An object counts as a child of itself, which setParent relies on to refuse an object as its own
// parent.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->mp_Parent)
        if (o == ancestor) return true;
    return false;
}

bool GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == mp_Parent) return true;
    // A parent already torn down would be freed under its new child.
    if (parent && (parent->mp_World != mp_World || parent->mbln_Dead || parent->isChildOf(this))) {
        logError(format("setParent: '{}' cannot go under '{}'", mstr_Name, parent->mstr_Name));
        return false;
    }
    // Read before the links change, because all three are worked out through the current parent.
    Vec2 worldPos = position(), worldScale = lossyScale();
    float worldRot = rotation();
    if (mp_Parent) std::erase(mp_Parent->mlst_Children, this);
    mp_Parent = parent;
    if (parent) parent->mlst_Children.push_back(this);
    // Needed even when the world placement is kept: the setters below return early if the local
    // values come out the same, yet the matrices and versions still belong to the old parent.
    transformChanged(true, true);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec2 ps = parent ? parent->lossyScale() : Vec2{1, 1};
        // A world scale of 6 under a parent scale of 2 gives a local 3. A parent scale of 0 cannot
        // be divided out, so the world scale is then stored as the local one.
        setLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y});
    }
    // Comes last, so hooks that run because of the new parent see the final placement.
    propagateActive();
    return true;
}

GameObject* GameObject::child(int index) const {
    return index >= 0 && index < int(mlst_Children.size()) ? mlst_Children[size_t(index)] : nullptr;
}

int GameObject::siblingIndex() const {
    if (!mp_Parent) return 0;
    auto& s = mp_Parent->mlst_Children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!mp_Parent) return;
    auto& s = mp_Parent->mlst_Children;
    std::erase(s, this);
    // This object is already out of the list, so the index counts among the others and may equal
    // their number: with four children, 9 becomes 3, the last place.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

// Follows one name per step and takes the first living child that bears it, without going back to
// try a later sibling of the same name. Empty steps are skipped, so "a//b" reads as "a/b".
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const GameObject* c : at->mlst_Children)
            if (!c->mbln_Dead && c->mstr_Name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    // A path without names, such as "/", never leaves this object and gives nullptr.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

}  // namespace engine
