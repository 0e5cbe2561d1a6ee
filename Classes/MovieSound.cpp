#include "Classes/MovieSound.h"

#include "Audio/AudioManager.h"
#include "Media/MovieAudio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Decoded ahead of the clock: enough for the mixer's blocks between two turns of the main run
// loop.
constexpr double kAheadSeconds = 0.5;
// The queue holds this much at most.
constexpr double kQueueSeconds = 2.0;
// The sound may stray this far from the picture before it is moved back to the clock.
constexpr double kTolerance = 0.08;
// Behind the clock by more than what is queued and this, the track is sought.
constexpr double kSeekBehind = 1.0;

audiokit::System* EngineAudioSystem() {
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->GetFMODSystem() == nullptr ||
        !manager->GetFMODSystem()->IsInitialised())
        return nullptr;
    return manager->GetFMODSystem();
}

} // namespace

// What the main thread and the mixer share, under its lock: a ring of stereo frames, the movie
// time of the first queued frame and the frames of silence the mixer plays before it.
struct MovieSound::Queue {
    std::mutex lock;
    std::vector<float> ring;
    std::size_t capacity = 0; // frames
    std::size_t read = 0;     // frame index of the first queued frame
    std::size_t frames = 0;   // frames queued
    std::uint64_t silence = 0;
    double time = 0;
    int rate = 48000;
    std::uint64_t played = 0;

    double SoundTime() const { return time - double(silence) / rate; }
    void Drop(std::size_t count) {
        count = std::min(count, frames);
        read = (read + count) % capacity;
        frames -= count;
        time += double(count) / rate;
    }
    // The mixer's read: queued frames, silence before them or when none are queued.
    void Fill(float* out, std::size_t wanted) {
        std::lock_guard<std::mutex> guard(lock);
        for (std::size_t i = 0; i < wanted; ++i) {
            if (silence > 0) {
                --silence;
                out[2 * i] = out[2 * i + 1] = 0.0f;
            } else if (frames > 0) {
                out[2 * i] = ring[2 * read];
                out[2 * i + 1] = ring[2 * read + 1];
                read = (read + 1) % capacity;
                --frames;
                time += 1.0 / rate;
                ++played;
            } else {
                out[2 * i] = out[2 * i + 1] = 0.0f;
            }
        }
    }
};

MovieSound::MovieSound() = default;

MovieSound::~MovieSound() {
    Close();
}

bool MovieSound::Open(const std::string& pathOrURL, bool isURL) {
    Close();
    audiokit::System* system = EngineAudioSystem();
    if (system == nullptr)
        return false;
    const int rate = GetAudioManager().GetOutputSampleRate();
    std::string error;
    m_Track = isURL ? Tarnwick::Platform::MovieAudio::OpenURL(pathOrURL, rate, error)
                    : Tarnwick::Platform::MovieAudio::Open(pathOrURL, rate, error);
    if (m_Track == nullptr)
        return false; // no sound track: the movie plays silent
    auto queue = std::make_shared<Queue>();
    queue->rate = rate;
    queue->capacity = std::size_t(kQueueSeconds * rate);
    queue->ring.assign(queue->capacity * 2, 0.0f);
    audiokit::CreateSoundExInfo info;
    info.numChannels = 2;
    info.defaultFrequency = rate;
    info.format = audiokit::kFormatPCMFloat;
    // The stream has no length: it plays what the queue holds until it is stopped.
    info.pcmReadCallback = [queue](audiokit::Sound*, void* data, unsigned bytes) {
        queue->Fill(static_cast<float*>(data), bytes / (2 * sizeof(float)));
        return audiokit::kOK;
    };
    audiokit::Sound* sound = nullptr;
    const std::uint32_t mode =
        audiokit::kOpenUser | audiokit::kCreateStream | audiokit::kMode2D | audiokit::kLoopOff;
    if (system->CreateSound(nullptr, mode, &info, &sound) != audiokit::kOK || sound == nullptr) {
        m_Track.reset();
        return false;
    }
    m_Sound = sound;
    m_System = system;
    m_Queue = std::move(queue);
    m_Rate = rate;
    m_TrackEnded = false;
    DecodeAhead();
    return true;
}

void MovieSound::Close() {
    // The sound goes with the system that made it; a system shut down since took its channel.
    if (m_Sound != nullptr && EngineAudioSystem() == m_System) {
        m_Channel.Stop();
        m_Sound->Release(); // waits for a mix in progress
    }
    m_Sound = nullptr;
    m_System = nullptr;
    m_Channel = audiokit::Channel();
    m_Track.reset();
    m_Queue.reset();
    m_TrackEnded = false;
}

void MovieSound::DecodeAhead() {
    if (m_Track == nullptr || m_Queue == nullptr)
        return;
    Queue& queue = *m_Queue;
    const auto ahead = std::size_t(kAheadSeconds * m_Rate);
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.frames >= ahead)
                return;
        }
        if (m_TrackEnded)
            return;
        m_Scratch.clear();
        double time = 0;
        if (!m_Track->Read(m_Scratch, time)) {
            m_TrackEnded = true;
            return;
        }
        std::size_t count = m_Scratch.size() / 2;
        std::size_t from = 0;
        std::lock_guard<std::mutex> guard(queue.lock);
        if (queue.frames == 0 && queue.silence == 0) {
            // An empty queue starts at the chunk, or at the time the sound was moved to.
            if (m_SkipUntil > time) {
                from = std::min(count, std::size_t((m_SkipUntil - time) * m_Rate));
                time += double(from) / m_Rate;
            }
            queue.time = time;
        }
        if (from < count)
            m_SkipUntil = -1;
        count = std::min(count - from, queue.capacity - queue.frames);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = (queue.read + queue.frames) % queue.capacity;
            queue.ring[2 * at] = m_Scratch[2 * (from + i)];
            queue.ring[2 * at + 1] = m_Scratch[2 * (from + i) + 1];
            ++queue.frames;
        }
    }
}

void MovieSound::Follow(double now, float rate) {
    if (m_Queue == nullptr)
        return;
    audiokit::System* system = EngineAudioSystem();
    if (system != m_System) {
        // The audio output went away under the movie: it goes on silent.
        m_Sound = nullptr;
        Close();
        return;
    }
    DecodeAhead();
    bool empty = false;
    bool farBehind = false;
    {
        Queue& queue = *m_Queue;
        std::lock_guard<std::mutex> guard(queue.lock);
        const double lead = queue.SoundTime() - now;
        // Further behind than the queue and a second more: the track is sought, not decoded
        // through.
        farBehind = !m_TrackEnded && -lead > double(queue.frames) / m_Rate + kSeekBehind;
        if (farBehind) {
            // Left to the seek below.
        } else if (lead < -kTolerance) {
            // Behind the picture (the mixer was late, or the clock moved on): skip ahead.
            const auto behind = std::uint64_t(-lead * m_Rate);
            const std::uint64_t fromSilence = std::min(behind, queue.silence);
            queue.silence -= fromSilence;
            queue.Drop(std::size_t(behind - fromSilence));
            if (queue.frames == 0)
                m_SkipUntil = now; // decoded frames before the clock are dropped as they come
        } else if (lead > kTolerance) {
            // Ahead of the picture: silence until the clock catches up.
            queue.silence += std::uint64_t(lead * m_Rate);
        }
        empty = queue.frames == 0 && m_TrackEnded;
    }
    if (farBehind)
        Seek(now);
    else
        DecodeAhead();
    // The kit may have been restarted (its channels freed): play the sound again.
    bool playing = false;
    if (m_Channel.IsPlaying(&playing) != audiokit::kOK || !playing) {
        if (system->PlaySound(-1, m_Sound, true, &m_Channel) != audiokit::kOK)
            return;
        m_Channel.SetVolume(m_Volume);
    }
    m_Channel.SetPaused(rate == 0.0f || empty);
}

void MovieSound::Seek(double seconds) {
    if (m_Track == nullptr || m_Queue == nullptr)
        return;
    // A seek the track cannot make (past its end) leaves the sound silent until the next one.
    m_TrackEnded = !m_Track->Seek(seconds);
    {
        std::lock_guard<std::mutex> guard(m_Queue->lock);
        m_Queue->frames = 0;
        m_Queue->silence = 0;
        m_Queue->time = seconds;
    }
    // The track goes back to a point at or before the seek: what lies before it is dropped.
    m_SkipUntil = seconds;
    DecodeAhead();
}

void MovieSound::SetVolume(float volume) {
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (m_Channel)
        m_Channel.SetVolume(m_Volume);
}

double MovieSound::SoundTime() const {
    if (m_Queue == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(m_Queue->lock);
    return m_Queue->SoundTime();
}

std::uint64_t MovieSound::FramesPlayed() const {
    if (m_Queue == nullptr)
        return 0;
    std::lock_guard<std::mutex> guard(m_Queue->lock);
    return m_Queue->played;
}
