#pragma once
// AnimatorController (class 91): the compiled controller asset. Its layers, state machines,
// transitions, blend trees and parameters are one ControllerConstant blob carved from the
// controller's own allocator, beside the clips its states play and the names of its hashed
// IDs. Controllers come in downloaded bundles: a read with damaged counts, or a constant that
// fails validation, is dropped with one error and the controller acts as one without a
// constant. After loading it builds its binding set once; a change of one of its clips
// ("OnDidModifyMotion") is passed on to its users, who bind again.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Animation/Tendrix/Memory.h"
#include "Animator/RuntimeAnimatorController.h"

enum : int { ClassID_AnimatorController = 91 };

class AnimatorController : public RuntimeAnimatorController {
public:
    AnimatorController(MemLabelId label, ObjectCreationMode mode);
    ~AnimatorController() override;

    static void RegisterClass();
    // Registers the handler of "OnDidModifyMotion".
    static void InitializeClass();
    static const char* GetClassStringStatic() { return "AnimatorController"; }
    int GetClassID() const override { return ClassID_AnimatorController; }

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    const tendrix::animation::ControllerConstant* GetControllerConstant() const override {
        return m_Controller;
    }
    const AnimationSetBindings* GetAnimationSetBindings() override {
        return m_AnimationSetBindings;
    }
    void GetAnimationClips(std::vector<int32_t>& clips) const override { clips = m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    void GetDependencyClips(std::vector<int32_t>& clips) const override {
        GetAnimationClips(clips);
    }

    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const std::map<uint32_t, std::string>& GetTOS() const { return m_TOS; }
    void SetAnimationClips(std::vector<int32_t> clips) { m_AnimationClips = std::move(clips); }

    // "OnDidModifyMotion" from a clip: the users clear and bind again.
    void OnMotionModified();

private:
    template <class TransferFunction> void TransferConstant(TransferFunction& transfer);
    void Drop();

    std::vector<int32_t> m_AnimationClips;
    tendrix::memory::ChainedAllocator m_Allocator{4096};
    tendrix::animation::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    // Built once after loading, in the controller's allocator.
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    std::map<uint32_t, std::string> m_TOS;
};
