// What the sound manager needs of the engine's audio: engine objects carrying one audio
// source, made under a named parent, filter components, the listener's position, scene-bound
// objects and the built-in resources (clips by resource path). ScriptAudioEngine implements it
// over the engine's script audio classes; InstallScriptAudioEngine puts it in the slot. Without
// one, sources exist but never play and no resource is found.
#pragma once

#include "seams/ServiceSlot.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vorn::SoundManager {

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

// An engine audio clip: its name and the engine's own clip (none for a stand-in).
struct AudioClip {
    std::string name;
    std::shared_ptr<const void> engine;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

enum class AudioFilterKind { LowPass, HighPass };

// An engine low-pass or high-pass filter component on a source's object.
class EngineAudioFilter {
public:
    virtual ~EngineAudioFilter() = default;
    virtual bool Exists() const = 0;
    virtual void set_cutoffFrequency(float hz) = 0;
    virtual void set_resonanceQ(float q) = 0;
    // Destroys the component at once.
    virtual void Destroy() = 0;
};

// One engine object with its audio source. Volume is clamped by the engine to 0..1.
class EngineAudioSource {
public:
    virtual ~EngineAudioSource() = default;
    virtual bool Exists() const = 0;
    virtual float volume() const = 0;
    virtual void set_volume(float value) = 0;
    virtual float pitch() const = 0;
    virtual void set_pitch(float value) = 0;
    virtual AudioClipRef clip() const = 0;
    virtual void set_clip(AudioClipRef clip) = 0;
    virtual bool loop() const = 0;
    virtual void set_loop(bool value) = 0;
    virtual bool bypassEffects() const = 0;
    virtual void set_bypassEffects(bool value) = 0;
    virtual bool isPlaying() const = 0;
    virtual Vector3 position() const = 0;
    virtual void set_position(Vector3 value) = 0;
    // The 3D settings (an engine without spatial sound may ignore them).
    virtual void set_dopplerLevel(float) {}
    virtual void set_rolloffMode(int) {}
    virtual void set_minDistance(float) {}
    virtual void set_panLevel(float) {}
    virtual void set_spread(float) {}
    virtual void set_maxDistance(float) {}
    // Adds a filter component to the source's object; none when the engine has no filters.
    virtual std::unique_ptr<EngineAudioFilter> AddFilter(AudioFilterKind) { return nullptr; }
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Destroys the engine object at once.
    virtual void Destroy() = 0;
};

// An engine audio listener component.
class EngineAudioListener {
public:
    virtual ~EngineAudioListener() = default;
    virtual void set_enabled(bool value) = 0;
};

// An engine object bound to the current scene: destroyed (and its destroy message sent) when
// the scene unloads.
class SceneObject {
public:
    virtual ~SceneObject() = default;
    virtual bool Exists() const = 0;
};

// The engine's messages the sound manager's pump takes: each frame, after a scene has loaded,
// and at a pause (true) or resume (false) of the application.
struct PumpMessages {
    std::function<void()> update;
    std::function<void()> levelLoaded;
    std::function<void(bool)> pause;
};

class AudioEngine {
public:
    virtual ~AudioEngine() = default;
    // The engine's real time since start-up in seconds (a headless run's virtual clock); none
    // without an engine.
    virtual std::optional<float> RealtimeSinceStartup() { return std::nullopt; }
    // A new engine object `name`, kept across scene loads, whose behaviour passes the engine's
    // messages on. Without an engine nothing is made: the pump is then driven by hand.
    virtual void CreatePumpObject(const std::string&, PumpMessages) {}
    // A scene-bound object whose destruction calls `onDestroy`. Without an engine it is never
    // destroyed.
    virtual std::shared_ptr<SceneObject> CreateSceneObject(const std::string& name,
                                                           std::function<void()> onDestroy);
    // The built-in resource at `resourcePath` (inside the resources folder, without its
    // extension): a clip as an AudioClipRef, the manager's configuration as a
    // shared_ptr<SoundManagerConfigurationData>, another object as the engine holds it; empty
    // when nothing is there or the object is destroyed.
    virtual std::any LoadResource(const std::string&) { return {}; }
    // The world position of the scene's first audio listener; none without one.
    virtual std::optional<Vector3> ListenerPosition() { return std::nullopt; }
    // Destroys at once the object at the '/'-separated `path` when it has no child left (a
    // pool's object once its sources are gone; another pool of the same name keeps it).
    virtual void DestroyHolderIfEmpty(const std::string&) {}
    // A new engine object `name` (under the object `parent` when not empty, kept across scene
    // loads) with one audio source.
    virtual std::unique_ptr<EngineAudioSource> CreateSource(const std::string& name,
                                                            const std::string& parent) = 0;
};

class NullAudioEngine final : public AudioEngine {
public:
    std::unique_ptr<EngineAudioSource> CreateSource(const std::string&,
                                                    const std::string&) override;
};

ServiceSlot<AudioEngine>& AudioEngineSlot();

} // namespace Vorn::SoundManager
