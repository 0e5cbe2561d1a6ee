// The motion blur's capture component on the recording device: objects without a renderer,
// rigid objects drawn with the capture material (their previous transform in "_PREV_MVP")
// between the two calls around the velocity render, skinned objects drawn as a frozen copy.
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/SkinnedMeshRenderer.h"
#include "PostProcessing/Effects/MotionBlurCapture.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "engine-api/Meshes/Renderers.h"

#include "PostProcessTestWorld.h"

#include <cstring>

using namespace PostProcessing;
using namespace PostProcessingTesting;

namespace {

// Drives the capture component through its script interface and checks the results on the native
// renderer and material. The helpers convert between the two sides.
class MotionBlurCaptureTest : public PostProcessWorldTest {
protected:
    // Each call makes a new material with its own instance ID, so the tests can tell which
    // material sits in which slot.
    Ondra::Material* Plain() { return Ondra::Material::CreateMaterial(*compose, 0); }
    // Copies the values out of the property sheet. A property that was never set gives an empty
    // list, which cannot equal an expected matrix of 16 values, so a missing property fails the
    // comparison instead of crashing.
    static std::vector<float> Matrix(Ondra::Material& m, const char* name) {
        int count = 0;
        const float* values = m.GetProperties()->FindArray(PropertyID(name), count);
        return values != nullptr ? std::vector<float>(values, values + count)
                                 : std::vector<float>{};
    }
    // The order matters: a is applied after b. With a scaling by 2 and b moving by (1, 2, 3), the
    // product moves by (2, 4, 6); the other way round it would still move by (1, 2, 3).
    static std::vector<float> Times(const Matrix4x4f& a, const Matrix4x4f& b) {
        Matrix4x4f out = a;
        out *= b;
        return std::vector<float>(out.m_Data, out.m_Data + 16);
    }
    // The same matrix as the script side's value (both store columns first).
    static OndraEngine::Matrix4x4 Script(const Matrix4x4f& m) {
        OndraEngine::Matrix4x4 out{};
        // The two matrix types are unrelated classes, so the bytes are copied rather than the
        // pointer cast.
        std::memcpy(&out, m.m_Data, sizeof(out));
        return out;
    }
    static Ondra::Material* Capture(const MotionBlurPostEffectCaptureVelocityHelper& capture) {
        return NativeMaterial(capture.CaptureMaterial());
    }
    static Renderer* Frozen(const MotionBlurPostEffectCaptureVelocityHelper& capture) {
        return NativeObject<Renderer>(capture.FrozenRenderer(), Renderer::kClassID);
    }
};

TEST_F(MotionBlurCaptureTest, AnObjectWithoutARendererIsIgnored) {
    GameObject* go = CreateGameObject("Crate", "Transform", nullptr);
    auto made = ferrox::New<MotionBlurPostEffectCaptureVelocityHelper>();
    MotionBlurPostEffectCaptureVelocityHelper& capture = *made;
    // The component is made without a host here, so the test calls the callbacks itself, Awake
    // before OnEnable.
    capture.Awake(ScriptGameObject(go));
    // Capturing starts after Awake, so the single message counted below must come from OnEnable.
    EngineLogCapture log;
    capture.OnEnable();
    EXPECT_EQ(log.Count("MotionBlurPostEffectCaptureVelocityHelper: Crate ignored for motion blur "
                        "- does not have a renderer"),
              1);
    EXPECT_FALSE(capture.IsEnabled());
    // The list is static and shared by all capture components, so an entry left behind would also
    // be seen outside this test.
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());
}

// Hosted by the engine: adding the component runs its Awake and OnEnable (registered, with its
// material; without a renderer the warning, and the component switches itself off), and its
// switch runs OnDisable (unregistered).
TEST_F(MotionBlurCaptureTest, TheEngineRunsTheCallbacksOfTheHostedComponent) {
    using Helper = MotionBlurPostEffectCaptureVelocityHelper;
    // Capturing has to start before the component is added, since Awake and OnEnable run inside
    // AddComponent.
    EngineLogCapture log;
    GameObject* crate = CreateGameObject("Crate", "Transform", nullptr);
    ferrox::Ref<Helper> ignored = ScriptGameObject(crate)->AddComponent<Helper>();
    // The component only switches itself off; it is not destroyed, so the caller's reference stays
    // usable.
    ASSERT_TRUE(OndraEngine::IsAlive(ignored));
    EXPECT_EQ(log.Count("MotionBlurPostEffectCaptureVelocityHelper: Crate ignored for motion blur "
                        "- does not have a renderer"),
              1);
    EXPECT_FALSE(ignored->get_enabled());
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());

    GameObject* go = CreateGameObject("Agent", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    ferrox::Ref<Helper> capture = ScriptGameObject(go)->AddComponent<Helper>();
    ASSERT_TRUE(OndraEngine::IsAlive(capture));
    EXPECT_TRUE(capture->IsEnabled());
    ASSERT_EQ(MotionBlurPostEffect::BlurredObjects().size(), 1u);
    EXPECT_EQ(MotionBlurPostEffect::BlurredObjects().front(), capture.Get());
    ASSERT_NE(Capture(*capture), nullptr);
    // OnDisable runs before set_enabled returns, so its effects can be checked on the next lines:
    // the component is unregistered and its material is gone.
    capture->set_enabled(false);
    EXPECT_FALSE(capture->IsEnabled());
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());
    EXPECT_EQ(capture->CaptureMaterial(), nullptr);
    capture->set_enabled(true);
    // Enabling again must add exactly one entry; a leftover from the first time would make it two.
    EXPECT_EQ(MotionBlurPostEffect::BlurredObjects().size(), 1u);
    // The component is still enabled when it is destroyed. Destruction has to unregister it as
    // well, or the static list would keep a pointer to a dead component.
    OndraEngine::Object::DestroyImmediate(capture.Get());
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());
}

TEST_F(MotionBlurCaptureTest, ARigidObjectDrawsWithItsCaptureMaterialOnlyAroundTheRender) {
    GameObject* go = CreateGameObject("Agent", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    auto* renderer = static_cast<Renderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    Ondra::Material* a = Plain();
    Ondra::Material* b = Plain();
    // Two slots with different materials show which of them is swapped and whether both come back
    // afterwards.
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(a->GetInstanceID(), 0);
    renderer->SetMaterial(b->GetInstanceID(), 1);
    auto& transform = *static_cast<Transform*>(go->GetTransformComponent());
    // A position away from the origin makes the object's matrix differ from the identity, so a
    // wrong multiplication order would show.
    transform.SetPosition(Vector3f(1, 2, 3));

    auto made = ferrox::New<MotionBlurPostEffectCaptureVelocityHelper>();
    MotionBlurPostEffectCaptureVelocityHelper& capture = *made;
    capture.Awake(ScriptGameObject(go));
    capture.OnEnable();
    ASSERT_TRUE(capture.IsEnabled());
    EXPECT_FALSE(capture.Skinning());
    ASSERT_EQ(MotionBlurPostEffect::BlurredObjects().size(), 1u);
    Ondra::Material* material = Capture(capture);
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(
        material->GetName(),
        "Agent [Capture Velocity Field Material] MotionBlurPostEffectCaptureVelocityHelper");
    EXPECT_EQ(
        material->GetShader(),
        FindShaderByName(MotionBlurPostEffectCaptureVelocityHelper::MOTION_BLUR_DUMMY_SHADER));

    // The previous view stays the identity while the previous view-projection scales by 2, so the
    // two material properties expect different matrices and a mix-up fails.
    Matrix4x4f prevV, prevVP;
    prevV.SetIdentity();
    prevVP.SetIdentity();
    prevVP.Scale(Vector3f(2, 2, 2));
    OndraEngine::Matrix4x4 scriptV = Script(prevV), scriptVP = Script(prevVP);
    // A copy of the matrix at the first position. It is used again after the object has moved, as
    // the expected previous transform.
    Matrix4x4f now;
    transform.GetLocalToWorldMatrix(now);
    capture.PreMotionRender(scriptV, scriptVP);
    // The first capture: the current transform stands for the previous one.
    EXPECT_EQ(Matrix(*material, "_PREV_MVP"), Times(prevVP, now));
    EXPECT_EQ(Matrix(*material, "_PREV_MV"), Times(prevV, now));
    // The capture material in the first slot only: the second sub-mesh keeps its own material.
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(renderer->GetMaterial(0), material->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1), b->GetInstanceID());
    // Must follow each PreMotionRender: it puts the object's own material back into the first
    // slot, without which the object would go on being drawn with the capture material.
    capture.PostMotionRender();
    EXPECT_EQ(renderer->GetMaterialCount(), 2);
    EXPECT_EQ(renderer->GetMaterial(0), a->GetInstanceID());
    EXPECT_EQ(renderer->GetMaterial(1), b->GetInstanceID());

    // The next capture uses the transform of the previous one.
    transform.SetPosition(Vector3f(4, 5, 6));
    capture.PreMotionRender(scriptV, scriptVP);
    // The object now stands at (4, 5, 6), but the matrix must still be built from (1, 2, 3): the
    // product moves by (2, 4, 6), not by (8, 10, 12).
    EXPECT_EQ(Matrix(*material, "_PREV_MVP"), Times(prevVP, now));
    capture.PostMotionRender();

    // The ID is saved first because the material is destroyed in OnDisable and its pointer must
    // not be used after that. Looking the ID up then proves that the material is gone.
    const int materialID = material->GetInstanceID();
    capture.OnDisable();
    EXPECT_TRUE(MotionBlurPostEffect::BlurredObjects().empty());
    EXPECT_EQ(FindObjectByInstanceIDNoLock(materialID), nullptr);
}

TEST_F(MotionBlurCaptureTest, ASkinnedObjectIsReplacedByItsFrozenCopyDuringTheRender) {
    GameObject* go = CreateGameObject("Runner", "Transform", "SkinnedMeshRenderer", nullptr);
    auto* renderer =
        static_cast<Renderer*>(go->QueryComponentExactClass(SkinnedMeshRenderer::kClassID));
    auto made = ferrox::New<MotionBlurPostEffectCaptureVelocityHelper>();
    MotionBlurPostEffectCaptureVelocityHelper& capture = *made;
    capture.Awake(ScriptGameObject(go));
    capture.OnEnable();
    // Nothing is configured for this: the component picks the frozen-copy path because the object
    // has a skinned renderer.
    ASSERT_TRUE(capture.Skinning());
    Renderer* frozen = Frozen(capture);
    ASSERT_NE(frozen, nullptr);
    EXPECT_STREQ(frozen->GetGameObjectPtr()->GetName(),
                 "Runner [frozen] MotionBlurPostEffectCaptureVelocityHelper");
    // The copy is a helper object made at run time, so it must neither appear in the hierarchy nor
    // be saved with a scene.
    EXPECT_EQ(frozen->GetGameObjectPtr()->GetHideFlags(), unsigned(kHideAndDontSave));
    ASSERT_NE(capture.FrozenMesh(), nullptr);
    EXPECT_EQ(ferrox::ToUtf8(capture.FrozenMesh()->get_name().Get()),
              "Runner [frozen Mesh] MotionBlurPostEffectCaptureVelocityHelper");
    // The copy wears the capture material from the start. On this path the renderers are switched
    // instead of the materials.
    EXPECT_EQ(frozen->GetMaterial(0), capture.CaptureMaterial()->GetInstanceID());
    // Outside the velocity render only the original may be enabled, or the object would be drawn
    // twice.
    EXPECT_FALSE(frozen->GetEnabled());
    EXPECT_TRUE(renderer->GetEnabled());

    Matrix4x4f identity;
    identity.SetIdentity();
    // The previous matrices do not matter here, as the test looks only at the enabled states and
    // the position, so identities are enough.
    OndraEngine::Matrix4x4 scriptIdentity = Script(identity);
    static_cast<Transform*>(go->GetTransformComponent())->SetPosition(Vector3f(1, 2, 3));
    capture.PreMotionRender(scriptIdentity, scriptIdentity);
    EXPECT_FALSE(renderer->GetEnabled());
    EXPECT_TRUE(frozen->GetEnabled());
    // The frozen copy stands where the object stands.
    const Vector3f at =
        static_cast<Transform*>(frozen->GetGameObjectPtr()->GetTransformComponent())->GetPosition();
    EXPECT_EQ((std::vector<float>{at.x, at.y, at.z}), (std::vector<float>{1, 2, 3}));
    capture.PostMotionRender();
    EXPECT_TRUE(renderer->GetEnabled());
    EXPECT_FALSE(frozen->GetEnabled());

    // As with the material of a rigid object, the ID is taken before OnDisable destroys the copy's
    // game object.
    const int frozenID = frozen->GetGameObjectPtr()->GetInstanceID();
    capture.OnDisable();
    EXPECT_FALSE(capture.Skinning());
    EXPECT_EQ(FindObjectByInstanceIDNoLock(frozenID), nullptr);
}

// CopyVertex is a static function on plain values, so this test needs neither a world nor the
// fixture.
TEST(MotionBlurCaptureVertex, CopiesThePositionAndKeepsW) {
    // Starting with w at 1 and the rest at 0 shows both halves of the rule: x, y and z are
    // overwritten, while w would differ if it were cleared.
    OndraEngine::Vector4 tangent(0, 0, 0, 1);
    MotionBlurPostEffectCaptureVelocityHelper::CopyVertex(tangent, OndraEngine::Vector3(1, 2, 3));
    EXPECT_EQ((std::vector<float>{tangent.x, tangent.y, tangent.z, tangent.w}),
              (std::vector<float>{1, 2, 3, 1}));
}

} // namespace
