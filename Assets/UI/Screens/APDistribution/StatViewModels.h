// The items of the attribute-point presentations: a stat (name, description, one step's cost, the
// maximum without effects and what effects add, whether the points pay for a step, the spend and
// the effects dialog), the same row of the in-game dialog, and the player's statistics.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

inline constexpr const char* kAPDistributionNamespace = "Vorn.Tarnwick.UIIoC.Game.APDistribution";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using CoreStat = Tarnwick::Game::Model::Enums::CoreStat;

// The five stats the points are spent on, in the order they are listed.
inline constexpr CoreStat kSpendableStats[] = {CoreStat::EPvE, CoreStat::EPvP, CoreStat::Offense,
                                               CoreStat::Defense, CoreStat::HP};

// The stat's name and description keys; NotImplementedException "Unknown core stat <name>" for a
// stat the points are not spent on.
const char* StatNameKey(CoreStat stat);
const char* StatDescriptionKey(CoreStat stat);

// The face both stat rows share.
class IStatRowViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStatRowViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStatRowViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<std::int32_t> apCost() = 0;
    virtual Readable<std::int32_t> currentValue() = 0;
    virtual Readable<std::int32_t> extraBonus() = 0;
    virtual Readable<bool> canSpend() = 0;
    virtual Readable<CoreStat> coreStat() = 0;
    virtual void ClickStat() = 0;
    virtual void Spend() = 0;
};

class IStatViewModel : public IStatRowViewModel {
    FERROX_CLASS(IStatViewModel, IStatRowViewModel)
public:
    IStatViewModel() = default;
};

class IInGameStatViewModel : public IStatRowViewModel {
    FERROX_CLASS(IInGameStatViewModel, IStatRowViewModel)
public:
    IInGameStatViewModel() = default;
};

// The reading and the spend of one stat row. `_info` is the play rules, `_orders` the
// IPlayOrders, `_showEffects` the ShowStatEffects delegate, `_nameMapper` the CoreStatMapper (none
// for the in-game row: it looks the key up itself).
#define VORN_STATROW_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(::Vorn::Tarnwick::Game::Model::Enums::CoreStat, _stat, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Object>, _nameMapper, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _showEffects, ferrox::kFieldPrivate)

#define VORN_STAT_ROW_CLASS(Name_, Base_)                                                          \
    class Name_ final : public Base_ {                                                             \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        VORN_STATROW_FIELDS(FERROX_DECLARE_FIELD)                                                  \
        Name_() = default;                                                                         \
        Readable<ferrox::StringRef> name() override;                                               \
        Readable<ferrox::StringRef> description() override;                                        \
        Readable<std::int32_t> apCost() override;                                                  \
        Readable<std::int32_t> currentValue() override;                                            \
        Readable<std::int32_t> extraBonus() override;                                              \
        Readable<bool> canSpend() override;                                                        \
        Readable<CoreStat> coreStat() override;                                                    \
        void ClickStat() override;                                                                 \
        void Spend() override;                                                                     \
        ferrox::StringRef ReadName();                                                              \
        ferrox::StringRef ReadDescription();                                                       \
        std::int32_t ReadCost();                                                                   \
        std::int32_t ReadCurrent();                                                                \
        std::int32_t ReadBonus();                                                                  \
        bool ReadCanSpend();                                                                       \
        CoreStat ReadStat() { return _stat; }                                                      \
        void HandleChanged() { SignalStuffThatChanged(); }                                         \
                                                                                                   \
    protected:                                                                                     \
        void OnDestroyed() override;                                                               \
    };

VORN_STAT_ROW_CLASS(StatViewModel, IStatViewModel)
VORN_STAT_ROW_CLASS(InGameStatViewModel, IInGameStatViewModel)
#undef VORN_STAT_ROW_CLASS

// info: the play rules; orders: the IPlayOrders; showEffects: ShowStatEffects; nameMapper: the
// CoreStatMapper. Every argument is required (ArgumentNullException).
ferrox::Ref<StatViewModel> NewStatViewModel(ferrox::Ref<System::Object> info,
                                            ferrox::Ref<System::Object> orders,
                                            ferrox::Ref<System::Object> showEffects,
                                            ferrox::Ref<System::Object> nameMapper, CoreStat stat);
ferrox::Ref<InGameStatViewModel> NewInGameStatViewModel(ferrox::Ref<System::Object> info,
                                                        ferrox::Ref<System::Object> orders,
                                                        ferrox::Ref<System::Object> showEffects,
                                                        CoreStat stat);

class IStatisticViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStatisticViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStatisticViewModel() = default;
    virtual Readable<std::int32_t> pvpWinLoseRatio() = 0;
    virtual Readable<std::int32_t> pvpBattlesWon() = 0;
    virtual Readable<std::int32_t> pvpTotalBattles() = 0;
    virtual Readable<std::int32_t> executionsPerformed() = 0;
    virtual Readable<std::int32_t> executionsSuffered() = 0;
    virtual Readable<std::int32_t> fieldMissionsCompleted() = 0;
    virtual Readable<std::int32_t> secretMissionsCompleted() = 0;
    virtual Readable<std::int32_t> totalXP() = 0;
};

#define VORN_STATISTICVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)

// Read when its view binds; it follows no state change (the next visit shows new records).
class StatisticViewModel final : public IStatisticViewModel {
    FERROX_CLASS(StatisticViewModel, IStatisticViewModel)
public:
    VORN_STATISTICVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StatisticViewModel() = default;
    static ferrox::Ref<StatisticViewModel> New(ferrox::Ref<System::Object> info);
    Readable<std::int32_t> pvpWinLoseRatio() override;
    Readable<std::int32_t> pvpBattlesWon() override;
    Readable<std::int32_t> pvpTotalBattles() override;
    Readable<std::int32_t> executionsPerformed() override;
    Readable<std::int32_t> executionsSuffered() override;
    Readable<std::int32_t> fieldMissionsCompleted() override;
    Readable<std::int32_t> secretMissionsCompleted() override;
    Readable<std::int32_t> totalXP() override;

    std::int32_t ReadRatio();
    std::int32_t ReadWon();
    std::int32_t ReadTotal();
    std::int32_t ReadPerformed();
    std::int32_t ReadSuffered();
    std::int32_t ReadField();
    std::int32_t ReadSecret();
    std::int32_t ReadXP();
};

// wins ÷ (wins + losses) × 100 in single precision, truncated; 0 without battles.
std::int32_t WinLoseRatio(std::int32_t wins, std::int32_t losses);

void RegisterStatViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
