/*
 * Shows the reward of an alliance war in a dialog and marks its notification as read. The
 * registered command runs ShowReward, which either marks an unsuitable notification as read or
 * dispatches an event carrying the digest and the notification. The dialog state then has
 * MakeViewModel build the view model from that event, and the view binds its values before
 * starting the reveal animation. RewardOf decides in both ShowReward and VM::New what counts as a
 * reward, so the two agree. Closing marks the notification first and hides the dialog afterwards.
 */
#include "UI/Screens/Common/AllianceWarRewardDialog/AllianceWarRewardNotification.h"

#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/MainBar/Notifications/INotificationCenter.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace GA = ::Vorn::UI::GameActions;
namespace N = Tarnwick::Game::Model::State::Notifications;
using ClientKit::Notifications::INotificationDigest;
using Tarnwick::Game::Model::Warfare::AllianceWarReward;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using VM = AllianceWarRewardNotificationViewModel;
using VMRef = ferrox::Ref<VM>;
using View = AllianceWarRewardNotificationView;

namespace {

// The reward inside a warfare notification of the digest, or null.
AllianceWarReward* RewardOf(System::Object* notification) {
    // The reward sits two levels down: the digest's warfare wrapper, then the inner notification.
    // A null or differently typed object at either level gives null, because dynamic_cast yields
    // null for both. The pointer returned is borrowed; the notification still owns the reward.
    auto* wrapper = dynamic_cast<Tarnwick::Notifications::WarfareNotification*>(notification);
    auto* inner = wrapper
                      ? dynamic_cast<N::AllianceWarRewardNotification*>(wrapper->notification.Get())
                      : nullptr;
    return inner ? inner->reward.Get() : nullptr;
}

// The sign is added as text, so 250 becomes "+250" and 0 becomes "+0".
ferrox::StringRef Plus(std::int32_t value) {
    return ferrox::NewString("+" + std::to_string(value));
}

void SetText(const ferrox::Ref<UILabel>& label, std::int32_t value) {
    if (label)
        label->set_text(Plus(value));
}

} // namespace

// --- view model

FERROX_DESCRIBE(IAllianceWarRewardNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AllianceWarRewardNotificationViewModel) {
    VORN_ALLIANCEWARREWARDNOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickClose);
}

// The digest and the notification are required; the audio manager and the close action may be
// null. A digest of the wrong type, or a notification without a reward, throws the same exception
// as a null one, since the casts cannot tell them apart. All checks come before the object is
// made, so no half-filled view model and no sound result from a bad call.
VMRef VM::New(ObjectRef digest, ObjectRef notification, ObjectRef audioManager,
              ferrox::Ref<System::Action<>> onClose) {
    if (!dynamic_cast<INotificationDigest*>(digest.Get()))
        ferrox::corlib::ThrowArgumentNull("digest");
    AllianceWarReward* reward = RewardOf(notification.Get());
    if (!reward)
        ferrox::corlib::ThrowArgumentNull("notification");
    VMRef vm = ferrox::New<VM>();
    vm->_digest = std::move(digest);
    vm->_notification = std::move(notification);
    // Holds its own reference to the reward found above, so the Read methods need neither unwrap
    // the notification again nor check for null.
    vm->_allianceWarReward = ferrox::Ref<AllianceWarReward>(reward);
    vm->_audioManager = std::move(audioManager);
    vm->_onClose = std::move(onClose);
    // The one fanfare of the dialog, whatever the war's outcome.
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(vm->_audioManager.Get()))
        audio->PlaySound(ferrox::NewString("AllianceWarVictory"));
    return vm;
}

// Defines one observable getter per value. Each wraps its Read method in a function that holds a
// reference to this view model and hands it to Cache.
#define VORN_WARREWARD_VALUE(T_, Name_, Read_)                                                     \
    Readable<T_> VM::Name_() {                                                                     \
        return Cache<T_>(System::Func<T_>::Create<&VM::Read_>(VMRef(this)));                       \
    }
VORN_WARREWARD_VALUE(bool, victory, ReadVictory)
VORN_WARREWARD_VALUE(std::int32_t, classFunds, ReadClassFunds)
VORN_WARREWARD_VALUE(std::int32_t, allianceXP, ReadAllianceXP)
VORN_WARREWARD_VALUE(std::int32_t, classXP, ReadClassXP)
VORN_WARREWARD_VALUE(std::int32_t, xp, ReadXp)
#undef VORN_WARREWARD_VALUE

bool VM::ReadVictory() {
    return _allianceWarReward->victory;
}

std::int32_t VM::ReadClassFunds() {
    return _allianceWarReward->cf;
}

std::int32_t VM::ReadAllianceXP() {
    return _allianceWarReward->allianceXP;
}

std::int32_t VM::ReadClassXP() {
    return _allianceWarReward->classXP;
}

std::int32_t VM::ReadXp() {
    return _allianceWarReward->xp;
}

void VM::ClickClose() {
    // Closing may release the last outside reference to this view model, so it holds itself until
    // the method ends.
    const VMRef keep(this);
    // Marked as read before the close action runs, so the notification is already settled when the
    // dialog goes away.
    if (auto* digest = dynamic_cast<INotificationDigest*>(_digest.Get()))
        digest->MarkAsRead(_notification);
    // The action is copied to a local, so it stays alive through its own call even if the field is
    // changed meanwhile.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// --- view

FERROX_DESCRIBE(AllianceWarRewardNotificationView) {
    VORN_ALLIANCEWARREWARDNOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowVictory);
    FERROX_METHOD(builder, ShowClassFunds);
    FERROX_METHOD(builder, ShowAllianceXP);
    FERROX_METHOD(builder, ShowClassXP);
    FERROX_METHOD(builder, ShowXp);
    FERROX_METHOD(builder, BuildAnimation);
}

// Binds the values and buttons, prepares the curves and starts the reveal. BuildAnimation must
// stay last: it takes the outcome from the victory label, which the first binding sets, and it
// needs the curves to have collected their elements.
void View::Wire() {
    const ferrox::Ref<IAllianceWarRewardNotificationViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    using Bindings::ReadableBinding;
    AddBinding(ReadableBinding<bool>::New(System::Action<bool>::Create<&View::ShowVictory>(self),
                                          vm->victory()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowClassFunds>(self), vm->classFunds()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowAllianceXP>(self), vm->allianceXP()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowClassXP>(self), vm->classXP()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&View::ShowXp>(self), vm->xp()));
    // Both buttons run the same ClickClose, so either one marks the notification as read. A button
    // missing from the prefab is skipped.
    for (const ferrox::Ref<UIButton>& button : {CloseButton, CrossButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button,
                System::Action<>::Create<&IAllianceWarRewardNotificationViewModel::ClickClose>(
                    vm)));
    // Both outcomes' curves are prepared here, although only one pair is played, because
    // BuildAnimation rewinds all of them.
    for (const ferrox::Ref<UIAnimationCurvesBase>& curve :
         {VictoryScaleCurve, VictoryAlphaCurve, DefeatScaleCurve, DefeatAlphaCurve,
          LeavesScaleCurve, LeavesAlphaCurve})
        if (curve)
            curve->CollectElements();
    if (RewardsRevealGroup)
        RewardsRevealGroup->CollectElements();
    if (ClaimButtonAlphaCurve)
        ClaimButtonAlphaCurve->CollectElements();
    BuildAnimation();
}

// Shows exactly one of the two labels when both exist. The victory label's active state is also
// what BuildAnimation reads to choose the curves.
void View::ShowVictory(bool victory) {
    if (victoryLabel)
        victoryLabel->SetActive(victory);
    if (defeatLabel)
        defeatLabel->SetActive(!victory);
}

void View::ShowClassFunds(std::int32_t value) {
    SetText(classFundsLabel, value);
}

void View::ShowAllianceXP(std::int32_t value) {
    SetText(allianceXPLabel, value);
}

void View::ShowClassXP(std::int32_t value) {
    SetText(classXPLabel, value);
}

void View::ShowXp(std::int32_t value) {
    SetText(xpLabel, value);
}

// Rewinds every curve, then plays those of the actual outcome together after a short delay. The
// curves of the other outcome are rewound too and stay at their start.
void View::BuildAnimation() {
    for (const ferrox::Ref<UIAnimationCurvesBase>& curve :
         {VictoryScaleCurve, VictoryAlphaCurve, DefeatScaleCurve, DefeatAlphaCurve,
          LeavesScaleCurve, LeavesAlphaCurve,
          ferrox::Ref<UIAnimationCurvesBase>(ClaimButtonAlphaCurve)})
        if (curve)
            curve->SetRelativeTime(0.0f);
    // The rewind comes before the delay, so the rewards wait at their first position instead of
    // showing their final look and jumping back.
    if (RewardsRevealGroup)
        RewardsRevealGroup->SetRelativeTime(0.0f);
    // Without a victory label this is false, and the defeat curves are chosen.
    const bool won = victoryLabel && victoryLabel->get_activeSelf();
    // Everything added here runs side by side. After a win that is VictoryScaleCurve,
    // VictoryAlphaCurve, both leaves curves, the rewards group and the claim button.
    ferrox::Ref<GA::ActionAccord> together = GA::ActionAccord::New();
    // A curve missing from the prefab has nothing to play; the rest still reveal.
    for (const ferrox::Ref<UIAnimationCurvesBase>& curve :
         {won ? VictoryScaleCurve : DefeatScaleCurve, won ? VictoryAlphaCurve : DefeatAlphaCurve,
          LeavesAlphaCurve, LeavesScaleCurve})
        if (curve)
            together->Add(GA::ActionCurves::New(curve, 1));
    if (RewardsRevealGroup)
        together->Add(GA::ActionCurvesGroup::New(RewardsRevealGroup, 1));
    if (ClaimButtonAlphaCurve)
        together->Add(GA::ActionCurves::New(ClaimButtonAlphaCurve, 1));
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    // The delay is the first step of the sequence, so the accord added next starts about 0.35
    // seconds after the dialog is bound.
    sequence->Add(GA::ActionDelayRealtimeSec::New(ferrox::Ref<View>(this), 0.35f));
    sequence->Add(together);
    // Kept in a field because the local reference ends with this method while the animation is
    // still running.
    _reveal = sequence;
    sequence->Start();
}

// --- registration

namespace {

using MainBar::Notifications::AllianceWarRewardNotificationCommand;

// Builds the view model from the event that opened the dialog.
ferrox::Ref<IAllianceWarRewardNotificationViewModel>
MakeViewModel(DI::Container* c, ferrox::Ref<EvtShowAllianceWarRewardNotification> evt) {
    if (!evt)
        ferrox::corlib::ThrowArgumentNull("evt");
    // HideMainbarDialog is resolved when the dialog is closed, not here; the action only holds on
    // to the container.
    auto hide = System::Action<>::Bind(
        CRef(c), [](DI::Container* c) { c->Resolve<Common::HideMainbarDialog>()->Invoke(); });
    // Audio is optional: TryResolve may find no manager, and VM::New then skips the fanfare.
    return VM::New(evt->digest, evt->notification, c->TryResolve<Audio::IAudioManager>(), hide);
}

// Opens the dialog; anything but a war's reward has nothing to show and is marked read.
void ShowReward(DI::Container* c, ObjectRef digest, ObjectRef notification) {
    // Checked before dispatching, because VM::New would throw on a notification without a reward.
    if (!RewardOf(notification.Get())) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(
                "AllianceWarRewardNotification: the notification carries no war reward; marked "
                "read")
                .Get());
        // Marking it as read keeps a notification that can't be shown from staying unread in the
        // digest. A digest of another type, or null, is left alone.
        if (auto* face = dynamic_cast<INotificationDigest*>(digest.Get()))
            face->MarkAsRead(notification);
        return;
    }
    ferrox::Ref<EvtShowAllianceWarRewardNotification> evt =
        ferrox::New<EvtShowAllianceWarRewardNotification>();
    // Both references can be moved, since the check above is done with them and kept no pointer
    // into the notification.
    evt->digest = std::move(digest);
    evt->notification = std::move(notification);
    Common::Dispatch(CRef(c), evt);
}

} // namespace

// Registers the command that opens the dialog and the factory that makes its state. Both are bound
// to the container, so what they need is resolved when they run.
void AllianceWarRewardNotificationRegistrationSteps::Register(const CRef& container) {
    container->Register<AllianceWarRewardNotificationCommand>(
        [](CRef c) { return AllianceWarRewardNotificationCommand::Bind(c, &ShowReward); });
    container->Register<AllianceWarRewardNotificationUIStateFactory>([](CRef c) {
        // Two steps: the outer function returns a factory, and the inner one runs on each call of
        // that factory and creates the dialog state.
        return AllianceWarRewardNotificationUIStateFactory::Bind(
            c, [](DI::Container* c) -> ObjectRef {
                // The event type appears both here and in the started factory, which is how the
                // event dispatched by ShowReward reaches MakeViewModel.
                return Tools::CreateDialogStartableUIState<IAllianceWarRewardNotificationViewModel,
                                                           View,
                                                           EvtShowAllianceWarRewardNotification>(
                    CRef(c), ferrox::NewString(kAllianceWarRewardPrefab),
                    Tools::StartedFactory<
                        IAllianceWarRewardNotificationViewModel,
                        EvtShowAllianceWarRewardNotification>::Bind(CRef(c), &MakeViewModel));
            });
    });
}

// The interface and the attribute are recorded in the class's metadata, where they mark it as a
// default registrator.
FERROX_DESCRIBE(AllianceWarRewardNotificationRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AllianceWarRewardNotificationRegistration::Register(DI::Container* container) {
    AllianceWarRewardNotificationRegistrationSteps::Register(CRef(container));
}

// Registers the view model's interface, the view model and the view under the dialog's namespace,
// and the registration class under the registry's.
void RegisterAllianceWarRewardNotificationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceWarRewardNotificationViewModel>(image,
                                                                   kAllianceWarRewardNamespace);
    ferrox::RegisterClass<AllianceWarRewardNotificationViewModel>(image,
                                                                  kAllianceWarRewardNamespace);
    ferrox::RegisterClass<AllianceWarRewardNotificationView>(image, kAllianceWarRewardNamespace);
    ferrox::RegisterClass<AllianceWarRewardNotificationRegistration>(image,
                                                                     "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AllianceWarRewardDialog
