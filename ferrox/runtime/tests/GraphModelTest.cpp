// Randomized model-based test of object lifetime: a seeded generator of graph operations (objects,
// containers and arrays; random edges, self-loops, long cycles; locals, static roots, handles
// owned by the test and by objects, weak references) runs against the run time and against a
// shadow model of counted references. After every collection the counts, the live set, what is
// reachable, weak references, handles, the liveness pass and the census must agree with the
// model. The seed is printed; FERROX_GRAPH_SEED=<n> runs one chosen seed.
#include "TestRuntime.h"

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/GCHandles.h"
#include "ferrox/runtime/Liveness.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

using Demo::Bag;
using Demo::Tracked;
using ferrox::Ref;
using ObjectArray = ferrox::ArrayRef<Ref<System::Object>>;

// Destructions reported by Tracked and Bag destructors, by id, from any thread.
struct DestructionLog {
    std::mutex mutex;
    // The number of reports per id rather than a set of ids, so that a second destruction of one
    // object shows up as 2 in Check instead of going unnoticed.
    std::unordered_map<std::int32_t, int> destroyed;
    std::vector<ferrox::WeakRef<Tracked>> weakSelves; // made by destructors
};
// The function-local static is built on first use, and C++ makes that initialisation thread-safe,
// so destructors on worker threads can be the first callers.
DestructionLog& Log() {
    static DestructionLog log;
    return log;
}
// Runs inside object destructors, so no caller may hold the log's mutex while it releases a
// reference to a Tracked or Bag or runs a collection: the mutex is not recursive.
void OnDestroyed(std::int32_t id) {
    std::lock_guard lock(Log().mutex);
    ++Log().destroyed[id];
}
void OnWeakSelf(const ferrox::WeakRef<Tracked>& self) {
    std::lock_guard lock(Log().mutex);
    Log().weakSelves.push_back(self);
}
// Looks the id up with find, because operator[] would insert an entry for every live object that
// is asked about.
int DestroyedTimes(std::int32_t id) {
    std::lock_guard lock(Log().mutex);
    auto found = Log().destroyed.find(id);
    return found == Log().destroyed.end() ? 0 : found->second;
}

// The numeric order matters: Name indexes its table of words with it, and the fixture keeps its
// census arrays in the same order (0 tracked, 1 array, 2 bag).
enum class Kind { Tracked, Array, Bag };

// The shadow of one real object. Records stay in the model after the object dies, so an id held by
// a weak reference still finds its record and the model knows the lock must give null.
struct ModelObject {
    Kind kind = Kind::Tracked;
    System::Object* real = nullptr; // valid while alive
    // The id given to the real object and used in the destruction log; it differs from the index
    // in m_Objects because several models share that log.
    std::int32_t id = 0;
    bool alive = true;
    // The running count, changed by Inc and Dec alongside the real operations. Check compares it
    // both with a fresh recount of the model and with the object's own counter.
    int count = 0;
    // Outgoing counted references: Tracked {m_A, m_B, m_Items}; Array elements; Bag items.
    std::vector<int> slots;
    int ownedHandleTarget = -1; // Tracked: the target of the handle it owns
};

// Options of one model: workers of the threaded run neither collect nor use the static roots.
struct ModelOptions {
    bool collects = true;
    bool usesStatics = true;
    // Limits live objects, not objects made. It is tested before an operation starts, so NewCycle,
    // which can add up to 80 objects, may take a model from 299 to 379.
    int maxObjects = 300;
};

// Each operation changes the real graph and the model in the same order. Objects are named by
// their index in m_Objects, with -1 for null, and that index stays valid because records are never
// removed.
class GraphModel {
public:
    GraphModel(std::uint64_t seed, int index, ModelOptions options)
        : m_Rng(seed), m_Index(index), m_Options(options) {}
    // Gives up the real roots also when a failed ASSERT leaves the test early. A second Clear is
    // harmless, as the roots are then empty or -1.
    ~GraphModel() { Clear(); }

    std::string failure; // first mismatch found, empty when all agree

    // One random operation; returns true when it ran a collection (the caller checks).
    bool Step() {
        const int objects = AliveCount();
        // The bounds are cumulative, so 14 to 17 makes an array, a 4 in 100 chance. At the object
        // limit the values 0 to 23 fall through to DropLocal, whose chance rises from 14 to 38 in
        // 100, so the graph shrinks. Without statics, 64 to 67 goes to NewHandle, and without
        // collecting, 92 and up does nothing.
        const int choice = Pick(100);
        if (choice < 14 && objects < m_Options.maxObjects)
            NewObject(Kind::Tracked);
        else if (choice < 18 && objects < m_Options.maxObjects)
            NewObject(Kind::Array);
        else if (choice < 22 && objects < m_Options.maxObjects)
            NewObject(Kind::Bag);
        else if (choice < 24 && objects < m_Options.maxObjects)
            NewCycle();
        else if (choice < 38)
            DropLocal();
        else if (choice < 42)
            CopyLocal();
        else if (choice < 64)
            SetSlot();
        else if (choice < 68 && m_Options.usesStatics)
            SetStatic();
        else if (choice < 72)
            NewHandle();
        else if (choice < 75)
            FreeHandle();
        else if (choice < 79)
            OwnHandle();
        else if (choice < 84)
            NewWeak();
        else if (choice < 86)
            DropWeak();
        else if (choice < 92)
            LockWeak();
        else if (choice < 95 && m_Options.collects)
            return CollectNow();
        else if (m_Options.collects)
            return SafePoint();
        return false;
    }

    // The collection the run time just ran, applied to the model: everything not reachable from
    // a root (locals, statics, handles, handles owned by live objects) is garbage; releasing
    // what the garbage held may free more by counting (a handle owned by garbage, say).
    void ApplyCollection() {
        // Worked out before anything is marked dead, so a handle owned by garbage still counts as
        // a root here and its target survives this first pass.
        std::vector<bool> reachable = Reachable();
        std::vector<int> garbage;
        for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id)
            if (m_Objects[id].alive && !reachable[id])
                garbage.push_back(id);
        // All garbage is marked dead before anything is released. The loop below then skips links
        // between garbage objects, which would otherwise bring a cycle's counts to zero and
        // release its targets a second time.
        for (int id : garbage)
            m_Objects[id].alive = false;
        // Example: A and B form a dropped cycle and A owns a handle to C. If C has count 1, Dec
        // frees it here. If C also points to itself, its count goes from 2 to 1 and it stays alive
        // with no root.
        for (int id : garbage) {
            for (int target : Outgoing(m_Objects[id]))
                if (m_Objects[target].alive)
                    Dec(target);
        }
        // Rebuilt from nothing at each collection, so an orphan is excused for one collection
        // only; if the next one does not free it, Check fails.
        m_HandleOrphans.clear();
        reachable = Reachable();
        for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id)
            if (m_Objects[id].alive && !reachable[id])
                m_HandleOrphans.insert(id);
    }

    // Compares the run time with the model; afterCollection adds the reachability check.
    bool Check(bool afterCollection) {
        // Recounts every reference from the roots and edges, independently of the running counts.
        // A target held twice, by two locals or by m_A and m_B of one object, is counted twice.
        std::vector<int> expected(m_Objects.size(), 0);
        for (int id : m_Locals)
            ++expected[id];
        for (int id : m_Statics)
            if (id >= 0)
                ++expected[id];
        for (auto& [handle, id] : m_Handles)
            ++expected[id];
        for (const ModelObject& obj : m_Objects)
            if (obj.alive)
                for (int target : Outgoing(obj))
                    ++expected[target];
        for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id) {
            const ModelObject& obj = m_Objects[id];
            // Arrays have no destructor that reports to the log; their deaths are checked through
            // the census instead.
            if (obj.kind != Kind::Array) {
                const int times = DestroyedTimes(obj.id);
                // A dead object must have been destroyed exactly once: 0 means it leaked or was
                // freed late, 2 means it was destroyed twice.
                if (times != (obj.alive ? 0 : 1))
                    return Fail("object " + Name(id) + " destroyed " + std::to_string(times) +
                                " times, model says " + (obj.alive ? "alive" : "dead"));
            }
            // The real pointer of a dead object dangles, so nothing below this line may read it.
            if (!obj.alive)
                continue;
            if (obj.count != expected[id])
                return Fail("model count of " + Name(id) + " is off"); // the model's own fault
            const std::uint32_t real = obj.real->m_FerroxCount.load();
            if (real != static_cast<std::uint32_t>(obj.count))
                return Fail("count of " + Name(id) + " is " + std::to_string(real) +
                            ", model says " + std::to_string(obj.count));
        }
        // After a collection, an object the roots do not reach lives only when a handle owned by
        // garbage held it and a cycle still holds it: the next collection frees it.
        std::vector<bool> reachable = Reachable();
        // Tested only after a collection, since between collections a dropped cycle is rightly
        // still alive and unreachable.
        if (afterCollection)
            for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id)
                if (m_Objects[id].alive && !reachable[id] && !m_HandleOrphans.count(id))
                    return Fail("after a collection " + Name(id) + " is alive but unreachable");
        if (!CheckWalk(RootIds(), false))
            return false;
        // Comes after the count comparison because a successful Lock holds a counted reference
        // until the end of the iteration.
        for (auto& [weak, id] : m_Weaks) {
            Ref<System::Object> locked = weak.Lock();
            System::Object* want = m_Objects[id].alive ? m_Objects[id].real : nullptr;
            if (locked.Get() != want)
                return Fail("weak reference to " + Name(id) + " locked wrongly");
        }
        // No test for a dead target is needed: the handle itself holds a count, so its object is
        // alive as long as the entry exists.
        for (auto& [handle, id] : m_Handles)
            if (ferrox::GCHandleTarget(handle) != m_Objects[id].real)
                return Fail("handle of " + Name(id) + " has the wrong target");
        // The static roots belong to the whole process, so only the model that sets them can
        // predict what a walk from them finds.
        if (m_Options.usesStatics && !CheckWalk(m_Statics, true))
            return false;
        return true;
    }

    // Live objects of each kind, for the census.
    std::int64_t AliveOf(Kind kind) const {
        std::int64_t n = 0;
        for (const ModelObject& obj : m_Objects)
            n += obj.alive && obj.kind == kind;
        return n;
    }

    // Drops every root the model holds, so that one collection frees the rest.
    void Clear() {
        // Taking the last entry each time means no other local has to move into the gap.
        while (!m_Locals.empty())
            DropLocalAt(m_Locals.size() - 1);
        if (m_Options.usesStatics) {
            Ref<System::Object>* slots[] = {&Tracked::s_Root0, &Tracked::s_Root1,
                                            &Tracked::s_Root2};
            // Resets the real root and releases the model's count in step. An empty root is -1,
            // which Dec ignores.
            for (int which = 0; which < 3; ++which) {
                slots[which]->Reset();
                Dec(std::exchange(m_Statics[which], -1));
            }
        }
        while (!m_Handles.empty())
            FreeHandleAt(m_Handles.size() - 1);
        // Handles owned by objects are roots too (a cycle through one is never garbage).
        for (ModelObject& obj : m_Objects)
            if (obj.alive && obj.ownedHandleTarget >= 0) {
                auto* tracked = static_cast<Tracked*>(obj.real);
                // The field is set to zero before the handle is freed, because the free may
                // destroy the owner, for instance when the handle's target is the owner itself.
                ferrox::FreeGCHandle(std::exchange(tracked->m_Handle, 0u));
                // Cleared before Dec for the same case: if Dec killed the owner while the field
                // was still set, Outgoing would list the target and it would be released twice.
                Dec(std::exchange(obj.ownedHandleTarget, -1));
            }
        // Weak references hold no count, so there is nothing to release in the model.
        m_Weaks.clear();
    }

private:
    // Takes the engine's next value modulo n, so n must be positive and callers rule out empty
    // containers first. Adding, removing or reordering a call changes what a known seed does from
    // there on.
    int Pick(int n) { return static_cast<int>(m_Rng() % static_cast<std::uint64_t>(n)); }
    std::string Name(int id) const {
        static const char* const kinds[] = {"tracked", "array", "bag"};
        return std::string(kinds[static_cast<int>(m_Objects[id].kind)]) + " #" +
               std::to_string(id) + " of model " + std::to_string(m_Index);
    }
    // Keeps the first message, as later mismatches often follow from it, and returns false so that
    // a check can return the call directly.
    bool Fail(std::string message) {
        if (failure.empty())
            failure = std::move(message);
        return false;
    }
    int AliveCount() const {
        int n = 0;
        for (const ModelObject& obj : m_Objects)
            n += obj.alive;
        return n;
    }
    // A random live object (-1 when none), or -1 with probability 1/nullOdds.
    int RandomAlive(int nullOdds = 0) {
        // With nullOdds 0 this draws no number at all. With 5, one call in five gives -1, which
        // the callers use as null.
        if (nullOdds && Pick(nullOdds) == 0)
            return -1;
        std::vector<int> alive;
        for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id)
            if (m_Objects[id].alive)
                alive.push_back(id);
        return alive.empty() ? -1 : alive[Pick(static_cast<int>(alive.size()))];
    }
    // Gives -1 when no object of the kind is alive; SetSlot then stores null and OwnHandle does
    // nothing.
    int RandomAliveOf(Kind kind) {
        std::vector<int> alive;
        for (int id = 0; id < static_cast<int>(m_Objects.size()); ++id)
            if (m_Objects[id].alive && m_Objects[id].kind == kind)
                alive.push_back(id);
        return alive.empty() ? -1 : alive[Pick(static_cast<int>(alive.size()))];
    }
    // One entry per reference, duplicates included: with m_A and m_B both on X, X appears twice,
    // matching the two counts it holds.
    static std::vector<int> Outgoing(const ModelObject& obj) {
        std::vector<int> out;
        for (int target : obj.slots)
            if (target >= 0)
                out.push_back(target);
        if (obj.ownedHandleTarget >= 0)
            out.push_back(obj.ownedHandleTarget);
        return out;
    }
    // Owned handles count as roots even when their owner is itself unreachable. So an object that
    // owns a handle to itself stays reachable until the handle is freed.
    std::vector<bool> Reachable() const {
        std::vector<bool> seen(m_Objects.size(), false);
        std::vector<int> stack(m_Locals.begin(), m_Locals.end());
        for (int id : m_Statics)
            if (id >= 0)
                stack.push_back(id);
        for (auto& [handle, id] : m_Handles)
            stack.push_back(id);
        for (const ModelObject& obj : m_Objects)
            if (obj.alive && obj.ownedHandleTarget >= 0)
                stack.push_back(obj.ownedHandleTarget); // a handle is a root
        while (!stack.empty()) {
            int id = stack.back();
            stack.pop_back();
            // Stops the walk on cycles and self-loops, and on ids that several roots push.
            if (seen[id])
                continue;
            seen[id] = true;
            // Follows slots alone, because the targets of owned handles were already pushed as
            // roots above.
            for (int target : m_Objects[id].slots)
                if (target >= 0)
                    stack.push_back(target);
        }
        return seen;
    }
    void Inc(int id) {
        if (id >= 0)
            ++m_Objects[id].count;
    }
    // Counting release: an object whose count falls to zero dies and releases what it held.
    void Dec(int id) {
        if (id < 0)
            return;
        // Uses a work list instead of recursion, so a long chain cannot exhaust the stack. With
        // one local on A and A pointing to B, dropping it frees both. If B also points back to A,
        // A goes from 2 to 1 and both stay until ApplyCollection.
        std::vector<int> work{id};
        while (!work.empty()) {
            int next = work.back();
            work.pop_back();
            ModelObject& obj = m_Objects[next];
            if (--obj.count != 0)
                continue;
            obj.alive = false;
            for (int target : Outgoing(obj))
                work.push_back(target);
        }
    }
    System::Object* Real(int id) const { return id >= 0 ? m_Objects[id].real : nullptr; }

    // Creates the real object and its record, and holds it by one new local. It may reallocate
    // m_Objects, so callers must keep ids across the call, not references to records.
    int Make(Kind kind) {
        const int id = static_cast<int>(m_Objects.size());
        ModelObject obj;
        obj.kind = kind;
        // The model index sits above 20 bits of object index: object 5 of model 2 gets 2097152 + 5
        // = 2097157. The tests run 1500 steps per model with at most 80 new objects each, 120000
        // in all, well below the 1048576 that fit.
        obj.id = (m_Index << 20) | id;
        Ref<System::Object> ref;
        if (kind == Kind::Tracked) {
            Ref<Tracked> tracked = ferrox::New<Tracked>();
            tracked->m_Id = obj.id;
            tracked->m_WeakSelfInDestructor = Pick(4) == 0;
            // Must match the order AssignSlot uses: 0 is m_A, 1 is m_B, 2 is m_Items.
            obj.slots = {-1, -1, -1};
            ref = tracked;
        } else if (kind == Kind::Array) {
            // Lengths run from 0 to 4, so arrays without any slot do occur, and Link and SetSlot
            // have to allow for them.
            const int length = Pick(5);
            ref = ObjectArray::New(length);
            obj.slots.assign(length, -1);
        } else {
            Ref<Bag> bag = ferrox::New<Bag>();
            bag->m_Id = obj.id;
            ref = bag;
        }
        obj.real = ref.Get();
        // The single count is the reference moved into m_LocalRefs below; the typed references
        // used during creation are gone by now.
        obj.count = 1;
        m_Objects.push_back(obj);
        m_Locals.push_back(id);
        m_LocalRefs.push_back(std::move(ref));
        return id;
    }
    void NewObject(Kind kind) { Make(kind); }

    // A cycle of 2 to 40 objects, some links through arrays or bags, held by one local.
    void NewCycle() {
        // 2 to 40 Tracked objects, and after about one in four of them a bag or array as an extra
        // member of the ring.
        const int length = 2 + Pick(39);
        std::vector<int> members;
        for (int i = 0; i < length; ++i) {
            members.push_back(Make(Kind::Tracked));
            if (Pick(4) == 0)
                members.push_back(Make(Pick(2) ? Kind::Bag : Kind::Array));
        }
        // The remainder closes the ring: with five members, member 4 links to member 0.
        for (std::size_t i = 0; i < members.size(); ++i)
            Link(members[i], members[(i + 1) % members.size()]);
        // Keep only the first member's local.
        for (std::size_t i = m_Locals.size(); i-- > 0;)
            if (m_Locals[i] != members.front() && m_Locals[i] >= members.front())
                DropLocalAt(i);
    }
    // from -> to through a slot that can hold it; arrays without elements get a bag link instead.
    void Link(int from, int to) {
        ModelObject& obj = m_Objects[from];
        if (obj.kind == Kind::Tracked)
            AssignSlot(from, 0, to);
        else if (obj.kind == Kind::Bag || obj.slots.empty())
            AddToBag(obj.kind == Kind::Bag ? from : -1, to);
        else
            AssignSlot(from, 0, to);
    }

    void AssignSlot(int from, int slot, int to) {
        ModelObject& obj = m_Objects[from];
        // Saved first, since the slot is overwritten before the old target is released.
        const int old = obj.slots[slot];
        if (obj.kind == Kind::Tracked) {
            auto* tracked = static_cast<Tracked*>(obj.real);
            // Slot 2 is an array field and its cast is unchecked, so the target must be an array
            // or -1. SetSlot ensures this by choosing with RandomAliveOf.
            if (slot == 0)
                tracked->m_A = Ref<System::Object>(Real(to));
            else if (slot == 1)
                tracked->m_B = Ref<System::Object>(Real(to));
            else
                tracked->m_Items =
                    ObjectArray(Ref<System::Array>(static_cast<System::Array*>(Real(to))));
        } else {
            // Writes the element through its RefBase part, directly in the array's storage; the
            // index must be below the length, which is the size of slots.
            auto* array = static_cast<System::Array*>(obj.real);
            static_cast<ferrox::RefBase*>(array->GetData())[slot].Assign(Real(to));
        }
        // The run time retains the new target before it releases the old one; so does the model.
        Inc(to);
        // The slot must change before Dec, which may kill the object just written. Example: A is
        // held only by its own m_A, which is now set to B. Dec(A) reaches zero and must release B,
        // not A again.
        m_Objects[from].slots[slot] = to;
        Dec(old);
    }
    void AddToBag(int bag, int to) {
        // A null source or target adds nothing, so bags never hold null items and their slots hold
        // no -1.
        if (bag < 0 || to < 0)
            return;
        static_cast<Bag*>(m_Objects[bag].real)->m_Items.emplace_back(Real(to));
        Inc(to);
        // Appended at the same position as in m_Items; the removal in SetSlot relies on both lists
        // having the same order.
        m_Objects[bag].slots.push_back(to);
    }

    void DropLocalAt(std::size_t index) {
        const int id = m_Locals[index];
        m_Locals[index] = m_Locals.back();
        m_Locals.pop_back();
        // Taken out of the list first, so both lists are already consistent when Reset runs
        // destructors. The two lists are parallel and must get the same swap-remove.
        Ref<System::Object> ref = std::move(m_LocalRefs[index]);
        m_LocalRefs[index] = std::move(m_LocalRefs.back());
        m_LocalRefs.pop_back();
        ref.Reset();
        Dec(id);
    }
    void DropLocal() {
        if (!m_Locals.empty())
            DropLocalAt(static_cast<std::size_t>(Pick(static_cast<int>(m_Locals.size()))));
    }
    void CopyLocal() {
        if (m_Locals.empty())
            return;
        const std::size_t index = static_cast<std::size_t>(Pick(static_cast<int>(m_Locals.size())));
        // The same object may stand in the list several times, and each entry holds a count of its
        // own.
        m_LocalRefs.push_back(m_LocalRefs[index]);
        m_Locals.push_back(m_Locals[index]);
        Inc(m_Locals.back());
    }
    void SetSlot() {
        // Any live object can be chosen, also one in a dropped cycle not collected yet, so edges
        // of unreachable objects change too.
        const int from = RandomAlive();
        if (from < 0)
            return;
        ModelObject& obj = m_Objects[from];
        if (obj.kind == Kind::Tracked) {
            const int slot = Pick(3);
            // Three times in four m_Items gets a random array, otherwise null; m_A and m_B get
            // null one time in five.
            const int to = slot == 2 ? (Pick(4) ? RandomAliveOf(Kind::Array) : -1) : RandomAlive(5);
            AssignSlot(from, slot, to);
        } else if (obj.kind == Kind::Array) {
            if (!obj.slots.empty())
                AssignSlot(from, Pick(static_cast<int>(obj.slots.size())), RandomAlive(5));
        } else if (obj.slots.empty() || Pick(3)) {
            AddToBag(from, RandomAlive());
        } else { // remove an item: the last one moves into its place, as a list's swap-remove
            auto& items = static_cast<Bag*>(obj.real)->m_Items;
            const std::size_t index =
                static_cast<std::size_t>(Pick(static_cast<int>(items.size())));
            // The model's removal mirrors the real one: taking index 0 from a, b, c leaves c, b in
            // both lists.
            const int old = obj.slots[index];
            ferrox::RefBase removed = std::move(items[index]);
            items[index] = std::move(items.back());
            items.pop_back();
            obj.slots[index] = obj.slots.back();
            obj.slots.pop_back();
            // Released last, because the item may be what keeps the bag alive, for example a bag
            // that contains itself; items would dangle after that.
            removed.Reset();
            Dec(old);
        }
    }
    void SetStatic() {
        const int which = Pick(3);
        const int to = RandomAlive(4);
        // In the order of m_Statics, so that the entry chosen by which means the same root in
        // both.
        Ref<System::Object>* slots[] = {&Tracked::s_Root0, &Tracked::s_Root1, &Tracked::s_Root2};
        const int old = m_Statics[which];
        *slots[which] = Ref<System::Object>(Real(to));
        Inc(to);
        // Stored before Dec, in the same order as in AssignSlot; choosing the object already there
        // first raises its count, so it cannot drop to zero in between.
        m_Statics[which] = to;
        Dec(old);
    }
    void NewHandle() {
        const int to = RandomAlive();
        if (to < 0)
            return;
        m_Handles.emplace_back(ferrox::NewGCHandle(Real(to)), to);
        Inc(to);
    }
    void FreeHandle() {
        if (!m_Handles.empty())
            FreeHandleAt(static_cast<std::size_t>(Pick(static_cast<int>(m_Handles.size()))));
    }
    void FreeHandleAt(std::size_t index) {
        // Copies the pair, since the next line may overwrite that entry.
        auto [handle, id] = m_Handles[index];
        m_Handles[index] = m_Handles.back();
        m_Handles.pop_back();
        ferrox::FreeGCHandle(handle);
        Dec(id);
    }
    void OwnHandle() {
        const int owner = RandomAliveOf(Kind::Tracked);
        const int to = RandomAlive();
        // One handle per owner, because the owner has a single field for it and a second would
        // lose the first. The owner may be its own target.
        if (owner < 0 || to < 0 || m_Objects[owner].ownedHandleTarget >= 0)
            return;
        static_cast<Tracked*>(m_Objects[owner].real)->m_Handle = ferrox::NewGCHandle(Real(to));
        Inc(to);
        m_Objects[owner].ownedHandleTarget = to;
    }
    void NewWeak() {
        const int to = RandomAlive();
        // No Inc: a weak reference must not change the count. The entry stays after its object
        // dies, so later checks see that it locks to null.
        if (to >= 0)
            m_Weaks.emplace_back(ferrox::WeakRef<System::Object>(Real(to)), to);
    }
    void DropWeak() {
        if (m_Weaks.empty())
            return;
        const std::size_t index = static_cast<std::size_t>(Pick(static_cast<int>(m_Weaks.size())));
        m_Weaks[index] = m_Weaks.back();
        m_Weaks.pop_back();
    }
    void LockWeak() {
        if (m_Weaks.empty())
            return;
        auto& [weak, id] =
            m_Weaks[static_cast<std::size_t>(Pick(static_cast<int>(m_Weaks.size())))];
        Ref<System::Object> locked = weak.Lock();
        // Stores the mismatch in failure instead of stopping, as Step has no way to return it.
        if (locked.Get() != (m_Objects[id].alive ? m_Objects[id].real : nullptr))
            Fail("weak reference to " + Name(id) + " locked wrongly");
    }
    bool CollectNow() {
        ferrox::CollectCycles();
        ApplyCollection();
        return true;
    }
    bool SafePoint() {
        // The run time may decide that no collection is due. The model must then stay as it is, or
        // it would declare cycles dead that are still alive.
        if (!ferrox::RunSafePoint().collected)
            return false;
        ApplyCollection();
        return true;
    }

    std::vector<int> RootIds() const {
        std::vector<int> roots(m_Locals.begin(), m_Locals.end());
        // Empty roots are kept as -1 and ids may repeat; CheckWalk skips the former and tolerates
        // the latter.
        for (int id : m_Statics)
            roots.push_back(id);
        for (auto& [handle, id] : m_Handles)
            roots.push_back(id);
        for (const ModelObject& obj : m_Objects)
            if (obj.alive && obj.ownedHandleTarget >= 0)
                roots.push_back(obj.ownedHandleTarget);
        return roots;
    }

    // The run time's liveness pass, from the static fields or from the given roots, reports
    // exactly the live Tracked objects the model reaches from those roots.
    bool CheckWalk(const std::vector<int>& roots, bool fromStatics) {
        std::set<System::Object*> want;
        std::vector<bool> seen(m_Objects.size(), false);
        std::vector<int> stack;
        for (int id : roots)
            if (id >= 0)
                stack.push_back(id);
        while (!stack.empty()) {
            int id = stack.back();
            stack.pop_back();
            if (seen[id])
                continue;
            // Recomputes reachability from just the given roots and follows no owned handles. For
            // the walk from all roots this misses nothing, as RootIds lists their targets.
            seen[id] = true;
            if (m_Objects[id].kind == Kind::Tracked)
                want.insert(m_Objects[id].real);
            for (int target : m_Objects[id].slots)
                if (target >= 0)
                    stack.push_back(target);
        }
        // A set, so an object reported more than once passes; a missing object or an extra one
        // fails the comparison.
        std::set<System::Object*> got;
        ferrox::LivenessState* pass = ferrox::LivenessBegin(
            ferrox::ClassOf<Tracked>(), 7,
            [](System::Object** objects, int count, void* data) {
                static_cast<std::set<System::Object*>*>(data)->insert(objects, objects + count);
            },
            &got);
        if (fromStatics) {
            ferrox::LivenessFromStatics(pass);
        } else {
            // Null roots are passed on as null pointers through Real.
            for (int id : roots)
                ferrox::LivenessFromRoot(Real(id), pass);
        }
        ferrox::LivenessEnd(pass);
        if (got != want)
            return Fail(std::string("the liveness pass from the ") +
                        (fromStatics ? "statics" : "roots") + " disagrees with the model");
        return true;
    }

    std::mt19937_64 m_Rng;
    int m_Index;
    ModelOptions m_Options;
    // Grows only; dead records keep their place, so ids are never reused.
    std::vector<ModelObject> m_Objects;
    // Parallel to m_LocalRefs: equal indexes describe the same local.
    std::vector<int> m_Locals;
    std::vector<Ref<System::Object>> m_LocalRefs;
    // The ids in s_Root0, s_Root1 and s_Root2, or -1 for an empty root.
    std::vector<int> m_Statics{-1, -1, -1};
    std::vector<std::pair<ferrox::GCHandle, int>> m_Handles;
    std::vector<std::pair<ferrox::WeakRef<System::Object>, int>> m_Weaks;
    // Objects that may be alive without a root after the latest collection; see ApplyCollection.
    std::set<int> m_HandleOrphans;
};

// A null class counts as zero live objects.
std::int64_t LiveCount(const ferrox::Class* cls) {
    return cls ? cls->liveCount.load() : 0;
}

class LifetimeGraphModel : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Runs before the callbacks are set, so garbage left by earlier tests is not written to
        // the log.
        ferrox::CollectCycles();
        Tracked::s_OnDestroyed = &OnDestroyed;
        Tracked::s_OnWeakSelf = &OnWeakSelf;
        m_ArrayClass = ferrox::ArrayClassOf(ferrox::ClassOf<System::Object>());
        ferrox::SetCollectionThreshold(32); // frequent collections at the safe points
    }
    // Each seed starts from an empty log (ids repeat from seed to seed) and its own census base.
    void StartSeed() {
        // Comes before the lock, since destructors run by this collection take the same mutex, and
        // before the clearing, so that their reports are dropped.
        ferrox::CollectCycles();
        {
            std::lock_guard lock(Log().mutex);
            Log().destroyed.clear();
            Log().weakSelves.clear();
        }
        // Taken after the collection, so what is still alive now is subtracted from every later
        // census of this seed.
        m_Before[0] = LiveCount(ferrox::ClassOf<Tracked>());
        m_Before[1] = LiveCount(m_ArrayClass);
        m_Before[2] = LiveCount(ferrox::ClassOf<Bag>());
    }
    void TearDown() override {
        ferrox::SetCollectionThreshold(10000);
        // The roots are emptied and collected while the callbacks are still set; these are removed
        // only afterwards.
        Tracked::s_Root0.Reset();
        Tracked::s_Root1.Reset();
        Tracked::s_Root2.Reset();
        ferrox::CollectCycles();
        Tracked::s_OnDestroyed = nullptr;
        Tracked::s_OnWeakSelf = nullptr;
        std::lock_guard lock(Log().mutex);
        Log().weakSelves.clear();
    }

    // The census of the three classes agrees with the models, and every weak reference a
    // destructor made to its own object locks to null.
    ::testing::AssertionResult CensusAndWeakSelvesAgree(const std::vector<GraphModel*>& models) {
        // Live counts are kept per class for the whole process, so they can only be compared with
        // the sum over all models running at the time.
        std::int64_t want[3] = {0, 0, 0};
        for (GraphModel* model : models) {
            want[0] += model->AliveOf(Kind::Tracked);
            want[1] += model->AliveOf(Kind::Array);
            want[2] += model->AliveOf(Kind::Bag);
        }
        const std::int64_t got[3] = {LiveCount(ferrox::ClassOf<Tracked>()) - m_Before[0],
                                     LiveCount(m_ArrayClass) - m_Before[1],
                                     LiveCount(ferrox::ClassOf<Bag>()) - m_Before[2]};
        for (int i = 0; i < 3; ++i)
            if (got[i] != want[i])
                return ::testing::AssertionFailure()
                       << "census of class " << i << ": " << got[i] << ", model " << want[i];
        std::lock_guard lock(Log().mutex);
        // The object was already being destroyed when the reference was made, so a successful lock
        // would bring back a dead object.
        for (const ferrox::WeakRef<Tracked>& self : Log().weakSelves)
            if (self.Lock())
                return ::testing::AssertionFailure()
                       << "a weak reference made in a destructor locks to an object";
        return ::testing::AssertionSuccess();
    }

    const ferrox::Class* m_ArrayClass = nullptr;
    std::int64_t m_Before[3] = {0, 0, 0};
};

// The seeds CI runs; FERROX_GRAPH_SEED chooses one instead.
std::vector<std::uint64_t> Seeds() {
    // Base 0 accepts decimal, 0x-prefixed hexadecimal and, with a leading 0, octal: 0x5eed works,
    // but 010 means 8. Text that is not a number gives seed 0.
    if (const char* chosen = std::getenv("FERROX_GRAPH_SEED"))
        return {std::strtoull(chosen, nullptr, 0)};
    return {1, 2, 3, 4, 0x5eed};
}

constexpr int kSteps = 1500;

TEST_F(LifetimeGraphModel, RandomGraphsAgreeWithTheModel) {
    for (std::uint64_t seed : Seeds()) {
        std::printf("lifetime graph model: seed %llu\n", static_cast<unsigned long long>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (rerun with FERROX_GRAPH_SEED=" + std::to_string(seed) + ")");
        StartSeed();
        GraphModel model(seed, 1, {});
        for (int step = 0; step < kSteps; ++step) {
            const bool collected = model.Step();
            // Checks after each collection and also every 32 steps, at steps 0, 32 up to 1472, so
            // counts are compared between collections too.
            if (collected || step % 32 == 0) {
                ASSERT_TRUE(model.Check(collected)) << model.failure << " at step " << step;
                ASSERT_TRUE(CensusAndWeakSelvesAgree({&model})) << "at step " << step;
            }
            // Catches a wrong lock found by LockWeak in a step that gets no full check.
            ASSERT_TRUE(model.failure.empty()) << model.failure << " at step " << step;
        }
        // Clear also frees the owned handles, so no object is kept by a handle inside garbage and
        // one collection is enough to reach zero.
        model.Clear();
        ferrox::CollectCycles();
        model.ApplyCollection();
        ASSERT_TRUE(model.Check(true)) << model.failure;
        ASSERT_TRUE(CensusAndWeakSelvesAgree({&model}));
        EXPECT_EQ(model.AliveOf(Kind::Tracked) + model.AliveOf(Kind::Array) +
                      model.AliveOf(Kind::Bag),
                  0);
    }
}

// Adds nothing to the fixture; the name of its own lets a test filter select the threaded test
// alone.
class LifetimeThreadedGraphModel : public LifetimeGraphModel {};

// Takes and drops references, weak references and handles to one of the shared objects.
void TouchShared(std::mt19937_64& rng, const std::vector<Ref<Demo::Node>>& shared,
                 const std::vector<ferrox::WeakRef<Demo::Node>>& weak) {
    // The vectors are only read here, so threads may share them without a lock; what they contend
    // for is the counts of the objects. Every case gives back what it takes.
    const std::size_t k = rng() % shared.size();
    switch (rng() % 4) {
    case 0: {
        Ref<Demo::Node> copy = shared[k];
        Ref<Demo::Node> second = copy;
        break;
    }
    case 1:
        if (weak[k].Lock().Get() != shared[k].Get())
            ADD_FAILURE() << "a weak reference to a shared object did not lock to it";
        break;
    case 2:
        ferrox::FreeGCHandle(ferrox::NewGCHandle(shared[k].Get()));
        break;
    default: {
        ferrox::WeakRef<Demo::Node> another(shared[k]);
        (void)another.Lock();
        break;
    }
    }
}

// Worker threads run graphs of their own and take and drop references, weak references and
// handles to shared objects, while the main thread runs its own graph past the collection
// threshold. Releases only note that a collection is wanted; it runs at the main thread's safe
// point between rounds, when no worker runs. Meant for ThreadSanitizer as much as for the model.
TEST_F(LifetimeThreadedGraphModel, WorkersChangeObjectsOnlyBetweenSafePoints) {
    constexpr int kWorkers = 3;
    constexpr int kRounds = 10;
    constexpr int kStepsPerRound = 150;
    std::vector<std::uint64_t> seeds = Seeds();
    // At most two seeds, so the list is cut to 1 and 2 unless one is chosen.
    if (seeds.size() > 2)
        seeds.resize(2);
    for (std::uint64_t seed : seeds) {
        std::printf("lifetime threaded graph model: seed %llu\n",
                    static_cast<unsigned long long>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (rerun with FERROX_GRAPH_SEED=" + std::to_string(seed) + ")");
        StartSeed();
        std::vector<Ref<Demo::Node>> shared;
        std::vector<ferrox::WeakRef<Demo::Node>> sharedWeak;
        for (int i = 0; i < 4; ++i) {
            shared.push_back(ferrox::New<Demo::Node>());
            sharedWeak.emplace_back(shared.back());
        }
        // Does not collect within its steps, as workers run at the same time, but it is the one
        // model here that uses the static roots.
        GraphModel main(seed, 2, {false, true, 300});
        std::vector<std::unique_ptr<GraphModel>> workers;
        // Indexes 3, 4 and 5 keep the workers' ids apart from those of the main model, 2, in the
        // shared log.
        for (int i = 0; i < kWorkers; ++i)
            workers.push_back(
                std::make_unique<GraphModel>(seed * 1000 + static_cast<std::uint64_t>(i), 3 + i,
                                             ModelOptions{false, false, 200}));
        std::vector<GraphModel*> all{&main};
        for (auto& worker : workers)
            all.push_back(worker.get());
        std::mt19937_64 mainRng(seed ^ 0xabcdef);

        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::thread> threads;
            // The index is captured by value because the loop changes it while threads start.
            for (int i = 0; i < kWorkers; ++i)
                threads.emplace_back([&, i] {
                    // Differs for each worker and round: seed 1, round 2, worker 1 gives 7919 + 63
                    // = 7982.
                    std::mt19937_64 rng(seed * 7919 + static_cast<std::uint64_t>(round * 31 + i));
                    for (int step = 0; step < kStepsPerRound; ++step) {
                        // Each thread steps a model of its own, so the models need no lock.
                        workers[static_cast<std::size_t>(i)]->Step();
                        TouchShared(rng, shared, sharedWeak);
                    }
                });
            for (int step = 0; step < kStepsPerRound; ++step) {
                main.Step();
                TouchShared(mainRng, shared, sharedWeak);
            }
            // Joined before any check reads the models. A failing ASSERT returns from the test,
            // and destroying a thread that is still joinable would end the process.
            for (std::thread& thread : threads)
                thread.join();

            // The safe point: no worker runs.
            bool collected = ferrox::RunSafePoint().collected;
            // Rounds 2, 5 and 8 force a collection if the safe point ran none, so the reachability
            // check runs at least every third round.
            if (!collected && round % 3 == 2) {
                ferrox::CollectCycles();
                collected = true;
            }
            for (GraphModel* model : all) {
                // One collection covers the objects of all models, so each must apply it. No edges
                // run between models, so each can do so alone.
                if (collected)
                    model->ApplyCollection();
                ASSERT_TRUE(model->Check(collected)) << model->failure << " in round " << round;
            }
            ASSERT_TRUE(CensusAndWeakSelvesAgree(all)) << "in round " << round;
            // The entry in shared is the one reference left, so any other count means the threads
            // lost or leaked an update.
            for (const Ref<Demo::Node>& object : shared)
                ASSERT_EQ(object->m_FerroxCount.load(), 1u) << "in round " << round;
        }
        // Every model gives up its roots before the single collection that has to free all their
        // graphs.
        for (GraphModel* model : all)
            model->Clear();
        ferrox::CollectCycles();
        for (GraphModel* model : all) {
            model->ApplyCollection();
            ASSERT_TRUE(model->Check(true)) << model->failure;
        }
        ASSERT_TRUE(CensusAndWeakSelvesAgree(all));
        for (GraphModel* model : all)
            EXPECT_EQ(model->AliveOf(Kind::Tracked) + model->AliveOf(Kind::Array) +
                          model->AliveOf(Kind::Bag),
                      0);
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
