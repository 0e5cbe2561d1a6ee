// Where the mixer's time goes: 100 looping 3D voices (one low-pass and one custom callback
// each) mixed into the pulled output per 1024-frame block, against OpenAL Soft mixing them
// into a loopback device and against memcpy of the bytes the voices hold for that block; and
// decoding the test sounds through the kit's decoders against the bare libraries
// (libvorbisfile over memory callbacks, libmpg123 fed the whole file).
#include "audio/AudioDecoders.h"
#include "audio/AudioKit.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// Heap allocations, counted so the mix rows show the mixer allocates nothing per block (the
// kit uses the C++ allocator, which comes through malloc).
namespace {
// Constant-initialised, so allocations made by static constructors before main already find it
// ready. Relaxed increments are enough because only the difference between two readings is used.
std::atomic<long> g_Allocations{0};
} // namespace
#if defined(__SANITIZE_ADDRESS__)
#define BENCH_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BENCH_UNDER_ASAN 1
#endif
#endif
#ifdef BENCH_UNDER_ASAN
// AddressSanitizer owns malloc and its kin (a replacement would run before its start and
// bypass its checks): its allocation hook counts the same blocks instead.
#include <sanitizer/allocator_interface.h>
namespace {
void OnSanitizedMalloc(const volatile void*, std::size_t) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
}
// Does nothing: the installer takes a malloc and free pair, and frees are not counted.
void OnSanitizedFree(const volatile void*) {}
// The variable exists for its initialiser, which installs the hooks before main runs.
const int g_MallocHooked =
    __sanitizer_install_malloc_and_free_hooks(&OnSanitizedMalloc, &OnSanitizedFree);
} // namespace
#else
// glibc's own name for its allocator. The replacement below must forward to it, since calling
// malloc there would recurse without end.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* malloc(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#endif

namespace {

using namespace audiokit;

// Frames per mixed block, about 21.3 ms at 48 kHz. Buffers sized kBlock * 2 hold one interleaved
// stereo block.
constexpr unsigned kBlock = 1024;
constexpr int kVoices = 100;

// Builds the whole scene in its constructor, so that a benchmark times nothing but pulling output.
// All voices play the one sound made from samples, which lives as long as the world does.
struct MixWorld {
    std::unique_ptr<System> system;
    std::vector<float> samples;
    std::vector<DSP*> dsps;
    MixWorld(bool filters, int frequency) {
        SetVirtualDrivers({});
        System::Create(&system);
        system->SetDSPBufferSize(kBlock, 4);
        system->Init(128, 0, nullptr);
        samples.resize(48000);
        // A quarter-amplitude sine advancing 0.05 radians a sample, so one cycle takes about 126
        // samples. The OpenAL benchmark fills its buffer with the same formula.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.25f * std::sin(float(i) * 0.05f);
        CreateSoundExInfo info;
        // The length is in bytes, not frames: 48000 mono floats make 192000.
        info.length = static_cast<unsigned>(samples.size() * sizeof(float));
        info.numChannels = 1;
        info.defaultFrequency = frequency; // 44100 is resampled to the mixer's 48 kHz
        info.format = kFormatPCMFloat;
        Sound* sound = nullptr;
        system->CreateSound(samples.data(), kOpenMemory | kOpenRaw | kMode3D | kLoopNormal, &info,
                            &sound);
        Vector forward{0, 0, 1}, up{0, 1, 0}, origin{};
        system->Set3DListenerAttributes(0, &origin, &origin, &forward, &up);
        for (int v = 0; v < kVoices; ++v) {
            Channel channel;
            system->PlaySound(-1, sound, false, &channel);
            // Spreads the voices over a 10 by 10 grid on the listener's horizontal plane, x from
            // -5 to 4 and z from 0 to 9. Voice 37 lands at x = 2, z = 3; the integer division
            // picks the row.
            channel.Set3DAttributes({float(v % 10) - 5, 0, float(v / 10)}, {});
            if (!filters)
                continue;
            DSP* lowpass = nullptr;
            system->CreateDSPByType(kDSPLowPass, &lowpass);
            lowpass->SetParameter(kPassCutoff, 2000);
            DSP* script = nullptr;
            // The callback halves the output buffer in place and ignores its input pointer. It
            // walks frames * channels floats, because the samples of all channels lie in one run.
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
        // Reset by hand because members are destroyed only after this body ends, and the driver
        // list set before Create is to be cleared once the system is gone.
        system.reset();
        ClearVirtualDrivers();
    }
};

void BM_Mix100Voices(benchmark::State& state) {
    MixWorld world(state.range(0) != 0, int(state.range(1)));
    std::vector<float> out(kBlock * 2);
    // Read after the world and the output buffer exist, so their allocations stay out of the
    // count. The counter below divides the difference by the iterations, giving allocations per
    // block.
    const long before = g_Allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        world.system->PullOutput(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocations"] =
        benchmark::Counter(double(g_Allocations.load(std::memory_order_relaxed) - before),
                           benchmark::Counter::kAvgIterations);
    // An item is one frame of one voice, so a block counts 1024 * 100 = 102400 items. The OpenAL
    // and memcpy rows use the same unit, which makes their rates comparable.
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
// Arguments: filters on each voice, the voices' sample rate (48000 plays without resampling).
BENCHMARK(BM_Mix100Voices)->Args({0, 44100})->Args({1, 44100})->Args({0, 48000});

// OpenAL Soft mixing the same 100 looping 3D voices (with an EFX low-pass each when the
// argument is 1; it has no per-voice callback to match the kit's custom one) into a loopback
// device at the kit's rate, one 1024-frame block a render.
void BM_OpenALMix100Voices(benchmark::State& state) {
    // The loopback calls are extensions, so they are looked up at run time and may come back null;
    // the row is then skipped with a message.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback != nullptr ? openLoopback(nullptr) : nullptr;
    if (device == nullptr || render == nullptr) {
        state.SkipWithError("no OpenAL loopback device");
        return;
    }
    // Key and value pairs ended by a zero. The format must match what render writes into out:
    // interleaved stereo floats at 48 kHz. ALC_MONO_SOURCES asks for enough sources for every
    // voice.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY,   48000,
                                 ALC_MONO_SOURCES,         kVoices,         0};
    ALCcontext* context = alcCreateContext(device, attributes);
    alcMakeContextCurrent(context);
    std::vector<float> samples(48000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.25f * std::sin(float(i) * 0.05f);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // Mono, because OpenAL positions only mono buffers in space. At 44100 Hz the voices are
    // resampled to the 48000 Hz device, as in the kit's 44100 rows.
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, samples.data(),
                 ALsizei(samples.size() * sizeof(float)), 44100);
    // These lookups come after the context is made current, which alGetProcAddress works against.
    // If alGenFilters is not found, the voices play unfiltered.
    auto genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    auto filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    auto filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    auto deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    const bool filters = state.range(0) != 0 && genFilters != nullptr;
    std::vector<ALuint> sources(kVoices), lowpasses(kVoices);
    alGenSources(kVoices, sources.data());
    if (filters)
        genFilters(kVoices, lowpasses.data());
    for (int v = 0; v < kVoices; ++v) {
        const ALuint source = sources[std::size_t(v)];
        alSourcei(source, AL_BUFFER, ALint(buffer));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSource3f(source, AL_POSITION, float(v % 10) - 5, 0, float(v / 10));
        if (filters) {
            const ALuint lowpass = lowpasses[std::size_t(v)];
            filteri(lowpass, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
            filterf(lowpass, AL_LOWPASS_GAINHF, 0.3f);
            // Attaching copies the filter's settings into the source, so type and gain have to be
            // set before this line; later changes to the filter would not reach the source.
            alSourcei(source, AL_DIRECT_FILTER, ALint(lowpass));
        }
        alSourcePlay(source);
    }
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        render(device, out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
    // Sources go before the buffer, since OpenAL refuses to delete a buffer still attached to one.
    // Likewise the context is released before it is destroyed, and destroyed before its device
    // closes.
    alDeleteSources(kVoices, sources.data());
    if (filters)
        deleteFilters(kVoices, lowpasses.data());
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}
BENCHMARK(BM_OpenALMix100Voices)->Arg(0)->Arg(1);

// A lower bound for the mix: it only moves the 100 * 1024 floats (409600 bytes) that the voices
// hold for one block.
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

// A file that cannot be opened gives an empty vector, not an error, so a wrong path shows up only
// later, when a decoder is handed no data.
std::vector<std::uint8_t> ReadFile(const char* name) {
    std::ifstream in(std::string(AUDIO_BENCH_DATA) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Opens a fresh decoder in each iteration and reads to the end, so the time includes opening as
// well as decoding.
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
            // Added before the result is tested, so frames delivered together with an end or error
            // status still count. Dividing the request by the channels keeps it to 4096 floats,
            // half of what out holds.
            frames += got;
            if (r != kOK)
                break;
        }
    }
    // Already summed over all iterations, so it is not multiplied by their number.
    state.SetItemsProcessed(std::int64_t(frames));
}
BENCHMARK_CAPTURE(BM_Decode, vorbis, "tone.ogg", kTypeOggVorbis);
BENCHMARK_CAPTURE(BM_Decode, mpeg, "tone.mp3", kTypeMPEG);

// The bare libraries: the same files, the same float output, nothing of ours in between.
struct MemoryFile {
    // Borrowed: the vector must outlive every read through this struct.
    const std::vector<std::uint8_t>* bytes;
    std::size_t position = 0;
};

void BM_BareVorbis(benchmark::State& state) {
    std::vector<std::uint8_t> bytes = ReadFile("tone.ogg");
    // Only reading is supplied. Without a seek callback vorbisfile treats the data as an
    // unseekable stream, and without a close callback ov_clear leaves the bytes alone.
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, std::size_t size, std::size_t count, void* user) {
        auto* file = static_cast<MemoryFile*>(user);
        // Follows fread: clamps to what is left and returns whole items, so zero means the end.
        // With 100 bytes left, a request for 4096 items of size 1 copies and returns 100. The
        // check on size avoids dividing by zero.
        const std::size_t n = std::min(size * count, file->bytes->size() - file->position);
        std::memcpy(out, file->bytes->data() + file->position, n);
        file->position += n;
        return size != 0 ? n / size : 0;
    };
    std::uint64_t frames = 0;
    for (auto _ : state) {
        MemoryFile file{&bytes};
        OggVorbis_File vf;
        if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) {
            state.SkipWithError("the test sound did not open");
            return;
        }
        float** pcm = nullptr;
        int section = 0;
        // A positive result is frames per channel; zero is the end and a negative value an error,
        // and both stop the loop. pcm points into the library's own buffers, so there is nothing
        // to free.
        for (long got; (got = ov_read_float(&vf, &pcm, 4096, &section)) > 0;) {
            benchmark::DoNotOptimize(pcm);
            frames += std::uint64_t(got);
        }
        ov_clear(&vf);
    }
    state.SetItemsProcessed(std::int64_t(frames));
}
BENCHMARK(BM_BareVorbis);

void BM_BareMpg123(benchmark::State& state) {
    mpg123_init();
    std::vector<std::uint8_t> bytes = ReadFile("tone.mp3");
    std::vector<float> out(4096 * 2);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // Drops every output format, then allows only 32-bit float at the listed rates. The frame
        // count below depends on this, as it divides bytes by sizeof(float).
        mpg123_format_none(handle);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        mpg123_open_feed(handle);
        mpg123_feed(handle, bytes.data(), bytes.size());
        for (;;) {
            std::size_t done = 0;
            const int r = mpg123_read(handle, reinterpret_cast<unsigned char*>(out.data()),
                                      out.size() * sizeof(float), &done);
            long rate = 0;
            int channels = 1, encoding = 0;
            // done is in bytes: a full 32768-byte read in stereo is 32768 / 4 / 2 = 4096 frames.
            // channels starts at 1 and is checked again, so the division holds even before a
            // format is known.
            mpg123_getformat(handle, &rate, &channels, &encoding);
            frames += done / sizeof(float) / std::size_t(channels > 0 ? channels : 1);
            // A new-format result only announces the stream's format, so reading goes on. Running
            // out of fed data gives a different code, which ends the loop.
            if (r != MPG123_OK && r != MPG123_NEW_FORMAT)
                break;
        }
        mpg123_delete(handle);
    }
    state.SetItemsProcessed(std::int64_t(frames));
}
BENCHMARK(BM_BareMpg123);

} // namespace

BENCHMARK_MAIN();
