/*
 * Frees the loaded objects that nothing reaches, in a fixed sequence: snapshot the objects into a
 * candidate array, pick the roots, index the rest by instance ID, mark, then delete what stayed
 * unmarked. One state object carries the candidate array, the mark stack and the ID lookup. The
 * stack and the lookup hold indices into the array, so its order must not change once the lookup
 * is built. Marking works on IDs: references found through typed accessors, the generic transfer
 * or the script bridge all end in one lookup that sets a mark bit and queues the object for
 * tracing.
 */
#include "Scene/Renderer/CollectUnusedAssets.h"
#include "Scene/Renderer/ReferencedClassIDs.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Scene/DestroyObject.h"
#include "Scene/Renderer/Renderer.h"
#include "Scene/Transform.h"
#include "Serialize/GenerateIDFunctor.h"
#include "Serialize/RemapPPtrTransfer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

// Marked but never traced.
constexpr int kLeafClasses[] = {27, 28, 43, 78, 84, 89, 94, 115, 117, 142, 147, 149, 150, 158, 171};
// Exclusive bound on the largest positive ID for the flat table: 63999 gives a table of 64000
// ints, while 64000 sends the positive IDs to the hash map instead.
constexpr int kDirectTableLimit = 64000;
// Both flags lie above the 12 class ID bits, so setting one leaves the ID readable: class 28 is
// 0x1C, persistent 0x4000001C, persistent and marked 0x6000001C.
constexpr std::uint32_t kMarkedBit = 1u << 29;
constexpr std::uint32_t kPersistentBit = 1u << 30;
constexpr std::uint32_t kCollectorTransferFlags = 0x2002000;

UnusedAssetCollectorHooks& Hooks() {
    return UnusedAssetCollectorHooksSlot().Get();
}
ScriptingBridge& Scripting() {
    return ScriptingBridgeSlot().Get();
}

bool IsLeafClass(int classID) {
    return std::find(std::begin(kLeafClasses), std::end(kLeafClasses), classID) !=
           std::end(kLeafClasses);
}

// Class and persistence are copied out of the object once, so root choice and marking can test
// them without asking the object again.
struct Candidate {
    Object* object;
    std::uint32_t bits; // class ID in bits 0-11, marked 29, persistent 30
    int ClassID() const { return static_cast<int>(bits & 0xFFFu); }
    bool Marked() const { return (bits & kMarkedBit) != 0; }
    bool Persistent() const { return (bits & kPersistentBit) != 0; }
};

class GarbageCollectorState;

// Turns the generic transfer into a tracer: the transfer passes it the ID of a reference, and it
// marks that ID instead of remapping it.
class GenericSlowGarbageCollector : public GenerateIDFunctor {
public:
    explicit GenericSlowGarbageCollector(GarbageCollectorState& state) : m_State(state) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    GarbageCollectorState& m_State;
};

// The ticks are unsigned, so `from` must not be later than `to`. 2,500,000 ns become 0.0025 s and
// are returned as 2.5.
double Milliseconds(std::uint64_t from, std::uint64_t to) {
    const float seconds = static_cast<float>(TicksToNanoseconds(to - from)) / 1e9f;
    return static_cast<double>(seconds * 1000.0f);
}

class GarbageCollectorState {
public:
    explicit GarbageCollectorState(bool scriptPass)
        : m_ScriptPass(scriptPass), m_Transfer(kCollectorTransferFlags, false), m_Functor(*this) {
        // The transfer keeps a pointer to a member of this object, so the state must stay where it
        // was built; a copy's transfer would still call the first object's functor.
        m_Transfer.SetGenerateIDFunctor(&m_Functor);
    }

    // The count only sizes the reservations; the candidates come from the fresh listing below,
    // which may differ in length.
    void GatherCandidates(int loadedObjects) {
        m_Candidates.reserve(static_cast<std::size_t>(loadedObjects));
        m_MarkStack.reserve(static_cast<std::size_t>(loadedObjects));
        std::vector<Object*> objects;
        {
            // Other threads insert into the map while loading: read it under its lock.
            ObjectIDMapLock lock;
            FindObjectsOfClass(ClassID_Object, &objects, false);
        }
        for (Object* object : objects) {
            const auto classID = static_cast<std::uint32_t>(object->GetCachedClassID()) & 0xFFFu;
            m_Candidates.push_back(
                Candidate{object, classID | (object->IsPersistent() ? kPersistentBit : 0u)});
        }
    }

    // Drops run-time game objects and transforms from the candidates, then marks the roots among
    // the others. It must run before CreateObjectMapping, because it reorders and shrinks the
    // array that the mapping indexes.
    void ChooseRoots() {
        std::size_t n = m_Candidates.size();
        for (std::size_t k = 0; k < n;) {
            Candidate& c = m_Candidates[k];
            const int classID = c.ClassID();
            bool root = false;
            // Scene objects of these two classes leave the array altogether: they are never listed
            // for deletion, and a reference to one finds no candidate and is ignored. Persistent
            // ones, such as those of a prefab, stay and need a reference to survive.
            if (!c.Persistent() &&
                (classID == ClassID_GameObject || classID == Transform::kClassID)) {
                // Fills the gap with the last candidate, which has not been examined yet. With
                // [game object, A, B], slot 0 becomes B and n becomes 2; B is then examined in
                // slot 0 and A in slot 1. Slots below k are settled, so indices already on the
                // mark stack stay valid.
                c = m_Candidates[n - 1];
                --n;
                continue; // examine slot k again
            }
            // Tested before the general component rule, which would root every run-time behaviour:
            // one without a game object has to be reached through a reference instead.
            if (!c.Persistent() && classID == ClassID_FerroxBehaviour)
                root = static_cast<Component*>(c.object)->GetGameObjectPtr() != nullptr;
            else if (!c.Persistent() && IsDerivedFromClassID(classID, ClassID_Component))
                root = true;
            else
                root = classID == kAssetBundleClassID;
            // The hide flag roots an object of any class, persistent ones included.
            if (!root && (c.object->GetHideFlags() & kDontSave) != 0)
                root = true;
            if (root) {
                c.bits |= kMarkedBit;
                // Leaf classes get the mark but no stack entry, so their references are not
                // followed.
                if (!IsLeafClass(classID))
                    m_MarkStack.push_back(static_cast<int>(k));
            }
            ++k;
        }
        m_Candidates.resize(n);
    }

    // Builds the ID-to-index lookup for unmarked candidates only. Roots are left out because
    // finding one again would change nothing. IDs of zero or below go to the hash map at once,
    // since they cannot index a table; the first pass also finds the largest positive ID.
    void CreateObjectMapping() {
        int largest = 0;
        for (std::size_t i = 0; i < m_Candidates.size(); ++i) {
            const Candidate& c = m_Candidates[i];
            if (c.Marked())
                continue;
            const int id = c.object->GetInstanceID();
            if (id <= 0)
                m_HashMap[id] = static_cast<int>(i);
            else
                largest = std::max(largest, id);
        }
        if (largest >= kDirectTableLimit) {
            for (std::size_t i = 0; i < m_Candidates.size(); ++i) {
                const int id = m_Candidates[i].object->GetInstanceID();
                if (!m_Candidates[i].Marked() && id > 0)
                    m_HashMap[id] = static_cast<int>(i);
            }
            return;
        }
        // The extra entry makes `largest` itself a valid index, and -1 means no candidate. With no
        // positive ID left, the table still has one entry, so it counts as in use and larger IDs
        // fall outside it.
        m_DirectTable.assign(static_cast<std::size_t>(largest) + 1, -1);
        for (std::size_t i = 0; i < m_Candidates.size(); ++i) {
            const int id = m_Candidates[i].object->GetInstanceID();
            if (!m_Candidates[i].Marked() && id > 0)
                m_DirectTable[static_cast<std::size_t>(id)] = static_cast<int>(i);
        }
    }

    bool UsesDirectTable() const { return !m_DirectTable.empty(); }

    // Marks everything reachable from the roots, the managers and, with the script pass, script
    // statics. ChooseRoots has already put its roots on the stack, and the sources here add to the
    // same stack before it is drained.
    void Mark() {
        for (int slot = 0; slot < kManagerCount; ++slot)
            if (Object* manager = GetManagerFromContext(slot))
                MarkObject(manager);
        bool liveness = false;
        if (m_ScriptPass) {
            liveness = Scripting().BeginScriptLiveness(static_cast<int>(m_Candidates.size()) * 2,
                                                       &OnScriptObjectsLive, this);
            if (liveness)
                Scripting().TraceFromStatics();
        }
        m_LivenessActive = liveness;
        // An explicit stack replaces recursion, so a deep transform hierarchy cannot exhaust the
        // call stack. Tracing one object may push more, and the loop ends once nothing new gets
        // marked.
        while (!m_MarkStack.empty()) {
            const int index = m_MarkStack.back();
            m_MarkStack.pop_back();
            MarkObjectReferences(index);
        }
        // The liveness pass has to stay open until the stack is empty, because behaviours popped
        // in the loop trace through it.
        if (liveness)
            Scripting().EndScriptLiveness();
        m_LivenessActive = false;
    }

    // The one place where marking spreads. An ID without a candidate (zero, not loaded, a root or
    // a dropped scene object) is ignored.
    void MarkInstanceID(int instanceID) {
        const int index = FindCandidate(instanceID);
        if (index < 0)
            return;
        Candidate& c = m_Candidates[static_cast<std::size_t>(index)];
        if (c.Marked())
            return;
        // The bit is set before the push, so an object enters the stack at most once and reference
        // cycles, such as parent and child transforms, come to an end.
        c.bits |= kMarkedBit;
        if (!IsLeafClass(c.ClassID()))
            m_MarkStack.push_back(index);
    }

    // Accepts null, so callers can pass an absent parent or component unchecked.
    void MarkObject(Object* object) {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }

    // Unmarked candidates in candidate order, and the script behaviours among them.
    void ListUnmarked(std::vector<int>& all, std::vector<int>& behaviours) const {
        for (const Candidate& c : m_Candidates) {
            if (c.Marked())
                continue;
            all.push_back(c.object->GetInstanceID());
            if (c.ClassID() == ClassID_FerroxBehaviour)
                behaviours.push_back(c.object->GetInstanceID());
        }
    }

private:
    // Receives live script wrappers in batches and turns each into an instance ID to mark; `user`
    // is the state passed to BeginScriptLiveness.
    static void OnScriptObjectsLive(ScriptingObjectPtr* wrappers, int count, void* user) {
        auto* state = static_cast<GarbageCollectorState*>(user);
        for (int i = 0; i < count; ++i)
            state->MarkInstanceID(Scripting().GetWrapperInstanceID(wrappers[i]));
    }

    // Answers a candidate index or -1. Zero is the null reference. Positive IDs use the flat table
    // when there is one; negative IDs are looked up in the hash map in either case.
    int FindCandidate(int instanceID) const {
        if (instanceID == 0)
            return -1;
        if (instanceID > 0 && UsesDirectTable()) {
            // A reference can name an ID above the largest candidate's, so the bound is checked
            // before indexing.
            if (static_cast<std::size_t>(instanceID) >= m_DirectTable.size())
                return -1;
            return m_DirectTable[static_cast<std::size_t>(instanceID)];
        }
        const auto it = m_HashMap.find(instanceID);
        return it != m_HashMap.end() ? it->second : -1;
    }

    // A collider holds its game object and its physic material.
    void MarkCollider(Component& collider) {
        MarkObject(collider.GetGameObjectPtr());
        MarkInstanceID(Hooks().GetColliderMaterial(collider));
    }

    // Follows the references of one marked object. The listed classes are read through their
    // accessors; the others, and behaviours outside the script pass, go through the generic
    // transfer.
    void MarkObjectReferences(int index) {
        Object* object = m_Candidates[static_cast<std::size_t>(index)].object;
        const int classID = m_Candidates[static_cast<std::size_t>(index)].ClassID();
        switch (classID) {
        case ClassID_GameObject: {
            auto* go = static_cast<GameObject*>(object);
            for (int i = 0; i < go->GetComponentCount(); ++i)
                MarkObject(go->GetComponentAtIndex(i));
            return;
        }
        // Links are followed up as well as down, so reaching one transform of a prefab keeps its
        // whole hierarchy.
        case Transform::kClassID: {
            auto* t = static_cast<Transform*>(object);
            MarkObject(t->GetGameObjectPtr());
            for (int i = 0; i < t->GetChildCount(); ++i)
                MarkObject(t->GetChild(i));
            MarkObject(t->GetParent());
            return;
        }
        case kMeshFilterClassID: {
            auto* c = static_cast<Component*>(object);
            MarkObject(c->GetGameObjectPtr());
            MarkInstanceID(Hooks().GetMeshFilterMesh(*c));
            return;
        }
        case kMeshRendererClassID: {
            auto* r = static_cast<Renderer*>(object);
            MarkObject(r->GetGameObjectPtr());
            for (int slot = 0; slot < r->GetMaterialCount(); ++slot)
                MarkInstanceID(r->GetMaterial(slot));
            MarkInstanceID(r->GetLightProbeAnchor());
            return;
        }
        case kBoxColliderClassID:
            MarkCollider(*static_cast<Component*>(object));
            return;
        case kMeshColliderClassID: {
            auto* c = static_cast<Component*>(object);
            MarkCollider(*c);
            MarkInstanceID(Hooks().GetMeshColliderMesh(*c));
            return;
        }
        // With the script pass, a behaviour's fields are traced on the script heap while liveness
        // is active, so the generic transfer is skipped.
        case ClassID_FerroxBehaviour:
            if (m_ScriptPass) {
                auto* c = static_cast<Component*>(object);
                MarkObject(c->GetGameObjectPtr());
                MarkInstanceID(Scripting().GetBehaviourScript(*c));
                if (m_LivenessActive)
                    Scripting().TraceFromBehaviour(*c);
                return;
            }
            break;
        default:
            break;
        }
        // The transfer reports the references it visits to m_Functor, which marks them.
        object->TransferRemap(m_Transfer);
    }

    bool m_ScriptPass;
    bool m_LivenessActive = false;
    std::vector<Candidate> m_Candidates;
    std::vector<int> m_MarkStack;
    std::unordered_map<int, int> m_HashMap;
    std::vector<int> m_DirectTable;
    RemapPPtrTransfer m_Transfer;
    GenericSlowGarbageCollector m_Functor;
};

// Handing the same ID back keeps the reference pointing where it did; the mark is the one effect.
int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t) {
    m_State.MarkInstanceID(instanceID);
    return instanceID;
}

// The null list asks for the count without collecting the objects.
int CountLoadedObjects() {
    ObjectIDMapLock lock;
    return FindObjectsOfClass(ClassID_Object, nullptr, false);
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(UnusedAssetCollectorHooksSlot, UnusedAssetCollectorHooks,
                          NullUnusedAssetCollectorHooks)

void NullUnusedAssetCollectorHooks::UnloadUnusedStreams() {
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadUnusedStreams();
}

void DeleteObjectsByInstanceID(const int* instanceIDs, int count) {
    ObjectBatch batch = AllocateObjectBatch(count);
    ObjectIDMapLock lock; // the lookups and the deletion see one state of the map
    for (int i = 0; i < count; ++i)
        if (Object* object = FindObjectByInstanceIDNoLock(instanceIDs[i]))
            batch.push_back(object);
    DeleteObjectBatch(batch);
}

// Runs the state's steps in the one order that works, since each uses what the step before it left
// behind, and takes a time stamp between them for the report.
void CollectUnusedAssets(bool scriptPass) {
    const std::uint64_t start = GetMonotonicTicks();
    const int loadedAtStart = CountLoadedObjects();
    GarbageCollectorState state(scriptPass);

    const std::uint64_t gathering = GetMonotonicTicks();
    state.GatherCandidates(loadedAtStart);
    const std::uint64_t found = GetMonotonicTicks();
    state.ChooseRoots();
    const std::uint64_t mapping = GetMonotonicTicks();
    state.CreateObjectMapping();
    const std::uint64_t mapped = GetMonotonicTicks();
    state.Mark();
    const std::uint64_t marked = GetMonotonicTicks();

    // Marking must not load anything: an object loaded since the snapshot would be missing from
    // the candidates. A changed count is logged and the collection goes on.
    if (CountLoadedObjects() != loadedAtStart)
        ONDRA_ERROR("UnloadUnusedAssets incorrect caused some assets to load. This can easily "
                    "cause deadlocks or crashes.");

    std::vector<int> unmarked;
    std::vector<int> behaviours;
    state.ListUnmarked(unmarked, behaviours);
    // Behaviours are told before the deletion, while they still exist. Their IDs are in `unmarked`
    // too, so the call below deletes them with the rest.
    for (int id : behaviours)
        if (Object* behaviour = FindObjectByInstanceIDNoLock(id))
            Scripting().WillUnload(*static_cast<Component*>(behaviour));
    DeleteObjectsByInstanceID(unmarked.data(), static_cast<int>(unmarked.size()));
    const int loadedAfterDelete = CountLoadedObjects();
    const std::uint64_t deleted = GetMonotonicTicks();

    Hooks().UnloadUnusedStreams();
    const std::uint64_t end = GetMonotonicTicks();

    // The first number is a difference of counts: 5000 at the start and 4200 after the deletion
    // print 800. The second is counted afresh after the streams are closed.
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 loadedAtStart - loadedAfterDelete, CountLoadedObjects());
    // The parts do not add up to the total: choosing roots, the first count and closing streams
    // appear in the total alone, while DeleteObjects also covers the load check, the listing and
    // the unload callbacks.
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f "
                 "ms  DeleteObjects: %f ms)\n\n",
                 Milliseconds(start, end), Milliseconds(gathering, found),
                 Milliseconds(mapping, mapped), Milliseconds(mapped, marked),
                 Milliseconds(marked, deleted));
}
