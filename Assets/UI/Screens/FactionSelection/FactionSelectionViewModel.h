// The faction selection's view models: the screen, which shows the four known factions of the
// player's state as cards in a fixed order, and a card, whose Choose joins its faction.
#pragma once

#include "UI/Screens/FactionSelection/FactionSelectionTypes.h"

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

#define VORN_FACTIONSELECTIONVIEWMODEL_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionFactory>,                \
      _factionFactory, ferrox::kFieldPrivate)                                                      \
    F(ferrox::Ref<System::Object>, _audioManager, ferrox::kFieldPrivate)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionList>, _factions,        \
      ferrox::kFieldPrivate)

class FactionSelectionViewModel final : public IFactionSelectionViewModel {
    FERROX_CLASS(FactionSelectionViewModel, IFactionSelectionViewModel)
public:
    VORN_FACTIONSELECTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FactionSelectionViewModel() = default;
    // info: the play rules; audioManager: an IAudioManager; gameEvents: a GameEvents (may be
    // null: nothing is raised). Plays the screen's music, takes the four known factions of the
    // player's state in display order (one that is missing is logged and left out, so the cards
    // found still show) and raises OnTutorialStarted.
    static ferrox::Ref<FactionSelectionViewModel> New(ferrox::Ref<System::Object> info,
                                                      ferrox::Ref<FactionFactory> factionFactory,
                                                      ferrox::Ref<System::Object> audioManager,
                                                      ferrox::Ref<System::Object> gameEvents);

    ferrox::Ref<FactionCollection> factions() override;

    ferrox::Ref<FactionList> QueryFactions() { return _factions; }
    static bool SameFaction(ferrox::Ref<FactionRef> a, ferrox::Ref<FactionRef> b) {
        return a.Get() == b.Get();
    }
    ferrox::Ref<IFactionViewModel> MakeCard(ferrox::Ref<FactionRef> faction);
    static void DestroyCard(ferrox::Ref<IFactionViewModel> card);
};

#define VORN_FACTIONVIEWMODEL_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::FactionSelection::FactionRef>, _faction,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _choose, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _gameEvents, ferrox::kFieldPrivate)

class FactionViewModel final : public IFactionViewModel {
    FERROX_CLASS(FactionViewModel, IFactionViewModel)
public:
    VORN_FACTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    FactionViewModel() = default;
    // orders: an IPlayOrders; choose runs after the order (may be null); gameEvents: a GameEvents
    // (may be null). A missing order facade or faction raises ArgumentNullException.
    static ferrox::Ref<FactionViewModel> New(ferrox::Ref<System::Object> orders,
                                             ferrox::Ref<FactionRef> faction,
                                             ferrox::Ref<System::Action<>> choose,
                                             ferrox::Ref<System::Object> gameEvents);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> icon() override;
    Readable<ferrox::StringRef> smallIcon() override;
    // The set-faction order (granting the faction's agent), then OnFactionSelected, then the
    // continuation.
    void Choose() override;

    ferrox::Ref<FactionRef> faction() const { return _faction; }
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadSmallIcon();
};

void RegisterFactionSelectionViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
