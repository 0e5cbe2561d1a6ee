/*
 * Answers a controller's questions by asking the referenced controller and swapping clips in the
 * reply. The reference is an instance ID that is looked up anew for each call, and m_Resolving
 * breaks cycles between controllers that refer to each other. The binding set is made on first
 * request in this object's own allocator. A change message only clears it, so the next request
 * rebuilds it from current data.
 */
#include "Animator/AnimatorOverrideController.h"

#include "Animation/AnimationClip.h"
#include "Animator/AnimationSetBindings.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"

namespace {

template <class T> inline constexpr bool kOverrideIsTypeTree = requires(T& transfer) {
    transfer.EndArrayTransfer();
};
template <class T>
inline constexpr bool kOverrideIsRemap =
    !T::IsReading() && !T::IsWriting() && !kOverrideIsTypeTree<T>;

// Serves both registered messages. It only clears, so several changes in a row cost one rebuild at
// the next request.
void HandleChange(Object* receiver, int, MessageData&) {
    static_cast<AnimatorOverrideController*>(receiver)->ClearAnimationSetBindings();
}

// Marks a call on the referenced controller as under way for its duration.
class ResolvingScope {
public:
    explicit ResolvingScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    // The flag is set to false rather than to its former value. That works because
    // ResolveController returns null while the flag is set, so callers leave before opening a
    // second scope.
    ~ResolvingScope() { m_Flag = false; }

private:
    bool& m_Flag;
};

} // namespace

// Both fields are object references, so the same body serves reading, writing, remapping and the
// type tree. The original comes first in the stream.
template <class TransferFunction> void AnimationClipOverride::Transfer(TransferFunction& transfer) {
    TransferObjectReference(transfer, m_OriginalClip, "PPtr<AnimationClip>", "m_OriginalClip", 0);
    TransferObjectReference(transfer, m_OverrideClip, "PPtr<AnimationClip>", "m_OverrideClip", 0);
}

AnimatorOverrideController::AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(label), m_ControllerLink(this) {}

// The set goes back to m_Allocator while that member is still alive, and the link is cleared so
// that the referenced controller's user list does not keep a node of a destroyed object.
AnimatorOverrideController::~AnimatorOverrideController() {
    ClearAnimationSetBindings();
    m_ControllerLink.Clear();
    m_Clips.clear();
}

void AnimatorOverrideController::RegisterClass() {
    if (FindClassRecord(ClassID_RuntimeAnimatorController) == nullptr)
        RuntimeAnimatorController::RegisterClass();
    if (FindClassRecord(ClassID_AnimatorOverrideController) != nullptr)
        return;
    ::RegisterClass(ClassID_AnimatorOverrideController, ClassID_RuntimeAnimatorController,
                    "AnimatorOverrideController", sizeof(AnimatorOverrideController),
                    &ProduceObject<AnimatorOverrideController>, false);
}

void AnimatorOverrideController::InitializeClass() {
    RegisterMessageHandler(ClassID_AnimatorOverrideController,
                           EngineMessages::kOnDidModifyAnimatorController, &HandleChange);
    RegisterMessageHandler(ClassID_AnimatorOverrideController, EngineMessages::kOnDidModifyMotion,
                           &HandleChange);
}

RuntimeAnimatorController* AnimatorOverrideController::ResolveController() const {
    // Suppose A overrides B and B overrides A. A sets its flag and asks B, B asks A, and A now
    // resolves to null, so the question ends with an empty answer instead of endless recursion.
    if (m_Resolving)
        return nullptr;
    auto* controller = dynamic_cast<RuntimeAnimatorController*>(ResolveInstanceID(m_Controller));
    // A controller that refers to itself counts as having no reference. An ID that resolves to
    // some other kind of object gives null through the cast.
    return controller != this ? controller : nullptr;
}

void AnimatorOverrideController::AwakeFromLoad(AwakeFromLoadMode mode) {
    RuntimeAnimatorController::AwakeFromLoad(mode);
    // Joining the user list is what brings the referenced controller's change messages here. This
    // object's own users are told afterwards, when the link is in place.
    if (RuntimeAnimatorController* controller = ResolveController())
        controller->GetUserList().AddUser(m_ControllerLink);
    NotifyUsers(EngineMessages::kOnDidModifyAnimatorController);
}

const tendrix::animation::ControllerConstant*
AnimatorOverrideController::GetControllerConstant() const {
    RuntimeAnimatorController* controller = ResolveController();
    if (controller == nullptr)
        return nullptr;
    ResolvingScope scope(m_Resolving);
    // The pointer is passed on without a copy, so it stays valid only as long as the controller
    // that owns the constant keeps it.
    return controller->GetControllerConstant();
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const {
    RuntimeAnimatorController* controller = ResolveController();
    if (controller == nullptr)
        return std::string();
    ResolvingScope scope(m_Resolving);
    return controller->StringFromID(id);
}

void AnimatorOverrideController::CollectClips(std::vector<int32_t>& clips,
                                              bool keepUnresolved) const {
    // The output is cleared before anything can fail, so a missing controller gives an empty list
    // and not the caller's old entries.
    clips.clear();
    RuntimeAnimatorController* controller = ResolveController();
    if (controller == nullptr)
        return;
    std::vector<int32_t> original;
    {
        // The flag covers only the call on the other controller; the matching below runs without
        // it.
        ResolvingScope scope(m_Resolving);
        controller->GetAnimationClips(original);
    }
    clips.reserve(original.size());
    for (int32_t clip : original) {
        // The result has one entry for each original clip, in the same order, duplicates included.
        // With originals 10, 20, 10 and the pair 10 to 30 it is 30, 20, 30. If two pairs name the
        // same original, the first one wins.
        const AnimationClipOverride* pair = nullptr;
        for (const AnimationClipOverride& candidate : m_Clips) {
            if (candidate.m_OriginalClip == clip) {
                pair = &candidate;
                break;
            }
        }
        if (pair == nullptr) {
            clips.push_back(clip);
        } else if (keepUnresolved) {
            clips.push_back(pair->m_OverrideClip);
        } else {
            // If clip 30 does not resolve, playback falls back to the original 10, while the
            // dependency list above still carries 30.
            const bool resolves =
                dynamic_cast<AnimationClip*>(ResolveInstanceID(pair->m_OverrideClip)) != nullptr;
            clips.push_back(resolves ? pair->m_OverrideClip : clip);
        }
    }
}

void AnimatorOverrideController::GetAnimationClips(std::vector<int32_t>& clips) const {
    CollectClips(clips, false);
}

void AnimatorOverrideController::GetDependencyClips(std::vector<int32_t>& clips) const {
    CollectClips(clips, true);
}

const AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings() {
    // A failed build leaves the pointer null, so callers must expect null and the next request
    // tries again.
    if (m_AnimationSetBindings == nullptr)
        BuildAnimationSetBindings();
    return m_AnimationSetBindings;
}

void AnimatorOverrideController::BuildAnimationSetBindings() {
    // Clearing comes first so that a rebuild does not leak the old set, and so that no set over a
    // former constant remains when there is none now.
    ClearAnimationSetBindings();
    const tendrix::animation::ControllerConstant* constant = GetControllerConstant();
    // Without a controller or its constant there is no set; the pairs are kept for when one
    // comes.
    if (constant == nullptr)
        return;
    UpdateDependencies();
    std::vector<int32_t> clips;
    GetAnimationClips(clips);
    m_AnimationSetBindings = AnimationSetBindings::Create(constant, clips, m_Allocator);
}

// The set must go back to the allocator that built it. The null pointer is also the sign for
// GetAnimationSetBindings to build again.
void AnimatorOverrideController::ClearAnimationSetBindings() {
    AnimationSetBindings::Destroy(m_AnimationSetBindings, m_Allocator);
    m_AnimationSetBindings = nullptr;
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer) {
    RuntimeAnimatorController::Transfer(transfer);
    TransferObjectReference(transfer, m_Controller, "PPtr<RuntimeAnimatorController>",
                            "m_Controller", 0);
    if constexpr (kOverrideIsTypeTree<TransferFunction>) {
        transfer.BeginTransfer("m_Clips", "vector", &m_Clips, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        // A default pair describes the element layout; nothing in m_Clips is read here.
        AnimationClipOverride pair;
        transfer.Transfer(pair, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (kOverrideIsRemap<TransferFunction>) {
        for (AnimationClipOverride& pair : m_Clips)
            pair.Transfer(transfer);
    } else {
        int32_t count = static_cast<int32_t>(m_Clips.size());
        // A count beyond the bytes left reads as 0.
        transfer.TransferTypeless(&count, "m_Clips", 0);
        // The pairs are created with zero IDs first and then filled in place. A negative count
        // gives an empty list.
        if constexpr (TransferFunction::IsReading())
            m_Clips.assign(static_cast<size_t>(count < 0 ? 0 : count), AnimationClipOverride{});
        for (AnimationClipOverride& pair : m_Clips)
            pair.Transfer(transfer);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)
