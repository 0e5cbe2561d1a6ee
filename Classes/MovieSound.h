// A movie's sound through the engine's audio output: the movie's sound track, decoded ahead on
// the main thread into a queue that a stream of the engine's audio kit plays (its mixer takes
// the samples on its own thread), kept with the picture by the player's clock. The platform's
// player plays a movie's sound itself; on the host the engine's mixer stands in for it. The
// channel is the engine's own, outside the audio sources, so the player's pause does not pause
// it. Main thread.
#pragma once

#include "audio/AudioKit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Platform {
class MovieAudio;
}

class MovieSound {
public:
    MovieSound();
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Opens the sound track of the movie (a path, or a URL when `isURL`) at the engine's mixing
    // rate, on a paused channel; false when the engine has no audio output or the movie has no
    // sound track (the movie then plays silent).
    bool Open(const std::string& pathOrURL, bool isURL);
    bool IsOpen() const { return m_Track != nullptr; }
    void Close();

    // Keeps the sound with the picture: `now` is the player's clock (seconds into the movie) and
    // `rate` its rate (0: paused). Decodes ahead, pauses or plays the channel, and when the
    // sound strays from the clock by more than a short tolerance, moves it to the clock.
    void Follow(double now, float rate);
    // The player seeks: the sound starts again at `seconds`.
    void Seek(double seconds);
    void SetVolume(float volume);
    float Volume() const { return m_Volume; }
    // Seconds into the movie of the next sample the mixer takes.
    double SoundTime() const;
    // Stereo frames the mixer took from the movie so far.
    std::uint64_t FramesPlayed() const;

    struct Queue;

private:
    void DecodeAhead();

    std::unique_ptr<Tarnwick::Platform::MovieAudio> m_Track;
    std::shared_ptr<Queue> m_Queue;
    audiokit::System* m_System = nullptr; // the system that made the sound
    audiokit::Sound* m_Sound = nullptr;
    audiokit::Channel m_Channel;
    std::vector<float> m_Scratch;
    double m_SkipUntil = -1; // decoded frames before this time are dropped
    bool m_TrackEnded = false;
    float m_Volume = 1.0f;
    int m_Rate = 0;
};
