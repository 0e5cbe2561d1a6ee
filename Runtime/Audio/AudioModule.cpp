/*
 * Plugs audio into the engine as one module: it enters the audio classes in the class registry,
 * offers audio to the player loop and the script behaviours, and registers the hooks that carry
 * audio objects over a restart of the kit. The two service objects have static storage and hold no
 * audio state of their own; they pass each call on to the audio manager, the video textures or the
 * filter handed in. Installing puts their addresses into slots owned by the player and script
 * modules, and uninstalling takes them out again. The hooks search for live objects at the moment
 * they run, so no list of objects is kept here.
 */
#include "Audio/AudioModule.h"

#include "Audio/AudioClip.h"
#include "Audio/AudioCustomFilter.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioReverbZone.h"
#include "Audio/AudioSource.h"
#include "Audio/VideoTexture.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSeams.h"

#include <vector>

namespace {

// The player loop's audio interface over the audio manager; every step does nothing while the
// manager is not loaded.
class AudioPlayerModule final : public PlayerAudioModule {
public:
    // The manager is looked up on each call and no pointer is kept, so it may appear or go away
    // between two steps of the player loop.
    void SetPaused(bool paused) override {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->SetPause(paused);
    }
    void FixedUpdate() override {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->FixedUpdate();
    }
    void Update() override {
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->Update();
    }
    // The three video steps are static calls that do not look up the manager, so they run even
    // while no manager is loaded.
    void UpdateVideoTextures() override { BaseVideoTexture::UpdateVideoTextures(); }
    void PauseVideoTextures() override { BaseVideoTexture::PauseVideoTextures(); }
    void StopVideoTextures() override { BaseVideoTexture::StopVideoTextures(); }
};

AudioPlayerModule g_AudioPlayerModule;

// The script behaviours' audio side: the script filters feeding OnAudioFilterRead; the rest
// goes on to what was installed before.
class AudioBehaviourModules final : public ForwardingScriptBehaviourModules {
public:
    bool HasAudio() override { return true; }
    // The caller owns the filter and gives it back through DestroyAudioCustomFilter. It travels as
    // a void pointer, so the methods below must cast it to exactly AudioCustomFilter.
    void* CreateAudioCustomFilter(FerroxBehaviour& behaviour) override {
        return new AudioCustomFilter(behaviour);
    }
    void DestroyAudioCustomFilter(void* filter) override {
        delete static_cast<AudioCustomFilter*>(filter);
    }
    // Makes the DSP on demand, unlike GetCustomFilterDSP, which only reports what exists. A
    // behaviour that has no filter passes null and gets null back.
    void* GetOrCreateCustomFilterDSP(void* filter) override {
        return filter != nullptr ? static_cast<AudioCustomFilter*>(filter)->GetOrCreateDSP()
                                 : nullptr;
    }
    void* GetCustomFilterDSP(void* filter) override {
        return filter != nullptr ? static_cast<AudioCustomFilter*>(filter)->GetDSP() : nullptr;
    }
    // Asks with GetDSP and not GetOrCreateDSP, so setting the bypass never makes a DSP; with a
    // null filter or no DSP yet the call does nothing.
    void SetAudioFilterBypass(void* filter, bool bypass) override {
        if (filter == nullptr)
            return;
        if (audiokit::DSP* dsp = static_cast<AudioCustomFilter*>(filter)->GetDSP())
            dsp->SetBypass(bypass);
    }
};

AudioBehaviourModules g_BehaviourModules;

// Entered in the module's own order; the registry runs the callbacks by class ID, and a class
// whose base is not yet registered registers that base first.
void RegisterAudioClasses() {
    RegisterClassCallbacks(AudioManager::kClassID, &AudioManager::RegisterClass, nullptr, nullptr,
                           nullptr);
    // The listener and the source are the two classes here that also pass an InitializeClass
    // callback; the others pass only RegisterClass.
    RegisterClassCallbacks(AudioListener::kClassID, &AudioListener::RegisterClass,
                           &AudioListener::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(AudioSource::kClassID, &AudioSource::RegisterClass,
                           &AudioSource::InitializeClass, nullptr, nullptr);
    RegisterClassCallbacks(AudioClip::kClassID, &AudioClip::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(AudioBehaviour::kClassID, &AudioBehaviour::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(AudioReverbFilter::kClassID, &AudioReverbFilter::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(AudioHighPassFilter::kClassID, &AudioHighPassFilter::RegisterClass,
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(AudioChorusFilter::kClassID, &AudioChorusFilter::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(AudioReverbZone::kClassID, &AudioReverbZone::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(AudioEchoFilter::kClassID, &AudioEchoFilter::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(AudioLowPassFilter::kClassID, &AudioLowPassFilter::RegisterClass,
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(AudioDistortionFilter::kClassID, &AudioDistortionFilter::RegisterClass,
                           nullptr, nullptr, nullptr);
    RegisterClassCallbacks(AudioFilter::kClassID, &AudioFilter::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(WebCamTexture::kClassID, &WebCamTexture::RegisterClass, nullptr, nullptr,
                           nullptr);
}

// Install hands back the module that held the slot before, and it becomes the next link of the
// chain: with X installed, next is X, and calls not overridden here go on to X. Must not run twice
// without an uninstall between, or next would point at this same object and forwarding would never
// end.
void InstallAudioServices() {
    PlayerAudioModuleSlot().Install(&g_AudioPlayerModule);
    g_BehaviourModules.next = ScriptBehaviourModulesSlot().Install(&g_BehaviourModules);
}

// A slot is changed only while it still holds this module's object, so a module installed later is
// not pushed out. The player slot is reset, while the script slot gets back the module that was
// there before.
void UninstallAudioServices() {
    if (&PlayerAudioModuleSlot().Get() == &g_AudioPlayerModule)
        PlayerAudioModuleSlot().Reset();
    if (&ScriptBehaviourModulesSlot().Get() == &g_BehaviourModules)
        ScriptBehaviourModulesSlot().Install(g_BehaviourModules.next);
    g_BehaviourModules.next = nullptr;
}

// The clips' kit sounds go with the kit and come back with it.
void InitAudio() {
    // Filters on objects without a source or listener, too: no DSP outlives the kit.
    RegisterAudioKitResourceHooks("filters",
                                  {[] {
                                       // The hooks capture nothing and search when called, so
                                       // objects loaded after InitAudio are covered too. Both
                                       // release and restoration follow the order of registration:
                                       // filters, listeners, zones, sources, clips. The empty
                                       // second function means this entry restores nothing.
                                       std::vector<Object*> filters;
                                       FindObjectsOfClass(AudioFilter::kClassID, &filters, false);
                                       for (Object* filter : filters)
                                           static_cast<AudioFilter*>(filter)->ReleaseDSP();
                                   },
                                   {}});
    RegisterAudioKitResourceHooks(
        "listeners", {[] {
                          std::vector<Object*> listeners;
                          FindObjectsOfClass(AudioListener::kClassID, &listeners, false);
                          for (Object* listener : listeners)
                              static_cast<AudioListener*>(listener)->ReleaseFilters();
                      },
                      [] {
                          std::vector<Object*> listeners;
                          FindObjectsOfClass(AudioListener::kClassID, &listeners, false);
                          for (Object* listener : listeners)
                              static_cast<AudioListener*>(listener)->ApplyFilters();
                      }});
    RegisterAudioKitResourceHooks("zones",
                                  {[] {
                                       std::vector<Object*> zones;
                                       FindObjectsOfClass(AudioReverbZone::kClassID, &zones, false);
                                       for (Object* zone : zones)
                                           static_cast<AudioReverbZone*>(zone)->ReleaseReverb();
                                   },
                                   [] {
                                       // Release covers every zone found, but only zones whose
                                       // node is linked into a list are activated again; an
                                       // unlinked zone stays without its reverb.
                                       std::vector<Object*> zones;
                                       FindObjectsOfClass(AudioReverbZone::kClassID, &zones, false);
                                       for (Object* zone : zones)
                                           if (static_cast<AudioReverbZone*>(zone)->node.IsLinked())
                                               static_cast<AudioReverbZone*>(zone)->Activate();
                                   }});
    RegisterAudioKitResourceHooks(
        "sources", {[] {
                        std::vector<Object*> sources;
                        FindObjectsOfClass(AudioSource::kClassID, &sources, false);
                        for (Object* source : sources)
                            static_cast<AudioSource*>(source)->Cleanup();
                    },
                    [] {
                        // Restoring runs the normal load path on sources that are already loaded,
                        // so AudioSource::AwakeFromLoad has to stand being called more than once
                        // on the same object.
                        std::vector<Object*> sources;
                        FindObjectsOfClass(AudioSource::kClassID, &sources, false);
                        for (Object* source : sources)
                            static_cast<AudioSource*>(source)->AwakeFromLoad(kDefaultAwakeFromLoad);
                    }});
    RegisterAudioKitResourceHooks("clips",
                                  {[] {
                                       // Registered after the sources so that on release each
                                       // source has run its Cleanup before the sounds of the clips
                                       // go.
                                       std::vector<Object*> clips;
                                       FindObjectsOfClass(AudioClip::kClassID, &clips, false);
                                       for (Object* clip : clips)
                                           static_cast<AudioClip*>(clip)->ReleaseSounds();
                                   },
                                   [] {
                                       std::vector<Object*> clips;
                                       FindObjectsOfClass(AudioClip::kClassID, &clips, false);
                                       for (Object* clip : clips)
                                           static_cast<AudioClip*>(clip)->Reload();
                                   }});
}

// Drops the hooks, so that a later InitAudio does not enter them a second time.
void ShutdownAudio() {
    ClearAudioKitResourceHooks();
}

// Both modules own a slot that InstallAudioServices fills. The entries are accessor functions and
// not module objects, so this table does not depend on the order in which files initialize their
// globals.
const EngineModuleAccessor kNeeds[] = {&PlayerModule, &FerroxModule};

// Designated initializers must keep the order in which EngineModule declares its fields.
const EngineModule kAudioModule{
    .name = "Audio",
    .needs = kNeeds,
    .registerClasses = &RegisterAudioClasses,
    .installServices = &InstallAudioServices,
    .uninstallServices = &UninstallAudioServices,
    .init = &InitAudio,
    .shutdown = &ShutdownAudio,
};

} // namespace

// The one name here with external linkage; the reference stays valid for the whole run because the
// module is a static object.
const EngineModule& AudioModule() {
    return kAudioModule;
}
