// The two sides of a PvP mission side by side: an agent group (the player's squad and the
// opponent's, each ordered by rarity) and a gear group (the gear each side brought), with their
// items. The groups read their lists once; a gear item re-reads on the rules' state change.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// Declared and not included, because this header just passes it by reference.
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Pvp {
class PvpMissionState;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Agents {
class AgentRef;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

// The type the item getters return. The value behind it comes from the matching Read method of the
// concrete item.
template <class T> using GroupReadable = UIIoC::Common::ViewModels::ReadableRef<T>;
using GroupRarity = ::Vorn::Tarnwick::Game::Model::Enums::Rarity;
using PvpMissionRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Pvp::PvpMissionState>;
using AgentStateRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::State::Agents::AgentState>;
using GroupGearRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using GroupAgentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;

// Whose side of the mission a list shows.
enum class Ownership : std::int32_t { Our = 0, Threir = 1 };
// QueryAgents and QueryGear test for Our alone, so a value added to this enum would be read as the
// opponent's side until both are changed.
FERROX_ENUM(Ownership);

// What the collections and views know of an agent item. The group receives it from a factory and
// does not depend on the concrete class below.
class IPvpAgentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPvpAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPvpAgentItemViewModel() = default;
    virtual GroupReadable<ferrox::StringRef> name() = 0;
    virtual GroupReadable<ferrox::StringRef> photo() = 0;
    virtual GroupReadable<GroupRarity> rarity() = 0;
    // Has no counterpart on a gear item: the level is worked out from the agent's state, and gear
    // is shown from its reference alone.
    virtual GroupReadable<std::int32_t> trainingLevel() = 0;
    virtual void Open() = 0;
};

// The gear counterpart of the agent item. The two share no base of their own, so a value wanted on
// both has to be added to both.
class IPvpGearItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPvpGearItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPvpGearItemViewModel() = default;
    virtual GroupReadable<ferrox::StringRef> name() = 0;
    virtual GroupReadable<ferrox::StringRef> icon() = 0;
    virtual GroupReadable<GroupRarity> rarity() = 0;
    virtual void Open() = 0;
};

using AgentItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<AgentStateRef,
                                                  ferrox::Ref<IPvpAgentItemViewModel>>;
using GearItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<GroupGearRef, ferrox::Ref<IPvpGearItemViewModel>>;

// The view binds each collection to a grid and asks for both again whenever it computes its
// height. An implementation must therefore not return null, and repeated calls should give the
// same collection, or the height would count other items than the grid shows.
class IAgentGroupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentGroupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentGroupViewModel() = default;
    virtual ferrox::Ref<AgentItemCollection> ourItems() = 0;
    virtual ferrox::Ref<AgentItemCollection> theirItems() = 0;
};

// The same contract as for the agent group, with gear items; the views' shared templates rely on
// the method names being equal.
class IGearGroupViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearGroupViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearGroupViewModel() = default;
    virtual ferrox::Ref<GearItemCollection> ourItems() = 0;
    virtual ferrox::Ref<GearItemCollection> theirItems() = 0;
};

// Makes an item view model from one model object. The creator of the factory supplies the rules
// and the click callback, so the group needs to know neither.
VORN_SHELL_DELEGATE(PvpAgentItemFactory, ferrox::Ref<IPvpAgentItemViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::AgentStateRef)
VORN_SHELL_DELEGATE(PvpGearItemFactory, ferrox::Ref<IPvpGearItemViewModel>,
                    ::Vorn::Tarnwick::UIIoC::Game::Pvp::GroupGearRef)
using AgentOpenAction = System::Action<::Vorn::Tarnwick::UIIoC::Game::Pvp::GroupAgentRef>;
using GearOpenAction = System::Action<::Vorn::Tarnwick::UIIoC::Game::Pvp::GroupGearRef>;

// The field list is written once and applied twice: with FERROX_DECLARE_FIELD in the class and
// with FERROX_RECORD_FIELD in its description.
#define VORN_PVPAGENTITEMVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::AgentStateRef, _agent, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::AgentOpenAction>, _onClick,                  \
      ferrox::kFieldPrivate)

// Read once: it listens to nothing.
class PvpAgentItemViewModel final : public IPvpAgentItemViewModel {
    FERROX_CLASS(PvpAgentItemViewModel, IPvpAgentItemViewModel)
public:
    VORN_PVPAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PvpAgentItemViewModel() = default;
    // info: the play rules; the agent must have its reference.
    static ferrox::Ref<PvpAgentItemViewModel> New(ferrox::Ref<System::Object> info,
                                                  AgentStateRef agent,
                                                  ferrox::Ref<AgentOpenAction> onClick);
    // Implemented by a macro in the .cpp: a new value needs a getter here, a reader below and a
    // line in that macro's list.
    GroupReadable<ferrox::StringRef> name() override;
    GroupReadable<ferrox::StringRef> photo() override;
    GroupReadable<GroupRarity> rarity() override;
    GroupReadable<std::int32_t> trainingLevel() override;
    // Does nothing if New was given a null onClick.
    void Open() override;

    // The readers fetch the plain values for the getters. They assume an agent with its reference,
    // which New guarantees and the default constructor does not.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    GroupRarity ReadRarity();
    std::int32_t ReadTrainingLevel();
};

#define VORN_PVPGEARITEMVIEWMODEL_FIELDS(F)                                                        \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::GroupGearRef, _gear, ferrox::kFieldPrivate)              \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::GearOpenAction>, _open, ferrox::kFieldPrivate)

// Has to be destroyed when it is no longer shown: New leaves a handler on the rules that refers to
// this object, and OnDestroyed is what takes it off. Dropping the last outside reference does not
// run that step.
class PvpGearItemViewModel final : public IPvpGearItemViewModel {
    FERROX_CLASS(PvpGearItemViewModel, IPvpGearItemViewModel)
public:
    VORN_PVPGEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PvpGearItemViewModel() = default;
    // Refuses a null gear and an info that is not the play rules; open may be null, in which case
    // Open does nothing.
    static ferrox::Ref<PvpGearItemViewModel>
    New(ferrox::Ref<System::Object> info, GroupGearRef gear, ferrox::Ref<GearOpenAction> open);
    GroupReadable<ferrox::StringRef> name() override;
    GroupReadable<ferrox::StringRef> icon() override;
    GroupReadable<GroupRarity> rarity() override;
    void Open() override;

    // Plain reads of the gear reference, with no null check, as New has refused an empty one.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    GroupRarity ReadRarity();
    // A named method, so that New and OnDestroyed can name the same target when they add and
    // remove the handler. It does not look at what changed: any state change signals the item.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // An override must end by calling the base version, as this one does after unsubscribing.
    void OnDestroyed() override;
};

#define VORN_PVPAGENTGROUPVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpAgentItemFactory>, _agentFactory,         \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpMissionRef, _mission, ferrox::kFieldPrivate)

class AgentGroupViewModel final : public IAgentGroupViewModel {
    FERROX_CLASS(AgentGroupViewModel, IAgentGroupViewModel)
public:
    VORN_PVPAGENTGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentGroupViewModel() = default;
    // agentFactory is required and the mission is optional.
    static ferrox::Ref<AgentGroupViewModel> New(ferrox::Ref<System::Object> info,
                                                PvpMissionRef mission,
                                                ferrox::Ref<PvpAgentItemFactory> agentFactory);
    ferrox::Ref<AgentItemCollection> ourItems() override;
    ferrox::Ref<AgentItemCollection> theirItems() override;

    // The side's agents by rarity, lowest first; equal rarities keep the rules' order.
    ferrox::Ref<System::Collections::Generic::List<AgentStateRef>> QueryAgents(Ownership side);
    // Fixes the side, since the collection's query takes no argument.
    ferrox::Ref<System::Collections::Generic::List<AgentStateRef>> QueryOur() {
        return QueryAgents(Ownership::Our);
    }
    ferrox::Ref<System::Collections::Generic::List<AgentStateRef>> QueryTheir() {
        return QueryAgents(Ownership::Threir);
    }
    // Serves both sides, so the factory is not told whose agent it is given.
    ferrox::Ref<IPvpAgentItemViewModel> MakeItem(AgentStateRef agent);
};

#define VORN_GEARGROUPVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpGearItemFactory>, _gearFactory,           \
      ferrox::kFieldPrivate)                                                                       \
    F(::Vorn::Tarnwick::UIIoC::Game::Pvp::PvpMissionRef, _mission, ferrox::kFieldPrivate)

// Follows the agent group in shape but not in its query: the gear comes straight from the mission
// and is not sorted by rarity.
class GearGroupViewModel final : public IGearGroupViewModel {
    FERROX_CLASS(GearGroupViewModel, IGearGroupViewModel)
public:
    VORN_GEARGROUPVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearGroupViewModel() = default;
    static ferrox::Ref<GearGroupViewModel> New(ferrox::Ref<System::Object> info,
                                               PvpMissionRef mission,
                                               ferrox::Ref<PvpGearItemFactory> gearFactory);
    ferrox::Ref<GearItemCollection> ourItems() override;
    ferrox::Ref<GearItemCollection> theirItems() override;

    // Gives a new list on every call, so a caller may change it without touching the mission's
    // own.
    ferrox::Ref<System::Collections::Generic::List<GroupGearRef>> QueryGear(Ownership side);
    ferrox::Ref<System::Collections::Generic::List<GroupGearRef>> QueryOur() {
        return QueryGear(Ownership::Our);
    }
    ferrox::Ref<System::Collections::Generic::List<GroupGearRef>> QueryTheir() {
        return QueryGear(Ownership::Threir);
    }
    // Relies on New having refused a null factory.
    ferrox::Ref<IPvpGearItemViewModel> MakeItem(GroupGearRef gear);
};

// The height of a group in the table's units: the longer side's items, a header and a footer.
struct GroupBounds {
    // Counted once for each item of the longer side; the header and footer are added once for the
    // whole group.
    static constexpr std::int32_t ItemHeight = 300;
    static constexpr std::int32_t FooterHeight = 32;
    static constexpr std::int32_t AgentHeaderHeight = 73;
    // Two units more than the agent header, so with equal counts the gear group is 2 taller.
    static constexpr std::int32_t GearHeaderHeight = 75;
    // Takes bare counts, so a height can be worked out without a view or a view model.
    static std::int32_t Agents(std::int32_t ours, std::int32_t theirs);
    static std::int32_t Gear(std::int32_t ours, std::int32_t theirs);
};

// Registers the enum, the interfaces, the view models and the factory delegates declared above.
void RegisterTeamGroupViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
