// The factions screen's view models: the screen (the displayed faction of the carousel, the
// handler, the assistance and its countdown) and one carousel item per faction of the player's
// loyalty table.
#pragma once

#include "UI/Screens/Factions/FactionsTypes.h"
#include "UI/Shell/Common/AssetFactories.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Factions {

#define VORN_FACTIONSVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::FactionFactory>, _factionFactory,       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::ShowRewards>, _showRewards,             \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::ShowAssistanceNotification>,            \
      _showAssistanceNotification, ferrox::kFieldPrivate)                                          \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::CoreStatMapper>,                 \
      _coreStatMapper, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Factions::IndexHolder>, _currentFaction,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>>>,           \
      _carouselFactions, ferrox::kFieldPrivate)

class FactionsViewModel final : public IFactionsViewModel {
    FERROX_CLASS(FactionsViewModel, IFactionsViewModel)
public:
    // The nested names of the delegates, declared beside the class as the script image holds them.
    using FactionFactory = ::Vorn::Tarnwick::UIIoC::Game::Factions::FactionFactory;
    using ShowRewards = ::Vorn::Tarnwick::UIIoC::Game::Factions::ShowRewards;
    using ShowAssistanceNotification =
        ::Vorn::Tarnwick::UIIoC::Game::Factions::ShowAssistanceNotification;
    VORN_FACTIONSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FactionsViewModel() = default;
    // info: the play rules; orders: an IPlayOrders (ArgumentNullException without either, or
    // without the faction factory). The other openers may be null: they then open nothing.
    // Subscribes to the rules' state changes and to changes of the current index.
    static ferrox::Ref<FactionsViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<FactionFactory> factionFactory, ferrox::Ref<ShowRewards> showRewards,
        ferrox::Ref<Common::Mappers::CoreStatMapper> coreStatMapper,
        ferrox::Ref<ShowAssistanceNotification> showAssistanceNotification,
        ferrox::Ref<System::Action<>> showHelp);

    Readable<ferrox::StringRef> handlerName() override;
    Readable<ferrox::StringRef> handlerPhoto() override;
    ferrox::Ref<FactionItemCollection> factions() override;
    ferrox::Ref<IndexHolder> currentFaction() override { return _currentFaction; }
    Readable<bool> isHandler() override;
    Readable<ferrox::StringRef> factionName() override;
    Readable<std::int32_t> factionLoyalty() override;
    Readable<ferrox::StringRef> factionSmallIcon() override;
    Readable<CoreStat> bonusStat() override;
    Readable<ferrox::StringRef> bonusStatName() override;
    Readable<std::int32_t> bonusStatValue() override;
    Readable<std::int32_t> bonusLoyalty() override;
    Readable<ferrox::StringRef> description() override;
    Readable<bool> canRequestAssistance() override;
    // Re-read on every update of the view model's timer; without a timer, on state changes.
    Readable<System::TimeSpan> cooldownTimer() override;
    // The set-faction order for the displayed faction (no agent), then the assistance notice.
    void RequestAssistance() override;
    void ShowRewardsList() override;
    // Sets the index, then re-reads every cached value (also when the index did not change).
    void SetCurrentFaction(std::int32_t index) override;
    void ShowHelp() override;

    // The displayed faction: the item at the current index; null when the index is outside
    // the list (an empty loyalty table, or a faction that left it).
    ferrox::Ref<FactionRef> DisplayedFaction();
    // The rules' state or the index changed: the loyalty table is read again (once for every
    // value), then every cached value.
    void HandleChanged();

    // The carousel's factions: the list handed out last while the loyalty table holds the same
    // factions in the same order, so that an unchanged carousel is compared in one pass.
    ferrox::Ref<System::Object> QueryFactions();
    static bool SameFaction(ferrox::Ref<FactionRef> a, ferrox::Ref<FactionRef> b);
    ferrox::Ref<IFactionItemViewModel> MakeItem(ferrox::Ref<FactionRef> faction);
    static void DestroyItem(ferrox::Ref<IFactionItemViewModel> item);

    ferrox::StringRef ReadHandlerName();
    ferrox::StringRef ReadHandlerPhoto();
    bool ReadIsHandler();
    ferrox::StringRef ReadFactionName();
    std::int32_t ReadFactionLoyalty();
    ferrox::StringRef ReadFactionSmallIcon();
    CoreStat ReadBonusStat();
    ferrox::StringRef ReadBonusStatName();
    std::int32_t ReadBonusStatValue();
    std::int32_t ReadBonusLoyalty();
    ferrox::StringRef ReadDescription();
    bool ReadCanRequestAssistance();
    System::TimeSpan ReadCooldownTimer();
    static bool Always() { return true; }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<System::Action<>> ChangedHandler();
    // The loyalty table's factions as last read (GetFactions), until the next change.
    const std::vector<ferrox::Ref<FactionRef>>& Factions();
    std::vector<ferrox::Ref<FactionRef>> m_Factions;
    bool m_FactionsRead = false;
};

#define VORN_FACTIONITEMVIEWMODEL_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>, _faction,       \
      ferrox::kFieldPrivate)

class FactionItemViewModel final : public IFactionItemViewModel {
    FERROX_CLASS(FactionItemViewModel, IFactionItemViewModel)
public:
    VORN_FACTIONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FactionItemViewModel() = default;
    // ArgumentNullException without a faction.
    static ferrox::Ref<FactionItemViewModel> New(ferrox::Ref<FactionRef> faction);
    ferrox::Ref<FactionRef> factionRef() override { return _faction; }
    Readable<ferrox::StringRef> photo() override;
    ferrox::StringRef ReadPhoto();
};

void RegisterFactionsViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Factions
