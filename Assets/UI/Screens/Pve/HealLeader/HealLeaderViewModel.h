// The heal-leader dialog's view model: the incapacitated team leader, how long that lasts and
// what an immediate heal costs; the heal goes through the shared spend-money command. The
// dialog leaves as soon as the agent recovers.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney {
class SpendMoneyDialogCommand;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// "{hours:00}:{minutes:00}:{seconds:00}" of whole seconds; hours keep all their digits (101
// hours print "101:00:00"); a negative count shows 00:00:00.
std::string FormatRemaining(std::int32_t seconds);

class IHealLeaderViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IHealLeaderViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IHealLeaderViewModel() = default;
    virtual Readable<bool> isIncapacitated() = 0;
    virtual Readable<ferrox::StringRef> incapacitationRemainingTime() = 0;
    virtual Readable<std::int32_t> healingPrice() = 0;
    virtual void Close() = 0;
    virtual void Heal() = 0;
};

#define VORN_HEALLEADERVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(::Vorn::Tarnwick::UIIoC::Game::Pve::AgentStateRef, _agentState, ferrox::kFieldPrivate)       \
    F(ferrox::Ref<System::Action<>>, _close, ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand>, \
      _spendMoney, ferrox::kFieldPrivate)

class HealLeaderViewModel final : public IHealLeaderViewModel {
    FERROX_CLASS(HealLeaderViewModel, IHealLeaderViewModel)
public:
    VORN_HEALLEADERVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    HealLeaderViewModel();
    ~HealLeaderViewModel() override;
    // playInfo, playOrders and agentState are required (ArgumentNullException).
    static ferrox::Ref<HealLeaderViewModel>
    New(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> playOrders,
        AgentStateRef agentState, ferrox::Ref<System::Action<>> close,
        ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand>
            spendMoney);
    Readable<bool> isIncapacitated() override;
    Readable<ferrox::StringRef> incapacitationRemainingTime() override;
    Readable<std::int32_t> healingPrice() override;
    void Close() override;
    void Heal() override;

    bool ReadIsIncapacitated();
    ferrox::StringRef ReadRemainingTime();
    std::int32_t ReadHealingPrice();
    void HandleStateChanged();
    void OnPurchase();

protected:
    void OnDestroyed() override;
};

void RegisterHealLeaderClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader
