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

// The factories take no arguments and return interfaces, so the profile does not depend on the
// concrete part classes. Each type also needs its describe line and its RegisterClass call in
// Distribution.cpp.
VORN_SHELL_DELEGATE(
    TopInventoryViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::ITopInventoryViewModel>)
VORN_SHELL_DELEGATE(
    RechargersViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IRechargersViewModel>)
VORN_SHELL_DELEGATE(
    GeneralPlayerInfoViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IGeneralPlayerInfoViewModel>)

#define VORN_DISTRIBUTIONVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatViewModelFactory>,            \
      _statFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, _digest, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::ITopInventoryViewModel>>>,    \
      _topInventoryViewModel, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IRechargersViewModel>>>,      \
      _rechargersViewModel, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<ferrox::Ref<                              \
          ::Vorn::Tarnwick::UIIoC::Game::APDistribution::IGeneralPlayerInfoViewModel>>>,           \
      _generalPlayerInfoViewModel, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<UIIoC::Common::ViewModels::ValueHolder<                                          \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IStatisticViewModel>>>,       \
      _statisticViewModel, ferrox::kFieldPrivate)

// The profile as its view reads it: the stat rows and the four parts' view models.
class IDistributionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The base named here has to agree with the C++ base in the class declaration. The class is
    // also flagged abstract in its runtime description.
    FERROX_CLASS(IDistributionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IDistributionViewModel() = default;
    // Rows come as a collection, unlike the four single parts below, which are read through a
    // Readable.
    virtual ferrox::Ref<StatCollection> stats() = 0;
    // This and the next three expose holders that New fills once; a value is null only if its
    // factory returned null.
    virtual Readable<ferrox::Ref<ITopInventoryViewModel>> topInventoryViewModel() = 0;
    virtual Readable<ferrox::Ref<IRechargersViewModel>> rechargersViewModel() = 0;
    virtual Readable<ferrox::Ref<IGeneralPlayerInfoViewModel>> generalPlayerInfoViewModel() = 0;
    virtual Readable<ferrox::Ref<IStatisticViewModel>> statisticViewModel() = 0;
};

class DistributionViewModel final : public IDistributionViewModel {
    FERROX_CLASS(DistributionViewModel, IDistributionViewModel)
public:
    // _info and _digest are stored as plain objects and cast where they are used, to PlayRules and
    // IAllianceDigest. _statFactory is the one factory kept, because rows are made on demand; the
    // other four are invoked in New and then dropped.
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
    // Rows are destroyed through the collection's remover, not by OnDestroyed directly, which
    // handles just the four held parts.
    ferrox::Ref<StatCollection> stats() override;
    Readable<ferrox::Ref<ITopInventoryViewModel>> topInventoryViewModel() override;
    Readable<ferrox::Ref<IRechargersViewModel>> rechargersViewModel() override;
    Readable<ferrox::Ref<IGeneralPlayerInfoViewModel>> generalPlayerInfoViewModel() override;
    Readable<ferrox::Ref<IStatisticViewModel>> statisticViewModel() override;

    // The query behind stats(). Every call returns a new list, so a caller may change it without
    // affecting the profile.
    ferrox::Ref<System::Collections::Generic::List<CoreStat>> ReadStats();
    // Invokes the factory without a null check because New refuses a missing one. Instances
    // therefore have to come from New, not from the default constructor.
    StatRef MakeStat(CoreStat stat);
    // Subscribed to both the rules and the digest. It receives no detail of what changed, so a
    // rules change and a summary sync lead to the same signal. OnDestroyed has to remove this same
    // method, or the sources would keep calling a destroyed profile.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Undoes what New set up: the subscriptions go first, so no change can arrive while the parts
    // are being destroyed. A new part or subscription added in New needs its counterpart here.
    void OnDestroyed() override;
};

// RegisterAPDistributionClasses calls this after the general information and top inventory classes
// and before the distribution view classes.
void RegisterDistributionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
