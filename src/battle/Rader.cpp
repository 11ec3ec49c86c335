/*
 * Passes trigger events on to each component of the receiver that implements RaderReceiver;
 * entering and leaving share one filter, the layer mask first and then whether the receiver is
 * still there.
 */
#include "battle/Rader.h"

#include "engine/physics/Collider.h"

template <class F>
void Rader::tell(engine::Collider& other, F&& f) {
    engine::GameObject* obj = other.gameObject();
    // The mask starts at 0, so nothing is reported until addRaderMask() has named a layer.
    if (!(mn_RaderMask & engine::maskOf(obj->layer()))) return;
    engine::GameObject* receiver = mobj_Receiver.get();
    if (!receiver) return;
    for (size_t i = 0; i < receiver->componentCount(); ++i)
        if (auto* r = dynamic_cast<RaderReceiver*>(receiver->componentAt(i))) f(*r, obj);
}

void Rader::onTriggerEnter(engine::Collider& other) {
    tell(other, [](RaderReceiver& r, engine::GameObject* obj) { r.Rader_Find(obj); });
}

void Rader::onTriggerExit(engine::Collider& other) {
    tell(other, [](RaderReceiver& r, engine::GameObject* obj) { r.Rader_Exit(obj); });
}
