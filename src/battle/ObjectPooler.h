#pragma once
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

// A pool of objects that recur (bullets, effects, floating numbers). It never makes objects itself
// and never shrinks. Objects are held weakly: one destroyed behind the pool's back is skipped.
// Objects come back either by complete(), at once, or, for those added with addParking, by being
// destroyed: the world parks them at the end of the frame, where their teardown would have come.
class ObjectPooler {
public:
    // An object made on demand and in use, that comes back by being destroyed.
    void addParking(engine::GameObject* obj);
    // A parked object back in play as a newly made one would be (World::renew); nullptr when none is.
    engine::GameObject* renewParked(engine::Vec2 position, float rotation);

    // A pre-made object: switched off and free.
    void Ready(engine::GameObject* obj);
    // An object made on demand and already in use: known to the pool, not free.
    void addList(engine::GameObject* obj);
    // The last free object, switched on; nullptr when none is free.
    engine::GameObject* getObject();
    // Back to the pool: switched off and free (once, however often it is completed).
    void complete(engine::GameObject* obj);
    // Completes every active object the pool knows, then forgets them; they stay free and usable,
    // but a later reset no longer reaches them.
    void reset();

    size_t freeCount() const { return mlst_NoUse.size(); }
    size_t size() const { return mlst_List.size(); }

private:
    std::vector<engine::Handle<engine::GameObject>> mlst_List;
    std::vector<engine::Handle<engine::GameObject>> mlst_NoUse;
};
