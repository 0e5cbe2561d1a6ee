// Vorn.SoundManager's audio sources: every source is made ahead of time in a pool and wrapped
// with an owner (told when the source is taken away), a state, linear fades on real game time,
// a volume combining its own level, the fade level and its owner type's global volume, and
// the filters it tells of plays, pauses and stops. A pool hands its sources out in rotation;
// when all are busy it takes the next one away (revoking) or gives none.
#pragma once

#include "SoundManager/AudioEngine.h"
#include "SoundManager/UpdatePump.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::SoundManager {

enum class AudioType : int { Sound = 0, Music = 1 };

class IAudioSourceOwner {
public:
    virtual ~IAudioSourceOwner() = default;
    virtual void OnAudioSourceRevoked() = 0;
    virtual AudioType type() const = 0;
};

class ISoundFilter {
public:
    virtual ~ISoundFilter() = default; // removes what the filter added
    // False when the filter could not be attached.
    virtual bool Attach(EngineAudioSource& source) = 0;
    virtual void OnSourcePlay() = 0;
    virtual void OnSourcePause() = 0;
    virtual void OnSourceStop() = 0;
};

class AudioSourceWrapper;

// What wrappers and pools need of the sound manager.
class SourceBookkeeping {
public:
    virtual ~SourceBookkeeping() = default;
    virtual void OnPlay(AudioSourceWrapper& source) = 0;
    virtual void OnPause(AudioSourceWrapper& source) = 0;
    virtual void OnStop(AudioSourceWrapper& source) = 0;
    virtual float GetGlobalVolume(AudioType type) const = 0;
};

class AudioSourceWrapper {
public:
    enum class State { Stopped = 0, Playing = 1, Paused = 2 };

    AudioSourceWrapper(const std::string& name, SourceBookkeeping& soundManager,
                       const std::string& parent);
    ~AudioSourceWrapper();
    AudioSourceWrapper(const AudioSourceWrapper&) = delete;
    AudioSourceWrapper& operator=(const AudioSourceWrapper&) = delete;

    // The owner is held until another takes the source (a fire-and-forget effect lives as
    // long as the sound it plays); destroying the source lets it go.
    std::shared_ptr<IAudioSourceOwner> owner() const { return m_Owner; }
    // A different owner first hears OnAudioSourceRevoked on the previous one.
    void set_owner(const std::shared_ptr<IAudioSourceOwner>& owner);
    float volume() const { return m_Volume; }
    // Clamped to 0..1.
    void set_volume(float value);
    EngineAudioSource& source() { return *m_Source; }
    bool isPlaying() const { return m_Source->isPlaying(); }
    bool isPaused() const { return m_State == State::Paused; }
    State state() const { return m_State; }
    // A paused source counts as used although its engine source does not play.
    bool isUsed() const { return m_State == State::Paused || m_Source->isPlaying(); }
    float fade() const { return m_Fade; }

    void Play(float fadeInTime = 0);
    void Stop(float fadeOutTime = 0);
    void Pause(float fadeOutTime = 0);
    void ResetSource(const std::shared_ptr<IAudioSourceOwner>& newOwner);
    void UpdateSourceVolume();
    void AttachFilter(std::unique_ptr<ISoundFilter> filter);
    void ClearFilters();
    size_t FilterCount() const { return m_Filters.size(); }
    void Destroy();

private:
    using FadeAction = void (AudioSourceWrapper::*)();
    void Fade(FadeAction onFade, float fadeTime, float target);
    void FadeIn(FadeAction onFade, float fadeInTime) { Fade(onFade, fadeInTime, 1.0f); }
    void FadeOut(FadeAction onFade, float fadeOutTime) { Fade(onFade, fadeOutTime, 0.0f); }
    void FinalizeFade();
    void ResetFade();
    void onFadeUpdate();
    void StopImplementation();
    void PauseImplementation();
    Handler FadeHandler() {
        return Handler::Of<AudioSourceWrapper, &AudioSourceWrapper::onFadeUpdate>(this);
    }

    std::unique_ptr<EngineAudioSource> m_Source;
    float m_Volume = 1.0f;
    SourceBookkeeping* m_SoundManager;
    std::shared_ptr<IAudioSourceOwner> m_Owner;
    State m_State = State::Stopped;
    std::vector<std::unique_ptr<ISoundFilter>> m_Filters;
    FadeAction m_OnFade = nullptr;
    float m_FadeStartTime = 0, m_FadeTime = 0, m_FadeStart = 0, m_FadeTarget = 0, m_Fade = 0;
};

class AudioSourcePool {
public:
    AudioSourcePool(int size, const std::string& name, SourceBookkeeping& soundManager,
                    bool allowRevoke = true);
    // The next source for the owner (reset, owner set), or none: a pool without sources, or
    // all busy and no revoking.
    std::shared_ptr<AudioSourceWrapper>
    GetNextAudioSource(const std::shared_ptr<IAudioSourceOwner>& owner);
    // std::out_of_range outside the pool.
    AudioSourceWrapper& operator[](int index);
    int size() const { return static_cast<int>(m_Sources.size()); }
    const std::string& name() const { return m_Name; }
    // Marks the pool for destruction at the manager's next clean-up.
    void Dispose() { toDispose = true; }
    void Destroy();
    bool toDispose = false;

    static constexpr const char* kTopLevelObject = "ZOV_SoundManagerPools";

private:
    const std::shared_ptr<AudioSourceWrapper>& GetNextSource();
    std::string m_Name;
    std::vector<std::shared_ptr<AudioSourceWrapper>> m_Sources;
    int m_Index = -1;
    bool m_AllowRevoke;
};

} // namespace Vorn::SoundManager
