// One agent card of the agents list: what the play rules say of the agent (levels, stats, price,
// lock, injury and its countdown, team slot), the action the card offers, its shade under the
// list mode, and the tap, which opens the agent in the default mode and completes an assignment
// to a chosen slot in the agent-picking mode.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Screens/Agents/AgentModes.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentItem {

inline constexpr const char* kAgentItemNamespace = "Vorn.Tarnwick.UIIoC.Game.Agents.AgentItem";

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using AgentState = Tarnwick::Game::Model::State::Agents::AgentState;

// The action a card offers.
enum class AgentAction : std::int32_t { Buy = 0, Assign = 1, SeeDossier = 2, Heal = 3 };
FERROX_ENUM(AgentAction);

class IAgentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IAgentItemViewModel() = default;
    virtual Readable<std::int32_t> level() = 0;
    virtual Readable<std::int32_t> levelMax() = 0;
    // The operating state's numeric value (AgentOperatingState of the rules).
    virtual Readable<std::int32_t> state() = 0;
    virtual Readable<std::int32_t> defenseCur() = 0;
    virtual Readable<std::int32_t> offenseCur() = 0;
    virtual Readable<bool> isLocked() = 0;
    virtual Readable<AgentAction> availableAction() = 0;
    virtual Readable<std::int32_t> purchasePrice() = 0;
    virtual Readable<std::int32_t> healingPrice() = 0;
    virtual Readable<bool> isShaded() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    virtual Readable<ferrox::StringRef> backgroundId() = 0;
    virtual Readable<std::int32_t> trainingLevel() = 0;
    virtual Readable<ferrox::StringRef> factionIcon() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isIncapacitated() = 0;
    virtual Readable<System::TimeSpan> incapacitationRemainingTime() = 0;
    virtual Readable<bool> isAssigned() = 0;
    virtual Readable<ferrox::StringRef> teamSlotName() = 0;
    virtual void Open() = 0;
};

// Maps an operating state's numeric value to its text.
using StatusMapper = System::Func<ferrox::StringRef, std::int32_t>;

// `_info` is the play rules, `_playOrders` the IPlayOrders, `_listMode` the shared list-mode value.
#define VORN_AGENTITEMVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Action<>>, _open, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<System::Object>, _listMode, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Agents::AgentItem::StatusMapper>, _statusMapper,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::ViewModels::DelegateValue<bool>>, _cachedIsIncapacitated,         \
      ferrox::kFieldPrivate)

class AgentItemViewModel final : public IAgentItemViewModel {
    FERROX_CLASS(AgentItemViewModel, IAgentItemViewModel)
public:
    VORN_AGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    AgentItemViewModel() = default;
    // info: the play rules; orders: the IPlayOrders; listMode: the list-mode value. Every argument
    // but the status mapper is required (ArgumentNullException).
    static ferrox::Ref<AgentItemViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<AgentRef> agent, ferrox::Ref<System::Object> listMode,
        ferrox::Ref<StatusMapper> statusMapper, ferrox::Ref<System::Action<>> open);

    Readable<std::int32_t> level() override;
    Readable<std::int32_t> levelMax() override;
    Readable<std::int32_t> state() override;
    Readable<std::int32_t> defenseCur() override;
    Readable<std::int32_t> offenseCur() override;
    Readable<bool> isLocked() override;
    Readable<AgentAction> availableAction() override;
    Readable<std::int32_t> purchasePrice() override;
    Readable<std::int32_t> healingPrice() override;
    Readable<bool> isShaded() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> backgroundId() override;
    Readable<std::int32_t> trainingLevel() override;
    Readable<ferrox::StringRef> factionIcon() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isIncapacitated() override;
    Readable<System::TimeSpan> incapacitationRemainingTime() override;
    Readable<bool> isAssigned() override;
    Readable<ferrox::StringRef> teamSlotName() override;
    void Open() override;

    ferrox::Ref<AgentRef> agent() const { return _agentRef; }
    // The player's state of the agent, none when it is not owned.
    // The agent's state in the player's state, or null; looked up once per state change (the
    // countdowns read it on every timer update).
    ferrox::Ref<AgentState> GetAgentState();
    // The status mapper's text of the agent's operating state.
    ferrox::StringRef FormatAgentStatus(AgentState* agent);

    std::int32_t ReadLevel();
    std::int32_t ReadLevelMax();
    std::int32_t ReadState();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();
    bool ReadLocked();
    AgentAction ReadAction();
    std::int32_t ReadPurchasePrice();
    std::int32_t ReadHealingPrice();
    bool ReadShaded();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIcon();
    ferrox::StringRef ReadBackground();
    std::int32_t ReadTrainingLevel();
    ferrox::StringRef ReadFactionIcon();
    Rarity ReadRarity();
    bool ReadIncapacitated();
    bool ReadCachedIncapacitated();
    System::TimeSpan ReadRemaining();
    bool ReadAssigned();
    ferrox::StringRef ReadSlotName();
    void HandleChanged() {
        m_AgentStateKnown = false;
        m_AgentState = nullptr;
        SignalStuffThatChanged();
    }

protected:
    void OnDestroyed() override;

private:
    ferrox::Ref<AgentState> m_AgentState;
    bool m_AgentStateKnown = false;
};

void RegisterAgentItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentItem
