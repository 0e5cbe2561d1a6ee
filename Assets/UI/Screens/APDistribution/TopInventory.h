// The profile's strongest agents (seven slots) and strongest owned gear per class (seven slots
// each), the small items those slots show, and the rechargers item (PvE and PvP energy refills
// held and used); a refill the store does not have reads as none held and cannot be used.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/ColorValueEquality.h"
#include "UI/Screens/APDistribution/StatViewModels.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Reference {
namespace Gear {
class GearRef;
}
namespace Items {
class StoreItemRef;
}
} // namespace Vorn::Tarnwick::Game::Model::Reference

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

using ProfileAgentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;
using ProfileGearRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>;
using GearClass = ::Vorn::Tarnwick::Game::Model::Enums::GearClass;

class IAgentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
};

#define VORN_PROFILEAGENTITEMVIEWMODEL_FIELDS(F)                                                   \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)                                         \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::ProfileAgentRef, _agent, ferrox::kFieldPrivate)

// One agent slot: an agent (none for an empty slot) and a training level.
class AgentItemViewModel final : public IAgentItemViewModel {
    FERROX_CLASS(AgentItemViewModel, IAgentItemViewModel)
public:
    VORN_PROFILEAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentItemViewModel() = default;
    static ferrox::Ref<AgentItemViewModel> New(ProfileAgentRef agent, std::int32_t trainingLevel);
    Readable<ferrox::StringRef> iconId() override;
    Readable<std::int32_t> trainingLevel() override;
    ferrox::StringRef ReadIcon();
    std::int32_t ReadLevel() { return _trainingLevel; }
};

class IGearItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IGearItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IGearItemViewModel() = default;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    // The frame's colour: the mapper's colour of the gear's rarity, white for an empty slot.
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
};

// `_rarityToColor` the RarityToColor mapper (none: white), `_info` the play rules.
#define VORN_GEARITEMVIEWMODEL_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::ProfileGearRef, _gear, ferrox::kFieldPrivate)

class GearItemViewModel final : public IGearItemViewModel {
    FERROX_CLASS(GearItemViewModel, IGearItemViewModel)
public:
    VORN_GEARITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    GearItemViewModel() = default;
    static ferrox::Ref<GearItemViewModel> New(ferrox::Ref<System::Object> info, ProfileGearRef gear,
                                              ferrox::Ref<System::Object> rarityToColor);
    Readable<ferrox::StringRef> iconId() override;
    Readable<OndraEngine::Color> rarityColor() override;
    ferrox::StringRef ReadIcon();
    OndraEngine::Color FrameColor();
};

// One agent slot's key: the agent (none for an empty slot) and its training level.
#define VORN_AGENTINFO_FIELDS(F)                                                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::APDistribution::ProfileAgentRef, agentRef,                    \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)
class AgentInfo final : public System::Object {
    FERROX_CLASS(AgentInfo, System::Object)
public:
    VORN_AGENTINFO_FIELDS(FERROX_DECLARE_FIELD)
    AgentInfo() = default;
};

using AgentSlotRef = ferrox::Ref<IAgentItemViewModel>;
using GearSlotRef = ferrox::Ref<IGearItemViewModel>;
using AgentSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentInfo>, AgentSlotRef>;
using GearSlotCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ProfileGearRef, GearSlotRef>;

VORN_SHELL_DELEGATE(GearItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::GearSlotRef,
                    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::ProfileGearRef)
VORN_SHELL_DELEGATE(AgentItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::AgentSlotRef,
                    ::Vorn::Tarnwick::UIIoC::Game::APDistribution::ProfileAgentRef, std::int32_t)

#define VORN_TOPINVENTORYVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::GearItemViewModelFactory>,        \
      _gearViewModelFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::APDistribution::AgentItemViewModelFactory>,       \
      _agentViewModelFactory, ferrox::kFieldPrivate)

// The profile's top inventory as its view reads it: the strongest agents and, per gear class, the
// strongest gear; the buttons of the agents and of each gear class.
class ITopInventoryViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ITopInventoryViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ITopInventoryViewModel() = default;
    virtual ferrox::Ref<AgentSlotCollection> agents() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearGadgets() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearOutfits() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearVehicles() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearMelee() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearHandguns() = 0;
    virtual ferrox::Ref<GearSlotCollection> gearSpecial() = 0;
    virtual void ClickAgents() = 0;
    virtual void ClickGear(GearClass gearClass) = 0;
};

class TopInventoryViewModel final : public ITopInventoryViewModel {
    FERROX_CLASS(TopInventoryViewModel, ITopInventoryViewModel)
public:
    // One agent slot's key under the view model's own name.
    using AgentInfo = ::Vorn::Tarnwick::UIIoC::Game::APDistribution::AgentInfo;
    VORN_TOPINVENTORYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr std::int32_t kSlots = 7;
    TopInventoryViewModel() = default;
    static ferrox::Ref<TopInventoryViewModel> New(ferrox::Ref<System::Object> info,
                                                  ferrox::Ref<GearItemViewModelFactory> gear,
                                                  ferrox::Ref<AgentItemViewModelFactory> agents);
    ferrox::Ref<AgentSlotCollection> agents() override;
#define VORN_TOPINVENTORY_GEAR(Getter_, Reader_)                                                   \
    ferrox::Ref<GearSlotCollection> Getter_() override;                                            \
    ferrox::Ref<System::Collections::Generic::List<ProfileGearRef>> Reader_();
    VORN_TOPINVENTORY_GEAR(gearGadgets, ReadGadgets)
    VORN_TOPINVENTORY_GEAR(gearOutfits, ReadOutfits)
    VORN_TOPINVENTORY_GEAR(gearVehicles, ReadVehicles)
    VORN_TOPINVENTORY_GEAR(gearMelee, ReadMelee)
    VORN_TOPINVENTORY_GEAR(gearHandguns, ReadHandguns)
    VORN_TOPINVENTORY_GEAR(gearSpecial, ReadSpecial)
#undef VORN_TOPINVENTORY_GEAR
    void ClickAgents() override {}
    void ClickGear(GearClass) override {}

    // The `count` strongest owned agents (stats sum, then name), filled up with empty slots.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<AgentInfo>>>
    GetAgents(std::int32_t count);
    // The `count` strongest owned gear pieces of the class (one per copy), filled up with none.
    ferrox::Ref<System::Collections::Generic::List<ProfileGearRef>> GetGearType(GearClass gearClass,
                                                                                std::int32_t count);
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<AgentInfo>>> ReadAgents();
    AgentSlotRef MakeAgent(ferrox::Ref<AgentInfo> info);
    GearSlotRef MakeGear(ProfileGearRef gear);
    void HandleChanged() {
        SignalStuffThatChanged();
    }

protected:
    void OnDestroyed() override;
};

#define VORN_RECHARGERSVIEWMODEL_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, _pveRefill,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, _pvpRefill,      \
      ferrox::kFieldPrivate)

// The profile's refills as its view reads them: how many are held, whether one may be used now,
// and whether the store has each at all.
class IRechargersViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IRechargersViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IRechargersViewModel() = default;
    virtual Readable<std::int32_t> energyOwned() = 0;
    virtual Readable<std::int32_t> staminaOwned() = 0;
    virtual Readable<bool> canUseEnergy() = 0;
    virtual Readable<bool> canUseStamina() = 0;
    virtual Readable<bool> hasEnergyRefill() = 0;
    virtual Readable<bool> hasStaminaRefill() = 0;
    virtual void ClickUseEnergy() = 0;
    virtual void ClickUseStamina() = 0;
};

class RechargersViewModel final : public IRechargersViewModel {
    FERROX_CLASS(RechargersViewModel, IRechargersViewModel)
public:
    VORN_RECHARGERSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    RechargersViewModel() = default;
    static ferrox::Ref<RechargersViewModel> New(ferrox::Ref<System::Object> info,
                                                ferrox::Ref<System::Object> orders);
    Readable<std::int32_t> energyOwned() override;
    Readable<std::int32_t> staminaOwned() override;
    Readable<bool> canUseEnergy() override;
    Readable<bool> canUseStamina() override;
    // Whether the store has the refill at all (its row is hidden otherwise).
    Readable<bool> hasEnergyRefill() override;
    Readable<bool> hasStaminaRefill() override;
    void ClickUseEnergy() override;
    void ClickUseStamina() override;

    std::int32_t ReadEnergy();
    std::int32_t ReadStamina();
    bool ReadCanEnergy();
    bool ReadCanStamina();
    bool ReadHasEnergy() { return _pveRefill != nullptr; }
    bool ReadHasStamina() { return _pvpRefill != nullptr; }
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

void RegisterTopInventoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
