// The player profile's view ("DistributionDialog"): one scrolling table of the general
// information ("a"), the five stat rows ("b00".."b04"), the statistics ("c"), the rechargers
// ("d") and the top inventory ("e"); the names keep that order in a table sorted by name. The
// first two stat rows made get an entrance animation.
#pragma once

#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/APDistribution/Distribution.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/StatViews.h"
#include "UI/Screens/APDistribution/TopInventoryViews.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIScrolling.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

// Each makes a new item view, not yet under the profile's table.
VORN_SHELL_DELEGATE(
    GeneralPlayerInfoFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::GeneralPlayerInfoView>)
VORN_SHELL_DELEGATE(StatViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatView>)
VORN_SHELL_DELEGATE(StatisticViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatisticView>)
VORN_SHELL_DELEGATE(TopInventoryViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::TopInventoryView>)
VORN_SHELL_DELEGATE(RechargersViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::RechargersView>)

// (close) → the profile's view model; the profile does not keep the close action.
VORN_SHELL_DELEGATE(
    DistributionViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IDistributionViewModel>,
    ferrox::Ref<System::Action<>>)
// (view model) → the appearance of a new "DistributionDialog" wired to it.
VORN_SHELL_DELEGATE(
    DistributionAppearanceFactory, ferrox::Ref<System::Object>,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IDistributionViewModel>)

#define VORN_DISTRIBUTIONVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITable>, table, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, delayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(std::int32_t, _index, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::GeneralPlayerInfoFactory>,        \
      _generalInfoFactory, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatViewFactory>, _statFactory,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatisticViewFactory>,            \
      _statisticFactory, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::TopInventoryViewFactory>,         \
      _topInventoryFactory, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::RechargersViewFactory>,           \
      _rechargersFactory, ferrox::kFieldPrivate)

class DistributionView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IDistributionViewModel> {
    FERROX_CLASS(DistributionView,
                 UIIoC::Common::Views::FerroxBehaviourView<IDistributionViewModel>)
public:
    VORN_DISTRIBUTIONVIEW_FIELDS(FERROX_DECLARE_FIELD)
    DistributionView() : ItemAnimationDelay(0.8f), _index(0) {}
    // Every factory is required when the view model is assigned (NullReferenceException).
    DistributionView* Setup(ferrox::Ref<GeneralPlayerInfoFactory> generalInfo,
                            ferrox::Ref<StatViewFactory> stats,
                            ferrox::Ref<StatisticViewFactory> statistic,
                            ferrox::Ref<TopInventoryViewFactory> topInventory,
                            ferrox::Ref<RechargersViewFactory> rechargers);
    ferrox::Ref<StatView> CreateSlotStat(StatRef row);
    static void PlaceStat(ferrox::Ref<StatView> view, std::int32_t index);
    static void RemoveStat(ferrox::Ref<StatView> view, std::int32_t index);
    void Reposition();
    void ResetScroll();
    void Start();

protected:
    void Wire() override;
    void Unwire() override;

private:
    // Puts the item's object under the table (its layer, a neutral local transform), named.
    void PutUnderTable(OndraEngine::Component* item, const char* name);
};

void RegisterDistributionViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
