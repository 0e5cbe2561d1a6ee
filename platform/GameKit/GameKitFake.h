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
    bool failNextRequest = false;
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

private:
    std::mutex m_Mutex;
    std::vector<Completion> m_Pending;
};

GameKitFake& GetGameKit();
void ResetGameKit();

} // namespace Tarnwick::Platform
