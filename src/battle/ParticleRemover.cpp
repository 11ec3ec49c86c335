/*
 * Sets off an effect's end and its receiver's appearance as two separate delayed calls, both
 * issued by StartImmidiately(). The receiver is read at that moment, so setObjectActive() has to
 * come first.
 */
#include "battle/ParticleRemover.h"

#include "battle/ObjectPooler.h"
#include "engine/Commands.h"
#include "engine/World.h"

void ParticleRemover::start() {
    if (objDestroy) StartImmidiately();
}

void ParticleRemover::onRenew() {
    mp_Receiver.reset();
    mf_Time = 0;
}

void ParticleRemover::setObjectActive(engine::GameObject* pReceiver, float fTime) {
    mp_Receiver = pReceiver;
    mf_Time = fTime;
}

void ParticleRemover::StartImmidiately() {
    engine::GameObject* self = gameObject();
    engine::invoke(this, TimeDelayToReactivate, [this] { DestroyParticle(); });
    if (mp_Receiver.alive()) {
        // The callback holds its own copy of the handle, so clearing mp_Receiver in onRenew() does
        // not cancel it.
        engine::Handle<engine::GameObject> receiver = mp_Receiver;
        engine::invoke(self, mf_Time, [receiver] {
            if (engine::GameObject* r = receiver.get()) r->setActive(true);
        });
    }
}

void ParticleRemover::DestroyParticle() {
    if (objDestroy)
        world().destroy(gameObject());
    else if (Pooler)
        Pooler->complete(gameObject());
}
