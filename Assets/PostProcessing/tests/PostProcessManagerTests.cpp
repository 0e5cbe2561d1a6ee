// The post-processing manager on the recording device: screen buffers and camera targets,
// the depth option, attached cameras, configuration blends, pause and resume, the debug view
// and the failures that disable it.
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessProgram.h"
#include "Shaders/Material.h"

#include "HeldScriptObjects.h"
#include "PostProcessTestWorld.h"

using namespace PostProcessing;
using namespace PostProcessingTesting;

namespace {

// Drives a post-processing manager through its callbacks on the recording device and checks its
// buffers, camera targets, configuration and log messages after each step. Most tests share one
// fixture: a configuration with two effects, a camera and a manager that has its references but
// has not been woken. Tests then make the engine's calls by hand in the order Awake, OnEnable,
// Start, Update, and the first Update after Start builds the program and the buffers. Two tests
// add the manager to a game object instead, so that Awake and OnEnable come from the engine.
// Target checks compare the camera's surface handles with those of a texture or of the device's
// back buffer.
class PostProcessManagerTest : public PostProcessWorldTest {
protected:
    void SetUp() override {
        PostProcessWorldTest::SetUp();
        // A fatal failure in the base class only returns from that function, so without this check
        // the lines below would run on a half-built world.
        if (HasFatalFailure())
            return;
        config = ferrox::New<PostProcessConfiguration>();
        // The blend tests depend on this pair: a target must hold settings for both effects to be
        // accepted.
        config->AddComponent<VignettingPostEffectSettings>();
        config->AddComponent<BloomPostEffectSettings>();
        camera = MakeCamera();
        // Made without a game object, so no engine callback reaches it and each test decides how
        // far its start goes.
        manager = ferrox::New<PostProcessManager>();
        manager->composeShader = ScriptShader(compose);
        manager->defaultConfiguration = config.Get();
    }
    void TearDown() override {
        // Both references are dropped while the world is still up, the manager ahead of the
        // configuration it points to.
        manager = nullptr;
        config = nullptr;
        PostProcessWorldTest::TearDown();
    }
    // Awake, enable, start and the first update (which builds everything).
    void Run() {
        manager->Awake(ScriptCamera(camera));
        manager->OnEnable();
        // Update does nothing until Start has been called, so leaving this out would leave the
        // program and the buffers unmade.
        manager->Start();
        // A step of zero seconds is enough to build.
        manager->Update(0.0f);
    }
    bool TargetsTexture(Camera* cam, OndraEngine::RenderTexture* color,
                        OndraEngine::RenderTexture* depth) const {
        return TargetsTexture(cam, NativeRenderTexture(color), NativeRenderTexture(depth));
    }
    // The null checks come first, so a buffer that was not made gives a failed expectation and not
    // a crash. When colour and depth share one buffer, callers pass the same texture twice; with a
    // separate depth texture they pass two.
    bool TargetsTexture(Camera* cam, RenderTexture* color, RenderTexture* depth) const {
        return color != nullptr && depth != nullptr &&
               cam->GetTargetColorBuffer(0) == color->GetColorSurfaceHandle() &&
               cam->GetTargetDepthBuffer() == depth->GetDepthSurfaceHandle();
    }
    static RenderTexture* Native(OndraEngine::RenderTexture* texture) {
        return NativeRenderTexture(texture);
    }
    bool TargetsDisplay(Camera* cam) {
        return cam->GetTargetColorBuffer(0) == device.GetBackBufferColorSurface() &&
               cam->GetTargetDepthBuffer() == device.GetBackBufferDepthSurface();
    }

    ferrox::Ref<PostProcessConfiguration> config;
    Camera* camera = nullptr;
    ferrox::Ref<PostProcessManager> manager;
};

// The screen size is kept by the script class: the run time must be up (the world starts it),
// whichever test of the program runs first.
class PostProcessManagerScreenSize : public PostProcessWorldTest {};

TEST_F(PostProcessManagerScreenSize, CustomSizeIsClampedAndResettable) {
    // Each side is clamped by itself: 8 is raised to the lower limit of 16, and 10000 is cut to
    // the upper limit of 4096.
    PostProcessManager::SetScreenSize(8, 10000);
    int w = 0, h = 0;
    EXPECT_TRUE(PostProcessManager::GetScreenSize(w, h));
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 4096);
    // The size is static and would outlive this test, so it has to be cleared here. The result of
    // GetScreenSize tells whether a custom size is set.
    PostProcessManager::ResetScreenSize();
    EXPECT_FALSE(PostProcessManager::GetScreenSize(w, h));
}

TEST_F(PostProcessManagerTest, TheFirstUpdateMakesTheScreenBufferAndTargetsTheCamera) {
    manager->Awake(ScriptCamera(camera));
    manager->OnEnable();
    manager->Update(0.0f); // not started: nothing
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    manager->Start();
    manager->Update(0.0f);
    ASSERT_NE(manager->postProcessProgram(), nullptr);
    RenderTexture* color = Native(manager->TargetTexture());
    ASSERT_NE(color, nullptr);
    EXPECT_STREQ(color->GetName(), "PostProcessManager color buffer");
    EXPECT_EQ(color->GetWidth(), 960);
    EXPECT_EQ(color->GetHeight(), 640);
    // With the depth option off, the colour buffer carries its own 16-bit depth. That is why there
    // is no depth texture and the camera takes both surfaces from the same one.
    EXPECT_EQ(color->GetDepthFormat(), RenderTexture::DepthFormatFromBits(16));
    EXPECT_EQ(manager->TargetDepthTexture(), nullptr);
    EXPECT_TRUE(TargetsTexture(camera, color, color));
    EXPECT_EQ(manager->CurrentConfiguration(), config.Get());

    // A second camera renders into the same buffers.
    Camera* second = MakeCamera();
    // Attaching after the build redirects the camera at once, with no update in between, and makes
    // no new buffer.
    manager->AttachCameraToPostProcess(ScriptCamera(second));
    EXPECT_EQ(Native(manager->TargetTexture()), color);
    EXPECT_TRUE(TargetsTexture(second, color, color));
    EXPECT_EQ(manager->AttachedCameras().size(), 2u);
    manager->ReleaseCameraFromPostProcess(ScriptCamera(second));
    EXPECT_TRUE(TargetsDisplay(second));
    EXPECT_EQ(manager->AttachedCameras().size(), 1u);

    // After the camera rendered, the program composes the frame into the window.
    device.ClearCalls();
    // The call record was cleared just before, so the draws counted below come from this call
    // alone.
    manager->OnPostRender();
    EXPECT_GE(device.Count("ImmediateEnd"), 1);
}

// Without a custom size the buffers take the main display's rendering size (Display.main, as
// the application layer reports it), and released cameras go back to its buffers.
TEST_F(PostProcessManagerTest, WithoutACustomSizeTheBuffersTakeTheMainDisplaysSize) {
    PostProcessManager::ResetScreenSize();
    // The display's size is set before Run because the buffers take their size when they are
    // built.
    bridge.display.width = 320;
    bridge.display.height = 200;
    int w = 0, h = 0;
    // False means that no custom size is set, yet both values are still filled in, here with 320
    // and 200.
    EXPECT_FALSE(PostProcessManager::GetScreenSize(w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    Run();
    RenderTexture* color = Native(manager->TargetTexture());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetWidth(), 320);
    EXPECT_EQ(color->GetHeight(), 200);
    manager->ReleaseCameraFromPostProcess(ScriptCamera(camera));
    EXPECT_TRUE(TargetsDisplay(camera));
    EXPECT_TRUE(manager->AttachedCameras().empty());
}

TEST_F(PostProcessManagerTest, TheDepthOptionMakesASeparateDepthTextureWhenSupported) {
    // Set before the first update, which is where the manager chooses between one shared buffer
    // and two.
    manager->captureDepth = true;
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = false;
    Run();
    RenderTexture* color = Native(manager->TargetTexture());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(manager->TargetDepthTexture(), nullptr); // not supported: one buffer
    EXPECT_EQ(color->GetDepthFormat(), RenderTexture::DepthFormatFromBits(16));
    EXPECT_TRUE(TargetsTexture(camera, color, color));
    // The first manager lets go of the camera before a second one takes the same camera over.
    manager->Destroy();

    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    auto made = ferrox::New<PostProcessManager>();
    PostProcessManager& supported = *made;
    supported.composeShader = ScriptShader(compose);
    supported.defaultConfiguration = config.Get();
    supported.captureDepth = true;
    supported.Awake(ScriptCamera(camera));
    supported.OnEnable();
    supported.Start();
    supported.Update(0.0f);
    RenderTexture* separateColor = Native(supported.TargetTexture());
    RenderTexture* depth = Native(supported.TargetDepthTexture());
    ASSERT_NE(separateColor, nullptr);
    ASSERT_NE(depth, nullptr);
    EXPECT_STREQ(depth->GetName(), "PostProcessManager depth buffer");
    // Zero depth bits: depth now lives in its own texture, so the colour buffer holds none.
    EXPECT_EQ(separateColor->GetDepthFormat(), RenderTexture::DepthFormatFromBits(0));
    EXPECT_TRUE(TargetsTexture(camera, separateColor, depth));

    // Switching the option off at run time re-makes the buffers at the next update.
    const int before = separateColor->GetInstanceID();
    supported.captureDepth = false;
    supported.Update(0.0f);
    EXPECT_EQ(supported.TargetDepthTexture(), nullptr);
    ASSERT_NE(supported.TargetTexture(), nullptr);
    EXPECT_NE(supported.TargetTexture()->GetInstanceID(), before);
    EXPECT_TRUE(TargetsTexture(camera, supported.TargetTexture(), supported.TargetTexture()));
    supported.Destroy();
}

TEST_F(PostProcessManagerTest, BlendsRunOverTheirTimeAndSwitchToTheTarget) {
    HeldScriptObjects held;
    PostProcessConfiguration& target = held.Make<PostProcessConfiguration>("target");
    target.AddComponent<VignettingPostEffectSettings>().vignetteColor =
        OndraEngine::Vector4(1, 1, 1, 1);
    // Nothing below reads the bloom, but the blend would be refused if the target lacked it.
    target.AddComponent<BloomPostEffectSettings>();
    Run();
    manager->Interpolate(&target, 1.0f);
    ASSERT_TRUE(manager->IsBlending());
    PostProcessConfiguration* clone = manager->CurrentConfiguration();
    // The blend writes into a separate configuration, so the default one keeps its values and can
    // be blended back to later.
    EXPECT_NE(clone, config.Get());
    // Were this call taken, the blend would turn back towards the default over 5 seconds, and the
    // two half-second updates below would not finish it.
    manager->Interpolate(config.Get(), 5.0f); // ignored while blending
    // Half of the one-second blend: red goes from 0 towards 1 and stands at 0 + (1 - 0) * 0.5 =
    // 0.5.
    manager->Update(0.5f);
    auto* halfway =
        static_cast<VignettingPostEffectSettings*>(clone->GetSettings("VignettingPostEffect"));
    EXPECT_FLOAT_EQ(halfway->vignetteColor.r, 0.5f);
    EXPECT_TRUE(manager->IsBlending());
    // The elapsed time reaches 1.0, which ends the blend. From here the target itself is current,
    // no longer the blended copy.
    manager->Update(0.5f);
    EXPECT_FALSE(manager->IsBlending());
    EXPECT_EQ(manager->CurrentConfiguration(), &target);

    // A blend of no time switches at the next update.
    manager->Interpolate(config.Get(), 0.0f);
    manager->Update(0.0f);
    EXPECT_EQ(manager->CurrentConfiguration(), config.Get());
}

TEST_F(PostProcessManagerTest, PauseDestroysAndTheFirstUpdateAfterResumeRebuilds) {
    Run();
    ASSERT_NE(manager->postProcessProgram(), nullptr);
    // Pausing also clears the started state, which is why the update further down builds nothing.
    manager->OnApplicationPause(true);
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    EXPECT_EQ(manager->TargetTexture(), nullptr);
    EXPECT_TRUE(TargetsDisplay(camera));
    EXPECT_FALSE(manager->HasStarted());
    manager->Update(0.0f); // paused: nothing
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    manager->OnApplicationPause(false);
    // Start is not called again by hand: after the resume, one update is enough to rebuild the
    // program and the buffers.
    manager->Update(0.0f);
    EXPECT_NE(manager->postProcessProgram(), nullptr);
    ASSERT_NE(manager->TargetTexture(), nullptr);
    EXPECT_TRUE(TargetsTexture(camera, manager->TargetTexture(), manager->TargetTexture()));

    // Switching the manager off tears down the same things as a pause and gives the camera its
    // display targets back.
    manager->SetEnabled(false);
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    EXPECT_TRUE(TargetsDisplay(camera));
}

TEST_F(PostProcessManagerTest, MissingReferencesAndFailedBuffersDisableTheManager) {
    {
        // This capture ends with its block, so the messages here stay out of the counts made for
        // the buffer failure below.
        EngineLogCapture log;
        auto madeNoShader = ferrox::New<PostProcessManager>();
        PostProcessManager& noShader = *madeNoShader;
        noShader.defaultConfiguration = config.Get();
        // OnEnable checks the references without needing Awake, so no camera is involved.
        noShader.OnEnable();
        EXPECT_FALSE(noShader.IsEnabled());
        EXPECT_EQ(log.Count("PostProcessManager: no compose shader - disabling"), 1);
        // The derived class puts its own name in front of the message, so the expected text
        // differs from the one above.
        auto madeNoConfig = ferrox::New<SceneViewPostProcessManager>();
        SceneViewPostProcessManager& noConfig = *madeNoConfig;
        noConfig.composeShader = ScriptShader(compose);
        noConfig.OnEnable();
        EXPECT_FALSE(noConfig.IsEnabled());
        EXPECT_EQ(log.Count("SceneViewPostProcessManager: no default configuration - disabling"),
                  1);
    }
    EngineLogCapture log;
    // The references are complete this time, so OnEnable passes and the failure shows up in the
    // first update, when the buffers are made.
    device.failColor = true;
    Run();
    EXPECT_EQ(log.Count("PostProcessManager: failed to allocate screen size texture"), 1);
    EXPECT_EQ(log.Count("PostProcessManager: disabling"), 1);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    EXPECT_EQ(manager->TargetTexture(), nullptr);
}

// A separate depth texture that cannot be made fails the camera's targets but keeps the
// colour buffer; the manager then switches itself off.
TEST_F(PostProcessManagerTest, AFailedDepthTextureKeepsTheColourBufferAndDisables) {
    gGraphicsCaps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    // Only textures of the depth format fail, so the colour buffer before it can still be made.
    device.failColorFormat = kRTFormatDepth;
    manager->captureDepth = true;
    manager->Awake(ScriptCamera(camera));
    manager->OnEnable();
    // Read after OnEnable, so that the comparison below covers SetTargetBuffers alone.
    const auto colorBefore = camera->GetTargetColorBuffer(0);
    const auto depthBefore = camera->GetTargetDepthBuffer();
    EngineLogCapture log;
    // The result is false although the colour buffer was made: the camera is given both targets or
    // neither.
    EXPECT_FALSE(manager->SetTargetBuffers(ScriptCamera(camera)));
    EXPECT_EQ(log.CountExact("PostProcessManager: failed to allocate screen size depth texture"),
              1);
    ASSERT_NE(manager->TargetTexture(), nullptr);
    EXPECT_EQ(manager->TargetDepthTexture(), nullptr);
    // The camera keeps its previous targets.
    EXPECT_EQ(camera->GetTargetColorBuffer(0), colorBefore);
    EXPECT_EQ(camera->GetTargetDepthBuffer(), depthBefore);

    // The same failure by the ordinary route: the first update meets it and switches the manager
    // off, and this time the colour buffer goes too.
    manager->Start();
    manager->Update(0.0f);
    EXPECT_EQ(log.CountExact("PostProcessManager: disabling"), 1);
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_EQ(manager->postProcessProgram(), nullptr);
    EXPECT_EQ(manager->TargetTexture(), nullptr);
}

// A blend reads the target's settings of every effect the current configuration holds: a
// target without them is refused with nothing changed, a complete one blends.
TEST_F(PostProcessManagerTest, ABlendTowardsAnIncompleteTargetIsRefused) {
    HeldScriptObjects held;
    PostProcessConfiguration& partial = held.Make<PostProcessConfiguration>("partial");
    partial.AddComponent<VignettingPostEffectSettings>();
    PostProcessConfiguration& complete = held.Make<PostProcessConfiguration>("complete");
    complete.AddComponent<VignettingPostEffectSettings>();
    complete.AddComponent<BloomPostEffectSettings>();
    complete.AddComponent<BlurPostEffectSettings>(); // more than the current holds is fine
    Run();
    // The incomplete target appears with a time of 1 and of 0, since an immediate switch must be
    // refused just like a gradual blend.
    struct Case {
        PostProcessConfiguration* target;
        float time;
        const char* error; // null: accepted
    } cases[] = {
        {nullptr, 1.0f, "PostProcessManager: no target configuration - blend ignored"},
        {&partial, 1.0f,
         "PostProcessManager: target configuration has no BloomPostEffect settings - blend "
         "ignored"},
        {&partial, 0.0f,
         "PostProcessManager: target configuration has no BloomPostEffect settings - blend "
         "ignored"},
        {&complete, 0.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error != nullptr ? c.error : "accepted");
        // Each case starts from the same configuration, so a switch made in one cannot hide a
        // failure in the next.
        manager->SetCurrentConfiguration(config.Get());
        EngineLogCapture log;
        manager->Interpolate(c.target, c.time);
        if (c.error != nullptr) {
            EXPECT_EQ(log.CountExact(c.error), 1);
            EXPECT_FALSE(manager->IsBlending());
            EXPECT_EQ(manager->CurrentConfiguration(), config.Get());
            // Shows that the refused call left nothing waiting that a later update would carry
            // out.
            manager->Update(0.5f);
            EXPECT_EQ(manager->CurrentConfiguration(), config.Get());
            continue;
        }
        EXPECT_TRUE(log.Logs().empty());
        // Even a blend of no time counts as running until the next update makes the switch.
        EXPECT_TRUE(manager->IsBlending());
        manager->Update(0.0f);
        EXPECT_FALSE(manager->IsBlending());
        EXPECT_EQ(manager->CurrentConfiguration(), c.target);
    }
}

// On an object without a camera the engine's Awake finds nothing to process: the error, and
// the component is switched off. The derived manager inherits the callbacks.
TEST_F(PostProcessManagerTest, TheHostedManagerWithoutACameraSwitchesItselfOff) {
    EngineLogCapture log;
    GameObject* go = CreateGameObject("Empty", "Transform", nullptr);
    // AddComponent runs the engine's Awake, so the log capture has to be open already. Both
    // components sit on the same object and are held as the base type, so one loop checks them.
    const ferrox::Ref<PostProcessManager> hosted[] = {
        ScriptGameObject(go)->AddComponent<PostProcessManager>(),
        ScriptGameObject(go)->AddComponent<SceneViewPostProcessManager>()};
    // The loop variable hides the fixture's manager, which plays no part in this test.
    for (const ferrox::Ref<PostProcessManager>& manager : hosted) {
        ASSERT_TRUE(OndraEngine::IsAlive(manager));
        const std::string name = manager->ClassName();
        EXPECT_EQ(log.CountExact(name + ": no camera on the object - disabling"), 1) << name;
        // The component's own switch and the manager's state are checked separately, as the two
        // must agree.
        EXPECT_FALSE(manager->get_enabled()) << name;
        EXPECT_FALSE(manager->IsEnabled()) << name;
        EXPECT_TRUE(manager->AttachedCameras().empty()) << name;
    }
    // The references are missing here too, but no message about them appears: the missing camera
    // stops the manager before that check.
    EXPECT_EQ(log.Count("no compose shader"), 0);
}

// Added to a camera's object before its references are set, the engine's OnEnable finds none
// and the manager switches itself off; with them set, the switch turns it on again.
TEST_F(PostProcessManagerTest, TheHostedManagerWithoutReferencesIsOffUntilSwitchedOn) {
    // Opened before the component is added, because the message comes from within AddComponent.
    EngineLogCapture log;
    ferrox::Ref<PostProcessManager> hosted =
        ScriptCamera(camera)->get_gameObject()->AddComponent<PostProcessManager>();
    ASSERT_TRUE(OndraEngine::IsAlive(hosted));
    EXPECT_EQ(log.Count("PostProcessManager: no compose shader - disabling"), 1);
    EXPECT_FALSE(hosted->get_enabled());
    EXPECT_FALSE(hosted->IsEnabled());
    // Awake has found and attached the camera although the manager is off; the camera's targets
    // are still the display's.
    ASSERT_EQ(hosted->AttachedCameras().size(), 1u);
    EXPECT_EQ(NativeCamera(hosted->AttachedCameras().front().Get()), camera);
    EXPECT_TRUE(TargetsDisplay(camera));
    hosted->composeShader = ScriptShader(compose);
    hosted->defaultConfiguration = config.Get();
    // Both references are in place before this call, which runs the same check in OnEnable that
    // failed before.
    hosted->set_enabled(true);
    EXPECT_TRUE(hosted->IsEnabled());
    // OnEnable already makes the default configuration current, before any Start or Update.
    EXPECT_EQ(hosted->CurrentConfiguration(), config.Get());
    // Still the single message from the first attempt, so switching on logged no second failure.
    EXPECT_EQ(log.Count("disabling"), 1);
}

TEST_F(PostProcessManagerTest, TheDebugOutputDrawsTheDebugViewAndEffectsStartAndStop) {
    Run();
    // Set after the build: the option takes effect at the next composition and needs no update or
    // rebuild.
    manager->debugOutput = PostProcessProgram::DebugOutput::Alpha;
    manager->OnPostRender();
    PostProcessProgram* program = manager->postProcessProgram();
    ASSERT_NE(program->DebugMaterial(), nullptr);
    // Stopping by name reaches two places: the settings in the current configuration, here the
    // default one, and the effect inside the program.
    manager->StopEffectIfExists("BloomPostEffect");
    EXPECT_FALSE(config->GetSettings("BloomPostEffect")->IsEnabled());
    EXPECT_FALSE(program->Effect("BloomPostEffect")->IsVisible());
    // Playing the effect shows it again at once, with no update in between.
    manager->PlayEffectIfExists("BloomPostEffect");
    EXPECT_TRUE(program->Effect("BloomPostEffect")->IsVisible());

    // A post-processed copy of the frame, scaled into any render texture.
    RenderTexture* shot = MakeTexture(96, 64);
    device.ClearCalls();
    manager->RenderScreenshot(ScriptRenderTexture(shot));
    // The destination is still the active render texture after the call, so code that draws next
    // must set its own target.
    EXPECT_EQ(RenderTexture::GetActive(), shot);
    EXPECT_GE(device.Count("ImmediateEnd"), 1);
}

} // namespace
