// The device interface's base behaviour on the recording device, frame statistics, the
// built-in parameter tables and channel assignments, and device creation.

#include "Core/Files/CommandLine.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxResourceServices.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "GfxDevice/VertexBuffer.h"
#include "Testing/LogCapture.h"
#include "Time/TimeSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <thread>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace {

// The identity reads the same in row or column order, so tests using it do not depend on the
// matrix layout.
const float kIdentityM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Pins the platform services the device reads.
struct FakePlatform : NullGfxPlatformServices {
    // Code 2 maps to renderer 8 in the creation tests. A test sets these fields before it calls
    // the code that reads them.
    int api = 2;
    int processors = 1;
    int memoryMB = 1024;
    // Counts the present callbacks, which lets a test prove that PresentFrame on a device reaches
    // the platform.
    int presents = 0;
    int GetRenderingAPI() override { return api; }
    int GetProcessorCount() override { return processors; }
    int GetSystemMemoryMB() override { return memoryMB; }
    void PresentFrameCallback() override { ++presents; }
};

// The clock source is a plain function without arguments, so the time it reports has to live
// outside it, where a test can move it by hand.
double g_FakeNow = 0.0;
double FakeNow() {
    return g_FakeNow;
}

TEST(GfxDeviceBase, InvertProjectionTwiceChangesOnceAndFalseRestores) {
    RecordingGfxDevice device;
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // The pointer refers to the device's own storage: the test writes through it here and later
    // reads the device's changes through it.
    float* projection = values.GetWritableMatrixParam(kShaderMatProj);
    projection[5] = 2.0f;
    projection[13] = 3.0f;
    device.SetInvertProjectionMatrix(true);
    // The repeated call must do nothing. Negating on every call would turn 2 into -2 and back into
    // 2, and the checks for -2 and -3 would fail.
    device.SetInvertProjectionMatrix(true);
    EXPECT_EQ(projection[5], -2.0f);
    EXPECT_EQ(projection[13], -3.0f);
    // The x of the projection parameters carries the sign of the flip, -1 while inverted and 1
    // otherwise, and has to change together with the matrix.
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, -1.0f);
    EXPECT_TRUE(device.GetInvertProjectionMatrix());
    // Switching off negates the same elements again, so -2 and -3 return to 2 and 3 without a
    // saved copy being visible to the caller.
    device.SetInvertProjectionMatrix(false);
    EXPECT_EQ(projection[5], 2.0f);
    EXPECT_EQ(projection[13], 3.0f);
    EXPECT_EQ(values.GetVectorParam(kShaderVecProjectionParams).x, 1.0f);
}

// The low two bits are the normalization and bit 4 is the front-face flip. For example 6 is binary
// 110, which gives normalization 2 and flip true, while 3 is binary 011 and gives 3 and false.
TEST(GfxDeviceBase, WorldMatrixAndTypeSplitsTheBits) {
    struct Case {
        int bits;
        const char* expected;
    } cases[] = {{5, "1, true"}, {0, "0, false"}, {2, "2, false"}, {6, "2, true"}, {3, "3, false"}};
    for (const Case& c : cases) {
        RecordingGfxDevice device;
        device.SetWorldMatrixAndType(kIdentityM, c.bits);
        const auto calls = device.CallNames();
        // One call has to become exactly two device calls, the matrix first and the type second;
        // the index into Calls below relies on that order.
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "SetWorldMatrix");
        EXPECT_EQ(calls[1], "SetWorldTransformType");
        EXPECT_EQ(device.Calls()[1].arguments, c.expected) << c.bits;
    }
}

TEST(GfxDeviceBase, RecordOperationsAndThreadableMisuseAreLogged) {
    // The null device does not override the Record operations with anything useful, so these calls
    // show what a device without recording support does: it logs and returns, even with null
    // sheets and empty references.
    NullGfxDevice device;
    EngineLogCapture log;
    device.RecordSetBlendState(nullptr, FloatPropertyRef{}, nullptr);
    device.RecordSetColor(VectorPropertyRef{}, nullptr);
    device.RecordSetMaterial({}, {}, {}, {}, {}, nullptr);
    device.RecordEnableFog(1, {}, {}, {}, {}, nullptr);
    // Four different operations share one message, so the count of 4 shows that each of them
    // reported once.
    EXPECT_EQ(log.CountExact("GfxDevice does not support recording"), 4);
    // Shape 7 is neither of the two shapes drawn in the ImmediateShapes test (0 and 1), so it is
    // reported in the log and does not stop the run.
    device.ImmediateShape(0, 0, 0, 1, 7);
    EXPECT_EQ(log.CountExact("Unknown ImmediateShape"), 1);
}

TEST(GfxDeviceBase, BaseDefaults) {
    RecordingGfxDevice device;
    // Nothing is checked afterwards: the point is that a null program is accepted and the call
    // returns.
    device.DestroyGpuProgram(nullptr);
    EXPECT_EQ(device.QueryTexturePair(1, 2, 3, 4, 5, 6), std::make_pair(1, 1));
    EXPECT_EQ(device.GetDefaultRTFormat(), 0);
    EXPECT_EQ(device.GetDefaultHDRRTFormat(), 2);
    EXPECT_EQ(device.ExtendedOperation7(nullptr, 0), 0);
    EXPECT_EQ(device.InsertCPUFence(), 0u);
    EXPECT_TRUE(device.HandleInvalidState());
    // Without a device-specific mapping an ID resolves to itself.
    EXPECT_EQ(device.ResolveTextureID(1234), 1234);
    device.SetInverseScale(0.5f);
    // The inverse scale has no slot of its own; it travels in the w component of the instance
    // scale, where shaders receive it with the other built-in values.
    EXPECT_EQ(device.GetBuiltinParamValues().instanceScale.w, 0.5f);
    device.SetBufferedFrameLimit(3);
    EXPECT_EQ(device.GetBufferedFrameLimit(), 3);
    // Drops the calls recorded so far, so the count of 2 below comes only from the two plugin
    // events, which must each invalidate the cached state.
    device.ClearCalls();
    device.BeforePluginEvent();
    device.AfterPluginEvent();
    EXPECT_EQ(device.Count("InvalidateState"), 2);
    RenderSurfaceHandle colors[1] = {nullptr};
    // The base forwards to SetRenderTargets and drops the flags: the recorded arguments are the
    // count 1, mip level 2 and face 3, with no trace of 0xFF.
    device.SetRenderTargetsWithFlags(1, colors, nullptr, 2, 3, 0xFF);
    ASSERT_EQ(device.Count("SetRenderTargets"), 1);
    EXPECT_EQ(device.CallsNamed("SetRenderTargets")[0].arguments, "1, 2, 3");
}

TEST(GfxDeviceBase, NativeTextureMap) {
    RecordingGfxDevice device;
    // An ID that was never registered gives null, so callers have to check the result.
    EXPECT_EQ(device.GetNativeTextureFromID(987654), nullptr);
    int a = 0, b = 0;
    device.RegisterNativeTexture(777001, &a);
    // Registering the same ID again replaces the pointer; the lookup must return b, not the first
    // entry.
    device.RegisterNativeTexture(777001, &b);
    EXPECT_EQ(device.GetNativeTextureFromID(777001), &b);
    // Growing past half of the buckets keeps every entry.
    std::vector<int> values(200);
    // Each ID gets a different address, so an entry that is lost or moved to the wrong key while
    // the table grows is caught by the second loop.
    for (int i = 0; i < 200; ++i)
        device.RegisterNativeTexture(800000 + i, &values[size_t(i)]);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(device.GetNativeTextureFromID(800000 + i), &values[size_t(i)]);
}

// Both threads draw IDs from one device without a lock of their own, so CreateTextureID itself has
// to hand out each number once. The vectors are sized beforehand and each thread writes only its
// own.
TEST(GfxDeviceBase, TextureIDsFromTwoThreadsNeverRepeat) {
    RecordingGfxDevice device;
    std::vector<int> first(5000), second(5000);
    std::thread t1([&] {
        for (int& id : first)
            id = device.CreateTextureID();
    });
    std::thread t2([&] {
        for (int& id : second)
            id = device.CreateTextureID();
    });
    // Both threads must have finished before their vectors are read.
    t1.join();
    t2.join();
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // A set drops duplicates, so 2 x 5000 IDs leave 10000 entries only if none was given out
    // twice.
    EXPECT_EQ(all.size(), 10000u);
    // The set is sorted, so checking its first element proves that no ID is zero or negative.
    EXPECT_GT(*all.begin(), 0);
}

// The limit is inclusive and applies to width and height separately. With a limit of 128, 128 x
// 128 passes while 129 x 128 and 128 x 129 are refused.
TEST(GfxDeviceBase, RenderTextureSizeLimit) {
    RecordingGfxDevice device;
    const int max = gGraphicsCaps.maxRenderTextureSize;
    EXPECT_TRUE(device.IsRenderTextureSizeSupported(max, max, 0, 0));
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(max + 1, max, 0, 0));
    EXPECT_FALSE(device.IsRenderTextureSizeSupported(max, max + 1, 0, 0));
}

TEST(GfxDeviceBase, ImmediateShapes) {
    RecordingGfxDevice device;
    // Shape 0 is a cube given by its centre and half its edge: centre (1, 2, 3) and 0.5 span x 0.5
    // to 1.5, y 1.5 to 2.5 and z 2.5 to 3.5. Six faces of four corners make the 24 vertices.
    device.ImmediateShape(1, 2, 3, 0.5f, 0);
    EXPECT_EQ(device.Count("ImmediateVertex"), 24);
    EXPECT_EQ(device.CallsNamed("ImmediateBegin")[0].arguments, "2");
    // The first face is z = lo: (hi, lo), (lo, lo), (lo, hi), (hi, hi).
    EXPECT_EQ(device.CallsNamed("ImmediateVertex")[0].arguments, "1.5, 1.5, 2.5");
    EXPECT_EQ(device.CallsNamed("ImmediateVertex")[1].arguments, "0.5, 1.5, 2.5");
    // Clears the recorded calls but not the frame statistics, which is why the primitive total at
    // the end still includes the cube.
    device.ClearCalls();
    device.ImmediateShape(0, 0, 0, 1.0f, 1);
    // Shape 1 is the sphere, sent as separate triangles: 108 vertices are 36 triangles.
    EXPECT_EQ(device.Count("ImmediateVertex"), 108);
    // Every vertex lies on the circumscribed sphere (directions are given to 3 decimals).
    for (const RecordedGfxCall& call : device.CallsNamed("ImmediateVertex")) {
        float x = 0, y = 0, z = 0;
        // The recorder keeps arguments as text, so the coordinates are parsed back. The ASSERT
        // stops the test if fewer than three numbers are found, before stale values are used.
        ASSERT_EQ(std::sscanf(call.arguments.c_str(), "%f, %f, %f", &x, &y, &z), 3);
        EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), 1.258408f, 0.005f);
    }
    EXPECT_EQ(device.CallsNamed("ImmediateBegin")[0].arguments, "0");
    // The sphere adds 108 / 3 = 36 triangles. The cube's 24 quad vertices count as 6 quads of two
    // triangles each, which makes 12.
    EXPECT_EQ(device.GetFrameStats().primitives, 36 + 12);
}

TEST(GfxDeviceBase, VBOListAndMaterialProperties) {
    // Held by pointer so that the device can be destroyed in the middle of the test while one
    // buffer is still alive.
    auto device = std::make_unique<RecordingGfxDevice>();
    VBO* a = device->CreateVBO();
    VBO* b = device->CreateVBO();
    EXPECT_EQ(device->CountListedVBOs(), 2);
    // Both calls run while two buffers are listed. They must leave the list itself alone, as the
    // count after the deletion shows.
    device->MarkAllVBOsLost();
    device->ResetDynamicVBs();
    // DeleteVBO frees the buffer and also takes it off the device's list, so a must not be used
    // again.
    device->DeleteVBO(a);
    EXPECT_EQ(device->CountListedVBOs(), 1);
    // The device's destruction unlinks the buffers still listed; they stay alive.
    device.reset();
    // Nobody else frees b once the device is gone. Its destructor must not reach back into the
    // destroyed device's list, which is why the unlinking above matters.
    delete b;

    RecordingGfxDevice other;
    PropertyBlock block;
    block.AddFloat(1, 0.5f);
    const float vector[4] = {1, 2, 3, 4};
    block.AddVector(2, vector);
    block.AddTexture(3, 2, 42u);
    other.SetMaterialProperties(block);
    // Records and values are counted apart: three properties, but 1 float + 4 vector components +
    // 1 texture entry = 6 values.
    EXPECT_EQ(other.GetPendingPropertyRecordCount(), 3);
    EXPECT_EQ(other.GetPendingPropertyValueCount(), 6);
    // The device keeps copies: the owner may change its block afterwards.
    block.Clear();
    EXPECT_EQ(other.GetPendingPropertyRecordCount(), 3);
    // An empty block replaces the pending properties with nothing; it is not treated as no change.
    other.SetMaterialProperties(PropertyBlock());
    EXPECT_EQ(other.GetPendingPropertyRecordCount(), 0);
    EXPECT_EQ(other.GetPendingPropertyValueCount(), 0);
}

TEST(GfxDeviceBase, ReloadGraphicsResourcesRunsTexturesShadersThenRenderTextures) {
    // Each override only notes its name, so the vector shows both which steps ran and in what
    // order.
    struct Order : NullGfxResourceServices {
        std::vector<std::string> steps;
        void ReloadAllTextures() override { steps.push_back("textures"); }
        void ReloadAllShaders() override { steps.push_back("shaders"); }
        void ReleaseAllRenderTextures() override { steps.push_back("render textures"); }
    } order;
    ScopedServiceInstall<GfxResourceServices> installed(GfxResourceServicesSlot(), order);
    RecordingGfxDevice device;
    // The argument is a mask of what to reload. 7 selects all three steps, and their order is
    // fixed by the device, not by the caller.
    device.ReloadGraphicsResources(7);
    EXPECT_EQ(order.steps, (std::vector<std::string>{"textures", "shaders", "render textures"}));
    order.steps.clear();
    // 2 is the bit for shaders alone, so the textures and render textures stay untouched.
    device.ReloadGraphicsResources(2);
    EXPECT_EQ(order.steps, (std::vector<std::string>{"shaders"}));
}

// A threadable device with every operation empty: enough to reach the threadable base's
// own behaviour.
struct ScratchDynamicVBO : DynamicVBO {
    // False tells the caller that no memory was handed out, so the two output pointers are left
    // unwritten and must not be used.
    bool GetChunk(uint32_t, uint32_t, uint32_t, int, void**, void**) override { return false; }
    void ReleaseChunk(uint32_t, uint32_t) override {}
    void DrawChunk(const ChannelAssigns&) override {}
};

// The overrides exist only so that the class can be instantiated. Pointer results are null,
// handles are empty and codes are 0, so a test may use this device only for behaviour that the
// threadable base supplies itself. A new pure virtual operation in the base needs an empty
// override here too.
struct ThreadableProbe : GfxThreadableDevice {
    // GetDynamicVBO returns a reference, which cannot be null, so the probe has to own a real
    // object for it.
    ScratchDynamicVBO m_Dynamic;
    void InvalidateState() override {}
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override { return {}; }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override { return {}; }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override { return {}; }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override { return {}; }
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override {}
    void SetRasterState(const DeviceRasterState* state) override {}
    void SetDepthState(const DeviceDepthState* state) override {}
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override {}
    void SetSRGBWrite(bool enable) override {}
    bool GetSRGBWrite() override { return true; }
    void SetUserBackfaceMode(bool enable) override {}
    void SetWireframe(bool wire) override {}
    bool GetWireframe() const override { return true; }
    void SetWorldMatrix(const float matrix[16]) override {}
    void SetViewMatrix(const float matrix[16]) override {}
    void SetProjectionMatrix(const float matrix[16]) override {}
    // The five matrix getters return null, so code that reads matrix elements cannot be run on
    // this probe.
    const float* GetWorldViewMatrix() const override { return {}; }
    const float* GetWorldMatrix() const override { return {}; }
    const float* GetViewMatrix() const override { return {}; }
    const float* GetProjectionMatrix() const override { return {}; }
    const float* GetDeviceProjectionMatrix() const override { return {}; }
    void SetWorldTransformType(int normalization, bool flipFrontFace) override {}
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override {}
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override {}
    void SetColor(const float color[4]) override {}
    void SetViewport(int x, int y, int width, int height) override {}
    void GetViewport(int out[4]) const override {}
    void SetScissorRect(int x, int y, int width, int height) override {}
    void DisableScissor() override {}
    bool IsScissorEnabled() const override { return true; }
    void GetScissorRect(int out[4]) const override {}
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                  const PropertySheet* sheet, bool hasVertexColor,
                                                  bool usesAddSpecular) override {
        return {};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {}
    void SetTextureCombiners(TextureCombinersHandle handle, const PropertySheet* sheet) override {}
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override {}
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int colorSpace) override {}
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                             const float matrix[16]) override {}
    void SetTextureName(TextureID texture, const char* name) override {}
    bool IsShaderActive(int shaderType) const override { return true; }
    void DestroySubProgram(ShaderLab_SubProgram* subProgram) override {}
    void DisableLights(int startLight) override {}
    void SetLight(int light, const GfxVertexLight& data) override {}
    void SetAmbient(const float ambient[4]) override {}
    void EnableFog(const GfxFogParams& fog) override {}
    void DisableFog() override {}
    // Creation returns null, so the empty DeleteVBO below has nothing to free.
    VBO* CreateVBO() override { return {}; }
    void DeleteVBO(VBO* vbo) override {}
    DynamicVBO& GetDynamicVBO() override { return m_Dynamic; }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return {}; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override {}
    // False means the mesh was not skinned here and the caller has to do it on the CPU.
    bool SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override { return false; }
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                              const void* boneInfluences, bool dirty) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                 int samples, int depth, int dimension, int format,
                                                 uint32_t flags) override {
        return {};
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                 int samples, int dimension, int depthFormat,
                                                 uint32_t flags) override {
        return {};
    }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override {}
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int mipLevel, int face) override {}
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override {
    }
    void DiscardContents(RenderSurfaceHandle& surface) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override { return {}; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return {}; }
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                         int width, int height, int format, int mipCount, uint32_t uploadFlags,
                         int skipMipLevels, int usageMode, int colorSpace) override {}
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                int x, int y, int width, int height, int format,
                                int colorSpace) override {}
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                           int size, int format, int mipCount, uint32_t uploadFlags,
                           int colorSpace) override {}
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width,
                         int height, int depth, int format, int mipCount,
                         uint32_t uploadFlags) override {}
    void DeleteTexture(TextureID texture) override {}
    bool IsDeviceReady() override { return true; }
    void BeginFrame() override {}
    void EndFrame() override {}
    void PresentFrame() override {}
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    void ImmediateVertex(float x, float y, float z) override {}
    void ImmediateNormal(float x, float y, float z) override {}
    void ImmediateColor(float r, float g, float b, float a) override {}
    void ImmediateTexCoordAll(float x, float y, float z) override {}
    void ImmediateTexCoord(int unit, float x, float y, float z) override {}
    void ImmediateBegin(int primitive) override {}
    void ImmediateEnd() override {}
    // Reports success without writing to the pixel buffer, whose content therefore stays as the
    // caller left it.
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override {
        return true;
    }
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX,
                       int destY) override {
        return true;
    }
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                               int width, int height) override {}
    void BeforeDrawCall(bool immediateMode) override {}
    bool IsPositionRequiredForTexGenUnit(int unit) const override { return true; }
    bool IsNormalRequiredForTexGenUnit(int unit) const override { return true; }
    bool IsPositionRequiredForTexGen() const override { return true; }
    bool IsNormalRequiredForTexGen() const override { return true; }
    void ResetDynamicResources() override {}
    void SetTexturesThreadable(const TextureUnitList& units, const TexEnvData* textures,
                               const Vector4f* constantColors) override {}
    void SetShadersThreadable(const ChannelAssigns& channels,
                              GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override {}
    int GetFogProgramVariant(GpuProgram* program, int fogMode) override { return {}; }
    int ThreadableProgramHook(TextureID texture, void* nativeTexture) override { return {}; }
};

TEST(GfxDeviceBase, ThreadableDeviceRefusesMainThreadShaders) {
    ThreadableProbe device;
    // Neither query is overridden in the probe, so both answers come from the threadable base.
    EXPECT_TRUE(device.IsThreadable());
    EXPECT_TRUE(device.ThreadableQuery());
    // The capture starts just before the call under test, so the count of 1 belongs to that call.
    EngineLogCapture log;
    // The base keeps this operation for itself and only logs. Shaders reach a threadable device
    // through SetShadersThreadable, with their parameter values already prepared.
    device.SetShadersMainThread(GpuProgramSet{}, nullptr);
    EXPECT_EQ(
        log.CountExact(
            "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"),
        1);
}

// Statistics.

TEST(GfxDeviceStatsTest, ScreenBytes) {
    GfxDeviceStats stats;
    EXPECT_EQ(stats.screenBytes, 0xC000);
    // The arguments are width, height, bytes per pixel of the three buffers, and the sample count.
    // 1024 x 768 x (4 + 4 + 4) is 9437184; a sample count of 0 is reckoned as one sample.
    stats.SetScreenParams(1024, 768, 4, 4, 4, 0);
    EXPECT_EQ(stats.screenBytes, 9437184);
    // With samples, one buffer counts once and the other two count per sample: 4 + 4 x (4 + 4) =
    // 36 bytes per pixel.
    stats.SetScreenParams(1024, 768, 4, 4, 4, 4);
    EXPECT_EQ(stats.screenBytes, 1024 * 768 * 36);
    stats.SetScreenParams(1024, 768, 2, 2, 2, 0);
    // -1 keeps the stored value. The 2, 2, 2 and 0 of the call before stay in force, which gives 2
    // + 2 + 2 = 6 bytes per pixel again.
    stats.SetScreenParams(1024, 768, -1, -1, -1, -1);
    EXPECT_EQ(stats.backBufferBytesPerPixel, 2);
    EXPECT_EQ(stats.antiAliasing, 0);
    EXPECT_EQ(stats.screenBytes, 1024 * 768 * 6);
    // 7680 x 4320 x (4 + 16 x 8) bytes does not fit an int: the size holds at the largest one.
    stats.SetScreenParams(7680, 4320, 4, 4, 4, 16);
    // The product is 4379443200, above the 2147483647 an int can hold, so the sum has to be made
    // in a wider type and clamped before it is stored.
    EXPECT_EQ(stats.screenBytes, std::numeric_limits<int>::max());
}

// Seven indices give 7 / 3 = 2 triangles, 7 - 2 = 5 in a triangle strip, 7 / 2 = 3 lines, 6 in a
// line strip and 7 points. Quads count as two triangles each and leftovers are dropped, so 7
// indices give 2 and 8 give 4. An unknown topology counts none.
TEST(GfxDeviceStatsTest, PrimitiveCountRule) {
    struct Case {
        int count, topology, expected;
    } cases[] = {{7, 0, 2},
                 {7, 1, 5},
                 {7, 2, 2},
                 {7, 3, 3},
                 {7, 4, 6},
                 {7, 5, 7},
                 {7, 9, 0},
                 {8, 2, 4},
                 // strips too short for one primitive, and no indices at all, count none
                 {1, 1, 0},
                 {0, 1, 0},
                 {0, 4, 0},
                 {0, 5, 0},
                 {-3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrimitiveCount(c.count, c.topology), c.expected) << c.topology;
}

TEST(GfxDeviceStatsTest, SaveRestoreKeepsScreenAndTimesThroughTheClock) {
    // Replaces the process-wide clock, so the frame time depends only on g_FakeNow. It has to be
    // put back at the end of the test, or later tests would read the frozen time.
    SetTimeSinceStartupSource(&FakeNow);
    RecordingGfxDevice device;
    g_FakeNow = 10.0;
    device.BeginFrameStats();
    // The difference of 0.25 seconds can be held exactly in a float and becomes the frame time.
    g_FakeNow = 10.25;
    device.EndFrameStats();
    // Adds one draw call with 3 primitives, 9 vertices and a draw time of 100; the primitives go
    // into both the drawn and the sent totals.
    device.GetFrameStats().AddDrawCall(3, 9, 100);
    device.SaveStats();
    device.ResetFrameStats();
    EXPECT_EQ(device.GetFrameStats().drawCalls, 0);
    // Set after the save on purpose: RestoreStats must bring back the counters but keep the
    // current screen size, so the width is still 800 at the end.
    device.GetFrameStats().SetScreenParams(800, 600, 4, 4, 4, 0);
    // Cleared by hand so that 0.25 can reappear only from the saved copy.
    device.GetFrameStats().frameTime = 0.0f;
    device.RestoreStats();
    const GfxDeviceStats& stats = device.GetFrameStats();
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.primitives, 3);
    EXPECT_EQ(stats.primitivesSent, 3);
    EXPECT_EQ(stats.vertices, 9);
    EXPECT_EQ(stats.drawTime, 100u);
    EXPECT_FLOAT_EQ(stats.frameTime, 0.25f);
    EXPECT_EQ(stats.screenWidth, 800);
    SetTimeSinceStartupSource(nullptr);
}

TEST(GfxDeviceStatsTest, BatchingStats) {
    RecordingGfxDevice device;
    // The arguments are primitives, vertices and the draw calls that were merged. The call itself
    // counts as one batch.
    device.AddBatchingStats(10, 20, 3);
    EXPECT_EQ(device.GetFrameStats().batches, 1);
    EXPECT_EQ(device.GetFrameStats().batchedPrimitives, 10);
    EXPECT_EQ(device.GetFrameStats().batchedVertices, 20);
    EXPECT_EQ(device.GetFrameStats().batchedDrawCalls, 3);
}

// Built-in parameters.

TEST(BuiltinShaderParamsTest, TablesAndAliases) {
    // Several spellings lead to one table. Arrays take consecutive entries, so the attenuation of
    // light n is 24 + n under either name: light 7 is 31 and light 1 is 25.
    struct Case {
        const char* name;
        int index;
    } vectors[] = {{"ondra_LightColor0", 0},
                   {"ondra_LightAtten7", 31},
                   {"glstate_light2_position", 10},
                   {"_ProjectionParams", 36},
                   {"glstate_light3_diffuse", 3},
                   {"glstate_light1_attenuation", 25},
                   {"glstate_light0_spotDirection", 16},
                   {"ondra_CameraWorldClipPlanes5", 84},
                   {"_glesFFColor", 101},
                   {"_glesTextureEnvColor7", 109},
                   {"_glesFogParams", 117}};
    for (const Case& c : vectors) {
        // Preset to a value no entry has, so a lookup that reports success without writing the
        // index is caught.
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(c.name, index)) << c.name;
        EXPECT_EQ(index, c.index) << c.name;
    }
    // Goes from index to name and back over the whole table. A name that is missing, or listed
    // twice and found at the other place, breaks the round trip.
    for (int i = 0; i < kShaderVecCount; ++i) {
        int index = -1;
        EXPECT_TRUE(FindBuiltinVectorParam(GetBuiltinVectorParamName(i), index));
        EXPECT_EQ(index, i);
    }
    int index = -1;
    // Per-instance values have tables of their own: the scale must be found there and not among
    // the shared vectors.
    EXPECT_FALSE(FindBuiltinVectorParam("ondra_Scale", index));
    EXPECT_TRUE(FindBuiltinInstanceVectorParam("ondra_Scale", index));
    // The lookup is case-sensitive; the same name with capitals is found above.
    EXPECT_FALSE(FindBuiltinVectorParam("_projectionparams", index));
    EXPECT_TRUE(FindBuiltinMatrixParam("ondra_World2Shadow0", index));
    EXPECT_EQ(index, 5);
    // The name without a number is an alias for the first shadow matrix, and the numbered ones
    // follow it, so number 3 is entry 5 + 3 = 8.
    EXPECT_TRUE(FindBuiltinMatrixParam("_World2Shadow", index));
    EXPECT_EQ(index, 5);
    EXPECT_TRUE(FindBuiltinMatrixParam("ondra_World2Shadow3", index));
    EXPECT_EQ(index, 8);
    EXPECT_TRUE(FindBuiltinTexEnvParam("ondra_RandomRotation16", index));
    EXPECT_EQ(index, 13);
    EXPECT_TRUE(FindBuiltinInstanceMatrixParam("_glesNormalMatrix", index));
    EXPECT_EQ(index, 14);
    EXPECT_STREQ(GetBuiltinInstanceMatrixParamName(0), "glstate_matrix_mvp");
}

TEST(BuiltinShaderParamsTest, FastPropertyNames) {
    // The top two bits of the index tell the tables apart: 01 is a built-in vector, 10 a matrix,
    // 11 a texture and 00 an ordinary name. The rest is the position in that table, so
    // _ProjectionParams, entry 36, becomes 36 | 0x40000000.
    FastPropertyName builtinVector, builtinMatrix, builtinTex, ordinary, again, none;
    builtinVector.Init("_ProjectionParams");
    builtinMatrix.Init("glstate_matrix_projection");
    builtinTex.Init("bump");
    ordinary.Init("_MyColorForTest");
    // A second Init with the same text must find the first registration, since property sheets are
    // searched by index and not by text.
    again.Init("_MyColorForTest");
    none.Init(nullptr);
    // Compared as unsigned because the tags for matrices and textures set the sign bit, which
    // makes those indices negative as an int.
    EXPECT_EQ(uint32_t(builtinVector.index), 36u | 0x40000000u);
    EXPECT_EQ(uint32_t(builtinMatrix.index), 1u | 0x80000000u);
    EXPECT_EQ(uint32_t(builtinTex.index), 7u | 0xC0000000u);
    EXPECT_EQ(ordinary.index, again.index);
    EXPECT_EQ(uint32_t(ordinary.index) & 0xC0000000u, 0u);
    // A null name gives -1, which has both tag bits set as well, so code has to test for -1 before
    // it looks at the tag.
    EXPECT_EQ(none.index, -1);
    EXPECT_STREQ(builtinVector.GetName(), "_ProjectionParams");
    EXPECT_STREQ(ordinary.GetName(), "_MyColorForTest");
    EXPECT_STREQ(none.GetName(), "<noninit>");
    FastPropertyName alias;
    alias.Init("glstate_light0_diffuse");
    EXPECT_EQ(uint32_t(alias.index), 0x40000000u);
    // An alias does not keep its own spelling: it resolves to entry 0, and GetName returns the
    // main name of that entry.
    EXPECT_STREQ(alias.GetName(), "ondra_LightColor0");
}

TEST(BuiltinShaderParamsTest, InitialValues) {
    BuiltinShaderParamValues values;
    // The eight light positions start with x = 1, whereas entry 0, a light colour, starts at zero.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values.GetVectorParam(kShaderVecLightPosition0 + i).x, 1.0f);
    EXPECT_EQ(values.GetVectorParam(0).x, 0.0f);
    EXPECT_EQ(values.GetTexEnvParam(0).dimension, kTexDimAny);
    EXPECT_TRUE(values.GetTexEnvParam(0).identityMatrix);
}

TEST(BuiltinShaderParamsTest, SpotLightAttenuation) {
    RecordingGfxDevice device;
    // With an identity view matrix the light's position and direction reach the parameters
    // unrotated, so the expected numbers can be read straight from the input.
    device.GetBuiltinParamValues().SetMatrixParam(kShaderMatView, kIdentityM);
    GfxVertexLight light{};
    light.position = Vector4f(1, 2, 3, 1);
    light.spotDirection = Vector4f(0, 0, 1, 0);
    light.color = Vector4f(1, 0.5f, 0.25f, 1);
    light.range = 4.0f;
    light.quadAtten = 0.75f;
    light.spotAngle = 90.0f;
    light.type = 0;
    device.SetLight(2, light);
    // A reference, not a copy, so the checks after the second SetLight see the new values through
    // it too.
    const BuiltinShaderParamValues& v = device.GetBuiltinParamValues();
    // The cone fades between the cosines of the half angle and the quarter angle. For 90 degrees
    // these are cos 45 = 0.7071 and cos 22.5 = 0.9239, so y is 1 / 0.2168, about 4.61.
    const double c1 = std::cos(45.0 * M_PI / 180.0), c2 = std::cos(22.5 * M_PI / 180.0);
    EXPECT_NEAR(v.GetVectorParam(kShaderVecLightAtten0 + 2).x, c1, 1e-6);
    EXPECT_NEAR(v.GetVectorParam(kShaderVecLightAtten0 + 2).y, 1.0 / (c2 - c1), 1e-4);
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightAtten0 + 2).z, 0.75f);
    // The w component holds the squared range, 4 x 4 = 16, which can be compared with a squared
    // distance without a square root.
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightAtten0 + 2).w, 16.0f);
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightPosition0 + 2).y, 2.0f);
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightPosition0 + 2).w, 1.0f);
    // The direction is stored negated, so it points back towards the light.
    EXPECT_EQ(v.GetVectorParam(kShaderVecSpotDirection0 + 2).z, -1.0f);
    // A directional light without a spot.
    light.type = kLightTypeDirectional;
    // A negative angle means there is no cone; x of the attenuation is then -1, the lowest
    // possible cosine, so no direction falls outside.
    light.spotAngle = -1.0f;
    light.position = Vector4f(0, 1, 0, 0);
    device.SetLight(3, light);
    // For a directional light the position field carries a direction. It is stored negated with w
    // = 0, so (0, 1, 0) becomes (0, -1, 0).
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightPosition0 + 3).y, -1.0f);
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightPosition0 + 3).w, 0.0f);
    EXPECT_EQ(v.GetVectorParam(kShaderVecLightAtten0 + 3).x, -1.0f);
    // The light still holds the direction (0, 0, 1) from the spot case, yet without a cone the
    // stored z is +1 and not negated.
    EXPECT_EQ(v.GetVectorParam(kShaderVecSpotDirection0 + 3).z, 1.0f);
}

TEST(ChannelAssignsTest, DirectWiring) {
    ChannelAssigns channels;
    EXPECT_TRUE(channels.directlyWired);
    // Bind takes the source channel first and the target second.
    channels.Bind(0, 1);
    channels.Bind(2, 2);
    EXPECT_TRUE(channels.directlyWired);
    // Source 3 on target 4 is not a direct pairing, and one such binding is enough to clear the
    // flag for the whole set.
    channels.Bind(3, 4);
    EXPECT_FALSE(channels.directlyWired);
    // Unbind takes the target. The flag is worked out again from the bindings that are left, so it
    // comes back to true.
    channels.Unbind(4);
    EXPECT_TRUE(channels.directlyWired);
    EXPECT_EQ(channels.targetMap, (1u << 1) | (1u << 2));
    // Bit 3 stays set although its only target is gone: sourceMap gathers the sources bound so
    // far, while targetMap follows the current bindings.
    EXPECT_EQ(channels.sourceMap, 1u | 4u | 8u);
    EXPECT_EQ(channels.GetSourceForTarget(1), 0);
    // -1 marks a target without a source. 0 cannot serve for that because it is a valid source, as
    // the line above shows.
    EXPECT_EQ(channels.GetSourceForTarget(4), -1);
}

// Names must match exactly, including case. The first texture coordinate set has no number, the
// second is TEXCOORD1, and higher numbers, like the empty name, give -1.
TEST(ChannelAssignsTest, ChannelNames) {
    struct Case {
        const char* name;
        int channel;
    } cases[] = {{"VERTEX", 0},    {"NORMAL", 1},     {"COLOR", 2},
                 {"TEXCOORD", 3},  {"TEXCOORD1", 4},  {"TANGENT", 5},
                 {"texcoord", -1}, {"TEXCOORD2", -1}, {"", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(GetVertexChannelFromName(c.name), c.channel) << c.name;
}

TEST(TextureCombinerTest, Decode) {
    TextureCombinerFields f;
    // Two arguments: op 0x12, arg0 source 1 modifier 3, arg1 source 2 modifier 5, shift 2.
    const uint32_t two = (2u << 24) | (3u << 18) | (1u << 16) | (0x12u << 8) | (5u << 2) | 2u;
    DecodeTextureCombiner(two, f, true);
    EXPECT_EQ(f.operation, 0x12);
    EXPECT_EQ(f.sources[0], 1);
    EXPECT_EQ(f.modifiers[0], 3);
    EXPECT_EQ(f.sources[1], 2);
    EXPECT_EQ(f.modifiers[1], 5);
    // The third argument is not part of this layout and has to read as 0.
    EXPECT_EQ(f.sources[2], 0);
    EXPECT_EQ(f.shift, 2);
    // Three arguments: selector code 2 gives 10, or 5 with the flag false.
    const uint32_t three = 0x8000u | (2u << 13) | (1u << 11) | (3u << 8);
    DecodeTextureCombiner(three, f, true);
    EXPECT_EQ(f.operation, 10);
    EXPECT_EQ(f.sources[2], 3);
    EXPECT_EQ(f.modifiers[2], (1 << 1) | 1);
    DecodeTextureCombiner(three, f, false);
    EXPECT_EQ(f.operation, 5);
}

TEST(GraphicsHelperTest, RecordingPassesReferencesUnresolved) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    PropertySheet sheet;
    FastPropertyName color;
    color.Init("_HelperColor");
    const float value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    sheet.SetVector(color.index, value);
    // Only the name is set, so the whole vector is looked up in the sheet at once.
    VectorPropertyRef ref;
    ref.name = color.index;
    GraphicsHelper::SetColor(ref, &sheet);
    ASSERT_EQ(device.Count("SetColor"), 1);
    EXPECT_EQ(device.CallsNamed("SetColor")[0].arguments, "0.25, 0.5, 0.75, 1");
    // While recording, the helper must pass the reference on unresolved, because the sheet may
    // hold other values when the recorded commands are played back.
    device.SetRecording(true);
    GraphicsHelper::SetColor(ref, &sheet);
    ASSERT_EQ(device.Count("RecordSetColor"), 1);
    // Compares only the start of the arguments: it is the property index and not 0.25, which shows
    // that the colour was not looked up.
    EXPECT_EQ(device.CallsNamed("RecordSetColor")[0].arguments.substr(
                  0, std::to_string(color.index).size()),
              std::to_string(color.index));
    // Without this the calls below would be recorded as well, and no SetColor or fog values would
    // arrive.
    device.SetRecording(false);
    // Component by component, with the float value of one component from the sheet.
    FastPropertyName alpha;
    alpha.Init("_HelperAlpha");
    sheet.SetFloat(alpha.index, 0.125f);
    VectorPropertyRef parts;
    // The reference has no name of its own, so each component is resolved separately: x, y and z
    // use their constants, and w is looked up in the sheet by its name.
    parts.x.value = 1.0f;
    parts.y.value = 2.0f;
    parts.z.value = 3.0f;
    parts.w.name = alpha.index;
    device.ClearCalls();
    GraphicsHelper::SetColor(parts, &sheet);
    EXPECT_EQ(device.CallsNamed("SetColor")[0].arguments, "1, 2, 3, 0.125");
    // A name of -1 in a FloatPropertyRef means that the constant beside it is used. The third one
    // is the fog end, 9.
    GraphicsHelper::EnableFog(2, FloatPropertyRef{0.5f, -1}, FloatPropertyRef{1.0f, -1},
                              FloatPropertyRef{9.0f, -1}, parts, &sheet);
    EXPECT_EQ(device.GetFogParams().mode, 2);
    EXPECT_EQ(device.GetFogParams().end, 9.0f);
    // The fog colour is resolved component by component like the colour above, so its alpha again
    // comes from the sheet.
    EXPECT_EQ(device.GetFogParams().color[3], 0.125f);
}

// Creation and access.

TEST(GfxDeviceCreation, RendererCodesAndFlags) {
    struct Case {
        int api, renderer;
        bool created;
    } cases[] = {{2, 8, true},  {3, 11, true}, {4, 16, true},
                 {5, 4, false}, {0, 4, false}, {1, 4, false}};
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.api = c.api;
        // Installed after the platform is declared, so it is removed from the slot before the
        // platform is destroyed.
        ScopedServiceInstall<GfxPlatformServices> installed(GfxPlatformServicesSlot(), platform);
        EXPECT_EQ(RendererForRenderingAPI(c.api), c.renderer);
        EXPECT_EQ(InitializeGfxDevice(), c.created) << c.api;
        EXPECT_EQ(IsGfxDevice(), c.created);
        EXPECT_EQ(GetGfxDevice().GetRenderer(), c.created ? c.renderer : kGfxRendererNone);
        EXPECT_EQ(GfxCreationFlags(c.renderer, false, 0) & 4u, 4u);
        // Also runs after a failed creation, where there is no device to destroy, and has to cope
        // with that.
        ShutdownGfxDevice();
        EXPECT_FALSE(IsGfxDevice());
    }
    // The second argument sets bit 1. A last argument of 0 adds bit 4, so the two lines for
    // renderer 2 give 1 and 5, while renderer 8 without the second flag has bit 4 even with a last
    // argument of 1.
    EXPECT_EQ(GfxCreationFlags(2, true, 1), 1u);
    EXPECT_EQ(GfxCreationFlags(2, true, 0), 5u);
    EXPECT_EQ(GfxCreationFlags(8, false, 1), 4u);
}

TEST(GfxDeviceCreation, RegisteredCreatorIsUsed) {
    // Static, because a lambda that is passed as a plain function cannot capture a local variable.
    static RecordingGfxDevice* made = nullptr;
    // Registered for renderer 11, which the platform's API code 3 selects below. The created
    // device is handed over, so the test does not delete it.
    SetGfxDeviceCreator(11, []() -> GfxDevice* {
        made = new RecordingGfxDevice(kGfxRendererGLES30);
        return made;
    });
    FakePlatform platform;
    platform.api = 3;
    ScopedServiceInstall<GfxPlatformServices> installed(GfxPlatformServicesSlot(), platform);
    ASSERT_TRUE(InitializeGfxDevice());
    EXPECT_EQ(&GetGfxDevice(), made);
    // No separate real device was set, so both accessors lead to the same object.
    EXPECT_EQ(&GetRealGfxDevice(), made);
    GetGfxDevice().PresentFrame();
    EXPECT_EQ(platform.presents, 1);
    ShutdownGfxDevice();
    // The creator table outlives the test; leaving the entry would give later tests a recording
    // device for renderer 11.
    SetGfxDeviceCreator(11, nullptr);
}

TEST(GfxDeviceCreation, DerivedFlag) {
    // Shader level 30 and depth render textures are both needed, and memory must be at least 450
    // MB: 449 fails and 450 passes. A reported 0 passes too instead of counting as too little.
    struct Case {
        int shaderLevel;
        bool depthRT;
        int memory;
        bool expected;
    } cases[] = {{20, true, 1024, false}, {30, true, 1024, true}, {30, true, 0, true},
                 {30, true, 449, false},  {30, true, 450, true},  {30, false, 1024, false}};
    for (const Case& c : cases) {
        FakePlatform platform;
        platform.memoryMB = c.memory;
        ScopedServiceInstall<GfxPlatformServices> installed(GfxPlatformServicesSlot(), platform);
        GraphicsCapabilities caps;
        caps.shaderLevel = c.shaderLevel;
        // The remaining capabilities are switched on for all cases, so only the values in the
        // table decide the result.
        caps.hasRenderTextures = true;
        caps.hasDepthRenderTextures = c.depthRT;
        caps.hasPackedDepthStencil = true;
        caps.hasPackedDepthStencilFormat = true;
        UpdateDerivedCapabilities(caps);
        EXPECT_EQ(caps.derivedHighEnd, c.expected) << c.shaderLevel << " " << c.memory;
    }
    EXPECT_STREQ(CheckGPUSupported(gGraphicsCaps), "");
}

TEST(GfxDeviceCreation, CapabilityDefaults) {
    // A fresh object and not the global, so the result does not depend on what other tests did to
    // gGraphicsCaps.
    GraphicsCapabilities caps;
    EXPECT_EQ(caps.shaderLevel, 20);
    EXPECT_EQ(caps.shaderLimit, 8);
    EXPECT_EQ(caps.maxAnisoLevel, 1);
    EXPECT_EQ(caps.maxTexUnits, 8);
    EXPECT_EQ(caps.maxTextureSize, 256);
    EXPECT_EQ(caps.maxCubeMapSize, 64);
    EXPECT_EQ(caps.maxRenderTextureSize, 128);
    EXPECT_TRUE(caps.hasDXT5);
    EXPECT_TRUE(caps.hasBGRA8888);
    EXPECT_TRUE(caps.clearHonoursViewport);
    EXPECT_FALSE(caps.hasRenderTextures);
    EXPECT_TRUE(caps.rendererString.empty());
}

TEST(GfxDeviceCreation, RealDeviceFallsBackToCurrent) {
    RecordingGfxDevice device;
    ScopedServiceInstall<GfxDevice> installed(GfxDeviceSlot(), device);
    // With no real device set, the accessor returns the current one from the slot.
    EXPECT_EQ(&GetRealGfxDevice(), &device);
    // Allocated with new because DestroyRealGfxDevice ends its life; the pointer must not be used
    // after that call.
    RecordingGfxDevice* real = new RecordingGfxDevice;
    SetRealGfxDevice(real);
    EXPECT_TRUE(IsRenderThread());
    EXPECT_EQ(&GetRealGfxDevice(), real);
    DestroyRealGfxDevice();
    // The real device's pointer has to be cleared on destruction, or this call would return a dead
    // object instead of falling back.
    EXPECT_EQ(&GetRealGfxDevice(), &device);
}

TEST(GfxDeviceCreation, FindWholeWord) {
    // One name starts with GL_OES_depth and so does the other, yet neither equals it. A plain
    // substring search would wrongly report it, and depth24 as well.
    const char* text = "GL_OES_depth24 GL_OES_depth_texture";
    struct Case {
        const char* text;
        const char* word;
        bool found;
    } cases[] = {{text, "GL_OES_depth24", true},
                 {text, "GL_OES_depth_texture", true},
                 {text, "GL_OES_depth", false},
                 {text, "depth24", false},
                 {text, "GL_OES_depth24 GL", false},
                 {text, "", false},
                 {text, nullptr, false},
                 {nullptr, "GL_OES_depth24", false},
                 {"GL_A GL_AB GL_ABC", "GL_AB", true},
                 {"GL_ABX GL_AB", "GL_AB", true}};
    for (const Case& c : cases)
        EXPECT_EQ(FindWholeWord(c.text, c.word), c.found) << (c.word ? c.word : "(null)");
}

TEST(GfxDeviceCreation, ExtensionTextReadOnceAndNullNotCached) {
    static int reads = 0;
    static const char* text = nullptr;
    reads = 0;
    SetGLExtensionStringSource([]() -> const char* {
        ++reads;
        return text;
    });
    // The source returns null here, as if no context existed yet. The answer is false, but it must
    // not be kept, or the extension would stay unsupported for good.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth24"));
    text = "GL_OES_depth24 GL_OES_depth_texture";
    EXPECT_TRUE(IsGLExtensionSupported("GL_OES_depth24"));
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_depth"));
    // One read gave null and the next gave the text. The third query was answered from the stored
    // text and added no read.
    EXPECT_EQ(reads, 2);
    // Removes the test's source so that later queries do not use its text.
    SetGLExtensionStringSource(nullptr);
}

TEST(GfxDeviceAccessTest, NullDeviceAnswersWhenNothingInstalled) {
    // Holds only if the tests that ran earlier in the process took their devices out again, as the
    // scoped installs and ShutdownGfxDevice calls above do.
    EXPECT_FALSE(IsGfxDevice());
    EXPECT_EQ(GetGfxDevice().GetRenderer(), kGfxRendererNone);
    float color[4] = {0, 0, 0, 0};
    GetGfxDevice().Clear(7, color, 1.0f, 0); // usable, draws nothing
    // No GPU skinning: no object, and a request is answered "not skinned" (skin on the CPU).
    EXPECT_EQ(GetGfxDevice().CreateGPUSkinningInfo(), nullptr);
    EXPECT_FALSE(GetGfxDevice().SkinOnGPU(nullptr, true));
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
