// MoviePlayer: plays one movie file full screen and then calls back. PlayMovie makes a game
// object of its own; the behaviour waits 12 end-of-frame waits for the screen to settle, hands
// the file to the platform's full-screen playback, and when the playback is over destroys its
// object and calls the completion action once.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Movies {

// MoviePlayer.IMoviePlayer: the platform's side of the playback.
class IMoviePlayer {
    FERROX_INTERFACE(IMoviePlayer)
public:
    virtual ~IMoviePlayer() = default;
    virtual void StartMovie(ferrox::StringRef filename, bool canSkip) = 0;
    virtual void UpdateMovie() = 0;
    virtual void RenderMovie() = 0;
    virtual void FinishMovie() = 0;
    virtual bool IsComplete() = 0;
};

// Through the engine's full-screen playback, on black, aspect-filled; a touch cancels the movie
// only when it may be skipped. The engine's playback returns when the movie is over.
class MoviePlayerIPhone final : public System::Object, public IMoviePlayer {
    FERROX_CLASS(MoviePlayerIPhone, System::Object)
public:
    MoviePlayerIPhone() = default;
    void StartMovie(ferrox::StringRef filename, bool canSkip) override;
    void UpdateMovie() override {}
    void RenderMovie() override {}
    void FinishMovie() override {}
    bool IsComplete() override { return true; }
};

// Plays nothing.
class MoviePlayerAndroid final : public System::Object, public IMoviePlayer {
    FERROX_CLASS(MoviePlayerAndroid, System::Object)
public:
    MoviePlayerAndroid() = default;
    void StartMovie(ferrox::StringRef, bool) override {}
    void UpdateMovie() override {}
    void RenderMovie() override {}
    void FinishMovie() override {}
    bool IsComplete() override { return true; }
};

using MoviePlayed = System::Action<>;

#define VORN_MOVIEPLAYER_FIELDS(F)                                                                 \
    F(ferrox::StringRef, _filename, ferrox::kFieldPrivate)                                         \
    F(bool, _canSkip, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Movies::MoviePlayed>, _onPlayedDelegate,                       \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _player, ferrox::kFieldPrivate)                                 \
    F(bool, _movieStarted, ferrox::kFieldPrivate)

class MoviePlayer final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(MoviePlayer, OndraEngine::FerroxBehaviour)
public:
    static constexpr const char* GAME_OBJECT_NAME = "MoviePlayer";
    static constexpr int MOVIE_DELAY_FRAMES_COUNT = 12;

    VORN_MOVIEPLAYER_FIELDS(FERROX_DECLARE_FIELD)
    MoviePlayer() = default;

    // A new "MoviePlayer" game object playing the file; onPlayed may be null.
    static ferrox::Ref<MoviePlayer> PlayMovie(ferrox::StringRef filename, bool canSkip,
                                              ferrox::Ref<MoviePlayed> onPlayed);

    void Awake();
    void Start();
    void Update();

    // The platform side in use (tests look at it and may put their own in its place after
    // Awake).
    ferrox::Ref<System::Object> Player() const { return _player; }
    void SetPlayer(ferrox::Ref<System::Object> player) { _player = std::move(player); }
    bool MovieStarted() const { return _movieStarted; }

    // The delayed start's last step: the platform playback begins.
    void BeginMovie();

private:
    void PlayerFinish();
    IMoviePlayer& PlatformPlayer();
};

void RegisterMoviePlayerClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Movies
