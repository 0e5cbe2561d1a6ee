// The full-screen movie: a movie from the bundle's "Data/Raw/" folder, a path or a URL, shown
// over the whole screen with a background colour, control style and scaling mode while the
// player is paused; it ends when it finishes, when the user leaves it, on a tap in the
// cancel-on-input mode or when the application resigns active, and the player then resumes.
// On the host the movie player is the media kit's: the file (or a file, HTTP or HTTPS URL) is
// opened and decoded in step with the movie's clock, a turn of the main run loop at a time, and
// the movie finishes when its clock reaches the end; its sound plays through the engine's audio
// output (MovieSound.h). A movie that cannot be opened shows nothing and ends at once, the
// player resumed, as unplayable. While it is presented the application
// draws its current frame and the controls of its control style over the screen (MovieScreen.h).
#pragma once

#include "Media/MediaFile.h"

#include <cstdint>
#include <functional>
#include <string>

struct MovieRequest {
    std::string address; // file path or URL
    bool isURL = false;
    float background[4] = {0, 0, 0, 1};
    int controlStyle = 0; // 0 none, 1 embedded, 2 full screen
    int scalingMode = 0;
    bool cancelOnTouch = false;
};

// The script entry: colour as bytes, control mode 0 Full, 1 Minimal, 2 CancelOnInput,
// 3 Hidden. Always answers true.
bool PlayFullScreenMovieEntry(const char* path, const uint8_t color[4], int controlMode,
                              int scalingMode);
// How a movie ended: it played to its end; the user left it (a tap, or the player's done
// control); the application stopped it; it could not be opened.
enum class MovieEnd { Finished, Left, Stopped, Failed };
// The same as the script entry, with a completion told once how the movie ended (on the main
// thread, after the player was resumed). False, and no completion, when a movie is already
// playing or the path is empty.
bool PlayFullScreenMovie(const char* path, const uint8_t color[4], int controlMode, int scalingMode,
                         std::function<void(MovieEnd)> onEnd);
// Where a movie path given to the entries is read from: URLs and absolute paths as they are,
// other paths under the bundle's "Data/Raw/" folder.
std::string ResolveMoviePath(const std::string& path);
// Stops the movie without resuming the player (the application stops it when it resigns
// active; becoming active again resumes the player).
void OndraStopFullScreenMovie();
bool IsMoviePlaying();
// The movie on screen (presented after the next run-loop turn), or none.
bool IsMoviePresented();
const MovieRequest& CurrentMovie();
// The frame of the movie due now (the last one decoded), or null before the first.
const Tarnwick::Platform::VideoFrame* CurrentMovieFrame();
// The presented movie's clock and duration in seconds (the duration negative when the file does
// not say; both 0 when none is presented), and its sound (null when none is presented).
double CurrentMovieTime();
double CurrentMovieDuration();
class MovieSound;
const MovieSound* CurrentMovieSound();
// The last requested movie could not be opened (it ended at once, showing nothing).
bool MovieFailedToOpen();
// The movie player's events: the movie ended (or the user left it); a tap on the screen. Either
// resumes the player when the application is active.
void MoviePlaybackDidFinish();
void MovieScreenTapped();
// The bundle folder the relative paths are under (the application folder).
void SetMovieBundlePath(const std::string& path);
