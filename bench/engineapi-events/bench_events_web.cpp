// An event's Invoke with 1, 8 and 64 runtime listeners against a loop over as many
// std::function objects doing the same work; URL escaping of the same texts by the script
// escaping (WWWTranscoder) and by libcurl's curl_easy_escape.
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Web/WWWTranscoder.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using OndraEngine::Events::OndraActionOf;
using OndraEngine::Events::OndraEventOf;

// Two pairs of benchmarks run here. In the dispatch pair every listener adds the passed value to
// this global, so the work per listener is equal and only the way of calling differs. The escape
// pair walks the same four texts and adds up the output sizes. StartRuntime must come before any
// runtime object is made; the std::function and curl sides do without it.
std::int64_t g_Sum = 0;

void StartRuntime() {
    static const bool started = [] {
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        // A failed start ends the process here, so the flag is set only once the runtime is
        // running.
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        return true;
    }();
    (void)started;
}

void BM_EventInvoke(benchmark::State& state) {
    StartRuntime();
    auto event = ferrox::New<OndraEventOf<std::int32_t>>();
    event->Ctor();
    // The listeners are added before timing starts. The lambda captures nothing and reaches the
    // sum through the global, which lets a static function serve as the action.
    for (std::int64_t i = 0; i < state.range(0); ++i)
        event->AddListener(
            OndraActionOf<std::int32_t>::Static([](std::int32_t v) { g_Sum += v; }).Get());
    std::int32_t value = 0;
    // With 8 listeners and a value of 3, one Invoke adds 24 to the sum.
    for (auto _ : state)
        event->Invoke(++value);
    benchmark::DoNotOptimize(g_Sum);
}
BENCHMARK(BM_EventInvoke)->Arg(1)->Arg(8)->Arg(64);

void BM_StdFunctionLoop(benchmark::State& state) {
    std::vector<std::function<void(std::int32_t)>> listeners;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        listeners.emplace_back([](std::int32_t v) { g_Sum += v; });
    std::int32_t value = 0;
    for (auto _ : state) {
        ++value;
        for (auto& listener : listeners)
            listener(value);
    }
    benchmark::DoNotOptimize(g_Sum);
}
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);

const std::vector<std::string>& Texts() {
    // The texts range from one that curl copies unchanged, through reserved characters and
    // multi-byte UTF-8, to a long one of 512 letters plus a 12-byte tail.
    static const std::vector<std::string> texts = {
        "plain-text_with.safe~chars0123456789", "a b&c/é?q=1#frag",
        "Ünïcødé ✓ 𝄞 and a longer sentence with spaces, commas; and [brackets]",
        std::string(512, 'x') + " tail & more"};
    return texts;
}

void BM_ScriptEscape(benchmark::State& state) {
    StartRuntime();
    // Called before urlForbidden is read below, and outside the loop, so that building the tables
    // is not timed.
    OndraEngine::WWWTranscoder::EnsureTables();
    // This is a view into the table, not a copy.
    const std::span<const std::uint8_t> forbidden{
        OndraEngine::WWWTranscoder::urlForbidden.begin(),
        static_cast<std::size_t>(OndraEngine::WWWTranscoder::urlForbidden.Length())};
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& text : Texts()) {
            // The text's bytes are viewed in place. The result is a new string freed at the end of
            // each pass, so allocation is part of the time, as it is on the curl side.
            std::string escaped = OndraEngine::WWWTranscoder::EncodeBytes(
                {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, '%', '+',
                forbidden, false);
            bytes += escaped.size();
            benchmark::DoNotOptimize(escaped.data());
        }
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_ScriptEscape);

void BM_CurlEscape(benchmark::State& state) {
    // One handle serves all calls, so its set-up stays out of the timing.
    CURL* curl = curl_easy_init();
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const std::string& text : Texts()) {
            // The length is passed explicitly; curl would measure the string itself if given 0,
            // and none of the texts is empty.
            char* escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
            bytes += std::char_traits<char>::length(escaped);
            benchmark::DoNotOptimize(escaped);
            // curl allocates each result, and the caller has to release it with curl_free.
            curl_free(escaped);
        }
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_CurlEscape);

} // namespace

BENCHMARK_MAIN();
