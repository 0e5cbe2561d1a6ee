// The movie behaviour on the booted engine: its own "MoviePlayer" object, the platform playback
// after the twelfth end-of-frame wait (black, aspect-filled, cancellable only when skippable),
// then the object destroyed and the completion action called once; a null action allowed.
#include "Services/MoviePlayer/MoviePlayer.h"

#include "EngineApiTest.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "engine-api/Objects/GameObject.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Movies::Tests {
namespace {

struct Played {
    std::string path;
    std::vector<int> color;
    int control;
    int scaling;
};

struct RecordingMovies final : NullScriptPlatformServices {
    void PlayFullScreenMovie(const std::string& path, const std::uint8_t color[4], int controlMode,
                             int scalingMode) override {
        played.push_back(
            {path, {color[0], color[1], color[2], color[3]}, controlMode, scalingMode});
    }
    std::vector<Played> played;
};

int g_Played = 0;

class MoviePlayerTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        g_Played = 0;
    }
    RecordingMovies movies;
    ScopedServiceInstall<ScriptPlatformServices> installed{ScriptPlatformServicesSlot(), movies};
};

TEST_F(MoviePlayerTest, PlaysAfterTwelveEndOfFrameWaitsThenDestroysItselfAndCallsBackOnce) {
    auto player = MoviePlayer::PlayMovie(S("Movies/Intro.mp4"), true,
                                         MoviePlayed::Static([] { ++g_Played; }));
    auto object = player->get_gameObject();
    EXPECT_EQ(Text(object->get_name()), "MoviePlayer");
    EXPECT_NE(dynamic_cast<MoviePlayerIPhone*>(player->Player().Get()), nullptr);
    // The first frame starts the routine (which waits at once); it is resumed at the end of
    // that frame and of each later one: the twelfth resumption starts the playback.
    int frames = 0;
    while (movies.played.empty() && frames < 40) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, MoviePlayer::MOVIE_DELAY_FRAMES_COUNT);
    ASSERT_EQ(movies.played.size(), 1u);
    EXPECT_EQ(movies.played[0].path, "Movies/Intro.mp4");
    EXPECT_EQ(movies.played[0].color, (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(movies.played[0].control, 2); // CancelOnInput
    EXPECT_EQ(movies.played[0].scaling, 2); // AspectFill
    EXPECT_TRUE(player->MovieStarted());
    EXPECT_EQ(g_Played, 0);
    // The playback returned: the next update finishes.
    Frame();
    EXPECT_EQ(g_Played, 1);
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(object));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_Played, 1);
    EXPECT_EQ(movies.played.size(), 1u);
}

TEST_F(MoviePlayerTest, AMovieThatMayNotBeSkippedHasNoControlsAndANullActionIsAllowed) {
    auto player = MoviePlayer::PlayMovie(S("Outro.mp4"), false, nullptr);
    auto object = player->get_gameObject();
    for (int i = 0; i < MoviePlayer::MOVIE_DELAY_FRAMES_COUNT + 3; ++i)
        Frame();
    ASSERT_EQ(movies.played.size(), 1u);
    EXPECT_EQ(movies.played[0].control, 3); // Hidden
    EXPECT_FALSE(OndraEngine::IsAlive(object));
}

TEST_F(MoviePlayerTest, TwoMoviesPlayIndependently) {
    MoviePlayer::PlayMovie(S("a.mp4"), true, MoviePlayed::Static([] { ++g_Played; }));
    MoviePlayer::PlayMovie(S("b.mp4"), true, MoviePlayed::Static([] { ++g_Played; }));
    for (int i = 0; i < MoviePlayer::MOVIE_DELAY_FRAMES_COUNT + 3; ++i)
        Frame();
    EXPECT_EQ(movies.played.size(), 2u);
    EXPECT_EQ(g_Played, 2);
}

} // namespace
} // namespace Vorn::Tarnwick::Movies::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MoviePlayerTests", &Vorn::Tarnwick::Movies::RegisterMoviePlayerClasses, nullptr};
    return image;
}
