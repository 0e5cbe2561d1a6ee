// The OpenGL ES 2.0 device's state shadow and render targets on Mesa.

#include "GLES20TestSupport.h"

#include "GfxDevice/GLES/GLESDeviceTypes.h"

namespace {

using StateTest = GLES20DeviceTest;

GLint GetInt(GLenum name) {
    GLint value = 0;
    gGL.glGetIntegerv(name, &value);
    return value;
}

// After each scripted operation, GL's state equals the device's shadow.
void ExpectShadowMatchesGL(const GLESDeviceState& s) {
    // A negative field holds nothing to compare, so its check is skipped; a step that makes the
    // shadow forget its values passes here rather than fails.
    if (s.blendEnabled >= 0) {
        EXPECT_EQ(gGL.glIsEnabled(GL_BLEND), s.blendEnabled == 1);
    }
    // The factors are compared with blending on and not otherwise, since GL ignores them while it
    // is off.
    if (s.blendEnabled == 1) {
        EXPECT_EQ(GetInt(GL_BLEND_SRC_RGB), s.blendSrc);
        EXPECT_EQ(GetInt(GL_BLEND_DST_RGB), s.blendDst);
        EXPECT_EQ(GetInt(GL_BLEND_SRC_ALPHA), s.blendSrcAlpha);
        EXPECT_EQ(GetInt(GL_BLEND_DST_ALPHA), s.blendDstAlpha);
    }
    if (s.colorMask >= 0) {
        GLboolean mask[4] = {};
        gGL.glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        // Red is 8, green 4, blue 2 and alpha 1, so the write mask 14 used below stands for colour
        // without alpha.
        EXPECT_EQ((mask[0] ? 8 : 0) | (mask[1] ? 4 : 0) | (mask[2] ? 2 : 0) | (mask[3] ? 1 : 0),
                  s.colorMask);
    }
    if (s.depthTest >= 0) {
        EXPECT_EQ(gGL.glIsEnabled(GL_DEPTH_TEST), s.depthTest == 1);
    }
    if (s.depthFunc >= 0) {
        EXPECT_EQ(GetInt(GL_DEPTH_FUNC), s.depthFunc);
    }
    if (s.depthWrite >= 0) {
        GLboolean write = GL_FALSE;
        gGL.glGetBooleanv(GL_DEPTH_WRITEMASK, &write);
        EXPECT_EQ(write == GL_TRUE, s.depthWrite == 1);
    }
    if (s.cullMode >= 0) {
        // 0 turns culling off, 2 culls back faces and a remaining value front faces. The face is
        // compared just while culling is on.
        EXPECT_EQ(gGL.glIsEnabled(GL_CULL_FACE), s.cullMode != 0);
        if (s.cullMode != 0) {
            EXPECT_EQ(GetInt(GL_CULL_FACE_MODE), s.cullMode == 2 ? GL_BACK : GL_FRONT);
        }
    }
    if (s.scissorEnabled >= 0) {
        EXPECT_EQ(gGL.glIsEnabled(GL_SCISSOR_TEST), s.scissorEnabled == 1);
    }
    // -1000 marks an offset that is not known. A negative factor can be a real offset, so the test
    // for a negative value used above would not do here.
    if (s.polygonOffsetFactor != -1000.0f) {
        GLfloat factor = 0, units = 0;
        gGL.glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        gGL.glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        EXPECT_EQ(factor, s.polygonOffsetFactor);
        EXPECT_EQ(units, s.polygonOffsetUnits);
    }
    // Two reversals cancel out: with both flags false or both true the front is clockwise, with
    // one of them true it is counter-clockwise. This check has no unknown state, so it must hold
    // even right after InvalidateState.
    EXPECT_EQ(GetInt(GL_FRONT_FACE), s.userBackface == s.worldFlip ? GL_CW : GL_CCW);
}

TEST_F(StateTest, ShadowEqualsGLAfterEachOperation) {
    GfxBlendState alphaBlend;
    alphaBlend.srcBlend = alphaBlend.srcBlendAlpha = 5;  // source alpha
    alphaBlend.dstBlend = alphaBlend.dstBlendAlpha = 10; // one minus source alpha
    alphaBlend.renderTargetWriteMask = 14;
    GfxBlendState opaque;
    GfxDepthState lessNoWrite;
    lessNoWrite.depthWrite = 0;
    lessNoWrite.depthFunc = 2;
    GfxDepthState always;
    always.depthFunc = 8;
    GfxRasterState front;
    front.cullMode = 1;
    front.depthBias = 2.0f;
    front.slopeScaledDepthBias = 1.0f;
    GfxRasterState none;
    none.cullMode = 0;
    // Each step starts from the state the one before left, so the order matters. The second blend,
    // depth and raster states replace what the first ones set, and user backface and world flip
    // come one after the other, which takes the winding through both values.
    const std::function<void()> steps[] = {
        [&] { device->SetBlendState(device->CreateBlendState(alphaBlend), 0.0f); },
        [&] { device->SetDepthState(device->CreateDepthState(lessNoWrite)); },
        [&] { device->SetRasterState(device->CreateRasterState(front)); },
        [&] { device->SetUserBackfaceMode(true); },
        [&] { device->SetWorldTransformType(0, true); },
        [&] { device->SetScissorRect(1, 1, 4, 4); },
        [&] { device->SetBlendState(device->CreateBlendState(opaque), 0.0f); },
        [&] { device->SetDepthState(device->CreateDepthState(always)); },
        [&] { device->SetRasterState(device->CreateRasterState(none)); },
        [&] { device->DisableScissor(); },
        [&] {
            const float color[4] = {0, 0, 0, 1};
            // glClear obeys the scissor box and the colour and depth write masks, so a clear may
            // have to change state first; the shadow must follow.
            device->Clear(7, color, 1.0f, 0);
        },
        [&] { device->InvalidateState(); },
    };
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(index++);
        step();
        ExpectShadowMatchesGL(device->State());
    }
}

TEST_F(StateTest, RepeatedStateMakesNoCalls) {
    GfxBlendState alphaBlend;
    alphaBlend.srcBlend = alphaBlend.srcBlendAlpha = 5;
    alphaBlend.dstBlend = alphaBlend.dstBlendAlpha = 10;
    DeviceBlendState* blend = device->CreateBlendState(alphaBlend);
    EXPECT_EQ(blend, device->CreateBlendState(alphaBlend)); // one object per description
    GfxDepthState depthDesc;
    DeviceDepthState* depth = device->CreateDepthState(depthDesc);
    // Set once before counting begins, so the calls needed for the first change are not in the
    // totals.
    device->SetBlendState(blend, 0.5f);
    device->SetDepthState(depth);
    GLCallCounter::Get().Install();
    device->SetBlendState(blend, 0.5f);
    device->SetDepthState(depth);
    device->SetBlendState(blend, 0.25f); // only the alpha test is re-evaluated
    EXPECT_EQ(GLCallCounter::Get().Count("glBlendFuncSeparate"), 0);
    EXPECT_EQ(GLCallCounter::Get().Count("glColorMask"), 0);
    EXPECT_EQ(GLCallCounter::Get().Count("glEnable"), 0);
    EXPECT_EQ(GLCallCounter::Get().Count("glDepthFunc"), 0);
}

TEST_F(StateTest, ClearReadsBackOnDisplayAndFourBitTarget) {
    const float color[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    device->Clear(1, color, 1.0f, 0);
    // 0.5 * 255 = 127.5 is stored as 128 and 0.25 * 255 = 63.75 as 64.
    EXPECT_EQ(DisplayPixel(3, 3), (std::array<int, 4>{255, 128, 64, 255}));

    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle target =
        device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 2, 5 /* ARGB4444 */, 0);
    ASSERT_NE(target, nullptr);
    device->SetRenderTargets(1, &target, nullptr, 0, -1);
    device->Clear(1, color, 1.0f, 0);
    // Four bits hold 0 to 15: 0.5 * 15 = 7.5 is stored as 8 and 0.25 * 15 = 3.75 as 4. Widened to
    // eight bits by a factor of 17 they read 136 and 68.
    EXPECT_EQ(BoundPixel(2, 2), (std::array<int, 4>{255, 136, 68, 255}));
    device->SetRenderTargets(1, nullptr, nullptr, 0, -1);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    // The screen is made the target again before the surface goes, because destroying an active
    // one logs a warning.
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(target);
    EXPECT_EQ(target, nullptr);
}

// The default render-texture format follows the current colour target, but never a depth
// format: a depth texture's colour surface is no format to create colour textures with.
TEST_F(StateTest, DefaultRenderTextureFormatIsNeverADepthFormat) {
    const TextureID colorTexture = device->CreateTextureID();
    RenderSurfaceHandle color =
        device->CreateRenderColorSurface(colorTexture, 8, 8, 1, 0, 2, 5 /* ARGB4444 */, 0);
    const TextureID depthTexture = device->CreateTextureID();
    RenderSurfaceHandle depthColor =
        device->CreateRenderColorSurface(depthTexture, 8, 8, 1, 0, 2, 1 /* Depth */, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depthColor, nullptr);
    // Taken while the screen is the target, as the value to which the depth case below must fall
    // back.
    const int screen = device->GetDefaultRTFormat();
    device->SetRenderTargets(1, &color, nullptr, 0, -1);
    EXPECT_EQ(device->GetDefaultRTFormat(), 5);
    device->SetRenderTargets(1, &depthColor, nullptr, 0, -1);
    EXPECT_EQ(device->GetDefaultRTFormat(), screen);
    // Its texture holds no colour image, so nothing is attached as colour.
    device->BindPendingRenderTarget();
    // Starts at -1, so a failed query cannot pass for GL_NONE, which is 0.
    GLint attached = -1;
    gGL.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &attached);
    EXPECT_EQ(attached, GL_NONE);
    EXPECT_NE(device->GetDefaultHDRRTFormat(), 1);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depthColor);
}

TEST_F(StateTest, TargetsBindLazilyWithOneFramebufferPerSet) {
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle target = device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 2, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    const float black[4] = {0, 0, 0, 1};
    // Settles the screen's own binding before counting starts, so that the binds counted later
    // belong to the new set.
    device->Clear(1, black, 1.0f, 0);
    GLCallCounter::Get().Install();
    // This just records the set; GL hears of it at the next clear, draw or explicit bind.
    device->SetRenderTargets(1, &target, depth, 0, -1);
    EXPECT_EQ(GLCallCounter::Get().Count("glBindFramebuffer"), 0) << "no bind before the draw";
    device->Clear(3, black, 1.0f, 0);
    EXPECT_EQ(GLCallCounter::Get().Count("glBindFramebuffer"), 2); // made, then bound
    // Taken once the set's framebuffer exists. The six switches between screen and target that
    // follow must then create nothing: the size stays the same and glGenFramebuffers is still at
    // 1.
    const int framebuffers = device->FramebufferCacheSize();
    for (int round = 0; round < 3; ++round) {
        device->SetRenderTargets(1, &back, backDepth, 0, -1);
        device->Clear(1, black, 1.0f, 0);
        device->SetRenderTargets(1, &target, depth, 0, -1);
        device->Clear(1, black, 1.0f, 0);
    }
    EXPECT_EQ(device->FramebufferCacheSize(), framebuffers);
    EXPECT_EQ(GLCallCounter::Get().Count("glGenFramebuffers"), 1);
    // The same set again is no change.
    const int changes = device->GetFrameStats().counterBlockA[kStatRenderTargetChanges];
    device->SetRenderTargets(1, &target, depth, 0, -1);
    EXPECT_EQ(device->GetFrameStats().counterBlockA[kStatRenderTargetChanges], changes);
    // One target is set, yet index 1 answers it too.
    EXPECT_EQ(device->GetActiveRenderColorSurface(1), target);
    // Destroying the active target warns and goes back to the screen.
    EngineLogCapture log;
    device->DestroyRenderSurface(target);
    EXPECT_EQ(log.Count("Destroying active render texture"), 1);
    EXPECT_EQ(device->GetActiveRenderColorSurface(0), back);
    device->DestroyRenderSurface(depth);
}

TEST_F(StateTest, DiscardedTargetIsClearedOnReentry) {
    ASSERT_TRUE(gGraphicsCaps.hasDiscardFramebuffer);
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle target = device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 2, 0, 0);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device->GetBackBufferDepthSurface();
    const float red[4] = {1, 0, 0, 1};
    device->SetRenderTargets(1, &target, nullptr, 0, -1);
    device->Clear(1, red, 1.0f, 0);
    // Shows that red really arrived, so the black expected at the end is the work of the discard
    // and not of a failed clear.
    EXPECT_EQ(BoundPixel(1, 1), (std::array<int, 4>{255, 0, 0, 255}));
    device->DiscardContents(target);
    device->SetRenderTargets(1, &back, backDepth, 0, -1);
    // With no flags set nothing is cleared, but the pending change of target is still carried out;
    // without it the target would be left and re-entered with no bind in between.
    device->Clear(0, red, 1.0f, 0); // binds the screen
    device->SetRenderTargets(1, &target, nullptr, 0, -1);
    // Binding is enough to trigger the clear: no Clear call follows before the read.
    device->BindPendingRenderTarget();
    EXPECT_EQ(BoundPixel(1, 1), (std::array<int, 4>{0, 0, 0, 255}));
    device->SetRenderTargets(1, &back, backDepth, 0, -1);
    device->DestroyRenderSurface(target);
}

TEST_F(StateTest, CubeFaceBeyondFiveAttachesNegativeZ) {
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle cube = device->CreateRenderColorSurface(texture, 8, 8, 1, 0, 4, 0, 0);
    ASSERT_NE(cube, nullptr);
    // Faces run from 0 to 5 in GL's order, +X, -X, +Y, -Y, +Z, -Z, so 7 is out of range and must
    // end at the last one rather than at an invalid enum.
    device->SetRenderTargets(1, &cube, nullptr, 0, 7);
    device->BindPendingRenderTarget();
    GLint face = 0;
    gGL.glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE,
                                              &face);
    EXPECT_EQ(face, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, -1);
    device->DestroyRenderSurface(cube);
}

TEST_F(StateTest, TextureCombinersNeedAttributes) {
    TextureStageDesc envs[6];
    // With 8 attributes six stages are too many and two are few enough; the refusal is a handle
    // without an object.
    gGraphicsCaps.maxVertexAttributes = 8;
    TextureCombinersHandle handle = device->CreateTextureCombiners(6, envs, nullptr, true, false);
    EXPECT_EQ(handle.object, nullptr);
    handle = device->CreateTextureCombiners(2, envs, nullptr, true, false);
    EXPECT_NE(handle.object, nullptr);
    device->DeleteTextureCombiners(handle);
    EXPECT_EQ(handle.object, nullptr);
}

TEST_F(StateTest, TextureCombinersCarryTheirWordsAndResolveColoursFromTheSheet) {
    FastPropertyName tint, strength, mainTex;
    tint.Init("_CombinerTint");
    strength.Init("_CombinerStrength");
    mainTex.Init("_CombinerTex");
    PropertySheet sheet;
    sheet.SetVectorByValue(tint.index, 0.25f, 0.5f, 0.75f, 1.0f);
    sheet.SetFloat(strength.index, 0.125f);
    TexEnv env;
    env.textureID = 77;
    env.dimension = kTexDim2D;
    sheet.SetTexEnv(mainTex.index, env);

    TextureStageDesc stages[2];
    // Stage 0: a colour property; stage 1: constants with one float property component.
    stages[0].textureName = mainTex.index;
    stages[0].colorCombiner = 0x02000101u; // texture * previous, doubled
    stages[0].alphaCombiner = 0x01050004u;
    // A name on the whole colour takes all four components from one vector property; stage 1 names
    // a property for y alone and gives the others as plain values.
    stages[0].constantColor.name = tint.index;
    stages[0].hasConstantColor = true;
    stages[1].colorCombiner = 0x01010000u;
    stages[1].alphaCombiner = 0x01010000u;
    stages[1].constantColor.x.value = 1.0f;
    stages[1].constantColor.y.name = strength.index;
    stages[1].constantColor.z.value = 0.0f;
    stages[1].constantColor.w.value = 0.5f;
    stages[1].hasConstantColor = true;
    TextureCombinersHandle handle = device->CreateTextureCombiners(2, stages, &sheet, true, false);
    ASSERT_NE(handle.object, nullptr);
    // The device keeps its own copy of the stages.
    stages[0].colorCombiner = 0;

    // The stage words come from the device's copy, though the caller's first one is now 0, while
    // the colours are read from the sheet passed here.
    device->SetTextureCombiners(handle, &sheet);
    const GLESDeviceState& s = device->State();
    EXPECT_EQ(s.activeUnitCount, 2);
    EXPECT_EQ(s.units[0].colorCombiner, 0x02000101u);
    EXPECT_EQ(s.units[0].alphaCombiner, 0x01050004u);
    EXPECT_EQ(s.units[1].colorCombiner, 0x01010000u);
    const float expected0[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const float expected1[4] = {1.0f, 0.125f, 0.0f, 0.5f};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(s.units[0].color[c], expected0[c]) << c;
        EXPECT_EQ(s.units[1].color[c], expected1[c]) << c;
    }
    // A later change of the material's value shows on the next set.
    sheet.SetVectorByValue(tint.index, 1.0f, 0.0f, 0.0f, 1.0f);
    // Colours are looked up at each set and not fixed at creation: with the same handle, red goes
    // from 0.25 to 1 and green from 0.5 to 0.
    device->SetTextureCombiners(handle, &sheet);
    EXPECT_EQ(device->State().units[0].color[0], 1.0f);
    EXPECT_EQ(device->State().units[0].color[1], 0.0f);
    device->DeleteTextureCombiners(handle);
    ExpectShadowMatchesGL(device->State());
}

TEST_F(StateTest, DisableLightsZeroesTheRest) {
    GfxVertexLight light{};
    light.color = Vector4f(1, 1, 1, 1);
    light.type = 1;
    for (int i = 0; i < 4; ++i)
        device->SetLight(i, light);
    // The argument is the number of lights kept: light 0 stays, and 1 to 3 must lose the colour
    // they were given above. A shader that reads all the entries would otherwise still be lit by
    // them.
    device->DisableLights(1);
    EXPECT_EQ(device->State().lightCount, 1);
    for (int i = 1; i < 4; ++i) {
        const Vector4f& color =
            device->GetBuiltinParamValues().GetVectorParam(kShaderVecLightColor0 + i);
        EXPECT_EQ(color.x + color.y + color.z + color.w, 0.0f);
    }
    EngineLogCapture log;
    // The pixel pointer is null, so the call has to report the missing support before it reads any
    // data.
    device->UploadTexture3D(1, nullptr, 0, 1, 1, 1, 4, 1, 0);
    EXPECT_EQ(log.Count("3D textures are not supported by OpenGLES!"), 1);
}

// OpenGL ES 2.0 has no 3D textures: the unit records one, binds nothing and stays usable.
TEST_F(StateTest, A3DTextureIsRecordedButNotBound) {
    const TextureID texture = device->CreateTextureID();
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    // The device finds GL names through its own texture ids, so the name made here is registered
    // before SetTexture uses the id.
    GfxDeviceGLES20::SetGLTextureName(texture, name);
    GLCallCounter::Get().Install();
    device->SetTexture(kShaderFragment, 1, 1, texture, 3, 0.0f);
    EXPECT_EQ(GLCallCounter::Get().Count("glBindTexture"), 0);
    EXPECT_EQ(device->State().units[1].texture, name);
    EXPECT_EQ(device->State().units[1].dimension, 3);
    // The count is the highest unit in use plus one, so using unit 1 gives 2.
    EXPECT_EQ(device->State().activeUnitCount, 2);
    EXPECT_EQ(GetInt(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    // The same name as a 2D texture on that unit is bound.
    device->SetTexture(kShaderFragment, 1, 1, texture, 2, 0.0f);
    // Unit 1 already records this name, but under dimension 3. Comparing names alone would take it
    // for bound and skip the bind, so the dimension has to count as well.
    EXPECT_EQ(GLCallCounter::Get().Count("glBindTexture"), 1);
    EXPECT_EQ(GetInt(GL_TEXTURE_BINDING_2D), GLint(name));
    // The unit lets go of the name before GL deletes it; GL may hand the same number out again,
    // and a record of it would then pass for a texture already bound.
    device->SetTexture(kShaderFragment, 1, 1, 0, 2, 0.0f);
    gGL.glDeleteTextures(1, &name);
}

} // namespace

namespace {

TEST_F(StateTest, GrabCopiesTheTargetAndResolveChecksItsSurfaces) {
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    device->Clear(1, color, 1.0f, 0);
    const TextureID texture = device->CreateTextureID();
    RenderSurfaceHandle grab = device->CreateRenderColorSurface(texture, 4, 4, 1, 0, 2, 0, 0);
    ASSERT_NE(grab, nullptr);
    device->GrabIntoRenderTexture(grab, nullptr, 2, 2, 4, 4);
    // Read the texture through a framebuffer of our own.
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               GfxDeviceGLES20::GLTextureName(texture), 0);
    EXPECT_EQ(BoundPixel(1, 1), (std::array<int, 4>{0, 255, 0, 255}));
    // Direct binds go past the device, so the display's framebuffer is put back by hand and
    // InvalidateState makes the shadow forget what it assumed.
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, display.Framebuffer());
    gGL.glDeleteFramebuffers(1, &framebuffer);
    device->InvalidateState();

    EngineLogCapture log;
    device->ResolveColorSurface(nullptr, grab);
    EXPECT_EQ(log.Count("RenderTexture: Resolving NULL buffers."), 1);
    // A source without a render buffer has nothing to resolve either.
    device->ResolveColorSurface(grab, grab);
    EXPECT_EQ(log.Count("RenderTexture: Resolving NULL buffers."), 2);
    // Created without a texture, the depth surface gets past the check for a missing buffer and
    // fails on its kind instead.
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 4, 4, 1, 2, 1, 0);
    device->ResolveColorSurface(depth, grab);
    EXPECT_EQ(log.Count("RenderTexture: Resolving non-color surfaces."), 1);
    device->DestroyRenderSurface(depth);
    device->DestroyRenderSurface(grab);
    // Unsupported formats give no surface.
    EXPECT_EQ(device->CreateRenderColorSurface(device->CreateTextureID(), 4, 4, 1, 0, 2, 31, 0),
              nullptr);
}

} // namespace
