/*
 * Drives two looping tracks through one shared path and fires one-shot effects beside them. Each
 * public music or ambient call picks its Track and hands it to Play, Stop or Restart, which read
 * and write the remembered id through the track's member pointer. Looping comes from the stop
 * callback: a clip that ends by itself re-enters Play with the remembered id. The sound library
 * handle is static, so Awake has to run before anything is audible.
 */
#include "UI/Shell/Audio/AudioManager.h"

#include "SoundManager/SoundManager.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Audio {

using SoundManager::ISoundEffectInstance;
using SoundManager::StopReason;

namespace {

// A volume has to be above this to count as on; 0.001 itself reads as off.
constexpr float kAudible = 0.001f;

// Two null ids count as equal and a null never equals a real id, so asking for null after a stop
// returns early in Play.
bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    if (!a || !b)
        return !a && !b;
    return a->Equals(b.Get());
}

} // namespace

// One looping track: the instance playing, the id it was asked for and its stop callback.
struct AudioManager::Track {
    // Points at the manager's own field, so the id lives in the component and the track only knows
    // where to find it.
    ferrox::StringRef AudioManager::*id;
    void (AudioManager::*onStopped)(StopReason);
    std::shared_ptr<ISoundEffectInstance> instance;
};

FERROX_DESCRIBE(IAudioManager) {}

FERROX_DESCRIBE(AudioManager) {
    builder.AddInterface(ferrox::ClassOf<IAudioManager>());
    // Expands the same list the header declares the members from, so a field added there is
    // recorded here too.
    VORN_AUDIOMANAGER_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, PlayMusic);
    FERROX_METHOD(builder, StopMusic);
    FERROX_METHOD(builder, RestartCurrentMusic);
    FERROX_METHOD(builder, PlayAmbientSound);
    FERROX_METHOD(builder, StopAmbientSound);
    FERROX_METHOD(builder, RestartCurrentAmbientSound);
    FERROX_METHOD(builder, PlaySound);
}

// The ambient track remembers its id in _lastPlayedSoundID; PlaySound never touches that field.
// m_Alive holds a plain pointer to this and owns nothing of the manager.
AudioManager::AudioManager()
    : _savedSoundsVolume(1.0f), _savedMusicVolume(1.0f),
      m_Music(new Track{&AudioManager::_lastPlayedMusicID, &AudioManager::OnMusicStopped, {}}),
      m_Ambient(new Track{&AudioManager::_lastPlayedSoundID, &AudioManager::OnSoundStopped, {}}),
      m_Alive(std::make_shared<AudioManager*>(this)) {}

AudioManager::~AudioManager() {
    // Goes first, so a stop callback raised while the instances are disposed can no longer lock
    // its weak pointer and restart a track.
    m_Alive.reset();
    for (Track* track : {m_Music.get(), m_Ambient.get()})
        if (track->instance)
            track->instance->Dispose();
}

void AudioManager::Awake() {
    // The handle is shared by all managers: a second one to wake leaves the library and
    // get_instance() with the first.
    if (_instance)
        return;
    SoundManager::SoundManager::Init();
    _instance = SoundManager::SoundManager::Instance();
    _thisInstance = ferrox::Ref<AudioManager>(this);
}

void AudioManager::OnDestroy() {
    if (!_instance)
        return;
    SoundManager::SoundManager::Shutdown();
    _instance.reset();
    _thisInstance = nullptr;
}

bool AudioManager::get_isSoundEnabled() {
    return _instance && _instance->VolumeSounds() > kAudible;
}

void AudioManager::set_isSoundEnabled(bool value) {
    if (!_instance)
        return;
    if (value) {
        if (_savedSoundsVolume < kAudible)
            _savedSoundsVolume = 1.0f;
        _instance->SetVolumeSounds(_savedSoundsVolume);
    } else {
        // Only an audible volume is saved, so switching off twice keeps the first value. From 0.6,
        // off saves 0.6 and sets 0; a second off sees 0 and saves nothing; on brings back 0.6.
        if (_instance->VolumeSounds() > kAudible)
            _savedSoundsVolume = _instance->VolumeSounds();
        _instance->SetVolumeSounds(0);
    }
}

bool AudioManager::get_isMusicEnabled() {
    return _instance && _instance->VolumeMusic() > kAudible;
}

void AudioManager::set_isMusicEnabled(bool value) {
    if (!_instance)
        return;
    if (value) {
        if (_savedMusicVolume < kAudible)
            _savedMusicVolume = 1.0f;
        _instance->SetVolumeMusic(_savedMusicVolume);
    } else {
        if (_instance->VolumeMusic() > kAudible)
            _savedMusicVolume = _instance->VolumeMusic();
        _instance->SetVolumeMusic(0);
    }
}

void AudioManager::Play(Track& track, ferrox::StringRef id, bool again) {
    // A plain request for the remembered id changes nothing, while a restart skips that check but
    // needs an id. After Stop has cleared the id, a restart returns here, and asking for the same
    // track again starts it afresh.
    if ((!again && SameId(id, this->*track.id)) || !_instance || (again && !id))
        return;
    // The new track is found before the old one goes: an unknown id keeps what plays.
    auto next = id ? _instance->GetEffectInstance(id->ToUtf8()) : nullptr;
    if (!next) {
        // A content gap: reported, and the screen that asked goes on.
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("AudioManager: no track \"" +
                              (id ? id->ToUtf8() : std::string("(null)")) +
                              "\"; the current one plays on")
                .Get());
        return;
    }
    this->*track.id = std::move(id);
    if (track.instance) {
        track.instance->Stop();
        track.instance->Dispose();
    }
    track.instance = std::move(next);
    // The callback holds a weak pointer, so a library that keeps it does not extend m_Alive's life
    // and a late call does nothing.
    std::weak_ptr<AudioManager*> alive = m_Alive;
    auto onStopped = track.onStopped;
    track.instance->Play([alive, onStopped](StopReason reason) {
        if (auto self = alive.lock())
            ((**self).*onStopped)(reason);
    });
}

void AudioManager::Stop(Track& track) {
    if (!track.instance)
        return;
    // Cleared before the instance stops: even if a clip end is reported during Stop, Restart finds
    // a null id and Play returns.
    this->*track.id = nullptr;
    track.instance->Stop();
}

void AudioManager::Restart(Track& track) {
    Play(track, this->*track.id, true);
}

void AudioManager::PlayMusic(ferrox::StringRef musicID) {
    Play(*m_Music, std::move(musicID), false);
}

void AudioManager::StopMusic() {
    Stop(*m_Music);
}

void AudioManager::RestartCurrentMusic() {
    Restart(*m_Music);
}

void AudioManager::OnMusicStopped(StopReason reason) {
    if (reason == StopReason::ClipEnded)
        Restart(*m_Music);
}

void AudioManager::PlayAmbientSound(ferrox::StringRef soundID) {
    Play(*m_Ambient, std::move(soundID), false);
}

void AudioManager::StopAmbientSound() {
    Stop(*m_Ambient);
}

void AudioManager::RestartCurrentAmbientSound() {
    Restart(*m_Ambient);
}

void AudioManager::OnSoundStopped(StopReason reason) {
    if (reason == StopReason::ClipEnded)
        Restart(*m_Ambient);
}

void AudioManager::PlaySound(ferrox::StringRef soundID) {
    if (!_instance)
        return;
    auto effect = soundID ? _instance->GetEffect(soundID->ToUtf8()) : nullptr;
    // A sound the library does not know is a content gap, not a reason to stop what asked for
    // it (a dialog appearing, a reward shown): it is reported and nothing plays.
    if (!effect) {
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("AudioManager: no sound effect \"" +
                              (soundID ? soundID->ToUtf8() : std::string("(null)")) +
                              "\"; nothing plays")
                .Get());
        return;
    }
    // Disposes the effect on every way out, including an exception from Play. It is declared after
    // effect, so it is destroyed first, while the effect it refers to is still held.
    struct Disposer {
        SoundManager::ISoundEffect& effect;
        ~Disposer() { effect.Dispose(); }
    } disposeAfterwards{*effect};
    effect->Play();
}

void RegisterAudioClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IAudioManager>(image, kAudioNamespace);
    ferrox::RegisterClass<AudioManager>(image, kAudioNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Audio
