/*
 * Draws the alliance base screen's preparation and war views by binding labels, bars, buttons and
 * a nested map view to their view models. Setup comes first, because it stores the texture binding
 * factory that Wire uses for the banners and prepares the nested map view. Wire then attaches the
 * bindings, whose callbacks write to the widgets, and Unwire takes the map away from the nested
 * view. Funds and war tokens are also remembered between callbacks, so that a rise or a fall can
 * play its own animation. The _first flag holds those animations back until Wire has finished.
 * Widgets missing from a prefab are mostly skipped by null checks.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViews.h"

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using ObjectRef = ferrox::Ref<System::Object>;
using UIIoC::Game::Common::DeviceGroupedNumber;

namespace {

// Rewinds a curve to its start, so that a change arriving in the middle of an earlier animation
// plays from the beginning. A null curve is ignored.
template <class T> void Restart(const ferrox::Ref<T>& curve) {
    if (curve)
        curve->SetRelativeTime(0.0f);
}
// One sequence of one parallel group, each curve played forwards (a curve the prefab lacks is
// left out).
void PlayTogether(std::initializer_list<ferrox::Ref<UIAnimationCurvesBase>> curves) {
    namespace GA = ::Vorn::UI::GameActions;
    // Actions added to the accord run side by side, and the sequence around it has this accord as
    // its single step. The sequence is not stored, so the views keep no handle with which to stop
    // it later.
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    for (const ferrox::Ref<UIAnimationCurvesBase>& curve : curves)
        if (curve)
            accord->Add(GA::ActionCurves::New(curve, 1));
    GA::ActionSequence::New({accord})->Start();
}
// Prepares a curve once during Wire. The elements are gathered first, so that the rewind to time 0
// applies to them and they rest in the animation's starting state.
template <class T> void Collect(const ferrox::Ref<T>& curve) {
    if (curve) {
        curve->CollectElements();
        curve->SetRelativeTime(0.0f);
    }
}

// Fills a bar with value divided by max: 30 of 120 gives 0.25. The casts matter, since integer
// division would give 0 for anything below the maximum. The quotient is passed to the bar as it
// is, without clamping.
void ShowBar(const ferrox::Ref<UIProgressBar>& bar, std::int32_t value, std::int32_t max) {
    if (!bar)
        return;
    // The foreground object is switched off at 0 or below, so an empty bar shows no remnant of its
    // fill, and switched on again as soon as the value is positive.
    if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
        fg->get_gameObject()->SetActive(value > 0);
    // A maximum of 0 shows an empty bar rather than a quotient that is not a number.
    bar->set_value(max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f);
}

void SetEnabled(const ferrox::Ref<UIButton>& button, bool enabled) {
    if (button)
        button->set_isEnabled(enabled);
}

} // namespace

// ---- preparation

FERROX_DESCRIBE(BastionPreparationView) {
    // Expands the view's field list a second way, to record the fields with the runtime instead of
    // declaring them.
    VORN_BASTIONPREPARATIONVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BastionPreparationView::Setup(ObjectRef dragEventProvider,
                                   ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
                                   ObjectRef textureBindingFactory) {
    // Copied before the same parameter is moved into the nested view's Setup below; after that
    // move the parameter may no longer hold the factory. Wire needs this copy for the alliance
    // banner.
    _textureBindingFactory = textureBindingFactory;
    if (bastionView)
        bastionView->Setup(std::move(dragEventProvider), bastionViewParent,
                           std::move(itemViewFactory), std::move(textureBindingFactory));
}

// Receives both numbers in one callback, so a new maximum redraws the bar even when the xp stays
// the same. The two labels have bindings of their own.
void BastionPreparationView::ShowXp(std::int32_t xp, std::int32_t xpMax) {
    ShowBar(xpBar, xp, xpMax);
}

// Going from 500 to 350 writes -150 to the floating label and plays the spent curves; going from
// 500 to 800 plays the gained and gleam curves without a floating number. An equal value only
// rewrites the label.
void BastionPreparationView::ShowFunds(std::int32_t funds) {
    SetText(fundsLabel, DeviceGroupedNumber(funds));
    // While _first is set, a value is shown and remembered but not animated, as there is no
    // earlier amount to compare it with.
    if (!_first && funds < _currentFunds) {
        // The subtraction is done in 64 bits because the difference of two 32-bit numbers may not
        // fit in 32. The minus sign comes from the number itself, since this branch runs only on a
        // fall.
        SetText(FloatingFundsLabel,
                DeviceGroupedNumber(static_cast<std::int64_t>(funds) - _currentFunds));
        Restart(FundsSpentScale);
        Restart(FundsLabelPosition);
        Restart(FundsLabelAlpha);
        PlayTogether({FundsSpentScale, FundsLabelPosition, FundsLabelAlpha});
    } else if (!_first && funds > _currentFunds) {
        // All six curves are rewound before any is played, so they set off from a common starting
        // point.
        Restart(GleamScale2);
        Restart(GleamPosition1);
        Restart(GleamScale1);
        Restart(FundsGainedScale);
        Restart(GleamPosition2);
        Restart(FundsGainedWhite);
        PlayTogether({FundsGainedScale, FundsGainedWhite, GleamScale1, GleamScale2, GleamPosition1,
                      GleamPosition2});
    }
    // Stored last and on every path. Storing it before the comparisons would make old and new
    // equal, and no change would ever animate.
    _currentFunds = funds;
}

void BastionPreparationView::ShowMap(ferrox::Ref<IBastionMapViewModel> map) {
    if (bastionView)
        bastionView->set_viewModel(std::move(map));
}

// Reads the view model once and ties each widget to it. The lambdas passed to Bind capture
// nothing, which lets the unary plus turn them into plain function pointers; they reach the view
// through their first argument instead.
void BastionPreparationView::Wire() {
    using V = BastionPreparationView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IBastionPreparationViewModel> vm = get_viewModel();
    Bind<V, bool>(
        *this, vm->isEnabled(), +[](V* v, bool on) { SetEnabled(v->scheduleButton, on); });
    Bind<V, bool>(
        *this, vm->isMboxButtonEnabled(),
        +[](V* v, bool on) { SetEnabled(v->mysteryBoxButton, on); });
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->allianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->battleRank(),
        +[](V* v, std::int32_t n) { SetText(v->battleRankLabel, RankText(n)); });
    Bind<V, std::int32_t>(
        *this, vm->xp(), +[](V* v, std::int32_t n) { SetText(v->xpLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->xpMax(),
        +[](V* v, std::int32_t n) { SetText(v->xpMaxLabel, "/" + std::to_string(n)); });
    // One binding over two readables; their order must match the parameters of ShowXp.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowXp>(self), vm->xp(),
        vm->xpMax()));
    Bind<V, std::int32_t>(
        *this, vm->funds(), +[](V* v, std::int32_t n) { v->ShowFunds(n); });
    Bind<V, std::int32_t>(
        *this, vm->level(),
        +[](V* v, std::int32_t n) { SetText(v->levelLabel, std::to_string(n)); });
    Bind<V, ferrox::Ref<IBastionMapViewModel>>(
        *this, vm->bastionMapViewModel(),
        +[](V* v, ferrox::Ref<IBastionMapViewModel> m) { v->ShowMap(std::move(m)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->remainingTime(),
        +[](V* v, ferrox::StringRef s) { SetText(v->timerLabel, Upper(s)); });
    // The result may be null, in which case there is nothing to add.
    if (ObjectRef banner = TextureBinding(_textureBindingFactory, vm->allianceBanner().Object(),
                                          allianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->rankIcon, s); });
    // The press goes straight to the view model's method without passing through this view. A
    // prefab without the button simply gets no binding.
    if (scheduleButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            scheduleButton,
            System::Action<>::Create<&IBastionPreparationViewModel::ShowSchedule>(vm)));
    if (mysteryBoxButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            mysteryBoxButton,
            System::Action<>::Create<&IBastionPreparationViewModel::ShowMysteryBox>(vm)));
    Collect(FundsSpentScale);
    Collect(FundsGainedScale);
    Collect(GleamScale1);
    Collect(GleamScale2);
    Collect(FundsLabelPosition);
    Collect(GleamPosition1);
    Collect(GleamPosition2);
    Collect(FundsLabelAlpha);
    Collect(FundsGainedWhite);
    // Cleared only after the bindings exist, so values delivered while they were being attached
    // count as the starting state. Funds that change from here on are animated.
    _first = false;
}

// Undoes what ShowMap did, so that the nested view lets go of the map's view model.
void BastionPreparationView::Unwire() {
    if (bastionView)
        bastionView->set_viewModel(nullptr);
}

// ---- war

FERROX_DESCRIBE(BastionWarView) {
    VORN_BASTIONWARVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void BastionWarView::Setup(ObjectRef dragEventProvider,
                           ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
                           ObjectRef textureBindingFactory) {
    // The factory is needed twice, here for both alliances' banners and below by the nested view,
    // hence a copy first and a move afterwards.
    _textureBindingFactory = textureBindingFactory;
    if (bastionView)
        bastionView->Setup(std::move(dragEventProvider), bastionViewParent,
                           std::move(itemViewFactory), std::move(textureBindingFactory));
}

// Going from 5 tokens to 4 writes -1 to the floating label and plays the spent reaction; going
// from 3 to 5 plays the gained reaction without a number. Both reactions are curve groups that are
// rewound and played directly, not through PlayTogether.
void BastionWarView::ShowEnergy(std::int32_t energy) {
    SetText(energyLabel, std::to_string(energy));
    if (!_first && energy > _currentWarTokens) {
        if (TokenGainedReaction) {
            TokenGainedReaction->SetRelativeTime(0.0f);
            TokenGainedReaction->Play(1);
        }
    } else if (!_first && energy < _currentWarTokens) {
        SetText(FloatingWarTokenLabel,
                std::to_string(static_cast<std::int64_t>(energy) - _currentWarTokens));
        if (TokenSpentReaction) {
            TokenSpentReaction->SetRelativeTime(0.0f);
            TokenSpentReaction->Play(1);
        }
    }
    // Updated after the comparisons, for the same reason as the remembered funds.
    _currentWarTokens = energy;
}

// The two unnamed numbers are energy and its maximum. They are unused, but being part of the
// binding they cause the text to be written again when either changes. For example, 125 seconds
// reads 02:05 and 3725 seconds reads 62:05.
void BastionWarView::ShowEnergyTimer(float seconds, std::int32_t, std::int32_t) {
    if (energyTimerLabel)
        energyTimerLabel->set_nonLocalizedText(FormatTokenTimer(seconds));
}

// Labels and bar are updated together: 60 of 80 gives "60", "/80" and a bar at 0.75. At 0 health
// the bar's foreground is hidden.
void BastionWarView::ShowHealth(std::int32_t health, std::int32_t healthMax) {
    SetText(healthLabel, std::to_string(health));
    SetText(healthMaxLabel, "/" + std::to_string(healthMax));
    ShowBar(healthBar, health, healthMax);
}

void BastionWarView::ShowMap(ferrox::Ref<IBastionMapViewModel> map) {
    if (bastionView)
        bastionView->set_viewModel(std::move(map));
}

void BastionWarView::Wire() {
    using V = BastionWarView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IBastionWarViewModel> vm = get_viewModel();
    if (ObjectRef banner = TextureBinding(_textureBindingFactory, vm->allianceBanner().Object(),
                                          allianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->rankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->allianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->battleRank(),
        +[](V* v, std::int32_t n) { SetText(v->battleRankLabel, RankText(n)); });
    // Goes through LevelText, unlike the preparation view, which prints the bare number.
    Bind<V, std::int32_t>(
        *this, vm->level(), +[](V* v, std::int32_t n) { SetText(v->levelLabel, LevelText(n)); });
    // A bastion records what was scored against it: each header shows the other bastion's.
    Bind<V, std::int32_t>(
        *this, vm->points(),
        +[](V* v, std::int32_t n) { SetText(v->opponentPointsLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->energy(), +[](V* v, std::int32_t n) { v->ShowEnergy(n); });
    // Switches the label's whole object on or off, so the timer disappears once the tokens are
    // full, whatever text it last held.
    Bind<V, bool>(
        *this, vm->energyTimerActive(), +[](V* v, bool on) {
            if (v->energyTimerLabel)
                v->energyTimerLabel->get_gameObject()->SetActive(on);
        });
    // The order of the readables has to match the float, int, int parameters of ShowEnergyTimer.
    // Swapping the last two would still compile, as they share a type.
    AddBinding(Bindings::ReadableBinding<float, std::int32_t, std::int32_t>::New(
        System::Action<float, std::int32_t, std::int32_t>::Create<&V::ShowEnergyTimer>(self),
        vm->energyTimer(), vm->energy(), vm->energyMax()));
    Bind<V, std::int32_t>(
        *this, vm->energyMax(),
        +[](V* v, std::int32_t n) { SetText(v->energyMaxLabel, "/" + std::to_string(n)); });
    // Crossed over on purpose, as with the points: kills recorded on the own bastion appear in the
    // opponent's header.
    Bind<V, std::int32_t>(
        *this, vm->keycardsKilled(),
        +[](V* v, std::int32_t n) { SetText(v->opponentKeycardsCount, std::to_string(n)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowHealth>(self), vm->health(),
        vm->healthMax()));
    if (leaderboardsButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            leaderboardsButton,
            System::Action<>::Create<&IBastionWarViewModel::ShowLeaderboards>(vm)));
    Bind<V, ferrox::Ref<IBastionMapViewModel>>(
        *this, vm->bastionMapViewModel(),
        +[](V* v, ferrox::Ref<IBastionMapViewModel> m) { v->ShowMap(std::move(m)); });
    if (ObjectRef banner =
            TextureBinding(_textureBindingFactory, vm->opponentAllianceBanner().Object(),
                           opponentAllianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->opponentAllianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->opponentRankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->opponentName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->opponentAllianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->opponentBattleRank(),
        +[](V* v, std::int32_t n) { SetText(v->opponentBRLabel, RankText(n)); });
    Bind<V, std::int32_t>(
        *this, vm->opponentLevel(),
        +[](V* v, std::int32_t n) { SetText(v->opponentLevelLabel, LevelText(n)); });
    // The other half of the crossing: the opponent's recorded points go to the own header, and the
    // keycards bound next do the same. Straightening one line alone would show the same side's
    // score twice.
    Bind<V, std::int32_t>(
        *this, vm->opponentPoints(),
        +[](V* v, std::int32_t n) { SetText(v->pointsLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->keycardsKilledOpponent(),
        +[](V* v, std::int32_t n) { SetText(v->keycardsCount, std::to_string(n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->getRemainingTime(),
        +[](V* v, ferrox::StringRef s) { SetText(v->timerLabel, Upper(s)); });
    // Either group may be absent from the prefab. Those present gather their elements and are set
    // to their start, ready for the first token change.
    for (const ferrox::Ref<UIAnimationCurvesGroup>& group :
         {TokenGainedReaction, TokenSpentReaction})
        if (group) {
            group->CollectElements();
            group->SetRelativeTime(0.0f);
        }
    // As in the preparation view, this comes last so that the initial token count triggers no
    // reaction.
    _first = false;
}

void BastionWarView::Unwire() {
    if (bastionView)
        bastionView->set_viewModel(nullptr);
}

// Adds both views to the image under the shared namespace constant; a further view class would
// need its own line here.
void RegisterBastionSubViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BastionPreparationView>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<BastionWarView>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
