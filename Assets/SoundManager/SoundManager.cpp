#include "SoundManager/SoundManager.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace Vorn::SoundManager {

// ---- random draws ----

namespace {
std::function<float()>& RandomValue() {
    static std::function<float()> value;
    return value;
}
float DefaultValue() {
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator);
}
} // namespace

float SoundRandom::Value() {
    const float value = RandomValue() ? RandomValue()() : DefaultValue();
    return std::clamp(value, 0.0f, 1.0f);
}

float SoundRandom::Range(float min, float max) {
    return min + (max - min) * Value();
}

int SoundRandom::Range(int min, int max) {
    if (max <= min)
        return min;
    const int index = min + static_cast<int>(static_cast<float>(max - min) * Value());
    return std::min(index, max - 1);
}

void SoundRandom::Set(std::function<float()> value01) {
    RandomValue() = std::move(value01);
}

// ---- definition parts ----

void Sound3DSettings::ApplyToAudioSource(EngineAudioSource& source) const {
    source.set_dopplerLevel(dopplerLevel);
    source.set_rolloffMode(volumeRolloff);
    source.set_minDistance(minDistance);
    source.set_panLevel(panLevel);
    source.set_spread(spread);
    source.set_maxDistance(maxDistance);
}

void AudioClipProvider::LoadClips(IResourceLoader& loader) {
    if (m_Loaded)
        return;
    m_Loaded.emplace();
    for (const std::string& path : clips) {
        std::any loaded = loader.Load(path);
        if (auto* clip = std::any_cast<AudioClipRef>(&loaded); clip && *clip)
            m_Loaded->push_back(*clip);
    }
}

AudioClipRef AudioClipProvider::GetClip() const {
    if (!m_Loaded || m_Loaded->empty())
        return nullptr;
    if (!isRandom)
        return m_Loaded->front();
    return (
        *m_Loaded)[static_cast<size_t>(SoundRandom::Range(0, static_cast<int>(m_Loaded->size())))];
}

// ---- source providers ----

namespace {

class PooledSourceProvider : public IAudioSourceProvider {
public:
    PooledSourceProvider(AudioSourcePool& pool, SampleEffectConfiguration& configuration)
        : m_Pool(pool), m_Configuration(configuration) {
        for (int i = 0; i < pool.size(); ++i)
            configuration.ConfigureAudioSource(pool[i]);
    }
    ~PooledSourceProvider() override { m_Pool.Dispose(); }
    std::shared_ptr<AudioSourceWrapper>
    GetSource(const std::shared_ptr<IAudioSourceOwner>& owner) override {
        return m_Pool.GetNextAudioSource(owner);
    }

protected:
    AudioSourcePool& m_Pool;
    SampleEffectConfiguration& m_Configuration;
};

class PooledReconfigurableSourceProvider final : public PooledSourceProvider {
public:
    using PooledSourceProvider::PooledSourceProvider;
    std::shared_ptr<AudioSourceWrapper>
    GetSource(const std::shared_ptr<IAudioSourceOwner>& owner) override {
        std::shared_ptr<AudioSourceWrapper> source = m_Pool.GetNextAudioSource(owner);
        if (source)
            m_Configuration.ReconfigureAudioSource(*source);
        return source;
    }
};

class SharedSourceProvider final : public IAudioSourceProvider {
public:
    SharedSourceProvider(AudioSourcePool& pool, SampleEffectConfiguration& configuration)
        : m_Pool(pool), m_Configuration(configuration) {}
    std::shared_ptr<AudioSourceWrapper>
    GetSource(const std::shared_ptr<IAudioSourceOwner>& owner) override {
        std::shared_ptr<AudioSourceWrapper> source = m_Pool.GetNextAudioSource(owner);
        if (source) {
            source->ClearFilters();
            m_Configuration.ConfigureAudioSource(*source);
        }
        return source;
    }

private:
    AudioSourcePool& m_Pool;
    SampleEffectConfiguration& m_Configuration;
};

// ---- effects ----

std::shared_ptr<ISoundEffectInstance> MakeInstance(std::shared_ptr<SampleEffectConfiguration> c,
                                                   bool timed, bool autoDispose);

class SampleEffect : public ISoundEffect,
                     public IAudioSourceOwner,
                     public std::enable_shared_from_this<SampleEffect> {
public:
    explicit SampleEffect(std::shared_ptr<SampleEffectConfiguration> configuration)
        : m_Configuration(std::move(configuration)) {
        m_Configuration->AddEffectReference();
    }
    ~SampleEffect() override { Dispose(); }
    using ISoundEffect::Play;
    void Play(Vector3 position) override {
        std::shared_ptr<AudioSourceWrapper> source = m_Configuration->GetSource(shared_from_this());
        if (!source)
            return;
        source->source().set_position(position);
        if (source->isPlaying())
            return;
        source->Play(m_Configuration->timingSettings.fadeInTime);
        m_Configuration->OnPlay();
    }
    void Play(Vector3 position, StopCallback stopCallback) override {
        std::shared_ptr<ISoundEffectInstance> instance =
            MakeInstance(m_Configuration, false, false);
        instance->set_position(position);
        instance->Play(std::move(stopCallback));
        instance->Dispose();
    }
    std::shared_ptr<ISoundEffectInstance> SpawnInstance() override {
        return MakeInstance(m_Configuration, false, false);
    }
    void Dispose() override {
        if (m_Disposed)
            return;
        m_Disposed = true;
        m_Configuration->ReleaseEffectReference();
    }
    AudioType type() const override { return m_Configuration->type; }
    void OnAudioSourceRevoked() override {}

protected:
    std::shared_ptr<SampleEffectConfiguration> m_Configuration;
    bool m_Disposed = false;
};

class SampleEffectTimed final : public SampleEffect {
public:
    using SampleEffect::Play;
    using SampleEffect::SampleEffect;
    void Play(Vector3 position) override { Play(position, nullptr); }
    void Play(Vector3 position, StopCallback stopCallback) override {
        std::shared_ptr<ISoundEffectInstance> instance = MakeInstance(m_Configuration, true, true);
        instance->set_position(position);
        instance->Play(std::move(stopCallback));
    }
    std::shared_ptr<ISoundEffectInstance> SpawnInstance() override {
        return MakeInstance(m_Configuration, true, false);
    }
};

class SampleEffectInstance : public ISoundEffectInstance,
                             public IAudioSourceOwner,
                             public std::enable_shared_from_this<SampleEffectInstance> {
public:
    explicit SampleEffectInstance(std::shared_ptr<SampleEffectConfiguration> configuration)
        : m_Configuration(std::move(configuration)) {
        m_Configuration->AddEffectReference();
    }
    ~SampleEffectInstance() override {
        UpdatePump::Instance().updateEvent().RemoveHandler(PollHandler());
        if (!m_Disposed)
            m_Configuration->ReleaseEffectReference();
    }
    void Play(StopCallback stopCallback) override { PlayImplementation(std::move(stopCallback)); }
    virtual void PlayImplementation(StopCallback stopCallback) {
        StopReason reason = StopReason::AlreadyPlaying;
        if (!isPlaying()) {
            m_Source = m_Configuration->GetSource(shared_from_this());
            if (m_Source) {
                SetStopCallback(std::move(stopCallback));
                StartSource();
                return;
            }
            reason = StopReason::Interrupted;
        }
        if (stopCallback)
            stopCallback(reason);
    }
    void Stop() override {
        if (OwnsSource())
            m_Source->Stop(m_Configuration->timingSettings.fadeOutTime);
        CallStopCallback(StopReason::StopCalled);
    }
    Vector3 position() const override { return m_Position; }
    void set_position(Vector3 position) override {
        if (OwnsSource())
            m_Source->source().set_position(position);
        m_Position = position;
    }
    void Dispose() override {
        if (m_Disposed)
            return;
        m_Disposed = true;
        m_Configuration->ReleaseEffectReference();
    }
    AudioType type() const override { return m_Configuration->type; }
    void OnAudioSourceRevoked() override {
        if (isPlaying())
            CallStopCallback(StopReason::Interrupted);
    }
    virtual void PollSourcePlaying() {
        if (m_Source && (m_Source->isPlaying() || m_Source->isPaused()))
            return;
        CallStopCallback(StopReason::ClipEnded);
    }

protected:
    void StartSource() {
        m_Source->source().set_position(m_Position);
        m_Source->Play(m_Configuration->timingSettings.fadeInTime);
        m_Configuration->OnPlay();
    }
    bool OwnsSource() const { return m_Source && m_Source->owner().get() == this; }
    bool isPlaying() const { return OwnsSource() && m_Source->isPlaying(); }
    void SetStopCallback(StopCallback stopCallback) {
        if (m_StopCallback || !stopCallback)
            return;
        m_StopCallback = std::move(stopCallback);
        // A disposed instance still reports how its play ended: it lives while it polls.
        m_KeepAlive = shared_from_this();
        UpdatePump::Instance().updateEvent().AddHandler(PollHandler());
    }
    void CallStopCallback(StopReason reason) {
        if (!m_StopCallback)
            return;
        StopCallback callback = std::move(m_StopCallback);
        m_StopCallback = nullptr;
        UpdatePump::Instance().updateEvent().RemoveHandler(PollHandler());
        std::shared_ptr<SampleEffectInstance> self = std::move(m_KeepAlive);
        callback(reason);
    }
    Handler PollHandler() {
        return Handler::Of<SampleEffectInstance, &SampleEffectInstance::Poll>(this);
    }
    void Poll() { PollSourcePlaying(); }

    std::shared_ptr<SampleEffectConfiguration> m_Configuration;
    std::shared_ptr<AudioSourceWrapper> m_Source;
    StopCallback m_StopCallback;
    std::shared_ptr<SampleEffectInstance> m_KeepAlive;
    Vector3 m_Position;
    bool m_Disposed = false;
};

class SampleEffectInstanceTimed : public SampleEffectInstance {
public:
    SampleEffectInstanceTimed(std::shared_ptr<SampleEffectConfiguration> configuration,
                              bool autoDispose)
        : SampleEffectInstance(std::move(configuration)), m_AutoDispose(autoDispose) {}
    void Play(StopCallback stopCallback) override {
        if (isPlayingOrScheduled()) {
            if (stopCallback)
                stopCallback(StopReason::AlreadyPlaying);
            return;
        }
        SetStopCallback(std::move(stopCallback));
        m_Scheduled = shared_from_this(); // the pending play keeps the instance alive
        m_Sheduler.Schedule(
            m_Configuration->timingSettings.delayBeforePlay,
            [this](StopCallback) { ScheduledPlay(); }, nullptr);
    }
    void Stop() override {
        m_Sheduler.Schedule(0, nullptr, nullptr);
        std::shared_ptr<SampleEffectInstance> keep = std::move(m_Scheduled);
        SampleEffectInstance::Stop();
    }
    void Dispose() override {
        std::shared_ptr<SampleEffectInstance> keep = std::move(m_Scheduled);
        if (m_Sheduler.isSheduled()) {
            CallStopCallback(StopReason::Interrupted);
            m_Sheduler.Schedule(0, nullptr, nullptr);
        }
        SampleEffectInstance::Dispose();
    }
    void PollSourcePlaying() override {
        if (!m_Sheduler.isSheduled())
            SampleEffectInstance::PollSourcePlaying();
    }
    bool isPlayingOrScheduled() const { return m_Sheduler.isSheduled() || isPlaying(); }

private:
    // The delay has passed: start with the stored callback, or report Interrupted once.
    void ScheduledPlay() {
        std::shared_ptr<SampleEffectInstance> keep = std::move(m_Scheduled);
        m_Source = m_Configuration->GetSource(shared_from_this());
        if (m_Source)
            StartSource();
        else
            CallStopCallback(StopReason::Interrupted);
        if (m_AutoDispose)
            Dispose();
    }

    ScheduledAction m_Sheduler;
    std::shared_ptr<SampleEffectInstance> m_Scheduled;
    bool m_AutoDispose;
};

std::shared_ptr<ISoundEffectInstance> MakeInstance(std::shared_ptr<SampleEffectConfiguration> c,
                                                   bool timed, bool autoDispose) {
    if (timed)
        return std::make_shared<SampleEffectInstanceTimed>(std::move(c), autoDispose);
    return std::make_shared<SampleEffectInstance>(std::move(c));
}

} // namespace

// ---- definition ----

SampleEffectConfiguration::SampleEffectConfiguration() = default;
SampleEffectConfiguration::~SampleEffectConfiguration() = default;

std::shared_ptr<ISoundEffect> SampleEffectConfiguration::GetEffect(ISoundManagerInternal& manager) {
    if (!m_SoundManager)
        m_SoundManager = &manager;
    clip.LoadClips(m_SoundManager->resourceLoader());
    if (!m_SourceProvider)
        CreateProvider();
    if (timingSettings.delayBeforePlay != 0)
        return std::make_shared<SampleEffectTimed>(shared_from_this());
    return std::make_shared<SampleEffect>(shared_from_this());
}

void SampleEffectConfiguration::CreateProvider() {
    if (!m_SoundManager)
        throw std::logic_error("Effect " + name + " has no sound manager to take its pool from");
    if (concurrencySettings.useUniquePool) {
        AudioSourcePool& pool = m_SoundManager->GetUniqueAudioSourcePool(
            concurrencySettings.uniquePoolSize, concurrencySettings.isInterruptable, name);
        if (clip.isRandom || pitch.isRandom)
            m_SourceProvider = std::make_unique<PooledReconfigurableSourceProvider>(pool, *this);
        else
            m_SourceProvider = std::make_unique<PooledSourceProvider>(pool, *this);
    } else {
        m_SourceProvider = std::make_unique<SharedSourceProvider>(
            m_SoundManager->GetSharedAudioSourcePool(concurrencySettings.sharedPoolID), *this);
    }
}

IAudioSourceProvider& SampleEffectConfiguration::GetAudioSourceProvider() {
    if (!m_SourceProvider)
        CreateProvider();
    return *m_SourceProvider;
}

void SampleEffectConfiguration::ConfigureAudioSource(AudioSourceWrapper& wrapper) {
    EngineAudioSource& source = wrapper.source();
    source.set_clip(TheClip());
    source.set_loop(loop);
    source.set_pitch(pitch.GetValue());
    wrapper.set_volume(volume);
    source.set_bypassEffects(ignoreFilters);
    sound3DSettings.ApplyToAudioSource(source);
    for (const auto& filter : filters)
        if (filter)
            wrapper.AttachFilter(filter->GetFilter());
}

void SampleEffectConfiguration::ReconfigureAudioSource(AudioSourceWrapper& wrapper) {
    if (clip.isRandom)
        wrapper.source().set_clip(TheClip());
    wrapper.source().set_pitch(pitch.GetValue());
}

bool SampleEffectConfiguration::TimePassed() const {
    return timingSettings.minInterval <= UpdatePump::Instance().realGameTime() - m_LastPlayedTime;
}

bool SampleEffectConfiguration::RandomPlay() const {
    if (playProbability >= 1)
        return true;
    return !(SoundRandom::Value() > playProbability);
}

void SampleEffectConfiguration::DetachManager(const ISoundManagerInternal* manager) {
    if (m_SoundManager != manager)
        return;
    m_SourceProvider.reset();
    m_SoundManager = nullptr;
}

std::shared_ptr<AudioSourceWrapper>
SampleEffectConfiguration::GetSource(const std::shared_ptr<IAudioSourceOwner>& owner) {
    if (!m_SoundManager || !IsPlayAllowed())
        return nullptr;
    return GetAudioSourceProvider().GetSource(owner);
}

void SampleEffectConfiguration::OnPlay() {
    m_LastPlayedTime = UpdatePump::Instance().realGameTime();
}

void SampleEffectConfiguration::ReleaseEffectReference() {
    if (--m_EffectRefCounter == 0 && m_SoundManager)
        m_SoundManager->OnAllConfigurationInstancesDisposed(*this);
}

void SampleEffectConfiguration::FreeUnusedResources() {
    if (m_EffectRefCounter != 0)
        return;
    m_SourceProvider.reset(); // an own pool is marked for disposal
    clip.ReleaseResources();
}

// ---- manager ----

SoundManagerImplementation::SoundManagerImplementation(
    std::unique_ptr<ISoundManagerConfiguration> config,
    std::shared_ptr<IResourceLoader> resourceLoader)
    : m_Config(std::move(config)), m_ResourceLoader(std::move(resourceLoader)) {
    for (const std::string& id : m_Config->GetSharedPoolsList())
        AddSharedPool(id, m_Config->GetSharedPoolSize(id));
    UpdatePump& pump = UpdatePump::Instance();
    pump.updateEvent().AddHandler(
        Handler::Of<SoundManagerImplementation, &SoundManagerImplementation::Update>(this));
    pump.levelLoadedEvent().AddHandler(
        Handler::Of<SoundManagerImplementation, &SoundManagerImplementation::LevelLoaded>(this));
    CreateDisposer();
}

SoundManagerImplementation::~SoundManagerImplementation() {
    UpdatePump& pump = UpdatePump::Instance();
    pump.updateEvent().RemoveHandler(
        Handler::Of<SoundManagerImplementation, &SoundManagerImplementation::Update>(this));
    pump.levelLoadedEvent().RemoveHandler(
        Handler::Of<SoundManagerImplementation, &SoundManagerImplementation::LevelLoaded>(this));
    for (auto& [id, definition] : m_Providers)
        definition->DetachManager(this);
    // Sources that outlive the manager no longer report to it.
    for (auto& [id, pool] : m_SharedPools)
        pool->Destroy();
    for (auto& pool : m_UniquePools)
        pool->Destroy();
    for (auto& pool : m_ReplacedPools)
        pool->Destroy();
}

std::unique_ptr<AudioSourcePool>
SoundManagerImplementation::CreateAudioPool(int size, const std::string& name,
                                            bool allowInterruption) {
    return std::make_unique<AudioSourcePool>(size, name, *this, allowInterruption);
}

void SoundManagerImplementation::AddSharedPool(const std::string& id, int size) {
    std::unique_ptr<AudioSourcePool> pool = CreateAudioPool(size, "_" + id);
    auto it = m_SharedPools.find(id);
    if (it != m_SharedPools.end())
        m_ReplacedPools.push_back(std::move(it->second));
    m_SharedPools[id] = std::move(pool);
}

std::shared_ptr<ISoundEffect> SoundManagerImplementation::GetEffect(const std::string& id) {
    std::shared_ptr<SampleEffectConfiguration> definition;
    auto it = m_Providers.find(id);
    if (it != m_Providers.end()) {
        definition = it->second;
    } else {
        const std::optional<std::string> path = m_Config->GetConfigurationAssetPath(id);
        if (!path)
            return nullptr;
        std::any loaded = m_ResourceLoader->Load(*path);
        auto* found = std::any_cast<std::shared_ptr<SampleEffectConfiguration>>(&loaded);
        if (!found || !*found)
            return nullptr;
        definition = *found;
        m_Providers[id] = definition;
    }
    return definition->GetEffect(*this);
}

std::shared_ptr<ISoundEffectInstance>
SoundManagerImplementation::GetEffectInstance(const std::string& id) {
    std::shared_ptr<ISoundEffect> effect = GetEffect(id);
    if (!effect)
        return nullptr;
    std::shared_ptr<ISoundEffectInstance> instance = effect->SpawnInstance();
    effect->Dispose();
    return instance;
}

AudioSourcePool& SoundManagerImplementation::GetSharedAudioSourcePool(const std::string& id) {
    auto it = m_SharedPools.find(id);
    if (it == m_SharedPools.end())
        throw std::runtime_error("Shared Pool " + id + " does not exist");
    return *it->second;
}

AudioSourcePool&
SoundManagerImplementation::GetUniqueAudioSourcePool(int size, bool allowInterruption,
                                                     const std::string& displayedName) {
    m_UniquePools.push_back(CreateAudioPool(size, displayedName, allowInterruption));
    return *m_UniquePools.back();
}

AudioSourcePool& SoundManagerImplementation::GetAudioSourceList(
    int size, const std::shared_ptr<IAudioSourceOwner>& owner, const std::string& displayedName) {
    AudioSourcePool& pool = GetUniqueAudioSourcePool(size, true, displayedName);
    for (int index = 0; index < pool.size(); ++index)
        pool[index].set_owner(owner);
    return pool;
}

void SoundManagerImplementation::OnPlay(AudioSourceWrapper& source) {
    m_PausedSources.erase(&source);
    m_ActiveSources.insert(&source);
}

void SoundManagerImplementation::OnPause(AudioSourceWrapper& source) {
    m_PausedSources.insert(&source);
}

void SoundManagerImplementation::OnStop(AudioSourceWrapper& source) {
    m_ActiveSources.erase(&source);
    m_PausedSources.erase(&source);
}

void SoundManagerImplementation::SetGlobalVolume(AudioType type, float newValue) {
    float& stored = m_Volumes[static_cast<int>(type)];
    if (stored == newValue)
        return;
    stored = newValue;
    SetDirty();
}

void SoundManagerImplementation::ReconfigureAudioSource(AudioSourceWrapper& source) {
    source.UpdateSourceVolume();
}

std::vector<AudioSourceWrapper*> SoundManagerImplementation::GetActiveSources() {
    std::vector<AudioSourceWrapper*> playing;
    for (auto it = m_ActiveSources.begin(); it != m_ActiveSources.end();) {
        if ((*it)->isPlaying()) {
            playing.push_back(*it);
            ++it;
        } else {
            it = m_ActiveSources.erase(it);
        }
    }
    return playing;
}

void SoundManagerImplementation::ReconfigureActiveSources() {
    if (!m_IsDirty)
        return;
    for (AudioSourceWrapper* source : GetActiveSources())
        ReconfigureAudioSource(*source);
    m_IsDirty = false;
}

void SoundManagerImplementation::SetupListener(const std::string&,
                                               std::shared_ptr<EngineAudioListener> listener) {
    m_Listener = std::move(listener);
    if (m_Listener != nullptr)
        m_Listener->set_enabled(true);
}

void SoundManagerImplementation::PauseSoundSystem(float fadeOutTime,
                                                  std::optional<AudioType> audioType) {
    for (AudioSourceWrapper* source : GetActiveSources()) {
        const std::shared_ptr<IAudioSourceOwner> owner = source->owner();
        if (!audioType || (owner && owner->type() == *audioType))
            source->Pause(fadeOutTime);
    }
}

void SoundManagerImplementation::ResumeSoundSystem(float fadeInTime,
                                                   std::optional<AudioType> audioType) {
    const std::vector<AudioSourceWrapper*> paused(m_PausedSources.begin(), m_PausedSources.end());
    for (AudioSourceWrapper* source : paused) {
        const std::shared_ptr<IAudioSourceOwner> owner = source->owner();
        if (!audioType || (owner && owner->type() == *audioType))
            source->Play(fadeInTime);
    }
}

void SoundManagerImplementation::CreateDisposer() {
    if (m_PoolDisposer && m_PoolDisposer->Exists())
        return;
    m_PoolDisposer =
        AudioEngineSlot().Get().CreateSceneObject("ZOV_AudioPoolDisposer", [this] { OnDestroy(); });
}

void SoundManagerImplementation::LevelLoaded() {
    CreateDisposer();
}

void SoundManagerImplementation::OnDestroy() {
    for (auto& [id, definition] : m_Providers)
        definition->FreeUnusedResources();
    DestroyPools();
}

void SoundManagerImplementation::DestroyPools() {
    for (auto& pool : m_UniquePools)
        if (pool->toDispose) {
            for (int i = 0; i < pool->size(); ++i)
                OnStop((*pool)[i]);
            pool->Destroy();
        }
    m_UniquePools.erase(std::remove_if(m_UniquePools.begin(), m_UniquePools.end(),
                                       [](const auto& pool) { return pool->toDispose; }),
                        m_UniquePools.end());
}

void SoundManagerImplementation::OnAllConfigurationInstancesDisposed(
    SampleEffectConfiguration& config) {
    if (m_PoolDisposer && m_PoolDisposer->Exists())
        return; // released at the next scene change
    config.FreeUnusedResources();
    DestroyPools();
}

namespace {
std::shared_ptr<SoundManagerImplementation>& CurrentManager() {
    static std::shared_ptr<SoundManagerImplementation> instance;
    return instance;
}
} // namespace

std::shared_ptr<SoundManagerImplementation> SoundManager::Instance() {
    return CurrentManager();
}

void SoundManager::Init(std::shared_ptr<IResourceLoader> resourceLoader,
                        const std::string& configPath) {
    auto config = std::make_unique<SoundManagerConfiguration>(configPath, *resourceLoader);
    CurrentManager() =
        std::make_shared<SoundManagerImplementation>(std::move(config), std::move(resourceLoader));
}

void SoundManager::Init(const std::string& configPath) {
    Init(std::make_shared<ResourceLoader>(), configPath);
}

void SoundManager::Shutdown() {
    CurrentManager().reset();
}

} // namespace Vorn::SoundManager
