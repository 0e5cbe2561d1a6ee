// The stat rows' view (one class for the profile's and the in-game dialog's rows: the same
// widgets over the rows' shared face) and the statistics item's view.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough here because the image is only taken by reference; a source file
// that uses its members needs the full header.
class Image;
}
namespace Vorn::UI::GameActions {
// Named only as a reference parameter of AddEntrance, so callers that never start the entrance do
// not pull in the actions headers.
class ActionAccord;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// Written from the global namespace so that it resolves wherever a field list expands. It is not
// undefined at the end, so it stays visible to every file that includes this header, as the two
// field lists do.
#define VORN_SV_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// One list of fields, handed entry by entry to the macro F as type, name and flags. Keeping the
// list in one place lets a class declare its fields and describe them to the runtime from the same
// text. A type written here must not contain a bare comma, because the preprocessor would split it
// into two arguments; wrap such a type in an alias first.
#define VORN_STATVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<VORN_SV_LABEL>, NameLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_SV_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_SV_LABEL>, CostLabel, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_SV_LABEL>, AmountLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_SV_LABEL>, BonusLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UISprite>, IconSprite, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIButton>, SpendButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, StatButton, ferrox::kFieldPublic)                                     \
    F(ferrox::StringRef, PveEnergySpriteName, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, PvpEnergySpriteName, ferrox::kFieldPublic)                                \
    F(ferrox::StringRef, OffenseSpriteName, ferrox::kFieldPublic)                                  \
    F(ferrox::StringRef, DefenseSpriteName, ferrox::kFieldPublic)                                  \
    F(ferrox::StringRef, PowerSpriteName, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundScaleCurve, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UIAnimationCurvesBase>, BackgroundBrightnessCurve, ferrox::kFieldPublic)         \
    F(ferrox::Ref<UIAnimationCurvesBase>, ButtonAlphaCurve, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIAnimationCurvesBase>, StatNameAlphaCurve, ferrox::kFieldPublic)                \
    F(ferrox::Ref<UIAnimationCurvesBase>, AmountLabelAlphaCurve, ferrox::kFieldPublic)             \
    F(ferrox::Ref<UIAnimationCurvesBase>, BonusLabelAlphaCurve, ferrox::kFieldPublic)

// The view is typed on the row interface and not on a concrete row, so any view model that
// implements IStatRowViewModel can drive it. Each Show method takes one finished value, which lets
// one part of the row change without passing the others again.
class StatView final : public UIIoC::Common::Views::FerroxBehaviourView<IStatRowViewModel> {
    FERROX_CLASS(StatView, UIIoC::Common::Views::FerroxBehaviourView<IStatRowViewModel>)
public:
    VORN_STATVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StatView() = default;
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef text);
    void ShowCost(std::int32_t cost);
    void ShowAmount(std::int32_t amount);
    // Takes the decision as a flag; neither the cost nor the points available are passed along
    // with it.
    void ShowCanSpend(bool canSpend);
    // Takes the stat itself and not a sprite name; SpriteOf holds the mapping and rejects a stat
    // it does not know.
    void ShowStat(CoreStat stat);
    void ShowBonus(std::int32_t bonus);
    // The icon's sprite name for the stat; NotImplementedException "Unknown core stat '<name>'".
    ferrox::StringRef SpriteOf(CoreStat stat);
    // The entrance: each curve reset to its start with its elements collected, the backgrounds
    // starting after `delay` seconds, name and button 0.1 s later, the labels 0.15 s later; one
    // forward player per curve that is set, added to `accord`.
    void AddEntrance(::Vorn::UI::GameActions::ActionAccord& accord, float delay);

protected:
    // Protected, so code that merely holds a StatView cannot run the wiring itself.
    void Wire() override;
};

// Eight labels for the eight Show methods of StatisticView, in the same order. A new statistic
// needs an entry here as well as a method there.
#define VORN_STATISTICVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<VORN_SV_LABEL>, pvpWinLoseRatioText, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_SV_LABEL>, pvpBattlesWonText, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_SV_LABEL>, pvpTotalBattlesText, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_SV_LABEL>, executionsPerformedText, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_SV_LABEL>, executionsSufferedText, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_SV_LABEL>, fieldMissionsCompletedText, ferrox::kFieldPublic)                \
    F(ferrox::Ref<VORN_SV_LABEL>, secretMissionsCompletedText, ferrox::kFieldPublic)               \
    F(ferrox::Ref<VORN_SV_LABEL>, totalXPText, ferrox::kFieldPublic)

class StatisticView final : public UIIoC::Common::Views::FerroxBehaviourView<IStatisticViewModel> {
    FERROX_CLASS(StatisticView, UIIoC::Common::Views::FerroxBehaviourView<IStatisticViewModel>)
public:
    VORN_STATISTICVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StatisticView() = default;
    // The ratio arrives as a whole number like the counts below, so any rounding or scaling has to
    // happen before the call.
    void ShowRatio(std::int32_t value);
    void ShowWon(std::int32_t value);
    void ShowTotal(std::int32_t value);
    void ShowPerformed(std::int32_t value);
    void ShowSuffered(std::int32_t value);
    void ShowField(std::int32_t value);
    void ShowSecret(std::int32_t value);
    // The total is a signed 32-bit value, so the largest that can be passed is 2147483647.
    void ShowXP(std::int32_t value);

protected:
    void Wire() override;
};

// "[05ffff]{0}:[-] {1}" of the localized caption and the value.
ferrox::StringRef CaptionedValue(const char* captionKey, std::int32_t value);

void RegisterStatViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
