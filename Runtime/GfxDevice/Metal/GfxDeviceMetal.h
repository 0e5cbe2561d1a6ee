#pragma once
// The graphics device for renderer 16 (Metal), over the Metal layer reached through the
// stand-in's objects. The device keeps the engine's mutable state model and turns it into
// cached Metal state objects at draw time; render passes begin lazily at the first draw or
// clear on the targets the frame set (MetalContext). Rendering thread only.

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/Metal/MetalConstantRing.h"
#include "GfxDevice/Metal/MetalContext.h"
#include "GfxDevice/Metal/MetalStateCaches.h"
#include "GfxDevice/Metal/MetalVertexDescriptors.h"

#include <map>
#include <memory>

class GpuProgram;
class GpuProgramParameters;
class DynamicMetalVBO;

// One texture unit as draw preparation and the fixed-function generator read it (96 bytes of
// the original record; kept as plain fields).
struct MetalTextureUnit {
    float matrix[16];
    float envColor[4];
    uint32_t colorCombiner;
    uint32_t alphaCombiner;
    uint8_t dimension;
    uint8_t texGen;
    uint8_t identity;
    uint8_t projected;
    uint8_t needsPosition;
    uint8_t needsNormal;
};

// A texture ID's record: the texture and the sampling settings last given for it. The eight
// bytes from `reserved` on are the sampler cache key.
struct MetalTextureRecord {
    MetalTextureRef texture;
    uint32_t reserved = 0;
    uint8_t filter = 0; // 0 point, 1 bilinear, 2 trilinear
    uint8_t wrap = 0;   // 0 repeat, else clamp
    uint8_t anisotropy = 0;
    uint8_t flags = 0; // bit 0 has mip maps; 2 registered external native texture
};
struct MetalSamplerKey {
    uint32_t reserved;
    uint8_t filter, wrap, anisotropy, flags;
};

// Engine texture format to Metal pixel format (sRGB form when asked); `uploadFormat` the
// engine format the data is converted to first. 0 when Metal has no equivalent.
unsigned MetalTextureFormat(int format, bool srgb, int* uploadFormat);
// The key of an uploaded texture's record in the engine's memory statistics.
uint32_t MetalTextureMemoryKey(TextureID id);

class GfxDeviceMetal : public GfxThreadableDevice {
public:
    static constexpr int kMaxTextureUnits = 8;
    static constexpr int kMaxLights = 8;

    explicit GfxDeviceMetal(MetalDeviceRef device);
    ~GfxDeviceMetal() override;

    // Frame cycle, targets and surfaces.
    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return false; }
    void GetScissorRect(int out[4]) const override;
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
    void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    int GetCurrentTargetWidth() const override;
    int GetCurrentTargetHeight() const override;
    void SetSurfaceHint(RenderSurfaceHandle, int, int) override {}
    bool IsDeviceReady() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                               int width, int height) override;
    void* GetNativeGfxDevice() override { return m_Device.get(); }
    void ResetDynamicResources() override {}
    int QueryPlatformCameraState() override { return 0; }
    void SetPlatformCameraValue(int) override {}

    // State (draw preparation, caches).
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
    void SetWireframe(bool wire) override;
    bool GetWireframe() const override { return m_Wireframe; }
    void SetWorldMatrix(const float matrix[16]) override;
    void SetViewMatrix(const float matrix[16]) override;
    void SetProjectionMatrix(const float matrix[16]) override;
    const float* GetWorldViewMatrix() const override;
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override { return m_View; }
    const float* GetProjectionMatrix() const override { return m_Projection; }
    const float* GetDeviceProjectionMatrix() const override { return m_DeviceProjection; }
    void SetWorldTransformType(int normalization, bool flipFrontFace) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void SetColor(const float color[4]) override;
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
    void SetTextureName(TextureID texture, const char* name) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void RegisterNativeTexture(TextureID texture, void* nativeTexture) override;
    intptr_t ResolveTextureID(intptr_t nativeTexture) override;
    bool IsShaderActive(int shaderType) const override;
    void DestroySubProgram(ShaderLab_SubProgram* subProgram) override;
    int RegisterConstantBuffer(int, int) override { return 0; }
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    void BeforeDrawCall(bool immediateMode) override;
    bool IsPositionRequiredForTexGenUnit(int unit) const override;
    bool IsNormalRequiredForTexGenUnit(int unit) const override;
    bool IsPositionRequiredForTexGen() const override;
    bool IsNormalRequiredForTexGen() const override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    bool SkinOnGPU(GPUSkinningInfo*, bool) override { return false; }
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}

    // Vertex buffers and immediate mode.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int primitive) override;
    void ImmediateEnd() override;

    // Textures.
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                         int width, int height, int format, int mipCount, uint32_t uploadFlags,
                         int skipMipLevels, int usageMode, int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                int x, int y, int width, int height, int format,
                                int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                           int size, int format, int mipCount, uint32_t uploadFlags,
                           int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width,
                         int height, int depth, int format, int mipCount,
                         uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    // GfxThreadableDevice.
    bool ThreadableQuery() override { return true; }
    void SetTexturesThreadable(const TextureUnitList& units, const TexEnvData* textures,
                               const Vector4f* constantColors) override;
    void SetShadersThreadable(const ChannelAssigns& channels,
                              GpuProgram* const programs[kShaderTypeCount],
                              const GpuProgramParameters* const params[kShaderTypeCount],
                              const uint8_t* const values[kShaderTypeCount]) override;
    int GetFogProgramVariant(GpuProgram* program, int fogMode) override;
    // Registers a native texture (a MetalTexture*) under the ID.
    int ThreadableProgramHook(TextureID texture, void* nativeTexture) override;
    // The slot after the threadable device's: forgets a native texture registered under an ID.
    virtual void UnregisterNativeTexture(TextureID texture);

    // Draw preparation (the vertex buffers call it): 1 when the draw may be issued, 0 when it
    // must be skipped (no vertex descriptor, or no pipeline state for the current state).
    int MetalPrepareDraw(const MetalVertexDescriptorEntry* entry, const ChannelAssigns& channels);
    // Binds a vertex stream at Metal buffer index stream + 1 unless the same pair is bound.
    void MetalBindVertexBuffer(const MetalBufferRef& buffer, size_t offset, int stream);
    // The four 1.0 floats at buffer index 5.
    void MetalBindDefaultColorStream();

    // The texture table: the Metal texture of an engine texture ID (none when unknown).
    MetalTextureRef TextureForID(TextureID id) const;
    const MetalTextureRecord* RecordForID(TextureID id) const;
    // Replaces the texture of the ID's record, or makes a record (flags 2 when external).
    void RegisterNativeTextureMetal(TextureID id, const MetalTextureRef& texture,
                                    bool external = false);
    // The shared 4 x 4 texture under the ID (filter 1, wrap 1, anisotropy 1, no mips).
    void MetalSetPlaceholderTexture(TextureID id);
    // Binds the ID's texture and sampler on a stage; false (nothing bound) without a record.
    bool MetalBindTexture(int stage, int textureIndex, int samplerIndex, TextureID id);
    size_t SamplerCount() const { return m_Samplers.size(); }
    // Clears the ID from the bound-texture caches, so its next bind reaches the encoder.
    void ForgetBoundTexture(TextureID id);

    // Frame start (MetalBeginFrameWithDrawable): the rings turn to this frame's slots.
    void OnFrameStarted(int32_t frame);

    // Access for the vertex buffers and tests.
    MetalDevice& Device() { return *m_Device; }
    MetalConstantRing& ConstantRing() { return m_ConstantRing; }
    MetalFogBuffer& FogBuffer() { return m_Fog; }
    MetalStateCaches& Caches() { return m_Caches; }
    MetalVertexDescriptorCache& VertexDescriptors() { return m_VertexDescriptors; }
    const MetalTextureUnit& Unit(int unit) const { return m_Units[unit]; }
    int UnitCount() const { return m_UnitCount; }
    int32_t CurrentFrame() const { return m_CurrentFrame; }
    int RenderTargetChanges() const { return m_TargetChanges; }
    int FogMode() const { return m_FogMode; }
    const MetalStateRef& LastPipeline() const { return m_LastPipeline; }
    const ChannelAssigns& Channels() const { return m_Channels; }
    bool HasUserVertexProgram() const { return m_UserProgram[kShaderVertex] != nullptr; }
    const uint8_t* ImmediateColorBytes() const { return m_ImmColor; }
    uint32_t TexGenPositionMask() const { return m_TexGenPositionMask; }
    uint32_t TexGenNormalMask() const { return m_TexGenNormalMask; }
    bool LightingEnabled() const { return m_Lighting; }
    bool SeparateSpecular() const { return m_SeparateSpecular; }
    int ColorMaterial() const { return m_ColorMaterial; }
    int LightCount() const { return m_LightCount; }
    int LightType(int light) const { return m_LightTypes[light]; }
    // The current blend state's alpha test function (0 none).
    int AlphaTestFunction() const { return m_Blend ? m_Blend->alphaTest : 0; }
    // Tests: whether newer-system depth-stencil face assignment applies (8.1 and later).
    void SetNewerSystem(bool newer) { m_NewerSystem = newer; }

private:
    void EnsureRenderPass();
    void ResetUnit(int unit);
    void UpdateWorldView() const;
    void WriteBuiltinMatrices(int stage);
    void ApplyRasterState();
    void ApplyPendingProperties(int stage);
    // Draws without user programs: the generated programs of the fixed-function state, with
    // their constants from the built-in values.
    void SetFixedFunctionPrograms(const ChannelAssigns& channels);
    void SetBuiltinVector(int index, const float value[4]);
    void MetalUpload2D(TextureID id, const uint8_t* data, int width, int height, int format,
                       int mipCount, bool srgb);
    void MetalUploadLevel(const uint8_t* data, int format, int width, int height,
                          MetalTexture& texture, int uploadFormat, int level, int slice,
                          int depthIndex);
    // The fog mode of the pipeline: 0 for generated programs.
    int FogModeUsed() const;
    MetalPipelineFunctions FunctionsFor(const MetalVertexDescriptorEntry* entry) const;

    MetalDeviceRef m_Device;
    MetalConstantRing m_ConstantRing;
    MetalFogBuffer m_Fog;
    MetalStateCaches m_Caches;
    MetalVertexDescriptorCache m_VertexDescriptors;
    MetalBufferRef m_DefaultColorBuffer;
    std::unique_ptr<DynamicMetalVBO> m_DynamicVBO;
    std::map<TextureID, MetalTextureRecord> m_Textures;
    MetalByteKeyedMap<MetalSamplerKey, MetalStateRef> m_Samplers;
    std::vector<std::unique_ptr<MetalTextureRecord>> m_ResolvedRecords;

    int32_t m_CurrentFrame = 0;
    int32_t m_LastBeginFrame = -1;
    int m_TargetChanges = 0;

    // Matrices.
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    float m_DeviceProjection[16];
    float m_ViewProjection[16];
    mutable float m_WorldView[16];
    mutable bool m_WorldViewDirty = true;
    int m_WorldTransformType = -1;
    bool m_Mirrored = false;
    bool m_UserBackface = false;
    bool m_Wireframe = false;
    bool m_NewerSystem = true;

    // State records and dirty flags.
    const GfxBlendState* m_Blend = nullptr;
    const GfxRasterState* m_Raster = nullptr;
    const GfxDepthState* m_Depth = nullptr;
    const GfxStencilState* m_Stencil = nullptr;
    int m_StencilRef = -1;
    bool m_RasterDirty = true;
    bool m_DepthStencilDirty = true;
    MetalStateRef m_LastPipeline;
    bool m_PipelineSet = false;
    float m_AlphaTestReference[4] = {};
    float m_FFColor[4] = {1, 1, 1, 1};
    float m_Ambient[4] = {};
    float m_MaterialAmbient[4] = {}, m_MaterialDiffuse[4] = {}, m_MaterialSpecular[4] = {},
          m_MaterialEmission[4] = {};
    float m_Shininess = 0.0f;
    bool m_Lighting = false, m_SeparateSpecular = false;
    int m_ColorMaterial = 0;
    int m_LightCount = 0;
    int m_LightTypes[kMaxLights] = {};

    // Programs per stage (1 vertex, 2 fragment).
    GpuProgram* m_Program[kShaderTypeCount] = {};
    GpuProgram* m_UserProgram[kShaderTypeCount] = {};
    const GpuProgramParameters* m_Params[kShaderTypeCount] = {};
    ChannelAssigns m_Channels;

    // Bound resources.
    MetalBufferRef m_BoundBuffer[4];
    int64_t m_BoundOffset[4] = {-1, -1, -1, -1};
    TextureID m_BoundTexture[kShaderTypeCount][32];

    // Fog.
    int m_FogMode = 0;
    float m_FogParams4[4] = {};
    float m_FogColor[4] = {};

    // Texture units.
    MetalTextureUnit m_Units[kMaxTextureUnits];
    int m_UnitCount = 0;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;

    // Immediate mode: 76-byte vertices.
    struct ImmediateVertexMetal {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float texCoords[4][3];
    };
    static_assert(sizeof(ImmediateVertexMetal) == 76, "an immediate vertex is 76 bytes");
    std::vector<ImmediateVertexMetal> m_Immediate;
    float m_ImmNormal[3] = {};
    uint8_t m_ImmColor[4] = {255, 255, 255, 255};
    float m_ImmTexCoords[4][3] = {};
    int m_ImmPrimitive = 0;
    bool m_ImmColorSet = false;

    friend class MetalVBO;
    friend class DynamicMetalVBO;
};

// Creates the Metal device for renderer 16: none when the application layer has no Metal
// device (the caller falls back).
GfxDevice* CreateGfxDeviceMetal();
// Installs CreateGfxDeviceMetal as the creator of renderer 16 (and removes it with false).
void RegisterGfxDeviceMetal(bool install);
