// Movies' sound through the engine's audio output: the video player's and the full-screen
// movie's tone reaches the mixer (pulled here from the kit's no-sound output), at the player's
// volume, paused with the player and kept with its clock. Movies are made at test time.
#include "Classes/FullScreenMovie.h"
#include "Classes/MovieSound.h"
#include "Classes/VideoPlayer.h"

#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/Object.h"
#include "Host/MainRunLoop.h"
#include "Media/MediaFile.h"
#include "Media/testing/TestMovies.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Tarnwick::Platform::GetMainRunLoop;
using Tarnwick::Platform::ReleaseMediaTimeForTesting;
using Tarnwick::Platform::SetMediaTimeForTesting;

namespace {

constexpr int kToneHertz = 500;

// What a stretch of the mix holds: its loudest sample and its upward crossings of zero (left).
struct Heard {
    float peak = 0;
    int crossings = 0;
};

class MovieSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        while (GetMainRunLoop().RunPending() != 0) {
        }
        audiokit::SetVirtualDrivers({}); // the no-sound output, pulled by the test
        EngineWorldOptions options;
        options.modules = {&AudioModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
        m_Folder = fs::temp_directory_path() / ("movie-sound-" + std::to_string(getpid()));
        fs::create_directories(m_Folder);
        m_Movie = (m_Folder / "tone.mp4").string();
        // Two seconds at two frames a second with a tone.
        if (!Tarnwick::Platform::Testing::MakeTestMovieWithTone(m_Movie, 16, 8, 2, 2, kToneHertz))
            GTEST_SKIP() << "ffmpeg could not make the test movie";
        SetMediaTimeForTesting(10.0);
    }
    void TearDown() override {
        VideoPlayer::ResetAudioRouteChangedForTesting();
        OndraStopFullScreenMovie();
        ReleaseMediaTimeForTesting();
        while (GetMainRunLoop().RunPending() != 0) {
        }
        SetManagerInContext(kAudioManager, nullptr);
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        m_World.reset();
        audiokit::ClearVirtualDrivers();
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
    // Mixes `seconds` of output.
    Heard Pull(double seconds) {
        const auto frames = unsigned(seconds * m_Manager->GetOutputSampleRate());
        std::vector<float> out(std::size_t(frames) * 2);
        EXPECT_EQ(m_Manager->GetFMODSystem()->PullOutput(out.data(), frames), audiokit::kOK);
        Heard heard;
        for (std::size_t i = 2; i < out.size(); i += 2) {
            heard.peak = std::max(heard.peak, std::abs(out[i]));
            if (out[i - 2] < 0 && out[i] >= 0)
                ++heard.crossings;
        }
        return heard;
    }

    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    fs::path m_Folder;
    std::string m_Movie;
};

} // namespace

// Played to a view, the player's tone reaches the mixer at its volume; a pause silences it, the
// clock moved on takes the sound with it, and unloading stops it.
TEST_F(MovieSoundTest, AVideoPlaysItsSoundAtThePlayersVolumeWithItsClock) {
    VideoPlayer player;
    ASSERT_TRUE(player.LoadVideo("file://" + m_Movie));
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(player.ReadyToPlay());
    ASSERT_TRUE(player.Sound().IsOpen());
    VideoPlayerView view;
    ASSERT_TRUE(player.PlayToView(view));
    EXPECT_EQ(view.Player(), &player);
    const Heard full = Pull(0.2);
    // A tenth of a second of the tone in the first fifth (the encoder's start is quiet).
    EXPECT_NEAR(full.crossings, kToneHertz * 0.2, 15);
    EXPECT_GT(full.peak, 0.1f);
    EXPECT_GT(player.Sound().FramesPlayed(), 0u);

    const Heard loud = Pull(0.1);
    ASSERT_TRUE(player.SetAudioVolume(0.25f));
    const Heard quiet = Pull(0.1);
    EXPECT_NEAR(quiet.peak, loud.peak * 0.25f, loud.peak * 0.02f) << full.peak;

    // The picture's clock jumps a second ahead: the next turn moves the sound with it.
    SetMediaTimeForTesting(11.2);
    GetMainRunLoop().RunPending();
    EXPECT_NEAR(player.Sound().SoundTime(), 1.2, 0.1);
    EXPECT_NEAR(Pull(0.1).crossings, kToneHertz * 0.1, 8);

    player.Pause();
    EXPECT_EQ(Pull(0.1).peak, 0.0f);
    player.Resume();
    EXPECT_GT(Pull(0.1).peak, 0.0f);
    player.UnloadPlayer();
    EXPECT_FALSE(player.Sound().IsOpen());
    EXPECT_EQ(Pull(0.1).peak, 0.0f);
}

// A clock far ahead of the sound takes the track there by a seek; a clock within reach drops
// what lies before it; the sound waits in silence for a clock behind it; past the track's end
// the sound is silent.
TEST_F(MovieSoundTest, TheSoundIsMovedToTheClock) {
    MovieSound sound;
    EXPECT_FALSE(sound.Open((m_Folder / "none.mp4").string(), false));
    ASSERT_TRUE(sound.Open(m_Movie, false));
    sound.Follow(0.0, 1.0f);
    EXPECT_NEAR(sound.SoundTime(), 0.0, 0.03);
    sound.Follow(0.3, 1.0f); // within the decoded half second: dropped
    EXPECT_NEAR(sound.SoundTime(), 0.3, 0.03);
    sound.Follow(1.8, 1.0f); // beyond it: sought
    EXPECT_NEAR(sound.SoundTime(), 1.8, 0.03);
    EXPECT_GT(Pull(0.1).peak, 0.05f);
    sound.Follow(1.5, 1.0f); // the clock behind the sound: silence first
    EXPECT_NEAR(sound.SoundTime(), 1.5, 0.03);
    Pull(0.05); // what the mixer read ahead before the silence (one read, under 0.05 s)
    EXPECT_EQ(Pull(0.2).peak, 0.0f);
    EXPECT_GT(Pull(0.4).peak, 0.05f); // the rest of the 0.4 s of silence, then the tone
    sound.Follow(5.0, 1.0f);
    sound.Follow(5.0, 1.0f);
    EXPECT_EQ(Pull(0.1).peak, 0.0f);
    sound.Close();
    EXPECT_FALSE(sound.IsOpen());
}

// The view shows the frame due by the clock: none before the first, then each in turn, and
// again from the start after a rewind; a view given to another player lets go of the first.
TEST_F(MovieSoundTest, APlayerPlaysIntoItsView) {
    VideoPlayer player;
    VideoPlayerView view;
    EXPECT_EQ(view.CurrentFrame(), nullptr);
    EXPECT_FALSE(player.PlayToView(view)); // not ready yet
    ASSERT_TRUE(player.LoadVideo("file://" + m_Movie));
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(player.PlayToView(view));
    ASSERT_NE(view.CurrentFrame(), nullptr);
    EXPECT_DOUBLE_EQ(view.CurrentFrame()->time, 0.0);
    EXPECT_EQ(view.CurrentFrame()->width, 16);
    SetMediaTimeForTesting(11.1);
    EXPECT_DOUBLE_EQ(view.CurrentFrame()->time, 1.0);
    player.Rewind();
    EXPECT_DOUBLE_EQ(view.CurrentFrame()->time, 0.0);
    {
        VideoPlayerView other;
        other.SetPlayer(&player);
        EXPECT_EQ(view.Player(), nullptr);
        EXPECT_NE(other.CurrentFrame(), nullptr);
    }
    EXPECT_EQ(view.CurrentFrame(), nullptr);
}

// After an audio-route change a paused player in texture mode is set playing again by the next
// texture query: its sound plays with the clock and the end of the item is still told.
TEST_F(MovieSoundTest, ARouteChangeResumesATexturePlayerWithItsSound) {
    struct EndCounter : VideoPlayerDelegate {
        int ends = 0;
        void OnPlayerDidFinishPlayingVideo() override { ++ends; }
    } counter;
    VideoPlayer player;
    player.delegate = &counter;
    ASSERT_TRUE(player.LoadVideo("file://" + m_Movie));
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(player.PlayToTexture());
    player.Pause();
    EXPECT_EQ(Pull(0.1).peak, 0.0f);
    VideoPlayer::AudioRouteChanged();
    (void)player.CurFrameTexture(); // the same clock time: no frame is read
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_GT(Pull(0.2).peak, 0.05f);
    SetMediaTimeForTesting(12.5);
    GetMainRunLoop().RunPending();
    EXPECT_EQ(counter.ends, 1);
    EXPECT_FALSE(player.IsPlaying());
}

// The full-screen movie plays its tone while it shows, and stops it when it ends.
TEST_F(MovieSoundTest, AFullScreenMoviePlaysItsSound) {
    const uint8_t black[4] = {0, 0, 0, 255};
    ASSERT_TRUE(PlayFullScreenMovieEntry(m_Movie.c_str(), black, 2, 1));
    GetMainRunLoop().RunPending();
    ASSERT_TRUE(IsMoviePresented());
    ASSERT_NE(CurrentMovieSound(), nullptr);
    ASSERT_TRUE(CurrentMovieSound()->IsOpen());
    const Heard heard = Pull(0.2);
    EXPECT_NEAR(heard.crossings, kToneHertz * 0.2, 15);
    EXPECT_GT(heard.peak, 0.1f);
    MovieScreenTapped(); // the cancel-on-input mode
    EXPECT_FALSE(IsMoviePlaying());
    EXPECT_EQ(Pull(0.1).peak, 0.0f);
}
