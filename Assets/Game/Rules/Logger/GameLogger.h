// Vorn.Tarnwick.Game.Model.Logger.GameLogger: the game's action log. One semicolon-separated
// line per noteworthy player action (missions, purchases, level-ups, PvP results, currency
// changes), each with a snapshot of the player, the active team and the last mission, written
// through the client kit's file logger (the services give it "/gameLog.csv" in the temporary-
// cache folder, opened for appending). It listens to the play rules' events; the play rules are
// the player information it reads.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrox {
class Image;
}
namespace Vorn::ClientKit::Orders {
class IFileOrderReponseLogger;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
class PlayRules;
}
namespace Vorn::Tarnwick::Game::Model::State {
class FacilityState;
}
namespace Vorn::Tarnwick::Game::Model::State::Agents {
class AgentState;
}
namespace Vorn::Tarnwick::Game::Model::State::Pve {
class PveMissionState;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Gear {
class GearRef;
}
namespace Vorn::Tarnwick::Game::Model::State::Objectives {
enum class WardogRole : std::int32_t;
}

namespace Vorn::Tarnwick::Game::Model::Logger {

using ClientKit::Orders::IFileOrderReponseLogger;
using ClientKit::Reference::EntityList;
using ClientKit::Reference::EnumIntMap;
using ClientKit::Reference::RString;
using State::Objectives::WardogRole;

// Snapshot records: plain values, copied by value; empty strings and zeros by default.
struct EntityStatus {
    RString itemId;
    std::int32_t quantity = 0;
    std::int32_t scSpent = 0;
    std::int32_t hcSpent = 0;
};

struct AuxStatus {
    std::int32_t scDelta = 0;
    std::int32_t hcDelta = 0;
    std::int32_t xpDelta = 0;
};

struct PveStatus {
    RString missionId;
    std::int32_t actionsCount = 0;
    std::int32_t intelGained = 0;
};

struct AgentStatus {
    RString id;
    std::int32_t level = 0;
    std::int32_t stars = 0;
};

struct PlayerStatus {
    std::int32_t level = 0;
    std::int32_t pvpRank = 0;
    std::int32_t incomePerHour = 0;
    EnumIntMap<Enums::Resource> resources;
    EnumIntMap<Enums::CoreStat> coreStat;
    EntityList<State::FacilityState> facilities;
};

class GameLogger final : public System::Object {
    FERROX_CLASS(GameLogger, System::Object)
public:
    // The running totals of the mission being played.
    struct PveActionStatus {
        AuxStatus auxStatus;
        PveStatus pveStatus;
    };

    static constexpr const char* HEADER =
        "timestamp; event; item_id; quantity; spent_sc; spent_hc; delta_sc; gained_hc; gained_xp; "
        "mission_id; actions_count; intel_gathered; agent_1_id; agent_1_level|stars; agent_2_id; "
        "agent_2_level|stars; agent_3_id; agent_3_level|stars; agent_4_id; agent_4_level|stars; "
        "agent_5_id; agent_5_level|stars;player_level; player_sc; player_hc; pvp_influence; "
        "pvp_rank; income_per_hour; energy; stamina; attack; defense; hp; facilities";

    GameLogger() = default;
    // Keeps both, subscribes the handlers to the play rules' events and writes the header. The
    // play rules' events keep the logger alive; it holds the rules weakly.
    static ferrox::Ref<GameLogger> New(const ferrox::Ref<Rules::PlayRules>& playInfo,
                                       IFileOrderReponseLogger* writer);

    static void WriteHeader(IFileOrderReponseLogger* writer);
    static PlayerStatus GetPlayerStatus(Rules::PlayRules& playInfo);
    static std::vector<AgentStatus> GetAgentsStatus(Rules::PlayRules& playInfo);
    static PveStatus GetPveStatus(Rules::PlayRules& playInfo);

    void Write(const char* eventName);
    void Write(const char* eventName, const EntityStatus& entityStatus);
    void Write(const char* eventName, const AuxStatus& auxStatus);
    void Write(const char* eventName, const PveStatus& pveStatus, const AuxStatus& auxStatus,
               const EntityStatus& entityStatus);
    void Write(const char* eventName, const PveStatus& pveStatus, const AuxStatus& auxStatus);
    void Write(const char* eventName, const PlayerStatus& playerStatus,
               const std::vector<AgentStatus>& agentsStatus, const PveStatus& pveStatus,
               const AuxStatus& auxStatus, const EntityStatus& entityStatus);

    // The handlers, one per play-rules event of the same name.
    void OnAgentLevelup(ferrox::Ref<State::Agents::AgentState> agent);
    void OnPveMissionStarted(ferrox::Ref<State::Pve::PveMissionState> mission);
    void OnRightBeforePveTap();
    void OnRightAfterPveTap();
    void OnPveMissionFinished(ferrox::Ref<State::Pve::PveMissionState> mission);
    void OnAgentWounded(ferrox::Ref<State::Agents::AgentState> agent);
    void OnHealAgent(ferrox::Ref<State::Agents::AgentState> agent,
                     EnumIntMap<Enums::Resource> resourcesSpent);
    void OnAgentPurchased(ferrox::Ref<State::Agents::AgentState> agent, std::int32_t scSpent);
    void OnGearPurchased(ferrox::Ref<Reference::Gear::GearRef> gear, std::int32_t quantity,
                         std::int32_t scSpent);
    void OnTeamSlotChanged();
    void OnPlayerLevelup();
    void OnFacilityUpgradePurchased(ferrox::Ref<State::FacilityState> facility,
                                    std::int32_t scSpent);
    void OnCosumeAttributePoints(std::int32_t amount);
    void OnFacilityIncomeCollected(std::int32_t scAmount);
    void OnInfluenceRankUp();
    void OnPvpAttackPerformed(WardogRole playerRole, WardogRole winnerRole, std::int32_t xpGained,
                              std::int32_t scGained);
    void OnPvpMissionFinished();
    void OnPvpMissionCancelled();
    void OnScChanged(std::int32_t amount);
    void OnHcSpent(ferrox::StringRef id, std::int32_t amount);

private:
    void RegisterEvents(Rules::PlayRules& playInfo);
    Rules::PlayRules& Info();
    void WritePvpInfo();
    void ResetPvpCounters();

    std::optional<PveActionStatus> _pveActionStatus;
    std::int32_t _pveScBeforeTap = 0;
    std::int32_t _pveHcBeforeTap = 0;
    std::int32_t _pveXpBeforeTap = 0;
    std::int32_t _pvpScTotal = 0;
    std::int32_t _pvpXpTotal = 0;
    std::int32_t _pvpActionsCount = 0;
    WardogRole _pvpLastWinner{};
    ferrox::WeakRef<Rules::PlayRules> _playInfo;
    ferrox::ObjectRef _writerObject;
    IFileOrderReponseLogger* _writer = nullptr;
};

void RegisterGameLoggerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Logger
