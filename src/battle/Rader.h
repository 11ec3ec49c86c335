#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Layer.h"

// What a radar tells its receiver. Bases and enemies implement it on the receiving object.
class RaderReceiver {
public:
    virtual void Rader_Find(engine::GameObject* obj) = 0;
    virtual void Rader_Exit(engine::GameObject* obj) = 0;

protected:
    ~RaderReceiver() = default;
};

// The trigger ring with which a base or an enemy notices others: colliders of the watched layers
// entering or leaving it are reported to the receiver's components.
class Rader : public engine::Component {
public:
    engine::LayerMask mn_RaderMask = 0;
    engine::Handle<engine::GameObject> mobj_Receiver;

    void addRaderMask(engine::Layer nLayerIndex) { mn_RaderMask |= engine::maskOf(nLayerIndex); }

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    template <class F>
    void tell(engine::Collider& other, F&& f);
};
