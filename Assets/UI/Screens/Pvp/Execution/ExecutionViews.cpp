/*
 * Draws the dialog and its move cards from the view models and sends button presses back to them.
 * Wire ties each value to a Show method or a label. The dialog's list binding has the cards made,
 * gives them a position and an item, and takes the item away again. Cards are kept in _items in
 * the order they were made, and the opening animation goes through that list, so it is built last.
 * Widgets that aren't assigned are skipped by null checks, while a missing card factory raises an
 * error.
 */
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
using OndraEngine::GameObject;

VORN_DESCRIBE_SHELL_DELEGATE(ExecutionItemViewFactory)

namespace {

// Binds one value to one function of the view. The action holds a Ref to the view, so the view
// stays valid for as long as the binding can call it.
template <class V, class T> void BindMove(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// Null and empty text are the same from here on: both give an empty string.
std::string MoveUtf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

void PutMove(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}

// 50 gives "+50". An amount the reward lacks reads "+0", and ShowBonusType decides which group is
// seen.
void PlusMove(const ferrox::Ref<UILabel>& label, std::int32_t value) {
    PutMove(label, "+" + std::to_string(value));
}

void ActivateMove(const ferrox::Ref<GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

// An unassigned array counts as an empty group, and gaps in an assigned one are skipped.
void ActivateAllMove(const GameObjects& group, bool on) {
    if (!group)
        return;
    for (std::int32_t i = 0; i < group.Length(); ++i)
        ActivateMove(group[i], on);
}

std::string UpperMove(const ferrox::StringRef& s) {
    return s ? MoveUtf8(System::Strings::ToUpperInvariant(s.Get())) : std::string();
}

// The widget kit's put-under: parented in place, in the parent's layer.
void PutCardUnder(GameObject* child, GameObject* parent) {
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(child, parent->get_layer());
}

} // namespace

// ---- a move card

FERROX_DESCRIBE(MoveView){VORN_MOVEVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Starting colours, the same pair for frame and stripe; ShowLocked picks between them by the lock
// state.
MoveView::MoveView()
    : UnlockedFrameColor(0.0f, 0.0f, 1.0f, 1.0f), LockedFrameColor(1.0f, 1.0f, 1.0f, 1.0f),
      UnlockedStripeColor(0.0f, 0.0f, 1.0f, 1.0f), LockedStripeColor(1.0f, 1.0f, 1.0f, 1.0f) {}

// The order is a contract: BuildAnimationIn pairs these fourteen curves by position with its
// kOffsets table, so a curve added or moved here needs the same change there. An unassigned curve
// stays in the list as null, so the later ones don't shift.
std::vector<ferrox::Ref<UIAnimationCurvesBase>> MoveView::Curves() const {
    return {ItemPositionCurve,        BackgroundScaleCurve,
            BackgroundWhiteCurve,     BackgroundAlphaCurve,
            NameAlphaCurve,           ImageAlphaCurve,
            ColorfulStripeAlphaCurve, EnergyCostCaptionAlphaCurve,
            EnergyCostLabelCurve,     UnlockedGroupAlphaCurve,
            LockedGroupAlphaCurve,    EnergySpriteAlphaCurve,
            DarkOverlayScaleCurve,    DarkOverlayWhiteCurve};
}

// Gives at least two digits: 3 becomes "03", 12 stays "12" and 123 stays "123". The card object
// and the tutorial's arrow target both build their names from it.
std::string MoveView::IndexName(std::int32_t index) {
    // Sixteen bytes are enough for the longest 32-bit value, 11 characters with its sign, and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(index));
    return text;
}

// Writes one line per condition, the level first. Level 5 with one required move gives two lines;
// level 0 with a null or empty list gives an empty text.
std::string MoveView::UnlockText(std::int32_t level, RequiredMoves* moves) {
    std::string text;
    if (level > 0)
        text +=
            MoveUtf8(Localization::Strings::GetStringFormat("IDS_PLAYER_LEVEL_X", {level})) + "\n";
    if (moves)
        for (std::int32_t i = 0; i < moves->get_Count(); ++i) {
            const ferrox::Ref<RequiredMove> move = moves->get_Item(i);
            if (!move)
                continue;
            // ReadRequired leaves the names as they are, so they are upper-cased here to match the
            // card's title. The chance goes in as a fraction, 0.25 for 25 %.
            text += MoveUtf8(Localization::Strings::GetStringFormat(
                        "IDS_X_AT_Y_SUCCESS_RATE", {UpperMove(move->name), move->requiredChance})) +
                    "\n";
        }
    // Each entry ended its own line, so the last break is dropped and the label gets no blank line
    // at the bottom.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// Needs a view model already set, as its getters are called at once.
void MoveView::Wire() {
    const ferrox::Ref<IMoveViewModel> vm = get_viewModel();
    using V = MoveView;
    BindMove<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { v->ShowName(std::move(s)); });
    BindMove<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) { v->ShowLocked(locked); });
    BindMove<V, std::int32_t>(
        *this, vm->index(), +[](V* v, std::int32_t i) { v->ShowIndex(i); });
    // The picture needs both the injected factory and the widget, and the factory's answer is
    // tested too, so that no null binding is added.
    if (_textureBindingFactory && Image)
        if (auto picture = _textureBindingFactory->Invoke(vm->image().Object(), Image,
                                                          ferrox::NewString("FinishingMoves/")))
            AddBinding(std::move(picture));
    BindMove<V, BonusType>(
        *this, vm->bonusEffectType(), +[](V* v, BonusType t) { v->ShowBonusType(t); });
    BindMove<V, std::int32_t>(
        *this, vm->scGain(), +[](V* v, std::int32_t n) { PlusMove(v->SCLabel, n); });
    BindMove<V, std::int32_t>(
        *this, vm->pveEnergyGain(), +[](V* v, std::int32_t n) { PlusMove(v->PveEnergyLabel, n); });
    BindMove<V, std::int32_t>(
        *this, vm->pvpEnergyGain(), +[](V* v, std::int32_t n) { PlusMove(v->PvpEnergyLabel, n); });
    BindMove<V, std::int32_t>(
        *this, vm->hpGain(), +[](V* v, std::int32_t n) { PlusMove(v->HPLabel, n); });
    BindMove<V, std::int32_t>(
        *this, vm->xpGain(), +[](V* v, std::int32_t n) { PlusMove(v->XPLabel, n); });
    BindMove<V, float>(
        *this, vm->bonusEffectChance(), +[](V* v, float c) { v->ShowBonusChance(c); });
    BindMove<V, float>(
        *this, vm->successRate(), +[](V* v, float r) { v->ShowSuccessRate(r); });
    BindMove<V, std::int32_t>(
        *this, vm->pvpEnergyCost(), +[](V* v, std::int32_t n) { v->ShowCost(n); });
    // Level and required moves share one label, so they are bound as a pair and ShowRequirements
    // writes the whole text from both.
    AddBinding(Bindings::ReadableBinding<std::int32_t, ferrox::Ref<RequiredMoves>>::New(
        System::Action<std::int32_t, ferrox::Ref<RequiredMoves>>::Bind(
            ferrox::Ref<V>(this),
            [](V* v, std::int32_t level, ferrox::Ref<RequiredMoves> moves) {
                v->ShowRequirements(level, std::move(moves));
            }),
        vm->requiredPlayerLevel(), vm->requiredMoves()));
    if (ExecuteButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ExecuteButton, System::Action<>::Create<&IMoveViewModel::Execute>(vm)));
    SetupAnimation();
}

// Runs in two passes: no curve is put at its start until every curve has collected its elements,
// so none collects from a card that another has already changed. Time 0 leaves the card in the
// pose its curves start from.
void MoveView::SetupAnimation() {
    const auto curves = Curves();
    for (const auto& c : curves)
        if (c)
            c->CollectElements();
    for (const auto& c : curves)
        if (c)
            c->SetRelativeTime(0.0f);
}

// Upper-casing again does no harm to a name that MoveViewModel has already upper-cased.
void MoveView::ShowName(ferrox::StringRef name) {
    PutMove(NameLabel, UpperMove(name));
}

// One flag drives colours, groups and button, so the look of a card and its button agree.
// Disabling the button is what keeps a press on a locked card from reaching Execute.
void MoveView::ShowLocked(bool locked) {
    if (FrameSprite)
        FrameSprite->set_color(locked ? LockedFrameColor : UnlockedFrameColor);
    if (StripeSprite)
        StripeSprite->set_color(locked ? LockedStripeColor : UnlockedStripeColor);
    ActivateAllMove(UnlockedGroup, !locked);
    ActivateAllMove(LockedGroup, locked);
    if (ExecuteButton)
        ExecuteButton->set_isEnabled(!locked);
}

void MoveView::ShowIndex(std::int32_t index) {
    // The tutorial's arrow finds a card by this name.
    if (TutorialArrowDummy)
        TutorialArrowDummy->set_name(
            ferrox::NewString(IndexName(index) + "ExecuionCard_ArrowDummy").Get());
}

// Each group is set on every call, so the group of an earlier kind is turned off when the type
// changes.
void MoveView::ShowBonusType(BonusType type) {
    ActivateMove(SCGroup, type == BonusType::SC);
    ActivateMove(PvpEnergyGroup, type == BonusType::PvpEnergy);
    ActivateMove(PveEnergyGroup, type == BonusType::PveEnergy);
    ActivateMove(HPGroup, type == BonusType::HP);
    ActivateMove(XPGroup, type == BonusType::XP);
    ActivateMove(IngridientGroup, type == BonusType::Ingredient);
}

// Takes a fraction and writes the same percent text to each label of the array.
void MoveView::ShowBonusChance(float chance) {
    if (!BonusChanceLabels)
        return;
    for (std::int32_t i = 0; i < BonusChanceLabels.Length(); ++i)
        PutMove(BonusChanceLabels[i], ResultView::Percent(chance));
}

// The bracketed colour is NGUI label markup: it tints the caption up to [-], and the percentage
// after it keeps the label's own colour.
void MoveView::ShowSuccessRate(float rate) {
    PutMove(SuccessRateLabel, "[00F990]" +
                                  MoveUtf8(Localization::Strings::GetString("IDS_SUCCESS_RATE")) +
                                  ":[-] " + ResultView::Percent(rate));
}

void MoveView::ShowCost(std::int32_t cost) {
    PutMove(PvpEnergyCostLabel, std::to_string(cost));
}

void MoveView::ShowRequirements(std::int32_t level, ferrox::Ref<RequiredMoves> moves) {
    PutMove(RequiredSuccessChancesLabel, UnlockText(level, moves.Get()));
}

// ---- the dialog

FERROX_DESCRIBE(ExecutionView){VORN_EXECUTIONVIEW_FIELDS(FERROX_RECORD_FIELD)}

// The list exists from construction on, so ItemCount and BuildAnimationIn work before the first
// card is made.
ExecutionView::ExecutionView()
    : _items(System::Collections::Generic::List<ferrox::Ref<MoveView>>::New()) {}

std::int32_t ExecutionView::ItemCount() const {
    return _items->get_Count();
}

ferrox::Ref<MoveView> ExecutionView::Item(std::int32_t i) const {
    return _items->get_Item(i);
}

// Each card starts 0.1 after the one before it: position 0 at 0.15, position 2 at 0.35.
float ExecutionView::CardDelay(std::int32_t position) {
    return 0.15f + 0.1f * static_cast<float>(position);
}

// Called by the list binding when it needs another row. The card comes without an item, which the
// binder gives it later. A missing factory or a null card raises at once, before anything enters
// _items.
ferrox::Ref<MoveView> ExecutionView::CreateExecutionItemView() {
    if (!_executionItemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<MoveView> card = _executionItemViewFactory->Invoke();
    if (!card)
        ferrox::RaiseNullReference();
    if (ItemsArrangement)
        PutCardUnder(card->get_gameObject().Get(), ItemsArrangement->get_gameObject().Get());
    // The order of making counts here: BuildAnimationIn takes the index in _items as the card's
    // position.
    _items->Add(card);
    return card;
}

// Sets up the list binding first and the animation last, because BuildAnimationIn covers just the
// cards that are in _items at that moment.
void ExecutionView::Wire() {
    const ferrox::Ref<IExecutionDialogViewModel> vm = get_viewModel();
    const ferrox::Ref<ExecutionView> self(this);
    using V = ExecutionView;
    using Card = ferrox::Ref<MoveView>;
    using CardVM = ferrox::Ref<IMoveViewModel>;
    // The delegates follow a row's life: visible limits, making, placing, removing, binding to an
    // item and unbinding, with Reposition to lay the rows out.
    if (VisibilityProvider)
        AddBinding(Bindings::CreateVirtualCollectionBinding<CardVM, Card>(
            vm->moves(), VisibilityProvider,
            Bindings::LimitsSetterDelegate::Bind(self,
                                                 [](V* v, std::int32_t first, std::int32_t last) {
                                                     if (v->VisibilityProvider) {
                                                         v->VisibilityProvider->set_StartIndex(
                                                             first);
                                                         v->VisibilityProvider->set_EndIndex(last);
                                                     }
                                                 }),
            Bindings::RowFactoryDelegate<Card>::Bind(
                self, [](V* v) { return v->CreateExecutionItemView(); }),
            Bindings::ItemPlacementDelegate<Card>::Static([](Card card, std::int32_t index) {
                // The name follows the position, "03" for index 3, and is set anew each time the
                // card is placed.
                card->get_gameObject()->set_name(
                    ferrox::NewString(MoveView::IndexName(index)).Get());
                // The item gets the position too, and it comes back to the card through ShowIndex.
                // A card without an item gets the name alone.
                if (auto cardVm = card->get_viewModel())
                    cardVm->SetIndex(index);
            }),
            Bindings::RowRemoverDelegate<Card>::Static([](Card card) {
                GameObject* go = card->get_gameObject().Get();
                // Hidden and detached from its parent before it is destroyed, so a later
                // Reposition doesn't find it in the arrangement.
                go->SetActive(false);
                go->get_transform()->SetParent(nullptr, false);
                UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go);
            }),
            Bindings::ItemBinderDelegate<CardVM, Card>::Static([](Card card, CardVM cardVm) {
                card->get_gameObject()->SetActive(true);
                card->set_viewModel(std::move(cardVm));
            }),
            Bindings::ItemUnbinderDelegate<Card>::Static([](Card card) {
                // Hidden before its item is taken away, so the card isn't seen while it has none.
                card->get_gameObject()->SetActive(false);
                card->set_viewModel(nullptr);
            }),
            System::Action<>::Create<&ExecutionView::Reposition>(self)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IExecutionDialogViewModel::Close>(vm)));
    if (CloseButton2)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton2, System::Action<>::Create<&IExecutionDialogViewModel::Close>(vm)));
    BindMove<V, bool>(
        *this, vm->isButtonsEnabled(), +[](V* v, bool on) { v->ShowButtonsEnabled(on); });
    BindMove<V, bool>(
        *this, vm->isHelpButtonVisible(), +[](V* v, bool on) { v->ShowHelpVisible(on); });
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IExecutionDialogViewModel::ShowHelp>(vm)));
    // Reposition is entered with 1 and ResetScroll with 2, so the cards are laid out before the
    // scroll position is reset over them.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&ExecutionView::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&ExecutionView::ResetScroll>(self));
        DelayCall->Restart();
    }
    BuildAnimationIn();
}

// Drops the calls that Wire queued; they hold a Ref to this view and would otherwise still act on
// it once it is unwired.
void ExecutionView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// Covers the dialog's own three buttons; the cards' execute buttons follow the lock state instead.
void ExecutionView::ShowButtonsEnabled(bool enabled) {
    for (const auto& button : {HelpButton, CloseButton, CloseButton2})
        if (button)
            button->set_isEnabled(enabled);
}

// Switches the whole object, so this flag and the enabled state set above work on HelpButton
// independently.
void ExecutionView::ShowHelpVisible(bool visible) {
    if (HelpButton)
        HelpButton->get_gameObject()->SetActive(visible);
}

void ExecutionView::Reposition() {
    if (ItemsArrangement)
        ItemsArrangement->Reposition();
}

void ExecutionView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Gives each curve its start time and plays them together. Card 2 has a base of 0.35, so its
// stripe curve, seventh in the table with 0.4, starts at 0.75.
void ExecutionView::BuildAnimationIn() {
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    for (std::int32_t i = 0; i < _items->get_Count(); ++i) {
        const ferrox::Ref<MoveView> card = _items->get_Item(i);
        const float d = CardDelay(i);
        const auto curves = card->Curves();
        // Offsets of the fourteen curves, in their field order.
        static constexpr float kOffsets[14] = {0.0f, 0.0f, 0.0f, 0.0f, 0.2f, 0.1f, 0.4f,
                                               0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.3f, 0.3f};
        for (std::size_t k = 0; k < curves.size(); ++k) {
            // Skipping a null curve leaves k in step with the table.
            if (!curves[k])
                continue;
            // Replaces whatever Delay the curve had. The stagger rests on this value, since the
            // curves go into one accord.
            curves[k]->Delay = d + kOffsets[k];
            accord->Add(GA::ActionCurves::New(curves[k], 1));
        }
    }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({accord});
    // Kept in a member before it starts, so the sequence is still held after this method returns.
    _animationIn = sequence;
    sequence->Start();
}

// A view class added to this file needs its line here as well as its FERROX_DESCRIBE.
void RegisterExecutionViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MoveView>(image, kExecutionNamespace);
    ferrox::RegisterClass<ExecutionView>(image, kExecutionNamespace);
    ferrox::RegisterClass<ExecutionItemViewFactory>(image, kExecutionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::Execution
