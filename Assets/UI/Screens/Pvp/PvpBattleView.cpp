/*
 * Binds the battle's view model to the screen's widgets and plays the step card dealt after an
 * attack. Wire makes the bindings; value changes then reach the labels, bars and buttons through
 * small helpers that skip unassigned widgets. When showLastOutcome is true, PlayOutcome builds
 * three chained sequences, start, cards and outro, where the end handler of one begins the next.
 * CardsAnimationEnded closes the chain by releasing the card, lifting the input block and
 * reporting to the view model. The sequences and the card live in fields shared by these
 * callbacks.
 */
#include "UI/Screens/Pvp/PvpBattleView.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Pve/StepCards/CardShade.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Widgets/NGUITools.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
using OndraEngine::GameObject;
using StepCards::PvpStepCardView;
using V = PvpBattleView;
using ViewRef = ferrox::Ref<PvpBattleView>;
using ComponentRef = ferrox::Ref<OndraEngine::Component>;

VORN_DESCRIBE_SHELL_DELEGATE(GearGroupViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AgentGroupViewFactory)

FERROX_DESCRIBE(PvpBattleView) {
    // Expands the same field list that the class declares its members from, so a field added to
    // the macro is both declared and described.
    VORN_PVPBATTLEVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&PvpBattleView::Start>("Start");
}

namespace {

class BattleViewLogger : public Diagnostics::LoggerSingleton<BattleViewLogger> {
public:
    static constexpr std::string_view kClassName = "PvpBattleView";
    BattleViewLogger() { SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Pvp.PvpBattleView"); }
};

// The callback is a plain function pointer, so the lambdas passed in capture nothing and reach the
// widgets only through the view argument. The leading + at the call sites turns each lambda into
// that pointer.
template <class T> void BindBattle(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(System::Action<T>::Bind(ViewRef(&view), show),
                                                      std::move(value)));
}

// Two values feeding one callback, for displays that need both at once, such as health with its
// maximum.
template <class A, class B>
void BindBattle(V& view, Readable<A> a, Readable<B> b, void (*show)(V*, A, B)) {
    view.AddBinding(Bindings::ReadableBinding<A, B>::New(
        System::Action<A, B>::Bind(ViewRef(&view), show), std::move(a), std::move(b)));
}

// The null check lets Wire bind every value without asking which labels the prefab has assigned; a
// missing label just shows nothing.
void PutBattle(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}

void SpriteBattle(const ferrox::Ref<UISprite>& sprite, ferrox::StringRef name) {
    if (sprite)
        sprite->set_spriteName(std::move(name));
}

// Takes the raw pair and leaves the division to HealthFill, so the zero maximum is handled in one
// place for both fighters.
void FillBattle(const ferrox::Ref<UISmoothProgress>& bar, std::int32_t health, std::int32_t max) {
    if (bar)
        bar->set_Value(PvpBattleView::HealthFill(health, max));
}

void ActivateBlocker(const ferrox::Ref<OndraEngine::Transform>& t, bool on) {
    if (t)
        t->get_gameObject()->SetActive(on);
}

// The widget kit's put-under: parented in place, in the parent's layer.
void PutGroupUnder(GameObject* child, GameObject* parent) {
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(child, parent->get_layer());
}

// Missing curves become a call action with an empty delegate instead of null, so the sequences
// keep the same shape whichever curves the card prefab has. Direction 1 plays the curves forward
// for an entry, -1 backward for an exit.
ferrox::Ref<GA::GameAction> CurvesAction(const ferrox::Ref<UIAnimationCurvesBase>& curves,
                                         std::int32_t direction, bool canComplete) {
    if (!curves)
        return GA::ActionCall::New({});
    return GA::ActionCurves::New(curves, direction, canComplete);
}

// A sequence of a wait followed by a group of actions started together. Put inside a larger
// accord, it staggers one part against its neighbours without holding them up.
ferrox::Ref<GA::GameAction>
AfterDelay(const ViewRef& timer, float seconds,
           std::initializer_list<ferrox::Ref<GA::GameAction>> together) {
    ferrox::Ref<GA::ActionSequence> s = GA::ActionSequence::New();
    s->Add(GA::ActionDelayRealtimeSec::New(timer, seconds));
    s->Add(GA::ActionAccord::New(together));
    return s;
}

// The dealt card's view is kept in a field typed as a plain object, so the steps that need it cast
// it back here. Null gives null, which is how those steps notice that the card is already gone.
PvpStepCardView* DealtCardView(const ferrox::Ref<System::Object>& o) {
    return dynamic_cast<PvpStepCardView*>(o.Get());
}

} // namespace

// The bracketed codes are label markup: a colour, then [-] to go back to the previous one. With
// the label "Level" and the value 12 the result is "[00fb90]Level:[-] 12"; a key without a string
// leaves the label part empty.
std::string PvpBattleView::LabelledValue(const char* key, std::int32_t value) {
    const ferrox::StringRef label = Localization::Strings::GetString(key);
    return "[00fb90]" + (label ? label->ToUtf8() : std::string()) + ":[-] " + std::to_string(value);
}

// Only the maximum is coloured and set as subscript. 30 of 120 gives
// "30[FDC900][sub]/120[/sub][-]".
std::string PvpBattleView::HealthText(std::int32_t health, std::int32_t maxHealth) {
    return std::to_string(health) + "[FDC900][sub]/" + std::to_string(maxHealth) + "[/sub][-]";
}

// Both numbers are cast before dividing, as integer division would give 0 for any partial health:
// 30 of 120 gives 0.25. The result is not clamped, so 150 of 100 gives 1.5.
float PvpBattleView::HealthFill(std::int32_t health, std::int32_t maxHealth) {
    return maxHealth == 0 ? 1.0f : static_cast<float>(health) / static_cast<float>(maxHealth);
}

// Collects the background's animated elements once and puts them at the beginning of their curves.
// The object is active only while this happens and ends up hidden, ready for BringBackgroundIn.
void PvpBattleView::Start() {
    if (!CurvesBackgroundIn)
        return;
    GameObject* go = CurvesBackgroundIn->get_gameObject().Get();
    go->SetActive(true);
    CurvesBackgroundIn->CollectElements();
    CurvesBackgroundIn->SetRelativeTime(0.0f);
    go->SetActive(false);
}

// Everything bound here goes through AddBinding except the delayed calls at the end, which Unwire
// clears itself. Buttons and pictures are bound only if assigned.
void PvpBattleView::Wire() {
    const ferrox::Ref<IPvpBattleViewModel> vm = get_viewModel();
    const ViewRef self(this);
    // Attack goes through the view, because a card still being revealed has to be completed first.
    // Escape below needs nothing from the view and is bound straight to the view model.
    if (AttackButton)
        AddBinding(Bindings::UIButtonBinding::Create(AttackButton,
                                                     System::Action<>::Create<&V::Attack>(self)));
    if (EscapeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            EscapeButton, System::Action<>::Create<&IPvpBattleViewModel::Escape>(vm)));
    using S = ferrox::StringRef;
    using I = std::int32_t;
    BindBattle<S>(
        *this, vm->playerName(), +[](V* v, S s) { v->ShowPlayerName(std::move(s)); });
    BindBattle<I>(
        *this, vm->playerLevel(),
        +[](V* v, I n) { PutBattle(v->PlayerLevel, LabelledValue("IDS_LVL", n)); });
    BindBattle<I>(
        *this, vm->playerRank(),
        +[](V* v, I n) { PutBattle(v->PlayerRank, LabelledValue("IDS_RANK", n)); });
    BindBattle<I, I>(
        *this, vm->playerHealth(), vm->playerMaxHealth(),
        +[](V* v, I h, I m) { PutBattle(v->PlayerHealth, HealthText(h, m)); });
    // Health is bound twice, once for the text and once for the bar, so each works even if the
    // other widget is missing.
    BindBattle<I, I>(
        *this, vm->playerHealth(), vm->playerMaxHealth(),
        +[](V* v, I h, I m) { FillBattle(v->PlayerHealthSlider, h, m); });
    BindBattle<I>(
        *this, vm->playersAgentTrainigLevel(),
        +[](V* v, I n) { PutBattle(v->PlayerTrainingLevelLabel, std::to_string(n)); });
    // The portrait needs both the factory and the texture. The factory may also return null, in
    // which case no binding is added.
    if (_iconBindingFactory && PlayerImage)
        if (auto picture = _iconBindingFactory->Invoke(vm->playersAgentIconId().Object(),
                                                       PlayerImage, ferrox::NewString("full")))
            AddBinding(std::move(picture));
    BindBattle<S>(
        *this, vm->playerClassIcon(),
        +[](V* v, S s) { SpriteBattle(v->PlayerClassSprite, std::move(s)); });
    BindBattle<S>(
        *this, vm->opponentName(), +[](V* v, S s) { v->ShowOpponentName(std::move(s)); });
    BindBattle<I>(
        *this, vm->opponentLevel(),
        +[](V* v, I n) { PutBattle(v->OpponentLevel, LabelledValue("IDS_LVL", n)); });
    BindBattle<I>(
        *this, vm->opponentRank(),
        +[](V* v, I n) { PutBattle(v->OpponentRank, LabelledValue("IDS_RANK", n)); });
    BindBattle<I, I>(
        *this, vm->opponentHealth(), vm->opponentMaxHealth(),
        +[](V* v, I h, I m) { PutBattle(v->OpponentHealth, HealthText(h, m)); });
    BindBattle<I, I>(
        *this, vm->opponentHealth(), vm->opponentMaxHealth(),
        +[](V* v, I h, I m) { FillBattle(v->OpponentHealthSlider, h, m); });
    BindBattle<I>(
        *this, vm->opponentsAgentTrainigLevel(),
        +[](V* v, I n) { PutBattle(v->OpponentTrainingLevelLabel, std::to_string(n)); });
    if (_iconBindingFactory && OpponentImage)
        if (auto picture = _iconBindingFactory->Invoke(vm->opponentsAgentIconId().Object(),
                                                       OpponentImage, ferrox::NewString("full")))
            AddBinding(std::move(picture));
    BindBattle<S>(
        *this, vm->opponentClassIcon(),
        +[](V* v, S s) { SpriteBattle(v->OpponentClassSprite, std::move(s)); });
    BindBattle<bool>(
        *this, vm->isHelpButtonVisible(), +[](V* v, bool on) {
            if (v->HelpButton)
                v->HelpButton->get_gameObject()->SetActive(on);
        });
    // This acts on the same button as the binding above: isHelpButtonVisible shows or hides it,
    // isInfoButtonEnabled decides whether it can be pressed.
    BindBattle<bool>(
        *this, vm->isInfoButtonEnabled(), +[](V* v, bool on) {
            if (v->HelpButton)
                v->HelpButton->set_isEnabled(on);
        });
    BindBattle<bool>(
        *this, vm->isLeaveButtonEnabled(), +[](V* v, bool on) {
            if (v->EscapeButton)
                v->EscapeButton->set_isEnabled(on);
        });
    // Keeps one group view per entry of equipmentGroups: CreateGroup builds it, the placement
    // names it, removal destroys its whole game object, and the final callback lays the table out
    // again.
    AddBinding(Bindings::CreateCollectionBinding(
        vm->equipmentGroups(),
        Bindings::ItemFactoryDelegate<ferrox::Ref<System::Object>, ComponentRef>::Bind(
            self, [](V* v, ferrox::Ref<System::Object> group) { return v->CreateGroup(group); }),
        Bindings::ItemPlacementDelegate<ComponentRef>::Static(
            [](ComponentRef group, std::int32_t i) {
                char name[16];
                // Zero padding makes the alphabetical order of the names match the index order up
                // to 999: index 2 gives "002", which sorts before "010", while a bare "2" would
                // sort after "10". Sixteen bytes hold any 32-bit index with its sign and
                // terminator.
                std::snprintf(name, sizeof name, "%03d", static_cast<int>(i));
                group->get_gameObject()->set_name(ferrox::NewString(name).Get());
            }),
        Bindings::ItemRemovalDelegate<ComponentRef>::Static([](ComponentRef group, std::int32_t) {
            UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(
                group->get_gameObject().Get());
        }),
        System::Action<>::Create<&V::RepositionEquipment>(self)));
    BindBattle<bool>(
        *this, Readable<bool>(vm->showLastOutcome()), +[](V* v, bool show) {
            // Only true has an effect. A card already playing is not stopped by false; it ends
            // through its own sequences.
            if (show)
                v->PlayOutcome();
        });
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IPvpBattleViewModel::ShowHelp>(vm)));
    // The table layout is registered with the smaller delay and the scroll reset with the larger,
    // so that the scroll position is reset against a table that has been laid out.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::RepositionEquipment>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetEquipmentScroll>(self));
        DelayCall->Restart();
    }
}

// Drops the delayed layout calls, which would otherwise still point at this view after it lost its
// view model.
void PvpBattleView::Unwire() {
    if (DelayCall)
        DelayCall->Clear();
}

// Nicknames are typed texts (the opponent's someone else's): shown as typed, never as markup.
void PvpBattleView::ShowPlayerName(ferrox::StringRef name) {
    if (PlayerName)
        PlayerName->set_text(LiteralUpper(name));
}

void PvpBattleView::ShowOpponentName(ferrox::StringRef name) {
    if (OpponentName)
        OpponentName->set_text(LiteralUpper(name));
}

void PvpBattleView::Attack() {
    const ferrox::Ref<IPvpBattleViewModel> vm = get_viewModel();
    if (!vm)
        return;
    // Completes the reveal of a card still on screen before the next attack is sent. The attack
    // itself goes out in either case.
    if (vm->cardsAnimationRunning()->get_value())
        CardButtonClick();
    vm->Attack();
}

void PvpBattleView::RepositionEquipment() {
    if (EquipmentArrangement)
        EquipmentArrangement->Reposition();
}

void PvpBattleView::ResetEquipmentScroll() {
    if (EquipmentScrollView)
        EquipmentScrollView->ResetPosition();
}

// The kind of group is found by casting the view model, agents before gear. A null view model
// fails both casts and ends in the same exception as an unknown type.
ComponentRef PvpBattleView::CreateGroup(ferrox::Ref<System::Object> viewModel) {
    ComponentRef view;
    if (auto* agents = dynamic_cast<IAgentGroupViewModel*>(viewModel.Get())) {
        if (!_agentGroupFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<AgentGroupView> group = _agentGroupFactory->Invoke();
        // The group is placed under the table, and takes its layer, before it gets its view model.
        // Without a table it stays wherever the factory put it.
        if (EquipmentArrangement)
            PutGroupUnder(group->get_gameObject().Get(),
                          EquipmentArrangement->get_gameObject().Get());
        group->set_viewModel(ferrox::Ref<IAgentGroupViewModel>(agents));
        view = group;
    } else if (auto* gear = dynamic_cast<IGearGroupViewModel*>(viewModel.Get())) {
        if (!_gearGroupFactory)
            ferrox::RaiseNullReference();
        ferrox::Ref<GearGroupView> group = _gearGroupFactory->Invoke();
        if (EquipmentArrangement)
            PutGroupUnder(group->get_gameObject().Get(),
                          EquipmentArrangement->get_gameObject().Get());
        group->set_viewModel(ferrox::Ref<IGearGroupViewModel>(gear));
        view = group;
    } else {
        ferrox::corlib::ThrowInvalidOperation("Unknown group type.");
    }
    // Activated last, when the group is already parented and has its view model.
    view->get_gameObject()->SetActive(true);
    return view;
}

void PvpBattleView::PlayOutcome() {
    const ferrox::Ref<IPvpBattleViewModel> vm = get_viewModel();
    if (!vm || !CardPrefabStep)
        return;
    const ViewRef self(this);
    // 1-3: the card, set up but hidden until it is prepared.
    ferrox::Ref<GameObject> card = NGUITools::AddChild(CardSpawnRoot.Get(), CardPrefabStep.Get());
    // The view may sit on the prefab's root or on a child. The root is what gets spawned and
    // destroyed, so it is tracked separately from the view's own object.
    ferrox::Ref<PvpStepCardView> cardView = card->GetComponent<PvpStepCardView>();
    if (!cardView)
        cardView = card->GetComponentInChildren<PvpStepCardView>();
    if (!cardView) {
        // A card prefab without its view is the content's fault: the step goes unshown and the
        // battle carries on.
        VORN_LOG_ERROR(BattleViewLogger, "The step card prefab '{0}' has no PvpStepCardView.",
                       CardPrefabStep->get_name() ? CardPrefabStep->get_name()->ToUtf8()
                                                  : std::string());
        // The running flag has not been raised and nothing is blocked yet, so destroying the
        // spawned object and reporting the end is all the clean-up needed.
        OndraEngine::Object::Destroy(card.Get());
        vm->OnCardsAnimationEnded();
        return;
    }
    // The texture factory goes in before the view model, the same order that this view's own Setup
    // asks for.
    cardView->Setup(_textureBindingFactory);
    // The value is read once, so a later change of stepCardViewModel does not alter the card
    // already dealt.
    cardView->set_viewModel(vm->stepCardViewModel()->get_value());
    _cardButton = card->GetComponent<UIButton>();
    if (!_cardButton)
        _cardButton = card->GetComponentInChildren<UIButton>();
    // The delegate returned by Add is kept so that exactly this handler can be removed when the
    // card ends. A card without a button still plays; its reveal can then be completed only
    // through Attack.
    if (_cardButton)
        _cardButtonClick = EventDelegate::Add(_cardButton->OnClickList().Get(),
                                              System::Action<>::Create<&V::CardButtonClick>(self));
    cardView->get_gameObject()->SetActive(false);
    _dealtCard = card;
    _dealtCardView = cardView;

    // 4: the reveal.
    ferrox::Ref<GA::ActionSequence> reveal = GA::ActionSequence::New();
    // The extra wait belongs to the reveal, so a tap during it counts. With the 0.25 seconds of
    // the start sequence the first card is prepared after about 1 second, later ones after 0.25.
    if (_initial)
        reveal->Add(GA::ActionDelayRealtimeSec::New(self, kFirstCardDelay));
    _initial = false;
    reveal->Add(GA::ActionCall::New(System::Action<>::Create<&V::PrepareCard>(self)));
    reveal->Add(GA::ActionAccord::New({CurvesAction(cardView->CurvesPositionIn, 1, false),
                                       CurvesAction(CurvesBackgroundIn, 1, false)}));
    reveal->Add(GA::ActionDelayRealtimeSec::New(self, 0.35f));
    reveal->Add(GA::ActionCall::New(System::Action<>::Create<&V::RevealOutcome>(self)));
    const auto shade = StepCards::SetShadeFactor::Bind(
        ferrox::Ref<PvpStepCardView>(cardView),
        [](PvpStepCardView* c, float factor) { c->SetShadeFactor(factor); });
    // Money comes in at once, influence, XP and energy each 0.15 seconds after the one before.
    // Color and position curves of one reward start together.
    reveal->Add(GA::ActionAccord::New(
        {StepCards::ActionCardShadeFactor::New(self, shade, 0.2f, 1.0f, 0.25f),
         CurvesAction(cardView->CurvesMoneyColor, 1, true),
         CurvesAction(cardView->CurvesMoneyPosition, 1, true),
         AfterDelay(self, 0.15f,
                    {CurvesAction(cardView->CurvesInfluenceColor, 1, true),
                     CurvesAction(cardView->CurvesInfluencePosition, 1, true)}),
         AfterDelay(self, 0.3f,
                    {CurvesAction(cardView->CurvesXPColor, 1, true),
                     CurvesAction(cardView->CurvesXPPosition, 1, true)}),
         AfterDelay(self, 0.45f,
                    {CurvesAction(cardView->CurvesEnergyColor, 1, true),
                     CurvesAction(cardView->CurvesEnergyPosition, 1, true)})}));

    // 5: the fade.
    ferrox::Ref<GA::ActionSequence> fade = GA::ActionSequence::New();
    // The rewards leave in the order they came, now 0.1 seconds apart: money after 0.35 seconds,
    // energy after 0.35 + 0.3 = 0.65. Only the color curves run back; the positions stay where
    // they are.
    fade->Add(GA::ActionDelayRealtimeSec::New(self, 0.35f));
    fade->Add(GA::ActionAccord::New(
        {CurvesAction(cardView->CurvesMoneyColor, -1, false),
         AfterDelay(self, 0.1f, {CurvesAction(cardView->CurvesInfluenceColor, -1, false)}),
         AfterDelay(self, 0.2f, {CurvesAction(cardView->CurvesXPColor, -1, false)}),
         AfterDelay(self, 0.3f, {CurvesAction(cardView->CurvesEnergyColor, -1, false)})}));

    // 6-7: the start, the cards and the outro.
    ferrox::Ref<GA::ActionSequence> start = GA::ActionSequence::New();
    start->Add(GA::ActionCall::New(System::Action<>::Create<&V::StartBlocking>(self)));
    start->Add(GA::ActionDelayRealtimeSec::New(self, 0.25f));
    start->Add(GA::ActionCall::New(System::Action<>::Create<&V::BringBackgroundIn>(self)));
    start->Add(reveal);
    ferrox::Ref<GA::ActionSequence> cards = GA::ActionSequence::New({fade});
    ferrox::Ref<GA::ActionAccord> outro =
        GA::ActionAccord::New({CurvesAction(cardView->CurvesPositionIn, -1, false),
                               CurvesAction(CurvesBackgroundIn, -1, false)});

    // 8-9: only the reveal can be completed by a tap; the parts follow one another.
    _actions = GA::GameActionList::New();
    _actions->Add(reveal);
    start->add_OnFinish(GA::GameActionHandler::Create<&V::StartSequenceFinished>(self));
    // Finishing and terminating lead to the same handler, so the outro follows however the cards
    // sequence ends.
    cards->add_OnFinish(GA::GameActionHandler::Create<&V::CardsSequenceEnded>(self));
    cards->add_OnTerminate(GA::GameActionHandler::Create<&V::CardsSequenceEnded>(self));
    outro->add_OnFinish(GA::GameActionHandler::Create<&V::OutroFinished>(self));
    _startSequence = start;
    _cardsSequence = cards;
    _outroSequence = outro;

    // 10.
    vm->cardsAnimationRunning()->set_value(true);
    start->Start();
}

// Overrides the state that the isLeaveButtonEnabled binding last gave the button.
// CardsAnimationEnded reads that value again to restore it.
void PvpBattleView::StartBlocking() {
    ActivateBlocker(InputBlocker, true);
    if (EscapeButton)
        EscapeButton->set_isEnabled(false);
}

void PvpBattleView::BringBackgroundIn() {
    if (!CurvesBackgroundIn)
        return;
    // Shown and set to the beginning of its curves before the reveal plays them, so the background
    // does not flash in its final state.
    CurvesBackgroundIn->get_gameObject()->SetActive(true);
    CurvesBackgroundIn->SetRelativeTime(0.0f);
}

void PvpBattleView::PrepareCard() {
    PvpStepCardView* card = DealtCardView(_dealtCardView);
    if (!card)
        return;
    // Activates the card's object, hidden since PlayOutcome, before the elements of its curves are
    // collected.
    SwitchCard(card->get_gameObject());
    const ferrox::Ref<UIAnimationCurvesBase> pairs[4][2] = {
        {card->CurvesEnergyColor, card->CurvesEnergyPosition},
        {card->CurvesXPColor, card->CurvesXPPosition},
        {card->CurvesMoneyColor, card->CurvesMoneyPosition},
        {card->CurvesInfluenceColor, card->CurvesInfluencePosition}};
    for (const auto& pair : pairs) {
        if (pair[0])
            pair[0]->CollectElements();
        if (pair[1])
            pair[1]->CollectElements();
        // Only the color curves are put back to their beginning; the position curves are just
        // collected.
        if (pair[0])
            pair[0]->SetRelativeTime(0.0f);
    }
    // The outcome stays hidden while the card moves in. RevealOutcome shows it 0.35 seconds after
    // that movement.
    if (card->OutcomeGroup)
        card->OutcomeGroup->SetActive(false);
}

void PvpBattleView::RevealOutcome() {
    PvpStepCardView* card = DealtCardView(_dealtCardView);
    if (!card)
        return;
    // The materials are replaced while the outcome group is still hidden, so it first appears with
    // the right ones.
    card->OverrideMaterials();
    if (card->OutcomeGroup)
        card->OutcomeGroup->SetActive(true);
}

void PvpBattleView::StartSequenceFinished(ferrox::Ref<GA::GameAction>) {
    if (_cardsSequence)
        _cardsSequence->Start();
}

void PvpBattleView::CardsSequenceEnded(ferrox::Ref<GA::GameAction>) {
    // The state check starts the outro at most once, since both the finish and the terminate event
    // of the cards sequence arrive here.
    if (_outroSequence && _outroSequence->actionState() == GA::ActionState::Created)
        _outroSequence->Start();
}

void PvpBattleView::OutroFinished(ferrox::Ref<GA::GameAction>) {
    CardsAnimationEnded(_dealtCard);
}

void PvpBattleView::CardButtonClick() {
    if (!_actions)
        return;
    for (std::int32_t i = 0; i < _actions->get_Count(); ++i) {
        const ferrox::Ref<GA::GameAction> action = _actions->get_Item(i);
        // Until the start sequence has reached the reveal, and again once the reveal is over, the
        // action is not running and a tap changes nothing.
        if (action && action->IsRunning())
            action->Complete();
    }
}

void PvpBattleView::SwitchCard(ferrox::Ref<GameObject> newCard) {
    // The old card is destroyed before the new one is stored and activated, so newCard must not be
    // the current card.
    if (_currentCard)
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(_currentCard.Get());
    _currentCard = std::move(newCard);
    if (_currentCard)
        _currentCard->SetActive(true);
}

void PvpBattleView::CardsAnimationEnded(ferrox::Ref<GameObject> o) {
    SwitchCard(nullptr);
    // The handler comes off while the button still exists; the card that holds it is destroyed
    // just below.
    if (_cardButton && _cardButtonClick)
        EventDelegate::Remove(_cardButton->OnClickList().Get(), _cardButtonClick.Get());
    _cardButton = nullptr;
    _cardButtonClick = nullptr;
    if (o)
        OndraEngine::Object::Destroy(o.Get());
    _dealtCard = nullptr;
    _dealtCardView = nullptr;
    _actions = nullptr;
    const ferrox::Ref<IPvpBattleViewModel> vm = get_viewModel();
    // The current value is read instead of one saved at the start, because it may have changed
    // while the card was playing.
    if (EscapeButton && vm)
        EscapeButton->set_isEnabled(vm->isLeaveButtonEnabled()->get_value());
    ActivateBlocker(InputBlocker, false);
    if (CurvesBackgroundIn)
        CurvesBackgroundIn->get_gameObject()->SetActive(false);
    // The view has cleaned itself up by now, even without a view model.
    if (!vm)
        return;
    // The flag falls before the report, so whatever the view model does in OnCardsAnimationEnded
    // finds no card in play and the fields cleared.
    vm->cardsAnimationRunning()->set_value(false);
    vm->OnCardsAnimationEnded();
}

// The two factory delegates are classes of their own and are registered along with the view that
// holds them in its fields.
void RegisterPvpBattleViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GearGroupViewFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<AgentGroupViewFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpBattleView>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
