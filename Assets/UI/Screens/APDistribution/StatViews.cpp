/*
 * Puts a stat row and the player's statistics on screen. Wire pairs each readable value of the
 * view model with a Show method, which formats it and writes it to a label, sprite or button.
 * Clicks go the other way, bound straight to the view model's commands. Any widget may be left
 * unset, and its Show method then writes nothing. AddEntrance stands apart from the bindings: it
 * prepares the row's animation curves and adds them to an accord the caller owns.
 */
#include "UI/Screens/APDistribution/StatViews.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace Bindings = UIIoC::Common::Views::Bindings;
using StatViewRef = ferrox::Ref<StatView>;
using StatisticViewRef = ferrox::Ref<StatisticView>;

namespace {
// Units between the stat icon's right edge and that of its anchor target.
constexpr std::int32_t kIconRightInset = 20;

// Takes over the check for an unset label, so callers pass theirs unchecked. Null text becomes an
// empty string, which clears the label instead of handing it a null.
void SetStatText(const ferrox::Ref<VORN_SV_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}
// Invariant casing keeps the result independent of the device's language; under Turkish rules, for
// instance, "i" would not become a plain "I".
ferrox::StringRef StatUpper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}
ferrox::StringRef StatDigits(std::int32_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}
} // namespace

// The tags colour the caption and its colon, and [-] ends the colour before the number. A caption
// "Won" with 53 gives "[05ffff]Won:[-] 53"; a null caption leaves just the colon and the number.
ferrox::StringRef CaptionedValue(const char* captionKey, std::int32_t value) {
    const ferrox::StringRef caption = Localization::Strings::GetString(captionKey);
    return ferrox::NewString(
        Plexa::CompositeFormat("[05ffff]{0}:[-] {1}",
                               {caption ? caption->ToUtf8() : std::string(), value})
            .c_str());
}

FERROX_DESCRIBE(StatView){
    VORN_STATVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StatisticView) {
    VORN_STATISTICVIEW_FIELDS(FERROX_RECORD_FIELD)
}

void StatView::ShowName(ferrox::StringRef name) {
    SetStatText(NameLabel, StatUpper(name));
}
void StatView::ShowDescription(ferrox::StringRef text) {
    SetStatText(DescriptionLabel, StatUpper(text));
}
void StatView::ShowCost(std::int32_t cost) {
    SetStatText(CostLabel,
                Localization::Strings::GetStringFormat("IDS_COSTS_X_ATTRIBUTE_POINT", {cost}));
}
// Shows the maximum without effects and leaves the bonus to its own label: 12 with a bonus of 3
// reads "12" and "+3", not 15.
void StatView::ShowAmount(std::int32_t amount) {
    SetStatText(AmountLabel, StatDigits(amount));
}
void StatView::ShowCanSpend(bool canSpend) {
    if (SpendButton)
        SpendButton->set_isEnabled(canSpend);
}

ferrox::StringRef StatView::SpriteOf(CoreStat stat) {
    switch (stat) {
    case CoreStat::Offense:
        return OffenseSpriteName;
    case CoreStat::Defense:
        return DefenseSpriteName;
    case CoreStat::EPvE:
        return PveEnergySpriteName;
    case CoreStat::EPvP:
        return PvpEnergySpriteName;
    case CoreStat::HP:
        return PowerSpriteName;
    default:
        break;
    }
    ferrox::Throw<System::NotImplementedException>("Unknown core stat '" +
                                                   ferrox::corlib::EnumName(stat) + "'");
}

void StatView::ShowStat(CoreStat stat) {
    // Looked up before the icon is checked, so an unknown stat throws even in a view that has no
    // icon.
    ferrox::StringRef sprite = SpriteOf(stat);
    if (!IconSprite)
        return;
    IconSprite->set_spriteName(sprite);
    // The icon keeps its native size; a sprite the atlas lacks keeps the widget as it is.
    if (ferrox::Ref<UIAtlas> atlas = IconSprite->get_atlas())
        if (ferrox::Ref<UISpriteData> data = atlas->GetSprite(sprite.Get())) {
            IconSprite->set_width(data->width);
            IconSprite->set_height(data->height);
            // The icon ends 20 units inside the right edge of what it is anchored to.
            if (ferrox::Ref<UIWidgetAnchor> anchor = IconSprite->GetComponent<UIWidgetAnchor>()) {
                // Both offsets count from the same edge, so their difference must equal the
                // sprite's width. A sprite 64 wide gets -84 and -20, which are 64 apart;
                // UpdateAnchors runs once both are set.
                anchor->leftAbsolute = -(data->width + kIconRightInset);
                anchor->rightAbsolute = -kIconRightInset;
                IconSprite->UpdateAnchors();
            }
        }
}

void StatView::ShowBonus(std::int32_t bonus) {
    if (!BonusLabel)
        return;
    // Zero and negative bonuses hide the label, which is why the text below can use a fixed plus
    // sign.
    BonusLabel->get_gameObject()->SetActive(bonus > 0);
    SetStatText(BonusLabel, ferrox::NewString(("+" + std::to_string(bonus)).c_str()));
}

// A delay of 0.5 starts the background at 0.5, the name and button at 0.6, and the amount and
// bonus at 0.65. The table points at the view's own references, so it must not outlive this call.
void StatView::AddEntrance(::Vorn::UI::GameActions::ActionAccord& accord, float delay) {
    const struct {
        const ferrox::Ref<UIAnimationCurvesBase>* curves;
        float after;
    } steps[] = {{&BackgroundBrightnessCurve, 0.0f}, {&BackgroundScaleCurve, 0.0f},
                 {&StatNameAlphaCurve, 0.1f},        {&ButtonAlphaCurve, 0.1f},
                 {&AmountLabelAlphaCurve, 0.15f},    {&BonusLabelAlphaCurve, 0.15f}};
    // Every curve that is set goes back to its start before the first one joins the accord. Delay
    // is assigned, not added to, so a repeated call does not push the entrance later.
    for (const auto& step : steps)
        if (const ferrox::Ref<UIAnimationCurvesBase>& curves = *step.curves) {
            curves->CollectElements();
            curves->SetRelativeTime(0.0f);
            curves->Delay = delay + step.after;
        }
    for (const auto& step : steps)
        if (*step.curves)
            accord.Add(::Vorn::UI::GameActions::ActionCurves::New(*step.curves, 1));
}

void StatView::Wire() {
    const StatViewRef self(this);
    // Held as the shared row type, so the same view serves both the normal and the in-game row.
    const ferrox::Ref<IStatRowViewModel> vm = get_viewModel();
#define VORN_STATVIEW_BIND(Type_, Show_, Value_)                                                   \
    AddBinding(Bindings::ReadableBinding<Type_>::New(                                              \
        System::Action<Type_>::Create<&StatView::Show_>(self), vm->Value_()))
    VORN_STATVIEW_BIND(ferrox::StringRef, ShowName, name);
    VORN_STATVIEW_BIND(ferrox::StringRef, ShowDescription, description);
    VORN_STATVIEW_BIND(std::int32_t, ShowCost, apCost);
    VORN_STATVIEW_BIND(std::int32_t, ShowAmount, currentValue);
    VORN_STATVIEW_BIND(bool, ShowCanSpend, canSpend);
    VORN_STATVIEW_BIND(CoreStat, ShowStat, coreStat);
    VORN_STATVIEW_BIND(std::int32_t, ShowBonus, extraBonus);
#undef VORN_STATVIEW_BIND
    // The button is bound to the view model's own Spend, which checks the points again, so the
    // enabled state set by ShowCanSpend is not the only guard.
    if (SpendButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SpendButton, System::Action<>::Create<&IStatRowViewModel::Spend>(vm)));
    if (StatButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            StatButton, System::Action<>::Create<&IStatRowViewModel::ClickStat>(vm)));
}

// The ratio is already a whole percentage, from 0 to 100 for counts that are not negative, and is
// shown without a percent sign.
void StatisticView::ShowRatio(std::int32_t value) {
    SetStatText(pvpWinLoseRatioText, StatDigits(value));
}
void StatisticView::ShowWon(std::int32_t value) {
    SetStatText(pvpBattlesWonText, CaptionedValue("IDS_BATTLES_WON", value));
}
void StatisticView::ShowTotal(std::int32_t value) {
    SetStatText(pvpTotalBattlesText, CaptionedValue("IDS_TOTAL_BATTLES", value));
}
void StatisticView::ShowPerformed(std::int32_t value) {
    SetStatText(executionsPerformedText, CaptionedValue("IDS_FINISHES_MADE", value));
}
void StatisticView::ShowSuffered(std::int32_t value) {
    SetStatText(executionsSufferedText, CaptionedValue("IDS_FINISHES_SUFFERED", value));
}
void StatisticView::ShowField(std::int32_t value) {
    SetStatText(fieldMissionsCompletedText, StatDigits(value));
}
void StatisticView::ShowSecret(std::int32_t value) {
    SetStatText(secretMissionsCompletedText, StatDigits(value));
}
void StatisticView::ShowXP(std::int32_t value) {
    SetStatText(totalXPText, StatDigits(value));
}

void StatisticView::Wire() {
    const StatisticViewRef self(this);
    const ferrox::Ref<IStatisticViewModel> vm = get_viewModel();
#define VORN_STATISTICVIEW_BIND(Show_, Value_)                                                     \
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(                                       \
        System::Action<std::int32_t>::Create<&StatisticView::Show_>(self), vm->Value_()))
    // Every value here is a std::int32_t, so this macro fixes the type that the stat row's macro
    // takes as an argument.
    VORN_STATISTICVIEW_BIND(ShowRatio, pvpWinLoseRatio);
    VORN_STATISTICVIEW_BIND(ShowWon, pvpBattlesWon);
    VORN_STATISTICVIEW_BIND(ShowTotal, pvpTotalBattles);
    VORN_STATISTICVIEW_BIND(ShowPerformed, executionsPerformed);
    VORN_STATISTICVIEW_BIND(ShowSuffered, executionsSuffered);
    VORN_STATISTICVIEW_BIND(ShowField, fieldMissionsCompleted);
    VORN_STATISTICVIEW_BIND(ShowSecret, secretMissionsCompleted);
    VORN_STATISTICVIEW_BIND(ShowXP, totalXP);
#undef VORN_STATISTICVIEW_BIND
}

void RegisterStatViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<StatView>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatisticView>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
