#pragma once
// AnimatorOverrideController (class 221): plays another controller's state machines with
// some of its clips replaced. Asked for its clips it gives the referenced controller's with
// each overridden one replaced; its binding set is built from the referenced controller's
// constant and that list on first request, and dropped when the referenced controller or
// one of the clips reports a change.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Animation/Tendrix/Memory.h"
#include "Animator/RuntimeAnimatorController.h"

enum : int { ClassID_AnimatorOverrideController = 221 };

struct AnimationClipOverride {
    int32_t m_OriginalClip = 0;
    int32_t m_OverrideClip = 0;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    AnimatorOverrideController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    static void RegisterClass();
    // Registers the handlers of the controller's and the clips' change messages.
    static void InitializeClass();
    static const char* GetClassStringStatic() { return "AnimatorOverrideController"; }
    int GetClassID() const override { return ClassID_AnimatorOverrideController; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    const tendrix::animation::ControllerConstant* GetControllerConstant() const override;
    const AnimationSetBindings* GetAnimationSetBindings() override;
    void GetAnimationClips(std::vector<int32_t>& clips) const override;
    std::string StringFromID(uint32_t id) const override;
    // As GetAnimationClips, but a pair's replacement is passed on even when it resolves to
    // no clip.
    void GetDependencyClips(std::vector<int32_t>& clips) const override;

    void BuildAnimationSetBindings();
    void ClearAnimationSetBindings();
    bool HasAnimationSetBindings() const { return m_AnimationSetBindings != nullptr; }

    int32_t GetController() const { return m_Controller; }
    void SetController(int32_t controller) { m_Controller = controller; }
    const std::vector<AnimationClipOverride>& GetClips() const { return m_Clips; }
    void SetClips(std::vector<AnimationClipOverride> clips) { m_Clips = std::move(clips); }

private:
    // The referenced controller; null when it does not resolve, or while a call on it is
    // already under way (a controller that overrides itself through others).
    RuntimeAnimatorController* ResolveController() const;
    void CollectClips(std::vector<int32_t>& clips, bool keepUnresolved) const;

    int32_t m_Controller = 0;
    std::vector<AnimationClipOverride> m_Clips;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    tendrix::memory::TendrixAllocator m_Allocator;
    UserListNode m_ControllerLink;
    mutable bool m_Resolving = false;
};
