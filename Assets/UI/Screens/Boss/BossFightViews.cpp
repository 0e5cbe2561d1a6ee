/*
 * Binds the boss fight's data to widgets and plays the feedback of a hit. Wire connects texts,
 * pictures, sliders, buttons and the item collection to the view model; the collection gets its
 * rows from CreateItem, which picks a leaderboard row or a log line by the item's type. Taps go to
 * the view model, whose OnHit event comes back and plays a strike, a change of delays and a fade
 * on one shared set of curves. Some status changes also call back into the view model. Setup must
 * supply the picture factories before a view model is set.
 */
#include "UI/Screens/Boss/BossFightViews.h"

#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/Infusions/InfusionOutcome.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Boss/BossNames.h"
#include "UI/Screens/Boss/BossViewParts.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Random.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
using namespace ViewParts;
using Services::BossTypes::InfusionStatus;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// A missing group is left out, so a screen without one of the explosions still plays the rest of
// the strike.
void AddGroup(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesGroup>& group) {
    if (group)
        accord.Add(GA::ActionCurvesGroup::New(group, 1));
}

void ResetGroup(const ferrox::Ref<UIAnimationCurvesGroup>& group) {
    if (!group)
        return;
    // The elements are gathered first, so that the rewind has something to act on. OnHit later
    // rewinds the groups without gathering again and relies on Wire having come through here.
    group->CollectElements();
    group->SetRelativeTime(0.0f);
}

// Draws x (from -3 to 5) before y (from 0 to 5), in that order whatever the compiler's order of
// argument evaluation, so that one seed always places the hit alike.
void PlaceAtRandom(const ferrox::Ref<UITexture>& widget, float stepX) {
    // The upper bound is exclusive, so x takes nine values. With a step of 50 the offset runs from
    // -150 to 250, with a step of 75 from -225 to 375.
    const std::int32_t x = OndraEngine::Random::RangeInt(-3, 6);
    const std::int32_t y = OndraEngine::Random::RangeInt(0, 6);
    // Tested only after both draws, so a missing widget uses up its two random numbers as well and
    // the widgets placed after it land where they would have anyway. The height runs from 350 to
    // 600 in steps of 50.
    if (widget)
        widget->get_transform()->set_localPosition(OndraEngine::Vector3(
            static_cast<float>(x) * stepX, static_cast<float>(y) * 50.0f + 350.0f, 0.0f));
}

} // namespace

// ---- a leaderboard entry

FERROX_DESCRIBE(BossFightMemberItemView){VORN_BOSSFIGHTMEMBERITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<BossFightMemberItemView> BossFightMemberItemView::Setup(
    ferrox::Ref<VORN_BOSS_ICONS> icons) {
    // Wire passes this factory to BindPicture, so it must be stored before the view model is set;
    // CreateItem keeps to that order.
    _iconBindingFactory = std::move(icons);
    return ferrox::Ref<BossFightMemberItemView>(this);
}

void BossFightMemberItemView::Wire() {
    using V = BossFightMemberItemView;
    const ferrox::Ref<IBossFightMemberItemViewModel> vm = get_viewModel();
    // The unary plus turns the lambda into a plain function pointer. It can capture nothing, so
    // the view comes in as the argument v.
    Bind<V, std::int32_t>(
        *this, vm->position(),
        +[](V* v, std::int32_t n) { SetText(v->position, std::to_string(n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->nickname(),
        +[](V* v, ferrox::StringRef s) { SetText(v->nickname, LiteralUpper(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->alliance(), +[](V* v, ferrox::StringRef s) {
            const std::string text = Literal(s);
            // A fighter without an alliance has the label switched off, and a later non-empty name
            // switches it on again. The text is set in both cases, so no old name stays behind.
            SetActive(v->alliance.Get(), !text.empty());
            SetText(v->alliance, text);
        });
    Bind<V, std::int32_t>(
        *this, vm->level(), +[](V* v, std::int32_t n) {
            // Level 1 is shown as blank: 1 gives an empty label, 2 gives "2".
            SetText(v->level, n == 1 ? std::string() : std::to_string(n));
        });
    Bind<V, std::int64_t>(
        *this, vm->points(), +[](V* v, std::int64_t n) { SetText(v->points, std::to_string(n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->rankIcon(), +[](V* v, ferrox::StringRef s) { SetSprite(v->rankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->agentClassIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->agentClassIcon, s); });
    Bind<V, std::int32_t>(
        *this, vm->agentLevel(),
        +[](V* v, std::int32_t n) { SetText(v->agentLevel, std::to_string(n)); });
    // The factory is the one BossFightView was given and handed down, so rows and target share it.
    // They differ in the last argument, "head" here and "bfight" for the target.
    BindPicture(*this, _iconBindingFactory, vm->agentIcon().Object(), agentIcon, "head");
}

// ---- a battle-log line

FERROX_DESCRIBE(BossFightLogItemView) {
    VORN_BOSSFIGHTLOGITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BossFightLogItemView::ShowTexts(ferrox::StringRef player, ferrox::StringRef target,
                                     std::int32_t bossDamage, std::int32_t playerDamage) {
    // Escaped once and used in both texts, since the nickname appears in each.
    const std::string nick = Literal(player);
    SetText(attackedLabel,
            Utf8(Localization::Strings::GetStringFormat(
                "IDS_BOSS_LOG_ATTACK", {nick, Utf8(target), std::to_string(bossDamage)})));
    SetText(receivedLabel, Utf8(Localization::Strings::GetStringFormat(
                               "IDS_BOSS_LOG_ANSWER", {nick, std::to_string(playerDamage)})));
}

void BossFightLogItemView::Wire() {
    using V = BossFightLogItemView;
    using Texts =
        Bindings::ReadableBinding<ferrox::StringRef, ferrox::StringRef, std::int32_t, std::int32_t>;
    const ferrox::Ref<IBossFightLogItemViewModel> vm = get_viewModel();
    // One binding over all four values, because the two texts overlap in the nickname: whichever
    // value changes, both are rebuilt together and cannot disagree.
    AddBinding(Texts::New(System::Action<ferrox::StringRef, ferrox::StringRef, std::int32_t,
                                         std::int32_t>::Create<&V::ShowTexts>(ferrox::Ref<V>(this)),
                          vm->playerName(), vm->targetName(), vm->bossDamage(),
                          vm->playerDamage()));
    Bind<V, std::int32_t>(
        *this, vm->time(), +[](V* v, std::int32_t s) { SetText(v->timeLabel, TimeSpanText(s)); });
}

// ---- the fight

FERROX_DESCRIBE(BossFightView) {
    VORN_BOSSFIGHTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnHit);
    // Like OnHit above and the two below, this is a parameterless method that the view hands out
    // as a System::Action<> delegate.
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ResetScroll);
    FERROX_METHOD(builder, SetFadeOutDelays);
}

using FightRef = ferrox::Ref<BossFightView>;

ferrox::Ref<BossFightView> BossFightView::Setup(ferrox::Ref<VORN_BOSS_ICONS> icons,
                                                ferrox::Ref<VORN_BOSS_BACKS> backgrounds) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    return FightRef(this);
}

std::int32_t BossFightView::CreatedLeaderboardEntries() const {
    // RemoveItem does not take a row out of _items, so this counts the rows created so far, not
    // those on screen. Log lines are not counted.
    return _items ? _items->Count() : 0;
}

void BossFightView::Wire() {
    using V = BossFightView;
    const FightRef self(this);
    const ferrox::Ref<IBossFightViewModel> vm = get_viewModel();
    if (!_items)
        _items = BossFightMemberViews::New();
    // The binding needs both toggles: with one missing, neither is bound and the other parts of
    // the screen still work.
    if (leaderboardButton && operationLogButton) {
        using Map = Bindings::UIToggleBinding<BossFightFolder>::Map;
        ferrox::Ref<Map> toggles = Map::New();
        toggles->set_Item(BossFightFolder::LeaderBoeard, leaderboardButton);
        toggles->set_Item(BossFightFolder::BattleLog, operationLogButton);
        AddBinding(Bindings::UIToggleBinding<BossFightFolder>::Create(vm->folder(), toggles));
    }
    BindPicture(*this, _iconBindingFactory, vm->targetIcon().Object(), icon, "bfight");
    BindPicture(*this, _backgroundBindingFactory, vm->background().Object(), background, "dossier");
    Bind<V, ferrox::StringRef>(
        *this, vm->targetClassIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->iconClass, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->targetName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->targetNameText, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->timeLeft(), +[](V* v, std::int32_t s) { SetText(v->timerText, BossClock(s)); });
    // Bound as a pair, so the text is rebuilt when either number changes.
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->curParticipate(), vm->maxParticipate(),
        +[](V* v, std::int32_t c, std::int32_t m) { v->ShowParticipation(c, m); });
    Bind<V, float>(
        *this, vm->progress(), +[](V* v, float p) { v->ShowProgress(p); });
    Bind<V, std::int32_t>(
        *this, vm->hitPointsGain(), +[](V* v, std::int32_t n) {
            SetText(v->AttackPoints, "+" + std::to_string(n) + " " + Str("IDS_POINTS"));
        });
    Bind<V, std::int32_t>(
        *this, vm->hitDamageDealt(), +[](V* v, std::int32_t n) {
            SetText(v->AttackDamage, std::to_string(n) + " " + Str("IDS_DAMAGE"));
        });
    Bind<V, std::int32_t, std::int32_t>(
        *this, vm->curTargetHP(), vm->maxTargetHP(),
        +[](V* v, std::int32_t c, std::int32_t m) { v->ShowTargetHP(c, m); });
    // This binding also drives the fight's end: OnStatusChanged calls Fail, Close or CollectReward
    // on the view model for three of the statuses.
    Bind<V, InfusionStatus>(
        *this, vm->status(), +[](V* v, InfusionStatus s) { v->OnStatusChanged(s); });
    Bind<V, bool>(
        *this, vm->isLastTarget(),
        +[](V* v, bool last) { SetActive(v->changeTargetButtons, !last); });
    BindButton<IBossFightViewModel, &IBossFightViewModel::NextTarget>(*this, nextTargetButton, vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::PrevTarget>(*this, prevTargetButton, vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::Settings>(*this, settingsButton, vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::Rewards>(*this, rewardButton, vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::Attack>(*this, attackButton, vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::ChooseAction>(*this, chooseActionButton,
                                                                        vm);
    BindButton<IBossFightViewModel, &IBossFightViewModel::ShowHelp>(*this, HelpButton, vm);
    using Items =
        Bindings::ObservableCollectionBinding<ferrox::Ref<IBossFightItemViewModel>, ObjectRef>;
    // PlaceItem only names a row; laying the table out is left to Reposition, the last delegate
    // given here.
    AddBinding(Items::Create(vm->items(), Items::Factory::Create<&V::CreateItem>(self),
                             Items::Placer::Create<&V::PlaceItem>(self),
                             Items::Remover::Create<&V::RemoveItem>(self),
                             System::Action<>::Create<&V::Reposition>(self)));
    // Lays the rows out first and resets the scroll position after that, since the scroll has to
    // work from the finished layout. Restart comes once both calls are in the list.
    if (delayDelegateCall) {
        delayDelegateCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayDelegateCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayDelegateCall->Restart();
    }
    // Has to follow the items binding: it animates the rows that CreateItem has put into _items by
    // now, and rows created later get no entrance.
    BuildAnimation();
    // Brings the hit's curves to their start, so that labels and shot wait in that state for the
    // first hit. The two explosions are groups and go through ResetGroup instead.
    for (UIAnimationCurvesBase* curves :
         {Base(AgentShakeCurve),      Base(DamageLabelAlphaCurve),
          Base(XPLabelAlphaCurve),    Base(PointsLabelAlphaCurve),
          Base(SCLabelAlphaCurve),    Base(DamageLabelPositionCurve),
          Base(XPLabelPositionCurve), Base(PointsLabelPositionCurve),
          Base(SCLabelPositionCurve), Base(DamageLabelWhiteCurve),
          Base(XPLabelWhiteCurve),    Base(PointsLabelWhiteCurve),
          Base(SCLabelWhiteCurve),    Base(DamageLabelScaleCurve),
          Base(XPLabelScaleCurve),    Base(PointsLabelScaleCurve),
          Base(SCLabelScaleCurve),    Base(ShotPositionCurve),
          Base(ShotAlphaCurve),       Base(ShotScaleCurve)})
        ResetCurves(curves);
    ResetGroup(Explosion01Appear);
    ResetGroup(Explosion02Appear);
    // Kept in a field because Unwire must remove this very delegate. Subscribing is the last step,
    // so a hit finds the curves and groups already reset.
    _hitHandler = System::Action<>::Create<&V::OnHit>(self);
    vm->add_OnHit(_hitHandler);
}

void BossFightView::Unwire() {
    // Set only by Wire and cleared below, so a second Unwire, or one without a Wire, skips this
    // block. The handler is dropped even if the view model is already gone.
    if (_hitHandler) {
        if (ferrox::Ref<IBossFightViewModel> vm = get_viewModel())
            vm->remove_OnHit(_hitHandler);
        _hitHandler = nullptr;
    }
    FerroxBehaviourView::Unwire();
}

void BossFightView::OnStatusChanged(InfusionStatus status) {
    // The controls that make sense only while the fight runs, the timer label among them. The
    // common base type lets buttons and label share one array.
    OndraEngine::Component* actions[] = {settingsButton.Get(), rewardButton.Get(),
                                         attackButton.Get(), chooseActionButton.Get(),
                                         timerText.Get()};
    const ferrox::Ref<IBossFightViewModel> vm = get_viewModel();
    switch (status) {
    case InfusionStatus::Active:
        for (OndraEngine::Component* c : actions)
            SetActive(c, true);
        return;
    case InfusionStatus::Spoiled:
        // The controls go before the view model is told, so the player cannot tap them while Fail
        // does its work. Beaten keeps the same order.
        for (OndraEngine::Component* c : actions)
            SetActive(c, false);
        if (vm)
            vm->Fail();
        return;
    // The screen is about to close, so the controls are left as they are.
    case InfusionStatus::ToBeRemoved:
        if (vm)
            vm->Close();
        return;
    case InfusionStatus::Beaten:
        for (OndraEngine::Component* c : actions)
            SetActive(c, false);
        if (vm)
            vm->CollectReward();
        return;
    // Any other status changes nothing: the controls keep the state the last handled status gave
    // them.
    default:
        return;
    }
}

void BossFightView::ShowParticipation(std::int32_t current, std::int32_t maximum) {
    // The word and the maximum are set small with [sub], so the current count stands out; [-] ends
    // a colour. For 3 of 20 the tail reads 3 in one colour and /20 in the next.
    SetText(participationText, "[05EBEB][sub]" + Str("IDS_PLAYERS") + "[/sub][-] [FFFFFF]" +
                                   std::to_string(current) + "[-][FEDF00][sub]/" +
                                   std::to_string(maximum) + "[/sub][-]");
}

void BossFightView::ShowProgress(float progress) {
    SetText(progressText, PercentText(progress));
    if (progressSlider)
        progressSlider->set_value(progress);
}

void BossFightView::ShowTargetHP(std::int32_t current, std::int32_t maximum) {
    // Stays at a full bar when the maximum is 0, which also avoids the division.
    float fraction = 1.0f;
    // The casts keep the fraction: 250 of 1000 gives 0.25, where integer division would give 0.
    // The clamp turns 1200 of 1000 into 1 and a negative HP into 0.
    if (maximum != 0)
        fraction =
            std::clamp(static_cast<float>(current) / static_cast<float>(maximum), 0.0f, 1.0f);
    if (targetHPSlider)
        targetHPSlider->set_value(fraction);
}

ObjectRef BossFightView::CreateItem(ferrox::Ref<IBossFightItemViewModel> item) {
    if (auto* member = dynamic_cast<IBossFightMemberItemViewModel*>(item.Get())) {
        ferrox::Ref<BossFightMemberItemView> view =
            SpawnView<BossFightMemberItemView>(leaderboardPrefab, itemsRoot.Get());
        // Must come before set_viewModel, because the row's Wire already uses the factory.
        view->Setup(_iconBindingFactory);
        if (!_items)
            _items = BossFightMemberViews::New();
        _items->Add(view);
        view->set_viewModel(ferrox::Ref<IBossFightMemberItemViewModel>(member));
        return view;
    }
    // Log lines are not added to _items, so they take no part in the entrance animation.
    if (auto* line = dynamic_cast<IBossFightLogItemViewModel*>(item.Get())) {
        ferrox::Ref<BossFightLogItemView> view =
            SpawnView<BossFightLogItemView>(logPrefab, itemsRoot.Get());
        view->set_viewModel(ferrox::Ref<IBossFightLogItemViewModel>(line));
        return view;
    }
    // An item of neither kind, or a null one, gets no view. PlaceItem and RemoveItem cope with
    // that, as their casts then yield null.
    return nullptr;
}

void BossFightView::PlaceItem(ObjectRef view, std::int32_t index) {
    // Two digits keep the names in row order when compared as text: "02" sorts before "10", while
    // "2" would sort after it.
    if (auto* component = dynamic_cast<OndraEngine::Component*>(view.Get()))
        component->get_gameObject()->set_name(ferrox::NewString(TwoDigits(index)).Get());
}

void BossFightView::RemoveItem(ObjectRef view, std::int32_t) {
    auto* component = dynamic_cast<OndraEngine::Component*>(view.Get());
    // The engine may have destroyed the object while this reference still exists, for instance
    // with its parent, so being non-null is not enough.
    if (!component || !OndraEngine::IsAlive(ferrox::Ref<OndraEngine::Component>(component)))
        return;
    RemoveEntry(component->get_gameObject().Get());
}

void BossFightView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void BossFightView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

void BossFightView::BuildAnimation() {
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    const std::int32_t count = _items ? _items->Count() : 0;
    // _firstIndices is a field and is not set back, so the limit holds for the view's whole life:
    // counting from 0, it lets four rows through and later ones simply appear.
    for (std::int32_t i = 0; i < count && _firstIndices <= 3; ++i) {
        BossFightMemberItemView* entry = (*_items)[i].Get();
        UIAnimationCurvesBase* position = CurveOf(entry->PositionCurve, entry);
        UIAnimationCurvesBase* white = CurveOf(entry->WhiteCurve, entry);
        for (UIAnimationCurvesBase* curves : {position, white}) {
            ResetCurves(curves);
            SetDelay(curves, ItemAnimationDelay);
        }
        AddCurves(*accord, position, 1);
        AddCurves(*accord, white, 1);
        // Staggers the rows: from the constructor's 0.85 the four start at 0.85, 0.95, 1.05 and
        // 1.15.
        ItemAnimationDelay += 0.1f;
        ++_firstIndices;
    }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(accord);
    sequence->Start();
}

// Runs between strike and fade. The labels leave in the reverse of the order they came, money
// first at 0.75 and damage last at 0.96, in steps of 0.07. The scale curves are left out because
// the fade does not play them.
void BossFightView::SetFadeOutDelays() {
    for (UIAnimationCurvesBase* c :
         {Base(SCLabelAlphaCurve), Base(SCLabelPositionCurve), Base(SCLabelWhiteCurve)})
        SetDelay(c, 0.75f);
    for (UIAnimationCurvesBase* c :
         {Base(PointsLabelAlphaCurve), Base(PointsLabelPositionCurve), Base(PointsLabelWhiteCurve)})
        SetDelay(c, 0.82f);
    for (UIAnimationCurvesBase* c :
         {Base(XPLabelAlphaCurve), Base(XPLabelPositionCurve), Base(XPLabelWhiteCurve)})
        SetDelay(c, 0.89f);
    for (UIAnimationCurvesBase* c :
         {Base(DamageLabelAlphaCurve), Base(DamageLabelPositionCurve), Base(DamageLabelWhiteCurve)})
        SetDelay(c, 0.96f);
}

void BossFightView::OnHit() {
    const ferrox::Ref<IBossFightViewModel> vm = get_viewModel();
    if (!vm)
        return;
    const ferrox::Ref<Services::BossTypes::RewardRef> reward = vm->lastClickReward()->get_value();
    const std::int32_t power = vm->powerCount()->get_value();
    // XP and money are worked out here, at the hit, unlike points and damage, which have bindings.
    // With a power of 3 and a rewardXP of 40 the label reads "+120"; without a reward it reads
    // "+0".
    SetText(XPGained, "+" + std::to_string(reward ? power * reward->rewardXP : 0));
    SetText(SCGained, "+" + std::to_string(reward ? reward->rewardMON * power : 0));

    // The four arrays and the delays below share one index: 0 is damage, 1 XP, 2 points, 3 money.
    // Reordering one of them alone would mix up the labels.
    UIAnimationCurvesBase* alpha[] = {Base(DamageLabelAlphaCurve), Base(XPLabelAlphaCurve),
                                      Base(PointsLabelAlphaCurve), Base(SCLabelAlphaCurve)};
    UIAnimationCurvesBase* position[] = {Base(DamageLabelPositionCurve), Base(XPLabelPositionCurve),
                                         Base(PointsLabelPositionCurve),
                                         Base(SCLabelPositionCurve)};
    UIAnimationCurvesBase* white[] = {Base(DamageLabelWhiteCurve), Base(XPLabelWhiteCurve),
                                      Base(PointsLabelWhiteCurve), Base(SCLabelWhiteCurve)};
    UIAnimationCurvesBase* scale[] = {Base(DamageLabelScaleCurve), Base(XPLabelScaleCurve),
                                      Base(PointsLabelScaleCurve), Base(SCLabelScaleCurve)};
    // Rewinds what an earlier hit may have left part-way, so quick taps each start from the
    // beginning. A curve that is not set is passed over.
    for (UIAnimationCurvesBase* c : {Base(AgentShakeCurve), Base(ShotPositionCurve),
                                     Base(ShotAlphaCurve), Base(ShotScaleCurve)})
        if (c)
            c->SetRelativeTime(0.0f);
    for (int i = 0; i < 4; ++i)
        for (UIAnimationCurvesBase* c : {alpha[i], position[i], white[i], scale[i]})
            if (c)
                c->SetRelativeTime(0.0f);
    for (const ferrox::Ref<UIAnimationCurvesGroup>& group : {Explosion01Appear, Explosion02Appear})
        if (group)
            group->SetRelativeTime(0.0f);
    // Damage, XP, points, then money rise one after another.
    const float delays[] = {0.17f, 0.24f, 0.32f, 0.40f};
    // Needed on every hit, because the previous one left its fade-out delays in these same curves:
    // damage would otherwise wait 0.96 instead of 0.17.
    for (int i = 0; i < 4; ++i)
        for (UIAnimationCurvesBase* c : {alpha[i], position[i], white[i], scale[i]})
            SetDelay(c, delays[i]);
    // Shot, Boom01 and Boom02 take two random numbers each, so swapping these calls would change
    // the places a given seed produces.
    PlaceAtRandom(Shot, 50.0f);
    PlaceAtRandom(Boom01, 75.0f);
    PlaceAtRandom(Boom02, 75.0f);

    ferrox::Ref<GA::ActionAccord> strike = GA::ActionAccord::New();
    AddCurves(*strike, Base(AgentShakeCurve), 1);
    AddGroup(*strike, Explosion01Appear);
    AddGroup(*strike, Explosion02Appear);
    AddCurves(*strike, Base(ShotPositionCurve), 1);
    AddCurves(*strike, Base(ShotAlphaCurve), 1);
    AddCurves(*strike, Base(ShotScaleCurve), 1);
    // In this list the arrays decay to pointers and lose their length, hence the fixed 4.
    for (auto* row : {alpha, position, white, scale})
        for (int i = 0; i < 4; ++i)
            AddCurves(*strike, row[i], 1);

    // Plays part of the strike's curves again with -1 instead of 1: the shot's alpha and the
    // labels' alpha, position and white. Shake, explosions and scale belong to the strike alone.
    ferrox::Ref<GA::ActionAccord> fade = GA::ActionAccord::New();
    AddCurves(*fade, Base(ShotAlphaCurve), -1);
    for (UIAnimationCurvesBase* c : {alpha[3], alpha[2], alpha[1], alpha[0]})
        AddCurves(*fade, c, -1);
    for (int i = 0; i < 4; ++i)
        AddCurves(*fade, position[i], -1);
    for (int i = 0; i < 4; ++i)
        AddCurves(*fade, white[i], -1);

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(strike);
    // The delays change in a step of the sequence, not while it is being built: strike and fade
    // share the curves, so setting them now would overwrite the strike's delays before it has
    // played.
    sequence->Add(GA::ActionCall::New(
        System::Action<>::Create<&BossFightView::SetFadeOutDelays>(FightRef(this))));
    sequence->Add(fade);
    sequence->Start();
}

// A view class added to this file needs a line here besides its FERROX_DESCRIBE block.
void RegisterBossFightViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BossFightMemberItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossFightLogItemView>(image, kBossNamespace);
    ferrox::RegisterClass<BossFightView>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
