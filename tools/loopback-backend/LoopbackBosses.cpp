/*
 * Keeps one boss world in step with the orders a host runs, and answers player-leaderboard queries
 * out of it. Control comes in by two ways: the host calls the installed steps while it runs an
 * order, and the owner hands a finished run to Apply, which writes the run's targets into the
 * world. The leaderboard step reads that same world, so a query sees the scores left by the runs
 * applied before it.
 */
#include "LoopbackBosses.h"

#include "ClientKit/Notifications/Records.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Orders/ProcessorContexts.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace Tarnwick::LoopbackBackend {

namespace Host = Vorn::Tarnwick::Game::Orders::Host;
using Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry;
using Vorn::ClientKit::Orders::DynamicProcessorContext;
using Vorn::ClientKit::Orders::Parameters;

namespace {

ferrox::StringRef BossString(const std::string& text) {
    return ferrox::NewString(text);
}
bool HasBossParameter(Parameters& parameters, const char* key) {
    return parameters.contains(BossString(key)) && parameters.get(BossString(key));
}
// A missing key, a null value and an empty text all come back as "", so a caller cannot tell them
// apart.
std::string BossText(Parameters& parameters, const char* key) {
    if (!HasBossParameter(parameters, key))
        return {};
    ferrox::StringRef text = parameters.getAs<ferrox::StringRef>(BossString(key));
    return text ? text->ToUtf8() : std::string();
}
// A rank bound as the orders put it: 32 or 64 bits.
std::int64_t BossNumber(Parameters& parameters, const char* key, std::int64_t fallback) {
    // A missing or null bound is no error: the leaderboard step passes 0 and INT64_MAX, so a query
    // without bounds gets the whole board.
    if (!HasBossParameter(parameters, key))
        return fallback;
    try {
        return parameters.getAs<std::int64_t>(BossString(key));
    } catch (const ferrox::ScriptException&) {
        return parameters.getAs<std::int32_t>(BossString(key)); // a 32-bit bound (else it raises)
    }
}

} // namespace

void LoopbackBosses::Install(Host::OrderHost& host) {
    m_World.Install(host);
}

// The step captures `this` and looks the board up at each call, so the object must outlive the
// host's use of it, and scores applied later show without a new install.
void LoopbackBosses::InstallLeaderboards(Host::OrderHost& host) {
    // The rows by falling score (ties by player id), ranked from 0 as the boss world ranks
    // them, those from minRank to maxRank answered.
    host.SetProcessor(
        ferrox::ClassOf<::PlayerLeaderboardManifest>(),
        [this](Host::OrderHost& h, Parameters& parameters, DynamicProcessorContext& context) {
            const std::string name = BossText(parameters, "leaderboard");
            const std::int64_t minRank = BossNumber(parameters, "minRank", 0);
            const std::int64_t maxRank = BossNumber(parameters, "maxRank", INT64_MAX);
            std::vector<std::pair<std::string, std::int64_t>> rows;
            // An unknown board is answered with an empty list. The rows are copied, so sorting
            // them leaves the board itself as it is.
            if (auto board = m_World.leaderboards.find(name); board != m_World.leaderboards.end())
                rows.assign(board->second.begin(), board->second.end());
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                return a.second != b.second ? a.second > b.second : a.first < b.first;
            });
            auto entries = Vorn::Plexa::Collections::Generic::LinqList<
                ferrox::Ref<PlayerLeaderboardEntry>>::New();
            std::int32_t rank = -1;
            // The rank counts a row before the bounds are tested, so it is the place on the whole
            // board. Scores a 50, b 70, c 50 give b 0, a 1, c 2; bounds 1 to 1 answer a alone,
            // still with rank 1.
            for (const auto& [playerId, score] : rows) {
                ++rank;
                if (rank < minRank || rank > maxRank)
                    continue;
                auto entry = ferrox::New<PlayerLeaderboardEntry>();
                entry->playerId = BossString(playerId);
                // An id the host knows no player for keeps its row, with the nickname left unset.
                if (auto player = h.Player(playerId))
                    entry->nickname = player->GetPlayerNickname();
                entry->score = score;
                entry->rank = rank;
                entry->leaderboard = BossString(name);
                entries->Add(entry);
            }
            context.set(BossString("entries"), ferrox::ObjectRef(entries.Get()));
        });
}

void LoopbackBosses::Apply(const Host::HostRun& run, const std::string& playerId,
                           const std::string& allianceId) {
    if (!run.response || !run.response->validationPassed)
        return;
    // The alliance as it is now: "" names no group, so a player who left gets no more mail.
    if (!playerId.empty())
        m_World.AddMember(playerId, allianceId);
    // Comes after the membership, so that mail this run sends goes by the requester's alliance of
    // now and not by the one an earlier run left.
    m_World.Apply(run);
}

} // namespace Tarnwick::LoopbackBackend
