// The sound manager's audio engine over the engine's script audio classes, end to end: the
// real "OndraEngine" image over the audio bodies, sources on game objects playing into the
// audio kit's pulled output.
#include "Audio/AudioClip.h"
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Audio/AudioSource.h"
#include "Audio/ScriptBindings/AudioBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "SoundManager/ScriptAudioEngine.h"
#include "Testing/EngineWorld.h"
#include "engine-api/Audio/AudioClip.h"
#include "engine-api/Audio/AudioFilters.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Vorn::SoundManager;

class ScriptAudioEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
    void SetUp() override {
        audiokit::SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&FerroxModule(), &ScriptBindingsModule(), &AudioModule(),
                           &AudioBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(world->IsBooted());
        RegisterInternalCallsAndModules();
        audio = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        audio->Reset();
        SetManagerInContext(kAudioManager, audio);
        audio->AwakeFromLoad(kDefaultAwakeFromLoad);
        manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        previous = AudioEngineSlot().Install(nullptr);
        InstallScriptAudioEngine();
    }
    void TearDown() override {
        AudioEngineSlot().Install(previous);
        for (GameObject* go : objects)
            DestroyObjectHighLevel(go);
        for (::AudioClip* clip : clips)
            DestroySingleObject(clip);
        DestroySingleObject(manager);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(audio);
        world.reset();
        audiokit::ClearVirtualDrivers();
    }
    // A mono clip at the mixer's rate holding 0.5.
    ::AudioClip& Clip() {
        const int rate = audio->GetOutputSampleRate(), frames = rate;
        std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0,  0, 0, 0, 'W', 'A', 'V', 'E',
                                         'f', 'm', 't', ' ', 16, 0, 0, 0, 3,   0,   1,   0};
        auto put32 = [&](std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                wav.push_back(std::uint8_t(v >> (8 * k)));
        };
        put32(std::uint32_t(rate));
        put32(std::uint32_t(rate) * 4);
        wav.insert(wav.end(), {4, 0, 32, 0, 'd', 'a', 't', 'a'});
        put32(std::uint32_t(frames) * 4);
        const float value = 0.5f;
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < frames; ++i)
            put32(bits);
        auto* clip = static_cast<::AudioClip*>(CreateObjectFromClassID(
            ::AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->Reset();
        clip->SetName("tone");
        EXPECT_TRUE(clip->InitFromMemory(wav.data(), wav.size(), false, false, 0, false, 0, 0));
        clips.push_back(clip);
        return *clip;
    }
    template <class Script, class Native> static ferrox::Ref<Script> Wrap(Native* native) {
        return ferrox::Ref<Script>(static_cast<Script*>(
            static_cast<System::Object*>(GetScriptingWrapperForObject(native))));
    }

    std::unique_ptr<EngineWorld> world;
    AudioManager* audio = nullptr;
    FerroxManager* manager = nullptr;
    AudioEngine* previous = nullptr;
    std::vector<GameObject*> objects;
    std::vector<::AudioClip*> clips;
};

TEST_F(ScriptAudioEngineTest, SourcesAreGameObjectsUnderTheirParentAndPlayTheirClips) {
    std::unique_ptr<EngineAudioSource> source =
        AudioEngineSlot().Get().CreateSource("fx", "Sounds");
    ASSERT_TRUE(source->Exists());
    GameObject* parent = static_cast<GameObject*>(ScriptingObjectToObject(
        OndraEngine::GameObject::Find(ferrox::NewString("Sounds").Get()).Get(), 0));
    ASSERT_NE(parent, nullptr);
    auto* parentTransform = static_cast<Transform*>(parent->GetTransformComponent());
    ASSERT_EQ(parentTransform->GetChildCount(), 1);
    GameObject* object = parentTransform->GetChild(0)->GetGameObjectPtr();
    EXPECT_STREQ(object->GetName(), "fx");
    auto* native =
        static_cast<::AudioSource*>(object->QueryComponentOfClass(::AudioSource::kClassID));
    ASSERT_NE(native, nullptr);
    native->SetEnabled(true);

    // A second source reuses the parent.
    std::unique_ptr<EngineAudioSource> second =
        AudioEngineSlot().Get().CreateSource("fx2", "Sounds");
    EXPECT_EQ(parentTransform->GetChildCount(), 2);

    source->set_volume(1.5f);
    EXPECT_EQ(source->volume(), 1.0f) << "the engine clamps";
    source->set_pitch(1.25f);
    EXPECT_EQ(native->GetPitch(), 1.25f);
    source->set_spread(400);
    EXPECT_EQ(native->GetSpread(), 360.0f);
    source->set_position({1, 2, 3});
    EXPECT_EQ(source->position(), (Vector3{1, 2, 3}));

    ::AudioClip& clip = Clip();
    AudioClipRef wrapped = ScriptAudioEngine::WrapClip(Wrap<OndraEngine::AudioClip>(&clip).Get());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->name, "tone");
    source->set_clip(wrapped);
    EXPECT_EQ(native->GetAudioClip(), &clip);
    EXPECT_EQ(source->clip(), wrapped);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    std::vector<float> out(2 * 64);
    audio->GetFMODSystem()->PullOutput(out.data(), 64);
    EXPECT_GT(out[0], 0.0f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();

    // Filters are components on the source's object.
    std::unique_ptr<EngineAudioFilter> low = source->AddFilter(AudioFilterKind::LowPass);
    ASSERT_NE(low, nullptr);
    low->set_cutoffFrequency(800);
    low->set_resonanceQ(2);
    auto* lowNative = static_cast<::AudioLowPassFilter*>(
        object->QueryComponentExactClass(::AudioLowPassFilter::kClassID));
    ASSERT_NE(lowNative, nullptr);
    EXPECT_EQ(lowNative->GetCutoffFrequency(), 800.0f);
    EXPECT_EQ(lowNative->GetLowpassResonanceQ(), 2.0f);
    low->Destroy();
    EXPECT_FALSE(low->Exists());

    source->Destroy();
    EXPECT_FALSE(source->Exists());
    second->Destroy();
    objects.push_back(parent);
}

TEST_F(ScriptAudioEngineTest, TheListenerIsFoundAndEnabled) {
    EXPECT_FALSE(AudioEngineSlot().Get().ListenerPosition().has_value());
    GameObject* go = CreateGameObject("ears", "Transform", "AudioListener", nullptr);
    objects.push_back(go);
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(4, 5, 6));
    auto position = AudioEngineSlot().Get().ListenerPosition();
    ASSERT_TRUE(position.has_value());
    EXPECT_EQ(*position, (Vector3{4, 5, 6}));

    auto* native =
        static_cast<::AudioListener*>(go->QueryComponentOfClass(::AudioListener::kClassID));
    native->SetEnabled(false);
    auto listener = ScriptAudioEngine::WrapListener(Wrap<OndraEngine::AudioListener>(native).Get());
    listener->set_enabled(true);
    EXPECT_TRUE(native->GetEnabled());
}

} // namespace
