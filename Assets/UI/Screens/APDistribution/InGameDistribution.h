// The in-game distribution dialog's view model: the points at hand, one in-game row per stat,
// help (unless the tutorial hides it) and close; it closes itself once the points it opened with
// are spent. Also the row factories the registration puts behind the stat items.
#pragma once

#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

using InGameStatRef = ferrox::Ref<IInGameStatViewModel>;
using StatRef = ferrox::Ref<IStatViewModel>;
using InGameStatCollection = UIIoC::Common::ViewModels::DelegateCollection<CoreStat, InGameStatRef>;

// Maps one stat to its in-game row view model. InGameDistributionViewModel calls it from MakeStat,
// once per key it is asked for. StatViewModelFactory below has the same shape for the other row
// type, while StatisticViewModelFactory takes no argument.
VORN_SHELL_DELEGATE(InGameStatViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::InGameStatRef,
                    ::Vorn::Tarnwick::Game::Model::Enums::CoreStat)
VORN_SHELL_DELEGATE(StatViewModelFactory, ::Vorn::Tarnwick::UIIoC::Game::APDistribution::StatRef,
                    ::Vorn::Tarnwick::Game::Model::Enums::CoreStat)
VORN_SHELL_DELEGATE(StatisticViewModelFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::IStatisticViewModel>)

class IInGameDistributionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IInGameDistributionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IInGameDistributionViewModel() = default;
    // One row per spendable stat, as a collection the view can bind to and follow.
    virtual ferrox::Ref<InGameStatCollection> stats() = 0;
    virtual Readable<std::int32_t> availableAp() = 0;
    virtual Readable<bool> isHelpButtonVisible() = 0;
    // Close and ShowHelp take no arguments and return nothing, so the view can bind them straight
    // to buttons as actions.
    virtual void Close() = 0;
    virtual void ShowHelp() = 0;
};

// A single field list expanded twice: with FERROX_DECLARE_FIELD it declares the members in the
// class, with FERROX_RECORD_FIELD it records them in the class description. A field added here
// therefore reaches both places, and one declared by hand in the class would be missing from the
// description.
#define VORN_INGAMEDISTRIBUTIONVIEWMODEL_FIELDS(F)                                                 \
    F(bool, _hasPoints, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::InGameStatViewModelFactory>,      \
      _statFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

// Instances should come from New and not from the default constructor, which leaves the references
// empty and subscribes to nothing. The methods rely on what New has checked, for instance when
// they invoke _close without testing it.
class InGameDistributionViewModel final : public IInGameDistributionViewModel {
    FERROX_CLASS(InGameDistributionViewModel, IInGameDistributionViewModel)
public:
    VORN_INGAMEDISTRIBUTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    InGameDistributionViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<InGameDistributionViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<InGameStatViewModelFactory> statFactory,
        ferrox::Ref<System::Action<>> close, ferrox::Ref<System::Action<>> showHelp);
    ferrox::Ref<InGameStatCollection> stats() override;
    Readable<std::int32_t> availableAp() override;
    Readable<bool> isHelpButtonVisible() override;
    void Close() override;
    void ShowHelp() override;

    // From here to HandleStateChanged come the targets of the delegates built in the source file.
    // They are public members but not part of the interface, so a view holding
    // IInGameDistributionViewModel doesn't see them.
    ferrox::Ref<System::Collections::Generic::List<CoreStat>> ReadStats();
    InGameStatRef MakeStat(CoreStat stat);
    std::int32_t ReadPoints();
    bool ReadHelpVisible();
    void HandleStateChanged();

protected:
    // Ends the subscription made in New before the base class teardown, then runs the tutorial's
    // destroyed hook after it.
    void OnDestroyed() override;
};

void RegisterInGameDistributionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
