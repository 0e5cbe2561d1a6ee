/*
 * Builds clips, controllers and avatars for animator tests by composing serialized bytes and
 * reading them into new objects, so that these are filled by their own loading code. Clip and
 * avatar data starts as a structure in a chained allocator, is written out as a blob, and is
 * placed between the other fields of the stream. PositionClip makes such a structure and passes it
 * to ClipFromMuscle; ControllerPlaying takes a finished clip. Controllers and avatars are woken
 * before they are returned, clips are not. A failed read is reported, but the object is still
 * returned.
 */
#include "AnimatorRigFixture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "Animation/AnimationClip.h"
#include "Animation/Tendrix/BlobTransfer.h"
#include "Animation/Tendrix/ClipMuscleConstant.h"
#include "Animation/Tendrix/ClipSampling.h"
#include "Animation/Tendrix/Constants.h"
#include "Animator/AnimationSetBindings.h"
#include "Animator/AnimatorController.h"
#include "Animator/Avatar.h"
#include "Animator/SkeletonPathHash.h"
#include "ControllerStreamFixture.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Utilities/Crc32.h"

namespace animatortest {

using namespace tendrix;

AnimationClip* ClipFromMuscle(animation::ClipMuscleConstant& muscle,
                              memory::ChainedAllocator& chain, const GenericBinding* bindings,
                              size_t bindingCount) {
    auto* fresh = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    fresh->SetName("hold");
    const std::vector<uint8_t> plain = Write(*fresh);
    // The name "hold" takes 4 + 4 bytes, type and flags 4 each, the six empty vectors 24, rate and
    // wrap 4 each and the bounds 24, together 72. A longer name would move all that follows.
    const size_t sizeAt = 72; // name, type, flags, six curve vectors, rate, wrap, bounds
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + long(sizeAt));
    const int32_t generic = kGenericClip;
    // The clip type comes directly after the 8 bytes of the name.
    std::memcpy(bytes.data() + 8, &generic, 4);
    const uint32_t size = 8192;
    const auto* p = reinterpret_cast<const uint8_t*>(&size);
    bytes.insert(bytes.end(), p, p + 4);
    std::vector<uint8_t> blob;
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite transfer(0);
    BlobTransferContext context{&chain, 0};
    transfer.SetUserData(&context);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(muscle, "m_MuscleClip");
    transfer.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    bytes.insert(bytes.end(), plain.end() - 12, plain.end()); // bindings, events
    auto* result = CreateObjectOfClass<AnimationClip>(ClassID_AnimationClip);
    // Reading must use up all bytes. A wrong cut at the front or the back would show here.
    EXPECT_EQ(Read(*result, bytes), bytes.size());
    // The bindings go in after the read, since the stream's tail comes from a fresh clip and holds
    // none.
    result->m_ClipBindingConstant.genericBindings.Assign(bindings, bindings + bindingCount);
    return result;
}

AnimationClip* PositionClip(const Vector3f& position, bool activeCurve, float active,
                            const char* path) {
    memory::ChainedAllocator chain(8192);
    auto* muscle = memory::Construct<animation::ClipMuscleConstant>(chain, 16);
    auto* clip = memory::Construct<animation::Clip>(chain, 4);
    // The curves lie in the order of the bindings: three floats for the position, then one for the
    // active state.
    const uint32_t values = activeCurve ? 4 : 3;
    clip->m_ConstantClip.dataSize = values;
    clip->m_ConstantClip.data.Set(memory::ConstructArray<float>(chain, values));
    clip->m_ConstantClip.data[0] = position.x;
    clip->m_ConstantClip.data[1] = position.y;
    clip->m_ConstantClip.data[2] = position.z;
    if (activeCurve)
        clip->m_ConstantClip.data[3] = active;
    muscle->m_Clip.Set(clip);
    muscle->m_StopTime = 1.0f;
    GenericBinding binding;
    binding.path = PathHash(path);
    binding.attribute = kBindPosition;
    binding.classID = 4;
    GenericBinding bindings[2] = {binding, binding};
    // Entry 1 keeps the path copied from the position binding and changes attribute and class. The
    // 10 is the length of the name without its end mark.
    bindings[1].attribute = ComputeCrc32("m_IsActive", 10);
    bindings[1].classID = 1;
    return ClipFromMuscle(*muscle, chain, bindings, activeCurve ? 2 : 1);
}

AnimatorController* ControllerPlaying(uint32_t layers, AnimationClip* clip, bool wholeBody) {
    auto* controller = CreateObjectOfClass<AnimatorController>(ClassID_AnimatorController);
    const Bytes stream =
        wholeBody ? ControllerStream(layers, 0xffffffffu, 0xffffffffu) : ControllerStream(layers);
    EXPECT_EQ(Read(*controller, stream.data), stream.data.size());
    // The clip list is set after the read and before the controller is woken.
    controller->SetAnimationClips({clip->GetInstanceID()});
    controller->AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_NE(controller->GetControllerConstant(), nullptr);
    return controller;
}

Avatar* AvatarFromConstant(animation::AvatarConstant& c, memory::ChainedAllocator& chain) {
    std::vector<uint8_t> bytes;
    const Bytes name = Bytes().Str("rig");
    bytes.insert(bytes.end(), name.data.begin(), name.data.end());
    const Bytes size = Bytes().U(8192);
    bytes.insert(bytes.end(), size.data.begin(), size.data.end());
    std::vector<uint8_t> blob;
    MemoryCacheWriter sink(blob);
    StreamedBinaryWrite transfer(0);
    BlobTransferContext context{&chain, 0};
    transfer.SetUserData(&context);
    transfer.GetCachedWriter().InitWrite(sink);
    transfer.Transfer(c, "m_Avatar");
    transfer.GetCachedWriter().CompleteWriting();
    bytes.insert(bytes.end(), blob.begin(), blob.end());
    // Four zero bytes are a count of 0, so no entries follow.
    bytes.insert(bytes.end(), 4, 0); // empty m_TOS
    auto* avatar = CreateObjectOfClass<Avatar>(ClassID_Avatar);
    EXPECT_EQ(Read(*avatar, bytes), bytes.size());
    avatar->AwakeFromLoad(kDidLoadFromDisk);
    return avatar;
}

} // namespace animatortest
