// The audio listener over the kit's no-sound output: the attributes it hands the kit as
// listener 0 (velocity from the step's time, zero just after it is enabled, orientation), the
// step each velocity update mode updates in, and its game object's filters put on the
// effects group as they are added.
#include "Audio/AudioFilters.h"
#include "Audio/AudioListener.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioModule.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Component.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/Quaternion.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/EngineWorld.h"
#include "Time/TimeManager.h"
#include "Time/TimeModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

// A stand-in for the physics module's rigid body (class 54): the audio side only asks whether a
// game object has one.
class TestBody final : public Component {
public:
    static constexpr int kClassID = 54;
    TestBody(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        ::RegisterClass(kClassID, ClassID_Component, "Rigidbody", sizeof(TestBody),
                        &ProduceObject<TestBody>, false);
    }
};

class AudioListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetVirtualDrivers({});
        EngineWorldOptions options;
        options.modules = {&AudioModule(), &TimeModule()};
        options.registerClasses = [] {
            // The base first: the class callbacks register theirs only later.
            if (FindClassRecord(ClassID_Component) == nullptr)
                Component::RegisterClass();
            TestBody::RegisterClass();
        };
        options.init = [] {
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [] {
            Object* time = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(time);
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        m_Manager = static_cast<AudioManager*>(CreateObjectFromClassID(
            AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerInContext(kAudioManager, m_Manager);
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(m_Manager->GetFMODSystem(), nullptr);
        GetTimeManager().SetTime(1.0);
    }
    void TearDown() override {
        // Newest first: a child goes before the parent that would take it along.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
        SetManagerInContext(kAudioManager, nullptr);
        DestroySingleObject(m_Manager);
        m_World.reset();
        ClearVirtualDrivers();
    }
    // A game object with a transform and the components named, every behaviour enabled.
    GameObject& NewObject(const char* first, const char* second = nullptr) {
        GameObject* go = CreateGameObject("object", "Transform", first, second, nullptr);
        m_Objects.push_back(go);
        for (int i = 0; i < go->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<Behaviour*>(go->GetComponentAtIndex(i)))
                behaviour->SetEnabled(true);
        return *go;
    }
    static Transform& TransformOf(GameObject& go) {
        return *static_cast<Transform*>(go.GetTransformComponent());
    }
    static AudioListener& ListenerOf(GameObject& go) {
        return *static_cast<AudioListener*>(go.QueryComponentOfClass(AudioListener::kClassID));
    }
    // One frame of `seconds`: the frame clock moves, then the manager's frame update.
    void Frame(double seconds) {
        TimeManager& time = GetTimeManager();
        time.SetTime(time.GetCurTime() + seconds);
        m_Manager->Update();
    }
    struct Attributes {
        Vector position, velocity, forward, up;
    };
    Attributes Kit() const {
        Attributes a;
        EXPECT_EQ(m_Manager->GetFMODSystem()->Get3DListenerAttributes(0, &a.position, &a.velocity,
                                                                      &a.forward, &a.up),
                  kOK);
        return a;
    }
    std::vector<DSP*> EffectsChain() const {
        std::vector<DSP*> chain;
        ChannelGroup* group = m_Manager->GetChannelGroup_FX_IgnoreVolume();
        int count = 0;
        EXPECT_EQ(group->GetNumDSPs(&count), kOK);
        for (int i = 0; i < count; ++i) {
            DSP* dsp = nullptr;
            EXPECT_EQ(group->GetDSP(i, &dsp), kOK);
            chain.push_back(dsp);
        }
        return chain;
    }

    std::unique_ptr<EngineWorld> m_World;
    AudioManager* m_Manager = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(AudioListenerTest, VelocityIsTheMoveOverTheFrameAndZeroJustAfterEnabling) {
    GameObject& go = NewObject("AudioListener");
    AudioListener& listener = ListenerOf(go);
    listener.SetEnabled(false);
    TransformOf(go).SetPosition(Vector3f(3, 0, 0)); // moved while disabled: no velocity from it
    listener.SetEnabled(true);
    Frame(0.02);
    Attributes a = Kit();
    EXPECT_FLOAT_EQ(a.position.x, 3.0f);
    EXPECT_FLOAT_EQ(a.velocity.x, 0.0f);

    TransformOf(go).SetPosition(Vector3f(3.5f, 0, 0));
    Frame(0.02);
    a = Kit();
    EXPECT_FLOAT_EQ(a.position.x, 3.5f);
    EXPECT_NEAR(a.velocity.x, 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a.velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(a.velocity.z, 0.0f);
    // Without a rigid body above it the listener resolved to the frame step.
    EXPECT_EQ(listener.GetVelocityUpdateMode(), 2);
}

TEST_F(AudioListenerTest, OrientationIsTheRotatedUpAndForward) {
    GameObject& go = NewObject("AudioListener");
    // A quarter turn about y: forward (0, 0, 1) becomes (1, 0, 0).
    const float h = std::sqrt(0.5f);
    TransformOf(go).SetRotation(Quaternionf(0, h, 0, h));
    Frame(0.02);
    const Attributes a = Kit();
    EXPECT_NEAR(a.forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(a.forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(a.up.y, 1.0f, 1e-5f);
}

TEST_F(AudioListenerTest, AFixedModeListenerUpdatesInTheFixedStepOnly) {
    GameObject& go = NewObject("AudioListener");
    AudioListener& listener = ListenerOf(go);
    listener.SetVelocityUpdateMode(1);
    TransformOf(go).SetPosition(Vector3f(0, 2, 0));
    Frame(0.02);
    EXPECT_FLOAT_EQ(Kit().position.y, 0.0f); // the frame update left the kit alone
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(Kit().position.y, 2.0f);
}

TEST_F(AudioListenerTest, UnderARigidBodyTheAutomaticModeIsTheFixedStep) {
    GameObject& parent = NewObject("Rigidbody");
    GameObject& ear = NewObject("AudioListener");
    TransformOf(ear).SetParent(&TransformOf(parent));
    AudioListener& listener = ListenerOf(ear);
    TransformOf(parent).SetPosition(Vector3f(0, 5, 0));
    Frame(0.02);
    EXPECT_EQ(listener.GetVelocityUpdateMode(), 1);
    EXPECT_FLOAT_EQ(Kit().position.y, 0.0f) << "no frame update under a body";
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(Kit().position.y, 5.0f);
}

TEST_F(AudioListenerTest, ADynamicModeListenerIgnoresTheFixedStep) {
    GameObject& go = NewObject("AudioListener");
    ListenerOf(go).SetVelocityUpdateMode(2);
    TransformOf(go).SetPosition(Vector3f(0, 0, 4));
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(Kit().position.z, 0.0f);
    Frame(0.02);
    EXPECT_FLOAT_EQ(Kit().position.z, 4.0f);
}

TEST_F(AudioListenerTest, WithSeveralListenersTheLastUpdatedWins) {
    GameObject& first = NewObject("AudioListener");
    GameObject& second = NewObject("AudioListener");
    TransformOf(first).SetPosition(Vector3f(1, 0, 0));
    TransformOf(second).SetPosition(Vector3f(2, 0, 0));
    Frame(0.02);
    // Both send listener 0 in the order they were enabled: the second's place stands.
    EXPECT_FLOAT_EQ(Kit().position.x, 2.0f);
    ListenerOf(second).SetEnabled(false);
    Frame(0.02);
    EXPECT_FLOAT_EQ(Kit().position.x, 1.0f);
}

TEST_F(AudioListenerTest, FiltersGoOnTheEffectsGroupInComponentOrderAndAsTheyAreAdded) {
    GameObject& go = NewObject("AudioListener", "AudioEchoFilter");
    auto* echo = static_cast<AudioFilter*>(go.QueryComponentOfClass(AudioEchoFilter::kClassID));
    std::vector<DSP*> chain = EffectsChain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0], echo->GetDSPIfExists());

    std::string error;
    auto* lowpass =
        static_cast<AudioFilter*>(AddComponent(go, AudioLowPassFilter::kClassID, nullptr, &error));
    ASSERT_NE(lowpass, nullptr) << error;
    chain = EffectsChain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0], echo->GetDSPIfExists());
    EXPECT_EQ(chain[1], lowpass->GetDSPIfExists());
    EXPECT_NE(chain[1], nullptr);
}

} // namespace
