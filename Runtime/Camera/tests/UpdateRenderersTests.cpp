// Renderers are refreshed for the cameras only after the particle jobs of the frame are done.

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/EditorExtension.h"
#include "Core/BaseObject/GameObject.h"
#include "Player/PlayerSeams.h"
#include "Scene/AddComponent.h"
#include "Scene/Renderer/Renderer.h"
#include "Testing/EngineWorld.h"
#include "UnitBoxRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes, at each wait for the particle jobs, whether the watched renderer was registered yet.
class WatchingParticles final : public NullPlayerParticleModule {
public:
    Renderer* watched = nullptr;
    // Holds one entry per SyncJobs call, in call order. The value -2 marks a wait that came before
    // a renderer was being watched, which keeps it apart from -1, the handle of a renderer that is
    // not registered yet.
    std::vector<int> handlesAtSync;
    void SyncJobs() override {
        handlesAtSync.push_back(watched != nullptr ? watched->GetSceneHandle() : -2);
    }
};

class UpdateRenderersTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule()};
        options.registerClasses = [] {
            // Base classes are registered before the classes derived from them; UnitBoxRenderer
            // names Renderer's class ID as its parent.
            EditorExtension::RegisterClass();
            Component::RegisterClass();
            Renderer::RegisterClass();
            UnitBoxRenderer::RegisterClass();
        };
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override { m_World.reset(); }
    Renderer* MakeRenderer(const char* name) {
        GameObject* go = CreateGameObject(name, "Transform", "UnitBoxRenderer", nullptr);
        return static_cast<Renderer*>(go->QueryComponentExactClass(UnitBoxRenderer::kClassID));
    }

private:
    std::unique_ptr<EngineWorld> m_World;
};

TEST_F(UpdateRenderersTest, TheParticleJobsAreWaitedForBeforeRenderersRegister) {
    // Declared before the scoped install, so it is destroyed after it and the slot does not refer
    // to a dead object.
    WatchingParticles particles;
    ScopedServiceInstall<PlayerParticleModule> installed(PlayerParticleModuleSlot(), particles);
    particles.watched = MakeRenderer("box");
    ASSERT_NE(particles.watched, nullptr);
    ASSERT_EQ(particles.watched->GetSceneHandle(), -1);
    UpdateAllRenderers();
    // Comparing the whole vector checks two things: there was exactly one wait, and the renderer
    // still had handle -1 when it happened.
    EXPECT_EQ(particles.handlesAtSync, std::vector<int>{-1});
    EXPECT_NE(particles.watched->GetSceneHandle(), -1);
}

TEST_F(UpdateRenderersTest, AScriptRenderWaitsForTheParticleJobsFirst) {
    WatchingParticles particles;
    ScopedServiceInstall<PlayerParticleModule> installed(PlayerParticleModuleSlot(), particles);
    GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
    auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
    ASSERT_NE(camera, nullptr);
    // Must be set before Render, otherwise the first wait would record -2 instead of the handle.
    particles.watched = MakeRenderer("box");
    camera->Render(kRenderFlagSetRenderTarget, 0, std::string());
    ASSERT_FALSE(particles.handlesAtSync.empty());
    // Only the first wait is compared, so a render may wait again later, after the renderer has
    // its handle.
    EXPECT_EQ(particles.handlesAtSync.front(), -1);
    EXPECT_NE(particles.watched->GetSceneHandle(), -1);
}

} // namespace
