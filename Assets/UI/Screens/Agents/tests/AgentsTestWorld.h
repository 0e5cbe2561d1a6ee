// The agent screens' test world: reference records parsed by the real loader, a player state
// bound to the real play rules, the real agency orders run through the client's order executor
// (each recorded), a stepped client-kit timer, a settable clock and a container holding them.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/ITimer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Agents/AgentModes.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {

std::vector<std::string>& Log();

class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

// A timer whose update the test raises.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    FERROX_CLASS(SteppedTimer, System::Object)
    using TickHandler = ClientKit::Common::TickHandler;
    using UpdateHandler = ClientKit::Common::UpdateHandler;
    using PauseHandler = ClientKit::Common::PauseHandler;

public:
    SteppedTimer() = default;
    std::vector<ferrox::Ref<UpdateHandler>> updates;
    void Step();
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnTick(ferrox::Ref<TickHandler>) override {}
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler> value) override { updates.push_back(value); }
    void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) override;
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler>) override {}
    void remove_OnPause(ferrox::Ref<PauseHandler>) override {}
};

// The order facade as far as the agent screens use it: the real orders through the executor,
// each logged first.
class LocalOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(LocalOrders, System::Object)
public:
    LocalOrders() = default;
    ferrox::Ref<System::Object> executor;
    void SetTeamPresetActive(std::int32_t presetIndx) override;
    void SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                           std::int32_t agentPassport) override;
    void TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel) override;
    void PurchaseAgentHeal(std::int32_t agentPassport) override;
    void PurchaseAgent(ferrox::StringRef agentRefId) override;
    void ChangeMotto(ferrox::StringRef newMotto) override;
    void UseStoreItem(ferrox::StringRef itemId) override { Log().push_back("use " + Text(itemId)); }
    void EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                     std::int32_t used1, std::int32_t used2) override;
    void SpendAttributePoints(Tarnwick::Game::Play::PlayOrdersTypes::StatMap spent) override;
    void Run(ferrox::Ref<System::Object> order);
};

void RegisterAgentsTestClasses(ferrox::Image& image);
void RegisterAgentsScreenTestClasses(ferrox::Image& image);
void RegisterAgentDialogTestClasses(ferrox::Image& image);
void RegisterAPDistributionTestClasses(ferrox::Image& image);
void RegisterAgentEvolutionDialogTestClasses(ferrox::Image& image);
void RegisterAgentDossierViewTestClasses(ferrox::Image& image);

using AgentStateRef = ferrox::Ref<Tarnwick::Game::Model::State::Agents::AgentState>;

class AgentsTest : public EngineApiTest {
public:
    void SetUp() override;
    void TearDown() override;

    // Reads `records` (added to the base records: the game, one preset of five slots, the
    // rarities with nine training levels, levels) into a fresh world.
    void Load(const std::string& records);
    void LoadWorld(const std::string& records);
    ferrox::Ref<AgentRef> Agent(const char* id);
    // A new owned agent with copies at `levels` (the first its own training level).
    AgentStateRef Own(const char* id, std::initializer_list<int> levels, int xpLevel = 1);
    void Seat(int preset, Tarnwick::Game::Model::Enums::TeamSlot slot, const AgentStateRef& agent);
    void Unlock(Tarnwick::Game::Model::Enums::TeamSlot slot, bool unlocked = true);
    void Later(int seconds);
    std::vector<int> Levels(const AgentStateRef& agent);
    ferrox::Ref<System::Object> NewMode();

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<SteppedTimer> timer;
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    ferrox::Ref<LocalOrders> orders;
    ferrox::Ref<DI::Container> c;
    int nextPassport = 1;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
