/*
 * Plays the evolution and training success dialogs, whose views share templates because their
 * fields carry the same names. A show event becomes a view model, then a view on a named
 * GameObject; Wire binds pictures and texts, listens to the dim and starts a seven-step sequence.
 * That sequence calls back into the view to swap the group shown before for the success group, and
 * the old level for the new one. Whether it runs to its end or a tap cuts it short, the dialog
 * leaves through the view model's Close. `_animation` and `_dimHandler` hold the state a tap
 * needs.
 */
#include "UI/Screens/Agents/AgentSuccess/SuccessDialogs.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentSuccess/DimTap.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <array>
#include <initializer_list>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace GA = Vorn::UI::GameActions;
namespace Bindings = UIIoC::Common::Views::Bindings;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// The name is upper-cased before it goes into the localised pattern, so "Ada" is passed on as
// "ADA". A null name skips the conversion, which would dereference it, and an empty argument is
// passed instead.
ferrox::StringRef SuccessReachedLine(const ferrox::StringRef& name) {
    const std::string upper =
        name ? System::Strings::ToUpperInvariant(name.Get())->ToUtf8() : std::string();
    return Localization::Strings::GetStringFormat("IDS_X_REACHED", {upper});
}

// At the maximum a fixed line replaces the number and `level` is ignored; below it, level 4 goes
// into the pattern as the text "4".
ferrox::StringRef SuccessLevelLine(bool isMax, std::int32_t level) {
    if (isMax)
        return Localization::Strings::GetString("IDS_MAX_TRAINING_LEVEL");
    return Localization::Strings::GetStringFormat("IDS_TRAINING_LEVEL_X", {std::to_string(level)});
}

namespace {

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

// A missing agent and an agent without a name end the same way, so the view model's readers get a
// string object rather than null.
ferrox::StringRef NameOf(const ferrox::Ref<AgentRef>& agent) {
    ferrox::StringRef name = agent ? agent->get_name() : nullptr;
    return name ? name : Empty();
}

ferrox::StringRef IconOf(const ferrox::Ref<AgentRef>& agent) {
    return agent && agent->icon ? agent->icon : Empty();
}

// The comparison is >=, so a level beyond the agent's maximum still counts: with a maximum of 10,
// both 10 and 11 give true. Without an agent there is no maximum to ask for, and the answer is
// false.
bool AtMax(std::int32_t level, const ferrox::Ref<AgentRef>& agent) {
    return agent && level >= PlayRules::GetAgentMaxTrainingLevel(agent.Get());
}

// The text arrives already translated or as a plain number, so it is set as non-localized text and
// not as a key to look up.
void SetLabel(const ferrox::Ref<VORN_SUCCESS_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : Empty());
}

// Like the other small helpers here, this passes over a null field, so a view that lacks one curve
// or label still plays the rest.
void SetDelay(const ferrox::Ref<UIAnimationCurvesBase>& curves, float delay) {
    if (curves)
        curves->Delay = delay;
}

void Show(const ferrox::Ref<OndraEngine::GameObject>& go, bool shown) {
    if (go)
        go->SetActive(shown);
}

// Switches off the GameObject that owns the widget, not just the widget. It is a template so that
// callers can pass their picture fields without converting them.
template <class W> void Hide(const ferrox::Ref<W>& widget) {
    if (widget)
        widget->get_gameObject()->SetActive(false);
}

// `way` is handed on to the curve action: 1 by default, and -1 in the closing fade, where
// FadeInDialogueCurves is used a second time.
void Curve(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesBase>& curves,
           std::int32_t way = 1) {
    if (curves)
        accord.Add(GA::ActionCurves::New(curves, way));
}

void Group(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesGroup>& group) {
    if (group)
        accord.Add(GA::ActionCurvesGroup::New(group, 1));
}

void Typing(GA::ActionAccord& accord, const ferrox::Ref<VORN_SUCCESS_TYPING>& typing) {
    if (typing)
        accord.Add(GA::ActionUIAnimation::New(ferrox::Ref<Vorn::UIAnimation::UIAnimation>(typing)));
}

ferrox::Ref<GA::GameAction> Call(ferrox::Ref<GA::ActionCallback> call) {
    return GA::ActionCall::New(std::move(call));
}

// ---- what the twins share: the same fields under the same names

template <class V> std::array<UIAnimationCurvesBase*, 14> SharedCurves(V& v) {
    // These are raw pointers to the view's own fields and may be null, so the caller checks each
    // one. The array size has to follow the list: a fifteenth entry would not compile against 14,
    // and a shorter list would end in null pointers. The curves of icon 2 are not here because
    // only the evolution view uses them; it collects them in its own Prepare.
    return {v.Label0Appear.Get(),
            v.Label1Appear.Get(),
            v.Label0SlideOut.Get(),
            v.Label1SlideOut.Get(),
            v.TrainingLevelCurvesFade.Get(),
            v.TrainingLevelCurvesPosition.Get(),
            v.Icon0DistortTextureCurves.Get(),
            v.Icon0DistortShaderCurves.Get(),
            v.Icon1DistortTextureCurves.Get(),
            v.Icon1DistortShaderCurves.Get(),
            v.AgentIcon0PositionCurves.Get(),
            v.AgentIcon1PositionCurves.Get(),
            v.Agent0IdleCurves.Get(),
            v.FadeInDialogueCurves.Get()};
}

// Staggers what LinesAccord plays. Each line starts typing 0.4 after it begins to appear (0.1 to
// 0.5, and 1.15 to 1.55), and the second line follows the first by 1.05. The delays must be in
// place before playback, which is why BuildAnimation calls this ahead of StartSequence.
template <class V> void SetStartDelays(V& v) {
    SetDelay(v.Label0Appear, 0.1f);
    SetDelay(v.Label1Appear, 1.15f);
    if (v.Label0Typing)
        v.Label0Typing->SetDelayBeforeStart(0.5f);
    if (v.Label1Typing)
        v.Label1Typing->SetDelayBeforeStart(1.55f);
    // The lines leave almost together, 0.05 apart. Counted from the start of its typing, the first
    // line has 2.65 until it slides out (3.15 - 0.5) but the second only 1.65 (3.2 - 1.55), so
    // slower typing or longer texts press on the second line first.
    SetDelay(v.Label0SlideOut, 3.15f);
    SetDelay(v.Label1SlideOut, 3.2f);
    // The shader and texture curves of one picture get the same delay, so both halves of its
    // distortion start together; change them as a pair.
    SetDelay(v.Icon0DistortShaderCurves, 0.5f);
    SetDelay(v.Icon0DistortTextureCurves, 0.5f);
    SetDelay(v.Icon1DistortShaderCurves, 0.45f);
    SetDelay(v.Icon1DistortTextureCurves, 0.45f);
}

// Collects every curve's elements, rewinds the after-part to its first pose and shows the
// level before the improvement.
template <class V> void PrepareShared(V& v, std::int32_t finalLevel) {
    for (UIAnimationCurvesBase* curves : SharedCurves(v))
        if (curves)
            curves->CollectElements();
    for (UIAnimationCurvesGroup* group :
         {v.SuccessRibbonAppear.Get(), v.SuccessMessageAppear.Get(), v.TransitionOutDialogue.Get()})
        if (group)
            group->CollectElements();
    if (v.SuccessRibbonAppear)
        v.SuccessRibbonAppear->SetRelativeTime(0.0f);
    if (v.TrainingLevelCurvesFade)
        v.TrainingLevelCurvesFade->SetRelativeTime(0.0f);
    if (v.TrainingLevelCurvesPosition)
        v.TrainingLevelCurvesPosition->SetRelativeTime(0.0f);
    if (v.SuccessMessageAppear)
        v.SuccessMessageAppear->SetRelativeTime(0.0f);
    if (v.TransitionOutDialogue)
        v.TransitionOutDialogue->SetRelativeTime(0.0f);
    // Both groups are set explicitly because the sequence switches them later: ShowSuccess turns
    // the second one on and HideBefore turns the first one off.
    Show(v.EvolutionGroup, true);
    Show(v.EvolutionSuccessGroup, false);
    // The improvement is shown as one level gained: for a final level of 5 the label reads 4 here,
    // until ShowFinalLevel writes 5.
    SetLabel(v.AgentTrainingLevel, ferrox::NewString(std::to_string(finalLevel - 1).c_str()));
}

// Needs both the root and the prefab, otherwise the step does nothing. The new child is not stored
// in the view; it simply hangs under EffectRoot.
template <class V> void AddEffectShared(V& v) {
    if (v.EffectRoot && v.EffectPrefab)
        NGUITools::AddChild(v.EffectRoot.Get(), v.EffectPrefab.Get());
}

// The manager is held as a plain object and is optional. A dynamic_cast of null gives null, so
// without a manager this step is silent and the sequence goes on.
template <class V> void PlayLevelSound(V& v) {
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(v._audioManager.Get()))
        audio->PlaySound(ferrox::NewString("TrainingLevelIncreases"));
}

// The step-3 accord: the pictures' distortion and movement (`pictures`, in order) with the two
// lines entering, typing and sliding out.
template <class V>
ferrox::Ref<GA::ActionAccord> LinesAccord(V& v,
                                          std::initializer_list<UIAnimationCurvesBase*> pictures) {
    // The accord is returned without being started. The timing between its entries comes from the
    // delays that SetStartDelays has put on the curves and typings.
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    // Entries of `pictures` may be null, since callers pass field pointers unchecked; Curve skips
    // them.
    for (UIAnimationCurvesBase* curves : pictures)
        Curve(*accord, ferrox::Ref<UIAnimationCurvesBase>(curves));
    Curve(*accord, v.Label0Appear);
    Typing(*accord, v.Label0Typing);
    Curve(*accord, v.Label1Appear);
    Typing(*accord, v.Label1Typing);
    Curve(*accord, v.Label0SlideOut);
    Curve(*accord, v.Label1SlideOut);
    return accord;
}

// Steps 1 to 7 around the step-3 accord; the end closes the dialog.
template <class V>
void StartSequence(V& v, const ferrox::Ref<V>& self, ferrox::Ref<GA::ActionAccord> lines) {
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    // Prepare is a step of the sequence and not a direct call here, so the collecting and
    // rewinding happen once the sequence runs, ahead of the fade-in.
    sequence->Add(Call(GA::ActionCallback::template Create<&V::Prepare>(self)));
    ferrox::Ref<GA::ActionAccord> fadeIn = GA::ActionAccord::New();
    Curve(*fadeIn, v.FadeInDialogueCurves);
    sequence->Add(fadeIn);
    sequence->Add(lines);
    sequence->Add(Call(GA::ActionCallback::template Create<&V::AddEffect>(self)));
    // Inside this accord the calls stand ahead of the curves that build on them. ShowSuccess turns
    // the success group on before the ribbon is added, and ShowFinalLevel writes the new number
    // before the level's fade and movement, so the label that moves already shows the final level.
    ferrox::Ref<GA::ActionAccord> success = GA::ActionAccord::New();
    success->Add(Call(GA::ActionCallback::template Create<&V::ShowSuccess>(self)));
    Group(*success, v.SuccessRibbonAppear);
    Curve(*success, v.Agent0IdleCurves);
    success->Add(Call(GA::ActionCallback::template Create<&V::ShowFinalLevel>(self)));
    Curve(*success, v.TrainingLevelCurvesFade);
    Curve(*success, v.TrainingLevelCurvesPosition);
    Group(*success, v.SuccessMessageAppear);
    sequence->Add(success);
    // EvolutionGroup stays on through the whole success step and is switched off only now, so it
    // is gone before the dialog fades out.
    sequence->Add(Call(GA::ActionCallback::template Create<&V::HideBefore>(self)));
    ferrox::Ref<GA::ActionAccord> fadeOut = GA::ActionAccord::New();
    Curve(*fadeOut, v.FadeInDialogueCurves, -1);
    Group(*fadeOut, v.TransitionOutDialogue);
    sequence->Add(fadeOut);
    auto ended = GA::GameActionHandler::Bind(
        self, [](V* view, ferrox::Ref<GA::GameAction>) { view->Finished(); });
    sequence->add_OnFinish(ended);
    // Stored before Start, so that TapCloseShared can find and terminate the sequence from its
    // first moment on.
    v._animation = sequence;
    sequence->Start();
}

// The three values share one binding, so ShowTexts gets them together and can build both lines
// from a matching set. They are passed by position: maximum flag, name, level.
template <class V, class VM> void WireTexts(V& v, const ferrox::Ref<V>& self, VM& vm) {
    v.AddBinding(Bindings::ReadableBinding<bool, ferrox::StringRef, std::int32_t>::New(
        System::Action<bool, ferrox::StringRef, std::int32_t>::template Create<&V::ShowTexts>(self),
        vm.isMaxTrainingLevel(), vm.agentName(), vm.finalTrainingLevel()));
}

template <class V, class W>
void WirePicture(V& v, const UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef>& icon,
                 const ferrox::Ref<W>& widget) {
    // The icon factory comes from a TryResolve and the widget is a view field, so either may be
    // absent. The picture is then left unbound and the rest of the dialog still works.
    if (!v._iconBindingFactory || !widget)
        return;
    // The factory may return no binding, and only a real one is handed to AddBinding.
    if (ObjectRef binding = v._iconBindingFactory->Invoke(
            icon.Object(), ferrox::Ref<UITexture>(widget), ferrox::NewString("full")))
        v.AddBinding(std::move(binding));
}

template <class V> void ShowTextsShared(V& v, bool isMax, ferrox::StringRef name, std::int32_t l) {
    SetLabel(v.AgentTextLevelLabelTop, SuccessReachedLine(name));
    SetLabel(v.AgentTextLevelLabelBottom, SuccessLevelLine(isMax, l));
}

// While wired, a tap on the dim closes the dialog.
template <class V> void ListenToDim(V& v, const ferrox::Ref<V>& self) {
    // The handler is kept for two reasons: Remove needs the delegate that was added, and a
    // non-null `_dimHandler` tells TapCloseShared that the dialog is still listening. Without a
    // live dim nothing is stored, and the dialog closes only when its sequence ends.
    if (ferrox::Ref<DimTap> tap = DimTap::On(v._dim)) {
        v._dimHandler = System::Action<>::template Create<&V::TapClose>(self);
        tap->Add(v._dimHandler);
    }
}

template <class V> void StopListeningToDim(V& v) {
    // Looks for an existing DimTap instead of calling On, which would add a component just to
    // remove a handler from it. This runs after a tap and again from Unwire; the second time the
    // handler is null and Remove ignores it. The field is cleared even when the dim is already
    // gone.
    if (ferrox::Ref<DimTap> tap =
            OndraEngine::IsAlive(v._dim) ? v._dim->template GetComponent<DimTap>() : nullptr)
        tap->Remove(v._dimHandler);
    v._dimHandler = nullptr;
}

// The animation is stopped before the close (its end would close the dialog a second time);
// the dim stops listening, so a second tap finds nothing to close.
template <class V> void TapCloseShared(V& v) {
    const auto vm = v.get_viewModel();
    // DimTap invokes the list as it stood at the tap, so a view that stopped listening during that
    // same tap can still be called. Its `_dimHandler` is null by then, and this check turns the
    // call into nothing.
    if (!vm || !v._dimHandler)
        return;
    StopListeningToDim(v);
    // Wire starts listening before it builds the animation, so the field may still be empty; the
    // cast then gives null and the tap goes straight on to Close.
    if (auto* animation = dynamic_cast<GA::GameAction*>(v._animation.Get()))
        animation->Terminate();
    vm->Close();
}

ferrox::Ref<OndraEngine::GameObject> DimOf(DI::Container* c) {
    // The dim is optional: DimTap::On returns null without a live object, and the dialog then just
    // cannot be tapped away.
    return c->TryResolve<OndraEngine::GameObject>(ferrox::NewString("ClickBlocker"));
}

ObjectRef AudioOf(DI::Container* c) {
    return c->TryResolve<Audio::IAudioManager>();
}

} // namespace

// ---- the evolution success dialog

namespace AgentEvolutionSuccess {

using VmRef = ferrox::Ref<AgentEvolutionSuccessViewModel>;
using ViewRef = ferrox::Ref<AgentEvolutionSuccessView>;

// Close invokes the callback without a check, so a missing one is refused here, when the dialog is
// made, and not at its end. `evolved` becomes agent 0, which supplies the name and the maximum
// level as well as a picture; the other two supply pictures only.
VmRef AgentEvolutionSuccessViewModel::New(ObjectRef info, std::int32_t level,
                                          ferrox::Ref<AgentRef> evolved,
                                          ferrox::Ref<AgentRef> first, ferrox::Ref<AgentRef> second,
                                          ferrox::Ref<System::Action<>> onClose) {
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    VmRef vm = ferrox::New<AgentEvolutionSuccessViewModel>();
    vm->_playInfo = std::move(info);
    vm->_trainingLevel = level;
    vm->_agentRef0 = std::move(evolved);
    vm->_agentRef1 = std::move(first);
    vm->_agentRef2 = std::move(second);
    vm->_onClose = std::move(onClose);
    return vm;
}

// Each use writes one property: agentName() hands Cache a delegate that reads through ReadName.
// The delegate is bound to this view model, so the reader works on the fields that New filled in.
#define VORN_EVOLUTION_SUCCESS_CACHE(Member_, Type_, Reader_)                                      \
    Readable<Type_> AgentEvolutionSuccessViewModel::Member_() {                                    \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentEvolutionSuccessViewModel::Reader_>(VmRef(this)));   \
    }
VORN_EVOLUTION_SUCCESS_CACHE(agentName, ferrox::StringRef, ReadName)
VORN_EVOLUTION_SUCCESS_CACHE(agentIcon0, ferrox::StringRef, ReadIcon0)
VORN_EVOLUTION_SUCCESS_CACHE(agentIcon1, ferrox::StringRef, ReadIcon1)
VORN_EVOLUTION_SUCCESS_CACHE(agentIcon2, ferrox::StringRef, ReadIcon2)
VORN_EVOLUTION_SUCCESS_CACHE(finalTrainingLevel, std::int32_t, ReadLevel)
VORN_EVOLUTION_SUCCESS_CACHE(isMaxTrainingLevel, bool, ReadIsMax)
#undef VORN_EVOLUTION_SUCCESS_CACHE

ferrox::StringRef AgentEvolutionSuccessViewModel::ReadName() {
    return NameOf(_agentRef0);
}
ferrox::StringRef AgentEvolutionSuccessViewModel::ReadIcon0() {
    return IconOf(_agentRef0);
}
ferrox::StringRef AgentEvolutionSuccessViewModel::ReadIcon1() {
    return IconOf(_agentRef1);
}
ferrox::StringRef AgentEvolutionSuccessViewModel::ReadIcon2() {
    return IconOf(_agentRef2);
}
bool AgentEvolutionSuccessViewModel::ReadIsMax() {
    return AtMax(_trainingLevel, _agentRef0);
}
void AgentEvolutionSuccessViewModel::Close() {
    _onClose->Invoke();
}

// Either argument may be null. Without the factory the pictures stay unbound, and without the
// audio manager ShowSuccess plays no sound.
void AgentEvolutionSuccessView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ObjectRef audioManager) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _audioManager = std::move(audioManager);
}

// Needs the view model, the icon factory and the dim to be set beforehand. BuildAnimation comes
// last because it starts the sequence at once, and by then the bindings and the dim handler are in
// place.
void AgentEvolutionSuccessView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IAgentEvolutionSuccessViewModel> vm = get_viewModel();
    WirePicture(*this, vm->agentIcon0(), AgentIcon0);
    WirePicture(*this, vm->agentIcon1(), AgentIcon1);
    WirePicture(*this, vm->agentIcon2(), AgentIcon2);
    WireTexts(*this, self, *vm);
    ListenToDim(*this, self);
    BuildAnimation();
}

void AgentEvolutionSuccessView::ShowTexts(bool isMax, ferrox::StringRef name, std::int32_t level) {
    ShowTextsShared(*this, isMax, std::move(name), level);
}

void AgentEvolutionSuccessView::BuildAnimation() {
    SetStartDelays(*this);
    // The curves of icon 2 join the shared ones here. SetStartDelays does not touch them, so they
    // play with the Delay they already carry.
    StartSequence(
        *this, ViewRef(this),
        LinesAccord(*this, {Icon0DistortShaderCurves.Get(), Icon0DistortTextureCurves.Get(),
                            Icon1DistortShaderCurves.Get(), Icon1DistortTextureCurves.Get(),
                            Icon2DistortShaderCurves.Get(), Icon2DistortTextureCurves.Get(),
                            AgentIcon0PositionCurves.Get(), AgentIcon1PositionCurves.Get(),
                            AgentIcon2PositionCurves.Get()}));
}

// SharedCurves leaves out icon 2, so its three curves are collected here before PrepareShared does
// the rest.
void AgentEvolutionSuccessView::Prepare() {
    for (UIAnimationCurvesBase* curves :
         {Icon2DistortTextureCurves.Get(), Icon2DistortShaderCurves.Get(),
          AgentIcon2PositionCurves.Get()})
        if (curves)
            curves->CollectElements();
    const ferrox::Ref<IAgentEvolutionSuccessViewModel> vm = get_viewModel();
    // Without a view model a final level of 1 is assumed, and the label then starts at 0 (1 - 1).
    PrepareShared(*this, vm ? vm->finalTrainingLevel()->get_value() : 1);
}
void AgentEvolutionSuccessView::AddEffect() {
    AddEffectShared(*this);
}
// Picture 0, the evolved agent, is the one left on; the two consumed agents disappear at the
// moment the success group and the sound come in.
void AgentEvolutionSuccessView::ShowSuccess() {
    Show(EvolutionSuccessGroup, true);
    Hide(AgentIcon1);
    Hide(AgentIcon2);
    PlayLevelSound(*this);
}
// Replaces the lower number that Prepare wrote. If the view model is gone, the label keeps what it
// shows.
void AgentEvolutionSuccessView::ShowFinalLevel() {
    if (const ferrox::Ref<IAgentEvolutionSuccessViewModel> vm = get_viewModel())
        SetLabel(AgentTrainingLevel,
                 ferrox::NewString(std::to_string(vm->finalTrainingLevel()->get_value()).c_str()));
}
void AgentEvolutionSuccessView::HideBefore() {
    Show(EvolutionGroup, false);
}
// Has to run before Wire, where ListenToDim reads `_dim`. Changing the dim while the view is wired
// would make StopListeningToDim search the wrong object and leave the handler on the old one.
void AgentEvolutionSuccessView::SetDim(ferrox::Ref<OndraEngine::GameObject> dim) {
    _dim = std::move(dim);
}
void AgentEvolutionSuccessView::TapClose() {
    TapCloseShared(*this);
}
// The handler comes off the dim before the base class unwires, so a later tap cannot reach a view
// that has been taken down. After a close by tap it is already off, and the repeat does no harm.
void AgentEvolutionSuccessView::Unwire() {
    StopListeningToDim(*this);
    FerroxBehaviourView::Unwire();
}
// The sequence may end when the view model has already been taken away; there is nothing left to
// close then.
void AgentEvolutionSuccessView::Finished() {
    if (const ferrox::Ref<IAgentEvolutionSuccessViewModel> vm = get_viewModel())
        vm->Close();
}

namespace {
// One name serves three ends: the container key of the GameObject, the name given to Instantiate,
// and the text of the missing-component error.
constexpr const char* kEvolutionView = "AgentEvolutionSuccessView";

ferrox::Ref<IAgentEvolutionSuccessViewModel> MakeEvolution(DI::Container* c, std::int32_t level,
                                                           ferrox::Ref<AgentRef> evolved,
                                                           ferrox::Ref<AgentRef> consumed1,
                                                           ferrox::Ref<AgentRef> consumed2) {
    return AgentEvolutionSuccessViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), level, std::move(evolved),
        std::move(consumed1), std::move(consumed2),
        System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            // The exit delegate is resolved only when the dialog closes, so making the view model
            // does not depend on it.
            c->Resolve<ExitFromAgentEvolutionSuccess>()->Invoke();
        }));
}

ObjectRef MakeEvolutionAppearance(DI::Container* c,
                                  ferrox::Ref<IAgentEvolutionSuccessViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kEvolutionView));
    ViewRef view = go->GetComponent<AgentEvolutionSuccessView>();
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(kEvolutionView).Get(), ferrox::ClassOf<AgentEvolutionSuccessView>());
    ObjectRef appearance = c->Resolve<Common::DialogAppearanceFactory>()->Invoke(go);
    // Setup and SetDim come before set_viewModel, because Wire uses the icon factory and the dim
    // together with the view model.
    view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(), AudioOf(c));
    view->SetDim(DimOf(c));
    view->set_viewModel(std::move(vm));
    return appearance;
}
} // namespace

// The UI state turns a show event into a view model with one delegate and that view model into an
// appearance with the other. Both only pass on to factories registered below, which they resolve
// when they are invoked.
void AgentEvolutionSuccessRegistration::Register(DI::Container* container) {
    container->Register<AgentEvolutionSuccessUIStateFactory>([](CRef c) {
        return AgentEvolutionSuccessUIStateFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            // The bound function receives the container as a raw pointer, so it is wrapped in a
            // reference again for the inner delegates.
            auto viewModels = Common::StartedViewModelFactory::Bind(
                CRef(c), [](DI::Container* c, ObjectRef evt) -> ObjectRef {
                    // The event arrives as a plain object. A null event and one of another type
                    // both leave the cast null, so they raise the same argument error.
                    auto* e = dynamic_cast<EvtShowAgentEvolutionSuccess*>(evt.Get());
                    if (!e)
                        ferrox::corlib::ThrowArgumentNull("e");
                    return c->Resolve<AgentEvolutionSuccessViewModelFactory>()->Invoke(
                        e->trainingLevel, e->evolutionAgent, e->consumeAgent1, e->consumeAgent2);
                });
            auto appearances = Common::ViewAppearanceFactory::Bind(
                CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
                    return c->Resolve<AgentEvolutionSuccessAppearanceFactory>()->Invoke(
                        ferrox::Ref<IAgentEvolutionSuccessViewModel>(
                            dynamic_cast<IAgentEvolutionSuccessViewModel*>(vm.Get())));
                });
            return Common::StartableUIState::New<EvtShowAgentEvolutionSuccess>(viewModels,
                                                                               appearances);
        });
    });
    container->Register<AgentEvolutionSuccessViewModelFactory>(
        [](CRef c) { return AgentEvolutionSuccessViewModelFactory::Bind(c, &MakeEvolution); });
    container->Register<AgentEvolutionSuccessAppearanceFactory>([](CRef c) {
        return AgentEvolutionSuccessAppearanceFactory::Bind(c, &MakeEvolutionAppearance);
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kEvolutionView), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kEvolutionView).Get());
    });
}

} // namespace AgentEvolutionSuccess

// ---- the training success dialog

namespace AgentTrainingSuccess {

using VmRef = ferrox::Ref<AgentTrainingSuccessViewModel>;
using ViewRef = ferrox::Ref<AgentTrainingSuccessView>;

// Takes a single agent, which supplies the name, the maximum level and both pictures. The callback
// is required for the same reason as in the evolution dialog: Close invokes it unchecked.
VmRef AgentTrainingSuccessViewModel::New(ObjectRef info, std::int32_t level,
                                         ferrox::Ref<AgentRef> agent,
                                         ferrox::Ref<System::Action<>> onClose) {
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    VmRef vm = ferrox::New<AgentTrainingSuccessViewModel>();
    vm->_playInfo = std::move(info);
    vm->_trainingLevel = level;
    vm->_agentRef = std::move(agent);
    vm->_onClose = std::move(onClose);
    return vm;
}

// Works like the evolution macro, except that agentIcon0 and agentIcon1 both read through
// ReadIcon, so the two pictures show the same agent.
#define VORN_TRAINING_SUCCESS_CACHE(Member_, Type_, Reader_)                                       \
    Readable<Type_> AgentTrainingSuccessViewModel::Member_() {                                     \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AgentTrainingSuccessViewModel::Reader_>(VmRef(this)));    \
    }
VORN_TRAINING_SUCCESS_CACHE(agentName, ferrox::StringRef, ReadName)
VORN_TRAINING_SUCCESS_CACHE(agentIcon0, ferrox::StringRef, ReadIcon)
VORN_TRAINING_SUCCESS_CACHE(agentIcon1, ferrox::StringRef, ReadIcon)
VORN_TRAINING_SUCCESS_CACHE(finalTrainingLevel, std::int32_t, ReadLevel)
VORN_TRAINING_SUCCESS_CACHE(isMaxTrainingLevel, bool, ReadIsMax)
#undef VORN_TRAINING_SUCCESS_CACHE

ferrox::StringRef AgentTrainingSuccessViewModel::ReadName() {
    return NameOf(_agentRef);
}
ferrox::StringRef AgentTrainingSuccessViewModel::ReadIcon() {
    return IconOf(_agentRef);
}
bool AgentTrainingSuccessViewModel::ReadIsMax() {
    return AtMax(_trainingLevel, _agentRef);
}
void AgentTrainingSuccessViewModel::Close() {
    _onClose->Invoke();
}

void AgentTrainingSuccessView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ObjectRef audioManager) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _audioManager = std::move(audioManager);
}

// The order matters as in the evolution view: bindings first, then the dim, and the animation last
// because it starts playing at once.
void AgentTrainingSuccessView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IAgentTrainingSuccessViewModel> vm = get_viewModel();
    WirePicture(*this, vm->agentIcon0(), AgentIcon0);
    WirePicture(*this, vm->agentIcon1(), AgentIcon1);
    WireTexts(*this, self, *vm);
    ListenToDim(*this, self);
    BuildAnimation();
}

void AgentTrainingSuccessView::ShowTexts(bool isMax, ferrox::StringRef name, std::int32_t level) {
    ShowTextsShared(*this, isMax, std::move(name), level);
}

void AgentTrainingSuccessView::BuildAnimation() {
    SetStartDelays(*this);
    StartSequence(
        *this, ViewRef(this),
        LinesAccord(*this, {Icon0DistortShaderCurves.Get(), Icon0DistortTextureCurves.Get(),
                            Icon1DistortShaderCurves.Get(), Icon1DistortTextureCurves.Get(),
                            AgentIcon0PositionCurves.Get(), AgentIcon1PositionCurves.Get()}));
}

// This view has no curves of its own beyond the shared ones, so PrepareShared does all the work.
// The fallback level of 1 again makes the label start at 0.
void AgentTrainingSuccessView::Prepare() {
    const ferrox::Ref<IAgentTrainingSuccessViewModel> vm = get_viewModel();
    PrepareShared(*this, vm ? vm->finalTrainingLevel()->get_value() : 1);
}
void AgentTrainingSuccessView::AddEffect() {
    AddEffectShared(*this);
}
// Both pictures carry the trained agent's icon, so hiding picture 1 leaves a single one of it on
// show.
void AgentTrainingSuccessView::ShowSuccess() {
    Show(EvolutionSuccessGroup, true);
    Hide(AgentIcon1);
    PlayLevelSound(*this);
}
void AgentTrainingSuccessView::ShowFinalLevel() {
    if (const ferrox::Ref<IAgentTrainingSuccessViewModel> vm = get_viewModel())
        SetLabel(AgentTrainingLevel,
                 ferrox::NewString(std::to_string(vm->finalTrainingLevel()->get_value()).c_str()));
}
void AgentTrainingSuccessView::HideBefore() {
    Show(EvolutionGroup, false);
}
void AgentTrainingSuccessView::SetDim(ferrox::Ref<OndraEngine::GameObject> dim) {
    _dim = std::move(dim);
}
void AgentTrainingSuccessView::TapClose() {
    TapCloseShared(*this);
}
// Stops listening ahead of the base class, so that no tap arrives while the view is being taken
// down.
void AgentTrainingSuccessView::Unwire() {
    StopListeningToDim(*this);
    FerroxBehaviourView::Unwire();
}
void AgentTrainingSuccessView::Finished() {
    if (const ferrox::Ref<IAgentTrainingSuccessViewModel> vm = get_viewModel())
        vm->Close();
}

namespace {
// Keep the key, the instantiated name and the error text on this one constant;
// MakeTrainingAppearance resolves the object by it.
constexpr const char* kTrainingView = "AgentTrainingSuccessView";

ferrox::Ref<IAgentTrainingSuccessViewModel> MakeTraining(DI::Container* c, std::int32_t level,
                                                         ferrox::Ref<AgentRef> trained) {
    return AgentTrainingSuccessViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), level, std::move(trained),
        System::Action<>::Bind(CRef(c), [](DI::Container* c) {
            c->Resolve<ExitFromAgentTrainingSuccess>()->Invoke();
        }));
}

ObjectRef MakeTrainingAppearance(DI::Container* c, ferrox::Ref<IAgentTrainingSuccessViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kTrainingView));
    ViewRef view = go->GetComponent<AgentTrainingSuccessView>();
    // Raised before the view is used, naming both the object and the component it lacks, so a
    // wrongly built prefab is easy to trace.
    if (!view)
        Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(kTrainingView).Get(), ferrox::ClassOf<AgentTrainingSuccessView>());
    ObjectRef appearance = c->Resolve<Common::DialogAppearanceFactory>()->Invoke(go);
    view->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(), AudioOf(c));
    view->SetDim(DimOf(c));
    view->set_viewModel(std::move(vm));
    return appearance;
}
} // namespace

// Mirrors the evolution registration with its own event, factory and view types, so the two
// dialogs share no container key; a change to the flow of one usually belongs in both.
void AgentTrainingSuccessRegistration::Register(DI::Container* container) {
    container->Register<AgentTrainingSuccessUIStateFactory>([](CRef c) {
        return AgentTrainingSuccessUIStateFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            auto viewModels = Common::StartedViewModelFactory::Bind(
                CRef(c), [](DI::Container* c, ObjectRef evt) -> ObjectRef {
                    auto* e = dynamic_cast<EvtShowAgentTrainingSuccess*>(evt.Get());
                    if (!e)
                        ferrox::corlib::ThrowArgumentNull("e");
                    return c->Resolve<AgentTrainingSuccessViewModelFactory>()->Invoke(
                        e->trainingLevel, e->trainingAgent);
                });
            auto appearances = Common::ViewAppearanceFactory::Bind(
                CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
                    return c->Resolve<AgentTrainingSuccessAppearanceFactory>()->Invoke(
                        ferrox::Ref<IAgentTrainingSuccessViewModel>(
                            dynamic_cast<IAgentTrainingSuccessViewModel*>(vm.Get())));
                });
            return Common::StartableUIState::New<EvtShowAgentTrainingSuccess>(viewModels,
                                                                              appearances);
        });
    });
    container->Register<AgentTrainingSuccessViewModelFactory>(
        [](CRef c) { return AgentTrainingSuccessViewModelFactory::Bind(c, &MakeTraining); });
    container->Register<AgentTrainingSuccessAppearanceFactory>([](CRef c) {
        return AgentTrainingSuccessAppearanceFactory::Bind(c, &MakeTrainingAppearance);
    });
    container->Register<OndraEngine::GameObject>(ferrox::NewString(kTrainingView), [](CRef c) {
        return Common::RegistrationDetail::Instantiate(*c, ferrox::NewString(kTrainingView).Get());
    });
}

} // namespace AgentTrainingSuccess

// ---- reflection

FERROX_DESCRIBE(AgentEvolutionSuccess::IAgentEvolutionSuccessViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentEvolutionSuccess::AgentEvolutionSuccessViewModel) {
    VORN_AGENTEVOLUTIONSUCCESSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
// Two descriptions meet here: the view's body closes on the same line on which the registration's
// description begins.
FERROX_DESCRIBE(AgentEvolutionSuccess::AgentEvolutionSuccessView){
    VORN_AGENTEVOLUTIONSUCCESSVIEW_FIELDS(
        FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentEvolutionSuccess::
                                                  AgentEvolutionSuccessRegistration) {
    // The interface and the attribute are recorded in the runtime metadata, so code that searches
    // for registrators by reflection can recognise this class.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(AgentTrainingSuccess::IAgentTrainingSuccessViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AgentTrainingSuccess::AgentTrainingSuccessViewModel) {
    VORN_AGENTTRAININGSUCCESSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(
    AgentTrainingSuccess::AgentTrainingSuccessView){VORN_AGENTTRAININGSUCCESSVIEW_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentTrainingSuccess::AgentTrainingSuccessRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// These factory types serve as container keys above and are registered as classes below, so each
// needs its description here as well.
VORN_DESCRIBE_SHELL_DELEGATE(AgentEvolutionSuccess::AgentEvolutionSuccessViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentEvolutionSuccess::AgentEvolutionSuccessAppearanceFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingSuccess::AgentTrainingSuccessViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentTrainingSuccess::AgentTrainingSuccessAppearanceFactory)

void RegisterAgentSuccessClasses(ferrox::Image& image) {
    using namespace AgentEvolutionSuccess;
    // Both dialog namespaces have a kNamespace, and both are opened in this function, so the name
    // is qualified at each use; unqualified it would become ambiguous after the second using
    // directive.
    ferrox::RegisterClass<IAgentEvolutionSuccessViewModel>(image,
                                                           AgentEvolutionSuccess::kNamespace);
    ferrox::RegisterClass<AgentEvolutionSuccessViewModel>(image, AgentEvolutionSuccess::kNamespace);
    ferrox::RegisterClass<AgentEvolutionSuccessView>(image, AgentEvolutionSuccess::kNamespace);
    ferrox::RegisterClass<AgentEvolutionSuccessViewModelFactory>(image,
                                                                 AgentEvolutionSuccess::kNamespace);
    ferrox::RegisterClass<AgentEvolutionSuccessAppearanceFactory>(
        image, AgentEvolutionSuccess::kNamespace);
    // The registration class goes under the registry namespace and not under that of its dialog;
    // its training twin does the same.
    ferrox::RegisterClass<AgentEvolutionSuccessRegistration>(image, "Vorn.Tarnwick.Registry");
    using namespace AgentTrainingSuccess;
    ferrox::RegisterClass<IAgentTrainingSuccessViewModel>(image, AgentTrainingSuccess::kNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessViewModel>(image, AgentTrainingSuccess::kNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessView>(image, AgentTrainingSuccess::kNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessViewModelFactory>(image,
                                                                AgentTrainingSuccess::kNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessAppearanceFactory>(image,
                                                                 AgentTrainingSuccess::kNamespace);
    ferrox::RegisterClass<AgentTrainingSuccessRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
