// The faction selection's view-model faces, the four factions the client knows and the screen's
// delegate types.
#pragma once

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

inline constexpr const char* kFactionSelectionNamespace =
    "Vorn.Tarnwick.UIIoC.Game.FactionSelection";

// The ids of the four factions in the game configuration, in display order.
inline constexpr const char* LoveFactionId = "faction_love";
inline constexpr const char* DutyFactionId = "faction_duty";
inline constexpr const char* TechFactionId = "faction_tech";
inline constexpr const char* DeathFactionId = "faction_death";

// The name of a faction's large picture: "love", "duty", "tech", "death"; "" for any other id.
const char* FactionIconOf(const System::String* factionId);

using FactionRef = Tarnwick::Game::Model::Reference::Factions::FactionRef;
using FactionList = System::Collections::Generic::List<ferrox::Ref<FactionRef>>;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// One faction's card.
class IFactionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFactionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> smallIcon() = 0;
    // Joins the card's faction.
    virtual void Choose() = 0;
};

using FactionCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<FactionRef>,
                                                  ferrox::Ref<IFactionViewModel>>;

class IFactionSelectionViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IFactionSelectionViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IFactionSelectionViewModel() = default;
    // The cards in display order.
    virtual ferrox::Ref<FactionCollection> factions() = 0;
};

// (faction) → the card view model of a faction.
VORN_SHELL_DELEGATE(FactionFactory, ferrox::Ref<IFactionViewModel>, ferrox::Ref<FactionRef>)
// The registered maker of card view models (FactionSelectionRegistration.ItemViewModelFactory).
VORN_SHELL_DELEGATE(ItemViewModelFactory, ferrox::Ref<IFactionViewModel>, ferrox::Ref<FactionRef>)

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
