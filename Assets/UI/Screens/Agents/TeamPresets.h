// The team presets of the assign tab: a preset (its five slots and the activate command) and one
// slot (its display state, name, bonus, agent photo, shade under the list mode, injury countdown,
// and the tap that heals, starts an assignment to the slot or completes one from the dossier).
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Agents {
// Only references to it appear in this header, so the full class is left to the source file.
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// The display state of a slot.
enum class State : std::int32_t { Locked = 0, Empty = 1, NormalAssigned = 2, InjuredAssigned = 3 };
// Makes the enum known to the runtime, which State needs to serve as the type of a readable value.
FERROX_ENUM(State);

// What a slot's view can read and call. The readables follow the rules and the list mode; the two
// commands return nothing, and a refused tap is silent.
class ITeamSlotItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ITeamSlotItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ITeamSlotItemViewModel() = default;
    // A plain number and not a readable, because an item keeps its slot for life.
    virtual std::int32_t slotNumber() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<State> state() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> slotName() = 0;
    // The icon of the assigned agent, null for an empty slot.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> photo() = 0;
    // The bonus text, or the word "Locked" for a locked slot.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> effect() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isShaded() = 0;
    // Zero when the slot's agent is not incapacitated or the slot is empty.
    virtual UIIoC::Common::ViewModels::ReadableRef<System::TimeSpan> injuryCountdown() = 0;
    virtual void Open() = 0;
    virtual void ShowEffectDescription() = 0;
};

using SlotItemRef = ferrox::Ref<ITeamSlotItemViewModel>;
using SlotCollection = UIIoC::Common::ViewModels::DelegateCollection<TeamSlot, SlotItemRef>;
using SlotFactory = System::Func<SlotItemRef, TeamSlot>;
using HealAgentAction = System::Action<ferrox::Ref<AgentRef>>;

// (preset index, slot, list mode): the item of one slot.
VORN_SHELL_DELEGATE(TeamSlotItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::SlotItemRef, std::int32_t,
                    ::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, ferrox::Ref<System::Object>)

class ITeamPresetItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ITeamPresetItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ITeamPresetItemViewModel() = default;
    // Holds five items, locked slots included. The collection owns them in the sense that its
    // remover destroys them.
    virtual ferrox::Ref<SlotCollection> teamSlots() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isActive() = 0;
    // May be called on the active preset; the order is sent all the same.
    virtual void ActivateTeamPreset() = 0;
};

// `_playInfo` is the play rules, `_playOrders` the IPlayOrders.
#define VORN_TEAMPRESETITEMVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(std::int32_t, _teamIndex, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::SlotFactory>,                             \
      _teamSlotItemViewModelFactory, ferrox::kFieldPrivate)

// One preset, known by its index. It holds no slot data itself and leaves that to the items its
// factory makes.
class TeamPresetItemViewModel final : public ITeamPresetItemViewModel {
    FERROX_CLASS(TeamPresetItemViewModel, ITeamPresetItemViewModel)
public:
    VORN_TEAMPRESETITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TeamPresetItemViewModel() = default;
    // Throws an argument exception if info is not the rules, orders is not an IPlayOrders or the
    // factory is null. The index is taken unchecked. The returned item is already subscribed, so
    // it has to be destroyed to be let go.
    static ferrox::Ref<TeamPresetItemViewModel> New(ferrox::Ref<System::Object> info,
                                                    ferrox::Ref<System::Object> orders,
                                                    std::int32_t teamIndex,
                                                    ferrox::Ref<SlotFactory> slotFactory);
    ferrox::Ref<SlotCollection> teamSlots() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isActive() override;
    void ActivateTeamPreset() override;

    ferrox::Ref<System::Collections::Generic::List<TeamSlot>> ReadSlots();
    SlotItemRef MakeSlot(TeamSlot slot);
    bool ReadActive();
    // Runs on a change of the rules and passes it on to the cached values.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Undoes the subscription made in New.
    void OnDestroyed() override;
};

// New fills these except `_cachedIsIncapacitated`, which stays null until isIncapacitated is first
// asked. `_listMode` is shared with the other items and read through ReadAgentMode, so writing it
// affects them as well.
#define VORN_TEAMSLOTITEMVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, _teamSlot, ferrox::kFieldPrivate)            \
    F(std::int32_t, _teamIndex, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::Object>, _listMode, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _showSlotBonus, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::HealAgentAction>, _showHealAgent,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::DelegateValue<bool>>, _cachedIsIncapacitated,         \
      ferrox::kFieldPrivate)

// One slot of one preset, found in the rules by the pair `_teamIndex` and `_teamSlot`. It keeps no
// copy of the agent, so an assignment made elsewhere shows after the next change event.
class TeamSlotItemViewModel final : public ITeamSlotItemViewModel {
    FERROX_CLASS(TeamSlotItemViewModel, ITeamSlotItemViewModel)
public:
    VORN_TEAMSLOTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    TeamSlotItemViewModel() = default;
    // None of the references may be null; info must be the rules and orders an IPlayOrders. The
    // two actions are the ways out to the bonus dialog and to healing. Subscribes to the rules and
    // the list mode, which Destroy undoes.
    static ferrox::Ref<TeamSlotItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        std::int32_t teamIndex, TeamSlot slot, ferrox::Ref<System::Object> listMode,
        ferrox::Ref<System::Action<>> showSlotBonus, ferrox::Ref<HealAgentAction> showHealAgent);

    // The enum's own number, the same one that Open sends with the order.
    std::int32_t slotNumber() override { return static_cast<std::int32_t>(_teamSlot); }
    UIIoC::Common::ViewModels::ReadableRef<State> state() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> slotName() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> photo() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> effect() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isShaded() override;
    UIIoC::Common::ViewModels::ReadableRef<System::TimeSpan> injuryCountdown() override;
    // The shared cached value behind the countdown; not part of the interface.
    UIIoC::Common::ViewModels::ReadableRef<bool> isIncapacitated();
    void Open() override;
    void ShowEffectDescription() override;

    ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState> GetAgentState();
    // Asks the rules directly, while ReadCachedIncapacitated goes through the cached value. Open
    // uses this one so as not to act on an old answer.
    bool IsIncapacitated();
    // Locked wins over empty, and empty over the agent's condition.
    State ReadState();
    ferrox::StringRef ReadSlotName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadEffect();
    bool ReadShaded();
    bool ReadCachedIncapacitated();
    System::TimeSpan ReadCountdown();
    // Called for the rules and for the list mode alike, so it refreshes the shade together with
    // the rest.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Takes the handler off both sources.
    void OnDestroyed() override;
};

void RegisterTeamPresetClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
