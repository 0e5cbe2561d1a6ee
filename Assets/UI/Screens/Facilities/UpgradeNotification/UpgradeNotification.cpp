/*
 * Shows a ribbon that announces the start or end of a facility's construction or upgrade, and
 * closes it again. The registration builds a dialog state whose factory turns a show event into a
 * view model and hands the view its texture factory. When the view model is set, Wire binds texts,
 * picture and button, then starts a two-group animation. The animation's end, the frame countdown
 * and the button all lead through CloseWindow to the view model's Close, which runs the close
 * action and, for a finished build, the tutorial's hook. The view model holds the close action but
 * no reference to the view.
 */
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"

#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification {

namespace GA = Vorn::UI::GameActions;
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace Tools = Common::RegistrationTools;
using Tarnwick::Game::Model::Rules::PlayRules;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using CRef = ferrox::Ref<DI::Container>;
using VmRef = ferrox::Ref<UpgradeNotificationViewModel>;
using ViewRef = ferrox::Ref<UpgradeNotificationView>;

namespace {

// Initial value of the view's countdown, in seconds of frame time. It limits how long a ribbon
// with longer curves stays up.
constexpr float kDisappearSeconds = 4.5f;

// Gives the text readers a string object in place of null, so the labels bound to them have
// something to show.
ferrox::StringRef NoText() {
    return ferrox::NewString("");
}

} // namespace

// Two tests pick one of four keys. Whatever is not Upgrade is worded as a construction, and
// whatever is not Started as finished, so a new enum value would fall into those texts without an
// error.
const char* OperationTextKey(OperationType operation, EventType eventType) {
    const bool started = eventType == EventType::Started;
    if (operation == OperationType::Upgrade)
        return started ? "IDS_INITIATED_UPGRADE_OF" : "IDS_FINISHED_UPGRADE_OF";
    return started ? "IDS_INITIATED_CONSTRUCTION_OF" : "IDS_FINISHED_CONSTRUCTION_OF";
}

// ---- the view model -------------------------------------------------------------------------

UpgradeNotificationViewModel::UpgradeNotificationViewModel() = default;
UpgradeNotificationViewModel::~UpgradeNotificationViewModel() = default;

// Builds a view model and rejects what Close could not work with. `info` is declared as a plain
// object but has to be a PlayRules: null and an object of another type both raise the
// argument-null exception for "info". `facility` may be null; the texts are then empty.
VmRef UpgradeNotificationViewModel::New(ferrox::Ref<System::Object> info, FacilityStateRef facility,
                                        EventType eventType, OperationType operation,
                                        ferrox::Ref<System::Action<>> close) {
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    // Close invokes this action without testing it, so a missing one is refused here.
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    VmRef vm = ferrox::New<UpgradeNotificationViewModel>();
    vm->_info = std::move(info);
    vm->_facility = std::move(facility);
    vm->_eventType = eventType;
    vm->_operation = operation;
    vm->_close = std::move(close);
    return vm;
}

// This and the three properties below wrap a Read method of this object in a delegate and pass it
// to Cache. The event type and operation are set once in New, so their readers return plain
// fields.
Readable<EventType> UpgradeNotificationViewModel::eventType() {
    return Cache<EventType>(
        System::Func<EventType>::Create<&UpgradeNotificationViewModel::ReadEventType>(VmRef(this)));
}
Readable<OperationType> UpgradeNotificationViewModel::operationType() {
    return Cache<OperationType>(
        System::Func<OperationType>::Create<&UpgradeNotificationViewModel::ReadOperationType>(
            VmRef(this)));
}
Readable<ferrox::StringRef> UpgradeNotificationViewModel::facilityName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&UpgradeNotificationViewModel::ReadFacilityName>(
            VmRef(this)));
}
Readable<ferrox::StringRef> UpgradeNotificationViewModel::icon() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&UpgradeNotificationViewModel::ReadIcon>(
            VmRef(this)));
}

// A notification without a state record (none to show) reads empty texts.
ferrox::StringRef UpgradeNotificationViewModel::ReadFacilityName() {
    // Both the state record and its reference can be missing, so each is tested before the name is
    // read.
    if (!_facility || !_facility->facility)
        return NoText();
    // The name is fetched once and reused for the null test and the result.
    auto name = _facility->facility->get_name();
    return name ? name : NoText();
}
ferrox::StringRef UpgradeNotificationViewModel::ReadIcon() {
    if (!_facility || !_facility->facility || !_facility->facility->icon)
        return NoText();
    return _facility->facility->icon;
}

// Runs the close action first and the tutorial's hook second, and the hook only for a finished
// build. For a finished upgrade the order is close, then onDestroyed with FacilityUpgradeComplete;
// for a started one the method stops after close.
void UpgradeNotificationViewModel::Close() {
    // The close action may drop the last outside reference to this view model. This reference
    // keeps `_info` and `_eventType` valid for the lines after the call.
    VmRef keep(this);
    _close->Invoke();
    auto* rules = dynamic_cast<PlayRules*>(_info.Get());
    if (!rules || _eventType != EventType::Finished)
        return;
    // Looks for a screen-destroyed rule of this very screen; one for another screen does not
    // match. A matching rule may carry no handler, hence the second test.
    if (auto destroyed = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
            [](const Ex::UI_OnScreenDestroyed& e) {
                return e.screen == UIScreen::FacilityUpgradeComplete;
            }))
        if (destroyed->onDestroyed)
            destroyed->onDestroyed->Invoke(UIScreen::FacilityUpgradeComplete);
}

// ---- the view -------------------------------------------------------------------------------

UpgradeNotificationView::UpgradeNotificationView() : _disappearTime(kDisappearSeconds) {}

// Has to run before the view model is set, because Wire reads the factory once and leaves the
// picture unbound when there is none.
void UpgradeNotificationView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Connects the view to its view model. Widgets are optional, so a prefab that lacks one loses that
// part and nothing else. The animation is started last.
void UpgradeNotificationView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IUpgradeNotificationViewModel> vm = get_viewModel();
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&UpgradeNotificationView::ShowName>(self),
        vm->facilityName()));
    // The factory receives the readable itself rather than its current text, with the widget and
    // the folder prefix for the picture's path. It may return null, in which case there is no
    // binding to keep.
    if (_textureBindingFactory && Image)
        if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
                vm->icon().Object(), Image, ferrox::NewString("Facilities/")))
            AddBinding(std::move(picture));
    // One binding over two values, because the label's key depends on both the operation and the
    // event type.
    AddBinding(Bindings::ReadableBinding<OperationType, EventType>::New(
        System::Action<OperationType,
                       EventType>::Create<&UpgradeNotificationView::OnOperationEventChanged>(self),
        vm->operationType(), vm->eventType()));
    // The button is bound to the view model's Close directly and does not pass through
    // CloseWindow.
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IUpgradeNotificationViewModel::Close>(vm)));
    if (EffectRoot && EffectPrefab)
        NGUITools::AddChild(EffectRoot.Get(), EffectPrefab.Get());
    // The curves gather their elements before BuildAnimation resets and plays them. A curve added
    // to the view must be listed here and again in BuildAnimation.
    for (UIAnimationCurvesBase* curves : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), FacilityAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             FacilityNamePositionCurve.Get()})
        if (curves)
            curves->CollectElements();
    // Must stay the last step: with no curves assigned the sequence ends inside Start, and the
    // notification is closed before Wire returns.
    BuildAnimation();
}

namespace {

// Ignores a curve the prefab does not supply, so the delay tables below need no tests of their
// own.
template <class C> void SetDelay(const ferrox::Ref<C>& curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

// Adds one curve to a group, or nothing when the curve is missing. `way` is passed on unchanged: 1
// for a first showing, and -1 for the three curves that the second group plays again after the
// first group played them with 1.
template <class C, class G> void Play(G& group, const ferrox::Ref<C>& curves, std::int32_t way) {
    if (curves)
        group.Add(GA::ActionCurves::New(ferrox::Ref<UIAnimationCurvesBase>(curves), way));
}

} // namespace

// Builds and starts the ribbon as two groups in sequence: the first brings in the logo, ribbon and
// labels, the second moves on to the facility and plays the logo and ribbon label curves with way
// -1. Both ends of the sequence, finished or terminated, close the window.
void UpgradeNotificationView::BuildAnimation() {
    const ViewRef self(this);
    // Puts the curves back at their beginning, so the first frame does not show whatever time a
    // curve was left at.
    for (UIAnimationCurvesBase* curves : std::initializer_list<UIAnimationCurvesBase*>{
             SorvaneLogoAlphaCurve.Get(), RibbonScaleCurve.Get(), RibbonWhiteCurve.Get(),
             RibbonPositionCurve.Get(), RibbonLabelAlphaCurve.Get(), RibbonLabelScaleCurve.Get(),
             RibbonAlphaCurve.Get(), FacilityAlphaCurve.Get(), LabelsBackgroundScaleCurve.Get(),
             LabelsBackgroundPositionCurve.Get(), OperationLabelPositionCurve.Get(),
             FacilityNamePositionCurve.Get()})
        if (curves)
            curves->SetRelativeTime(0.0f);
    // Delays stagger the first group: the logo at 0.1, the ribbon at 0.2, its label at 0.3 and the
    // lower labels at 0.5. The curves played in the second group alone get no delay here.
    SetDelay(SorvaneLogoAlphaCurve, 0.1f);
    SetDelay(RibbonScaleCurve, 0.2f);
    SetDelay(RibbonWhiteCurve, 0.2f);
    SetDelay(RibbonLabelAlphaCurve, 0.3f);
    SetDelay(RibbonLabelScaleCurve, 0.3f);
    SetDelay(LabelsBackgroundScaleCurve, 0.5f);
    SetDelay(OperationLabelPositionCurve, 0.5f);
    SetDelay(FacilityNamePositionCurve, 0.5f);

    ferrox::Ref<GA::ActionAccord> first = GA::ActionAccord::New();
    Play(*first, SorvaneLogoAlphaCurve, 1);
    Play(*first, RibbonScaleCurve, 1);
    Play(*first, RibbonWhiteCurve, 1);
    Play(*first, RibbonLabelAlphaCurve, 1);
    Play(*first, RibbonLabelScaleCurve, 1);
    Play(*first, LabelsBackgroundScaleCurve, 1);
    Play(*first, OperationLabelPositionCurve, 1);
    Play(*first, FacilityNamePositionCurve, 1);

    ferrox::Ref<GA::ActionAccord> second = GA::ActionAccord::New();
    // The logo and ribbon label curves belong to both groups and hold a single Delay each. Their
    // second delays can therefore be set only once the first group is over, which is why this call
    // opens the second group.
    second->Add(GA::ActionCall::New(
        GA::ActionCallback::Create<&UpgradeNotificationView::ReleaseLabelDelays>(self)));
    Play(*second, LabelsBackgroundPositionCurve, 1);
    Play(*second, FacilityAlphaCurve, 1);
    Play(*second, RibbonPositionCurve, 1);
    Play(*second, RibbonAlphaCurve, 1);
    Play(*second, RibbonLabelAlphaCurve, -1);
    Play(*second, RibbonLabelScaleCurve, -1);
    Play(*second, SorvaneLogoAlphaCurve, -1);

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({first, second});
    // One handler serves both notifications, so an animation that is cut short closes the window
    // just as a completed one does.
    auto ended = GA::GameActionHandler::Bind(
        self, [](UpgradeNotificationView* v, ferrox::Ref<GA::GameAction>) { v->CloseWindow(); });
    sequence->add_OnFinish(ended);
    sequence->add_OnTerminate(ended);
    // Stored before Start, since a sequence without curves runs its end handler during that call.
    _animation = sequence;
    sequence->Start();
}

// Replaces the first group's delays with those of the second: the labels' background and the
// facility start at once, and the three curves being played back follow at 0.1.
void UpgradeNotificationView::ReleaseLabelDelays() {
    SetDelay(LabelsBackgroundPositionCurve, 0.0f);
    SetDelay(FacilityAlphaCurve, 0.0f);
    SetDelay(RibbonLabelAlphaCurve, 0.1f);
    SetDelay(RibbonLabelScaleCurve, 0.1f);
    SetDelay(SorvaneLogoAlphaCurve, 0.1f);
}

void UpgradeNotificationView::AnimationEnded(ferrox::Ref<System::Object>) {
    CloseWindow();
}

// The text is looked up here, so the label is given it as already localized text and not as a key.
void UpgradeNotificationView::OnOperationEventChanged(OperationType operation,
                                                      EventType eventType) {
    if (OperationLebel)
        OperationLebel->set_nonLocalizedText(
            Localization::Strings::GetString(OperationTextKey(operation, eventType)));
}

// The name is shown in capitals independent of the device's language: "Mine" becomes "MINE". A
// null name becomes the text from NoText.
void UpgradeNotificationView::ShowName(ferrox::StringRef name) {
    if (NameLabel)
        NameLabel->set_nonLocalizedText(name ? System::Strings::ToUpperInvariant(name.Get())
                                             : NoText());
}

// Does nothing once the view model has been taken away, so a late animation end or countdown has
// no effect then. The view keeps no closed flag: with a view model still set, each trigger reaches
// its Close.
void UpgradeNotificationView::CloseWindow() {
    if (ferrox::Ref<IUpgradeNotificationViewModel> vm = get_viewModel())
        vm->Close();
}

void UpgradeNotificationView::Update() {
    Tick(OndraEngine::Time::get_deltaTime());
}

// Counts down and closes on the step that crosses zero. From 4.5, a step of 4.4 leaves 0.1 and
// nothing happens; a step of 0.2 then goes below zero and closes. The test at the top makes later
// steps return, so the countdown closes once.
void UpgradeNotificationView::Tick(float deltaTime) {
    if (_disappearTime <= 0.0f)
        return;
    _disappearTime -= deltaTime;
    if (_disappearTime <= 0.0f)
        CloseWindow();
}

// ---- the registration -----------------------------------------------------------------------

namespace {

// Turns a show event into a view model. The play info resolved from the container must be the
// PlayRules object, because New refuses another type.
struct NotificationMaker final {
    static ferrox::Ref<IUpgradeNotificationViewModel>
    Make(DI::Container* c, ferrox::Ref<System::Action<>> close,
         const ferrox::Ref<EvtShowUpgradeNotification>& e) {
        return UpgradeNotificationViewModel::New(
            c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), e->facility, e->eventType,
            e->operation, std::move(close));
    }
};

} // namespace

// Registers a factory of dialog states. Resolving it gives the factory, invoking that with a close
// action gives a new state, and the view model is made from the event that starts the state.
// Nothing is resolved for the view model or the view until the dialog needs them.
void UpgradeNotificationRegistration::Register(DI::Container* container) {
    container->Register<UpgradeNotificationUIStateFactory>([](CRef c) {
        return UpgradeNotificationUIStateFactory::Bind(
            c, [](DI::Container* c, Common::CloseAction close) -> Common::StateRef {
                const CRef container(c);
                // The captured values are read back by position: 0 is the container, 1 the close
                // action. Changing the order here means changing the indexes in the handler below.
                auto holder = System::Runtime::CompilerServices::Capture(container, close);
                auto viewModels = Tools::
                    StartedFactory<IUpgradeNotificationViewModel, EvtShowUpgradeNotification>::Bind(
                        holder, [](System::Runtime::CompilerServices::Closure* h,
                                   ferrox::Ref<EvtShowUpgradeNotification> e) {
                            return NotificationMaker::Make(
                                h->Get<DI::Container>(0),
                                ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1)), e);
                        });
                // Gives the view its texture factory, which Wire needs for the facility's picture.
                auto setup = Tools::ViewSetup<UpgradeNotificationView>::Bind(
                    container, [](DI::Container* c, ferrox::Ref<UpgradeNotificationView> view) {
                        view->Setup(c->Resolve<Common::Asset::TextureBindingFactory>());
                    });
                return Tools::CreateDialogStartableUIState<IUpgradeNotificationViewModel,
                                                           UpgradeNotificationView,
                                                           EvtShowUpgradeNotification>(
                    container, ferrox::NewString("UpgradeNotificationDialog"), viewModels, setup);
            });
    });
}

// Flagged abstract because the properties and Close are pure virtual.
FERROX_DESCRIBE(IUpgradeNotificationViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The field list from the header is expanded here a second time to record the fields with the
// runtime, which keeps the record in step with the declarations.
FERROX_DESCRIBE(UpgradeNotificationViewModel) {
    VORN_UPGRADENOTIFICATIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
// Update is recorded by name so that the engine can find it as a message; without the entry the
// countdown has no caller.
FERROX_DESCRIBE(UpgradeNotificationView) {
    VORN_UPGRADENOTIFICATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&UpgradeNotificationView::Update>("Update");
}
// The interface and the attribute together let the injector's search for default registrators find
// this class, so no other code has to name it.
FERROX_DESCRIBE(UpgradeNotificationRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// The interface goes in before the view model that derives from it.
void RegisterUpgradeNotificationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IUpgradeNotificationViewModel>(image, kUpgradeNotificationNamespace);
    ferrox::RegisterClass<UpgradeNotificationViewModel>(image, kUpgradeNotificationNamespace);
    ferrox::RegisterClass<UpgradeNotificationView>(image, kUpgradeNotificationNamespace);
    ferrox::RegisterClass<UpgradeNotificationRegistration>(image, kUpgradeNotificationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::UpgradeNotification
