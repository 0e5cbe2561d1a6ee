// The UI's audio: one looping music track, one looping ambient track and one-shot sounds, all
// named by the sound library's effect ids. Sound and music are switched by volume; the volume a
// switch turned off is restored when it is turned on again (in memory only).
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <memory>

namespace ferrox {
class Image;
}

namespace Vorn::SoundManager {
class ISoundEffectInstance;
class SoundManagerImplementation;
enum class StopReason : int;
} // namespace Vorn::SoundManager

namespace Vorn::Tarnwick::UIIoC::Game::Audio {

inline constexpr const char* kAudioNamespace = "Vorn.Tarnwick.UIIoC.Game.Audio";

class IAudioManager {
    FERROX_INTERFACE(IAudioManager)
public:
    virtual ~IAudioManager() = default;
    virtual bool get_isSoundEnabled() = 0;
    virtual void set_isSoundEnabled(bool value) = 0;
    virtual bool get_isMusicEnabled() = 0;
    virtual void set_isMusicEnabled(bool value) = 0;
    virtual void PlayMusic(ferrox::StringRef musicID) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayAmbientSound(ferrox::StringRef soundID) = 0;
    virtual void StopAmbientSound() = 0;
    virtual void PlaySound(ferrox::StringRef soundID) = 0;
};

#define VORN_AUDIOMANAGER_FIELDS(F)                                                                \
    F(float, _savedSoundsVolume, ferrox::kFieldPrivate)                                            \
    F(float, _savedMusicVolume, ferrox::kFieldPrivate)                                             \
    F(ferrox::StringRef, _lastPlayedMusicID, ferrox::kFieldPrivate)                                \
    F(ferrox::StringRef, _lastPlayedSoundID, ferrox::kFieldPrivate)

// The scene's audio component. The first one to wake starts the sound library; the one that
// goes while the library is attached shuts it down. Without the library the switches read
// false and every call does nothing.
class AudioManager final : public OndraEngine::FerroxBehaviour, public IAudioManager {
    FERROX_CLASS(AudioManager, OndraEngine::FerroxBehaviour)
public:
    VORN_AUDIOMANAGER_FIELDS(FERROX_DECLARE_FIELD)
    AudioManager();
    ~AudioManager() override;

    void Awake();
    void OnDestroy();
    // The live manager; none before the first Awake and after OnDestroy.
    static ferrox::Ref<AudioManager> get_instance() { return _thisInstance; }

    bool get_isSoundEnabled() override;
    void set_isSoundEnabled(bool value) override;
    bool get_isMusicEnabled() override;
    void set_isMusicEnabled(bool value) override;
    // The track already playing is left alone. An id without an effect is logged as a warning
    // and leaves the current track and id as they were.
    void PlayMusic(ferrox::StringRef musicID) override;
    // Ends the loop; the track stays held until the next PlayMusic replaces it.
    void StopMusic() override;
    void RestartCurrentMusic();
    void PlayAmbientSound(ferrox::StringRef soundID) override;
    void StopAmbientSound() override;
    void RestartCurrentAmbientSound();
    // Plays the effect once; an id without an effect is logged as a warning and nothing plays.
    void PlaySound(ferrox::StringRef soundID) override;

    // The tracks' stop callbacks: only a clip that ended by itself starts again.
    void OnMusicStopped(SoundManager::StopReason reason);
    void OnSoundStopped(SoundManager::StopReason reason);

private:
    struct Track;
    // `again` starts the remembered id anew (a restart); otherwise the same id is left alone.
    void Play(Track& track, ferrox::StringRef id, bool again);
    void Stop(Track& track);
    void Restart(Track& track);

    static inline ferrox::Ref<AudioManager> _thisInstance;
    static inline std::shared_ptr<SoundManager::SoundManagerImplementation> _instance;
    std::unique_ptr<Track> m_Music, m_Ambient;
    // Expires with the manager, so a stop callback arriving later finds nothing to restart.
    std::shared_ptr<AudioManager*> m_Alive;
};

void RegisterAudioClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
