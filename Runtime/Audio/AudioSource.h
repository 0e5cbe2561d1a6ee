#pragma once
// The audio source component (class 82, base AudioBehaviour 180): its settings and how they
// reach the kit's channels, its routing through a dry and a wet group into one of the audio
// manager's four groups, and its playback (play, scheduled play, one-shots, pause, stop, the
// per-frame 3D update). Main thread only.

#include "Audio/AudioManager.h"
#include "Audio/AudioPhysicsServices.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/AnimationCurve.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Serialize/TransferDeclare.h"
#include "audio/AudioKit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AudioClip;

// Base of the audio components (class 180, abstract).
class AudioBehaviour : public Behaviour {
public:
    static constexpr int kClassID = 180;
    AudioBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
};

class AudioSource;

struct AudioOneShot {
    audiokit::Channel channel;
    AudioClip* clip = nullptr;
    float volumeScale = 1.0f;
    AudioSource* source = nullptr;
};

class AudioSource : public AudioBehaviour, public AudioManagedSource {
public:
    static constexpr int kClassID = 82;
    enum VelocityUpdateMode { kVelocityAuto = 0, kVelocityFixed = 1, kVelocityDynamic = 2 };

    AudioSource(MemLabelId label, ObjectCreationMode mode);
    ~AudioSource() override;

    int GetClassID() const override { return kClassID; }
    static const char* GetClassStringStatic() { return "AudioSource"; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation operation) override;
    // Serialized (version 3, after Behaviour's fields): m_audioClip, m_PlayOnAwake, m_Volume,
    // m_Pitch, Loop, Mute, Priority, DopplerLevel, MinDistance, MaxDistance, Pan2D,
    // rolloffMode, the three bypass flags, the roll-off, pan-level and spread curves.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // Start-up: the component-added message handler.
    static void InitializeClass();

    // Settings.
    void SetVolume(float volume);
    float GetVolume() const { return m_Volume; }
    void SetPitch(float pitch);
    float GetPitch() const { return m_Pitch; }
    void SetPan(float pan);
    float GetPan() const { return m_Pan; }
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }
    void SetDopplerLevel(float level);
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetMinDistance(float distance);
    float GetMinDistance() const override { return m_MinDistance; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const override { return m_MaxDistance; }
    void SetMute(bool mute);
    bool GetMute() const { return m_Mute; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Loop; }
    void SetConeInsideAngle(float angle);
    void SetConeOutsideAngle(float angle);
    void SetConeOutsideVolume(float volume);
    float GetConeInsideAngle() const { return m_ConeInsideAngle; }
    float GetConeOutsideAngle() const { return m_ConeOutsideAngle; }
    float GetConeOutsideVolume() const { return m_ConeOutsideVolume; }
    void SetRolloffMode(int mode) { m_RolloffMode = mode; }
    int GetRolloffMode() const override { return m_RolloffMode; }
    void SetPanLevel(float level);
    float GetPanLevel() const;
    void SetSpread(float degrees);
    float GetSpread() const;
    void SetBypassEffects(bool bypass);
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetIgnoreListenerVolume(bool ignore);
    bool GetIgnoreListenerVolume() const { return m_IgnoreListenerVolume; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    bool IgnoresListenerPause() const override { return m_IgnoreListenerPause; }
    void SetPlayOnAwake(bool play) { m_PlayOnAwake = play; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetVelocityUpdateMode(int mode) { m_VelocityUpdateMode = mode; }
    int GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }
    void SetAudioClip(AudioClip* clip);
    AudioClip* GetAudioClip() const;
    AnimationCurve& GetRolloffCurve() { return m_RolloffCurve; }
    AnimationCurve& GetPanLevelCurve() { return m_PanLevelCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCurve; }

    void ApplySettings();
    void SetupGroups();
    void ReleaseGroups();
    void ApplyFilters();
    // The DSPs of the game object's filters in component order; false when there are none.
    bool GetFilterDSPs(std::vector<audiokit::DSP*>& dsps, bool create);
    audiokit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    audiokit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }

    // Playback.
    void Play(double time = 0.0);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    void PauseOneShots();
    void ResumeOneShots();
    bool IsPlaying() const override;
    float GetTime() const;
    std::uint32_t GetTimeSamples() const;
    void StopChannel(audiokit::Channel channel);
    void Cleanup();
    audiokit::Channel GetChannel() const override { return m_Channel; }
    std::size_t GetOneShotCount() const { return m_OneShots.size(); }
    const std::vector<std::unique_ptr<AudioOneShot>>& GetOneShots() const { return m_OneShots; }
    bool HasScheduledStart() const override { return m_HasScheduledStart; }
    // The newest `count` samples of one speaker channel (0 left, 1 right) the source sent
    // out, oldest first; `out` is left untouched while the source has no main channel.
    void GetOutputData(float* out, int count, int channel);
    // The magnitudes of the first `count` frequency bands of the newest 2 x `count` samples
    // of that speaker channel, weighted by `window` (0 rectangular .. 5 Blackman-Harris).
    void GetSpectrumData(float* out, int count, int channel, int window);

    // Behaviour and manager hooks.
    void Update() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // AudioManagedSource.
    void PauseForGlobalPause() override;
    void PlayUndelayed() override { Play(0.0); }
    void SetOneShotsPaused(bool paused) override;
    void SetHasScheduledStart(bool scheduled) override { m_HasScheduledStart = scheduled; }
    void OffsetScheduledStart(std::uint64_t ticks) override;
    void ForgetChannel() override;
    bool IsOwnPaused() const override { return m_PausedByScript; }
    float EvaluateCustomRolloff(float t) const override;

private:
    void RemoveFilterDSPs();
    void ForgetFilterOnlyDSP();
    // The filter-only DSP leaves wherever it is connected, then is forgotten.
    void RemoveFilterOnlyDSP();
    struct OutputTap;
    OutputTap* GetOutputTap();
    void ReleaseOutputTap();
    bool ReadOutput(float* out, int count, int channel);
    void UpdateChannels();
    bool Update3DAttributes(audiokit::Channel channel);
    void SendToChannels(const std::function<void(audiokit::Channel, float scale)>& send);
    bool ManagerPausesMe() const;
    void ListWithManager(bool paused);

    AnimationCurve m_PanLevelCurve;
    AnimationCurve m_SpreadCurve;
    mutable AnimationCurve m_RolloffCurve;
    float m_ConeInsideAngle = 360.0f;
    float m_ConeOutsideAngle = 360.0f;
    float m_ConeOutsideVolume = 1.0f;
    int m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int m_RolloffMode = 0;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    bool m_IgnoreListenerPause = false;
    std::vector<std::unique_ptr<AudioOneShot>> m_OneShots;
    PPtr<AudioClip> m_AudioClip;
    audiokit::Channel m_Channel;
    audiokit::ChannelGroup* m_DryGroup = nullptr;
    audiokit::ChannelGroup* m_WetGroup = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    int m_VelocityUpdateMode = kVelocityAuto;
    Vector3f m_LastPosition{0, 0, 0};
    std::uint32_t m_StartSample = 0;
    bool m_PausedByScript = true;
    std::shared_ptr<OutputTap> m_OutputTap; // shared: its deleter is made where it is complete
    audiokit::DSP* m_OutputTapDSP = nullptr;
    // A script filter's DSP playing as the main channel of a source without a clip.
    audiokit::DSP* m_FilterOnlyDSP = nullptr;
};

// The source a channel belongs to (main channel or one-shot); null for none.
AudioSource* GetAudioSourceFromChannel(audiokit::Channel channel);
