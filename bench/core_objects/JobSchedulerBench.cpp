// Job scheduler: the round trip of one tiny job (begin, submit, wait) and a group of
// 10k tiny jobs, on the engine's worker count.
#include "Core/Jobs/JobScheduler.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Both scheduler benchmarks share one JobScheduler, built on first use before any timed loop
// starts. An iteration opens a group sized for its jobs, submits exactly that many and waits for
// the group before reading the results, which the jobs deliver through raw pointers. The inline
// benchmark calls the same job function directly.
std::int32_t TinyJob(void* data) {
    auto* value = static_cast<int*>(data);
    return *value * 3 + 1;
}

JobScheduler& Scheduler() {
    static JobScheduler scheduler(JobScheduler::WorkerCountForProcessors(
                                      static_cast<int>(std::thread::hardware_concurrency())),
                                  JobScheduler::kDefaultGroupCount, -1);
    return scheduler;
}

void BM_SubmitAndWaitOneJob(benchmark::State& state) {
    JobScheduler& scheduler = Scheduler();
    // The job reads and writes these locals through pointers, so they must outlive the group; the
    // wait in each iteration sees to that.
    int value = 5;
    std::int32_t result = 0;
    for (auto _ : state) {
        const int group = scheduler.BeginGroup(1);
        scheduler.SubmitJob(group, &TinyJob, &value, &result);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(result);
    }
}

void BM_TenThousandTinyJobs(benchmark::State& state) {
    JobScheduler& scheduler = Scheduler();
    constexpr int kJobs = 10000;
    // Static storage keeps the arrays off the stack and zeroes them, so each job computes 0 * 3 +
    // 1 = 1.
    static int values[kJobs];
    static std::int32_t results[kJobs];
    for (auto _ : state) {
        const int group = scheduler.BeginGroup(kJobs);
        for (int i = 0; i < kJobs; ++i)
            scheduler.SubmitJob(group, &TinyJob, &values[i], &results[i]);
        scheduler.WaitForGroup(group);
        benchmark::DoNotOptimize(results[kJobs - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}

// The same work done inline on the calling thread, for scale.
void BM_TenThousandTinyJobsInline(benchmark::State& state) {
    constexpr int kJobs = 10000;
    static int values[kJobs];
    static std::int32_t results[kJobs];
    for (auto _ : state) {
        for (int i = 0; i < kJobs; ++i)
            results[i] = TinyJob(&values[i]);
        benchmark::DoNotOptimize(results[kJobs - 1]);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}

// Wall time is measured because the jobs may run on worker threads, whose CPU time the calling
// thread's clock does not include.
BENCHMARK(BM_SubmitAndWaitOneJob)->UseRealTime();
BENCHMARK(BM_TenThousandTinyJobs)->UseRealTime();
BENCHMARK(BM_TenThousandTinyJobsInline);

} // namespace

BENCHMARK_MAIN();
