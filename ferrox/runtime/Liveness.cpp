// The liveness pass: a walk over counted references from statics and given roots.
#include "ferrox/runtime/Liveness.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/CycleCollector.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>
#include <vector>

namespace ferrox {

// Finds the objects of one class that can be reached from static fields or from a given root and
// reports them to a callback in batches. LivenessBegin makes the state, any number of walks may
// then share it, and LivenessEnd frees it. The visited set lasts for the whole pass, so an object
// reached by several walks is reported once.
struct LivenessState {
    const Class* filter = nullptr;
    std::uint32_t capacity = 1;
    LivenessCallback callback = nullptr;
    void* userData = nullptr;
    std::uint64_t epoch = 0;
    // Plain pointers that hold no count: objects must stay alive until the pass ends, or a new
    // object at a reused address would be taken for one already seen.
    std::unordered_set<System::Object*> visited;
    std::vector<System::Object*> batch;
};

namespace {

std::atomic<std::uint64_t> g_epoch{0};

class PushChildren final : public TraceVisitor {
public:
    explicit PushChildren(std::vector<System::Object*>& stack) : m_Stack(stack) {}
    void Visit(RefBase& slot) override {
        if (System::Object* child = slot.GetObject())
            m_Stack.push_back(child);
    }

private:
    std::vector<System::Object*>& m_Stack;
};

// The array belongs to the state and is emptied after the call, so a callback must copy the
// pointers it wants to keep.
void Flush(LivenessState* state) {
    if (state->batch.empty())
        return;
    state->callback(state->batch.data(), static_cast<int>(state->batch.size()), state->userData);
    state->batch.clear();
}

void Walk(LivenessState* state, System::Object* root) {
    // An explicit stack keeps long reference chains from exhausting the call stack.
    std::vector<System::Object*> stack;
    if (root)
        stack.push_back(root);
    PushChildren pusher(stack);
    while (!stack.empty()) {
        System::Object* obj = stack.back();
        stack.pop_back();
        // An object can be pushed once per reference to it, and this test drops the repeats. It
        // also ends cycles: with A and B referring to each other, A is popped a second time and
        // skipped.
        if (!state->visited.insert(obj).second)
            continue;
        if (IsSubclassOf(obj->GetClass(), state->filter)) {
            state->batch.push_back(obj);
            if (state->batch.size() >= state->capacity)
                Flush(state);
        }
        // Children are followed even when the object does not match the filter, since matching
        // objects may lie behind it.
        TraceObject(obj, pusher);
    }
}

} // namespace

LivenessState* LivenessBegin(const Class* cls, std::uint32_t batchCapacity,
                             LivenessCallback callback, void* userData) {
    if (!cls || !callback)
        return nullptr;
    auto* state = new LivenessState;
    state->filter = cls;
    // A batch larger than the cap is reported as several batches: the capacity is a limit asked
    // by the caller, not a reason to preallocate gigabytes.
    state->capacity = std::clamp<std::uint32_t>(batchCapacity, 1, kMaxLivenessBatch);
    state->callback = callback;
    state->userData = userData;
    state->epoch = ++g_epoch;
    state->batch.reserve(state->capacity);
    return state;
}

void LivenessFromStatics(LivenessState* state) {
    if (!state)
        return;
    for (Image* image : Images())
        for (const Class& cls : image->classes)
            for (const Field& field : cls.fields)
                if (field.IsStatic() && field.type.IsReference() && field.staticAddress)
                    Walk(state, static_cast<RefBase*>(field.staticAddress)->GetObject());
    // Hands over the partly filled last batch: 5 matches with a capacity of 2 arrive as 2, 2 and
    // 1.
    Flush(state);
}

void LivenessFromRoot(System::Object* root, LivenessState* state) {
    if (!state)
        return;
    Walk(state, root);
    Flush(state);
}

void LivenessEnd(LivenessState* state) {
    delete state;
}

} // namespace ferrox
