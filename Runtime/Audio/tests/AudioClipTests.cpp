// Audio clips over the audio kit on its pulled output: types and modes, sounds from bytes
// decoded as the reference tools decode them, streamed instances, downloads that arrive in
// pieces, the byte queue and the serialized form.
#include "AssetBundles/ScriptedWWW.h"
#include "Audio/AudioClip.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioModuleCalls.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

std::vector<std::uint8_t> ReadFile(const std::string& name) {
    std::ifstream in(std::string(AUDIO_TEST_DATA) + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

template <class T> std::vector<T> ReadSamples(const std::string& name) {
    std::vector<std::uint8_t> bytes = ReadFile(name);
    std::vector<T> out(bytes.size() / sizeof(T));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&AudioModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    void TearDown() override {
        for (AudioClip* clip : m_Clips)
            DestroySingleObject(clip);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_World.reset();
        ClearVirtualDrivers();
    }
    AudioClip& NewClip() {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectFromClassID(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        m_Clips.push_back(clip);
        return *clip;
    }
    // Every sample the clip's sound plays, left channel, at the mixer's rate.
    std::vector<float> PlayAll(AudioClip& clip, unsigned frames) {
        Channel channel = clip.CreateChannel();
        EXPECT_TRUE(bool(channel));
        channel.SetMode(kMode2D);
        channel.SetPaused(false);
        std::vector<float> out(std::size_t(frames) * 2);
        m_Manager->GetFMODSystem()->PullOutput(out.data(), frames);
        std::vector<float> left(frames);
        for (unsigned i = 0; i < frames; ++i)
            left[i] = out[2 * std::size_t(i)];
        channel.Stop();
        return left;
    }

    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    std::vector<AudioClip*> m_Clips;
};

TEST(AudioClipTypes, ExtensionsMapToSoundTypes) {
    struct Case {
        const char* extension;
        int type;
        bool supported;
    } cases[] = {{"ogg", 14, false}, {"MP3", 13, true}, {"mp2", 13, true}, {"Wav", 20, true},
                 {"it", 10, true},   {"XM", 21, true},  {"s3m", 17, true}, {"mod", 12, true},
                 {"bin", 0, false},  {"", 0, false},    {"wave", 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioTypeFromExtension(c.extension), c.type) << c.extension;
        EXPECT_EQ(AudioClip::IsSupportedExtension(c.extension), c.supported) << c.extension;
    }
}

TEST_F(AudioClipTest, ModesFollowTheClipsSettings) {
    struct Case {
        bool threeD;
        int stream;
        int type;
        std::uint32_t mode;
    } cases[] = {
        {false, 0, 0, 0x400884A},          {false, 1, 13, 0x4008A4A + 0x4000},
        {true, 0, 20, 0x4008852},          {true, 2, 14, 0x40088D2},
        {true, 1, 12, 0x4008A52 + 0x4000}, {false, 3, 21, 0x400884A + 0x4000},
    };
    for (const Case& c : cases) {
        AudioClip& clip = NewClip();
        clip.Set3DFlag(c.threeD);
        clip.SetStreamMode(c.stream);
        clip.SetType(c.type);
        EXPECT_EQ(clip.GetMode(), c.mode) << c.threeD << " " << c.stream << " " << c.type;
    }
}

TEST_F(AudioClipTest, WavBytesBecomeASampleWithItsFormatReadBack) {
    std::vector<std::uint8_t> wav = ReadFile("tone.wav");
    ASSERT_FALSE(wav.empty());
    AudioClip& clip = NewClip();
    ASSERT_TRUE(clip.InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
    EXPECT_EQ(clip.GetType(), kTypeWAV);
    EXPECT_EQ(clip.GetFormat(), kFormatPCM16);
    EXPECT_EQ(clip.GetFrequency(), 22050);
    EXPECT_EQ(clip.GetChannelCount(), 1);
    EXPECT_EQ(clip.GetBitsPerSample(), 16);
    EXPECT_FALSE(clip.GetThreeD());
    EXPECT_EQ(clip.GetLoadState(), 0);
    EXPECT_EQ(clip.GetLengthSamples(), std::uint64_t(22050 * 3 / 10));
    EXPECT_TRUE(clip.GetAudioData().empty()) << "the kit holds the decoded sample";
    EXPECT_TRUE(clip.ReadyToPlay());
    // Played at the mixer's rate, the tone keeps its pitch: its zero crossings match.
    const int rate = m_Manager->GetOutputSampleRate();
    std::vector<float> left = PlayAll(clip, unsigned(rate / 10));
    int crossings = 0;
    for (std::size_t i = 1; i < left.size(); ++i)
        crossings += (left[i - 1] < 0) != (left[i] < 0);
    EXPECT_NEAR(crossings, 88, 2); // 440 Hz for 0.1 s
}

TEST_F(AudioClipTest, DecodedPCMMatchesTheReferenceDecoders) {
    struct Case {
        const char* file;
        int type;
        int stream;
        std::vector<float> reference; // interleaved as the clip's channels
        int referenceChannels;
        float tolerance;
    };
    std::vector<float> ogg;
    for (std::int16_t v : ReadSamples<std::int16_t>("tone.ogg.s16"))
        ogg.push_back(float(v) / 32768.0f);
    Case cases[] = {
        {"tone.mp3", 13, 0, ReadSamples<float>("tone.mp3.f32"), 1, 1e-4f},
        {"tone.ogg", 14, 1, ogg, 1, 2.0f / 32768.0f},
        {"tone.mod", 12, 0, ReadSamples<float>("tone.mod.f32"), 2, 1e-3f},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = ReadFile(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        AudioClip& clip = NewClip();
        ASSERT_TRUE(clip.InitFromMemory(bytes.data(), bytes.size(), false, false, c.stream, false,
                                        c.type, 0))
            << c.file << ": " << m_Manager->GetLastError();
        EXPECT_EQ(clip.GetChannelCount(), c.referenceChannels) << c.file;
        // Decode the clip's own sound again, frame by frame, through the kit's reader.
        Sound* sound = clip.GetSound();
        ASSERT_NE(sound, nullptr);
        std::vector<float> decoded;
        if (!sound->IsStream()) {
            decoded.assign(sound->SampleData(), sound->SampleData() + sound->SampleCount());
        } else {
            // A stream plays at its own rate when the mixer runs at it.
            Channel channel = clip.CreateChannel();
            channel.SetMode(kMode2D);
            float frequency = 0;
            channel.GetFrequency(&frequency);
            int mixRate = m_Manager->GetOutputSampleRate();
            channel.SetFrequency(float(mixRate)); // one source frame per output frame
            channel.SetPaused(false);
            std::vector<float> out(c.reference.size() * 2);
            m_Manager->GetFMODSystem()->PullOutput(out.data(),
                                                   static_cast<unsigned>(c.reference.size()));
            for (std::size_t i = 0; i < c.reference.size(); ++i)
                decoded.push_back(out[2 * i]);
            EXPECT_EQ(frequency, 22050.0f);
        }
        std::size_t n = std::min(decoded.size(), c.reference.size());
        ASSERT_GT(n, c.reference.size() * 9 / 10) << c.file;
        double worst = 0;
        for (std::size_t i = 0; i < n; ++i)
            worst = std::max(worst, double(std::abs(decoded[i] - c.reference[i])));
        EXPECT_LE(worst, c.tolerance) << c.file;
    }
}

TEST_F(AudioClipTest, StreamedClipsKeepOneInstancePerPlayAndReuseFinishedOnes) {
    std::vector<std::uint8_t> bytes = ReadFile("tone.ogg");
    AudioClip& clip = NewClip();
    ASSERT_TRUE(clip.InitFromMemory(bytes.data(), bytes.size(), true, false, 1, false, 14, 0));
    EXPECT_EQ(clip.GetStreamInstanceCount(), 1u);
    Channel a = clip.CreateChannel();
    Channel b = clip.CreateChannel();
    Channel c = clip.CreateChannel();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(clip.GetStreamInstanceCount(), 3u);
    std::uint32_t mode = 0;
    a.GetMode(&mode);
    EXPECT_TRUE(mode & kMode3D);
    clip.SetThreeD(false);
    for (Channel* ch : {&a, &b, &c}) {
        ch->GetMode(&mode);
        EXPECT_TRUE(mode & kMode2D);
    }
    b.Stop();
    Channel d = clip.CreateChannel();
    EXPECT_TRUE(bool(d));
    EXPECT_EQ(clip.GetStreamInstanceCount(), 3u) << "the finished instance is reused";
    clip.ReleaseSounds();
    EXPECT_EQ(clip.GetStreamInstanceCount(), 0u);
    bool playing = true;
    EXPECT_EQ(a.IsPlaying(&playing), kErrInvalidHandle);
}

TEST_F(AudioClipTest, URLsChooseTheTypeOrFailWithTheirMessage) {
    struct Case {
        const char* url;
        int type;
        int streamMode;
        bool ok;
        int expectedType;
        const char* message;
    } cases[] = {
        {"http://host/a/SONG.MP3", 0, 1, true, 13, nullptr},
        {"http://host/a/song.Wav", 0, 0, true, 20, nullptr},
        {"http://user:secret@host/a/song.bin", 0, 0, false, 0,
         "Unable to determine the audio type from the URL (http://host/a/song.bin) . Please "
         "specify the type."},
        {"http://host/a.b/song", 0, 0, false, 0, nullptr},
        {"http://host/song.ogg", 0, 1, false, 14,
         "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/song.ogg", 0, 0, false, 14,
         "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/song.dat", 14, 0, false, 14,
         "Streaming of 'dat' on this platform is not supported"},
        {"http://host/song.xm", 0, 1, false, 21,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
         "downloaded before they can play."},
        {"http://host/song.xm", 0, 0, true, 21, nullptr},
    };
    for (const Case& c : cases) {
        WWWScript script;
        script.body = ReadFile("tone.wav");
        auto* request = new ScriptedWWW(c.url, script, false, 0, 0);
        EngineLogCapture log;
        AudioClip& clip = NewClip();
        EXPECT_EQ(clip.InitStreamFromURL(request, 0, c.streamMode, false, c.type), c.ok) << c.url;
        EXPECT_EQ(clip.GetType(), c.expectedType) << c.url;
        if (c.message != nullptr) {
            EXPECT_EQ(log.CountExact(c.message), 1) << c.url;
            ASSERT_EQ(log.Logs().size(), 1u);
            EXPECT_EQ(log.Logs()[0].instanceID, clip.GetInstanceID());
        }
        EXPECT_EQ(request->GetReferenceCount(), c.ok ? 2 : 1) << c.url;
        EXPECT_EQ(clip.GetSound(), nullptr) << "nothing arrived yet";
        request->Release();
    }
}

TEST_F(AudioClipTest, ADownloadPlaysOnceCompleteAndReadsOnlyArrivedBytes) {
    std::vector<std::uint8_t> wav = ReadFile("tone.wav");
    WWWScript script;
    script.body = wav;
    script.pieces = {1000};
    script.declaredLength = wav.size();
    auto* request = new ScriptedWWW("http://host/tone.wav", script, false, 0, 0);
    // The kit's reader on a download in progress.
    FileCallbacks callbacks = AudioClip::WebStreamCallbacks();
    unsigned size = 0;
    void* handle = nullptr;
    EXPECT_EQ(callbacks.open(reinterpret_cast<const char*>(request), &size, &handle), kErrNotReady);
    EXPECT_EQ(callbacks.open(nullptr, &size, &handle), kErrInvalidParam);
    request->Step(); // 1000 bytes
    ASSERT_EQ(callbacks.open(reinterpret_cast<const char*>(request), &size, &handle), kOK);
    EXPECT_NEAR(double(size), double(wav.size()), 2.0) << "estimated from the progress";
    std::vector<std::uint8_t> buffer(800);
    unsigned read = 0;
    EXPECT_EQ(callbacks.read(handle, buffer.data(), 800, &read), kOK);
    EXPECT_EQ(read, 800u);
    EXPECT_EQ(callbacks.read(handle, buffer.data(), 800, &read), kErrFileEOF);
    EXPECT_EQ(read, 200u) << "only what has arrived";
    EXPECT_EQ(std::memcmp(buffer.data(), wav.data() + 800, 200), 0);
    EXPECT_EQ(callbacks.seek(handle, 5000), kErrFileCouldNotSeek);
    EXPECT_EQ(callbacks.seek(handle, 1000), kOK);
    EXPECT_EQ(callbacks.read(handle, buffer.data(), 10, &read), kErrFileEOF);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(callbacks.read(nullptr, buffer.data(), 10, &read), kErrInvalidParam);
    EXPECT_EQ(callbacks.close(handle), kOK);
    EXPECT_EQ(callbacks.close(nullptr), kErrInvalidParam);

    // A clip of the download (not streamed) waits for the whole file.
    AudioClip& clip = NewClip();
    ASSERT_TRUE(clip.InitStreamFromURL(request, 0, 0, false, 0));
    EXPECT_FALSE(clip.ReadyToPlay());
    while (request->Step()) {
    }
    ASSERT_TRUE(clip.ReadyToPlay()) << m_Manager->GetLastError();
    EXPECT_EQ(clip.GetFrequency(), 22050);
    Channel channel = clip.CreateChannel();
    EXPECT_TRUE(bool(channel));
    request->Release();
}

// The audio module's clip calls over web requests: a streamed clip made from a request in
// progress, a clip from a finished request's Ogg bytes named after its URL, refusals that leave
// no clip, and the streaming-format query.
TEST_F(AudioClipTest, TheModuleMakesClipsFromWebRequestsAndAnswersTheStreamingQuery) {
    WWWScript script;
    script.body = ReadFile("tone.wav");
    auto* request = new ScriptedWWW("http://host/sounds/tone.wav", script, false, 0, 0);
    AudioClip* streamed = CreateAudioClipFromWWW(*request, true, 0, false, 0);
    ASSERT_NE(streamed, nullptr);
    m_Clips.push_back(streamed);
    EXPECT_TRUE(streamed->GetThreeD());
    EXPECT_EQ(streamed->GetType(), 20);
    EXPECT_NE(streamed->GetInstanceID(), 0);
    while (request->Step()) {
    }
    EXPECT_TRUE(streamed->ReadyToPlay());
    request->Release();

    EngineLogCapture log;
    auto* ogg = new ScriptedWWW("http://host/song.ogg", script, false, 0, 0);
    EXPECT_EQ(CreateAudioClipFromWWW(*ogg, false, 1, false, 0), nullptr);
    EXPECT_EQ(log.CountExact("Streaming of 'ogg' on this platform is not supported"), 1);
    ogg->Release();

    WWWScript vorbis;
    vorbis.body = ReadFile("tone.ogg");
    auto* finished = new ScriptedWWW("http://host/music/tone.ogg?v=2", vorbis, false, 0, 0);
    while (finished->Step()) {
    }
    AudioClip* data = CreateAudioClipFromWWWData(*finished);
    ASSERT_NE(data, nullptr);
    m_Clips.push_back(data);
    EXPECT_STREQ(data->GetName(), "tone.ogg");
    EXPECT_EQ(data->GetType(), 14);
    EXPECT_NE(data->GetSound(), nullptr);
    finished->Release();

    WWWScript junk;
    junk.body = std::vector<std::uint8_t>(64, 0x5a);
    auto* bad = new ScriptedWWW("http://host/noise.ogg", junk, false, 0, 0);
    while (bad->Step()) {
    }
    EXPECT_EQ(CreateAudioClipFromWWWData(*bad), nullptr);
    bad->Release();

    for (const char* ok : {"mp3", "WAV", "xm", "mod"})
        EXPECT_TRUE(IsFormatSupportedForStreaming(ok)) << ok;
    for (const char* refused : {"ogg", "bin", ""})
        EXPECT_FALSE(IsFormatSupportedForStreaming(refused)) << refused;

    // The manager's awake applies its settings again.
    m_Manager->SetVolume(0.5f);
    m_Manager->GetChannelGroup_FX_UseVolume()->SetVolume(1.0f);
    AwakeAudioManager(kDefaultAwakeFromLoad);
    float volume = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5f);
}

TEST_F(AudioClipTest, AQueueFedClipPlaysWhatTheProducerAppends) {
    AudioClip& clip = NewClip();
    ASSERT_TRUE(clip.InitStreamFromURL(nullptr, 1, 0, false, 0));
    EXPECT_TRUE(clip.IsFromWeb());
    ASSERT_NE(clip.GetSound(), nullptr);
    EXPECT_EQ(clip.GetFrequency(), 22050);
    EXPECT_EQ(clip.GetChannelCount(), 1);
    EXPECT_EQ(clip.GetLengthSamples(), 0u);
    std::uint8_t out[4];
    EXPECT_EQ(clip.ReadQueuedPCM(out, 4), kErrNotReady);
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    clip.QueueBytes(bytes, 6);
    EXPECT_EQ(clip.ReadQueuedPCM(out, 4), kOK);
    EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
    EXPECT_EQ(clip.QueuedBytes(), 2u);
    // Through the kit: silence while starving, then the queued samples.
    Channel channel = clip.CreateChannel();
    ASSERT_TRUE(bool(channel));
    channel.SetMode(kMode2D);
    channel.SetFrequency(float(m_Manager->GetOutputSampleRate()));
    channel.SetPaused(false);
    std::vector<float> mix(512);
    m_Manager->GetFMODSystem()->PullOutput(mix.data(), 256);
    EXPECT_EQ(mix[0], 0.0f);
    std::vector<std::uint8_t> pcm(2 * 8192);
    for (std::size_t i = 0; i < pcm.size(); i += 2) {
        pcm[i] = 0x00;
        pcm[i + 1] = 0x20; // 0.25
    }
    clip.QueueBytes(pcm.data(), pcm.size());
    m_Manager->GetFMODSystem()->PullOutput(mix.data(), 256);
    EXPECT_NE(mix[0], 0.0f);
}

std::vector<std::uint8_t> Write(AudioClip& clip, std::uint32_t flags) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(flags);
    write.GetCachedWriter().InitWrite(sink);
    clip.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

TEST_F(AudioClipTest, SerializedFormIsByteExactAndReadsBackIntoASound) {
    std::vector<std::uint8_t> wav = ReadFile("tone.wav");
    AudioClip& clip = NewClip();
    clip.SetName("tone");
    clip.SetType(20);
    clip.SetFormat(2);
    clip.Set3DFlag(false);
    clip.SetStreamMode(1);
    clip.SetAudioData(wav);
    std::vector<std::uint8_t> bytes = Write(clip, 0);
    // Name (4 + 4 bytes), format, type, two bools and padding, stream, data (count + bytes).
    ASSERT_EQ(bytes.size(), 8u + 4 + 4 + 4 + 4 + 4 + wav.size() + (4 - wav.size() % 4) % 4);
    std::int32_t words[4];
    std::memcpy(words, bytes.data() + 8, 8);
    EXPECT_EQ(words[0], 2);
    EXPECT_EQ(words[1], 20);
    EXPECT_EQ(bytes[16], 0);
    EXPECT_EQ(bytes[17], 0);
    std::memcpy(words, bytes.data() + 20, 8);
    EXPECT_EQ(words[0], 1);
    EXPECT_EQ(words[1], std::int32_t(wav.size()));

    AudioClip& other = NewClip();
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    other.TransferRead(read);
    read.GetCachedReader().End();
    EXPECT_EQ(other.GetAudioData(), wav);
    other.AwakeFromLoad(AwakeFromLoadMode(4));
    EXPECT_EQ(other.GetSound(), nullptr) << "bit 2 defers the sound";
    other.AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(other.GetSound(), nullptr);
    EXPECT_EQ(std::string(other.GetName()), "tone");

    EXPECT_TRUE(other.GetAudioData().empty()) << "decoded: the kit keeps its own copy";

    // The release writer: name, length in samples, the 3D byte, data (20 aligns after the byte).
    struct Case {
        AudioClip* clip;
        std::uint32_t flags;
        std::int32_t length, count;
    } cases[] = {
        {&other, 18, 22050 * 3 / 10, 0},
        {&other, 20, 22050 * 3 / 10, 0},
        {&clip, 18, 0, std::int32_t(wav.size())},
        {&clip, 20, 0, std::int32_t(wav.size())},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> release = Write(*c.clip, c.flags);
        std::int32_t length = -1, count = -1;
        std::memcpy(&length, release.data() + 8, 4);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(release[12], 0);
        std::size_t dataAt = c.flags == 20 ? 16 : 13;
        std::memcpy(&count, release.data() + dataAt, 4);
        EXPECT_EQ(count, c.count) << c.flags;
        std::size_t end = dataAt + 4 + std::size_t(c.count);
        EXPECT_EQ(release.size(), end + (4 - end % 4) % 4) << c.flags;
    }
}

// The manager's full restart (a speaker-mode change) gives every clip its sound back: a clip
// read from a file whose bytes the kit took reads them again from that file, and a
// script-created clip makes its sound from its callbacks again.
TEST_F(AudioClipTest, ARestartGivesFileAndScriptClipsTheirSoundsBack) {
    char pattern[] = "/tmp/audio-clip-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string previous = GetCurrentDirectory();
    SetCurrentDirectory(folder);
    constexpr const char* kFile = "clips.assets";
    PersistentManager& persistent = *GetPersistentManager();

    AudioClip& source = NewClip();
    source.SetName("tone");
    source.SetType(20);
    source.SetFormat(2);
    source.Set3DFlag(false);
    source.SetAudioData(ReadFile("tone.wav")); // m_Stream 0: decoded, the bytes go to the kit
    serialized_file_writer::SerializedFileWriter empty;
    std::vector<std::uint8_t> header = empty.Build();
    persistent.LoadMemoryStream(kFile, {header.data()}, 0, header.size());
    persistent.PushActiveFile(persistent.InsertPathName(kFile, false));
    std::vector<std::uint8_t> bytes;
    WriteObjectToBytes(source, bytes, kTransferReadWriteFromSerializedFile);
    persistent.PopActiveFile();
    persistent.UnloadStream(kFile);
    serialized_file_writer::SerializedFileWriter writer;
    writer.AddObject(1, AudioClip::kClassID, bytes);
    ASSERT_TRUE(writer.WriteToFile(folder + "/" + kFile));

    auto* loaded = dynamic_cast<AudioClip*>(
        ResolveInstanceID(persistent.InstanceIDFromPathAndLocalID(kFile, 1)));
    ASSERT_NE(loaded, nullptr);
    m_Clips.push_back(loaded);
    ASSERT_NE(loaded->GetSound(), nullptr);
    ASSERT_TRUE(loaded->GetAudioData().empty());

    AudioClip& scripted = NewClip();
    ASSERT_TRUE(scripted.InitScriptCreated(4410, 1, 44100, false, true));

    m_Manager->ReloadFMODSounds();
    EXPECT_NE(loaded->GetSound(), nullptr);
    EXPECT_EQ(loaded->GetLengthSamples(), 22050u * 3 / 10);
    EXPECT_TRUE(loaded->GetAudioData().empty());
    EXPECT_TRUE(bool(loaded->CreateChannel()));
    EXPECT_NE(scripted.GetSound(), nullptr);

    SetCurrentDirectory(previous);
    EXPECT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
}

} // namespace
