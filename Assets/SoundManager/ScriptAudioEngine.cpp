/*
 * Carries out the sound manager's audio requests on live engine objects. InstallScriptAudioEngine
 * puts one engine in the slot; calls made through it create game objects and components and hand
 * back wrappers that forward to them. Messages run the other way: the pump and disposer behaviours
 * receive them from the engine and call the functions stored in them. The engine can destroy an
 * object while a wrapper still refers to it, so a non-null reference is no proof of life and
 * op_Implicit is asked instead.
 */
#include "SoundManager/ScriptAudioEngine.h"

#include "SoundManager/ConfigurationAsset.h"
#include "SoundManager/EffectAssets.h"
#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Audio/AudioFilters.h"
#include "engine-api/Audio/AudioSource.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

namespace Vorn::SoundManager {

namespace {

namespace E = OndraEngine;

Vector3 FromEngine(E::Vector3 v) {
    return {v.x, v.y, v.z};
}

// The engine clip a sound manager clip wraps (null for a stand-in clip).
E::AudioClip* EngineClipOf(const AudioClipRef& clip) {
    if (clip == nullptr || clip->engine == nullptr)
        return nullptr;
    // The stored pointer has lost its type, so this cast must name exactly what WrapClip put
    // there, a const Ref to an AudioClip. Change both places together, or the read is undefined.
    return static_cast<const ferrox::Ref<E::AudioClip>*>(clip->engine.get())->Get();
}

// Wraps one component, low-pass or high-pass; AddFilter passes null for the other. The setters use
// whichever reference is set and do nothing if neither is.
class ScriptAudioFilter final : public EngineAudioFilter {
public:
    ScriptAudioFilter(ferrox::Ref<E::AudioLowPassFilter> low,
                      ferrox::Ref<E::AudioHighPassFilter> high)
        : m_Low(std::move(low)), m_High(std::move(high)) {}
    // op_Implicit is false for a null reference and for a destroyed component alike. The setters
    // test only for null, so callers ask this first when the component may be gone, as
    // DynamicLowPassFilter::UpdateCutoff does.
    bool Exists() const override {
        return E::Object::op_Implicit(m_Low.Get()) || E::Object::op_Implicit(m_High.Get());
    }
    void set_cutoffFrequency(float hz) override {
        if (m_Low)
            m_Low->set_cutoffFrequency(hz);
        else if (m_High)
            m_High->set_cutoffFrequency(hz);
    }
    void set_resonanceQ(float q) override {
        if (m_Low)
            m_Low->set_lowpassResonaceQ(q);
        else if (m_High)
            m_High->set_highpassResonaceQ(q);
    }
    void Destroy() override {
        if (m_Low)
            E::Object::DestroyImmediate(m_Low.Get());
        if (m_High)
            E::Object::DestroyImmediate(m_High.Get());
    }

private:
    ferrox::Ref<E::AudioLowPassFilter> m_Low;
    ferrox::Ref<E::AudioHighPassFilter> m_High;
};

// Keeps the game object for adding filters and for destruction, and the AudioSource for playback.
// Apart from Exists and Destroy, the methods use their reference directly, so they need an object
// that still exists.
class ScriptAudioSource final : public EngineAudioSource {
public:
    ScriptAudioSource(ferrox::Ref<E::GameObject> object, ferrox::Ref<E::AudioSource> source)
        : m_Object(std::move(object)), m_Source(std::move(source)) {}

    bool Exists() const override { return E::Object::op_Implicit(m_Source.Get()); }
    float volume() const override { return m_Source->get_volume(); }
    void set_volume(float value) override { m_Source->set_volume(value); }
    float pitch() const override { return m_Source->get_pitch(); }
    void set_pitch(float value) override { m_Source->set_pitch(value); }
    // Returns the wrapper given to set_clip. Wrapping the engine's clip anew would produce a
    // different pointer, and comparing clips by pointer would fail.
    AudioClipRef clip() const override { return m_Clip; }
    void set_clip(AudioClipRef clip) override {
        // The engine clip is taken out before the move below empties the parameter. A null clip,
        // or one with no engine clip, clears the source's clip.
        m_Source->set_clip(EngineClipOf(clip));
        m_Clip = std::move(clip);
    }
    bool loop() const override { return m_Source->get_loop(); }
    void set_loop(bool value) override { m_Source->set_loop(value); }
    bool bypassEffects() const override { return m_Source->get_bypassEffects(); }
    void set_bypassEffects(bool value) override { m_Source->set_bypassEffects(value); }
    bool isPlaying() const override { return m_Source->get_isPlaying(); }
    Vector3 position() const override {
        return FromEngine(m_Source->get_transform()->get_position());
    }
    void set_position(Vector3 value) override {
        m_Source->get_transform()->set_position(E::Vector3(value.x, value.y, value.z));
    }
    void set_dopplerLevel(float value) override { m_Source->set_dopplerLevel(value); }
    void set_rolloffMode(int value) override {
        m_Source->set_rolloffMode(E::AudioRolloffMode(value));
    }
    void set_minDistance(float value) override { m_Source->set_minDistance(value); }
    void set_panLevel(float value) override { m_Source->set_panLevel(value); }
    void set_spread(float value) override { m_Source->set_spread(value); }
    void set_maxDistance(float value) override { m_Source->set_maxDistance(value); }
    // Any kind other than LowPass gets a high-pass component, so a further kind would need its own
    // branch here.
    std::unique_ptr<EngineAudioFilter> AddFilter(AudioFilterKind kind) override {
        if (kind == AudioFilterKind::LowPass)
            return std::make_unique<ScriptAudioFilter>(
                m_Object->AddComponent<E::AudioLowPassFilter>(), nullptr);
        return std::make_unique<ScriptAudioFilter>(
            nullptr, m_Object->AddComponent<E::AudioHighPassFilter>());
    }
    void Play() override { m_Source->Play(); }
    void Pause() override { m_Source->Pause(); }
    void Stop() override { m_Source->Stop(); }
    // Destroying the game object takes the source and its filter components with it. A second call
    // finds the object gone and does nothing, and a filter wrapper that is still around then
    // answers false from Exists.
    void Destroy() override {
        if (E::Object::op_Implicit(m_Object.Get()))
            E::Object::DestroyImmediate(m_Object.Get());
    }

private:
    // The objects' handles stay valid after destruction (they then answer false).
    ferrox::Ref<E::GameObject> m_Object;
    ferrox::Ref<E::AudioSource> m_Source;
    AudioClipRef m_Clip;
};

class ScriptSceneObject final : public SceneObject {
public:
    ScriptSceneObject(ferrox::Ref<E::GameObject> object, ferrox::Ref<AudioPoolDisposer> disposer)
        : m_Object(std::move(object)), m_Disposer(std::move(disposer)) {}
    // The object may outlive the manager that made it: its message then reaches nobody.
    ~ScriptSceneObject() override {
        // If the scene has already destroyed the disposer, its OnDestroy has taken the function
        // out, and there is nothing left to clear.
        if (E::Object::op_Implicit(m_Disposer.Get()))
            m_Disposer->SetOnDestroy(nullptr);
    }
    bool Exists() const override { return E::Object::op_Implicit(m_Object.Get()); }

private:
    ferrox::Ref<E::GameObject> m_Object;
    ferrox::Ref<AudioPoolDisposer> m_Disposer;
};

class ScriptAudioListener final : public EngineAudioListener {
public:
    explicit ScriptAudioListener(ferrox::Ref<E::AudioListener> listener)
        : m_Listener(std::move(listener)) {}
    // A listener belongs to its scene and may be gone by the time it is switched back, in which
    // case the call is ignored.
    void set_enabled(bool value) override {
        if (E::Object::op_Implicit(m_Listener.Get()))
            m_Listener->set_enabled(value);
    }

private:
    ferrox::Ref<E::AudioListener> m_Listener;
};

// The object at a '/'-separated path, each missing one made under the one before it and kept
// across scene loads.
ferrox::Ref<E::Transform> HolderAt(const std::string& path) {
    // For "Music/Loops" the first pass has slash 5 and prefix "Music"; start then becomes 6, and
    // the second pass looks up the whole "Music/Loops" but names a new object just "Loops".
    ferrox::Ref<E::Transform> holder;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        const std::string prefix = path.substr(0, slash);
        // Searches by the full prefix and not the last name, so a "Loops" under some other parent
        // is not taken for this one.
        ferrox::Ref<E::GameObject> found = E::GameObject::Find(ferrox::NewString(prefix).Get());
        if (!E::Object::op_Implicit(found.Get())) {
            found = E::GameObject::New(ferrox::NewString(prefix.substr(start)).Get());
            if (holder)
                found->get_transform()->SetParent(holder.Get());
            E::Object::DontDestroyOnLoad(found.Get());
        }
        holder = found->get_transform();
        if (slash == std::string::npos)
            return holder;
        start = slash + 1;
    }
}

} // namespace

void AudioPoolDisposer::OnDestroy() {
    // Taken out first: the manager's clean-up may make the next trigger.
    std::function<void()> onDestroy = std::move(m_OnDestroy);
    // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
    // the clean-up could run twice.
    m_OnDestroy = nullptr;
    if (onDestroy)
        onDestroy();
}

// OnDestroy is not declared as an override, so this entry is what makes it known to the script
// runtime by name. The same goes for the pump's three methods below.
FERROX_DESCRIBE(AudioPoolDisposer) {
    FERROX_METHOD(builder, OnDestroy);
}

// The functions are empty between AddComponent and SetMessages, and any of them may be left unset,
// hence the test in each message method.
void UpdatePumpBehaviour::Update() {
    if (m_Messages.update)
        m_Messages.update();
}
// The level number is dropped, since the manager's levelLoaded function takes no argument.
void UpdatePumpBehaviour::OnLevelWasLoaded(std::int32_t) {
    if (m_Messages.levelLoaded)
        m_Messages.levelLoaded();
}
void UpdatePumpBehaviour::OnApplicationPause(bool isPaused) {
    if (m_Messages.pause)
        m_Messages.pause(isPaused);
}

FERROX_DESCRIBE(UpdatePumpBehaviour) {
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnLevelWasLoaded);
    FERROX_METHOD(builder, OnApplicationPause);
}

std::optional<float> ScriptAudioEngine::RealtimeSinceStartup() {
    return E::Time::get_realtimeSinceStartup();
}

void ScriptAudioEngine::CreatePumpObject(const std::string& name, PumpMessages messages) {
    ferrox::Ref<E::GameObject> object = E::GameObject::New(ferrox::NewString(name).Get());
    // Without this the pump would go with the current scene, and frame, scene and pause messages
    // would stop reaching the manager.
    E::Object::DontDestroyOnLoad(object.Get());
    if (ferrox::Ref<UpdatePumpBehaviour> pump = object->AddComponent<UpdatePumpBehaviour>())
        pump->SetMessages(std::move(messages));
}

std::shared_ptr<SceneObject> ScriptAudioEngine::CreateSceneObject(const std::string& name,
                                                                  std::function<void()> onDestroy) {
    // Must not be given DontDestroyOnLoad as the pump object is: it would then survive the scene's
    // unloading and the clean-up signal would not come.
    ferrox::Ref<E::GameObject> object = E::GameObject::New(ferrox::NewString(name).Get());
    ferrox::Ref<AudioPoolDisposer> disposer = object->AddComponent<AudioPoolDisposer>();
    if (disposer)
        disposer->SetOnDestroy(std::move(onDestroy));
    return std::make_shared<ScriptSceneObject>(std::move(object), std::move(disposer));
}

std::any ScriptAudioEngine::LoadResource(const std::string& resourcePath) {
    return FromEngineObject(E::Resources::LoadAny(ferrox::NewString(resourcePath).Get()));
}

// The type inside the result depends on the asset, and any_cast needs the exact one: an
// AudioClipRef, what ReadConfiguration or ReadEffect returns, or else a Ref to the engine's
// Object. An empty any means nothing was found.
std::any ScriptAudioEngine::FromEngineObject(ferrox::Ref<E::Object> found) {
    if (!E::Object::op_Implicit(found.Get()))
        return {};
    if (ferrox::Ref<E::AudioClip> clip = E::As<E::AudioClip>(found.Get()))
        return WrapClip(clip.Get());
    if (auto data = E::As<Internals::SoundManagerConfigurationData>(found.Get()))
        return Internals::ReadConfiguration(*data);
    if (auto effect = E::As<Internals::SampleEffectConfiguration>(found.Get()))
        return Internals::ReadEffect(*effect);
    return found;
}

std::optional<Vector3> ScriptAudioEngine::ListenerPosition() {
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<E::AudioListener>());
    // Searches the scene anew on each call, so a listener that was replaced is picked up. A
    // playing dynamic filter comes here on every pump update.
    ferrox::Ref<E::Object> found = E::Object::FindObjectOfType(type.Get());
    auto listener = E::As<E::AudioListener>(found.Get());
    if (!E::Object::op_Implicit(listener.Get()))
        return std::nullopt;
    return FromEngine(listener->get_transform()->get_position());
}

// Removes the last object of the path only: for "Music/Loops" an empty "Loops" goes, while "Music"
// stays even if that leaves it without children.
void ScriptAudioEngine::DestroyHolderIfEmpty(const std::string& path) {
    ferrox::Ref<E::GameObject> found = E::GameObject::Find(ferrox::NewString(path).Get());
    if (E::Object::op_Implicit(found.Get()) && found->get_transform()->get_childCount() == 0)
        E::Object::DestroyImmediate(found.Get());
}

std::unique_ptr<EngineAudioSource> ScriptAudioEngine::CreateSource(const std::string& name,
                                                                   const std::string& parent) {
    ferrox::Ref<E::GameObject> object = E::GameObject::New(ferrox::NewString(name).Get());
    ferrox::Ref<E::AudioSource> source = object->AddComponent<E::AudioSource>();
    // With no parent the object stays at the scene's root and goes with the scene; under a holder
    // it is kept across loads.
    if (!parent.empty())
        object->get_transform()->SetParent(HolderAt(parent).Get());
    return std::make_unique<ScriptAudioSource>(std::move(object), std::move(source));
}

// Each call makes a new wrapper, so two wraps of one clip are different pointers. The name is
// copied now and does not follow later renaming.
AudioClipRef ScriptAudioEngine::WrapClip(OndraEngine::AudioClip* clip) {
    if (clip == nullptr)
        return nullptr;
    auto held = std::make_shared<const ferrox::Ref<E::AudioClip>>(ferrox::Ref<E::AudioClip>(clip));
    auto made = std::make_shared<AudioClip>();
    made->name = ferrox::ToUtf8(clip->get_name().Get());
    made->engine = std::move(held);
    return made;
}

// A null listener still gives a wrapper, whose set_enabled then does nothing.
std::shared_ptr<EngineAudioListener>
ScriptAudioEngine::WrapListener(OndraEngine::AudioListener* listener) {
    return std::make_shared<ScriptAudioListener>(ferrox::Ref<E::AudioListener>(listener));
}

void RegisterSoundManagerClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AudioPoolDisposer>(image, "Vorn.SoundManager");
    ferrox::RegisterClass<UpdatePumpBehaviour>(image, "Vorn.SoundManager");
    Internals::RegisterConfigurationClasses(image);
    Internals::RegisterEffectClasses(image);
}

void InstallScriptAudioEngine() {
    // Built on the first call and kept until the process ends, so the pointer handed to the slot
    // stays valid; later calls install the same address.
    static ScriptAudioEngine engine;
    AudioEngineSlot().Install(&engine);
}

} // namespace Vorn::SoundManager
