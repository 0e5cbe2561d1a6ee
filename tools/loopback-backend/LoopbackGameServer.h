// The game server behind the loopback edge peer: its own copy of the sample's catalogue and a
// serializer over it, and one order host whose players get the game's new-player state on their
// first request. The A/B-test command names the served folders; order commands run on the host,
// whose alliance orders found, join and leave the alliances of the backend's group store; the
// mail of passed orders and a new player's waiting mail go into the backend's mail store; a store
// purchase's validation grants the paid pack (LoopbackPurchases).
// Everything here lives on the main thread (where the script objects live): Serve answers what
// the peer's thread has handed over.
#pragma once

#include "EdgePeer.h"
#include "GameServerBridge.h"
#include "LoopbackAlliances.h"
#include "LoopbackBosses.h"
#include "LoopbackLeaderboards.h"
#include "LoopbackMails.h"
#include "LoopbackPurchases.h"
#include "LoopbackPvp.h"
#include "LoopbackTime.h"
#include "LoopbackWar.h"
#include "MemoryDynamicsStore.h"
#include "OrderHost.h"

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Rules/PlayRules/PlayRules.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick::LoopbackBackend {

class LoopbackGameServer {
public:
    // `origin`: where the served folder is reached ("http://127.0.0.1:PORT"); `groups`: the
    // backend's group store, which must outlive the server.
    LoopbackGameServer(Vorn::VornonTests::EdgePeer& peer, std::string origin, GroupStore& groups);
    ~LoopbackGameServer();

    // Reads the catalogue (the sample's "resources/reference.xml"); false with a reason.
    bool Load(const std::filesystem::path& referenceXml, std::string& error);
    // Answers the requests the peer holds now; returns how many.
    int Serve();
    // Founds an open alliance led by a player of the server's own (a new player under that
    // nickname), so that the world holds an alliance; false with the reason. It is made as the
    // alliance-creation order makes one, the founder placed in the bastion as its leader, under
    // the catalogue's banners in turn (the first alliance the first banner).
    bool FoundAlliance(const std::string& founderId, const std::string& nickname,
                       const std::string& allianceName, std::string& error);
    // A PvP opponent of the server's own whom the matchmaker offers at the score (LoopbackPvp);
    // false with the reason.
    bool AddPvpOpponent(const std::string& playerId, const std::string& nickname,
                        std::int64_t score, std::string& error);
    // The alliance's war (LoopbackWar): its war slots on the debug grid and the opponent alliance
    // with its soldiers (an alliance of the group store, closed), which the opponent search
    // answers; false with the reason.
    bool OpenWar(const std::string& allianceId, const std::string& opponentId,
                 const std::vector<LoopbackWar::Soldier>& soldiers, std::string& error);
    // Ranks the server's alliance on its season's leaderboards (LoopbackLeaderboards: its own
    // league's war board, or that of `leagueId`); false with the reason.
    bool RankAlliance(const std::string& allianceId, std::int64_t warScore,
                      std::int64_t villainsScore, std::string& error,
                      const std::string& leagueId = {});
    // From now on the game server's mail goes into `store` (which must outlive the server), and
    // each new player finds mail waiting from `senderId` and its alliance `allianceId`; false
    // with the reason when they are not on the server.
    bool DeliverMail(MailStore& store, const std::string& senderId, const std::string& allianceId,
                     std::string& error);

    // From now on a player who logs in for the first time starts settled: the first of the
    // catalogue's factions chosen (as the faction screen's order chooses it, with its agent)
    // and the tutorial complete; with `trainingAgents` also the agents of LoopbackAgents; with
    // `woundedLeader` his team leader wounded (LoopbackPve); with `seasonReward` he holds a
    // granted, unclaimed final season reward, and while he holds it the answer to each
    // alliance-board page he asks for as a member is followed by his alliance's season-changed push
    // (LoopbackSeasons), so each session that opens the board hears it until he claims.
    void SettleNewPlayers(bool trainingAgents = false, bool woundedLeader = false,
                          bool seasonReward = false) {
        m_SettleNewPlayers = true;
        m_TrainingAgents = trainingAgents;
        m_WoundedLeader = woundedLeader;
        m_SeasonReward = seasonReward;
    }
    // The game server's clock, which the rules of its players and alliances read (and so the
    // time it tells the player): the machine's until the backend's clock control moves it.
    BackendClock& Clock() { return *m_Clock; }
    // The game server's alliances (null before Load).
    LoopbackAlliances* Alliances() { return m_Alliances.get(); }

    // The commands run so far (the order class's simple name, or "ABTestingResolve"), with the
    // player each came from, in order.
    struct Request {
        std::string playerId, command;
        bool passed = true;  // false: an order the host refused
        std::string note;    // what of a passed order's group changes did not apply
        std::string refusal; // a refused order's validation code, else its response's log
    };
    const std::vector<Request>& Requests() const { return m_Requests; }
    // The headless player's join at a frame boundary (VornonClient::JoinAnswers) is a game-server
    // command answered here, on the main thread, after `report` has written what the backend
    // reports of everything before it: once the player has the join's answer, the log holds the
    // lines of what it sent before.
    void SetJoinReport(std::function<void()> report) { m_JoinReport = std::move(report); }
    static bool IsJoin(const std::string& payload);
    // The headless player's report of the time its frames took (VornonClient::ReportFrameClock):
    // with the frame clock it moves the game server's clock on by that much before the frame's
    // requests; answered, it reaches no one.
    static bool IsFrameClock(const std::string& payload);
    // The leaderboard pages answered since the last call (LoopbackLeaderboards).
    std::vector<std::string> TakeLeaderboardPages() { return m_Leaderboards.TakeServedPages(); }
    // The pushes sent since the last call, in order, each "PLAYER KIND".
    std::vector<std::string> TakePushes() { return std::exchange(m_Pushes, {}); }
    // What passed orders did to wars so far ("PLAYER " + LoopbackWar::Outcome), in order.
    const std::vector<std::string>& WarOutcomes() const { return m_WarOutcomes; }

private:
    std::optional<std::string> Answer(const std::string& player, const std::string& payload);
    void AddPlayer(const std::string& playerId);
    void Settle(Vorn::Tarnwick::Game::Model::Rules::PlayRules& player, const std::string& playerId);
    // After the answer `reply` to a board page, the season push of a player who holds an
    // unclaimed final season reward.
    std::optional<std::string> FollowWithSeasonPush(const std::string& player,
                                                    std::optional<std::string> reply);

    Vorn::VornonTests::EdgePeer& m_Peer;
    std::string m_Origin;
    Vorn::Tarnwick::Game::Model::State::Testing::MemoryDynamicsStore m_Store;
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> m_Reference;
    ferrox::ObjectRef m_Serializer;
    std::shared_ptr<BackendClock> m_Clock = std::make_shared<BackendClock>();
    std::vector<ferrox::Ref<LoopbackTime>> m_Clocks;
    std::vector<ferrox::Ref<Vorn::Tarnwick::Game::Model::Rules::PlayRules>> m_Players;
    GroupStore& m_Groups;
    std::unique_ptr<LoopbackAlliances> m_Alliances;
    LoopbackPvp m_Pvp;
    LoopbackBosses m_Bosses;
    LoopbackWar m_War;
    LoopbackLeaderboards m_Leaderboards;
    std::unique_ptr<LoopbackMails> m_Mails;
    std::unique_ptr<LoopbackPurchases> m_Purchases;
    std::string m_MailSender, m_MailAlliance;
    // How many alliances the server has founded: the next takes the next banner.
    std::int32_t m_FoundedAlliances = 0;
    bool m_SettleNewPlayers = false;
    bool m_TrainingAgents = false;
    bool m_WoundedLeader = false;
    bool m_SeasonReward = false;
    std::vector<std::string> m_Pushes;
    std::unique_ptr<Vorn::Tarnwick::Game::Orders::Host::OrderHost> m_Host;
    std::unique_ptr<Vorn::Tarnwick::Game::Play::Tests::OrderGameServer> m_Orders;
    std::unique_ptr<Vorn::Tarnwick::Game::Play::Tests::GameServerBridge> m_Bridge;
    std::vector<Request> m_Requests;
    std::function<void()> m_JoinReport;
    std::vector<std::string> m_WarOutcomes;
};

} // namespace Tarnwick::LoopbackBackend
