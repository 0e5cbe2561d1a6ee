#include "SoundManager/AudioSourcePool.h"

#include <algorithm>
#include <stdexcept>

namespace Vorn::SoundManager {

namespace {

// Sources exist but hold nothing and never play.
class SilentSource final : public EngineAudioSource {
public:
    bool Exists() const override { return m_Exists; }
    float volume() const override { return m_Volume; }
    void set_volume(float value) override { m_Volume = std::clamp(value, 0.0f, 1.0f); }
    float pitch() const override { return m_Pitch; }
    void set_pitch(float value) override { m_Pitch = value; }
    AudioClipRef clip() const override { return m_Clip; }
    void set_clip(AudioClipRef clip) override { m_Clip = std::move(clip); }
    bool loop() const override { return m_Loop; }
    void set_loop(bool value) override { m_Loop = value; }
    bool bypassEffects() const override { return m_Bypass; }
    void set_bypassEffects(bool value) override { m_Bypass = value; }
    // Since this is never true, a pool counts such a source as busy only while its wrapper is
    // paused.
    bool isPlaying() const override { return false; }
    Vector3 position() const override { return m_Position; }
    void set_position(Vector3 value) override { m_Position = value; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void Destroy() override { m_Exists = false; }

private:
    bool m_Exists = true, m_Loop = false, m_Bypass = false;
    float m_Volume = 1, m_Pitch = 1;
    AudioClipRef m_Clip;
    Vector3 m_Position;
};

} // namespace

std::unique_ptr<EngineAudioSource> NullAudioEngine::CreateSource(const std::string&,
                                                                 const std::string&) {
    return std::make_unique<SilentSource>();
}

namespace {
struct LastingObject final : SceneObject {
    bool Exists() const override { return true; }
};
} // namespace

std::shared_ptr<SceneObject> AudioEngine::CreateSceneObject(const std::string&,
                                                            std::function<void()>) {
    return std::make_shared<LastingObject>();
}

ONDRA_DEFINE_SERVICE_SLOT(AudioEngineSlot, AudioEngine, NullAudioEngine)

// ---- wrapper ----

AudioSourceWrapper::AudioSourceWrapper(const std::string& name, SourceBookkeeping& soundManager,
                                       const std::string& parent)
    : m_Source(AudioEngineSlot().Get().CreateSource(name, parent)), m_SoundManager(&soundManager) {}

// The pump's handler is bound to this object, so a fade still running has to be unregistered
// before the memory goes.
AudioSourceWrapper::~AudioSourceWrapper() {
    UpdatePump::Instance().updateEvent().RemoveHandler(FadeHandler());
}

// The previous owner hears of the loss while m_Owner still names it, and the local copy keeps it
// alive until this returns. Setting the same owner again revokes nothing and just refreshes the
// volume.
void AudioSourceWrapper::set_owner(const std::shared_ptr<IAudioSourceOwner>& owner) {
    const std::shared_ptr<IAudioSourceOwner> previous = m_Owner;
    if (owner != previous) {
        if (previous)
            previous->OnAudioSourceRevoked();
        m_Owner = owner;
    }
    UpdateSourceVolume();
}

void AudioSourceWrapper::set_volume(float value) {
    m_Volume = std::clamp(value, 0.0f, 1.0f);
    UpdateSourceVolume();
}

// The three levels multiply: fade 0.5, own volume 0.8 and global volume 0.5 give 0.2. Without an
// owner there is no type to look up, so the engine source keeps the volume it had.
void AudioSourceWrapper::UpdateSourceVolume() {
    const std::shared_ptr<IAudioSourceOwner>& owner = m_Owner;
    if (!owner || !m_SoundManager)
        return;
    m_Source->set_volume(m_Fade * (m_Volume * m_SoundManager->GetGlobalVolume(owner->type())));
}

void AudioSourceWrapper::Play(float fadeInTime) {
    UpdateSourceVolume();
    if (m_SoundManager)
        m_SoundManager->OnPlay(*this);
    // Paused yet still playing means a pause is only fading out. That sound carries on, and the
    // fade-in below replaces the pending pause: caught at level 0.4, it rises from 0.4 to 1. In
    // other cases the source starts again from level 0, which also drops a pending stop.
    if (!(m_Source->isPlaying() && m_State == State::Paused)) {
        for (auto& filter : m_Filters)
            filter->OnSourcePlay();
        ResetFade();
        m_Source->Play();
    }
    m_State = State::Playing;
    FadeIn(nullptr, fadeInTime);
}

// A paused source is stopped at once, whatever the fade time. Otherwise the engine source plays on
// until the fade reaches 0; meanwhile the state already reads Stopped, but isUsed stays true, so a
// pool passes over it while another is free.
void AudioSourceWrapper::Stop(float fadeOutTime) {
    if (m_State == State::Paused)
        StopImplementation();
    else
        FadeOut(&AudioSourceWrapper::StopImplementation, fadeOutTime);
    m_State = State::Stopped;
}

void AudioSourceWrapper::Pause(float fadeOutTime) {
    if (m_State == State::Stopped)
        return;
    if (m_SoundManager)
        m_SoundManager->OnPause(*this);
    // The manager has been told already, but the filters and the engine source hear of the pause
    // only when the fade ends.
    FadeOut(&AudioSourceWrapper::PauseImplementation, fadeOutTime);
    m_State = State::Paused;
}

void AudioSourceWrapper::StopImplementation() {
    if (m_SoundManager)
        m_SoundManager->OnStop(*this);
    for (auto& filter : m_Filters)
        filter->OnSourceStop();
    m_Source->Stop();
}

void AudioSourceWrapper::PauseImplementation() {
    for (auto& filter : m_Filters)
        filter->OnSourcePause();
    m_Source->Pause();
}

// The fade is reset first so that a stop or pause left over from the last owner cannot fire on the
// new one. The owner is told through OnAudioSourceRevoked; StopImplementation is not run.
void AudioSourceWrapper::ResetSource(const std::shared_ptr<IAudioSourceOwner>& newOwner) {
    ResetFade();
    m_State = State::Stopped;
    set_owner(newOwner);
    m_Source->Stop();
}

void AudioSourceWrapper::Fade(FadeAction onFade, float fadeTime, float target) {
    UpdatePump& pump = UpdatePump::Instance();
    m_FadeStartTime = pump.realGameTime();
    m_FadeTime = fadeTime;
    m_FadeStart = m_Fade;
    m_OnFade = onFade;
    m_FadeTarget = target;
    // A fade with no time, or one already at its target, completes within this call, action
    // included. It also keeps m_FadeTime above zero whenever onFadeUpdate divides by it.
    if (fadeTime <= 0 || m_FadeStart == target)
        FinalizeFade();
    else
        pump.updateEvent().AddHandler(FadeHandler());
}

// Progress is measured from the start time, not summed per frame. Half a second into a two-second
// fade from 1 to 0, progress is 0.25 and the level 0.75; a late frame is capped at the target.
void AudioSourceWrapper::onFadeUpdate() {
    const float progress = (UpdatePump::Instance().realGameTime() - m_FadeStartTime) / m_FadeTime;
    m_Fade = m_FadeStart + (m_FadeTarget - m_FadeStart) * std::min(progress, 1.0f);
    if (progress >= 1)
        FinalizeFade();
    UpdateSourceVolume();
}

void AudioSourceWrapper::FinalizeFade() {
    m_Fade = m_FadeTarget;
    UpdatePump::Instance().updateEvent().RemoveHandler(FadeHandler());
    if (FadeAction action = m_OnFade) {
        (this->*action)();
        m_OnFade = nullptr;
    }
    UpdateSourceVolume();
}

// Forgets the pending action without running it and sets the level to 0; the engine source's
// volume is not updated here.
void AudioSourceWrapper::ResetFade() {
    m_OnFade = nullptr;
    m_Fade = 0;
    UpdatePump::Instance().updateEvent().RemoveHandler(FadeHandler());
}

// A filter that is turned down is destroyed on return, as only attached ones move into m_Filters.
void AudioSourceWrapper::AttachFilter(std::unique_ptr<ISoundFilter> filter) {
    if (!filter)
        return;
    bool attached = false;
    try {
        attached = filter->Attach(*m_Source);
    } catch (...) {
        attached = false; // a filter that cannot attach is left out; the source plays without it
    }
    if (attached)
        m_Filters.push_back(std::move(filter));
}

void AudioSourceWrapper::ClearFilters() {
    m_Filters.clear();
}

void AudioSourceWrapper::Destroy() {
    // With the engine object alive, the owner is revoked and a zero-time stop tells manager and
    // filters. If the engine has already destroyed it, only the manager's bookkeeping is brought
    // up to date.
    if (m_Source->Exists()) {
        set_owner(nullptr);
        Stop(0);
    } else if (m_SoundManager) {
        m_SoundManager->OnStop(*this);
    }
    ResetFade();
    // Filters remove what they added as they are destroyed, so they go before the engine object
    // does.
    ClearFilters();
    m_Source->Destroy();
    m_SoundManager = nullptr;
    m_Owner.reset(); // owner and source would otherwise hold each other
}

// ---- pool ----

AudioSourcePool::AudioSourcePool(int size, const std::string& name, SourceBookkeeping& soundManager,
                                 bool allowRevoke)
    : m_Name(name), m_AllowRevoke(allowRevoke) {
    for (int i = 0; i < size; ++i)
        m_Sources.push_back(std::make_shared<AudioSourceWrapper>(
            "AudioSource", soundManager, std::string(kTopLevelObject) + "/" + name));
}

// Needs a pool with at least one source. The index starts at -1, so the first call gives source 0;
// with three sources, 2 is followed by 0. Asking for a source also withdraws a pending Dispose.
const std::shared_ptr<AudioSourceWrapper>& AudioSourcePool::GetNextSource() {
    toDispose = false;
    if (++m_Index >= static_cast<int>(m_Sources.size()))
        m_Index = 0;
    return m_Sources[static_cast<size_t>(m_Index)];
}

std::shared_ptr<AudioSourceWrapper>
AudioSourcePool::GetNextAudioSource(const std::shared_ptr<IAudioSourceOwner>& owner) {
    if (m_Sources.empty())
        return nullptr; // a pool of no sources has none to give
    const std::shared_ptr<AudioSourceWrapper> first = GetNextSource();
    std::shared_ptr<AudioSourceWrapper> chosen;
    if (!first->isUsed()) {
        chosen = first;
    } else {
        // Walks on until a free source turns up or the round comes back to first. With three busy
        // sources and the index at 0, it tries 1, 2 and 0, then takes 1 away if revoking is
        // allowed; the next request starts at 2.
        for (;;) {
            const std::shared_ptr<AudioSourceWrapper>& next = GetNextSource();
            if (next == first) {
                chosen = m_AllowRevoke ? first : nullptr;
                break;
            }
            if (!next->isUsed()) {
                chosen = next;
                break;
            }
        }
    }
    if (chosen)
        chosen->ResetSource(owner);
    return chosen;
}

AudioSourceWrapper& AudioSourcePool::operator[](int index) {
    if (index < 0 || index >= static_cast<int>(m_Sources.size()))
        throw std::out_of_range("Index was outside the bounds of the array.");
    return *m_Sources[static_cast<size_t>(index)];
}

void AudioSourcePool::Destroy() {
    // The wrappers stay (owners may still point at them) but hold no engine object any more.
    for (auto& source : m_Sources)
        source->Destroy();
    // Comes after the sources are destroyed, because the holder is removed only when it has no
    // child left.
    AudioEngineSlot().Get().DestroyHolderIfEmpty(std::string(kTopLevelObject) + "/" + m_Name);
}

} // namespace Vorn::SoundManager
