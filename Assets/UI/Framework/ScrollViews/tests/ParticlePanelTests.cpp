// The particle panel over real particle systems with mesh renderers beside them.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "UI/Framework/ScrollViews/UIParticlePanel.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Particles/ParticleSystem.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"

#include <gtest/gtest.h>

#include <vector>

namespace TARNWICK_TEST_UNIT {

class ParticlePanelTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        if (!GetScriptMapper())
            SetManagerInContext(kScriptMapper,
                                CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID));
        if (!OndraEngine::Shader::Find(S("Tests/Particles").Get()))
            GetScriptMapper()->AddShader(CreateObjectOfClass<::Shader>(::Shader::kClassID),
                                         "Tests/Particles");
        go = OndraEngine::GameObject::New(S("Panel").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // A particle system below the panel, its renderer (the one the system brings) given a
    // material of its own.
    ferrox::Ref<OndraEngine::Renderer> System(const char* name) {
        auto child = OndraEngine::GameObject::New(S(name).Get());
        child->get_transform()->SetParent(go->get_transform().Get(), false);
        child->AddComponent<OndraEngine::ParticleSystem>();
        auto renderer = child->GetComponent<OndraEngine::Renderer>();
        renderer->set_sharedMaterial(
            OndraEngine::Material::New(OndraEngine::Shader::Find(S("Tests/Particles").Get()).Get())
                .Get());
        return renderer;
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

TEST_F(ParticlePanelTest, ItTakesOneQueueSlotAndGivesItToItsParticleMaterials) {
    auto panel = go->AddComponent<UIParticlePanel>();
    auto first = System("Sparks");
    auto hidden = System("Smoke");
    hidden->get_gameObject()->SetActive(false);
    ASSERT_TRUE(OndraEngine::IsAlive(first->get_material()));
    std::int32_t queue = 3000;
    panel->RefreshSelf(&queue);
    EXPECT_EQ(queue, 3001);
    EXPECT_EQ(panel->startingRenderQueue, 3000);
    EXPECT_EQ(first->get_material()->get_renderQueue(), 3000);
    EXPECT_EQ(hidden->get_material()->get_renderQueue(), 3000); // inactive ones count too
    // The materials are collected once: a later system keeps its own queue.
    auto later = System("Late");
    const std::int32_t laterQueue = later->get_material()->get_renderQueue();
    queue = 3005;
    panel->RefreshSelf(&queue);
    EXPECT_EQ(queue, 3006);
    EXPECT_EQ(first->get_material()->get_renderQueue(), 3005);
    EXPECT_EQ(later->get_material()->get_renderQueue(), laterQueue);
}

// The panels' queue numbering gives the particle panel its slot between the panels drawn before
// and after it, and it keeps its place among its depth's panels though its queue moves.
TEST_F(ParticlePanelTest, ThePanelsNumberingGivesItTheSlotBetweenItsNeighbours) {
    auto material =
        OndraEngine::Material::New(OndraEngine::Shader::Find(S("Tests/Particles").Get()).Get());
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
    // A kit panel of the depth with one texture widget: one draw call.
    auto kitPanel = [&](const char* name, std::int32_t depth) {
        auto object = OndraEngine::GameObject::New(S(name).Get());
        made.push_back(object);
        auto panel = object->AddComponent<UIPanel>();
        panel->set_depth(depth);
        auto child = OndraEngine::GameObject::New(S("Face").Get());
        child->get_transform()->SetParent(object->get_transform().Get(), false);
        auto face = child->AddComponent<UITexture>();
        face->set_material(material);
        face->SetDimensions(8, 8);
        return panel;
    };
    auto before = kitPanel("Before", 0);
    auto particles = go->AddComponent<UIParticlePanel>();
    particles->set_depth(1);
    auto sparks = System("Sparks");
    auto sameDepth = kitPanel("SameDepth", 1); // made after the particle panel: drawn after it
    auto after = kitPanel("After", 2);
    const auto frame = [&] {
        before->LateUpdate();
        particles->LateUpdate();
        sameDepth->LateUpdate();
        after->LateUpdate();
    };
    frame();
    ASSERT_EQ(before->get_drawCallCount(), 1);
    ASSERT_EQ(sameDepth->get_drawCallCount(), 1);
    ASSERT_EQ(after->get_drawCallCount(), 1);
    EXPECT_EQ(before->GetDrawCall(0)->get_renderQueue(), 3000);
    EXPECT_EQ(particles->startingRenderQueue, 3001);
    EXPECT_EQ(sparks->get_material()->get_renderQueue(), 3001);
    EXPECT_EQ(sameDepth->GetDrawCall(0)->get_renderQueue(), 3002);
    EXPECT_EQ(after->GetDrawCall(0)->get_renderQueue(), 3003);
    // A change of order numbers again; the particle panel stays before the panel of its depth.
    before->set_depth(3);
    frame();
    EXPECT_EQ(sparks->get_material()->get_renderQueue(), 3000);
    EXPECT_EQ(sameDepth->GetDrawCall(0)->get_renderQueue(), 3001);
    EXPECT_EQ(after->GetDrawCall(0)->get_renderQueue(), 3002);
    EXPECT_EQ(before->GetDrawCall(0)->get_renderQueue(), 3003);
    for (const auto& object : made)
        OndraEngine::Object::DestroyImmediate(object.Get());
}

} // namespace TARNWICK_TEST_UNIT
