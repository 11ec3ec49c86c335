#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

class ObjectPooler;

// The life of a one-shot effect: after TimeDelayToReactivate seconds it is destroyed, or handed back
// to its pool when objDestroy is off; a receiver given by setObjectActive is switched on after its
// own delay (an enemy appears once its arrival effect has played).
class ParticleRemover : public engine::Component {
public:
    float TimeDelayToReactivate = 2;
    bool objDestroy = true;
    ObjectPooler* Pooler = nullptr;
    engine::Handle<engine::GameObject> mp_Receiver;
    float mf_Time = 0;

    void StartImmidiately();
    void setObjectActive(engine::GameObject* pReceiver, float fTime);
    void DestroyParticle();

    void start() override;
    // Renewed from a pool: no receiver; its delay and way of going stay as made.
    void onRenew() override;
};
