/*
 * Sorts queued objects into buckets by class and awakes them bucket by bucket, in rounds. A round
 * takes the whole queue, so objects added during an awake call wait for the next round, and the
 * loop ends once a round adds nothing. The queue keeps raw pointers, so an object must stay alive
 * until its turn.
 */
#include "Scene/SceneAwakeQueue.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Scene/SceneScripting.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool Derives(int classID, int base) {
    return IsClassRegistered(base) && IsDerivedFromClassID(classID, base);
}

} // namespace

// The first match wins, so the exact IDs must be tested before the component check, which would
// put any of them deriving from Component into bucket 4.
int SceneAwakeQueue::BucketForClass(int classID) {
    if (Derives(classID, ClassID_GameManager))
        return 0;
    if (IsScriptBehaviourClass(classID))
        return 7;
    if (classID == 50 || classID == 54) // rigidbodies
        return 2;
    if (classID == 223) // canvas
        return 3;
    if (classID == 95) // animator
        return 5;
    if (classID == 156) // terrain data
        return 6;
    if (Derives(classID, ClassID_GameObject) || Derives(classID, ClassID_Component))
        return 4;
    return 1;
}

void SceneAwakeQueue::AwakeFromLoad(AwakeFromLoadMode mode) {
    // Objects queued while awaking form a further round.
    while (!m_Queued.empty()) {
        std::vector<Object*> round;
        round.swap(m_Queued);
        std::vector<Object*> buckets[kBucketCount];
        for (Object* object : round)
            buckets[BucketForClass(object->GetCachedClassID())].push_back(object);
        ScriptingBridge& bridge = ScriptingBridgeSlot().Get();
        std::stable_sort(buckets[7].begin(), buckets[7].end(), [&](Object* a, Object* b) {
            return bridge.GetExecutionOrder(*a) < bridge.GetExecutionOrder(*b);
        });
        for (std::vector<Object*>& bucket : buckets)
            for (Object* object : bucket)
                object->AwakeFromLoad(mode);
    }
}
