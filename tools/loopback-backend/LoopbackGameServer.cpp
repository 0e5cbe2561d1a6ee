/*
 * Runs a game server behind a scripted peer. Load builds the order host from a reference table,
 * installs the steps on it and opens the bridge, which hands each client payload to Answer. Answer
 * deals with joins, clock advances, the A/B test query and purchase checks itself and gives the
 * rest to the order server, then carries the new runs over to the other parts, such as alliances,
 * boards and bosses. The time providers made here all stand on the one m_Clock. Founding
 * alliances, adding opponents and opening wars fill the world beforehand and need a successful
 * Load first.
 */
#include "LoopbackGameServer.h"
#include "LoopbackAgents.h"
#include "LoopbackChat.h"
#include "LoopbackPve.h"
#include "LoopbackSeasons.h"

#include "GameSupport.h"
#include "SampleContent.h"

#include "ClientKit/Common/ISerializer.h"
#include "DLC/Registration/DLCRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "Vornon/Client/VornonClient.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/Exception.h"

#include <bson/bson.h>

#include <cstdint>
#include <fstream>
#include <ios>
#include <span>
#include <sstream>

namespace Tarnwick::LoopbackBackend {

namespace fs = std::filesystem;
using Vorn::Tarnwick::Game::Model::Reference::Game::GameRef;
using Vorn::Tarnwick::Game::Model::Rules::PlayRules;

namespace {

// A player the server has not seen starts under this name.
constexpr const char* kNewPlayerNickname = "Rookie";
// A new player's dice seeds (the rules take them from the clock's milliseconds): fixed, so that
// every run over the backend rolls the same (a mission step wounds the team leader one roll in
// a hundred, which a run's taps do not expect).
constexpr std::int32_t kNewPlayerSeed = 1;
constexpr std::int32_t kNewPlayerServerOnlySeed = 2;

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}

// The last part of a served folder's path: the version every backend command carries.
std::string VersionOf(const std::string& path) {
    // "a/b/7" gives "7"; a path without a slash comes back whole, since npos + 1 wraps to 0.
    return path.substr(path.rfind('/') + 1);
}

} // namespace

LoopbackGameServer::LoopbackGameServer(Vorn::VornonTests::EdgePeer& peer, std::string origin,
                                       GroupStore& groups)
    : m_Peer(peer), m_Origin(std::move(origin)), m_Groups(groups) {}

LoopbackGameServer::~LoopbackGameServer() {
    // The bridge first: the peer's thread stops handing requests to this server.
    m_Bridge.reset();
    // The order server was given the host's bare pointer in AddPlayer, so it goes before the host;
    // the host's steps point into m_Alliances, so the host goes before that.
    m_Orders.reset();
    m_Host.reset();
    m_Alliances.reset();
    m_Mails.reset();
    m_Purchases.reset();
}

// Returns false with the reason for an unreadable file, a table that raises while it is parsed, or
// one without the default game record. The host and the bridge are made only after these checks,
// so a failed first load leaves m_Host null, which is what the other calls test for.
bool LoopbackGameServer::Load(const fs::path& referenceXml, std::string& error) {
    std::ifstream in(referenceXml, std::ios::binary);
    if (!in) {
        error = "cannot read " + referenceXml.string();
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    try {
        m_Reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        m_Reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        // AddPlayer assigns this record to each new player, so a table without it is turned away
        // here and not at the first request.
        if (!m_Reference->Get<GameRef>(S("default"))) {
            error = referenceXml.string() + " has no game record \"default\"";
            return false;
        }
        m_Serializer = Vorn::Tarnwick::Game::Play::Tests::MakeSerializer(m_Reference.Get());
    } catch (const ferrox::ScriptException& e) {
        error = referenceXml.string() + ": " + ferrox::ExceptionMessage(e.Get());
        return false;
    }
    m_Host = std::make_unique<Vorn::Tarnwick::Game::Orders::Host::OrderHost>(&m_Store);
    m_Host->SetReference(m_Reference.Get());
    // Each part gets a LoopbackTime of its own, but over the same m_Clock as the players', so
    // duels, wars and players agree on the time.
    m_Pvp.UseClock(LoopbackTime::New(m_Clock));
    m_War.UseClock(LoopbackTime::New(m_Clock));
    // The order of these installs counts, because a later step takes the place of an earlier one
    // for the same manifest. Were the player-board step put in before the alliance steps, queries
    // would read the alliance steps' player boards, which nothing here fills.
    m_Bosses.Install(*m_Host);
    m_Alliances = std::make_unique<LoopbackAlliances>(m_Groups, m_Serializer);
    m_Alliances->Install(*m_Host);
    m_Bosses.InstallLeaderboards(*m_Host);
    m_Leaderboards.Install(*m_Host);
    m_Pvp.Install(*m_Host);
    m_Purchases = std::make_unique<LoopbackPurchases>(m_Reference);
    InstallChatRoomNames(*m_Host, &m_Peer, m_Serializer);
    m_Orders = std::make_unique<Vorn::Tarnwick::Game::Play::Tests::OrderGameServer>(m_Serializer);
    // Made last: from here on requests can be handed over, and Answer uses the host, the order
    // server and the purchases made above.
    m_Bridge = std::make_unique<Vorn::Tarnwick::Game::Play::Tests::GameServerBridge>(
        m_Peer, [this](const std::string& player, const std::string& payload) {
            return Answer(player, payload);
        });
    return true;
}

// Gives 0 when there is no bridge, that is before a successful Load.
int LoopbackGameServer::Serve() {
    return m_Bridge ? m_Bridge->Serve() : 0;
}

// Makes the founder's player if the host does not know him, builds the alliance's rules and state
// around him as leader, and ends with Adopt, which puts the alliance on the host and in the store.
// The name is checked by the rule for alliance ids. A founder made here stays, with his new
// nickname, even if a later step fails.
bool LoopbackGameServer::FoundAlliance(const std::string& founderId, const std::string& nickname,
                                       const std::string& allianceName, std::string& error) {
    namespace Terms = Vorn::Tarnwick::Game::Model::Alliances::Terms;
    using Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
    using Vorn::Tarnwick::Game::Model::Alliances::State::AllyState;
    if (!m_Host) {
        error = "the catalogue is not loaded";
        return false;
    }
    try {
        if (!m_Host->Player(founderId))
            AddPlayer(founderId);
        ferrox::Ref<PlayRules> founder = m_Host->Player(founderId);
        founder->GetPlayState()->nickname = S(nickname);
        ferrox::Ref<AllianceRules> rules = AllianceRules::New(nullptr, m_Reference.Get());
        // This is the newest player's time provider, which need not be the founder's own when he
        // was known already; as it stands on the same m_Clock, the alliance keeps the server's
        // time either way.
        rules->SetTimeProvider(m_Clocks.back().Get());
        if (rules->ValidateAllianceId(S(allianceName)) !=
            Vorn::Tarnwick::Game::Model::Terms::ValidationResult::Passed) {
            error = "not an alliance name: " + allianceName;
            return false;
        }
        // The catalogue's banners in turn, one after another alliance (none when the catalogue
        // has no banners: the registry raises for a class without records).
        namespace AllianceRefs = Vorn::Tarnwick::Game::Model::Reference::Alliances;
        ferrox::StringRef banner = S("");
        try {
            // The remainder keeps the index in range: with 3 banners and m_FoundedAlliances at 4,
            // index 1 is taken.
            auto banners = m_Reference->GetAll<AllianceRefs::AllianceBannerRef>();
            if (banners && banners->Count() > 0)
                if (auto chosen = (*banners)[m_FoundedAlliances % banners->Count()])
                    banner = chosen->icon;
        } catch (const ferrox::ScriptException&) {
        }
        rules->CreateAllianceState(S(allianceName), banner, Terms::RecruitmentStatus::Open,
                                   Terms::RecruitmentPolicy::Applications, S(""), S(founderId),
                                   founder.Get());
        ferrox::Ref<AllyState> leader = rules->CreateAllyState(
            S(founderId), S(nickname), Terms::AllyRank::Leader, founder.Get());
        leader->playerLevel = founder->GetPlayerLevel();
        leader->battleRank = founder->GetPlayerBattleRank();
        // The founder's leader agent, as the roster shows it (a soldier's portrait).
        leader->teamLeaderRefId = founder->GetTeamLeaderRefId();
        leader->teamLeaderTrainingLevel = founder->GetTeamLeaderTrainingLevel();
        // The leader has to be on the roster before Adopt, which expects the owner in its first
        // place.
        rules->GetState()->roster->Add(leader);
        if (!m_Alliances->Adopt(*m_Host, rules, nickname, error))
            return false;
        // Counted only after the alliance was adopted, so a refused founding uses up no banner.
        ++m_FoundedAlliances;
        return true;
    } catch (const ferrox::ScriptException& e) {
        error = "founding " + allianceName + " raised: " + ferrox::ExceptionMessage(e.Get());
        return false;
    }
}

bool LoopbackGameServer::AddPvpOpponent(const std::string& playerId, const std::string& nickname,
                                        std::int64_t score, std::string& error) {
    if (!m_Host) {
        error = "the catalogue is not loaded";
        return false;
    }
    // A script exception becomes false with a reason, so the caller has one kind of failure to
    // handle whether the opponent was refused or making it raised.
    try {
        return m_Pvp.AddOpponent(*m_Host, *m_Reference, playerId, nickname, score, error);
    } catch (const ferrox::ScriptException& e) {
        error = "adding the opponent " + playerId + " raised: " + ferrox::ExceptionMessage(e.Get());
        return false;
    }
}

bool LoopbackGameServer::OpenWar(const std::string& allianceId, const std::string& opponentId,
                                 const std::vector<LoopbackWar::Soldier>& soldiers,
                                 std::string& error) {
    if (!m_Host) {
        error = "the catalogue is not loaded";
        return false;
    }
    try {
        // The opponent is an alliance of the group store too: the client reads its summary.
        return m_War.Open(
            *m_Host, *m_Reference, allianceId, opponentId, soldiers, error,
            [this](ferrox::Ref<Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules> rules,
                   const std::string& nickname, std::string& why) {
                // FoundAlliance ends with the same call, so an opponent taken in here stands on
                // the host and in the store just as a founded alliance does.
                return m_Alliances->Adopt(*m_Host, std::move(rules), nickname, why);
            });
    } catch (const ferrox::ScriptException& e) {
        error =
            "opening the war of " + allianceId + " raised: " + ferrox::ExceptionMessage(e.Get());
        return false;
    }
}

bool LoopbackGameServer::RankAlliance(const std::string& allianceId, std::int64_t warScore,
                                      std::int64_t villainsScore, std::string& error,
                                      const std::string& leagueId) {
    if (!m_Host) {
        error = "the catalogue is not loaded";
        return false;
    }
    return m_Leaderboards.RankAlliance(*m_Host, allianceId, warScore, villainsScore, error,
                                       leagueId);
}

// Writes no mail itself: it checks and remembers the sender and the alliance, both of which must
// be on the host already. Answer writes the waiting mail when it first meets a player, so a player
// the host knew before that gets none. Once m_Mails is set, Answer also hands it the later runs.
bool LoopbackGameServer::DeliverMail(MailStore& store, const std::string& senderId,
                                     const std::string& allianceId, std::string& error) {
    if (!m_Host || !m_Host->Player(senderId) || !m_Host->Alliance(allianceId)) {
        error = "no player " + senderId + " or alliance " + allianceId + " to send mail from";
        return false;
    }
    m_Mails = std::make_unique<LoopbackMails>(store, m_Serializer);
    m_MailSender = senderId;
    m_MailAlliance = allianceId;
    return true;
}

// Builds the rules of a player on the shared clock and makes him known to both the host and the
// order server; an order needs him in both. Uses what Load made, so it must not run before it.
void LoopbackGameServer::AddPlayer(const std::string& playerId) {
    ferrox::Ref<LoopbackTime> clock = LoopbackTime::New(m_Clock);
    ferrox::Ref<PlayRules> rules =
        PlayRules::New({}, m_Reference.Get(), clock.Get(), System::Action<>::Static([] {}));
    // The tutorial's steps hold the player's rules here as on the device (bots-only duels, the
    // forced win, the locked missions and goals), so the host checks every order of a step again
    // against the same exclusions.
    Vorn::Tarnwick::Game::Model::Tutorial::Steps::TutorialSteps::Install(rules.Get(), nullptr);
    rules->AssignGame(m_Reference->Get<GameRef>(S("default")), {});
    auto state = rules->AssignDefaultPlayState();
    state->nickname = S(kNewPlayerNickname);
    // Set on the fresh state before the host gets the rules, so no order can roll with seeds taken
    // from the clock.
    state->seed = kNewPlayerSeed;
    state->seedServerOnly = kNewPlayerServerOnlySeed;
    m_Host->SetRequester(playerId, rules);
    m_Orders->AddPlayer(playerId, m_Host.get());
    // Keeps a reference of the server's own, as the rules were given the clock by bare pointer;
    // FoundAlliance takes the last entry of this list.
    m_Clocks.push_back(clock);
    m_Players.push_back(rules);
}

// Moves a new player past the tutorial, with the first faction chosen if there is one, and then
// applies the extras that are switched on. An extra that cannot be given does not stop the rest:
// it leaves a failed entry with the reason in m_Requests and the player goes on without it.
void LoopbackGameServer::Settle(PlayRules& player, const std::string& playerId) {
    std::vector<ferrox::Ref<Vorn::Tarnwick::Game::Model::Reference::Factions::FactionRef>>
        factions = player.GetFactions();
    if (!factions.empty())
        player.SetCurrentFaction(factions.front(), true);
    player.GetTutorialRules()->SetStep(
        Vorn::Tarnwick::Game::Model::Tutorial::Enums::TutorialStep::Complete);
    std::string why;
    if (m_TrainingAgents && !GiveTrainingAgents(player, why))
        m_Requests.push_back({"", "(no training agents: " + why + ")", false, {}, {}});
    if (m_WoundedLeader && !WoundTeamLeader(player, why))
        m_Requests.push_back({"", "(no wounded leader: " + why + ")", false, {}, {}});
    if (m_SeasonReward) {
        if (!GrantLastSeasonReward(player, *m_Reference, why))
            m_Requests.push_back({playerId, "(no season reward: " + why + ")", false, {}, {}});
    }
}

// Returns the reply untouched unless a season push is due. When one is, the reply and the push are
// queued on the peer and nullopt comes back, which here means that the peer's queued answer is to
// be sent, not that the request failed.
std::optional<std::string>
LoopbackGameServer::FollowWithSeasonPush(const std::string& player,
                                         std::optional<std::string> reply) {
    const auto alliances = m_Groups.GroupsOf(kAllianceGroupType, player);
    ferrox::Ref<PlayRules> rules = m_Host->Player(player);
    // The last test looks at the player's rules anew each time, so once the final season reward is
    // claimed, board pages go out without a push again.
    if (!m_SeasonReward || !reply || alliances.empty() || !rules ||
        !HoldsUnclaimedFinalSeasonReward(*rules))
        return reply;
    Vorn::VornonTests::Bytes push =
        SeasonChangedNotification(player, alliances.front(), *m_Reference, m_Serializer);
    if (push.empty())
        return reply;
    // The game server's own answer carries no pushes: the peer sends the same reply as a canned
    // answer, with the push after it.
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "payload", reply->c_str());
    // The bytes are copied while `doc` still owns them; `answer` then stays valid after
    // bson_destroy.
    Vorn::VornonTests::Bytes answer(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    m_Peer.PushAnswerOnce("cgsq", {"cgsp", std::move(answer), {{"cgnc", std::move(push)}}});
    m_Pushes.push_back(player + " AllianceSeasonChangedPush");
    return std::nullopt;
}

namespace {
// Why the host refused an order: its validation code, else the lines of its response's log
// (an order read from no command, a script error).
std::string RefusalOf(const ferrox::Ref<Vorn::ClientKit::Orders::OrderResponse>& response) {
    if (!response)
        return "no response";
    // A code of Passed explains no refusal, so such a response falls through to its log, as does
    // one that is not a ValidatedResponse.
    if (auto* validated =
            dynamic_cast<Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse*>(response.Get());
        validated &&
        validated->validationResult != Vorn::Tarnwick::Game::Model::Terms::ValidationResult::Passed)
        return ferrox::corlib::EnumName(validated->validationResult);
    // Log lines "a" and "b" become "a; b"; a null line adds an empty entry.
    std::string lines;
    if (response->log)
        for (const auto& line : *response->log)
            lines += (lines.empty() ? "" : "; ") + (line ? ferrox::ToUtf8(line.Get()) : "");
    return lines.empty() ? "no validation code" : lines;
}
} // namespace

bool LoopbackGameServer::IsJoin(const std::string& payload) {
    return payload == Vorn::Vornon::VornonClient::kJoinPassthrough;
}

// The trailing space is part of the match, so the bare word is not taken for an advance, and
// Answer can cut off the word and the space without running past the end.
bool LoopbackGameServer::IsFrameClock(const std::string& payload) {
    return payload.rfind(std::string(Vorn::Vornon::VornonClient::kFrameClockPayload) + " ", 0) == 0;
}

// Handles one payload of one player; a returned text is the reply, and nullopt leaves the answer
// to the peer. The order of the branches matters: joins, clock advances and the A/B test query are
// answered before a player is made, while purchases and orders come after, since they need him on
// the host.
std::optional<std::string> LoopbackGameServer::Answer(const std::string& player,
                                                      const std::string& payload) {
    if (IsJoin(payload)) {
        if (m_JoinReport)
            m_JoinReport();
        return payload;
    }
    if (IsFrameClock(payload)) {
        // Without the frame clock the machine's runs on; an advance that is not a count of
        // ticks up to a day is refused, the clock unchanged.
        if (m_Clock->UsesFrameClock()) {
            const std::string ticks = payload.substr(
                std::string(Vorn::Vornon::VornonClient::kFrameClockPayload).size() + 1);
            // -1 marks text that is no plain number, and AdvanceByFrames refuses it: "", "-5" and
            // "12a" all stay -1. At most 15 digits keeps the value below 10^15, so stoll cannot
            // overflow; that matters because this stands outside the try below.
            std::int64_t advance = -1;
            if (!ticks.empty() && ticks.size() <= 15 &&
                ticks.find_first_not_of("0123456789") == std::string::npos)
                advance = std::stoll(ticks);
            if (!m_Clock->AdvanceByFrames(advance))
                m_Requests.push_back(
                    {player,
                     "FrameClock",
                     false,
                     {},
                     "not a frames' time of up to a day: \"" + ticks.substr(0, 24) + "\""});
        }
        // The payload goes back whether or not the clock moved; a refused advance shows only in
        // m_Requests.
        return payload;
    }
    // Script errors stay on this side: the request is left to the peer's echo and the backend
    // goes on.
    try {
        // Found by searching the raw text, without parsing it, so a client that asks only for its
        // content paths leaves no player behind.
        if (payload.find("\"ABTestingResolve\"") != std::string::npos) {
            m_Requests.push_back({player, "ABTestingResolve", true, {}, {}});
            const std::string clientDlc = m_Origin + "/" + sample_content::kClientDlcPath;
            const std::string contentDlc = m_Origin + "/" + sample_content::kContentDlcPath;
            const std::string version = VersionOf(sample_content::kClientDlcPath);
            auto answer = ferrox::New<Vorn::Tarnwick::Game::Play::Commands::TextMap>();
            answer->set_Item(S("VariantId"), S("sample"));
            answer->set_Item(S("referencePath"), S(m_Origin + "/refs/" + version));
            answer->set_Item(S("clientDlcPath"), S(clientDlc));
            answer->set_Item(S("contentDlcPath"), S(contentDlc));
            answer->set_Item(S(Vorn::ClientKit::DLC::kBundlesPathEntry), S(m_Origin));
            auto& codec = dynamic_cast<Vorn::ClientKit::Common::ISerializer&>(*m_Serializer.Get());
            return ferrox::ToUtf8(codec.Serialize(answer).Get());
        }
        // Runs once for a player, at his first request that gets this far. Players made by
        // FoundAlliance are on the host already, so they are neither settled nor sent waiting mail
        // here.
        if (!m_Host->Player(player)) {
            AddPlayer(player);
            if (m_SettleNewPlayers)
                Settle(*m_Host->Player(player), player);
            std::string why;
            if (m_Mails && !m_Mails->WriteWaitingMail(*m_Host, *m_Reference, player, m_MailSender,
                                                      m_MailAlliance, why))
                m_Requests.push_back({player, "(no waiting mail: " + why + ")", false, {}, {}});
        }
        // A purchase check returns from here: it does not go through the order server, so it adds
        // no run and none of the steps below see it.
        if (LoopbackPurchases::IsValidation(payload)) {
            LoopbackPurchases::Validation validation;
            std::optional<std::string> reply = m_Purchases->Validate(
                *m_Host, m_Peer, m_Serializer.Get(), player, payload, validation);
            m_Requests.push_back({player, "IAPValidate", validation.accepted, {}, {}});
            return reply;
        }
        // The server's own timer: what has come due by its clock (a build, a craft) ends before
        // the player's request is handled, as the device's game timer ends it before he acts.
        if (ferrox::Ref<PlayRules> rules = m_Host->Player(player))
            rules->CheckDurables();
        // The list of runs grows from request to request, so its length now marks where this
        // payload's runs begin. With 5 before and 7 after, runs 5 and 6 are carried out below.
        const std::size_t before = m_Orders->Runs().size();
        std::optional<std::string> reply = m_Orders->Answer(player, payload);
        bool boardPage = false;
        for (std::size_t i = before; i < m_Orders->Runs().size(); ++i) {
            const auto& run = m_Orders->Runs()[i];
            std::string note;
            // First among the parts, because the group query below reads the store this call
            // updates: a join or leave in this very run already counts for the bosses.
            m_Alliances->Apply(*m_Host, run.run, note);
            m_Pvp.Apply(run.run);
            m_Leaderboards.Apply(run.run);
            const auto alliances = m_Groups.GroupsOf(kAllianceGroupType, run.playerId);
            m_Bosses.Apply(run.run, run.playerId, alliances.empty() ? "" : alliances.front());
            // An empty outcome means the run has nothing to tell of a war, and no entry is made.
            if (std::string war = LoopbackWar::Outcome(run.run); !war.empty())
                m_WarOutcomes.push_back(run.playerId + " " + war);
            if (m_Mails)
                m_Mails->Apply(run.run);
            const bool passed = run.run.response && run.run.response->validationPassed;
            // The last field is empty for a passed run, else the raised error if there is one,
            // else what RefusalOf finds. `note` is separate: it tells what the alliance step could
            // not apply, even for a run that passed.
            m_Requests.push_back({run.playerId, run.command, passed, note,
                                  passed               ? std::string()
                                  : !run.error.empty() ? "raised: " + run.error
                                                       : RefusalOf(run.run.response)});
            boardPage = boardPage || run.command == "GetGroupLeaderboardByScoreOrder";
        }
        // Decided after the loop, so the push is judged by the groups and rewards as this
        // payload's runs left them, and one reply is followed by at most one push however many
        // board pages it answers.
        return boardPage ? FollowWithSeasonPush(player, std::move(reply)) : reply;
    } catch (const ferrox::ScriptException& e) {
        // The entry carries the exception's message, so a request that raised still shows up as
        // failed in m_Requests.
        m_Requests.push_back(
            {player, "(raised: " + ferrox::ExceptionMessage(e.Get()) + ")", false, {}, {}});
        return std::nullopt;
    }
}

} // namespace Tarnwick::LoopbackBackend
