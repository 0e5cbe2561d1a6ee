// The particle panel over real particle systems with mesh renderers beside them.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "UI/Framework/ScrollViews/UIParticlePanel.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Particles/ParticleSystem.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"

#include <gtest/gtest.h>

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
    // A particle system below the panel with a renderer of its own material.
    ferrox::Ref<OndraEngine::Renderer> System(const char* name) {
        auto child = OndraEngine::GameObject::New(S(name).Get());
        child->get_transform()->SetParent(go->get_transform().Get(), false);
        child->AddComponent<OndraEngine::ParticleSystem>();
        auto renderer = child->AddComponent<OndraEngine::MeshRenderer>();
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

} // namespace TARNWICK_TEST_UNIT
