// What the ad kits' stand-ins show an ad with: a movie file (the creative), played full screen by
// the application's movie player. Without a player a kit is scripted by tests alone.
#pragma once

#include <functional>
#include <string>

namespace Tarnwick::Platform::AdKits {

// How a creative's movie ended: played to its end; left (skipped) by the user, or stopped by the
// application; it could not be played.
enum class AdMovieEnd { Completed, Skipped, Failed };

class AdMoviePlayer {
public:
    virtual ~AdMoviePlayer() = default;
    // Whether the movie can be opened and decoded; why not in `error`.
    virtual bool Probe(const std::string& movie, std::string& error) = 0;
    // Starts the movie; `done` is called once, on the main thread, with how it ended. False (and
    // `done` never called) when nothing can start now, as while another movie plays.
    virtual bool Play(const std::string& movie, std::function<void(AdMovieEnd)> done) = 0;
};

} // namespace Tarnwick::Platform::AdKits
