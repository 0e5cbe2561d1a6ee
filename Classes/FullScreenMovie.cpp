#include "Classes/FullScreenMovie.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/MovieSound.h"
#include "Classes/OndraPlayerControl.h"
#include "Classes/UI/Keyboard.h"

#include "Core/Files/PathNames.h"
#include "Core/Log/LogMessage.h"
#include "Host/MainRunLoop.h"
#include "Player/Player.h"

#include <memory>
#include <utility>

namespace {

using Tarnwick::Platform::MediaFile;
using Tarnwick::Platform::PlayerClock;
using Tarnwick::Platform::VideoFrame;

struct MovieState {
    bool playing = false;
    bool presented = false;
    MovieRequest request;
    unsigned generation = 0;
    std::unique_ptr<MediaFile> file;
    PlayerClock clock;
    VideoFrame frame; // the frame due now
    VideoFrame next;  // the one after it, read ahead
    bool haveFrame = false;
    bool haveNext = false;
    bool failed = false; // the last requested movie could not be opened
    MovieSound sound;
    std::function<void(MovieEnd)> onEnd;
};
MovieState g_Movie;
std::string g_BundlePath;

bool ApplicationIsActive() {
    return !ApplicationControllerSlot().Get().DidResignActive();
}

// `resume`: the movie ended on its own or by a tap, so the player goes on, but only while the
// application is active; stopped by the application (resigning active), the player stays
// paused until the application becomes active again.
void Finish(bool resume, MovieEnd how) {
    std::function<void(MovieEnd)> onEnd = std::move(g_Movie.onEnd);
    g_Movie.onEnd = nullptr;
    g_Movie.playing = false;
    g_Movie.presented = false;
    g_Movie.file.reset();
    g_Movie.sound.Close();
    g_Movie.clock.SetRate(0.0f);
    g_Movie.haveFrame = g_Movie.haveNext = false;
    ++g_Movie.generation;
    if (resume && ApplicationIsActive())
        OndraPause(0);
    if (onEnd)
        onEnd(how);
}

// One turn of the movie: the frames whose time has come are taken in order, and the movie
// finishes once its clock passes the last frame's time (or the file's duration).
void MovieTick(unsigned generation) {
    if (!g_Movie.presented || generation != g_Movie.generation)
        return;
    const double now = g_Movie.clock.Now();
    g_Movie.sound.Follow(now, g_Movie.clock.Rate());
    while (g_Movie.haveNext && g_Movie.next.time <= now) {
        std::swap(g_Movie.frame, g_Movie.next);
        g_Movie.haveFrame = true;
        g_Movie.haveNext = g_Movie.file->ReadFrame(g_Movie.next);
    }
    const double duration = g_Movie.file->Info().duration;
    const bool pastTheEnd = duration >= 0 ? now >= duration : !g_Movie.haveNext;
    if (!g_Movie.haveNext && (pastTheEnd || !g_Movie.file->Error().empty())) {
        Finish(true, MovieEnd::Finished);
        return;
    }
    Tarnwick::Platform::GetMainRunLoop().Post([generation] { MovieTick(generation); });
}

void ActuallyStartTheMovie(unsigned generation) {
    if (!g_Movie.playing || generation != g_Movie.generation)
        return;
    std::string error;
    std::unique_ptr<MediaFile> file = g_Movie.request.isURL
                                          ? MediaFile::OpenURL(g_Movie.request.address, error)
                                          : MediaFile::Open(g_Movie.request.address, error);
    if (file == nullptr) {
        // Nothing is shown, and the movie ends at once: kept as the playing one, it would hold
        // the player paused over an unchanged screen until the application resigned active.
        PrintConsole("The movie cannot be played: %s\n", error.c_str());
        g_Movie.failed = true;
        Finish(true, MovieEnd::Failed);
        return;
    }
    g_Movie.file = std::move(file);
    g_Movie.sound.Open(g_Movie.request.address, g_Movie.request.isURL);
    g_Movie.haveFrame = false;
    g_Movie.haveNext = g_Movie.file->ReadFrame(g_Movie.next);
    g_Movie.clock.Seek(0.0);
    g_Movie.clock.SetRate(1.0f);
    g_Movie.presented = true;
    MovieTick(generation);
}

} // namespace

void SetMovieBundlePath(const std::string& path) {
    g_BundlePath = path;
}

std::string ResolveMoviePath(const std::string& path) {
    if (path.empty() || path.find("://") != std::string::npos || path[0] == '/')
        return path;
    return AppendPathName(g_BundlePath, AppendPathName("Data/Raw", path));
}

bool PlayFullScreenMovieEntry(const char* path, const uint8_t color[4], int controlMode,
                              int scalingMode) {
    PlayFullScreenMovie(path, color, controlMode, scalingMode, nullptr);
    return true;
}

bool PlayFullScreenMovie(const char* path, const uint8_t color[4], int controlMode, int scalingMode,
                         std::function<void(MovieEnd)> onEnd) {
    const std::string text = path != nullptr ? path : "";
    if (g_Movie.playing || text.empty())
        return false;
    MovieRequest request;
    request.isURL = text.find("://") != std::string::npos;
    request.address = ResolveMoviePath(text);
    for (int i = 0; i < 4; ++i)
        request.background[i] = color != nullptr ? float(color[i]) / 255.0f : 0.0f;
    switch (controlMode) {
    case 0:
        request.controlStyle = 2;
        break;
    case 1:
        request.controlStyle = 1;
        break;
    case 2:
        request.controlStyle = 0;
        request.cancelOnTouch = true;
        break;
    default:
        request.controlStyle = 0;
        break;
    }
    request.scalingMode = scalingMode;
    OndraKeyboardHide();
    g_Movie.request = request;
    g_Movie.onEnd = std::move(onEnd);
    g_Movie.playing = true;
    g_Movie.presented = false;
    g_Movie.failed = false;
    SetPlayerPause(kPlayerPaused);
    const unsigned generation = ++g_Movie.generation;
    Tarnwick::Platform::GetMainRunLoop().Post([generation] { ActuallyStartTheMovie(generation); });
    return true;
}

void OndraStopFullScreenMovie() {
    if (g_Movie.playing)
        Finish(false, MovieEnd::Stopped);
}

bool MovieFailedToOpen() {
    return g_Movie.failed;
}

double CurrentMovieTime() {
    return g_Movie.presented ? g_Movie.clock.Now() : 0.0;
}

double CurrentMovieDuration() {
    return g_Movie.presented ? g_Movie.file->Info().duration : 0.0;
}

const MovieSound* CurrentMovieSound() {
    return g_Movie.presented ? &g_Movie.sound : nullptr;
}

bool IsMoviePlaying() {
    return g_Movie.playing;
}

bool IsMoviePresented() {
    return g_Movie.presented;
}

const MovieRequest& CurrentMovie() {
    return g_Movie.request;
}

const VideoFrame* CurrentMovieFrame() {
    return g_Movie.presented && g_Movie.haveFrame ? &g_Movie.frame : nullptr;
}

// From outside the movie's own clock: the user left it.
void MoviePlaybackDidFinish() {
    if (g_Movie.playing)
        Finish(true, MovieEnd::Left);
}

void MovieScreenTapped() {
    if (g_Movie.presented && g_Movie.request.cancelOnTouch)
        Finish(true, MovieEnd::Left);
}
