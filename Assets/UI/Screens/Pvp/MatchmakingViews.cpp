/*
 * Connects the matchmaking screen's widgets to their view models: each Wire override binds
 * readable values to Show methods, which write the labels, sprites, groups and buttons. The screen
 * also serves two collection bindings: a create method takes a view from an injected factory, puts
 * it under a grid and assigns its view model, a place method names it by position, a remove method
 * destroys it, and a changed method lays the grid out again. The fade-in delay and the item
 * counter live on the screen and carry over from one opponent item to the next. The factories must
 * be set before the first item is created.
 */
#include "UI/Screens/Pvp/MatchmakingViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace Bindings = UIIoC::Common::Views::Bindings;
using OndraEngine::GameObject;

VORN_DESCRIBE_SHELL_DELEGATE(MatchmakingOpponentViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(MatchmakingRankViewFactory)

namespace {

// Ties one readable value to a Show function. The view is the bound target of the action, so the
// function needs no captures and can be a plain pointer; callers put a unary plus before the
// lambda to force that conversion.
template <class V, class T> void Bind(V& view, Readable<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

// The same for two values shown together, so that a text built from both is written by a single
// call.
template <class V, class A, class B>
void Bind(V& view, Readable<A> a, Readable<B> b, void (*show)(V*, A, B)) {
    view.AddBinding(Bindings::ReadableBinding<A, B>::New(
        System::Action<A, B>::Bind(ferrox::Ref<V>(&view), show), std::move(a), std::move(b)));
}

// A null string becomes an empty one, so the texts concatenated below need no null check.
std::string Utf8(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

std::string Str(const char* key) {
    return Utf8(Localization::Strings::GetString(key));
}

// Skips a label that is not assigned, as SetSprite and SetActive do for theirs, so one missing
// widget does not keep the others from being filled.
void SetText(const ferrox::Ref<UILabel>& label, const std::string& text) {
    if (label)
        label->set_text(ferrox::NewString(text));
}

void SetSprite(const ferrox::Ref<UISprite>& sprite, ferrox::StringRef name) {
    if (sprite)
        sprite->set_spriteName(std::move(name));
}

void SetActive(const ferrox::Ref<GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}

// The widget kit's put-under: under the parent at its origin, unrotated, at unit scale, in the
// parent's layer.
void PutUnder(GameObject* child, GameObject* parent) {
    ferrox::Ref<OndraEngine::Transform> t = child->get_transform();
    // Parent first: the local position, rotation and scale set afterwards are relative to the new
    // parent and overwrite whatever the prefab carried.
    t->SetParent(parent->get_transform().Get(), false);
    t->set_localPosition(OndraEngine::Vector3(0.0f, 0.0f, 0.0f));
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale(OndraEngine::Vector3(1.0f, 1.0f, 1.0f));
    NGUITools::SetLayer(child, parent->get_layer());
}

// The format must take exactly one int: "%03d" turns 7 into 007. Sixteen characters are enough for
// the patterns used here, since the longest result is the eleven characters of -2147483648 plus
// the terminator.
std::string Digits(const char* format, std::int32_t index) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<int>(index));
    return text;
}

// Deactivated and detached first, so the grid lays out without it at once.
void Drop(GameObject* go) {
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr, false);
}

} // namespace

ferrox::StringRef LiteralUpper(const ferrox::StringRef& text) {
    // Null gives an empty string object, not null, so the label is cleared.
    if (!text)
        return ferrox::NewString("");
    // Upper-casing comes before escaping, so the case change cannot touch what EscapeMarkup puts
    // in.
    ferrox::StringRef upper = System::Strings::ToUpperInvariant(text.Get());
    return ferrox::NewStringUtf16(UI::Widgets::EscapeMarkup(upper->View()));
}

// ---- an opponent

FERROX_DESCRIBE(PvpOpponentItemView) {
    VORN_PVPOPPONENTITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Binds the view model's values to the Show methods and the buttons to its commands. The view
// model has to be assigned already, as vm is used without a check.
void PvpOpponentItemView::Wire() {
    const ferrox::Ref<IPvpOpponentItemViewModel> vm = get_viewModel();
    using V = PvpOpponentItemView;
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { v->ShowName(std::move(s)); });
    Bind<V, std::int32_t>(
        *this, vm->trainingLevel(), +[](V* v, std::int32_t n) { v->ShowTrainingLevel(n); });
    Bind<V, std::int32_t>(
        *this, vm->level(), +[](V* v, std::int32_t n) { v->ShowLevel(n); });
    Bind<V, ferrox::StringRef>(
        *this, vm->rankIcon(), +[](V* v, ferrox::StringRef s) { v->ShowRank(std::move(s)); });
    Bind<V, std::int32_t>(
        *this, vm->allies(), +[](V* v, std::int32_t n) { v->ShowAllies(n); });
    Bind<V, ferrox::StringRef>(
        *this, vm->classIcon(), +[](V* v, ferrox::StringRef s) { v->ShowClass(std::move(s)); });
    Bind<V, bool>(
        *this, vm->isInAlliance(), +[](V* v, bool b) { v->ShowInAlliance(b); });
    Bind<V, std::int32_t>(
        *this, vm->index(), +[](V* v, std::int32_t n) { v->ShowIndex(n); });
    // The pictures come through the injected factories. A missing factory, or one that returns no
    // binding, adds nothing for its texture; the other picture is not affected.
    if (_iconbindingfactory)
        if (auto binding =
                _iconbindingfactory->Invoke(vm->photo().Object(), Photo, ferrox::NewString("head")))
            AddBinding(std::move(binding));
    if (_backgroundBindingFactory)
        if (auto binding = _backgroundBindingFactory->Invoke(
                vm->photoBackground().Object(), PhotoBackground, ferrox::NewString("head")))
            AddBinding(std::move(binding));
    Bind<V, bool>(
        *this, vm->isDuelButtonEnabled(), +[](V* v, bool b) { v->ShowDuelEnabled(b); });
    Bind<V, bool>(
        *this, vm->isSocialButtonEnabled(), +[](V* v, bool b) { v->ShowSocialEnabled(b); });
    // The action is bound to the view model, not to this view, so a click goes straight to
    // StartSolo.
    if (StartSoloButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            StartSoloButton, System::Action<>::Create<&IPvpOpponentItemViewModel::StartSolo>(vm)));
    if (StartSocialButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            StartSocialButton,
            System::Action<>::Create<&IPvpOpponentItemViewModel::StartSocial>(vm)));
}

// Does not use SetText, because LiteralUpper already returns a runtime string. Brackets in a
// nickname are escaped there and do not act as colour codes.
void PvpOpponentItemView::ShowName(ferrox::StringRef name) {
    if (NameLabel)
        NameLabel->set_text(LiteralUpper(name));
}
void PvpOpponentItemView::ShowTrainingLevel(std::int32_t level) {
    SetText(TrainingLevelLabel, std::to_string(level));
}
void PvpOpponentItemView::ShowLevel(std::int32_t level) {
    // Six hex digits in brackets open a colour and [-] ends it. Level 12 with LVL as the localized
    // word gives [FFC900]LVL:[-] 12: the word and the colon are coloured, the number keeps the
    // label's own colour.
    SetText(LevelLabel, "[FFC900]" + Str("IDS_LVL") + ":[-] " + std::to_string(level));
}
void PvpOpponentItemView::ShowRank(ferrox::StringRef icon) {
    SetSprite(RankIcon, std::move(icon));
}
void PvpOpponentItemView::ShowAllies(std::int32_t allies) {
    SetText(AlliesLabel, "[00FFFF][b]" + Str("IDS_ALLIES") + ":[/b][-] " + std::to_string(allies));
}
void PvpOpponentItemView::ShowClass(ferrox::StringRef icon) {
    SetSprite(ClassSprite, std::move(icon));
}
// The two groups are opposites: when both are assigned, exactly one of them is on for either
// value.
void PvpOpponentItemView::ShowInAlliance(bool inAlliance) {
    SetActive(InAllianceGroup, inAlliance);
    SetActive(NotInAllianceGroup, !inAlliance);
}
// Index 3 gives 03PvpDuelButton_ArrowDummy. The tutorial depends on this text, so the padding and
// the suffix have to stay as they are.
void PvpOpponentItemView::ShowIndex(std::int32_t index) {
    // The tutorial's arrow finds the duel button of an item by this name.
    if (ArrowDummy)
        ArrowDummy->set_name(
            ferrox::NewString(Digits("%02d", index) + "PvpDuelButton_ArrowDummy").Get());
}
void PvpOpponentItemView::ShowDuelEnabled(bool enabled) {
    if (StartSoloButton)
        StartSoloButton->set_isEnabled(enabled);
}
void PvpOpponentItemView::ShowSocialEnabled(bool enabled) {
    if (StartSocialButton)
        StartSocialButton->set_isEnabled(enabled);
}

// ---- a rank

FERROX_DESCRIBE(PvpRankItemView){VORN_PVPRANKITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Builds the six digits of a label colour code; alpha is dropped. A colour of 1, 0.5, 0 gives
// FF7F00, since 127.5 is cut to 127. The channels have to lie between 0 and 1: 1.1 would print the
// three digits 118.
std::string PvpRankItemView::ColorToHex(OndraEngine::Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<int>(color.r * 255.0f),
                  static_cast<int>(color.g * 255.0f), static_cast<int>(color.b * 255.0f));
    return text;
}

OndraEngine::Color PvpRankItemView::GetStateColor(State state) {
    switch (state) {
    case State::NotAchieved:
        return NotAchievedColor;
    case State::Current:
        return CurrentColor;
    case State::Achieved:
        return AchievedColor;
    }
    // Reached only when no case matched, because each case returns. The number goes into the
    // message, as such a value has no name.
    ferrox::Throw<System::NotImplementedException>("State " +
                                                   std::to_string(static_cast<int>(state)));
}

void PvpRankItemView::Wire() {
    const ferrox::Ref<IPvpRankItemViewModel> vm = get_viewModel();
    using V = PvpRankItemView;
    Bind<V, ferrox::StringRef>(
        *this, vm->battleRankIcon(), +[](V* v, ferrox::StringRef s) { v->ShowIcon(std::move(s)); });
    Bind<V, std::int32_t>(
        *this, vm->influence(), +[](V* v, std::int32_t n) { v->ShowInfluence(n); });
    // Name, count and rarity make up one line of text, so they are bound as a group of three; the
    // Bind helpers above stop at two values.
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, std::int32_t, Rarity>::New(
        System::Action<ferrox::StringRef, std::int32_t, Rarity>::Bind(
            ferrox::Ref<V>(this),
            [](V* v, ferrox::StringRef name, std::int32_t count, Rarity rarity) {
                v->ShowReward(std::move(name), count, rarity);
            }),
        vm->itemName(), vm->numerOfItems(), vm->itemRarity()));
    Bind<V, bool>(
        *this, vm->hasReward(), +[](V* v, bool b) { v->ShowHasReward(b); });
    Bind<V, State>(
        *this, vm->state(), +[](V* v, State s) { v->ShowState(s); });
}

void PvpRankItemView::ShowIcon(ferrox::StringRef icon) {
    SetSprite(RankIcon, std::move(icon));
}
void PvpRankItemView::ShowInfluence(std::int32_t influence) {
    SetText(InfluenceLabel, std::to_string(influence));
}
// Writes the count in a fixed colour and the upper-cased name in the colour of its rarity. Three
// of an item called medkit, with white for its rarity, give [00FFFF]3×[-][FFFFFF]MEDKIT[-]. A null
// name leaves the count with nothing after it.
void PvpRankItemView::ShowReward(ferrox::StringRef name, std::int32_t count, Rarity rarity) {
    const OndraEngine::Color color =
        _rarityToColor ? _rarityToColor->Invoke(rarity) : OndraEngine::Color(1, 1, 1, 1);
    const std::string upper = name ? Utf8(System::Strings::ToUpperInvariant(name.Get())) : "";
    SetText(RewardLabel, "[00FFFF]" + std::to_string(count) + "\u00D7[-][" + ColorToHex(color) +
                             "]" + upper + "[-]");
}
// Switches the label's whole object, so a rank without a reward shows nothing, whatever ShowReward
// last wrote.
void PvpRankItemView::ShowHasReward(bool hasReward) {
    if (RewardLabel)
        RewardLabel->get_gameObject()->SetActive(hasReward);
}
void PvpRankItemView::ShowState(State state) {
    if (BackgroundSprite)
        BackgroundSprite->set_color(GetStateColor(state));
    // The half alpha sets off a rank that is not achieved; current and achieved ranks differ only
    // in their background colour.
    if (RankIcon)
        RankIcon->set_alpha(state == State::NotAchieved ? 0.5f : 1.0f);
}

// ---- the screen

FERROX_DESCRIBE(MatchmakingView) {
    VORN_MATCHMAKINGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateOpponentItem);
    FERROX_METHOD(builder, CreateRankItem);
}

void MatchmakingView::Wire() {
    // The collection callbacks below are bound to this reference to the screen.
    const ferrox::Ref<MatchmakingView> self(this);
    const ferrox::Ref<IMatchmakingViewModel> vm = get_viewModel();
    using V = MatchmakingView;
    // The tab value is tied to the toggles only when both exist, as the map gets one toggle for
    // each tab.
    if (OpponentsToggle && InfluenceToggle) {
        using Map = Bindings::UIToggleBinding<Tab>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        toggles->set_Item(Tab::Opponents, OpponentsToggle);
        toggles->set_Item(Tab::Influence, InfluenceToggle);
        AddBinding(Bindings::UIToggleBinding<Tab>::Create(vm->tab(), toggles));
    }
    Bind<V, bool>(
        *this, vm->isInfluenceTabLocked(), +[](V* v, bool b) { v->ShowTabLock(b); });
    // The tab is bound a second time here: the toggle binding deals with the two toggles, this one
    // with the content groups and the scroll position.
    Bind<V, Tab>(
        *this, vm->tab(), +[](V* v, Tab t) { v->ShowTab(t); });
    Bind<V, bool>(
        *this, vm->isScrollEnabled(), +[](V* v, bool b) { v->ShowScrollEnabled(b); });
    Bind<V, bool>(
        *this, vm->isHelpButtonVisible(), +[](V* v, bool b) { v->ShowHelpVisible(b); });
    Bind<V, ferrox::StringRef>(
        *this, vm->rankIcon(), +[](V* v, ferrox::StringRef s) { v->ShowRankIcon(std::move(s)); });
    Bind<V, std::int32_t>(
        *this, vm->wins(), +[](V* v, std::int32_t n) { v->ShowWins(n); });
    Bind<V, std::int32_t>(
        *this, vm->losses(), +[](V* v, std::int32_t n) { v->ShowLosses(n); });
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->influence(), vm->influenceMax(),
        +[](V* v, std::int32_t n, std::int32_t max) { v->ShowInfluence(n, max); });
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->finishingMovesPerformed(), vm->timesBeingFinishingMoveVictim(),
        +[](V* v, std::int32_t p, std::int32_t s) { v->ShowFinishingMoves(p, s); });
    using OpponentBinding =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IPvpOpponentItemViewModel>,
                                              ferrox::Ref<PvpOpponentItemView>>;
    // The screen supplies the steps for the list: make a view for a view model, put it at an
    // index, take it away, and lay the grid out after a change.
    AddBinding(OpponentBinding::Create(
        vm->opponents(), OpponentBinding::Factory::Create<&V::CreateOpponentItem>(self),
        OpponentBinding::Placer::Create<&V::PlaceOpponent>(self),
        OpponentBinding::Remover::Create<&V::RemoveOpponent>(self),
        System::Action<>::Create<&V::OpponentsChanged>(self)));
    using RankBinding = Bindings::ObservableCollectionBinding<ferrox::Ref<IPvpRankItemViewModel>,
                                                              ferrox::Ref<PvpRankItemView>>;
    AddBinding(RankBinding::Create(vm->ranks(),
                                   RankBinding::Factory::Create<&V::CreateRankItem>(self),
                                   RankBinding::Placer::Create<&V::PlaceRank>(self),
                                   RankBinding::Remover::Create<&V::RemoveRank>(self),
                                   System::Action<>::Create<&V::RanksChanged>(self)));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IMatchmakingViewModel::ShowHelp>(vm)));
}

// Makes one opponent item and starts its fade-in if it is among the first five. Its name and index
// are left to PlaceOpponent.
ferrox::Ref<PvpOpponentItemView>
MatchmakingView::CreateOpponentItem(ferrox::Ref<IPvpOpponentItemViewModel> vm) {
    // A factory that was not set or a grid that is not assigned stops here, before a view is made
    // that would have no place to go.
    if (!_opponentItemViewFactory || !OpponentsGrid)
        ferrox::RaiseNullReference();
    ferrox::Ref<PvpOpponentItemView> item = _opponentItemViewFactory->Invoke();
    if (!item)
        ferrox::RaiseNullReference();
    // Parented before the view model is assigned, so the item already sits in the grid, in the
    // right layer, when its values arrive.
    PutUnder(item->get_gameObject().Get(), OpponentsGrid->get_gameObject().Get());
    item->set_viewModel(std::move(vm));
    // Only the first five items the screen makes fade in, each a little after the one before.
    if (_firstIndices > 4) {
        // The count goes on rising and is not set back here, so items made after a later change of
        // the list appear without the fade.
        ++_firstIndices;
        return item;
    }
    UIAnimationCurvesBase* curves[] = {item->AlphaCurve.Get(), item->PositionCurve.Get(),
                                       item->BrightnessCurve.Get()};
    for (UIAnimationCurvesBase* curve : curves)
        if (curve) {
            // The elements are collected first, so that moving the curve to time 0 has something
            // to act on. The item then waits out its delay in the starting pose.
            curve->CollectElements();
            curve->SetRelativeTime(0.0f);
        }
    for (UIAnimationCurvesBase* curve : curves)
        if (curve)
            curve->Delay = GridItemAnimationDelay;
    // The delays are all written before the first curve is played, so the three curves start from
    // the same wait.
    for (UIAnimationCurvesBase* curve :
         {item->AlphaCurve.Get(), item->BrightnessCurve.Get(), item->PositionCurve.Get()})
        if (curve)
            curve->Play(1);
    // From the constructor's 1.0, the five items get delays of 1.0, 1.1, 1.2, 1.3 and 1.4. An item
    // without any curves still uses up its step.
    GridItemAnimationDelay += 0.1f;
    ++_firstIndices;
    return item;
}

// Takes the same path as an opponent item, but without the fade-in and its counter.
ferrox::Ref<PvpRankItemView>
MatchmakingView::CreateRankItem(ferrox::Ref<IPvpRankItemViewModel> vm) {
    if (!_rankItemViewFactory || !RanksGrid)
        ferrox::RaiseNullReference();
    ferrox::Ref<PvpRankItemView> item = _rankItemViewFactory->Invoke();
    if (!item)
        ferrox::RaiseNullReference();
    PutUnder(item->get_gameObject().Get(), RanksGrid->get_gameObject().Get());
    item->set_viewModel(std::move(vm));
    return item;
}

void MatchmakingView::PlaceOpponent(ferrox::Ref<PvpOpponentItemView> view, std::int32_t index) {
    // Index 7 gives 007. The padding makes name order equal to list order up to 999: 002 sorts
    // before 010, while a bare 2 would sort after 10.
    view->get_gameObject()->set_name(ferrox::NewString(Digits("%03d", index)).Get());
    // The view model is told the position too; its index value is bound to ShowIndex, which names
    // the arrow's object.
    if (auto vm = view->get_viewModel())
        vm->SetIndex(index);
}

// Only the object's name carries a rank's position; its view model is not told.
void MatchmakingView::PlaceRank(ferrox::Ref<PvpRankItemView> view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(Digits("%03d", index)).Get());
}

void MatchmakingView::RemoveOpponent(ferrox::Ref<PvpOpponentItemView> view, std::int32_t) {
    // The view may already have been destroyed by other means, and its game object must not be
    // touched then.
    if (!OndraEngine::IsAlive(view))
        return;
    // This reference keeps the object at hand through Drop and for the destroy call after it.
    ferrox::Ref<GameObject> go = view->get_gameObject();
    Drop(go.Get());
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

void MatchmakingView::RemoveRank(ferrox::Ref<PvpRankItemView> view, std::int32_t) {
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<GameObject> go = view->get_gameObject();
    Drop(go.Get());
    // Ranks use the engine's own Destroy, while opponent items go through the view framework's.
    OndraEngine::Object::Destroy(go.Get(), 0.0f);
}

// The grid is laid out before the scroll view is reset, so the reset works with the rows' new
// positions.
void MatchmakingView::OpponentsChanged() {
    if (OpponentsGrid)
        OpponentsGrid->Reposition();
    // A list that arrives after the tab's reset (the search answered a frame later) would rest
    // where its reset over no rows left it, its rows cut by the window: it starts at its
    // beginning.
    if (OpponentsGrid && ScrollView)
        ScrollView->ResetPosition();
}

// Lays out the grid only; unlike for opponents, the scroll position is left alone.
void MatchmakingView::RanksChanged() {
    if (RanksGrid)
        RanksGrid->Reposition();
}

// Acts on the toggle alone: a lock that arrives while the influence tab is open does not switch
// away from it.
void MatchmakingView::ShowTabLock(bool locked) {
    if (InfluenceToggle)
        InfluenceToggle->set_enabled(!locked);
}

// Shows the chosen tab's group and hides the other. The scroll reset is scheduled, not made at
// once, so it runs after the groups have been switched; an inactive screen schedules none.
void MatchmakingView::ShowTab(Tab tab) {
    SetActive(OpponentsGroup, tab == Tab::Opponents);
    SetActive(InfluenceGroup, tab == Tab::Influence);
    if (NGUITools::GetActive(get_gameObject().Get()))
        Schedule(1, System::Action<>::Create<&MatchmakingView::ResetScroll>(
                        ferrox::Ref<MatchmakingView>(this)));
}

void MatchmakingView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

void MatchmakingView::ShowScrollEnabled(bool enabled) {
    if (ScrollView)
        ScrollView->set_enabled(enabled);
}

// Works on the button's object, so the button disappears instead of staying visible but disabled.
void MatchmakingView::ShowHelpVisible(bool visible) {
    if (HelpButton)
        HelpButton->get_gameObject()->SetActive(visible);
}

void MatchmakingView::ShowRankIcon(ferrox::StringRef icon) {
    SetSprite(RankSprite, std::move(icon));
}

void MatchmakingView::ShowWins(std::int32_t wins) {
    // No space follows the colon here, unlike in the level and allies texts: 5 with WINS as the
    // localized word reads WINS:5.
    SetText(WinsLabel, "[05F08F]" + Str("IDS_WINS") + ":[-]" + std::to_string(wins));
}

void MatchmakingView::ShowLosses(std::int32_t losses) {
    SetText(LossesLabel, "[FA172C]" + Str("IDS_LOSSES") + ":[-]" + std::to_string(losses));
}

// Influence 30 of 120 writes 30/120 and sets the bar to 0.25. With a maximum of 0 the text reads
// 30/0. The casts matter: integer division would give 0 for any value below the maximum.
void MatchmakingView::ShowInfluence(std::int32_t influence, std::int32_t influenceMax) {
    SetText(InfluenceLabel, std::to_string(influence) + "/" + std::to_string(influenceMax));
    // No next need to measure against: the bar shows full rather than dividing by zero.
    if (InfluenceBar)
        InfluenceBar->set_value(influenceMax > 0 ? static_cast<float>(influence) /
                                                       static_cast<float>(influenceMax)
                                                 : 1.0f);
}

// Both counts share one label, split by the newline, which is why Wire binds them as a pair.
void MatchmakingView::ShowFinishingMoves(std::int32_t performed, std::int32_t suffered) {
    SetText(FinishingMovesLabel, "[00FFFF]" + Str("IDS_FINISHING_MOVES_PERFORMED") + ":[-] [b]" +
                                     std::to_string(performed) + "[/b]\n[00FFFF]" +
                                     Str("IDS_VICTIM_OF_FINISHING_MOVES") + ":[-] [b]" +
                                     std::to_string(suffered) + "[/b]");
}

// A view or shell delegate added to this file needs a line here as well as its describe block.
void RegisterMatchmakingViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PvpOpponentItemView>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpRankItemView>(image, kPvpNamespace);
    ferrox::RegisterClass<MatchmakingView>(image, kPvpNamespace);
    ferrox::RegisterClass<MatchmakingOpponentViewFactory>(image, kPvpNamespace);
    ferrox::RegisterClass<MatchmakingRankViewFactory>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
