/*
 * Wraps four kinds of player in game actions of the same shape: New stores the player, and Start
 * runs the base Start, raises a null-reference error for a missing or destroyed player, hooks a
 * finish handler and only then begins playback. The player's report of its end calls back into the
 * action, which ends itself through Finish. Only the curves action keeps its handler, takes it off
 * again in Release and has its own Complete; the others check IsRunning when they are called back.
 */
#include "UI/Animation/UIAnimationActions.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <utility>

namespace Vorn::UI::GameActions {

using OndraEngine::IsAlive;
using Vorn::UIAnimation::AnimationCallback;

// ActionCurves

ferrox::Ref<ActionCurves> ActionCurves::New(ferrox::Ref<UIAnimationCurvesBase> curves,
                                            std::int32_t direction, bool canComplete) {
    auto action = ferrox::New<ActionCurves>();
    action->_curves = std::move(curves);
    action->_direction = direction;
    action->_canComplete = canComplete;
    return action;
}

void ActionCurves::Start() {
    GameAction::Start();
    if (!IsAlive(_curves))
        ferrox::RaiseNullReference();
    // Kept so that the release removes this very handler without making another.
    _finishHandler =
        CurvesEvent::Create<&ActionCurves::CurvesFinished>(ferrox::Ref<ActionCurves>(this));
    // Hooked before Play, so that an end reported from within Play itself still reaches the
    // action.
    _curves->add_OnFinish(_finishHandler);
    _curves->Play(_direction);
}

void ActionCurves::CurvesFinished() {
    Finish();
}

void ActionCurves::Complete() {
    // A refused Complete also skips the base call, so the action goes on until the curves report
    // their end.
    if (!_canComplete)
        return;
    // An action that has not started, or has already ended, leaves the curves where they are.
    if (actionState() == ActionState::Started && IsAlive(_curves)) {
        _curves->Stop();
        _curves->SetRelativeTime(1.0f);
    }
    GameAction::Complete();
}

void ActionCurves::Release() {
    // Dropped here: it holds this action, which holds it.
    ferrox::Ref<CurvesEvent> handler = std::move(_finishHandler);
    // The handler is null when Start never got as far as making it, and the curves may have been
    // destroyed during the action.
    if (handler && IsAlive(_curves))
        _curves->remove_OnFinish(handler);
    GameAction::Release();
}

FERROX_DESCRIBE(ActionCurves) {
    // The header declares the members from this same list, so a field added there is recorded here
    // too.
    VORN_ACTIONCURVES_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CurvesFinished);
}

// ActionCurvesGroup

ferrox::Ref<ActionCurvesGroup> ActionCurvesGroup::New(ferrox::Ref<UIAnimationCurvesGroup> group,
                                                      std::int32_t direction) {
    auto action = ferrox::New<ActionCurvesGroup>();
    action->_curvesGroup = std::move(group);
    action->_direction = direction;
    return action;
}

void ActionCurvesGroup::Start() {
    GameAction::Start();
    if (!IsAlive(_curvesGroup))
        ferrox::RaiseNullReference();
    // The handler is not stored, so nothing here can remove it later; GroupFinished tests
    // IsRunning for that reason.
    _curvesGroup->add_OnFinish(CurvesEvent::Create<&ActionCurvesGroup::GroupFinished>(
        ferrox::Ref<ActionCurvesGroup>(this)));
    _curvesGroup->Play(_direction);
}

FERROX_DESCRIBE(ActionCurvesGroup) {
    VORN_ACTIONCURVESGROUP_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GroupFinished);
}

// ActionUIAnimation

ferrox::Ref<ActionUIAnimation>
ActionUIAnimation::New(ferrox::Ref<::Vorn::UIAnimation::UIAnimation> a) {
    auto action = ferrox::New<ActionUIAnimation>();
    action->_animation = std::move(a);
    return action;
}

void ActionUIAnimation::Start() {
    GameAction::Start();
    if (!IsAlive(_animation))
        ferrox::RaiseNullReference();
    _animation->onFinish = AnimationCallback::Create<&ActionUIAnimation::AnimationFinished>(
        ferrox::Ref<ActionUIAnimation>(this));
    // A player that is already running is not restarted: the end of its current run then finishes
    // this action.
    _animation->Play();
}

FERROX_DESCRIBE(ActionUIAnimation) {
    VORN_ACTIONUIANIMATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AnimationFinished);
}

// ActionUIAnimatinoAutoPlay

ferrox::Ref<ActionUIAnimatinoAutoPlay>
ActionUIAnimatinoAutoPlay::New(ferrox::Ref<::Vorn::UIAnimation::UIAnimationAutoPlay> a) {
    auto action = ferrox::New<ActionUIAnimatinoAutoPlay>();
    action->_animation = std::move(a);
    return action;
}

void ActionUIAnimatinoAutoPlay::Start() {
    GameAction::Start();
    if (!IsAlive(_animation))
        ferrox::RaiseNullReference();
    _animation->onFinished =
        AnimationCallback::Create<&ActionUIAnimatinoAutoPlay::AnimationFinished>(
            ferrox::Ref<ActionUIAnimatinoAutoPlay>(this));
    _animation->Play();
}

FERROX_DESCRIBE(ActionUIAnimatinoAutoPlay) {
    VORN_ACTIONUIANIMATIONAUTOPLAY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AnimationFinished);
}

} // namespace Vorn::UI::GameActions
