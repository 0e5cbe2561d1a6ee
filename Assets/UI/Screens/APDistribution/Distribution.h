// The player profile's view model: the five stat rows (in the listed order), the general
// information, top inventory, rechargers and statistics, each made once per visit and destroyed
// with the profile.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"
#include "UI/Screens/APDistribution/InGameDistribution.h"
#include "UI/Screens/APDistribution/TopInventory.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

using StatCollection = UIIoC::Common::ViewModels::DelegateCollection<CoreStat, StatRef>;

VORN_SHELL_DELEGATE(
    TopInventoryViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::TopInventoryViewModel>)
VORN_SHELL_DELEGATE(RechargersViewModelFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::RechargersViewModel>)
VORN_SHELL_DELEGATE(
    GeneralPlayerInfoViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IGeneralPlayerInfoViewModel>)

#define VORN_DISTRIBUTIONVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatViewModelFactory>,            \
      _statFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::TopInventoryViewModel>>>,     \
      _topInventoryViewModel, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::RechargersViewModel>>>,       \
      _rechargersViewModel, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<                              \
          ::Vorn::Tarnwick::UIIoC::Game::APDistribution::IGeneralPlayerInfoViewModel>>>,           \
      _generalPlayerInfoViewModel, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IStatisticViewModel>>>,       \
      _statisticViewModel, ferrox::kFieldPrivate)

class DistributionViewModel final : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(DistributionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    VORN_DISTRIBUTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    DistributionViewModel() = default;
    // info: the play rules; digest: the IPlayerAllianceDigest (may be none). The factories are
    // required (ArgumentNullException).
    static ferrox::Ref<DistributionViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> digest,
        ferrox::Ref<TopInventoryViewModelFactory> topInventory,
        ferrox::Ref<RechargersViewModelFactory> rechargers,
        ferrox::Ref<GeneralPlayerInfoViewModelFactory> generalInfo,
        ferrox::Ref<StatisticViewModelFactory> statistic, ferrox::Ref<StatViewModelFactory> stats);
    ferrox::Ref<StatCollection> stats();
    Readable<ferrox::Ref<TopInventoryViewModel>> topInventoryViewModel();
    Readable<ferrox::Ref<RechargersViewModel>> rechargersViewModel();
    Readable<ferrox::Ref<IGeneralPlayerInfoViewModel>> generalPlayerInfoViewModel();
    Readable<ferrox::Ref<IStatisticViewModel>> statisticViewModel();

    ferrox::Ref<System::Collections::Generic::List<CoreStat>> ReadStats();
    StatRef MakeStat(CoreStat stat);
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterDistributionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
