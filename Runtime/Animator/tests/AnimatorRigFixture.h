#pragma once
// Rig pieces for animator tests, each read back from the stream written for it as a file
// would hold it: a generic clip holding the position of "a", a controller playing one clip,
// an avatar from its constant.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Core/Math/Vector3.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

class AnimationClip;
class AnimatorController;
class Avatar;

struct GenericBinding;

namespace tendrix {
namespace animation {
struct AvatarConstant;
struct ClipMuscleConstant;
} // namespace animation
namespace memory {
class ChainedAllocator;
} // namespace memory
} // namespace tendrix

namespace animatortest {

template <class T> std::vector<uint8_t> Write(T& object) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

template <class T> size_t Read(T& object, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(transfer);
    return transfer.GetCachedReader().End();
}

// A generic clip over the muscle clip with those curve bindings (the muscle clip is written
// into the clip's stream and read back).
AnimationClip* ClipFromMuscle(tendrix::animation::ClipMuscleConstant& muscle,
                              tendrix::memory::ChainedAllocator& chain,
                              const GenericBinding* bindings, size_t bindingCount);
// A generic clip holding the position of "a" (or of the transform at `path`; "" is the
// animated root) constant at `position` and, with `activeCurve`, a float curve on the active
// state of that transform constant at `active`.
AnimationClip* PositionClip(const Vector3f& position, bool activeCurve = false, float active = 0.0f,
                            const char* path = "a");
// The test controller stream of `layers` layers, playing `clip`; a full human body mask when
// `wholeBody`.
AnimatorController* ControllerPlaying(uint32_t layers, AnimationClip* clip, bool wholeBody = false);
// An avatar named "rig" read from the stream written for the constant.
Avatar* AvatarFromConstant(tendrix::animation::AvatarConstant& c,
                           tendrix::memory::ChainedAllocator& chain);

} // namespace animatortest
