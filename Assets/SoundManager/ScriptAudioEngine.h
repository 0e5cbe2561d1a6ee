// The sound manager's audio engine over the engine's script audio classes: each source is a
// game object with an AudioSource (under a parent object kept across scene loads), filters
// are AudioLowPassFilter / AudioHighPassFilter components, the listener is the scene's first
// AudioListener, resources come from Resources.Load. Install it with InstallScriptAudioEngine
// at start-up; clips reach it wrapped by WrapClip.
#pragma once

#include "SoundManager/AudioEngine.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

#include <cstdint>
#include <functional>

namespace OndraEngine {
class AudioClip;
class AudioListener;
} // namespace OndraEngine

namespace ferrox {
class Image;
}

namespace Vorn::SoundManager {

// The scene-bound clean-up trigger: its object is not kept across scene loads, so the scene's
// unloading destroys it and its destroy message tells the sound manager.
class AudioPoolDisposer final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(AudioPoolDisposer, OndraEngine::FerroxBehaviour)
public:
    AudioPoolDisposer() = default;
    // What the destroy message runs (none: nothing); the manager clears it when it goes first.
    void SetOnDestroy(std::function<void()> onDestroy) { m_OnDestroy = std::move(onDestroy); }
    void OnDestroy();

private:
    std::function<void()> m_OnDestroy;
};

// The sound manager's pump on its engine object: passes the engine's frame, scene-loaded and
// pause messages on.
class UpdatePumpBehaviour final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UpdatePumpBehaviour, OndraEngine::FerroxBehaviour)
public:
    UpdatePumpBehaviour() = default;
    void SetMessages(PumpMessages messages) { m_Messages = std::move(messages); }
    void Update();
    void OnLevelWasLoaded(std::int32_t level);
    void OnApplicationPause(bool isPaused);

private:
    PumpMessages m_Messages;
};

class ScriptAudioEngine final : public AudioEngine {
public:
    // Time.realtimeSinceStartup.
    std::optional<float> RealtimeSinceStartup() override;
    // A game object kept across scene loads with an UpdatePumpBehaviour.
    void CreatePumpObject(const std::string& name, PumpMessages messages) override;
    // A game object with an AudioPoolDisposer.
    std::shared_ptr<SceneObject> CreateSceneObject(const std::string& name,
                                                   std::function<void()> onDestroy) override;
    // Resources.Load without a type; clips come back wrapped by WrapClip, a configuration
    // or effect definition asset in the manager's form.
    std::any LoadResource(const std::string& resourcePath) override;
    std::optional<Vector3> ListenerPosition() override;
    void DestroyHolderIfEmpty(const std::string& path) override;
    std::unique_ptr<EngineAudioSource> CreateSource(const std::string& name,
                                                    const std::string& parent) override;

    // The sound manager's form of a loaded engine object: nothing for a missing or destroyed one,
    // a clip wrapped by WrapClip, a configuration or effect definition asset read, anything
    // else as it is.
    static std::any FromEngineObject(ferrox::Ref<OndraEngine::Object> found);
    // The sound manager's form of an engine clip (null for a null clip).
    static AudioClipRef WrapClip(OndraEngine::AudioClip* clip);
    // The sound manager's form of a listener component.
    static std::shared_ptr<EngineAudioListener> WrapListener(OndraEngine::AudioListener* listener);
};

// Registers AudioPoolDisposer, UpdatePumpBehaviour and the configuration asset in the game's script
// image.
void RegisterSoundManagerClasses(ferrox::Image& image);

// Installs one process-wide ScriptAudioEngine in AudioEngineSlot (again: nothing changes).
void InstallScriptAudioEngine();

} // namespace Vorn::SoundManager
