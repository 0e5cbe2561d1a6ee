// The loyalty-gained dialog's view model: the faction a choice earned loyalty with, its icon
// and name, and the points. Its close runs the on-close action once: the entry animation's
// end, the 5-second countdown and a background tap may each ask.
#pragma once

#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Screens/Pve/PveDelegates.h"

namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Factions {
class FactionRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

class ILoyaltyGainedViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ILoyaltyGainedViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ILoyaltyGainedViewModel() = default;
    virtual Readable<ferrox::StringRef> factionIconId() = 0;
    virtual Readable<std::int32_t> loyaltyGain() = 0;
    virtual Readable<ferrox::StringRef> factionName() = 0;
    virtual void Close() = 0;
};

#define VORN_LOYALTYGAINEDVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _info, ferrox::kFieldPrivate)  \
    F(std::int32_t, _loyaltyGain, ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::StringRef, _factionId, ferrox::kFieldPrivate)                                        \
    F(bool, _closed, ferrox::kFieldPrivate)

// A faction id that matches none of the player's factions shows an empty icon and name.
class LoyaltyGainedViewModel final : public ILoyaltyGainedViewModel {
    FERROX_CLASS(LoyaltyGainedViewModel, ILoyaltyGainedViewModel)
public:
    VORN_LOYALTYGAINEDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    LoyaltyGainedViewModel();
    ~LoyaltyGainedViewModel() override;
    // info: the play rules (ArgumentNullException without them); onClose may be null.
    static ferrox::Ref<LoyaltyGainedViewModel> New(ferrox::Ref<System::Object> info,
                                                   std::int32_t amount, ferrox::StringRef factionId,
                                                   ferrox::Ref<System::Action<>> onClose);
    Readable<ferrox::StringRef> factionIconId() override;
    Readable<std::int32_t> loyaltyGain() override;
    Readable<ferrox::StringRef> factionName() override;
    // The on-close action, once for the life of the view model.
    void Close() override;

    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef> Faction();
    ferrox::StringRef ReadFactionIconId();
    std::int32_t ReadLoyaltyGain() { return _loyaltyGain; }
    ferrox::StringRef ReadFactionName();
    void HandleStateChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterLoyaltyGainedClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained
