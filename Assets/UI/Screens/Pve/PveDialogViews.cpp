/*
 * Binds the two mission dialogs to their view models and registers their states, appearances and
 * GameObjects in the container. For each dialog a state turns a show event into a view model, and
 * then that view model into an appearance. The appearance function resolves the dialog's
 * GameObject by name, finds the view component on it and hands it the view model, which Wire reads
 * to fill labels and hook up buttons. The loyalty view also needs Setup before Wire, and its tap,
 * countdown and entry animation all end in CloseWindow.
 */
#include "UI/Screens/Pve/PveDialogViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
using namespace ViewHelpers;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using CRef = ferrox::Ref<DI::Container>;

namespace HealLeader {

FERROX_DESCRIBE(HealLeaderView) {
    VORN_HEALLEADERVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Labels and the heal button follow the view model's properties, while clicks go straight to its
// methods. The view model is used without a null check, so it has to be set before this runs.
void HealLeaderView::Wire() {
    using V = HealLeaderView;
    const ferrox::Ref<IHealLeaderViewModel> vm = get_viewModel();
    // A button left null is skipped, so the remaining bindings are still made.
    auto click = [&](const ferrox::Ref<UIButton>& button, ferrox::Ref<System::Action<>> action) {
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(button, std::move(action)));
    };
    click(healButton, System::Action<>::Create<&IHealLeaderViewModel::Heal>(vm));
    click(closeButton, System::Action<>::Create<&IHealLeaderViewModel::Close>(vm));
    // The background does the same as the close button: both call Close.
    click(backgroundExitButton, System::Action<>::Create<&IHealLeaderViewModel::Close>(vm));
    // The time arrives as finished text and is only upper-cased here, so "2h 5m" is shown as "2H
    // 5M".
    Bind<V, ferrox::StringRef>(
        *this, vm->incapacitationRemainingTime(),
        +[](V* v, ferrox::StringRef time) { SetText(v->remainingSecLabel, Upper(time)); });
    Bind<V, std::int32_t>(
        *this, vm->healingPrice(),
        +[](V* v, std::int32_t n) { SetText(v->priceLabel, Decimal(n)); });
    // Only the heal button follows this flag; the two closing buttons are not tied to it.
    Bind<V, bool>(
        *this, vm->isIncapacitated(), +[](V* v, bool on) { SetEnabled(v->healButton, on); });
}

} // namespace HealLeader

namespace LoyaltyGained {

// Update is recorded under its name in addition to the fields; the other methods are not listed
// here.
FERROX_DESCRIBE(LoyaltyGainedView) {
    VORN_LOYALTYGAINEDVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&LoyaltyGainedView::Update>("Update");
}

// The countdown starts at 5 seconds and is never reset, so one view instance counts down once.
LoyaltyGainedView::LoyaltyGainedView() : _time(5.0f) {}

// Kept as a plain Object and cast back in Wire. Call it before Wire, which reads the field once.
void LoyaltyGainedView::Setup(ObjectRef iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
}

// No flag records an earlier call, so a tap followed by the animation's end can reach the view
// model's Close twice.
void LoyaltyGainedView::CloseWindow() {
    if (ferrox::Ref<ILoyaltyGainedViewModel> vm = get_viewModel())
        vm->Close();
}

// Without a CurvesColor, taps count from the start. A tap that comes too early is dropped, not
// remembered for later.
void LoyaltyGainedView::BackgroundButtonClick() {
    // Taps count only once the colour has settled.
    if (!CurvesColor || CurvesColor->get_Finished())
        CloseWindow();
}

void LoyaltyGainedView::AnimationDone(ferrox::Ref<GA::GameAction>) {
    CloseWindow();
}

// Runs as the first step of the entry sequence. Both the parent and the prefab are needed; if
// either is null, the entry plays without the effect.
void LoyaltyGainedView::SpawnEffect() {
    if (EffectRoot && EffectPrefab)
        NGUITools::AddChild(EffectRoot.Get(), EffectPrefab.Get());
}

// Closes on the one call that takes the countdown from above zero to zero or below. With 0.02 s
// left, a frame of 0.03 s gives -0.01 and closes.
void LoyaltyGainedView::Tick(float deltaTime) {
    // The countdown has already run out, so later frames must not close the window again.
    if (_time <= 0.0f)
        return;
    _time -= deltaTime;
    if (_time <= 0.0f)
        CloseWindow();
}

void LoyaltyGainedView::Update() {
    // Tick may close the dialog, so this reference holds the view until the call has returned.
    const ferrox::Ref<LoyaltyGainedView> keep(this);
    Tick(OndraEngine::Time::get_deltaTime());
}

// Prepares the fourteen entry curves, staggers them and starts them behind the effect. CurvesColor
// is not among them: it is neither rewound nor played here.
void LoyaltyGainedView::BuildAnimationIn() {
    using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;
    // Rewinding comes before the sequence starts, so that each curve that is set begins at
    // relative time zero.
    for (const CurvesRef* c :
         {&QueltAlphaCurve, &QueltPositionCurve, &AgentPositionCurve, &AgentAlphaCurve,
          &LabelTopAlphaCurve, &LabelTopPositionCurve, &LoyaltyPointsAlphaCurve,
          &LoyaltyPointsPositionCurve, &RibbonScaleCurve, &RibbonPositionCurve,
          &RibbonBrightnessCurve, &RibbonLabelAlphaCurve, &RibbonLabelPositionCurve,
          &BlackRectScaleCurve})
        if (*c) {
            (*c)->CollectElements();
            (*c)->SetRelativeTime(0.0f);
        }
    // Takes the addresses of the fields, so curves that are null can be listed and are passed
    // over.
    auto delay = [](std::initializer_list<const CurvesRef*> curves, float seconds) {
        for (const CurvesRef* c : curves)
            if (*c)
                (*c)->Delay = seconds;
    };
    // The stagger: icon, agent, top label and points wait 0.1 s, the ribbon 0.3 s, its label 0.4 s
    // and the black rectangle 0.5 s. The ribbon label thus waits 0.1 s longer than its ribbon.
    delay({&QueltAlphaCurve, &QueltPositionCurve, &LabelTopAlphaCurve, &LabelTopPositionCurve,
           &LoyaltyPointsAlphaCurve, &LoyaltyPointsPositionCurve, &AgentPositionCurve,
           &AgentAlphaCurve},
          0.1f);
    delay({&RibbonScaleCurve, &RibbonBrightnessCurve, &RibbonPositionCurve}, 0.3f);
    delay({&RibbonLabelAlphaCurve, &RibbonLabelPositionCurve}, 0.4f);
    delay({&BlackRectScaleCurve}, 0.5f);
    ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
    // A new curve has to be entered in three places, the rewinding loop, a delay call and this
    // list, as none is derived from another.
    for (const CurvesRef* c :
         {&QueltAlphaCurve, &QueltPositionCurve, &AgentAlphaCurve, &AgentPositionCurve,
          &RibbonScaleCurve, &RibbonBrightnessCurve, &RibbonPositionCurve, &RibbonLabelAlphaCurve,
          &RibbonLabelPositionCurve, &BlackRectScaleCurve, &LabelTopAlphaCurve,
          &LabelTopPositionCurve, &LoyaltyPointsAlphaCurve, &LoyaltyPointsPositionCurve})
        if (*c)
            group->Add(GA::ActionCurves::New(*c, 1));
    const ferrox::Ref<LoyaltyGainedView> self(this);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    // Added ahead of the curve group, so the effect is spawned before the curves play.
    sequence->Add(GA::ActionCallCustom::New(
        GA::ActionCallback::Create<&LoyaltyGainedView::SpawnEffect>(self)));
    sequence->Add(group);
    // One handler serves both events, so an entry that is terminated early closes the dialog just
    // as a finished one does.
    auto done = GA::GameActionHandler::Create<&LoyaltyGainedView::AnimationDone>(self);
    sequence->add_OnFinish(done);
    sequence->add_OnTerminate(done);
    // The local reference ends with this method; the field goes on holding the sequence.
    _animationIn = sequence;
    sequence->Start();
}

// The entry animation is built last, once the icon, the texts and the tap handler are in place.
void LoyaltyGainedView::Wire() {
    using V = LoyaltyGainedView;
    const ferrox::Ref<ILoyaltyGainedViewModel> vm = get_viewModel();
    // A null factory or one of another type makes the cast yield null. The icon is then left alone
    // and the rest of the dialog is still wired.
    if (auto* icons = dynamic_cast<UIIoC::Game::Common::Asset::IconBindingFactory*>(
            _iconBindingFactory.Get());
        icons && FactionIcon)
        if (ObjectRef binding =
                icons->Invoke(vm->factionIconId().Object(), FactionIcon, ferrox::NewString("full")))
            AddBinding(std::move(binding));
    Bind<V, std::int32_t>(
        *this, vm->loyaltyGain(), +[](V* v, std::int32_t n) {
            // The number is passed as text, 25 as "25"; the words around it come from the
            // localized string.
            SetText(v->LoyaltyPointsValue,
                    Strings::GetStringFormat("IDS_PLUS_X_LOYALTY_POINTS", {std::to_string(n)}));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->factionName(), +[](V* v, ferrox::StringRef name) {
            // The name is upper-cased before it is inserted, so the localized text around it keeps
            // its own case.
            SetText(v->FactionName,
                    Strings::GetStringFormat("IDS_X_GAINED", {ferrox::ToUtf8(Upper(name).Get())}));
        });
    if (BackgroundButton) {
        auto click = EventDelegate::New(
            System::Action<>::Create<&V::BackgroundButtonClick>(ferrox::Ref<V>(this)));
        // Stored because Unwire has to remove this very delegate.
        _backgroundButtonClick = click;
        EventDelegate::Add(BackgroundButton->OnClickList().Get(), click);
    }
    BuildAnimationIn();
}

// The tap delegate was not added through AddBinding, so it is removed here by hand before the base
// class does its part. A second call finds the field null and skips the removal.
void LoyaltyGainedView::Unwire() {
    if (BackgroundButton && _backgroundButtonClick)
        EventDelegate::Remove(BackgroundButton->OnClickList().Get(),
                              static_cast<EventDelegate*>(_backgroundButtonClick.Get()));
    _backgroundButtonClick = nullptr;
    FerroxBehaviourView::Unwire();
}

} // namespace LoyaltyGained

// ---- the registration

namespace {
namespace HL = HealLeader;
namespace LG = LoyaltyGained;
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;

// A null object and a missing component end in the same exception, so callers can use the returned
// view without checking it.
template <class T> ferrox::Ref<T> ViewOf(const GORef& go, const char* prefab) {
    ferrox::Ref<T> view = go ? go->GetComponent<T>() : ferrox::Ref<T>();
    if (!view)
        ferrox::Throw<System::NullReferenceException>(std::string("Prefab '") + prefab +
                                                      "' does not contain component of type '" +
                                                      ferrox::ClassOf<T>()->name + "'");
    return view;
}

// The factories are resolved inside the lambdas, when a dialog is shown, so they need not be
// registered before this state is created. An event of another type reaches the view-model factory
// as a null reference.
ObjectRef HealState(DI::Container* c) {
    auto models = Common::StartedViewModelFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef evt) -> ObjectRef {
            return c->Resolve<HL::HealLeaderViewModelFactory>()->Invoke(
                ferrox::Ref<HL::EvtShowHealLeader>(
                    dynamic_cast<HL::EvtShowHealLeader*>(evt.Get())));
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<HL::HealLeaderAppearanceFactory>()->Invoke(
                ferrox::Ref<HL::IHealLeaderViewModel>(
                    dynamic_cast<HL::IHealLeaderViewModel*>(vm.Get())));
        });
    return Common::StartableUIState::New<HL::EvtShowHealLeader>(models, appearances);
}

AppearanceRef HealAppearance(DI::Container* c, ferrox::Ref<HL::IHealLeaderViewModel> vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("HealLeaderDialog"));
    ViewOf<HL::HealLeaderView>(go, "HealLeaderDialog")->set_viewModel(std::move(vm));
    return c->Resolve<UIIoC::Game::Common::UpTweenedStackedSmallDialogAppearanceFactory>()->Invoke(
        go, -620);
}

// Unlike the heal state, this one is given the action that leaves it, and joins that with the
// event's onClose into the view model's single close action.
ObjectRef LoyaltyState(DI::Container* c, CloseAction exit) {
    auto models = Common::StartedViewModelFactory::Bind(
        Capture(CRef(c), exit), [](Closure* k, ObjectRef evt) -> ObjectRef {
            // The event's fields are read right here, so a wrong type raises at once and is not
            // passed on as null.
            auto* show = dynamic_cast<LG::EvtShowLoyaltyGained*>(evt.Get());
            if (!show)
                ferrox::RaiseNullReference();
            // The mission goes on first, the dialog's state is left second.
            auto both = System::Action<>::Bind(
                Capture(ObjectRef(show->onClose), ObjectRef(k->Get<System::Object>(1))),
                [](Closure* a) {
                    // Index 0 is onClose and index 1 the exit action, in the order they were
                    // captured. A null entry is skipped, so an event without onClose still leaves
                    // the state.
                    for (int i = 0; i < 2; ++i)
                        if (auto* action =
                                static_cast<System::Action<>*>(a->Get<System::Object>(i)))
                            ferrox::Ref<System::Action<>>(action)->Invoke();
                });
            return k->Get<DI::Container>(0)
                ->Resolve<LG::LoyaltyGainedRegistration::ViewModelFactory>()
                ->Invoke(show->loyaltyAmount, show->factionId, both);
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<LG::LoyaltyGainedRegistration::AppearanceFactory>()->Invoke(
                ferrox::Ref<LG::ILoyaltyGainedViewModel>(
                    dynamic_cast<LG::ILoyaltyGainedViewModel*>(vm.Get())));
        });
    return Common::StartableUIState::New<LG::EvtShowLoyaltyGained>(models, appearances);
}

AppearanceRef LoyaltyAppearance(DI::Container* c, ferrox::Ref<LG::ILoyaltyGainedViewModel> vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("LoyaltyGainedView"));
    auto view = ViewOf<LG::LoyaltyGainedView>(go, "LoyaltyGainedView");
    // A null result costs only the faction icon, since Wire checks for it.
    view->Setup(c->TryResolve<UIIoC::Game::Common::Asset::IconBindingFactory>(
        ferrox::NewString("Factions")));
    // Set after Setup, so the icon factory is in place by the time Wire can need it.
    view->set_viewModel(std::move(vm));
    return c->Resolve<UIIoC::Game::Common::TweenedStackedDialogAppearanceFactory>()->Invoke(go);
}

GORef Instance(DI::Container* c, const char* prefab) {
    return UIIoC::Game::Common::RegistrationDetail::Instantiate(*c,
                                                                ferrox::NewString(prefab).Get());
}

} // namespace

FERROX_DESCRIBE(PveDialogViewsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
namespace HealLeader {
VORN_DESCRIBE_SHELL_DELEGATE(HealLeaderAppearanceFactory)
}
namespace LoyaltyGained::LoyaltyGainedRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(AppearanceFactory)
}

// Stores only creation functions; dialogs and factories are made when they are resolved.
void PveDialogViewsRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<UIIoC::Common::Fsm::IState>(ferrox::NewString("HealLeaderUIState"),
                                            [](CRef c) -> ObjectRef { return HealState(c.Get()); });
    c->Register<HL::HealLeaderAppearanceFactory>(
        [](CRef c) { return HL::HealLeaderAppearanceFactory::Bind(c, &HealAppearance); });
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("HealLeaderDialog"),
        [](CRef c) -> GORef { return Instance(c.Get(), "HealLeaderDialog"); });
    // Registered as a factory and not as a named state, because the caller has to supply the exit
    // action.
    c->Register<LG::LoyaltyGainedUIStateFactory>(
        [](CRef c) { return LG::LoyaltyGainedUIStateFactory::Bind(c, &LoyaltyState); });
    c->Register<LG::LoyaltyGainedRegistration::AppearanceFactory>([](CRef c) {
        return LG::LoyaltyGainedRegistration::AppearanceFactory::Bind(c, &LoyaltyAppearance);
    });
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("LoyaltyGainedView"),
        [](CRef c) -> GORef { return Instance(c.Get(), "LoyaltyGainedView"); });
}

void RegisterPveDialogViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HL::HealLeaderView>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<HL::HealLeaderAppearanceFactory>(image, HL::kHealLeaderNamespace);
    ferrox::RegisterClass<LG::LoyaltyGainedView>(image, LG::kLoyaltyGainedNamespace);
    // LoyaltyGainedRegistration is a namespace in C++, so the outer part of the runtime name is
    // spelled out here.
    ferrox::RegisterClass<LG::LoyaltyGainedRegistration::AppearanceFactory>(
        image, LG::kLoyaltyGainedNamespace, "LoyaltyGainedRegistration/AppearanceFactory");
    ferrox::RegisterClass<PveDialogViewsRegistration>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
