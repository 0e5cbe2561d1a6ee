/*
 * Fills the structure upgrade screen and its notice from their view models, and builds the UI
 * states that show them. Each view's Wire attaches callbacks to view-model properties, so data
 * runs from view model to widgets, while button clicks go back as view-model calls. The notice
 * also plays a two-part curve animation and runs two timers, all of which end in its view model's
 * Close. On the state side, the screen is placed beside a small machine that enters and leaves the
 * notice, and view models are made from the show events. Setup has to precede Wire, which reads
 * the texture factory it stores.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace GA = Vorn::UI::GameActions;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using namespace WarViews;
using Localization::Strings;
using UIIoC::Game::Common::DeviceGroupedNumber;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Rounds up, so a running countdown reads zero only when no time is left. With 61.2 s left,
// 612,000,000 ticks have a remainder of 2,000,000, so 8,000,000 are added and 00:01:02 is shown.
ferrox::StringRef UpgradeScreenCountdown(System::TimeSpan left) {
    const std::int64_t perSecond = System::TimeSpan::TicksPerSecond;
    std::int64_t ticks = left.Ticks();
    // Without this check an exact 5 s would gain a full second and show as 6. The second remainder
    // inside is for negative spans, where % gives a negative result: -0.5 s gains 5,000,000 ticks
    // and becomes 0, not 1 s.
    if (ticks % perSecond != 0)
        ticks += perSecond - ((ticks % perSecond) + perSecond) % perSecond;
    return Strings::GetStringFormat("IDS_UPGRADING", {System::TimeSpan::FromTicks(ticks).Format()});
}

// ---- the upgrade screen

FERROX_DESCRIBE(StructureUpgradeView) {
    VORN_STRUCTUREUPGRADEVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// The bracketed codes are label colour markup, each closed by [-]. Level 3 of 10 gives the caption
// and colon in 00FFFF, an uncoloured 3, then "/10" in FFC506. isUpgrade changes only the caption.
void StructureUpgradeView::ShowLevel(bool isUpgrade, std::int32_t level, std::int32_t maxLevel) {
    SetText(LevelLabel, "[00FFFF]" + WarText(isUpgrade ? "IDS_LEVEL" : "IDS_OWNED") + ":[-] " +
                            std::to_string(level) + "[FFC506]/" + std::to_string(maxLevel) + "[-]");
}

void StructureUpgradeView::ShowState(StructureMode state) {
    const bool operating = state == StructureMode::Operating;
    SetActive(IdleGroup, operating);
    SetActive(BusyGroup, !operating);
    // Hides the button's whole game object, while ShowLock changes its enabled flag. As the two
    // methods write different properties, their callbacks can arrive in either order with the same
    // result.
    if (PurchaseButton)
        PurchaseButton->get_gameObject()->SetActive(operating);
    SetText(PurchaseLabel, Strings::GetString("IDS_UPGRADE"));
}

// The binding hands over state and lock type together, so both are in the signature, but
// visibility follows the state alone.
void StructureUpgradeView::ShowUpgradedEffect(StructureMode state, LockType) {
    if (UpgradedEffectLabel)
        UpgradedEffectLabel->get_gameObject()->SetActive(state == StructureMode::Operating);
}

void StructureUpgradeView::ShowLock(LockType lockType) {
    const bool open = lockType == LockType::None;
    // Tested against MaxLevelReached and not against open: under any other lock the effect stays
    // on view beside the lock reason.
    SetActive(EffectGroup, lockType != LockType::MaxLevelReached);
    if (PurchaseButton)
        PurchaseButton->set_isEnabled(open);
    // The caption is an object of its own with its own null check, so a locked button loses its
    // text as well as being disabled.
    if (PurchaseLabel)
        PurchaseLabel->get_gameObject()->SetActive(open);
    SetActive(ConditionallyLockedGroup, !open);
    SetActive(CostGroup, open);
}

// The view model is used without a null check, so it must be attached before this runs. The
// lambdas capture nothing, which lets the leading + turn them into plain function pointers; they
// reach the view through v.
void StructureUpgradeView::Wire() {
    using V = StructureUpgradeView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IStructureUpgradeViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            SetText(v->StructureNameLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    // TextureBinding may return null, in which case no picture binding is added. The factory
    // passed in is the one stored by Setup, so a Setup after this point would come too late for
    // the icon.
    if (ferrox::Ref<System::Object> picture = TextureBinding(
            _textureBindingFactory, vm->icon().Object(), Image, "AWStructuresIcons/"))
        AddBinding(std::move(picture));
    // One binding covers three properties because the label's text is built from all of them;
    // separate callbacks would each lack the other two values.
    AddBinding(Bindings::ReadableBinding<bool, std::int32_t, std::int32_t>::New(
        System::Action<bool, std::int32_t, std::int32_t>::Create<&V::ShowLevel>(self),
        vm->isUpgrade(), vm->level(), vm->maxLevel()));
    Bind<V, std::int32_t>(
        *this, vm->fundsCost(),
        +[](V* v, std::int32_t n) { SetText(v->MoneyCostLabel, DeviceGroupedNumber(n)); });
    Bind<V, StructureMode>(
        *this, vm->state(), +[](V* v, StructureMode m) { v->ShowState(m); });
    Bind<V, ferrox::StringRef>(
        *this, vm->effect(), +[](V* v, ferrox::StringRef s) { SetText(v->EffectLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->nextEffectValue(), +[](V* v, ferrox::StringRef s) {
            // A null value leaves just "> " in both labels. The two share their text but not their
            // visibility: ShowUpgradedEffect toggles UpgradedEffectLabel only.
            const std::string shown = "> " + (s ? s->ToUtf8() : std::string());
            SetText(v->UpgradedEffectLabel, shown);
            SetText(v->NextEffectLabel, shown);
        });
    AddBinding(Bindings::ReadableBinding<StructureMode, LockType>::New(
        System::Action<StructureMode, LockType>::Create<&V::ShowUpgradedEffect>(self), vm->state(),
        vm->lockType()));
    Bind<V, LockType>(
        *this, vm->lockType(), +[](V* v, LockType l) { v->ShowLock(l); });
    Bind<V, System::TimeSpan>(
        *this, vm->timeLeft(),
        +[](V* v, System::TimeSpan left) { SetText(v->TimerLabel, UpgradeScreenCountdown(left)); });
    Bind<V, float>(
        *this, vm->operationProgress(), +[](V* v, float f) {
            if (v->OperationProgressSlider)
                v->OperationProgressSlider->set_value(f);
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->lockDescription(),
        +[](V* v, ferrox::StringRef s) { SetText(v->LockReasonLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->shortLockDescription(),
        +[](V* v, ferrox::StringRef s) { SetText(v->ShortLockReasonLabel, s); });
    // Clicks are bound to the view model and not to the view, so no purchase logic lives here. A
    // missing button simply gets no binding.
    if (PurchaseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            PurchaseButton, System::Action<>::Create<&IStructureUpgradeViewModel::Purchase>(vm)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IStructureUpgradeViewModel::Close>(vm)));
}

// ---- the notification

FERROX_DESCRIBE(StructureUpgradeNotificationView) {
    VORN_STRUCTUREUPGRADENOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    // Start and Update are plain, non-virtual methods that are recorded by name with the class, so
    // renaming either means changing its entry here too.
    FERROX_METHOD(builder, Update);
}

namespace {

void DelayNoticeCurve(UIAnimationCurvesBase* curve, float seconds) {
    if (curve)
        curve->Delay = seconds;
}

// Skips a curve that is not assigned, so a notice lacking some of its curves still gets a sequence
// from the rest. A direction of 1 plays the curve forward and -1 plays it back.
void AddNoticeCurve(GA::ActionAccord& accord, UIAnimationCurvesBase* curve,
                    std::int32_t direction) {
    if (curve)
        accord.Add(GA::ActionCurves::New(ferrox::Ref<UIAnimationCurvesBase>(curve), direction));
}

} // namespace

void StructureUpgradeNotificationView::OnEventChanged(EventType eventType) {
    SetText(OperationLebel, Strings::GetString(UpgradeNotificationCaptionKey(eventType)));
}

// Common end of both timers and the animation. It does nothing when no view model is attached.
void StructureUpgradeNotificationView::CloseWindow() {
    if (const ferrox::Ref<IStructureUpgradeNotificationViewModel> vm = get_viewModel())
        vm->Close();
}

// Handles both the finish and the termination of the sequence, and tells them apart from a leaving
// view by whether _animation is still set.
void StructureUpgradeNotificationView::CloseFromAnimation(ferrox::Ref<GA::GameAction>) {
    // Unwire lets go of the animation before it stops it.
    if (_animation)
        CloseWindow();
}

// Restarts the count from zero, so time spent before Start is not part of the three seconds.
void StructureUpgradeNotificationView::Start() {
    _started = true;
    _sinceStart = 0.0f;
}

void StructureUpgradeNotificationView::Update() {
    Tick(OndraEngine::Time::get_deltaTime());
}

void StructureUpgradeNotificationView::Tick(float deltaTime) {
    if (_started) {
        _sinceStart += deltaTime;
        if (_sinceStart >= kShownFor) {
            // Cleared before closing, so neither a nested call nor the next frame closes again
            // through this branch.
            _started = false;
            CloseWindow();
        }
    }
    // Runs whether or not Start was called. With frames of 1 s the first timer closes on the third
    // Tick (3.0 reached), while this one goes 3.5, 2.5, 1.5, 0.5, -0.5 and closes on the fifth. If
    // the earlier close led to Unwire, the value is already 0 and this block is skipped.
    if (_disappearTime > 0.0f) {
        _disappearTime -= deltaTime;
        if (_disappearTime <= 0.0f)
            CloseWindow();
    }
}

// The label and logo curves serve both halves of the animation, so their exit delays can't be set
// while the sequence is being built: they would overwrite the entry delays of 0.3 and 0.1. That is
// why this runs as a step of the second half.
void StructureUpgradeNotificationView::SetPhaseTwoDelays() {
    DelayNoticeCurve(LabelsBackgroundPositionCurve.Get(), 0.0f);
    DelayNoticeCurve(FacilityAlphaCurve.Get(), 0.0f);
    DelayNoticeCurve(RibbonLabelAlphaCurve.Get(), 0.1f);
    DelayNoticeCurve(RibbonLabelScaleCurve.Get(), 0.1f);
    DelayNoticeCurve(SorvaneLogoAlphaCurve.Get(), 0.1f);
}

// Splits the twelve curves into two groups played one after the other: eight bring the notice in,
// then the remaining four run while three of the first eight play back. All are rewound to time 0
// first.
void StructureUpgradeNotificationView::BuildAnimation() {
    using V = StructureUpgradeNotificationView;
    for (UIAnimationCurvesBase* curve : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), FacilityAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             FacilityNamePositionCurve.Get()})
        if (curve)
            curve->SetRelativeTime(0.0f);
    // The entry is staggered by these delays: logo at 0.1, ribbon at 0.2, ribbon label at 0.3,
    // then the label background and both texts at 0.5. RibbonPositionCurve and RibbonAlphaCurve
    // get no delay here or in SetPhaseTwoDelays and keep the one they have.
    DelayNoticeCurve(SorvaneLogoAlphaCurve.Get(), 0.1f);
    DelayNoticeCurve(RibbonScaleCurve.Get(), 0.2f);
    DelayNoticeCurve(RibbonWhiteCurve.Get(), 0.2f);
    DelayNoticeCurve(RibbonLabelAlphaCurve.Get(), 0.3f);
    DelayNoticeCurve(RibbonLabelScaleCurve.Get(), 0.3f);
    DelayNoticeCurve(LabelsBackgroundScaleCurve.Get(), 0.5f);
    DelayNoticeCurve(OperationLabelPositionCurve.Get(), 0.5f);
    DelayNoticeCurve(FacilityNamePositionCurve.Get(), 0.5f);
    ferrox::Ref<GA::ActionAccord> first = GA::ActionAccord::New();
    for (UIAnimationCurvesBase* curve : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             LabelsBackgroundScaleCurve.Get(), OperationLabelPositionCurve.Get(),
             FacilityNamePositionCurve.Get()})
        AddNoticeCurve(*first, curve, 1);
    ferrox::Ref<GA::ActionAccord> second = GA::ActionAccord::New();
    // Added ahead of the curves, which need the new delays when they begin.
    second->Add(
        GA::ActionCall::New(System::Action<>::Create<&V::SetPhaseTwoDelays>(ferrox::Ref<V>(this))));
    for (UIAnimationCurvesBase* curve : std::initializer_list<UIAnimationCurvesBase*>{
             LabelsBackgroundPositionCurve.Get(), FacilityAlphaCurve.Get(),
             RibbonPositionCurve.Get(), RibbonAlphaCurve.Get()})
        AddNoticeCurve(*second, curve, 1);
    // The ribbon label and logo leave by the same curves that brought them in, run in the opposite
    // direction.
    for (UIAnimationCurvesBase* curve : std::initializer_list<UIAnimationCurvesBase*>{
             RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(), SorvaneLogoAlphaCurve.Get()})
        AddNoticeCurve(*second, curve, -1);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(first);
    sequence->Add(second);
    // One handler serves both events, so the notice closes whether the sequence runs out or is
    // stopped from elsewhere while the view is still wired.
    auto close = GA::GameActionHandler::Create<&V::CloseFromAnimation>(ferrox::Ref<V>(this));
    sequence->add_OnFinish(close);
    sequence->add_OnTerminate(close);
    // Stored before Start because CloseFromAnimation ignores an end that arrives while _animation
    // is null; a sequence ending during Start would otherwise leave the notice open.
    _animation = sequence;
    sequence->Start();
}

void StructureUpgradeNotificationView::Wire() {
    using V = StructureUpgradeNotificationView;
    const ferrox::Ref<IStructureUpgradeNotificationViewModel> vm = get_viewModel();
    if (ferrox::Ref<System::Object> picture = TextureBinding(
            _textureBindingFactory, vm->structureIcon().Object(), Image, "AWStructuresIcons/"))
        AddBinding(std::move(picture));
    Bind<V, ferrox::StringRef>(
        *this, vm->structureName(), +[](V* v, ferrox::StringRef s) {
            SetText(v->NameLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    Bind<V, EventType>(
        *this, vm->eventType(), +[](V* v, EventType e) { v->OnEventChanged(e); });
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton,
            System::Action<>::Create<&IStructureUpgradeNotificationViewModel::Close>(vm)));
    // Both the parent and the prefab are needed. The copy comes back as a general object, so it is
    // cast first and put under EffectRoot only if it is a GameObject.
    if (EffectRoot && EffectPrefab) {
        auto effect = OndraEngine::Object::Instantiate(EffectPrefab.Get());
        if (auto* go = dynamic_cast<OndraEngine::GameObject*>(effect.Get()))
            PutUnder(go, EffectRoot.Get());
    }
    // The curves have different types, so they are listed as raw base pointers; the fields keep
    // them alive. Elements are collected before BuildAnimation, which sets the curves' times and
    // starts them.
    for (UIAnimationCurvesBase* curve : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), FacilityAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             FacilityNamePositionCurve.Get()})
        if (curve)
            curve->CollectElements();
    BuildAnimation();
}

void StructureUpgradeNotificationView::Unwire() {
    // A view leaving before its animation ended stops it without closing again.
    const ferrox::Ref<GA::GameAction> running = _animation;
    // The local reference keeps the sequence usable after the field is cleared. Both timers are
    // switched off as well, so a Tick arriving after this closes nothing.
    _animation = nullptr;
    _started = false;
    _disappearTime = 0.0f;
    if (running && running->IsRunning())
        running->Terminate();
}

// ---- the states

// What the upgrade screen's view-model factory holds: the container and the screen's close.
#define VORN_UPGRADESCREENMAKER_FIELDS(F)                                                          \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::Action<>>, close, ferrox::kFieldPublic)
// Each state builder makes its own instance, because the screen and the notice are closed by
// different actions.
class UpgradeScreenMaker final : public System::Object {
    FERROX_CLASS(UpgradeScreenMaker, System::Object)
public:
    VORN_UPGRADESCREENMAKER_FIELDS(FERROX_DECLARE_FIELD)
    UpgradeScreenMaker() = default;
};

namespace {

// A null event is accepted and gives a view model with null structure id, upgrade and specialized
// reference. The alliance digest is fetched here, each time a view model is made.
ferrox::Ref<IStructureUpgradeViewModel>
MakeUpgradeScreen(UpgradeScreenMaker* maker, ferrox::Ref<EvtShowStructureUpgrade> evt) {
    DI::Container* c = maker->container.Get();
    // Held as a general object and then cast by reference, so an object of the wrong type raises
    // std::bad_cast and does not pass on a null.
    const ObjectRef digest = c->Resolve<Tarnwick::Game::Operators::IWarfareDigest>();
    auto vm = StructureUpgradeViewModel::New(
        evt ? evt->structureId : nullptr, evt ? evt->upgrade : nullptr,
        evt ? evt->specializedStructureRef : nullptr,
        dynamic_cast<Tarnwick::Game::Operators::IWarfareDigest&>(*digest).GetPlayerAllianceDigest(),
        c->Resolve<Tarnwick::Game::Operators::IBastionOrders>(),
        c->Resolve<ShowStructureUpgradeNotification>(), c->Resolve<Common::MessageDialogCommand>(),
        c->Resolve<Common::EnableScreenCommand>(), maker->close,
        System::Action<>::Bind(maker->container,
                               [](DI::Container* c) {
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->TryResolve<Tarnwick::Services::Analytics::GameEvents>());
    // The timer is handed over after construction and, like the analytics events above, is asked
    // for with TryResolve, so it may be absent.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

void SetupUpgradeScreen(DI::Container* c, ferrox::Ref<StructureUpgradeView> view) {
    view->Setup(c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

// Passes the event that caused the transition on to the notice state, whose view model is built
// from it. A target that is not an IState raises std::bad_cast.
void ForwardNotice(System::Object* target, ferrox::Ref<EvtShowStructureUpgradeNotification> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<EvtShowStructureUpgradeNotification>(e);
}

ObjectRef BuildUpgradeState(DI::Container* c, Common::CloseAction close) {
    const CRef container(c);
    auto maker = ferrox::New<UpgradeScreenMaker>();
    maker->container = container;
    maker->close = std::move(close);
    const ObjectRef screen =
        Tools::CreateScreenStartableUIState<IStructureUpgradeViewModel, StructureUpgradeView,
                                            EvtShowStructureUpgrade>(
            container, ferrox::NewString("StructureUpgradeDialog"),
            Tools::StartedFactory<IStructureUpgradeViewModel, EvtShowStructureUpgrade>::Bind(
                maker, &MakeUpgradeScreen),
            Tools::ViewSetup<StructureUpgradeView>::Bind(container, &SetupUpgradeScreen));
    // The notice gets this action as its close, not the screen's, so dismissing a notice leaves
    // the upgrade screen open. The command is looked up when the action runs, not while the state
    // is being built.
    auto hide = System::Action<>::Bind(
        container, [](DI::Container* c) { c->Resolve<HideUpgradeNotification>()->Invoke(); });
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = screen;
    parts[1] = BuildUpgradeNotificationMachine(
        c->Resolve<StructureUpgradeNotificationUIStateFactory>()->Invoke(hide));
    return Fsm::MultiState::New(parts);
}

// The notification's view-model factory holds the container and the dialog's close too.
ferrox::Ref<IStructureUpgradeNotificationViewModel>
MakeNotice(UpgradeScreenMaker* maker, ferrox::Ref<EvtShowStructureUpgradeNotification> evt) {
    // With no event the notice falls back to a null structure, EventType::Started and no onClose
    // callback.
    return StructureUpgradeNotificationViewModel::New(
        evt ? evt->structure : nullptr, evt ? evt->eventType : EventType::Started, maker->close,
        evt ? evt->onClose : nullptr,
        maker->container->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

void SetupNotice(DI::Container* c, ferrox::Ref<StructureUpgradeNotificationView> view) {
    view->Setup(c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

ObjectRef BuildNoticeState(DI::Container* c, Common::CloseAction close) {
    const CRef container(c);
    auto maker = ferrox::New<UpgradeScreenMaker>();
    maker->container = container;
    maker->close = std::move(close);
    // Built as a dialog state, where the upgrade screen uses the screen variant. The close given
    // to it is the hide action from BuildUpgradeState when the notice belongs to the upgrade
    // screen.
    return Tools::CreateDialogStartableUIState<IStructureUpgradeNotificationViewModel,
                                               StructureUpgradeNotificationView,
                                               EvtShowStructureUpgradeNotification>(
        container, ferrox::NewString("StructureUpgradeNotificationDialog"),
        Tools::StartedFactory<IStructureUpgradeNotificationViewModel,
                              EvtShowStructureUpgradeNotification>::Bind(maker, &MakeNotice),
        Tools::ViewSetup<StructureUpgradeNotificationView>::Bind(container, &SetupNotice));
}

} // namespace

ObjectRef BuildUpgradeNotificationMachine(ObjectRef notice) {
    const ObjectRef idle = Fsm::DelegateState::New();
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // Only idle has a transition for the show event. The event must be forwarded by hand here,
    // since entering the notice is what this machine does and the event carries the structure to
    // show.
    machine->StartsIn(idle)->On<EvtShowStructureUpgradeNotification>()->TransitTo(notice)->Execute(
        Fsm::Reaction<EvtShowStructureUpgradeNotification>::Bind(notice, &ForwardNotice));
    machine->In(notice)->On<EvtHideUpgradeNotification>()->TransitTo(idle);
    return machine;
}

// Registers a factory and builds nothing yet. BuildUpgradeState resolves the notification's
// factory when invoked, so that one must be registered by then, though the order of the two
// registrations is free.
void RegisterStructureUpgradeState(DI::Container* container) {
    container->Register<StructureUpgradeUIStateFactory>(
        [](CRef c) { return StructureUpgradeUIStateFactory::Bind(c, &BuildUpgradeState); });
}

void StructureUpgradeNotificationRegistration::Register(DI::Container* container) {
    container->Register<StructureUpgradeNotificationUIStateFactory>([](CRef c) {
        return StructureUpgradeNotificationUIStateFactory::Bind(c, &BuildNoticeState);
    });
}

FERROX_DESCRIBE(UpgradeScreenMaker){VORN_UPGRADESCREENMAKER_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StructureUpgradeNotificationRegistration) {
    // The interface and the attribute are entered in the runtime class description explicitly, in
    // addition to the C++ inheritance in the header.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Each class described above needs its line here. UpgradeScreenMaker is declared only in this
// source file, so its registration can't move elsewhere without it.
void RegisterStructureUpgradeViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<StructureUpgradeView>(image, ns);
    ferrox::RegisterClass<StructureUpgradeNotificationView>(image, ns);
    ferrox::RegisterClass<UpgradeScreenMaker>(image, ns);
    ferrox::RegisterClass<StructureUpgradeNotificationRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
