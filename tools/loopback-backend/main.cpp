// The loopback backend: the player's online start against real peers on 127.0.0.1 only (the
// edge peer, whose game server is the order host, and nginx over a copy of the sample tool's
// served files; the peer's group queries answered from a group store the game server's alliance
// orders fill, its mail requests from a mail store the game server writes). It writes the copy
// the player runs on, says its ports once ready, logs each message, login and request it
// answers ("message CODE", "login PLAYER", "request PLAYER COMMAND passed|refused") and each
// mail a client read or deleted ("mail read|deleted PLAYER ID"), each war a passed war-state sync
// launched ("war PLAYER launched against OPPONENT"), each push it sent ("push PLAYER KIND"), each
// request of its clock control ("clock SECONDS" once set, "clock refused: REASON"), and stops
// cleanly on SIGTERM or SIGINT. A test tool: built with the tests, never installed.
#include "BackendClock.h"
#include "BackendOptions.h"
#include "DataFolderCopy.h"
#include "GroupStore.h"
#include "LoopbackChat.h"
#include "LoopbackGameServer.h"
#include "LoopbackTime.h"
#include "MailStore.h"
#include "SampleContent.h"
#include "ServedFolder.h"

#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/Tutorial/TutorialSteps.h"
#include "RulesTestSupport.h"
#include "Services/Registry/MainRegistration.h"
#include "ferrox/runtime/Runtime.h"

#include <bson/bson.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

void RegisterScriptedGameClasses(ferrox::Image& image);

// The scripted game's classes with the PvP, boss and leaderboard query orders, which the host
// reads from the client's order commands, and the tutorial's steps, which hold each new player's
// rules.
void RegisterLoopbackBackendClasses(ferrox::Image& image) {
    RegisterScriptedGameClasses(image);
    Vorn::Tarnwick::Game::Model::Tutorial::Steps::RegisterTutorialStepClasses(image);
    Tarnwick::LoopbackBackend::RegisterLoopbackTimeClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterPvpOrderClasses(image);
    Vorn::Tarnwick::Game::Model::Infusions::RegisterInfusionRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::Infusions::RegisterInfusionOrderClasses(image);
    Vorn::Tarnwick::Game::Model::Orders::RegisterLeaderboardQueryClasses(image);
}

namespace {

namespace fs = std::filesystem;
namespace LB = Tarnwick::LoopbackBackend;
using Vorn::VornonTests::Bytes;
using Vorn::VornonTests::EdgePeer;

// The alliance the backend's world starts with, and its founder.
constexpr const char* kFoundedAlliance = "Nightjars";
constexpr const char* kFounderId = "loopback-founder";
constexpr const char* kFounderNickname = "Vireo";
// The PvP opponents the backend's world holds (players of its own), with their matchmaking
// scores: both within a new player's reach.
struct PvpOpponent {
    const char *id, *nickname;
    std::int64_t score;
};
constexpr PvpOpponent kPvpOpponents[] = {{"loopback-rival-1", "Kestrel", 1},
                                         {"loopback-rival-2", "Merlin", 0}};

// The war of the founded alliance: the opponent alliance the search finds for it, and its
// soldiers (players of the backend's own).
constexpr const char* kWarOpponent = "Ravens";
const std::vector<LB::LoopbackWar::Soldier> kWarSoldiers = {{"loopback-raven-1", "Rook"},
                                                            {"loopback-raven-2", "Jackdaw"}};

// More open alliances, each led by a player of the backend's own, made after the first (which
// stays the first suggestion): they fill the season's boards past one page.
struct OtherAlliance {
    const char *founderId, *nickname, *name;
};
constexpr OtherAlliance kOtherAlliances[] = {
    {"loopback-founder-2", "Egret", "Owls"},      {"loopback-founder-3", "Ibis", "Herons"},
    {"loopback-founder-4", "Stilt", "Plovers"},   {"loopback-founder-5", "Martin", "Swifts"},
    {"loopback-founder-6", "Skua", "Terns"},      {"loopback-founder-7", "Dunnock", "Wrens"},
    {"loopback-founder-8", "Siskin", "Finches"},  {"loopback-founder-9", "Pipit", "Larks"},
    {"loopback-founder-10", "Shrike", "Shrikes"}, {"loopback-founder-11", "Kite", "Ospreys"}};

// The alliances' scores on their season's leaderboards (the alliance-war board of their own
// league, or of the league named, and the villains board): eleven on the first league's board
// (a full page and one row on the next), one on the second league's.
struct RankedAlliance {
    const char* id;
    std::int64_t warScore, villainsScore;
    const char* league = "";
};
constexpr RankedAlliance kRankedAlliances[] = {
    {kFoundedAlliance, 120, 25}, {kWarOpponent, 90, 40}, {"Owls", 300, 5},
    {"Herons", 260, 10},         {"Plovers", 220, 15},   {"Swifts", 180, 20},
    {"Terns", 150, 30},          {"Wrens", 100, 35},     {"Finches", 70, 45},
    {"Larks", 50, 50},           {"Shrikes", 30, 55},    {"Ospreys", 400, 60, "league_silver"}};

volatile std::sig_atomic_t g_Stop = 0;

void OnStopSignal(int) {
    g_Stop = 1;
}

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The client configuration's folder on the content server, as the player asks for it: the
// game's content path, the bundle's version, the build tag (repeated slashes merged, as the
// server sees the path).
std::string ClientsPath(const std::string& version) {
    std::string path = std::string(Vorn::Tarnwick::Junk::kContentPath) + version + "/Clients/" +
                       sample_content::kLocalBuildTag + "/";
    for (std::size_t at; (at = path.find("//")) != std::string::npos;)
        path.erase(at, 1);
    return path;
}

bool WritePorts(const std::string& file, int edge, int http, std::string& error) {
    const std::string text =
        "edge " + std::to_string(edge) + "\nhttp " + std::to_string(http) + "\n";
    if (file.empty()) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
        return true;
    }
    // Whole or not at all: a reader waiting for the file never sees half of it.
    const std::string next = file + ".new";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            error = "cannot write " + next;
            return false;
        }
    }
    std::error_code code;
    fs::rename(next, file, code);
    if (code)
        error = "cannot write " + file + ": " + code.message();
    return !code;
}

int Run(const LB::BackendOptions& options) {
    Vorn::Tarnwick::Game::Model::Rules::Tests::EnsureRuntime();
    if (!ferrox::OpenAssembly("Vorn.Game")) {
        std::fprintf(stderr, "loopback-backend: the script run time did not start\n");
        return 1;
    }
    std::string error;
    const fs::path out = fs::absolute(options.outFolder).lexically_normal();
    if (!LB::CopySampleFolder(options.sampleFolder, out, error)) {
        std::fprintf(stderr, "loopback-backend: %s\n", error.c_str());
        return 1;
    }
    const std::string version = LB::AppInfoValue(out, "CFBundleShortVersionString");
    const std::string referenceFolder =
        std::string("/refs/") +
        std::string(sample_content::kClientDlcPath)
            .substr(std::string(sample_content::kClientDlcPath).rfind('/') + 1) +
        "/";
    Vorn::Tarnwick::Registry::OnlineTests::ServedFolder served;
    if (!served.Start(out / "served", {ClientsPath(version), referenceFolder})) {
        std::fprintf(stderr, "loopback-backend: nginx did not start (is it installed?)\n");
        return 1;
    }
    EdgePeer peer;
    // The group queries are answered from the backend's group store, which the game server's
    // alliance orders fill.
    LB::GroupStore groups;
    // The mail requests are answered from the backend's mail store, which the game server fills.
    LB::MailStore mails;
    peer.SetService([&groups, &mails](const std::string& player, const std::string& code,
                                      const Bytes& request) {
        if (auto answer = groups.Answer(player, code, request))
            return answer;
        return mails.Answer(player, code, request);
    });
    LB::LoopbackGameServer server(peer, served.Origin(), groups);
    LB::AnswerRoomJoins(peer);
    if (options.frameClock)
        server.Clock().UseFrameClock();
    if (options.settled)
        server.SettleNewPlayers(options.trainingAgents, options.woundedLeader,
                                options.seasonReward);
    // One open alliance, founded by a player of the backend's own, for new players to join.
    if (!server.Load(out / "resources" / "reference.xml", error) ||
        !server.FoundAlliance(kFounderId, kFounderNickname, kFoundedAlliance, error) ||
        !std::all_of(std::begin(kPvpOpponents), std::end(kPvpOpponents),
                     [&](const PvpOpponent& o) {
                         return server.AddPvpOpponent(o.id, o.nickname, o.score, error);
                     }) ||
        !server.OpenWar(kFoundedAlliance, kWarOpponent, kWarSoldiers, error) ||
        !std::all_of(std::begin(kOtherAlliances), std::end(kOtherAlliances),
                     [&](const OtherAlliance& a) {
                         return server.FoundAlliance(a.founderId, a.nickname, a.name, error);
                     }) ||
        !std::all_of(std::begin(kRankedAlliances), std::end(kRankedAlliances),
                     [&](const RankedAlliance& a) {
                         return server.RankAlliance(a.id, a.warScore, a.villainsScore, error,
                                                    a.league);
                     }) ||
        !server.DeliverMail(mails, kFounderId, kFoundedAlliance, error) ||
        !LB::WriteOnlineConfiguration(out, served.Origin(), peer.Port(), error)) {
        std::fprintf(stderr, "loopback-backend: %s\n", error.c_str());
        return 1;
    }
    if (!options.joinerRank.empty()) {
        using Rank = Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
        server.Alliances()->SeatJoinersAs(options.joinerRank == "Leader"    ? Rank::Leader
                                          : options.joinerRank == "Officer" ? Rank::Officer
                                                                            : Rank::Member);
    }
    const int httpPort = std::stoi(served.Origin().substr(served.Origin().rfind(':') + 1));
    if (!WritePorts(options.portsFile, peer.Port(), httpPort, error)) {
        std::fprintf(stderr, "loopback-backend: %s\n", error.c_str());
        return 1;
    }
    std::printf("ready: %s\n", out.string().c_str());
    std::fflush(stdout);

    std::string loggedIn;
    std::size_t reported = 0, received = 0, wars = 0;
    // What the backend did since the last report, as lines of its log.
    const auto report = [&] {
        // Each message the peer received, by its type code (the heartbeats and the headless
        // player's joins left out).
        for (const Vorn::VornonTests::PeerMessage& message : peer.ReceivedSince(received)) {
            ++received;
            const auto payload = message.strings.find("payload");
            const bool join = message.code == "cgsq" && payload != message.strings.end() &&
                              (LB::LoopbackGameServer::IsJoin(payload->second) ||
                               LB::LoopbackGameServer::IsFrameClock(payload->second));
            if (message.code != "timr" && !join)
                std::printf("message %s\n", message.code.c_str());
        }
        if (const std::string player = peer.LoggedInPlayer(); player != loggedIn) {
            loggedIn = player;
            std::printf("login %s\n", player.c_str());
        }
        for (const std::string& change : mails.TakeChanges())
            std::printf("mail %s\n", change.c_str());
        for (; reported < server.Requests().size(); ++reported) {
            const auto& request = server.Requests()[reported];
            std::printf("request %s %s %s\n", request.playerId.c_str(), request.command.c_str(),
                        request.passed ? "passed" : "refused");
            if (!request.refusal.empty())
                std::printf("refusal: %s\n", request.refusal.c_str());
            if (!request.note.empty())
                std::printf("group change not applied: %s\n", request.note.c_str());
        }
        for (const std::string& page : server.TakeLeaderboardPages())
            std::printf("leaderboard %s\n", page.c_str());
        for (const std::string& push : server.TakePushes())
            std::printf("push %s\n", push.c_str());
        for (; wars < server.WarOutcomes().size(); ++wars)
            std::printf("war %s\n", server.WarOutcomes()[wars].c_str());
        std::fflush(stdout);
    };
    server.SetJoinReport(report);
    // The clock control is watched until a request in it cannot be removed (it would be taken
    // again on every turn).
    bool watchClock = !options.clockFile.empty();
    while (!g_Stop) {
        // A request of the clock control before the requests it was set for.
        if (watchClock) {
            bool removed = true;
            if (const auto line = LB::TakeClockRequest(options.clockFile, server.Clock(),
                                                       LB::BackendClock::MachineNow(), removed)) {
                std::printf("%s\n", line->c_str());
                std::fflush(stdout);
            }
            watchClock = removed;
        }
        server.Serve();
        report();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    server.SetJoinReport({});
    std::printf("stopped\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    LB::BackendOptions options;
    std::string error;
    switch (LB::ParseBackendOptions(argc, argv, options, error)) {
    case LB::BackendOptionsResult::kHelp:
        std::fputs(LB::BackendUsage(), stdout);
        return 0;
    case LB::BackendOptionsResult::kError:
        std::fprintf(stderr, "loopback-backend: %s\n%s", error.c_str(), LB::BackendUsage());
        return 2;
    case LB::BackendOptionsResult::kRun:
        break;
    }
    InstallStopSignals();
    return Run(options);
}
