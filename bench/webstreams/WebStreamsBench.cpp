// 64 MB of LZMA content decoded by CompressedFileStreamMemory against liblzma's alone decoder
// into one buffer; Crc32Update against zlib's crc32; and a 64 MB stream downloaded through a
// request (the scripted stand-in, 64 KiB pieces) and WebStreamData against the bare reader,
// reporting the longest main-thread step of the download.
#include "AssetBundles/ScriptedWWW.h"
#include "WebStreams/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamData.h"

#include "WebStreamWriter.h"

#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

// 67,108,864 bytes. The decode benchmarks check against this size and compute their rates from it.
constexpr size_t kContentSize = 64u << 20;

// Text-like content: words drawn at random, so it compresses about as a bundle does.
const std::vector<uint8_t>& Content() {
    // Generated on first use and shared by all benchmarks here. The seed is fixed, and mt19937
    // gives the same sequence on every platform, so the input is the same in each run.
    static const std::vector<uint8_t> content = [] {
        // Words end at their zero byte, so none can contain one. The count must match the modulus
        // 10 used to pick a word.
        const char* const words[] = {"mesh ",  "texture ", "clip ",  "shader ",      "prefab ",
                                     "0x1f2e", "\x01\x02", "level ", "\xff\x80\x7f", "bone "};
        std::mt19937 random(5);
        std::vector<uint8_t> out;
        // The word loop stops at the target size, but the extra byte after it can go one past; the
        // spare room avoids a reallocation of the whole buffer.
        out.reserve(kContentSize + 16);
        while (out.size() < kContentSize) {
            const char* word = words[random() % 10];
            while (*word != 0 && out.size() < kContentSize)
                out.push_back(static_cast<uint8_t>(*word++));
            // About one word in seven is followed by a random byte, which breaks up long matches
            // for the compressor.
            if (random() % 7 == 0)
                out.push_back(static_cast<uint8_t>(random()));
        }
        out.resize(kContentSize);
        return out;
    }();
    return content;
}

// Compressing 64 MB is slow, so the result is kept. Callers fetch it before their timed loop.
const std::vector<uint8_t>& Compressed() {
    static const std::vector<uint8_t> compressed =
        webstream_writer::CompressLzmaAlone(Content(), 0);
    return compressed;
}

const webstream_writer::WrittenStream& Stream() {
    static const webstream_writer::WrittenStream stream = [] {
        webstream_writer::StreamOptions options;
        options.compressed = true;
        webstream_writer::WrittenStream written;
        // The stream's single file is the content without its last 4,096 bytes, 67,104,768 in all.
        // It is copied so that it can be moved into the writer.
        std::vector<uint8_t> file(Content().begin(), Content().end() - 4096);
        webstream_writer::WriteStream({{"CAB-bench", std::move(file)}}, options, written);
        return written;
    }();
    return stream;
}

// A new reader in each iteration takes the whole input in one Feed. The size is checked straight
// afterwards, so decoding has to be complete when Feed returns.
void BM_LzmaContent_OndraReader(benchmark::State& state) {
    const std::vector<uint8_t>& data = Compressed();
    for (auto _ : state) {
        CompressedFileStreamMemory reader;
        reader.Feed(data.data(), data.size());
        if (reader.GetProcessedSize() != kContentSize)
            state.SkipWithError("the reader did not decode everything");
        benchmark::DoNotOptimize(reader.GetProcessedSize());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kContentSize));
}
BENCHMARK(BM_LzmaContent_OndraReader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LzmaContent_LiblzmaAloneDecoder(benchmark::State& state) {
    const std::vector<uint8_t>& data = Compressed();
    std::vector<uint8_t> out(kContentSize);
    for (auto _ : state) {
        // The initialiser matters: liblzma requires its internal fields to be cleared before a
        // decoder is set up.
        lzma_stream decoder = LZMA_STREAM_INIT;
        // UINT64_MAX as the memory limit means no practical limit, so a large dictionary can't
        // make the decoder refuse the input.
        if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK)
            state.SkipWithError("liblzma could not start");
        decoder.next_in = data.data();
        decoder.avail_in = data.size();
        decoder.next_out = out.data();
        decoder.avail_out = out.size();
        const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
        // LZMA_OK is accepted too, because the output buffer is exactly the content size and can
        // be full before liblzma reports the end of the stream.
        if (result != LZMA_STREAM_END && result != LZMA_OK)
            state.SkipWithError("liblzma failed");
        benchmark::DoNotOptimize(decoder.total_out);
        // Frees the decoder's memory, which each iteration allocates again, as the other reader is
        // also built anew.
        lzma_end(&decoder);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kContentSize));
}
BENCHMARK(BM_LzmaContent_LiblzmaAloneDecoder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_Crc32_Ondra(benchmark::State& state) {
    const std::vector<uint8_t>& data = Content();
    // Both checksum benchmarks cover the first 16 MiB, a quarter of the content. Here begin,
    // update and finish are separate steps; zlib does the equivalent inside one call that starts
    // from 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(Crc32Finish(Crc32Update(Crc32Begin(), data.data(), 16u << 20)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (16u << 20)));
}
BENCHMARK(BM_Crc32_Ondra)->Unit(benchmark::kMillisecond);

void BM_Crc32_Zlib(benchmark::State& state) {
    const std::vector<uint8_t>& data = Content();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, data.data(), 16u << 20));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (16u << 20)));
}
BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond);

// The whole road of a download: pieces arrive on the main thread, which feeds the stream and
// polls it once per piece; decoding runs on the stream's thread.
void BM_Download_WWWAndWebStreamData(benchmark::State& state) {
    const webstream_writer::WrittenStream& stream = Stream();
    ScriptedWWWBackend backend;
    // Installed before any request is created. Being declared after the backend, it is destroyed
    // first, while the backend still exists.
    ScopedServiceInstall<WWWBackend> installed(WWWBackendSlot(), backend);
    WWWScript script;
    script.body = stream.bytes;
    script.pieces = {64 * 1024};
    // The script is found by address, so this text must match the one passed to WWW::Create.
    backend.SetScript("http://bench/download", script);
    double longestStep = 0.0;
    for (auto _ : state) {
        WWW* request = WWW::Create("http://bench/download", nullptr, 0, {}, false, 0, 0);
        // The cast is unchecked and relies on the scripted backend being the one installed above.
        auto* scripted = static_cast<ScriptedWWW*>(request);
        for (;;) {
            // One sample covers the delivery of a piece and the poll that follows, together the
            // main thread's share. The maximum is kept across all iterations, and the final step
            // is measured before the loop ends.
            const auto start = std::chrono::steady_clock::now();
            const bool more = scripted->Step();
            PollWebStreams();
            longestStep = std::max(
                longestStep,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!more)
                break;
        }
        // The last piece can arrive before the decoding thread is done, so the result is examined
        // only after this wait. The wait counts towards the benchmark's time but not the longest
        // step.
        request->BlockUntilDone();
        if (request->GetStreamData() == nullptr || request->GetStreamData()->IsFailed())
            state.SkipWithError("the download did not decode");
        // Releases the request after its stream data has been read for the last time in this
        // iteration.
        request->Release();
    }
    // Seconds to milliseconds: a longest step of 0.004 is reported as 4. It is a worst case, not
    // an average.
    state.counters["longest_main_thread_step_ms"] = longestStep * 1000.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kContentSize));
    // Called once the loop is over, so shutdown isn't timed, and while the scripted backend is
    // still installed.
    ShutdownWebStreams();
}
BENCHMARK(BM_Download_WWWAndWebStreamData)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
