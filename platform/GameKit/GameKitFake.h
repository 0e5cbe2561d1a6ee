// Platform stand-in: the game-centre service of the headless host, a fake whose answers a
// test (or the host) sets: whether the framework exists, the local player, friends and other
// players, achievements and their descriptions, scores. Completion handlers run when the
// fake is told to deliver them (from the calling thread or another), as the framework does.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct GKPlayerInfo {
    std::string alias;
    std::string playerID;
    bool isFriend = false;
};

struct GKAchievementInfo {
    std::string identifier;
    double percentComplete = 0.0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReportedDate = 0; // seconds since 1970
    bool showsCompletionBanner = false;
};

struct GKAchievementDescriptionInfo {
    std::string identifier, title, achievedDescription, unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;
};

struct GKScoreInfo {
    std::string category;
    int64_t value = 0;
    int64_t date = 0; // seconds since 1970
    std::string formattedValue;
    std::string playerID;
    int rank = 0;
};

// A leaderboard query: which scores (category, time scope 0 today, 1 week, 2 all time; player
// scope 0 global, 1 friends; a 1-based rank range; or given players) and, once loaded, its
// title, maximum range and the local player's score.
struct GKLeaderboardQuery {
    std::string category;
    int timeScope = 2;
    int playerScope = 0;
    int rangeLocation = 1;
    int rangeLength = 25;
    std::vector<std::string> playerIDs; // empty: by scope and range
    bool loading = false;
    std::string title;
    uint32_t maxRange = 0;
    bool hasLocalPlayerScore = false;
    GKScoreInfo localPlayerScore;
};

// A game-centre screen presented over the root view controller.
struct GKPresentedScreen {
    std::string kind;     // "achievements" or "leaderboard"
    std::string category; // leaderboard: set only when one was given
    int timeScope = -1;   // leaderboard: set only with a category
    bool animated = false;
    bool withCompletion = false; // the present-with-completion call (else the older modal one)
};

class GameKitFake {
public:
    using Completion = std::function<void()>;

    bool frameworkPresent = false;
    // What authentication will answer.
    bool authenticationSucceeds = true;
    bool authenticated = false;
    bool underage = false;
    GKPlayerInfo localPlayer;
    std::vector<std::string> friendIDs;
    std::map<std::string, GKPlayerInfo> players;
    std::vector<GKAchievementInfo> achievements;
    std::vector<GKAchievementDescriptionInfo> descriptions;
    std::vector<GKScoreInfo> scores;
    // Leaderboard titles by category.
    std::map<std::string, std::string> leaderboardTitles;
    bool failNextRequest = false;
    // The screen on display over the root view controller (kind empty: none) and every
    // present and dismiss made, in order ("present achievements", "dismiss leaderboard", ...).
    GKPresentedScreen presented;
    std::vector<std::string> screenLog;
    // Achievements and scores the game reported.
    std::vector<GKAchievementInfo> reportedAchievements;
    std::vector<GKScoreInfo> reportedScores;
    int resets = 0;

    // Queues a completion (the framework's answer).
    void Answer(Completion completion);
    // Runs the queued completions (and those they queue); returns how many ran.
    int DeliverAnswers();
    // Takes the failure flag of the next request.
    bool TakeFailure();
    // Loads a query's scores as the framework does: the category's scores (for the given
    // players, or for the player scope, friends only for scope 1), ordered by rank, the range
    // taken from them; the title, the maximum range (all matching scores) and the local
    // player's score are set on the query.
    std::vector<GKScoreInfo> LoadLeaderboardScores(GKLeaderboardQuery& query);
    void Present(const GKPresentedScreen& screen);
    void Dismiss(bool animated);

private:
    std::mutex m_Mutex;
    std::vector<Completion> m_Pending;
};

GameKitFake& GetGameKit();
void ResetGameKit();

} // namespace Tarnwick::Platform
