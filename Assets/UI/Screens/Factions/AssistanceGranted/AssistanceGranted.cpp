/*
 * Shows the dialog that presents the active faction and the bonuses it brings, then closes it. The
 * view model reads the faction from the play rules, and the view binds those values to its widgets
 * and plays one sequence: effect, entry, exit. The end of the sequence, a countdown and the button
 * can each close the dialog, so the view and the view model both keep a flag that lets the closing
 * through once. Unwiring sets the view's flag before it stops the animation. The registration ties
 * the caller's continuation to the view model of each dialog state it creates.
 */
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"

#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Factions::AssistanceGranted {

namespace {
namespace GA = ::Vorn::UI::GameActions;
namespace Tools = Common::RegistrationTools;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using CRef = ferrox::Ref<DI::Container>;
using VMRef = ferrox::Ref<AssistanceGrantedViewModel>;
using ViewRef = ferrox::Ref<AssistanceGrantedView>;
using CurvesRef = ferrox::Ref<UIAnimationCurvesBase>;

// The name under which the dialog state asks for its prefab, so it has to match the asset.
constexpr const char* kPrefab = "FactionsAssistanceGranted";

// Raises a null reference if info is null or not a PlayRules. The result itself may be null while
// no faction is active, and each reader below covers that case with a default.
ferrox::Ref<FactionRef> Active(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return rules->GetActiveFaction();
}

// Objects left unassigned in the prefab are skipped, as are missing curves in the two helpers
// below, so a prefab may leave some of them out.
void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

void SetDelay(const CurvesRef& curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

// Direction 1 plays a curve forwards and -1 plays it back. The exit uses -1 to take out elements
// with the same curves that brought them in.
void AddPlay(GA::ActionAccord& group, const CurvesRef& curves, std::int32_t direction) {
    if (curves)
        group.Add(GA::ActionCurves::New(curves, direction));
}
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(AssistanceGrantedUIStateFactory)

FERROX_DESCRIBE(IAssistanceGrantedViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// --- the view model

FERROX_DESCRIBE(AssistanceGrantedViewModel) {
    VORN_ASSISTANCEGRANTEDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}

ferrox::Ref<AssistanceGrantedViewModel>
AssistanceGrantedViewModel::New(ferrox::Ref<System::Object> info,
                                ferrox::Ref<System::Action<>> close) {
    // The cast yields null for a null info and for one of another type, so both raise the same
    // exception. Close may be null, in which case closing calls nothing.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    VMRef vm = ferrox::New<AssistanceGrantedViewModel>();
    vm->_info = std::move(info);
    vm->_close = std::move(close);
    return vm;
}

ferrox::StringRef AssistanceGrantedViewModel::ReadHandlerName() {
    ferrox::Ref<FactionRef> active = Active(_info);
    return active ? active->get_name() : ferrox::NewString("");
}

ferrox::StringRef AssistanceGrantedViewModel::ReadHandlerPhoto() {
    ferrox::Ref<FactionRef> active = Active(_info);
    return active ? active->icon : nullptr;
}

CoreStat AssistanceGrantedViewModel::ReadBonusStat() {
    ferrox::Ref<FactionRef> active = Active(_info);
    // Undefined is none of the stats that ShowBonusStat tests for, so without an active faction
    // all five bonus icons are hidden.
    return active ? active->increaseStat : CoreStat::Undefined;
}

std::int32_t AssistanceGrantedViewModel::ReadBonusStatValue() {
    ferrox::Ref<FactionRef> active = Active(_info);
    return active ? active->increaseStatValue : 0;
}

std::int32_t AssistanceGrantedViewModel::ReadBonusLoyalty() {
    ferrox::Ref<FactionRef> active = Active(_info);
    return active ? active->activationReward : 0;
}

// Defines one getter per value: it wraps the reader in a delegate bound to this view model and
// passes it to Cache. A new value needs a reader and one line here, and the reader must return
// exactly Type_.
#define VORN_GRANTED_CACHED(Type_, Getter_, Reader_)                                               \
    Readable<Type_> AssistanceGrantedViewModel::Getter_() {                                        \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AssistanceGrantedViewModel::Reader_>(VMRef(this)));       \
    }
VORN_GRANTED_CACHED(ferrox::StringRef, handlerName, ReadHandlerName)
VORN_GRANTED_CACHED(ferrox::StringRef, handlerPhoto, ReadHandlerPhoto)
VORN_GRANTED_CACHED(CoreStat, bonusStat, ReadBonusStat)
VORN_GRANTED_CACHED(std::int32_t, bonusStatValue, ReadBonusStatValue)
VORN_GRANTED_CACHED(std::int32_t, bonusLoyalty, ReadBonusLoyalty)
#undef VORN_GRANTED_CACHED

void AssistanceGrantedViewModel::Close() {
    if (_closed)
        return;
    // Set before the continuation runs, so a continuation that leads back to Close returns at the
    // check above.
    _closed = true;
    // The local reference keeps the delegate alive for the length of the call, even if the field
    // is changed meanwhile.
    if (ferrox::Ref<System::Action<>> close = _close)
        close->Invoke();
}

// --- the view

FERROX_DESCRIBE(AssistanceGrantedView) {
    VORN_ASSISTANCEGRANTEDVIEW_FIELDS(FERROX_RECORD_FIELD)
    VORN_ASSISTANCEGRANTEDVIEW_STATE(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, CloseWindow);
}

// Has to run before Wire for the picture to be bound. The factory may be null, and the dialog then
// shows without binding one.
void AssistanceGrantedView::Setup(ferrox::Ref<Common::Asset::IconBindingFactory> iconFactory) {
    _factionsIconFactory = std::move(iconFactory);
}

void AssistanceGrantedView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IAssistanceGrantedViewModel> vm = get_viewModel();
    // Unwire leaves the flag set, so a view that is wired again would never close without this
    // reset.
    _closed = false;
    if (_factionsIconFactory)
        if (ferrox::Ref<System::Object> picture = _factionsIconFactory->Invoke(
                vm->handlerPhoto().Object(), HandlerIcon, ferrox::NewString("full")))
            AddBinding(std::move(picture));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AssistanceGrantedView::ShowDescription>(self),
        vm->handlerName()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AssistanceGrantedView::ShowBonusStatValue>(self),
        vm->bonusStatValue()));
    AddBinding(ReadableBinding<CoreStat>::New(
        System::Action<CoreStat>::Create<&AssistanceGrantedView::ShowBonusStat>(self),
        vm->bonusStat()));
    // The button goes straight to the view model and leaves the view's own flag unset. If the
    // animation ends later and calls CloseWindow, the view model's flag stops the second closing.
    AddBinding(UIButtonBinding::Create(
        CloseButton, System::Action<>::Create<&IAssistanceGrantedViewModel::Close>(vm)));
    // The curves collect their elements before BuildAnimation, which sets their time and starts
    // playing them.
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             SorvaneLogoAlpha, SorvaneLogoScale, RibbonWhite, RibbonScale, RibbonAlphaOut,
             RibbonLabelScale, RibbonLabelAlpha, RibbonSorvanePositionOut, HandlerScale,
             HandlerPosition, HandlerAlpha, BubblePosition, BubbleAlpha, BonusPosition,
             DescriptionPosition, BackgroundPositionOut, BackgroundScale})
        if (curves)
            curves->CollectElements();
    BuildAnimation();
}

void AssistanceGrantedView::Unwire() {
    // The view goes: its animation is stopped without closing anything again.
    _closed = true;
    // Terminate raises the handler bound to CloseWindow. That call returns at once because the
    // flag is already set.
    if (auto* running = dynamic_cast<GA::GameAction*>(_animation.Get()))
        if (running->IsRunning())
            running->Terminate();
    _animation = nullptr;
}

// Resets the curves, staggers their delays, builds the sequence of effect, entry and exit, and
// starts it. It relies on Wire having cleared the closed flag and collected the elements.
void AssistanceGrantedView::BuildAnimation() {
    const ViewRef self(this);
    // The exit curves are put back to their start as well, so that nothing is left over from an
    // earlier showing.
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             SorvaneLogoAlpha, SorvaneLogoScale, RibbonWhite, RibbonScale, RibbonAlphaOut,
             RibbonLabelScale, RibbonLabelAlpha, RibbonSorvanePositionOut, HandlerScale,
             HandlerPosition, HandlerAlpha, BubblePosition, BubbleAlpha, BonusPosition,
             DescriptionPosition, BackgroundPositionOut, BackgroundScale})
        if (curves)
            curves->SetRelativeTime(0.0f);
    // The entry is staggered: logo at 0, ribbon at 0.1, handler and bubble at 0.2, background,
    // bonus and description at 0.3 seconds.
    SetDelay(SorvaneLogoAlpha, 0.0f);
    SetDelay(SorvaneLogoScale, 0.0f);
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             RibbonScale, RibbonWhite, RibbonLabelAlpha, RibbonLabelScale})
        SetDelay(curves, 0.1f);
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             HandlerPosition, HandlerAlpha, HandlerScale, BubbleAlpha, BubblePosition})
        SetDelay(curves, 0.2f);
    for (const CurvesRef& curves :
         std::initializer_list<CurvesRef>{BackgroundScale, BonusPosition, DescriptionPosition})
        SetDelay(curves, 0.3f);

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(
        GA::ActionCall::New(System::Action<>::Create<&AssistanceGrantedView::SpawnEffect>(self)));
    ferrox::Ref<GA::ActionAccord> entry = GA::ActionAccord::New();
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             SorvaneLogoAlpha, SorvaneLogoScale, RibbonWhite, RibbonScale, RibbonLabelAlpha,
             RibbonLabelScale, HandlerScale, HandlerPosition, HandlerAlpha, BubblePosition,
             BubbleAlpha, BackgroundScale, BonusPosition, DescriptionPosition})
        AddPlay(*entry, curves, 1);
    sequence->Add(entry);
    ferrox::Ref<GA::ActionAccord> exit = GA::ActionAccord::New();
    // The exit delays are set when the exit begins, not while building, because both phases share
    // curves. BubbleAlpha, for one, waits 0.2 on entry and 0.05 on exit, and setting the latter
    // now would spoil the entry. The call is the first member of the group, ahead of the curves
    // that use the delays.
    exit->Add(
        GA::ActionCall::New(System::Action<>::Create<&AssistanceGrantedView::SetExitDelays>(self)));
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             BackgroundPositionOut, RibbonSorvanePositionOut, RibbonAlphaOut})
        AddPlay(*exit, curves, 1);
    for (const CurvesRef& curves :
         std::initializer_list<CurvesRef>{BubblePosition, BubbleAlpha, HandlerPosition,
                                          HandlerAlpha, RibbonLabelAlpha, SorvaneLogoAlpha})
        AddPlay(*exit, curves, -1);
    sequence->Add(exit);
    auto close =
        GA::GameActionHandler::Bind(self, [](AssistanceGrantedView* view,
                                             ferrox::Ref<GA::GameAction>) { view->CloseWindow(); });
    // Both endings close the dialog, and the handlers are attached before Start so that a sequence
    // which ends immediately still does so.
    sequence->add_OnFinish(close);
    sequence->add_OnTerminate(close);
    // Stored before Start, so that an Unwire reached while it is starting finds the sequence and
    // can stop it.
    _animation = sequence;
    sequence->Start();
}

void AssistanceGrantedView::SpawnEffect() {
    // Needs both the prefab and its parent. The new child is not kept here, so its lifetime
    // follows EffectRoot.
    if (EffectPrefab && EffectRoot)
        NGUITools::AddChild(EffectRoot.Get(), EffectPrefab.Get());
}

void AssistanceGrantedView::SetExitDelays() {
    // The background leaves at once and the other elements follow 0.05 seconds later.
    SetDelay(BackgroundPositionOut, 0.0f);
    for (const CurvesRef& curves : std::initializer_list<CurvesRef>{
             BubblePosition, BubbleAlpha, HandlerPosition, HandlerAlpha, RibbonSorvanePositionOut,
             RibbonAlphaOut, RibbonLabelAlpha, SorvaneLogoAlpha})
        SetDelay(curves, 0.05f);
}

void AssistanceGrantedView::Update() {
    // Zero or less means that no countdown is running. With 0.03 seconds left, a frame of 0.05
    // brings it to -0.02 and closes the dialog, and the next frame returns here.
    if (_disappearTime <= 0.0f)
        return;
    _disappearTime -= OndraEngine::Time::get_deltaTime();
    if (_disappearTime <= 0.0f)
        CloseWindow();
}

void AssistanceGrantedView::CloseWindow() {
    // The animation's end, the timer and the button may each ask: the dialog closes once.
    if (_closed)
        return;
    const ferrox::Ref<IAssistanceGrantedViewModel> vm = get_viewModel();
    // Without a view model the flag stays unset, so a later call can still close the dialog.
    if (!vm)
        return;
    // Set before the call, because closing may unwire this view or lead back here.
    _closed = true;
    vm->Close();
}

void AssistanceGrantedView::ShowDescription(ferrox::StringRef handlerName) {
    if (!DescriptionLabel)
        return;
    // A null name is formatted as an empty one, so the text lookup always gets its one argument.
    ferrox::StringRef line = Localization::Strings::GetStringFormat(
        "IDS_YOU_WILL_GAIN_MORE_LOYALTY_WITH_X",
        {handlerName ? ferrox::ToUtf8(handlerName.Get()) : std::string()});
    // Upper-cased after formatting, so the faction's name is included, and by invariant rules, so
    // the result does not depend on the player's culture.
    DescriptionLabel->set_text(line ? System::Strings::ToUpperInvariant(line.Get())
                                    : ferrox::NewString(""));
}

void AssistanceGrantedView::ShowBonusStatValue(std::int32_t value) {
    if (BonusStatLabel)
        BonusStatLabel->set_text(ferrox::NewString(("+" + std::to_string(value)).c_str()));
}

void AssistanceGrantedView::ShowBonusStat(CoreStat stat) {
    // All five are set on each call, so a change of stat also hides the icon shown before.
    SetActive(BonusEnergy, stat == CoreStat::EPvE);
    SetActive(BonusStamina, stat == CoreStat::EPvP);
    SetActive(BonusPower, stat == CoreStat::HP);
    SetActive(BonusOffence, stat == CoreStat::Offense);
    SetActive(BonusDefence, stat == CoreStat::Defense);
}

// --- the registration

namespace AssistanceGrantedRegistration {

void Register(const CRef& container) {
    container->Register<AssistanceGrantedUIStateFactory>([](CRef c) {
        // The outer delegate runs for each dialog that is opened and receives that dialog's own
        // onClose. The factories inside are built anew each time, so continuations are not shared
        // between dialogs.
        return AssistanceGrantedUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
                using System::Runtime::CompilerServices::Closure;
                auto viewModels = Tools::Factory<IAssistanceGrantedViewModel>::Bind(
                    System::Runtime::CompilerServices::Capture(CRef(c), onClose),
                    [](Closure* captured) -> ferrox::Ref<IAssistanceGrantedViewModel> {
                        DI::Container* from = captured->Get<DI::Container>(0);
                        return AssistanceGrantedViewModel::New(
                            from->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                            ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
                    });
                auto setup = Tools::ViewSetup<AssistanceGrantedView>::Bind(
                    CRef(c), [](DI::Container* c, ferrox::Ref<AssistanceGrantedView> view) {
                        // TryResolve is used because Wire can do without the factory: one that is
                        // not registered under this name costs only the picture.
                        view->Setup(c->TryResolve<Common::Asset::IconBindingFactory>(
                            ferrox::NewString("Factions")));
                    });
                return ferrox::Ref<System::Object>(
                    Tools::CreateDialogUIState<IAssistanceGrantedViewModel, AssistanceGrantedView>(
                        CRef(c), ferrox::NewString(kPrefab), viewModels, setup));
            });
    });
}

} // namespace AssistanceGrantedRegistration

// Registers the state factory, the view model's interface, the view model and the view in the
// image, all under one namespace constant.
void RegisterAssistanceGrantedClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AssistanceGrantedUIStateFactory>(image, kAssistanceGrantedNamespace);
    ferrox::RegisterClass<IAssistanceGrantedViewModel>(image, kAssistanceGrantedNamespace);
    ferrox::RegisterClass<AssistanceGrantedViewModel>(image, kAssistanceGrantedNamespace);
    ferrox::RegisterClass<AssistanceGrantedView>(image, kAssistanceGrantedNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions::AssistanceGranted
