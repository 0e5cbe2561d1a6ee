/*
 * Fills the result dialog of a finishing move and builds the state that opens it. A start event
 * reaches the factory made in MakeResultState, which turns it into a ResultViewModel; Wire then
 * binds the model's values to setters that write labels and switch groups on or off. Control
 * returns through ConfirmPressed, which clears the effect and tells the model. The one object the
 * view creates and must remove itself is held in _effect, shared by ShowSuccess, DestroyEffect and
 * ConfirmPressed. Setup has to run before Wire, or the move's picture is not bound.
 */
#include "UI/Screens/Pvp/Execution/ResultView.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using V = ResultView;
using Result::EvtStartExecutionResult;

VORN_DESCRIBE_SHELL_DELEGATE(ExecutionResultUIStateFactory)

namespace {

// Binds one readable to one setter and hands the binding to the view. The setter is a plain
// function pointer, so the lambdas passed in capture nothing and reach the view through their
// first argument; the unary + at the call sites makes that conversion explicit.
template <class T> void BindResult(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// A null string becomes an empty one, so callers can join the result to other text without a
// check.
std::string Utf8Of(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

// An unset label is skipped, so a dialog laid out without it still works.
void Put(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}

// The sign is fixed text, not derived from the value: 25 reads "+25" and 0 reads "+0".
void Plus(const ferrox::Ref<UILabel>& label, std::int32_t value) {
    Put(label, "+" + std::to_string(value));
}

void Activate(const ferrox::Ref<OndraEngine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

// Tolerates both an unset array and, through Activate, unset entries within it.
void ActivateAll(const GameObjects& group, bool on) {
    if (!group)
        return;
    for (std::int32_t i = 0; i < group.Length(); ++i)
        Activate(group[i], on);
}

} // namespace

std::string ResultView::Percent(float fraction) {
    return std::to_string(static_cast<long>(std::lround(fraction * 100.0f))) + "%";
}

FERROX_DESCRIBE(ResultView) {
    // Expands the same list that declares the members, which keeps the description and the class
    // in step.
    VORN_RESULTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, DestroyEffect);
}

// Needs the view model to be set, since it is used here without a check. The bindings are handed
// to AddBinding, so this method keeps none of them itself.
void ResultView::Wire() {
    const ferrox::Ref<IResultViewModel> vm = get_viewModel();
    // The null check comes first because ToUpperInvariant is given the bare string pointer; a null
    // name shows as empty text.
    BindResult<ferrox::StringRef>(
        *this, vm->moveName(), +[](V* v, ferrox::StringRef s) {
            Put(v->MoveNameLabel, s ? Utf8Of(System::Strings::ToUpperInvariant(s.Get())) : "");
        });
    // The picture is optional at three points: no factory, no texture widget, or a factory that
    // returns no binding. In each case the rest of the dialog is still wired.
    if (_textureBindingFactory && MoveImage)
        if (auto picture = _textureBindingFactory->Invoke(vm->moveImage().Object(), MoveImage,
                                                          ferrox::NewString("FinishingMoves/")))
            AddBinding(std::move(picture));
    BindResult<bool>(
        *this, vm->isSuccess(), +[](V* v, bool b) { v->ShowSuccess(b); });
    BindResult<bool>(
        *this, vm->wasSuccessRateIncreased(),
        +[](V* v, bool b) { Activate(v->SuccessRateUpIndicator, b); });
    // The rate text depends on three values at once, so they share one binding and ShowRate gets
    // them together. The same flag also drives the indicator bound just above.
    AddBinding(Bindings::ReadableBinding<bool, float, float>::New(
        System::Action<bool, float, float>::Bind(
            ferrox::Ref<V>(this),
            [](V* v, bool up, float previous, float gain) { v->ShowRate(up, previous, gain); }),
        vm->wasSuccessRateIncreased(), vm->previousSuccessRate(), vm->successRateGain()));
    BindResult<BonusType>(
        *this, vm->bonusEffectType(), +[](V* v, BonusType t) { v->ShowBonusType(t); });
    BindResult<ferrox::StringRef>(
        *this, vm->influenceIcon(), +[](V* v, ferrox::StringRef s) {
            if (v->InfluenceIcon)
                v->InfluenceIcon->set_spriteName(std::move(s));
        });
    BindResult<std::int32_t>(
        *this, vm->influenceGained(), +[](V* v, std::int32_t n) { Plus(v->InfluenceLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->xpGained(), +[](V* v, std::int32_t n) { Plus(v->XPLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->scGained(), +[](V* v, std::int32_t n) { Plus(v->SCLabel, n); });
    // Switches the bonus block as a whole, while ShowBonusType picks the group for the kind. The
    // bindings are independent, so the labels below are filled for kinds that are not shown as
    // well.
    BindResult<bool>(
        *this, vm->hasBonus(), +[](V* v, bool b) { Activate(v->BonusGroup, b); });
    BindResult<float>(
        *this, vm->bonusEffectChance(), +[](V* v, float c) { v->ShowChance(c); });
    BindResult<std::int32_t>(
        *this, vm->bonusScGain(), +[](V* v, std::int32_t n) { Plus(v->BonusSCLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->bonusPveEnergyGain(),
        +[](V* v, std::int32_t n) { Plus(v->BonusPveEnergyLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->bonusPvpEnergyGain(),
        +[](V* v, std::int32_t n) { Plus(v->BonusPvpEnergyLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->bonusHpGain(), +[](V* v, std::int32_t n) { Plus(v->BonusHPLabel, n); });
    BindResult<std::int32_t>(
        *this, vm->bonusXpGain(), +[](V* v, std::int32_t n) { Plus(v->BonusXPLabel, n); });
    // The bracketed codes are NGUI label markup: [sub] sets the caption as subscript, the six hex
    // digits start a colour and [-] ends it. With the caption "Obtained" and the name "iron" the
    // label gets "[sub]Obtained[/sub] [34E377]IRON[-]".
    BindResult<ferrox::StringRef>(
        *this, vm->bonusIngredientName(), +[](V* v, ferrox::StringRef s) {
            Put(v->BonusIngredientLabel,
                "[sub]" + Utf8Of(Localization::Strings::GetString("IDS_OBTAINED")) +
                    "[/sub] [34E377]" +
                    (s ? Utf8Of(System::Strings::ToUpperInvariant(s.Get())) : "") + "[-]");
        });
    // The minus is fixed text, so the model supplies the loss as a positive amount: 12 reads
    // "-12".
    BindResult<std::int32_t>(
        *this, vm->healthLost(),
        +[](V* v, std::int32_t n) { Put(v->HPPointsLostLabel, "-" + std::to_string(n)); });
    // The colour covers the caption and its colon; the count after [-] keeps the label's own
    // colour.
    BindResult<std::int32_t>(
        *this, vm->triesRemaining(), +[](V* v, std::int32_t n) {
            Put(v->TriesRemainingLabel,
                "[FFB511]" + Utf8Of(Localization::Strings::GetString("IDS_TRIES_REMAINING")) +
                    ":[-] " + std::to_string(n));
        });
    if (ConfirmButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ConfirmButton,
            System::Action<>::Create<&ResultView::ConfirmPressed>(ferrox::Ref<V>(this))));
}

// The engine may already have destroyed the effect while the reference is still held, hence the
// IsAlive test. The reference is cleared either way, so calling this again does nothing.
void ResultView::DestroyEffect() {
    if (OndraEngine::IsAlive(_effect))
        OndraEngine::Object::DestroyImmediate(_effect.Get());
    _effect = nullptr;
}

void ResultView::ShowSuccess(bool success) {
    ActivateAll(SuccessGroup, success);
    ActivateAll(FailureGroup, !success);
    // Must come before the new effect is stored: overwriting _effect first would lose the only
    // handle to the old one and leave it under EffectRoot.
    DestroyEffect();
    OndraEngine::GameObject* prefab = success ? EffectPrefab.Get() : EffectPrefabRed.Get();
    if (EffectRoot && prefab)
        _effect = NGUITools::AddChild(EffectRoot.Get(), prefab);
}

// With a previous rate of 0.4 and a gain of 0.05 the inserted text is "40%[34E377]+5%[-]"; without
// an increase it is "40%" and the gain is ignored. The two parts are rounded separately.
void ResultView::ShowRate(bool increased, float previous, float gain) {
    const std::string rate =
        increased ? Percent(previous) + "[34E377]+" + Percent(gain) + "[-]" : Percent(previous);
    Put(SuccessRateLabel,
        Utf8Of(Localization::Strings::GetStringFormat("IDS_SUCCESS_RATE_X", {rate})));
}

// Sets all six groups on each call, so the previous kind never stays visible; a value outside
// these six switches them all off.
void ResultView::ShowBonusType(BonusType type) {
    Activate(BonusSCGroup, type == BonusType::SC);
    Activate(BonusPveEnergyGroup, type == BonusType::PveEnergy);
    Activate(BonusPvpEnergyGroup, type == BonusType::PvpEnergy);
    Activate(BonusHPGroup, type == BonusType::HP);
    Activate(BonusXPGroup, type == BonusType::XP);
    Activate(BonusIngridientGroup, type == BonusType::Ingredient);
}

void ResultView::ShowChance(float chance) {
    if (!BonusChanceLabels)
        return;
    for (std::int32_t i = 0; i < BonusChanceLabels.Length(); ++i)
        Put(BonusChanceLabels[i], Percent(chance));
}

// The effect goes first, so it is already gone when the view model reacts to Confirm.
void ResultView::ConfirmPressed() {
    DestroyEffect();
    if (auto vm = get_viewModel())
        vm->Confirm();
}

// ---- registration

FERROX_DESCRIBE(ResultRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {

using CRef = ferrox::Ref<DI::Container>;

// The container comes first because Register binds it there; escape and retry are what the
// delegate's caller passes.
ferrox::Ref<System::Object> MakeResultState(DI::Container* c, ferrox::Ref<System::Action<>> escape,
                                            ferrox::Ref<System::Action<>> retry) {
    const CRef container(c);
    auto viewModels = Tools::StartedFactory<IResultViewModel, EvtStartExecutionResult>::Bind(
        System::Runtime::CompilerServices::Capture(container, escape, retry),
        [](System::Runtime::CompilerServices::Closure* call,
           ferrox::Ref<EvtStartExecutionResult> start) {
            // The indices follow the order given to Capture: 0 container, 1 escape, 2 retry.
            // Reordering one list means reordering the other.
            DI::Container* c = call->Get<DI::Container>(0);
            return ferrox::Ref<IResultViewModel>(ResultViewModel::New(
                c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), start->move, start->outcome,
                start->triesRemaining,
                ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(1)),
                ferrox::Ref<System::Action<>>(call->Get<System::Action<>>(2))));
        });
    auto setup = Tools::ViewSetup<ResultView>::Bind(
        container, [](DI::Container* c, ferrox::Ref<ResultView> v) {
            // TryResolve, unlike the Resolve used for IPlayInfo, fits an optional service: Wire
            // tests the factory before using it.
            v->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
        });
    return Tools::CreateDialogStartableUIState<IResultViewModel, ResultView,
                                               EvtStartExecutionResult>(
        container, ferrox::NewString("PvpExecutionResultDialog"), viewModels, setup);
}

} // namespace

// Registers only a way to make the factory; no state or view is built until the delegate is
// invoked.
void ResultRegistration::Register(DI::Container* container) {
    container->Register<ExecutionResultUIStateFactory>(
        [](CRef c) { return ExecutionResultUIStateFactory::Bind(c, &MakeResultState); });
}

void RegisterResultViewClasses(ferrox::Image& image) {
    // The runtime namespace is given by hand and need not match the C++ one: ResultRegistration
    // sits in Execution here but is registered under Execution.Result.
    ferrox::RegisterClass<ResultView>(image, kExecutionNamespace);
    // The result dialog's registration and its state factory live in their own namespace.
    constexpr const char* kResultNamespace = "Vorn.Tarnwick.UIIoC.Game.Pvp.Execution.Result";
    ferrox::RegisterClass<ExecutionResultUIStateFactory>(image, kResultNamespace);
    ferrox::RegisterClass<ResultRegistration>(image, kResultNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
