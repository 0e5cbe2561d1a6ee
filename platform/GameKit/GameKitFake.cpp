/*
 * Imitates a game service from data that tests fill in. Completions wait in a queue until
 * DeliverAnswers runs them, leaderboard queries are answered at once from the score list, and
 * screens are only logged. One replaceable global instance holds all of this.
 */
#include "GameKit/GameKitFake.h"

#include <algorithm>
#include <memory>

namespace Tarnwick::Platform {

namespace {
std::unique_ptr<GameKitFake> g_GameKit;
}

void GameKitFake::Answer(Completion completion) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Pending.push_back(std::move(completion));
}

int GameKitFake::DeliverAnswers() {
    int ran = 0;
    for (;;) {
        std::vector<Completion> batch;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Swapping the queue out lets completions run without the lock and queue further
            // answers, which the next pass picks up. If two are pending and one queues another,
            // the passes run 2 and 1 and the result is 3.
            batch.swap(m_Pending);
        }
        if (batch.empty())
            return ran;
        for (Completion& completion : batch) {
            completion();
            ++ran;
        }
    }
}

bool GameKitFake::TakeFailure() {
    const bool fail = failNextRequest;
    // The flag serves one request: reading it clears it.
    failNextRequest = false;
    return fail;
}

std::vector<GKScoreInfo> GameKitFake::LoadLeaderboardScores(GKLeaderboardQuery& query) {
    std::vector<GKScoreInfo> matching;
    for (const GKScoreInfo& score : scores) {
        if (score.category != query.category)
            continue;
        // An explicit player list takes precedence over the scope; without one, scope 1 keeps the
        // local player and friends.
        if (!query.playerIDs.empty()) {
            if (std::find(query.playerIDs.begin(), query.playerIDs.end(), score.playerID) ==
                query.playerIDs.end())
                continue;
        } else if (query.playerScope == 1 && score.playerID != localPlayer.playerID &&
                   std::find(friendIDs.begin(), friendIDs.end(), score.playerID) ==
                       friendIDs.end()) {
            continue;
        }
        matching.push_back(score);
    }
    std::stable_sort(matching.begin(), matching.end(),
                     [](const GKScoreInfo& a, const GKScoreInfo& b) { return a.rank < b.rank; });
    // Counts all matches before the range is cut, so it can exceed the number of scores returned.
    query.maxRange = static_cast<uint32_t>(matching.size());
    auto title = leaderboardTitles.find(query.category);
    query.title = title != leaderboardTitles.end() ? title->second : std::string();
    query.hasLocalPlayerScore = false;
    // Searches all matches, so the local player's score is found even when it lies outside the
    // requested range.
    for (const GKScoreInfo& score : matching)
        if (!localPlayer.playerID.empty() && score.playerID == localPlayer.playerID) {
            query.hasLocalPlayerScore = true;
            query.localPlayerScore = score;
            break;
        }
    std::vector<GKScoreInfo> range;
    // Locations count from 1: location 11 with length 10 returns indexes 10 to 19, or fewer if the
    // matches run out. Location 0 starts at the first score, like 1.
    const size_t first = query.rangeLocation > 1 ? size_t(query.rangeLocation - 1) : 0;
    const size_t length = query.rangeLength > 0 ? size_t(query.rangeLength) : 0;
    for (size_t i = first; i < matching.size() && range.size() < length; ++i)
        range.push_back(matching[i]);
    return range;
}

void GameKitFake::Present(const GKPresentedScreen& screen) {
    presented = screen;
    screenLog.push_back("present " + screen.kind);
}

void GameKitFake::Dismiss(bool) {
    // Logged before the reset below, which clears the kind.
    screenLog.push_back("dismiss " + presented.kind);
    presented = GKPresentedScreen();
}

GameKitFake& GetGameKit() {
    if (!g_GameKit)
        g_GameKit = std::make_unique<GameKitFake>();
    return *g_GameKit;
}

void ResetGameKit() {
    // Destroys the previous instance with its queued answers, so references from an earlier
    // GetGameKit call must not be used afterwards.
    g_GameKit = std::make_unique<GameKitFake>();
}

} // namespace Tarnwick::Platform
