// Vorn.SoundManager: effect definitions, the effects and effect instances callers play, and
// the manager that loads definitions by id, keeps the shared pools, tracks active and paused
// sources, applies the global volumes and releases unused pools and clips at scene changes.
#pragma once

#include "SoundManager/AudioSourcePool.h"
#include "SoundManager/SoundManagerConfiguration.h"

#include <cfloat>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Vorn::SoundManager {

// The engine's random draws (tests set their own).
struct SoundRandom {
    // Uniform in [0, 1].
    static float Value();
    // Uniform in [min, max] (floats) and [min, max) (integers).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static void Set(std::function<float()> value01);
};

class ISoundEffectInstance {
public:
    virtual ~ISoundEffectInstance() = default;
    virtual void Play(StopCallback stopCallback = nullptr) = 0;
    virtual Vector3 position() const = 0;
    virtual void set_position(Vector3 position) = 0;
    virtual void Stop() = 0;
    virtual void Dispose() = 0;
};

class ISoundEffect {
public:
    virtual ~ISoundEffect() = default;
    virtual void Play(Vector3 position = {}) = 0;
    virtual void Play(Vector3 position, StopCallback stopCallback) = 0;
    // At the zero vector, hearing how the play ends.
    void Play(StopCallback stopCallback) { Play(Vector3{}, std::move(stopCallback)); }
    virtual std::shared_ptr<ISoundEffectInstance> SpawnInstance() = 0;
    virtual void Dispose() = 0;
};

class SampleEffectConfiguration;

class ISoundManagerInternal {
public:
    virtual ~ISoundManagerInternal() = default;
    // std::runtime_error "Shared Pool {0} does not exist" for an unknown id.
    virtual AudioSourcePool& GetSharedAudioSourcePool(const std::string& id) = 0;
    virtual AudioSourcePool& GetUniqueAudioSourcePool(int size, bool allowInterruption,
                                                      const std::string& displayedName) = 0;
    // A revoking pool whose every source already belongs to the owner.
    virtual AudioSourcePool& GetAudioSourceList(int size,
                                                const std::shared_ptr<IAudioSourceOwner>& owner,
                                                const std::string& displayedName) = 0;
    virtual IResourceLoader& resourceLoader() = 0;
    virtual void OnAllConfigurationInstancesDisposed(SampleEffectConfiguration& config) = 0;
};

struct RandomFloatValue {
    explicit RandomFloatValue(float value = 0) : maxValue(value), minValue(value) {}
    float GetValue() const { return isRandom ? SoundRandom::Range(minValue, maxValue) : maxValue; }
    bool isRandom = false;
    float maxValue, minValue;
};

struct Sound3DSettings {
    float dopplerLevel = 1.0f;
    int volumeRolloff = 1; // Linear
    float minDistance = 1.0f;
    float panLevel = 1.0f;
    float spread = 0.0f;
    float maxDistance = 500.0f;
    void ApplyToAudioSource(EngineAudioSource& source) const;
};

struct TimingSettings {
    float delayBeforePlay = 0, minInterval = 0, fadeInTime = 0, fadeOutTime = 0;
};

struct PoolTypePicker {
    bool useUniquePool = true;
    std::string sharedPoolID = "Default";
    int uniquePoolSize = 1;
    bool isInterruptable = true;
};

class AudioClipProvider {
public:
    std::vector<std::string> clips; // asset paths
    bool isRandom = false;
    // Loads the clips once; paths that do not load are skipped, the loaded ones packed in order.
    void LoadClips(IResourceLoader& loader);
    AudioClipRef GetClip() const;
    void ReleaseResources() { m_Loaded.reset(); }
    int LoadedCount() const { return m_Loaded ? static_cast<int>(m_Loaded->size()) : 0; }

private:
    std::optional<std::vector<AudioClipRef>> m_Loaded;
};

// A filter definition makes one filter per source configuration.
class ISoundFilterConfiguration {
public:
    virtual ~ISoundFilterConfiguration() = default;
    virtual std::unique_ptr<ISoundFilter> GetFilter() = 0;
};

class IAudioSourceProvider {
public:
    virtual ~IAudioSourceProvider() = default;
    virtual std::shared_ptr<AudioSourceWrapper>
    GetSource(const std::shared_ptr<IAudioSourceOwner>& owner) = 0;
};

// An effect definition: how one sound effect plays.
class SampleEffectConfiguration : public std::enable_shared_from_this<SampleEffectConfiguration> {
public:
    SampleEffectConfiguration();
    ~SampleEffectConfiguration();

    AudioClipProvider clip;
    AudioType type = AudioType::Sound;
    PoolTypePicker concurrencySettings;
    float volume = 1.0f;
    RandomFloatValue pitch{1.0f};
    Sound3DSettings sound3DSettings;
    bool ignoreFilters = false;
    bool loop = false;
    int priority = 128; // stored only
    float playProbability = 1.0f;
    TimingSettings timingSettings;
    std::vector<std::shared_ptr<ISoundFilterConfiguration>> filters;
    std::string name;

    // A new effect (the timed kind when there is a delay before play).
    std::shared_ptr<ISoundEffect> GetEffect(ISoundManagerInternal& soundManager);
    // Every clip path the definition names, loaded or not, in authored order.
    const std::vector<std::string>& GetUsedClipWrappers() const { return clip.clips; }
    void FreeUnusedResources();

    void AddEffectReference() { ++m_EffectRefCounter; }
    void ReleaseEffectReference();
    int EffectReferences() const { return m_EffectRefCounter; }
    std::shared_ptr<AudioSourceWrapper> GetSource(const std::shared_ptr<IAudioSourceOwner>& owner);
    void OnPlay();
    AudioClipRef TheClip() const { return clip.GetClip(); }
    void ConfigureAudioSource(AudioSourceWrapper& source);
    void ReconfigureAudioSource(AudioSourceWrapper& source);
    // Made on first use; std::logic_error before any manager asked for an effect.
    IAudioSourceProvider& GetAudioSourceProvider();
    bool IsPlayAllowed() const { return TimePassed() && RandomPlay(); }
    // The definition was loaded: its first play always passes the interval test.
    void OnEnable() { m_LastPlayedTime = -FLT_MAX; }
    // The manager is going away: its pools go with it (plays find no source until a manager
    // asks for an effect again).
    void DetachManager(const ISoundManagerInternal* manager);
    bool TimePassed() const;
    bool RandomPlay() const;

private:
    void CreateProvider();
    ISoundManagerInternal* m_SoundManager = nullptr;
    std::unique_ptr<IAudioSourceProvider> m_SourceProvider;
    float m_LastPlayedTime = -FLT_MAX;
    int m_EffectRefCounter = 0;
};

class SoundManagerImplementation final : public ISoundManagerInternal, public SourceBookkeeping {
public:
    SoundManagerImplementation(std::unique_ptr<ISoundManagerConfiguration> config,
                               std::shared_ptr<IResourceLoader> resourceLoader);
    ~SoundManagerImplementation() override;

    // Nothing for an id without a loadable definition.
    std::shared_ptr<ISoundEffect> GetEffect(const std::string& id);
    std::shared_ptr<ISoundEffectInstance> GetEffectInstance(const std::string& id);
    float VolumeSounds() const { return m_Volumes[0]; }
    void SetVolumeSounds(float value) { SetGlobalVolume(AudioType::Sound, value); }
    float VolumeMusic() const { return m_Volumes[1]; }
    void SetVolumeMusic(float value) { SetGlobalVolume(AudioType::Music, value); }
    // Keeps the listener and enables it (`cfg` is not used).
    void SetupListener(const std::string& cfg, std::shared_ptr<EngineAudioListener> listener);
    const std::shared_ptr<EngineAudioListener>& Listener() const { return m_Listener; }
    void PauseSoundSystem(float fadeOutTime, std::optional<AudioType> audioType = std::nullopt);
    void ResumeSoundSystem(float fadeInTime, std::optional<AudioType> audioType = std::nullopt);

    // ISoundManagerInternal
    AudioSourcePool& GetSharedAudioSourcePool(const std::string& id) override;
    AudioSourcePool& GetUniqueAudioSourcePool(int size, bool allowInterruption,
                                              const std::string& displayedName) override;
    AudioSourcePool& GetAudioSourceList(int size, const std::shared_ptr<IAudioSourceOwner>& owner,
                                        const std::string& displayedName) override;
    IResourceLoader& resourceLoader() override { return *m_ResourceLoader; }
    void OnAllConfigurationInstancesDisposed(SampleEffectConfiguration& config) override;

    // SourceBookkeeping
    void OnPlay(AudioSourceWrapper& source) override;
    void OnPause(AudioSourceWrapper& source) override;
    void OnStop(AudioSourceWrapper& source) override;
    float GetGlobalVolume(AudioType type) const override {
        return m_Volumes[static_cast<int>(type)];
    }

    void SetGlobalVolume(AudioType type, float newValue);
    // A global volume changed: the next update refreshes the playing sources.
    void SetDirty() { m_IsDirty = true; }
    // Refreshes one source's volume from its own and the global volumes.
    void ReconfigureAudioSource(AudioSourceWrapper& source);
    // The sources whose engine source plays; the others leave the active set.
    std::vector<AudioSourceWrapper*> GetActiveSources();
    // After a global volume change, refreshes every playing source once.
    void ReconfigureActiveSources();
    // The pump's per-frame update.
    void Update() { ReconfigureActiveSources(); }
    void LevelLoaded();
    // The scene-bound trigger's destroy message: frees what no effect uses, then the pools
    // marked for disposal.
    void OnDestroy();
    void DestroyPools();
    size_t UniquePoolCount() const { return m_UniquePools.size(); }

    // Kept for callers that mark the sound system; the manager itself never reads it.
    bool isSuspended = false;

private:
    std::unique_ptr<AudioSourcePool> CreateAudioPool(int size, const std::string& name,
                                                     bool allowInterruption = true);
    void AddSharedPool(const std::string& id, int size);
    void CreateDisposer();

    std::unique_ptr<ISoundManagerConfiguration> m_Config;
    std::shared_ptr<IResourceLoader> m_ResourceLoader;
    std::map<std::string, std::shared_ptr<SampleEffectConfiguration>> m_Providers;
    bool m_IsDirty = false;
    float m_Volumes[2] = {1.0f, 1.0f};
    std::map<std::string, std::unique_ptr<AudioSourcePool>> m_SharedPools;
    std::vector<std::unique_ptr<AudioSourcePool>> m_UniquePools;
    std::vector<std::unique_ptr<AudioSourcePool>> m_ReplacedPools; // their objects stay
    std::set<AudioSourceWrapper*> m_ActiveSources;
    std::set<AudioSourceWrapper*> m_PausedSources;
    std::shared_ptr<SceneObject> m_PoolDisposer;
    std::shared_ptr<EngineAudioListener> m_Listener;
};

// The static entry point.
class SoundManager {
public:
    static std::shared_ptr<SoundManagerImplementation> Instance();
    // Reads the configuration at the path through the loader (by default the built-in
    // resources) and starts a new manager in place of any earlier one.
    static void Init(std::shared_ptr<IResourceLoader> resourceLoader,
                     const std::string& configPath = SoundManagerConfiguration::DATA_ASSET_PATH);
    // The same over a new ResourceLoader.
    static void Init(const std::string& configPath = SoundManagerConfiguration::DATA_ASSET_PATH);
    static void Shutdown();
};

} // namespace Vorn::SoundManager
