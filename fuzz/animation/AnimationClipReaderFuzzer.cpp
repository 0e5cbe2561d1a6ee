// Animation clips from downloaded bundles: a clip's serialized bytes, read, awoken, its range
// taken, written and read again. Any input ends in a clip (a damaged muscle clip refused and
// logged), never a fault; a kept muscle clip names only curves it has, and an uncompressed
// clip writes the same bytes after a second read.
#include "Animation/AnimationClip.h"
#include "Animation/AnimationModule.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Core/BaseObject/Object.h"
#include "Core/Modules/EngineModule.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Function-local statics make every call after the first a no-op. The log capture is built before
// the world and so destroyed after it, covering the world's start and shutdown too.
void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&AnimationModule()};
        return options;
    }());
}

// The cast is unchecked and relies on the class ID naming the same type. The caller gets a raw
// pointer and ends the object with DestroySingleObject.
AnimationClip* Make() {
    return static_cast<AnimationClip*>(
        CreateObjectFromClassID(ClassID_AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
}

std::vector<uint8_t> Write(AnimationClip& clip) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    clip.TransferWrite(write);
    // Writing has to be completed before the bytes are returned, since the cached writer may still
    // hold the tail of the data.
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The reader works on the caller's bytes, limited to their size, so the vector must stay alive and
// unchanged until End.
void Read(AnimationClip& clip, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    clip.TransferRead(read);
    read.GetCachedReader().End();
}

// Aborts when a kept index lies outside the curves. With 3 curves, -1, 0, 1 and 2 pass while 3 and
// -2 abort; without curve data the count is 0 and only -1 passes. A clip without a muscle constant
// has nothing to check.
void CheckMuscleClip(const AnimationClip& clip) {
    const tendrix::animation::ClipMuscleConstant* muscle = clip.GetMuscleClipConstant();
    if (muscle == nullptr)
        return;
    const tendrix::animation::Clip* curves = muscle->m_Clip.Get();
    const uint64_t count = curves != nullptr ? curves->GetCurveCount() : 0;
    for (int32_t index : muscle->m_IndexArray)
        if (index != -1 && (index < 0 || uint64_t(index) >= count))
            std::abort();
}

void WriteSeed(const std::string& directory, const char* name, AnimationClip& clip) {
    const std::vector<uint8_t> bytes = Write(clip);
    // Binary mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Writes three starting points: an untouched clip, one that fills several curve kinds, events and
// bindings, and a compressed one. They go through the same Write as the fuzz target, so the target
// can read them back.
void WriteSeeds(const std::string& directory) {
    AnimationClip* plain = Make();
    plain->SetName("plain");
    WriteSeed(directory, "clip-default", *plain);

    AnimationClip* full = Make();
    full->SetName("walk");
    full->m_FloatCurves.resize(1);
    full->m_FloatCurves[0].path = "body";
    full->m_FloatCurves[0].attribute = "m_LocalPosition.y";
    full->m_FloatCurves[0].classID = 4;
    full->m_FloatCurves[0].curve.AddKey(Keyframe(0, 0, 1, 1));
    full->m_FloatCurves[0].curve.AddKey(Keyframe(1, 1, 1, 1));
    full->m_PositionCurves.resize(1);
    const KeyframeVec3 keys[] = {KeyframeVec3(0, Vector3f(0, 0, 0)),
                                 KeyframeVec3(2, Vector3f(1, 2, 3))};
    // The end pointer must match the array's length; a key added to `keys` needs this 2 changed as
    // well.
    full->m_PositionCurves[0].curve.Assign(keys, keys + 2);
    full->m_PPtrCurves.resize(1);
    full->m_PPtrCurves[0].curve = {{0.0f, 0}, {0.5f, 0}};
    full->m_Events.resize(2);
    full->m_Events[0].time = 0.25f;
    full->m_Events[0].functionName = "Step";
    full->m_Events[1].time = 0.75f;
    full->m_Events[1].data = "left";
    full->m_ClipBindingConstant.genericBindings.PushBack(GenericBinding{1, 2, 0, 4, 0, 0});
    full->m_ClipBindingConstant.pptrCurveMapping.PushBack(0);
    WriteSeed(directory, "clip-curves-events", *full);

    AnimationClip* compressed = Make();
    compressed->SetName("turn");
    // Takes the fuzz target past its byte comparison, which applies to uncompressed clips only.
    compressed->m_Compressed = true;
    compressed->m_RotationCurves.resize(1);
    const KeyframeQuat rotations[] = {KeyframeQuat(0, Quaternionf(0, 0, 0, 1)),
                                      KeyframeQuat(0.5f, Quaternionf(0, 0.7071f, 0, 0.7071f))};
    compressed->m_RotationCurves[0].curve.Assign(rotations, rotations + 2);
    WriteSeed(directory, "clip-compressed", *compressed);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        // Needed before the first Make. In a normal run the engine starts with the first input
        // instead.
        StartEngineOnce();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

// One input makes two clips: the first is read from the data, checked, awoken and written; the
// second is read from what the first wrote. Aborting is how a broken rule is reported, while
// damaged input alone is no failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const std::vector<uint8_t> bytes(data, data + size);
    AnimationClip* clip = Make();
    Read(*clip, bytes);
    clip->CheckConsistency();
    clip->AwakeFromLoad(kDidLoadFromDisk);
    // Runs after the consistency check and the awake step, so it judges the clip as it would be
    // used.
    CheckMuscleClip(*clip);
    // Called only to exercise the range computation on damaged data; no value is expected of it.
    const std::pair<float, float> range = clip->GetRange();
    (void)range;
    const std::vector<uint8_t> written = Write(*clip);
    AnimationClip* again = Make();
    Read(*again, written);
    // The second clip is checked straight after reading, without the consistency or awake step:
    // what the first clip wrote must already have valid indices.
    CheckMuscleClip(*again);
    // Compares the second write with the first, not with the input, which may be cut short or hold
    // data the reader drops. For a compressed clip the second write is skipped altogether.
    if (!clip->m_Compressed && Write(*again) != written)
        std::abort();
    // Both clips are destroyed within the run, since the process handles many inputs and objects
    // would otherwise pile up.
    DestroySingleObject(again);
    DestroySingleObject(clip);
    return 0;
}
