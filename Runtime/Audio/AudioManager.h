#pragma once
// The project's audio manager (class 11, manager slot 3): owns the audio kit's system and the
// four channel groups every sound is mixed through, keeps the registries of listeners,
// sources and reverb zones, drives the frame and fixed-step updates, the global pause and
// the scheduled starts, and offers the kit services the audio components call. Main thread
// only; the kit calls the roll-off callback from inside Update.

#include "Audio/AudioList.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/Math/FiniteValues.h"
#include "Serialize/TransferDeclare.h"
#include "audio/AudioKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioClip;
class AudioManager;
class GameObject;
class WWW;

// Roll-off modes of a source.
enum AudioRolloffMode { kRolloffLogarithmic = 0, kRolloffLinear = 1, kRolloffCustom = 2 };

// What the manager needs of an audio source; the source component implements it.
class AudioManagedSource {
public:
    AudioManagedSource() : activeNode(this), scheduledNode(this) {}
    virtual ~AudioManagedSource() = default;

    virtual bool IsPlaying() const = 0;
    // The global pause: the source's own paused flag is set and its channel paused.
    virtual void PauseForGlobalPause() = 0;
    // Resume after the global pause: a paused channel plays on and the source goes back to
    // the active list.
    virtual void PlayUndelayed() = 0;
    virtual void SetOneShotsPaused(bool paused) = 0;
    virtual bool HasScheduledStart() const = 0;
    virtual void SetHasScheduledStart(bool scheduled) = 0;
    // Moves a scheduled start later by `ticks` of the DSP clock.
    virtual void OffsetScheduledStart(std::uint64_t ticks) = 0;
    virtual audiokit::Channel GetChannel() const = 0;
    // A clip hands the source's old channel to another play: the source drops it.
    virtual void ForgetChannel() = 0;
    virtual bool IsOwnPaused() const = 0;
    virtual bool IgnoresListenerPause() const = 0;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    // Distance attenuation settings.
    virtual int GetRolloffMode() const = 0;
    virtual float GetMinDistance() const = 0;
    virtual float GetMaxDistance() const = 0;
    // The custom roll-off curve at `t` (distance / maximum distance).
    virtual float EvaluateCustomRolloff(float t) const = 0;

    AudioListNode<AudioManagedSource> activeNode;
    AudioListNode<AudioManagedSource> scheduledNode;
};

// What the manager needs of a listener or a reverb zone.
class AudioManagedListener {
public:
    AudioManagedListener() : node(this) {}
    virtual ~AudioManagedListener() = default;
    virtual void Update() = 0;
    virtual void FixedUpdate() = 0;
    AudioListNode<AudioManagedListener> node;
};
class AudioManagedReverbZone {
public:
    AudioManagedReverbZone() : node(this) {}
    virtual ~AudioManagedReverbZone() = default;
    virtual void Update() = 0;
    AudioListNode<AudioManagedReverbZone> node;
};

// The kit resources of the other audio classes, released and made again when the kit shuts
// down and restarts. Each audio class registers its hooks once (the order is the order of
// release and of restoration).
struct AudioKitResourceHooks {
    std::function<void()> release;
    std::function<void()> restore;
};
void RegisterAudioKitResourceHooks(const char* name, AudioKitResourceHooks hooks);
void ClearAudioKitResourceHooks();

class AudioScriptBufferPool;

class AudioManager : public GlobalGameManager {
public:
    static constexpr int kClassID = 11;
    AudioManager(MemLabelId label, ObjectCreationMode mode);
    ~AudioManager() override;

    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized: m_Volume, Rolloff Scale, m_SpeedOfSound, Doppler Factor, Default Speaker
    // Mode, m_DSPBufferSize, m_DisableAudio (the release writer omits the middle four).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    bool InitFMOD();
    bool InitFMODDevice();
    bool CheckFMODResult(audiokit::Result result, const char* message);
    void ShutdownFMOD();
    void ReloadFMODSounds();

    void Update();
    void FixedUpdate();
    void SetPause(bool pause);
    bool GetPause() const { return m_IsPaused; }
    void ScheduleSource(AudioManagedSource& source, double time);
    void AddAudioSource(AudioManagedSource& source, bool paused);
    void RemoveAudioSource(AudioManagedSource& source);
    void AddAudioListener(AudioManagedListener& listener);
    void RemoveAudioListener(AudioManagedListener& listener);
    AudioManagedListener* GetAudioListener() const;
    void AddAudioReverbZone(AudioManagedReverbZone& zone);
    void RemoveAudioReverbZone(AudioManagedReverbZone& zone);
    // 1 (fixed) when the object or an ancestor has a rigid body, else 2 (dynamic).
    static int GetAutomaticUpdateMode(GameObject* gameObject);

    void SetListenerAttributes(const audiokit::Vector& position, const audiokit::Vector& velocity,
                               const audiokit::Vector& forward, const audiokit::Vector& up);
    audiokit::Sound* CreateFMODSound(const void* nameOrData, audiokit::CreateSoundExInfo info,
                                     std::uint32_t mode, bool useHardware);
    audiokit::Sound* CreateFMODSoundFromWWW(WWW* stream, bool threeD, int type, int format,
                                            int frequency, int channels, bool streamed,
                                            bool compressed);
    audiokit::Sound* CreateFMODQueueSound(AudioClip& clip, bool threeD);
    audiokit::Channel PlayFMODSound(audiokit::Sound* sound, bool startPaused);
    // Made with the kit (main thread), sized from its block length and channel counts; the
    // mixer's callbacks read it through the second form, which makes nothing.
    AudioScriptBufferPool& GetScriptBufferManager();
    AudioScriptBufferPool* GetScriptBufferManagerIfExists() const {
        return m_ScriptBufferManager.get();
    }

    // The kit's system callback: on a change of the device list, driver 0 is selected again.
    audiokit::Result SystemCallback(audiokit::System* system, int type);
    // The kit's 3D roll-off callback: the gain of the channel's source at `distance`.
    float RolloffCallback(audiokit::Channel channel, float distance);
    // The roll-off gain by mode, for the kit's callback and the tests.
    static float ComputeRolloff(int mode, float minDistance, float maxDistance, float distance,
                                float rolloffScale, const std::function<float(float)>& customCurve);
    // The DSP tick a scheduled start `time` (seconds; negative: a delay from now) falls on.
    // Saturates at the clock's last tick; a time that is not finite starts at `clock`.
    static std::uint64_t ScheduledStartTick(double time, int sampleRate,
                                            std::uint64_t accumulatedPause, std::uint64_t clock);

    audiokit::System* GetFMODSystem() const { return m_FMODSystem.get(); }
    audiokit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const {
        return m_ChannelGroup_FX_IgnoreVolume;
    }
    audiokit::ChannelGroup* GetChannelGroup_FX_UseVolume() const {
        return m_ChannelGroup_FX_UseVolume;
    }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const {
        return m_ChannelGroup_NoFX_IgnoreVolume;
    }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const {
        return m_ChannelGroup_NoFX_UseVolume;
    }
    audiokit::ChannelGroup* GetMasterGroup() const { return m_MasterGroup; }

    // The listener position of the last SetListenerAttributes.
    audiokit::Vector GetListenerPosition() const { return m_ListenerPosition; }
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetRolloffScale() const { return m_RolloffScale; }
    // Values that are not finite are refused.
    void SetRolloffScale(float scale) {
        if (IsFiniteValue(scale))
            m_RolloffScale = scale;
    }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    void SetDopplerFactor(float factor) {
        if (IsFiniteValue(factor))
            m_DopplerFactor = factor;
    }
    float GetSpeedOfSound() const { return m_SpeedOfSound; }
    int GetDefaultSpeakerMode() const { return m_DefaultSpeakerMode; }
    void SetDefaultSpeakerMode(int mode) { m_DefaultSpeakerMode = mode; }
    int GetSpeakerMode() const { return m_SpeakerMode; }
    int GetDriverCaps() const { return m_DriverCaps; }
    int GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    int GetDSPBufferSize() const { return m_DSPBufferSize; }
    void SetDSPBufferSize(int size) { m_DSPBufferSize = size; }
    bool IsAudioDisabled() const { return m_DisableAudio; }
    void SetDisableAudio(bool disable) { m_DisableAudio = disable; }
    const std::string& GetLastError() const { return m_LastErrorString; }
    audiokit::Result GetLastErrorCode() const { return m_LastFMODErrorResult; }
    // Records a kit failure without logging it.
    void RecordError(audiokit::Result result);
    std::uint64_t GetAccumulatedPauseTicks() const { return m_AccumulatedPauseTicks; }
    std::uint64_t GetDSPClock() const;
    int GetOutputSampleRate() const;

    int ActiveSourceCount() const { return m_Sources.Size(); }
    int PausedSourceCount() const { return m_PausedSources.Size(); }
    int ScheduledSourceCount() const { return m_ScheduledSources.Size(); }

private:
    void ProcessScheduledSources();

    float m_Volume = 1.0f;
    float m_AppliedVolume = 1.0f;
    float m_RolloffScale = 1.0f;
    bool m_IsPaused = false;
    AudioList<AudioManagedSource> m_Sources;
    AudioList<AudioManagedSource> m_PausedSources;
    AudioList<AudioManagedListener> m_Listeners;
    AudioList<AudioManagedSource> m_ScheduledSources;
    float m_SpeedOfSound = 347.0f;
    float m_DopplerFactor = 1.0f;
    AudioList<AudioManagedReverbZone> m_ReverbZones;
    std::unique_ptr<audiokit::System> m_FMODSystem;
    audiokit::ChannelGroup* m_MasterGroup = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    int m_DefaultSpeakerMode = 2;
    int m_SpeakerMode = 2;
    int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 2;
    int m_DSPBufferSize = 0;
    std::string m_LastErrorString;
    audiokit::Result m_LastFMODErrorResult = 0;
    std::unique_ptr<AudioScriptBufferPool> m_ScriptBufferManager;
    std::uint64_t m_AccumulatedPauseTicks = 0;
    std::uint64_t m_PauseStartTicks = 0;
    bool m_DisableAudio = false;
    audiokit::Vector m_ListenerPosition;
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

// The audio memory label for a kit memory type (low 16 bits; 1 and 2 share one label, 4 and
// 8 have their own, every other type takes the default audio label).
MemLabelId AudioMemoryLabelForKitType(unsigned type);
