/*
 * Opens and closes dialogs by playing a tween group and raises the appearance and transition
 * events around it. The two component classes share no base that holds these fields, so their
 * methods forward to common templates that rely on equal member names. Opening or closing replaces
 * the player's finish callback, raises the opening or closing event and starts a transition; the
 * player's callback later runs the matching finish step. The _inTransition flag links these steps
 * and lets an interrupted or destroyed dialog still report its transition as finished.
 */
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Display/Screen.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::Dialogs {

using UIIoC::Common::Views::DestructibleFerroxBehaviour;
using UIIoC::Common::Views::Appearances::IAppearance;
using ViewModels::Listeners::Raise;

namespace {

// Both kinds run the same steps over the same named members.
template <class A> ferrox::Ref<UIPlayTween> Player(A& a) {
    // An unassigned player and one already destroyed are treated alike: both raise a
    // null-reference exception.
    if (!OndraEngine::IsAlive(a.tweenPlayer))
        ferrox::RaiseNullReference();
    return a.tweenPlayer;
}

// Plays the tween player forwards two frames after the start (the dialog's widgets are laid
// out by then), or backwards at once.
ferrox::corlib::IteratorTask PlayLater(ferrox::Ref<UIPlayTween> player) {
    co_yield nullptr;
    co_yield nullptr;
    // The player may have been destroyed during the two frames waited, so it is tested again
    // before use.
    if (OndraEngine::IsAlive(player))
        player->Play(true);
}

// The transition's first step. An interrupted transition is reported finished before the next
// one starts, so every start has its finish (the input blocked at a start is released at its
// finish).
template <class A> void Transition(A& a, const ferrox::Ref<UIPlayTween>& player, bool forward) {
    // An Open followed by a Close before the tween ends therefore raises started, finished,
    // started, and the last finished comes from CloseFinishedStep.
    if (a._inTransition)
        Raise(a.onTransitionFinished);
    a._inTransition = true;
    Raise(a.onTransitionStarted);
    if (forward)
        a.StartCoroutine(ferrox::Ref<System::Object>(PlayLater(player)).Get());
    else
        player->Play(false);
}

// Activates the object first, then arms the finish callback, and only then tells listeners and
// starts the tween. The local reference keeps the component alive while listeners run.
template <class A> void OpenDialog(A& a) {
    ferrox::Ref<A> keep(&a);
    a.get_gameObject()->SetActive(true);
    // An opened dialog draws over the screen and the dialogs already open, its lists included.
    NGUITools::BringForward(a.get_gameObject().Get());
    ferrox::Ref<UIPlayTween> player = Player(a);
    // Drops the callback left by an earlier open or close, so that this animation ends in
    // OpenFinished alone.
    player->OnFinishedList()->Clear();
    EventDelegate::Add(player->OnFinishedList().Get(),
                       EventCallback::Create<&A::OpenFinished>(keep));
    Raise(a.onOpening);
    Transition(a, player, true);
}

template <class A> void CloseDialog(A& a) {
    ferrox::Ref<A> keep(&a);
    // Also true when the object itself is active but a parent is not. No tween would be seen, so
    // the player is not needed and may even be missing here.
    if (!a.get_gameObject()->get_activeInHierarchy()) {
        // Nothing to animate: closed at once, without transition events.
        Raise(a.onClosing);
        Raise(a.onClosed);
        return;
    }
    ferrox::Ref<UIPlayTween> player = Player(a);
    player->OnFinishedList()->Clear();
    EventDelegate::Add(player->OnFinishedList().Get(),
                       EventCallback::Create<&A::CloseFinished>(keep));
    Raise(a.onClosing);
    Transition(a, player, false);
}

// Ends an opening: the flag falls before listeners run, and onOpened comes ahead of
// onTransitionFinished.
template <class A> void OpenFinishedStep(A& a) {
    ferrox::Ref<A> keep(&a);
    a._inTransition = false;
    Raise(a.onOpened);
    Raise(a.onTransitionFinished);
}

template <class A> void CloseFinishedStep(A& a) {
    ferrox::Ref<A> keep(&a);
    a._inTransition = false;
    // Deactivated before the events, so listeners find the dialog hidden, and one that reopens it
    // from onClosed is not undone by a late deactivation.
    a.get_gameObject()->SetActive(false);
    Raise(a.onTransitionFinished);
    Raise(a.onClosed);
}

// Ends a running transition first, so a listener that blocked input at its start gets the matching
// finish.
template <class A> void DestroyDialog(A& a) {
    ferrox::Ref<A> keep(&a);
    if (a._inTransition) {
        a._inTransition = false;
        Raise(a.onTransitionFinished);
    }
    // The component can outlive its engine object through references. In that case the destruction
    // is skipped, but onDestroyed is still raised.
    if (OndraEngine::IsAlive(keep)) {
        ferrox::Ref<OndraEngine::GameObject> go = a.get_gameObject();
        if (OndraEngine::IsAlive(go))
            DestructibleFerroxBehaviour::Destroy(go.Get());
    }
    Raise(a.onDestroyed);
}

// Clears the event fields only; _inTransition and the player's finish callback stay as they are.
// An event added to the field list has to be cleared here too.
template <class A> void ForgetAll(A& a) {
    a.onOpening = nullptr;
    a.onOpened = nullptr;
    a.onClosing = nullptr;
    a.onClosed = nullptr;
    a.onDestroyed = nullptr;
    a.onTransitionStarted = nullptr;
    a.onTransitionFinished = nullptr;
}

template <class Builder> void DescribeTweened(Builder& builder) {
    builder.AddInterface(ferrox::ClassOf<IAppearance>());
    builder.AddInterface(ferrox::ClassOf<ITweenedAppearance>());
}

} // namespace

FERROX_DESCRIBE(ITweenedAppearance) {}

FERROX_DESCRIBE(TweenedDialogAppearance) {
    VORN_TWEENEDDIALOGAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeTweened(builder);
    FERROX_METHOD(builder, OpenFinished);
    FERROX_METHOD(builder, CloseFinished);
}

void TweenedDialogAppearance::Open() {
    OpenDialog(*this);
}
void TweenedDialogAppearance::Close() {
    CloseDialog(*this);
}
void TweenedDialogAppearance::Destroy() {
    DestroyDialog(*this);
}
void TweenedDialogAppearance::OpenFinished() {
    OpenFinishedStep(*this);
}
void TweenedDialogAppearance::CloseFinished() {
    CloseFinishedStep(*this);
}
void TweenedDialogAppearance::ForgetListeners() {
    ForgetAll(*this);
}

FERROX_DESCRIBE(UpTweenedDialogAppearance) {
    VORN_UPTWEENEDDIALOGAPPEARANCE_FIELDS(FERROX_RECORD_FIELD)
    DescribeTweened(builder);
    FERROX_METHOD(builder, OpenFinished);
    FERROX_METHOD(builder, CloseFinished);
    FERROX_METHOD(builder, SetVerticalLimits);
    FERROX_METHOD(builder, SetTweenLimits);
    FERROX_METHOD(builder, SetTweenDuration);
}

void UpTweenedDialogAppearance::Open() {
    OpenDialog(*this);
}
void UpTweenedDialogAppearance::Close() {
    CloseDialog(*this);
}
void UpTweenedDialogAppearance::Destroy() {
    DestroyDialog(*this);
}
void UpTweenedDialogAppearance::OpenFinished() {
    OpenFinishedStep(*this);
}
void UpTweenedDialogAppearance::CloseFinished() {
    CloseFinishedStep(*this);
}
void UpTweenedDialogAppearance::ForgetListeners() {
    ForgetAll(*this);
}

// Example: with h = 1000, top = 100 and bottom = 200 the dialog slides from 200 to 900 and the
// widget is 700 high. top + bottom must stay below h for a positive height.
void UpTweenedDialogAppearance::SetVerticalLimits(std::int32_t top, std::int32_t bottom) {
    ferrox::Ref<UIRoot> root = NGUITools::FindInParents<UIRoot>(get_gameObject().Get());
    if (!root || !OndraEngine::IsAlive(boundingWidget))
        ferrox::RaiseNullReference();
    const std::int32_t h = root->GetActiveHeight(OndraEngine::Screen::get_height());
    // Runs before the resize, so a missing position tween raises its exception while the widget
    // still has its old height.
    SetTweenLimits(bottom, h - top);
    boundingWidget->set_height(h - top - bottom);
}

void UpTweenedDialogAppearance::SetTweenLimits(std::int32_t from, std::int32_t to) {
    if (!OndraEngine::IsAlive(tweenPosition))
        ferrox::RaiseNullReference();
    // Only y is replaced; the tween's x and z limits keep their values.
    tweenPosition->from.y = static_cast<float>(from);
    tweenPosition->to.y = static_cast<float>(to);
    tweenPosition->Sample(0.0f, false);
}

// The position tween is required but the alpha tween is optional. When both exist they get the
// same duration.
void UpTweenedDialogAppearance::SetTweenDuration(float duration) {
    if (!OndraEngine::IsAlive(tweenPosition))
        ferrox::RaiseNullReference();
    tweenPosition->duration = duration;
    if (OndraEngine::IsAlive(tweenAlpha))
        tweenAlpha->duration = duration;
}

void RegisterTweenedDialogClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<ITweenedAppearance>(image, kTweenedDialogsNamespace);
    ferrox::RegisterClass<TweenedDialogAppearance>(image, kTweenedDialogsNamespace);
    ferrox::RegisterClass<UpTweenedDialogAppearance>(image, kTweenedDialogsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Dialogs
