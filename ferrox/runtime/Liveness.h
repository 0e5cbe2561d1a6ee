// Liveness pass: reports the live objects of a class reachable from statics or given roots.
#pragma once

#include <cstdint>

namespace System {
class Object;
}

namespace ferrox {

class Class;

// Called with a batch of objects (at most the batch capacity) and the caller's data.
using LivenessCallback = void (*)(System::Object** objects, int count, void* userData);

struct LivenessState;

// Batches hold at most this many objects, whatever capacity the caller asks for.
inline constexpr std::uint32_t kMaxLivenessBatch = 4096;

// Starts a pass for objects of `cls` (or derived). Each object is reported once per pass, in
// batches of at most min(batchCapacity, kMaxLivenessBatch) objects (at least 1).
LivenessState* LivenessBegin(const Class* cls, std::uint32_t batchCapacity,
                             LivenessCallback callback, void* userData);
// Walks from every registered static field; reports and flushes the batch.
void LivenessFromStatics(LivenessState* state);
// Walks from one object; reports and flushes the batch.
void LivenessFromRoot(System::Object* root, LivenessState* state);
// Ends the pass and frees its state.
void LivenessEnd(LivenessState* state);

} // namespace ferrox
