// A live boss digest taking 1,000 progress pushes from 100 fighters, each push through the
// digest's push handler (the fighter found or added, the board re-sorted by score, the hit's
// log line added and the log re-sorted and cut to its 20 newest), against the same work done
// plainly on the same records: a stable sort of the 100 fighters and a 20-line trim per push.
// The digest runs over the boss screens' test doubles (a shared boss in the boss rules' small
// world), as its tests do.
#include "BossTestSupport.h"

#include "Game/Model/State/Infusions/InfusionRecords.h"
#include "Game/Rules/Infusions/BossPushes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

// The other boss test programs' doubles are not part of this program.
namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {
void RegisterBossFightTestClasses(ferrox::Image&) {}
void RegisterBossRegistrationTestClasses(ferrox::Image&) {}
void RegisterBossRunningItemTestClasses(ferrox::Image&) {}
void RegisterBossDialogTestClasses(ferrox::Image&) {}
void RegisterBossStateTestClasses(ferrox::Image&) {}
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
void RegisterBossHostTestClasses(ferrox::Image&) {}

namespace {

namespace B = Vorn::Tarnwick::UIIoC::Game::Boss;
namespace BT = B::Tests;
namespace P = Vorn::Tarnwick::Game::Model::Infusions::Pushes;
namespace MI = Vorn::Tarnwick::Game::Model::Infusions;
namespace SI = Vorn::Tarnwick::Game::Model::State::Infusions;

constexpr int kFighters = 100;
constexpr int kPushes = 1000;
constexpr std::int32_t kLogLines = B::BossDigestStub::LOG_LINES_COUNT;

std::vector<ferrox::StringRef> FighterIds() {
    std::vector<ferrox::StringRef> ids;
    for (int i = 0; i < kFighters; ++i)
        ids.push_back(BT::S(("fighter" + std::to_string(i)).c_str()));
    return ids;
}

// Push `n` of a run: fighter n % 100, a score that keeps rising, one hit a millisecond apart.
ferrox::Ref<P::BossProgressPush> Push(const std::vector<ferrox::StringRef>& ids, int n,
                                      std::int64_t base) {
    auto push = ferrox::New<P::BossProgressPush>();
    push->playerId = ids[n % kFighters];
    push->playerNickname = ids[n % kFighters];
    push->score = base + n * 37 % 1009;
    push->curStage = 0;
    push->targetId = 0;
    push->targetHP = 900;
    push->progress = 0.25f;
    push->outcomeList = MI::OutcomeList::New();
    auto outcome = ferrox::New<MI::InfusionOutcome>();
    outcome->damagedStageId = 0;
    outcome->damagedTargetId = 0;
    outcome->damageBoss = 7;
    outcome->damagePlayer = 2;
    outcome->hitTimeMS = static_cast<std::int32_t>(base + n);
    push->outcomeList->Add(outcome);
    return push;
}

void BM_LiveDigestPushes(benchmark::State& state) {
    BT::BossScene scene;
    auto digest = scene.SharedFight({900, 900});
    const auto ids = FighterIds();
    // The pushes are made before the clock runs; each round gives every fighter higher scores.
    std::int64_t base = 0;
    std::vector<ferrox::Ref<P::BossProgressPush>> pushes;
    for (auto _ : state) {
        state.PauseTiming();
        pushes.clear();
        for (int n = 0; n < kPushes; ++n)
            pushes.push_back(Push(ids, n, base));
        base += 2000;
        state.ResumeTiming();
        for (const auto& push : pushes)
            scene.transmitter->Push(push);
    }
    state.counters["pushes/s"] =
        benchmark::Counter(kPushes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["fighters"] = static_cast<double>(digest->get_members()->Count());
    state.counters["logLines"] = static_cast<double>(digest->get_log()->Count());
    digest->OnDestroyed();
}
BENCHMARK(BM_LiveDigestPushes)->Unit(benchmark::kMillisecond);

// The same records kept by hand: the fighter's score set, the board stably sorted best first
// with its positions, the hit's line added and the log stably sorted newest first and cut.
void BM_PlainSortAndTrim(benchmark::State& state) {
    BT::BossScene scene; // the same run time and heap state as the digest's run
    const auto ids = FighterIds();
    std::vector<ferrox::Ref<SI::InfusionLeaderboardItem>> board;
    for (int i = 0; i < kFighters; ++i) {
        auto item = ferrox::New<SI::InfusionLeaderboardItem>();
        item->playerId = ids[i];
        board.push_back(item);
    }
    std::vector<ferrox::Ref<SI::InfusionLogItem>> log;
    std::int64_t base = 0;
    std::vector<ferrox::Ref<P::BossProgressPush>> pushes;
    for (auto _ : state) {
        state.PauseTiming();
        pushes.clear();
        for (int n = 0; n < kPushes; ++n)
            pushes.push_back(Push(ids, n, base));
        base += 2000;
        state.ResumeTiming();
        for (const auto& push : pushes) {
            const auto& outcome = push->outcomeList->get_Item(0);
            // Fighter n sits at index n % 100 of the ids; its record is found by identity.
            auto found = std::find_if(board.begin(), board.end(), [&](const auto& item) {
                return item->playerId.Get() == push->playerId.Get();
            });
            (*found)->score = push->score;
            std::stable_sort(board.begin(), board.end(),
                             [](const auto& a, const auto& b) { return a->score > b->score; });
            for (std::size_t i = 0; i < board.size(); ++i)
                board[i]->position = static_cast<std::int32_t>(i + 1);
            auto line = ferrox::New<SI::InfusionLogItem>();
            line->playerId = push->playerId;
            line->playerNickname = push->playerNickname;
            line->bossDamage = outcome->damageBoss;
            line->playerDamage = outcome->damagePlayer;
            line->timeMS = static_cast<std::int32_t>(outcome->hitTimeMS);
            log.push_back(line);
            std::stable_sort(log.begin(), log.end(),
                             [](const auto& a, const auto& b) { return a->timeMS > b->timeMS; });
            if (log.size() > static_cast<std::size_t>(kLogLines))
                log.resize(kLogLines);
        }
        benchmark::DoNotOptimize(log.data());
    }
    state.counters["pushes/s"] =
        benchmark::Counter(kPushes, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlainSortAndTrim)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
