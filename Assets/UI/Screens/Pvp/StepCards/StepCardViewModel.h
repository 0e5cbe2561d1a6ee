// The step card of a PvP battle: whether the last attack was won, its picture and what it
// brought (money, influence with the player's rank icon, XP, and the energy it took, shown as a
// loss). Re-read whenever the play rules raise their state change.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

inline constexpr const char* kStepCardsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pvp.StepCards";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class IStepCardViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStepCardViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStepCardViewModel() = default;
    virtual Readable<bool> isSuccess() = 0;
    virtual Readable<ferrox::StringRef> actionIcon() = 0;
    virtual Readable<std::int32_t> moneyObtained() = 0;
    virtual Readable<std::int32_t> influenceGained() = 0;
    virtual Readable<ferrox::StringRef> influenceIcon() = 0;
    virtual Readable<std::int32_t> xpGained() = 0;
    virtual Readable<std::int32_t> energyGained() = 0;
};

#define VORN_PVPSTEPCARDVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _pvpInfo, ferrox::kFieldPrivate)

class StepCardViewModel final : public IStepCardViewModel {
    FERROX_CLASS(StepCardViewModel, IStepCardViewModel)
public:
    VORN_PVPSTEPCARDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StepCardViewModel() = default;
    // pvpInfo: the IPvpInfo of the mission; info: the play rules. Both are required.
    static ferrox::Ref<StepCardViewModel> New(ferrox::Ref<System::Object> pvpInfo,
                                              ferrox::Ref<System::Object> info);

    Readable<bool> isSuccess() override;
    Readable<ferrox::StringRef> actionIcon() override;
    Readable<std::int32_t> moneyObtained() override;
    Readable<std::int32_t> influenceGained() override;
    Readable<ferrox::StringRef> influenceIcon() override;
    Readable<std::int32_t> xpGained() override;
    Readable<std::int32_t> energyGained() override;

    bool ReadSuccess();
    ferrox::StringRef ReadActionIcon();
    std::int32_t ReadMoney();
    std::int32_t ReadInfluence();
    ferrox::StringRef ReadInfluenceIcon();
    std::int32_t ReadXp();
    std::int32_t ReadEnergy();
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// A gain as the card shows it: a negative number in red ("[fe371b]-15[-]"), others with a plus
// ("+0", "+20").
std::string SignedFormat(std::int32_t value);

void RegisterStepCardViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
