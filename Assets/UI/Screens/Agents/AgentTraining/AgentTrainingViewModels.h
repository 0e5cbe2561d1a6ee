// The train tab: one entry per owned agent and training level with two copies to merge (sorted
// by agent id, then level), and the entry's train command, which sends the training order and
// opens the success dialog once the state holds the trained copy.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentsScreenModes.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
// Sufficient for the reference parameter of RegisterAgentTrainingViewModelClasses.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining {

// Passed to RegisterClass for the types of this namespace; the two factories at the end of the
// header are registered under the outer one.
inline constexpr const char* kAgentTrainingNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Agents.AgentTraining";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;

// An agent and the training level of which the player holds two copies or more.
#define VORN_AGENTTOTRAIN_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agentRef,           \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, trainingLevel, ferrox::kFieldPublic)

// A plain pair that serves as the key of an entry. It is not changed after New, which lets the
// collection compare an old pair with a newly read one.
class AgentToTrain final : public System::Object {
    FERROX_CLASS(AgentToTrain, System::Object)
public:
    // The same list is used again to record the fields for the runtime, so a new field goes into
    // the list and not into the class body.
    VORN_AGENTTOTRAIN_FIELDS(FERROX_DECLARE_FIELD)
    AgentToTrain() = default;
    static ferrox::Ref<AgentToTrain>
    New(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef> agent,
        std::int32_t level);
    // The same agent (by identity) at the same level.
    static bool Same(ferrox::Ref<AgentToTrain> a, ferrox::Ref<AgentToTrain> b);
};

// What the view of one entry binds to. The values are observable, since an entry can stay on
// screen while the play state changes around it.
class IAgentForTrainingItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentForTrainingItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentForTrainingItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> photo() = 0;
    virtual Readable<ferrox::StringRef> background() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    // The copies owned at exactly this entry's level, not of the agent in total: two at level 1
    // and three at level 2 make two entries, with counts 2 and 3.
    virtual Readable<std::int32_t> count() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<ferrox::StringRef> factionIcon() = 0;
    // Trains one step up from the entry's level. It returns nothing; success is reported through
    // the TrainedAction.
    virtual void Click() = 0;
};

using EntryRef = ferrox::Ref<IAgentForTrainingItemViewModel>;
using EntryCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<AgentToTrain>, EntryRef>;

// The entry view model of an agent and level.
VORN_SHELL_DELEGATE(AgentFactory, ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::EntryRef,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentToTrain>)

class IAgentTrainingViewModel : public IAgentsScreenModeViewModel {
    // Derives from the screen's mode view model and not directly from BaseViewModel, so the tab
    // can be used where the agents screen expects one of its modes.
    FERROX_CLASS(IAgentTrainingViewModel, IAgentsScreenModeViewModel)
public:
    IAgentTrainingViewModel() = default;
    virtual ferrox::Ref<EntryCollection> agents() = 0;
    virtual void ShowHelp() = 0;
};

// Two injected actions and the rules. The rules are held as System::Object and reached through
// RulesOf, which is why New checks their type.
#define VORN_AGENTTRAININGVIEWMODEL_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentFactory>,             \
      _agentsFactory, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<System::Action<>>, _showHelp, ferrox::kFieldPrivate)

// Owns the list side of the tab. A state change runs HandleChanged, the collection's query is
// ReadEntries, and pairs that are new to it go through MakeEntry. The entries do the training
// themselves.
class AgentTrainingViewModel final : public IAgentTrainingViewModel {
    FERROX_CLASS(AgentTrainingViewModel, IAgentTrainingViewModel)
public:
    using AgentFactory = ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentFactory;
    VORN_AGENTTRAININGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentTrainingViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<AgentTrainingViewModel> New(ferrox::Ref<System::Object> info,
                                                   ferrox::Ref<AgentFactory> factory,
                                                   ferrox::Ref<System::Action<>> showHelp);
    // The collection is cached, so repeated calls are not meant to build the entries again.
    ferrox::Ref<EntryCollection> agents() override;
    void ShowHelp() override;

    // Returns a new, sorted list on each call; the collection keeps track of what has changed
    // since the last one.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<AgentToTrain>>> ReadEntries();
    // Forwards to the injected factory, so the tab needs no knowledge of the orders or the success
    // dialog that an entry works with.
    EntryRef MakeEntry(ferrox::Ref<AgentToTrain> entry);
    // Bound to the rules' change event; it does no reading of its own and passes the signal on to
    // the base.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Takes the handler off the rules before the base is torn down. An override that skipped this
    // would leave the rules calling a destroyed tab.
    void OnDestroyed() override;
};

// (level after training, agent): run once the training has taken place.
using TrainedAction =
    System::Action<std::int32_t,
                   ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>>;

// The pair in _agent is fixed for the entry's life; when the agent or level differs, another entry
// is made.
#define VORN_AGENTFORTRAININGITEMVIEWMODEL_FIELDS(F)                                               \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentToTrain>, _agent,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::TrainedAction>,            \
      _onTrained, ferrox::kFieldPrivate)

// One agent at one level. Its texts and pictures come from the agent's reference data, its count
// from the rules, and the click joins rules, orders and callback. It subscribes to state changes
// itself, separately from the tab, so the count can follow without a new entry.
class AgentForTrainingItemViewModel final : public IAgentForTrainingItemViewModel {
    FERROX_CLASS(AgentForTrainingItemViewModel, IAgentForTrainingItemViewModel)
public:
    VORN_AGENTFORTRAININGITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentForTrainingItemViewModel() = default;
    // info: the play rules; orders: the IPlayOrders; every argument is required.
    static ferrox::Ref<AgentForTrainingItemViewModel> New(ferrox::Ref<System::Object> info,
                                                          ferrox::Ref<System::Object> orders,
                                                          ferrox::Ref<AgentToTrain> agent,
                                                          ferrox::Ref<TrainedAction> onTrained);
    // These seven getters are generated in the source by one macro, each over the reader of the
    // matching name.
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> photo() override;
    Readable<ferrox::StringRef> background() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<std::int32_t> count() override;
    Readable<Rarity> rarity() override;
    Readable<ferrox::StringRef> factionIcon() override;
    void Click() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadPhoto();
    ferrox::StringRef ReadBackground();
    std::int32_t ReadTrainingLevel();
    std::int32_t ReadCount();
    Rarity ReadRarity();
    ferrox::StringRef ReadFactionIcon();
    // The entry's own handler for the rules' change event, needed for the count, the one reader
    // that asks the rules.
    void HandleChanged() { SignalStuffThatChanged(); }

protected:
    // Reached when the collection drops the entry, as its remover calls Destroy.
    void OnDestroyed() override;
};

// Covers the types of both namespaces in this header, the two outer factories included.
void RegisterAgentTrainingViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// A new view model of the train tab.
VORN_SHELL_DELEGATE(
    AgentTrainingViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::IAgentTrainingViewModel>)
// The entry view model of an agent and level (what the tab's AgentFactory forwards to).
VORN_SHELL_DELEGATE(AgentTrainingItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::EntryRef,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining::AgentToTrain>)

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
