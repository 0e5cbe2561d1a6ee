/*
 * Runs a movie from a game object made for it: PlayMovie stores the request, Start launches the
 * delay routine, and BeginMovie hands the file to the platform side. Update then polls that side
 * until it reports completion, and PlayerFinish cleans up and calls back. The _movieStarted flag
 * links these steps and keeps Update idle before the start and after the finish.
 */
#include "Services/MoviePlayer/MoviePlayer.h"

#include "engine-api/Behaviours/WaitForEndOfFrame.h"
#include "engine-api/Input/Handheld.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::Movies {

namespace {

// Twelve end-of-frame waits, then the playback starts.
ferrox::corlib::IteratorTask PlayerStartDelayed(ferrox::Ref<MoviePlayer> player) {
    // The player is passed by value, so the coroutine's own copy of the reference stays valid
    // across all the waits.
    for (int i = 0; i < MoviePlayer::MOVIE_DELAY_FRAMES_COUNT; ++i)
        co_yield ferrox::New<OndraEngine::WaitForEndOfFrame>();
    player->BeginMovie();
}

} // namespace

FERROX_DESCRIBE(IMoviePlayer) {}
FERROX_DESCRIBE(MoviePlayerIPhone) {
    builder.AddInterface(ferrox::ClassOf<IMoviePlayer>());
}
FERROX_DESCRIBE(MoviePlayerAndroid) {
    builder.AddInterface(ferrox::ClassOf<IMoviePlayer>());
}
FERROX_DESCRIBE(MoviePlayer) {
    VORN_MOVIEPLAYER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, Update);
}

void MoviePlayerIPhone::StartMovie(ferrox::StringRef filename, bool canSkip) {
    OndraEngine::Handheld::PlayFullScreenMovie(
        filename.Get(), OndraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f),
        canSkip ? OndraEngine::FullScreenMovieControlMode::CancelOnInput
                : OndraEngine::FullScreenMovieControlMode::Hidden,
        OndraEngine::FullScreenMovieScalingMode::AspectFill);
}

ferrox::Ref<MoviePlayer> MoviePlayer::PlayMovie(ferrox::StringRef filename, bool canSkip,
                                                ferrox::Ref<MoviePlayed> onPlayed) {
    auto object = OndraEngine::GameObject::New(ferrox::NewString(GAME_OBJECT_NAME).Get());
    auto player = object->AddComponent<MoviePlayer>();
    // Awake has already run inside AddComponent, but Start runs only with a later frame, so these
    // fields are set before the delayed routine uses them.
    player->_filename = std::move(filename);
    player->_canSkip = canSkip;
    player->_onPlayedDelegate = std::move(onPlayed);
    return player;
}

void MoviePlayer::Awake() {
    _player = ferrox::ObjectRef(ferrox::New<MoviePlayerIPhone>().Get());
}

void MoviePlayer::Start() {
    ferrox::Ref<System::Object> routine = PlayerStartDelayed(ferrox::Ref<MoviePlayer>(this));
    StartCoroutine(routine.Get());
}

// The platform side is held as a plain object, so each use casts it; null or an object without
// IMoviePlayer throws.
IMoviePlayer& MoviePlayer::PlatformPlayer() {
    auto* player = dynamic_cast<IMoviePlayer*>(_player.Get());
    if (!player)
        ferrox::Throw<System::InvalidOperationException>("The movie player has no platform side");
    return *player;
}

void MoviePlayer::BeginMovie() {
    PlatformPlayer().StartMovie(_filename, _canSkip);
    // Set only after StartMovie returns, so a start that throws leaves Update idle.
    _movieStarted = true;
}

void MoviePlayer::Update() {
    // MoviePlayerIPhone reports completion at all times, so without this check the first update
    // would finish a movie that has not started.
    if (!_movieStarted)
        return;
    IMoviePlayer& player = PlatformPlayer();
    player.UpdateMovie();
    if (player.IsComplete())
        PlayerFinish();
}

void MoviePlayer::PlayerFinish() {
    // Finished once: the object is only destroyed at the end of the frame.
    _movieStarted = false;
    PlatformPlayer().FinishMovie();
    OndraEngine::Object::Destroy(get_gameObject().Get());
    // The local reference holds the action during the call; a null action is skipped.
    if (ferrox::Ref<MoviePlayed> played = _onPlayedDelegate)
        played->Invoke();
}

void RegisterMoviePlayerClasses(ferrox::Image& image) {
    constexpr const char* ns = "MoviePlayer";
    ferrox::RegisterInterface<IMoviePlayer>(image, ns);
    ferrox::RegisterClass<MoviePlayerIPhone>(image, ns);
    ferrox::RegisterClass<MoviePlayerAndroid>(image, ns);
    ferrox::RegisterClass<MoviePlayer>(image, ns);
}

} // namespace Vorn::Tarnwick::Movies
