// Where the mixer's time goes: 100 looping 3D voices (one low-pass and one custom callback
// each) mixed into the pulled output per 1024-frame block, against memcpy of the bytes the
// voices hold for that block; and decoding the test sounds through the kit's decoders.
#include "audio/AudioDecoders.h"
#include "audio/AudioKit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

constexpr unsigned kBlock = 1024;
constexpr int kVoices = 100;

struct MixWorld {
    std::unique_ptr<System> system;
    std::vector<float> samples;
    std::vector<DSP*> dsps;
    explicit MixWorld(bool filters) {
        SetVirtualDrivers({});
        System::Create(&system);
        system->SetDSPBufferSize(kBlock, 4);
        system->Init(128, 0, nullptr);
        samples.resize(48000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * std::sin(float(i) * 0.05f);
        CreateSoundExInfo info;
        info.length = static_cast<unsigned>(samples.size() * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = 44100; // resampled to the mixer's 48 kHz
        info.format = kFormatPCMFloat;
        Sound* sound = nullptr;
        system->CreateSound(samples.data(), kOpenMemory | kOpenRaw | kMode3D | kLoopNormal, &info,
                            &sound);
        Vector forward{0, 0, 1}, up{0, 1, 0}, origin{};
        system->Set3DListenerAttributes(0, &origin, &origin, &forward, &up);
        for (int v = 0; v < kVoices; ++v) {
            Channel channel;
            system->PlaySound(-1, sound, false, &channel);
            channel.Set3DAttributes({float(v % 10) - 5, 0, float(v / 10)}, {});
            if (!filters)
                continue;
            DSP* lowpass = nullptr;
            system->CreateDSPByType(kDSPLowPass, &lowpass);
            lowpass->SetParameter(kPassCutoff, 2000);
            DSP* script = nullptr;
            system->CreateCustomDSP(
                "script",
                [](const float*, float* out, unsigned frames, int channels, void*) {
                    for (unsigned i = 0; i < frames * unsigned(channels); ++i)
                        out[i] *= 0.5f;
                    return kOK;
                },
                nullptr, &script);
            channel.AddDSP(script);
            channel.AddDSP(lowpass);
        }
        system->Update();
    }
    ~MixWorld() {
        system.reset();
        ClearVirtualDrivers();
    }
};

void BM_Mix100Voices(benchmark::State& state) {
    MixWorld world(state.range(0) != 0);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        world.system->PullOutput(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_Mix100Voices)->Arg(0)->Arg(1);

void BM_MemcpyVoiceBytes(benchmark::State& state) {
    std::vector<float> voices(std::size_t(kVoices) * kBlock, 0.5f), out(voices.size());
    for (auto _ : state) {
        std::memcpy(out.data(), voices.data(), voices.size() * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_MemcpyVoiceBytes);

std::vector<std::uint8_t> ReadFile(const char* name) {
    std::ifstream in(std::string(AUDIO_BENCH_DATA) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_Decode(benchmark::State& state, const char* file, int type) {
    std::vector<std::uint8_t> bytes = ReadFile(file);
    std::vector<float> out(4096 * 2);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        std::unique_ptr<Decoder> decoder;
        if (OpenDecoder(MakeMemorySource(bytes.data(), bytes.size()), type, 48000, &decoder) !=
            kOK) {
            state.SkipWithError("the test sound did not open");
            return;
        }
        for (;;) {
            unsigned got = 0;
            Result r = decoder->Read(out.data(), 4096 / unsigned(decoder->Channels()), &got);
            frames += got;
            if (r != kOK)
                break;
        }
    }
    state.SetItemsProcessed(std::int64_t(frames));
}
BENCHMARK_CAPTURE(BM_Decode, vorbis, "tone.ogg", kTypeOggVorbis);
BENCHMARK_CAPTURE(BM_Decode, mpeg, "tone.mp3", kTypeMPEG);

} // namespace

BENCHMARK_MAIN();
