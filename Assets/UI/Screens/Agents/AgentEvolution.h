// The evolve tab: the main slot (the agent to evolve at one of its training levels) and two
// consume slots, picked through the choices list; the recombinator the evolvee's rarity needs and
// how many the player holds; Evolve sends the order once every slot's agent is held, opens the
// success dialog and empties the slots.
#pragma once

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentsScreenModes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, because the image is only taken by reference in
// RegisterAgentEvolutionClasses below.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

using EvolveAgentRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>;

// The evolvee the player picked: the agent and the training level of the picked copy.
#define VORN_AGENTEVOLVESTATE_FIELDS(F)                                                            \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef, agent, ferrox::kFieldPublic)          \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)
// Agent and level travel together because EvolveePicked hands back a single object. A consumee
// pick returns only the agent, since its training level is already given to the picker when it
// opens.
class AgentEvolveState final : public System::Object {
    FERROX_CLASS(AgentEvolveState, System::Object)
public:
    // The field list is a macro that takes the operation as F. Here it declares the members, and
    // the same kind of list can be expanded again with another F, as the views do with
    // FERROX_RECORD_FIELD. Adding a field to the list therefore reaches both expansions.
    VORN_AGENTEVOLVESTATE_FIELDS(FERROX_DECLARE_FIELD)
    AgentEvolveState() = default;
};

// Declared ahead to break a cycle: the pick handler's type names the slot, and the slot's
// interface takes that handler.
class IAgentForEvolutionSlotViewModel;
using EvolutionSlotRef = ferrox::Ref<IAgentForEvolutionSlotViewModel>;
using PickRequestedHandler = System::Action<EvolutionSlotRef>;

// The contract between one slot and its view. The slot view binds to this interface alone, and the
// tab's collection holds references of this type, so neither depends on the concrete class.
class IAgentForEvolutionSlotViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentForEvolutionSlotViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentForEvolutionSlotViewModel() = default;
    // The handler receives the slot that asked, so one handler can serve several slots and still
    // tell them apart.
    virtual void add_onPickRequested(ferrox::Ref<PickRequestedHandler> handler) = 0;
    virtual void remove_onPickRequested(ferrox::Ref<PickRequestedHandler> handler) = 0;
    virtual EvolveAgentRef get_agent() = 0;
    virtual void set_agent(EvolveAgentRef agent) = 0;
    // The readables from here on are what the slot view binds to. The picture and the level number
    // are bound whether or not an agent is present, and isAssigned decides whether they are shown.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> photo() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<std::int32_t> trainingLevel() = 0;
    // Drives the slot's colours and whether its button is enabled. It is separate from isAssigned:
    // an empty slot can be open for a pick, and a filled one has its own value for this flag.
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> canAssign() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isAssigned() = 0;
    // Called straight from the slot's button binding, with no view code in between.
    virtual void Click() = 0;
    virtual void SetTrainingLevel(std::int32_t level) = 0;
    virtual void SetCanAssign(bool canAssign) = 0;
};

// A null `_agentRef` is what marks the slot as empty; no second flag records it. `_trainingLevel`
// and `_canAssign` are stored on their own and do not follow from the agent.
#define VORN_AGENTFOREVOLUTIONSLOTVIEWMODEL_FIELDS(F)                                              \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef, _agentRef, ferrox::kFieldPrivate)     \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(std::int32_t, _trainingLevel, ferrox::kFieldPrivate)                                         \
    F(std::int32_t, _slot, ferrox::kFieldPrivate)                                                  \
    F(bool, _canAssign, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::PickRequestedHandler>, onPickRequested,   \
      ferrox::kFieldPrivate)

// One slot's state and the reads over it. The Read methods compute from the fields at the moment
// of the call and cache nothing, so a field has to be changed before the change is signalled, or a
// reader would still get the old value.
class AgentForEvolutionSlotViewModel final : public IAgentForEvolutionSlotViewModel {
    FERROX_CLASS(AgentForEvolutionSlotViewModel, IAgentForEvolutionSlotViewModel)
public:
    VORN_AGENTFOREVOLUTIONSLOTVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentForEvolutionSlotViewModel() = default;
    // info: the play rules (for the state change only); the slot starts empty and closed.
    static ferrox::Ref<AgentForEvolutionSlotViewModel>
    New(ferrox::Ref<System::Object> info, std::int32_t trainingLevel, std::int32_t slot);
    void add_onPickRequested(ferrox::Ref<PickRequestedHandler> handler) override;
    void remove_onPickRequested(ferrox::Ref<PickRequestedHandler> handler) override;
    EvolveAgentRef get_agent() override { return _agentRef; }
    void set_agent(EvolveAgentRef agent) override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> photo() override;
    UIIoC::Common::ViewModels::ReadableRef<std::int32_t> trainingLevel() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> canAssign() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isAssigned() override;
    // Not part of the interface, so code that holds only an EvolutionSlotRef cannot ask for the
    // slot number without a cast to this class.
    UIIoC::Common::ViewModels::ReadableRef<std::int32_t> slot();
    void Click() override;
    void SetTrainingLevel(std::int32_t level) override;
    void SetCanAssign(bool canAssign) override;

    ferrox::StringRef ReadPhoto();
    // Returns the stored level even while the slot is empty. For example, a slot with level 3 and
    // no agent still reads 3, and the view hides the number because isAssigned is false.
    std::int32_t ReadTrainingLevel() { return _trainingLevel; }
    std::int32_t ReadSlot() { return _slot; }
    bool ReadCanAssign() { return _canAssign; }
    // Derived from the reference rather than stored, so it cannot disagree with the agent: setting
    // `_agentRef` to null makes it false with no further step.
    bool ReadAssigned() { return _agentRef != nullptr; }
    // Takes nothing and returns nothing, which is the shape a System::Action<> needs, so it can
    // serve directly as a change handler.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

using EvolutionSlotCollection = UIIoC::Common::ViewModels::ObservableCollection<EvolutionSlotRef>;
using EvolveePicked = System::Action<ferrox::Ref<AgentEvolveState>>;
using ConsumeePicked = System::Action<EvolveAgentRef>;

// (on picked): opens the evolvee picker.
VORN_SHELL_DELEGATE(PickAgentToEvolveDelegate, void,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveePicked>)
// (training level, evolvee, excluded agents, on picked): opens the consumee picker.
VORN_SHELL_DELEGATE(PickAgentToConsumeDelegate, void, std::int32_t,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef,
                    ferrox::ArrayRef<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::ConsumeePicked>)
// The choices list's pickers (registered with the choices list): the same shapes.
VORN_SHELL_DELEGATE(ShowPickEvolvee, void,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveePicked>)
VORN_SHELL_DELEGATE(ShowPickAgentsToConsumeForEvolution, void, std::int32_t,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef,
                    ferrox::ArrayRef<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef>,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::ConsumeePicked>)
// (level after evolving, evolvee, first and second consumed): the success dialog.
VORN_SHELL_DELEGATE(ShowAgentEvolutionSuccessInEvolve, void, std::int32_t,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef)
// (agent, training level, slot): one slot's view model.
VORN_SHELL_DELEGATE(AgentForEvolutionSlotViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolutionSlotRef,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::EvolveAgentRef, std::int32_t,
                    std::int32_t)

class IAgentEvolutionViewModel : public IAgentsScreenModeViewModel {
    // The factory for the tab's view receives a general mode view model and casts it to this
    // interface, so the evolve tab's model has to derive from it to be shown.
    FERROX_CLASS(IAgentEvolutionViewModel, IAgentsScreenModeViewModel)
public:
    IAgentEvolutionViewModel() = default;
    // The view adds its handler when it is wired and removes it when unwired. Removal passes a
    // newly built action for the same method and view, so it has to match by target and method,
    // not by the action object itself.
    virtual void add_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) = 0;
    virtual void remove_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) = 0;
    // Order matters here: the slot at index i is shown by the pre-placed view at index i. Slots
    // beyond the number of pre-placed views get no view.
    virtual ferrox::Ref<EvolutionSlotCollection> agents() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> detailsVisible() = 0;
    // Given in its plain form. The view puts it in upper case and places it in the localized
    // "required" text, so neither belongs in the value itself.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> recombinatorName() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> recombinatorIcon() = 0;
    // Chooses between the owned and the not owned group in the view, which are never both switched
    // on by it. The count comes separately through recombinatorsOwned, so the two need to agree.
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> anyRecombinatorsOwned() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<std::int32_t> recombinatorsOwned() = 0;
    // The view uses this only to enable or disable the Evolve button; the click itself goes
    // straight to Evolve.
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> canEvolve() = 0;
    virtual void Evolve() = 0;
    virtual void ShowHelp() = 0;
};

// `_info` the play rules, `_orders` the IPlayOrders.
#define VORN_AGENTEVOLUTIONVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::PickAgentToEvolveDelegate>, _pickEvolvee, \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::PickAgentToConsumeDelegate>,              \
      _pickAgentToConsume, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::EvolutionSlotCollection>, _agents,        \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentForEvolutionSlotViewModelFactory>,   \
      _agentsFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::ShowAgentEvolutionSuccessInEvolve>,       \
      _showEvolutionSuccess, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, ScrollToEndNeeded, ferrox::kFieldPrivate)

// The tab's logic, with the world outside reached through what New receives: pickers, slot
// factory, success dialog and help are delegates, so this class names no view. A pick is a round
// trip: a slot raises its request, a picker is opened with a callback, and the answer comes back
// through TakeEvolvee or TakeConsumee.
class AgentEvolutionViewModel final : public IAgentEvolutionViewModel {
    FERROX_CLASS(AgentEvolutionViewModel, IAgentEvolutionViewModel)
public:
    // `_info` and `_orders` are held as plain System::Object references, so their real types do
    // not show in this header.
    VORN_AGENTEVOLUTIONVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentEvolutionViewModel() = default;
    // Every argument is required (ArgumentNullException).
    static ferrox::Ref<AgentEvolutionViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<PickAgentToEvolveDelegate> pickEvolvee,
        ferrox::Ref<PickAgentToConsumeDelegate> pickConsumee,
        ferrox::Ref<AgentForEvolutionSlotViewModelFactory> slots,
        ferrox::Ref<ShowAgentEvolutionSuccessInEvolve> showSuccess,
        ferrox::Ref<System::Action<>> showHelp);
    void add_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) override;
    void remove_ScrollToEndNeeded(ferrox::Ref<System::Action<>> handler) override;
    // Hands out the collection itself, not a copy. The view's collection binding observes this
    // very object, so it should be changed in place; a replaced collection would leave the binding
    // on the old one.
    ferrox::Ref<EvolutionSlotCollection> agents() override { return _agents; }
    UIIoC::Common::ViewModels::ReadableRef<bool> detailsVisible() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> recombinatorName() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> recombinatorIcon() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> anyRecombinatorsOwned() override;
    UIIoC::Common::ViewModels::ReadableRef<std::int32_t> recombinatorsOwned() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> canEvolve() override;
    void Evolve() override;
    void ShowHelp() override;

    EvolutionSlotRef SlotAt(std::int32_t index);
    void RefreshAgents();
    void ClearAgents();
    // The signature matches PickRequestedHandler, with the asking slot as the argument.
    void HandlePickRequested(EvolutionSlotRef slot);
    // The picks' continuations.
    void TakeEvolvee(ferrox::Ref<AgentEvolveState> picked);
    // Needs the slot number as well as the agent, because ConsumeePicked carries only the agent.
    // Whoever builds the callback has to bind the number in. TakeEvolvee needs none, as there is a
    // single main slot.
    void TakeConsumee(std::int32_t slot, EvolveAgentRef agent);
    bool ReadDetails();
    ferrox::StringRef ReadRecombinatorName();
    ferrox::StringRef ReadRecombinatorIcon();
    bool ReadAnyOwned();
    std::int32_t ReadOwned();
    bool ReadCanEvolve();
    // Same shape and purpose as the slot's HandleChanged, but it signals for the whole tab:
    // details, recombinator and the Evolve state.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    void OnDestroyed() override;
};

// Separate from RegisterAgentEvolutionViewClasses, which registers only the two view classes.
void RegisterAgentEvolutionClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
