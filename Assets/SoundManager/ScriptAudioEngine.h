// The sound manager's audio engine over the engine's script audio classes: each source is a
// game object with an AudioSource (under a parent object kept across scene loads), filters
// are AudioLowPassFilter / AudioHighPassFilter components, the listener is the scene's first
// AudioListener. Install it with InstallScriptAudioEngine at start-up; clips reach it wrapped
// by WrapClip.
#pragma once

#include "SoundManager/AudioEngine.h"

namespace OndraEngine {
class AudioClip;
class AudioListener;
} // namespace OndraEngine

namespace Vorn::SoundManager {

class ScriptAudioEngine final : public AudioEngine {
public:
    std::optional<Vector3> ListenerPosition() override;
    std::unique_ptr<EngineAudioSource> CreateSource(const std::string& name,
                                                    const std::string& parent) override;

    // The sound manager's form of an engine clip (null for a null clip).
    static AudioClipRef WrapClip(OndraEngine::AudioClip* clip);
    // The sound manager's form of a listener component.
    static std::shared_ptr<EngineAudioListener> WrapListener(OndraEngine::AudioListener* listener);
};

// Installs one process-wide ScriptAudioEngine in AudioEngineSlot (again: nothing changes).
void InstallScriptAudioEngine();

} // namespace Vorn::SoundManager
