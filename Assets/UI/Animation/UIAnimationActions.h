// Game actions that play a curve animation, a curve group, a UI animation player or an
// auto-play set and finish when it reports its end; one that makes a call with an argument;
// and one that waits for a readable value to signal a change.
#pragma once

#include "UI/Animation/UIAnimation.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/GameActions/GameAction.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/corlib/System/GenericClass.h"

namespace Vorn::UI::GameActions {

inline constexpr const char* kAnimationActionsNamespace = "Vorn.UI.GameActions";

#define VORN_ACTIONCURVES_FIELDS(F)                                                                \
    F(ferrox::Ref<UIAnimationCurvesBase>, _curves, ferrox::kFieldPrivate)                          \
    F(std::int32_t, _direction, ferrox::kFieldPrivate)                                             \
    F(bool, _canComplete, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<CurvesEvent>, _finishHandler, ferrox::kFieldPrivate)

class ActionCurves final : public GameAction {
    FERROX_CLASS(ActionCurves, GameAction)
public:
    VORN_ACTIONCURVES_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<ActionCurves> New(ferrox::Ref<UIAnimationCurvesBase> curves,
                                         std::int32_t direction, bool canComplete = false);
    void Start() override;
    // Without canComplete nothing at all; else the curves stop at their end and the action
    // finishes.
    void Complete() override;
    void CurvesFinished();

protected:
    void Release() override;
};

#define VORN_ACTIONCURVESGROUP_FIELDS(F)                                                           \
    F(ferrox::Ref<UIAnimationCurvesGroup>, _curvesGroup, ferrox::kFieldPrivate)                    \
    F(std::int32_t, _direction, ferrox::kFieldPrivate)

// Its handler stays on the group; the group's end finishes the action only while it is still
// started (an action completed or terminated before the group ended stays as it is).
class ActionCurvesGroup final : public GameAction {
    FERROX_CLASS(ActionCurvesGroup, GameAction)
public:
    VORN_ACTIONCURVESGROUP_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<ActionCurvesGroup> New(ferrox::Ref<UIAnimationCurvesGroup> group,
                                              std::int32_t direction);
    void Start() override;
    void GroupFinished() {
        if (IsRunning())
            Finish();
    }
};

#define VORN_ACTIONUIANIMATION_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimation>, _animation, ferrox::kFieldPrivate)

class ActionUIAnimation final : public GameAction {
    FERROX_CLASS(ActionUIAnimation, GameAction)
public:
    VORN_ACTIONUIANIMATION_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<ActionUIAnimation> New(ferrox::Ref<::Vorn::UIAnimation::UIAnimation> a);
    // Replaces the player's onFinish, then plays it; a later end of the player finishes only a
    // started action.
    void Start() override;
    void AnimationFinished() {
        if (IsRunning())
            Finish();
    }
};

#define VORN_ACTIONUIANIMATIONAUTOPLAY_FIELDS(F)                                                   \
    F(ferrox::Ref<::Vorn::UIAnimation::UIAnimationAutoPlay>, _animation, ferrox::kFieldPrivate)

// The name is the framework's.
class ActionUIAnimatinoAutoPlay final : public GameAction {
    FERROX_CLASS(ActionUIAnimatinoAutoPlay, GameAction)
public:
    VORN_ACTIONUIANIMATIONAUTOPLAY_FIELDS(FERROX_DECLARE_FIELD)
    static ferrox::Ref<ActionUIAnimatinoAutoPlay>
    New(ferrox::Ref<::Vorn::UIAnimation::UIAnimationAutoPlay> a);
    void Start() override;
    void AnimationFinished() {
        if (IsRunning())
            Finish();
    }
};

// Calls toCall with o on start and finishes; a terminated one still makes its call.
template <class T> class ActionCallObject final : public GameAction {
    FERROX_CLASS(ActionCallObject, GameAction)
public:
    ferrox::Ref<System::Action<T>> toCall;
    T o{};

    static ferrox::Ref<ActionCallObject> New(T value, ferrox::Ref<System::Action<T>> call) {
        auto action = ferrox::New<ActionCallObject>();
        action->o = std::move(value);
        action->toCall = std::move(call);
        return action;
    }
    void Call() {
        if (toCall)
            ferrox::Ref<System::Action<T>>(toCall)->Invoke(o);
    }
    void Start() override {
        GameAction::Start();
        Call();
        Finish();
    }
    void Terminate() override {
        Call();
        GameAction::Terminate();
    }
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ActionCallObject, T>(kAnimationActionsNamespace,
                                                                      "ActionCallObject`1");
    }
};

template <class T> void ActionCallObject<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.template Def<&ActionCallObject::Call>("Call");
}

// Finishes on the first change signal of its trigger after it started; Complete does not skip
// it.
template <class T> class ActionWaitForContinue final : public GameAction {
    FERROX_CLASS(ActionWaitForContinue, GameAction)
public:
    ::Vorn::Tarnwick::UIIoC::Common::ViewModels::ReadableRef<T> _trigger;

    static ferrox::Ref<ActionWaitForContinue>
    New(::Vorn::Tarnwick::UIIoC::Common::ViewModels::ReadableRef<T> trigger) {
        auto action = ferrox::New<ActionWaitForContinue>();
        action->_trigger = std::move(trigger);
        return action;
    }
    void Start() override {
        GameAction::Start();
        _trigger->add_onValueChanged(Handler());
    }
    void Complete() override {}
    void Triggered() { Finish(); }
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ActionWaitForContinue, T>(
            kAnimationActionsNamespace, "ActionWaitForContinue`1");
    }

protected:
    void Release() override {
        if (_trigger)
            _trigger->remove_onValueChanged(Handler());
        GameAction::Release();
    }

private:
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler> Handler() {
        return ::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueChangedHandler::Create<
            &ActionWaitForContinue::Triggered>(ferrox::Ref<ActionWaitForContinue>(this));
    }
};

template <class T> void ActionWaitForContinue<T>::FerroxDescribe(ferrox::ClassBuilder&) {}

} // namespace Vorn::UI::GameActions

FERROX_GENERIC_SLOT1(Vorn::UI::GameActions::ActionCallObject)
FERROX_GENERIC_SLOT1(Vorn::UI::GameActions::ActionWaitForContinue)
