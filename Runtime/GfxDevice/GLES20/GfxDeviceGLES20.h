#pragma once
// The OpenGL ES 2.0 device (renderer 8). It keeps a shadow of the GL state and calls GL only
// when a value changes, emulates the fixed-function state for the generated programs, binds
// render targets lazily before the next clear or draw, uploads textures and draws meshes,
// dynamic geometry and immediate-mode shapes. Every GL call goes through the dispatch table.

#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/VertexBuffer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GlslGpuProgramGLES;
class UniformCacheGLES;

// The device's counters in the frame statistics' counter block A.
enum : int {
    kStatRenderTargetChanges = 0,
    kStatVertexUploads = 1,
    kStatVertexUploadBytes = 2,
    kStatIndexUploads = 3,
    kStatIndexUploadBytes = 4,
};
class DynamicGLES2VBO;
class GpuProgramParameters;

struct DeviceBlendState {
    GfxBlendState desc;
    unsigned src = 0, dst = 0, srcAlpha = 0, dstAlpha = 0, op = 0, opAlpha = 0;
    unsigned alphaFunc = 0;
};
struct DeviceDepthState {
    GfxDepthState desc;
    unsigned depthFunc = 0;
};
struct DeviceStencilState {
    GfxStencilState desc;
    unsigned funcFront = 0, passFront = 0, failFront = 0, zFailFront = 0;
    unsigned funcBack = 0, passBack = 0, failBack = 0, zFailBack = 0;
};
struct DeviceRasterState {
    GfxRasterState desc;
};

// GL enums of the engine's compare functions, stencil operations, blend factors and
// operations (tables of the device).
unsigned GLCompareFunction(int value);
unsigned GLStencilOperation(int value);
unsigned GLBlendFactor(int value);
unsigned GLBlendOperation(int value);

// One texture unit of the device's shadow.
struct TextureUnitStateGLES {
    unsigned texture = 0;
    int dimension = 0;
    int texGen = 0;
    float matrix[16];
    bool identity = true;
    bool projective = false;
    bool needsPosition = false;
    bool needsNormal = false;
    float color[4] = {0, 0, 0, 0};
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    void Reset();
};

// A colour or depth surface of the device.
struct RenderSurfaceGLES : RenderSurfaceBase {
    unsigned renderBuffer = 0;
    int format = 0; // colour: render-texture format; depth: 0 none, 1 16-bit, 2 24-bit
    int dimension = 2;
    bool hasStencil = false;
};

// A render target: colour surfaces, depth surface, count, mip level, cube face.
struct RenderTargetSet {
    RenderSurfaceGLES* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES* depth = nullptr;
    int count = 1;
    int mipLevel = 0;
    int face = -1;
    bool operator<(const RenderTargetSet& other) const;
    bool operator==(const RenderTargetSet& other) const;
    bool Uses(const RenderSurfaceGLES* surface) const;
};

// The texture combiners record of CreateTextureCombiners: a copy of the pass's stages, whose
// properties are resolved against the sheet each time the combiners are set.
struct TextureCombinersGLES {
    int count = 0;
    std::vector<TextureStageDesc> stages;
};

struct GLESDeviceState {
    // Program and primitive.
    int currentProgram = -1;
    int primitive = 0;
    // Fixed-function state.
    bool lighting = false;
    bool separateSpecular = false;
    int colorMaterial = 0;
    bool vertexColor = true;
    int lightCount = 0;
    int lightTypes[4] = {1, 1, 1, 1};
    int alphaFunc = 255;
    float alphaRef = -1.0f;
    // Texture units.
    TextureUnitStateGLES units[32];
    int activeUnitCount = 0;
    int selectedUnit = -1;
    uint32_t positionMask = 0;
    uint32_t normalMask = 0;
    // Cached GL values (-1 unknown).
    int blendEnabled = -1;
    int blendSrc = -1, blendDst = -1, blendSrcAlpha = -1, blendDstAlpha = -1;
    int blendOp = -1, blendOpAlpha = -1;
    int colorMask = -1;
    int cullMode = -1;
    float polygonOffsetFactor = -1000.0f, polygonOffsetUnits = -1000.0f;
    int scissorEnabled = -1;
    int depthTest = -1;
    int depthFunc = -1;
    int depthWrite = -1;
    int alphaTestEnabled = -1;
    bool userBackface = false;
    bool worldFlip = false;
    const DeviceBlendState* blendState = nullptr;
    const DeviceDepthState* depthState = nullptr;
    const DeviceStencilState* stencilState = nullptr;
    const DeviceRasterState* rasterState = nullptr;
    int stencilRef = -1;
    // Fog, lights, material, colour.
    GfxFogParams fog;
    float ambient[4] = {0, 0, 0, 0};
    float matAmbient[4] = {0, 0, 0, 1};
    float matDiffuse[4] = {1, 1, 1, 1};
    float matSpecular[4] = {0, 0, 0, 1};
    float matEmission[4] = {0, 0, 0, 1};
    float matShininess = 0.0f;
    float color[4] = {1, 1, 1, 1};
    int viewport[4] = {0, 0, 0, 0};
    int scissor[4] = {0, 0, 0, 0};
    // Matrices.
    float world[16];
    float view[16];
    float projection[16];
    float worldView[16];
    uint32_t matrixDirty = 0;
    int normalization = 0;
    // Active GLSL program (null: fixed function).
    GlslGpuProgramGLES* program = nullptr;
    const GpuProgramParameters* programParams = nullptr;
    std::vector<uint8_t> programValues;
    bool hasProgramValues = false;
    ChannelAssigns channels;
};

// Memory-registry key of a GL texture name (buffers use another range).
uint32_t TextureMemoryKey(unsigned name);

class GfxDeviceGLES20 : public GfxThreadableDevice {
public:
    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    // GfxDevice.
    void InvalidateState() override;
    void BeforePluginEvent() override;
    void AfterPluginEvent() override { InvalidateState(); }
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    const float* GetWorldViewMatrix() const override;
    const float* GetWorldMatrix() const override { return m_State.world; }
    const float* GetViewMatrix() const override { return m_State.view; }
    const float* GetProjectionMatrix() const override { return m_State.projection; }
    const float* GetDeviceProjectionMatrix() const override { return m_State.projection; }
    void SetWorldTransformType(int normalization, bool flipFrontFace) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_State.scissorEnabled == 1; }
    void GetScissorRect(int out[4]) const override;
    TextureCombinersHandle CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                  const PropertySheet* sheet, bool hasVertexColor,
                                                  bool usesAddSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override;
    void SetTextureCombiners(TextureCombinersHandle handle, const PropertySheet* sheet) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int colorSpace) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                             const float matrix[16]) override;
    void SetTextureName(TextureID, const char*) override {}
    bool IsShaderActive(int shaderType) const override;
    void DestroySubProgram(ShaderLab_SubProgram* subProgram) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    bool SkinOnGPU(GPUSkinningInfo*, bool) override { return false; }
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                 int samples, int depth, int dimension, int format,
                                                 uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                 int samples, int dimension, int depthFormat,
                                                 uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int mipLevel, int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    void SetSurfaceHint(RenderSurfaceHandle, int, int) override {}
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                         int width, int height, int format, int mipCount, uint32_t uploadFlags,
                         int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                int x, int y, int width, int height, int format,
                                int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                           int size, int format, int mipCount, uint32_t uploadFlags,
                           int colorSpace) override;
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, int, int,
                         uint32_t) override;
    void DeleteTexture(TextureID texture) override;
    bool IsDeviceReady() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override;
    void FinishRendering() override;
    void AcquireThreadOwnership() override;
    void ReleaseThreadOwnership() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitive) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                               int width, int height) override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) const override;
    bool IsNormalRequiredForTexGenUnit(int unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;
    void ResetDynamicResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeTexturePointer(TextureID texture) override;
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;

    // GfxThreadableDevice.
    bool ThreadableQuery() override { return true; }
    void SetTexturesThreadable(const TextureUnitList& units, const TexEnvData* textures,
                               const Vector4f* constantColors) override;
    void SetShadersThreadable(const ChannelAssigns& channels,
                              GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;
    int GetFogProgramVariant(GpuProgram* program, int fogMode) override;
    int ThreadableProgramHook(TextureID, void*) override { return 0; }

    // Render targets (entry points of the display layer use these).
    // Binds the requested target when it is not bound yet (the OpenGL ES 3.0 device binds at
    // once and makes this do nothing).
    virtual void BindPendingRenderTarget();
    void ReadDefaultFramebufferOnce();
    unsigned FramebufferForSet(const RenderTargetSet& set);
    void SetDisplayFramebuffer(const RenderTargetSet& set, unsigned framebuffer);
    void ActivateBackBuffer();
    RenderSurfaceGLES& DefaultColorSurface() { return m_DefaultColor; }
    RenderSurfaceGLES& DefaultDepthSurface() { return m_DefaultDepth; }
    const RenderTargetSet& RequestedTarget() const { return m_Requested; }
    bool IsTargetBound() const { return m_TargetBound; }
    int FramebufferCacheSize() const { return int(m_Framebuffers.size()); }
    int GetDefaultColorFormat() const { return m_DefaultColorFormat; }
    // The render-texture format of a colour surface of this device: the default framebuffer's
    // for none or a back-buffer surface (the threaded client asks this of the real device).
    int GetRenderSurfaceFormatGLES(RenderSurfaceHandle surface) const;

    // State access for the buffers and tests.
    GLESDeviceState& State() { return m_State; }
    const GLESDeviceState& State() const { return m_State; }
    // The GL name of a texture ID (0 when none).
    static unsigned GLTextureName(TextureID texture);
    static void SetGLTextureName(TextureID texture, unsigned name);
    // The enabled vertex attribute arrays (bit per location).
    uint32_t& EnabledAttributes() { return m_EnabledAttributes; }
    void DisableAllVertexAttributes();
    unsigned QuadIndexBuffer();
    GfxDeviceStats& Stats() { return m_Stats; }

protected:
    // For devices built on this one: announces `announcement` instead of this device's.
    explicit GfxDeviceGLES20(const char* announcement);
    // The GLSL ES version of the generated fixed-function shaders.
    virtual int FixedFunctionShaderVersion() const { return 200; }
    // The GL comparison of an engine comparison (0 disabled, 1-8 never .. always); this
    // device maps 0 to GL_ALWAYS.
    virtual unsigned CompareFunctionFor(int value) const;

    void ApplyFrontFace();
    void ResetBuiltinFixedFunctionValues();
    void RefreshTexGenMasks(int unit);
    void DiscardSurfaces(bool color, bool depth, bool stencil);
    // The same for the framebuffer bound to `target` (its name given: 0 is the display's).
    void DiscardAttachments(unsigned target, unsigned framebuffer, bool color, bool depth,
                            bool stencil);
    void DestroyFramebuffersUsing(const RenderSurfaceGLES* surface);
    // With APPLE multisampling and a multisampled bound colour target: resolves it into a
    // new single-sample surface, leaves that surface's framebuffer bound and returns it (the
    // caller destroys it); otherwise null with nothing changed.
    RenderSurfaceGLES* ResolveBoundTargetForRead(unsigned boundFramebuffer);
    void UploadMatricesFor(const BuiltinShaderParamIndices& indices, const std::vector<int>* map,
                           UniformCacheGLES& cache, const GpuProgramParameters* params);
    void ApplyPendingMaterialProperties(const std::vector<int>* map, UniformCacheGLES& cache);
    void SetScissorEnabled(bool enabled);
    // Wrap, filters and anisotropy of the texture bound to `target` on the selected unit.
    void ApplyBoundTextureParams(unsigned target, int filter, int wrap, int anisoLevel,
                                 bool hasMipMaps);
    virtual bool TargetHasColor() const;
    virtual int CurrentColorSamples() const;
    void SetViewportAndScissorNow();

    GLESDeviceState m_State;
    std::map<std::string, std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::map<std::string, std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::map<std::string, std::unique_ptr<DeviceStencilState>> m_StencilStates;
    std::map<std::string, std::unique_ptr<DeviceRasterState>> m_RasterStates;
    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;
    uint32_t m_EnabledAttributes = 0;
    bool m_FinishedThisFrame = false;
    // Immediate mode.
    struct ImmediateVertexGLES {
        float position[3];
        float normal[3];
        uint32_t color;
        float texCoords[8][3];
    };
    static_assert(sizeof(ImmediateVertexGLES) == 124, "an immediate vertex is 124 bytes");
    std::vector<ImmediateVertexGLES> m_ImmediateVertices;
    ImmediateVertexGLES m_ImmediateTemplate{};
    int m_ImmediatePrimitive = 0;
    std::vector<uint16_t> m_QuadIndices;
    unsigned m_QuadIndexBuffer = 0;
    // Render targets.
    RenderSurfaceGLES m_DefaultColor;
    RenderSurfaceGLES m_DefaultDepth;
    RenderTargetSet m_DefaultSet;
    RenderTargetSet m_Requested;
    RenderTargetSet m_Bound;
    bool m_TargetBound = false;
    unsigned m_DefaultFramebuffer = 0;
    int m_DefaultColorFormat = 0;
    bool m_DefaultFramebufferRead = false;
    std::map<RenderTargetSet, unsigned> m_Framebuffers;

    friend class GLES2VBO;
    friend class DynamicGLES2VBO;
    friend struct GLES20TextureUpload;
};

// The device creator registered for renderer 8: makes the main display's GLES surface
// current, fills the capabilities and constructs the device.
GfxDevice* CreateGfxDeviceGLES20();
