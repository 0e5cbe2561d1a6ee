#pragma once
// GfxDeviceClient: the device the engine talks to when rendering goes through a command
// stream. Made threaded, it records every call that must reach the real device into a ring
// that the render worker ("OndraGfxDeviceWorker", GfxDeviceWorker.h) replays on the real
// device; otherwise it forwards to the real device at once. It answers matrix, viewport,
// scissor and target queries itself, hands out its own records for state objects, surfaces
// and vertex buffers (the worker fills in the real objects), and records display lists.

#include "Core/Threads/ThreadedStreamBuffer.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/Threaded/GfxCommands.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GfxDeviceWorker;
class ThreadedDisplayList;
class ThreadedDynamicVBO;

// Creation flags of CreateClientGfxDevice.
enum GfxClientFlags : uint32_t {
    kGfxClientThreaded = 1u << 0,
    kGfxClientDeviceFlag = 1u << 1, // passed on to the real device's creator
    kGfxClientDirect = 1u << 2,     // no client: the real device itself
    kGfxClientNoWorker = 1u << 3,   // an external ring read by a party outside the client
    kGfxClientNoThread = 1u << 4,   // the worker object is made, its thread is not started
};

// A state object as the client hands it out: a copy of the caller's descriptor (the real
// device's description type, at most 36 bytes; the bytes after a shorter one stay 0), then
// the real device's object (null until the worker, or the direct path, has made it).
template <int DescriptorSize, class Real> struct ClientStateRecord {
    uint8_t descriptor[DescriptorSize] = {};
    Real* real = nullptr;
};
using ClientBlendState = ClientStateRecord<36, DeviceBlendState>;
using ClientDepthState = ClientStateRecord<8, DeviceDepthState>;
using ClientStencilState = ClientStateRecord<36, DeviceStencilState>;
using ClientRasterState = ClientStateRecord<12, DeviceRasterState>;
// The descriptor copy areas: blend 36, depth 8, stencil 36, raster 12 bytes, the real
// object's pointer after each.
static_assert(sizeof(ClientBlendState::descriptor) == 36 && sizeof(ClientBlendState) == 48,
              "a blend record is 36 descriptor bytes and the real state");
static_assert(sizeof(ClientDepthState::descriptor) == 8 && sizeof(ClientDepthState) == 16,
              "a depth record is 8 descriptor bytes and the real state");
static_assert(sizeof(ClientStencilState::descriptor) == 36 && sizeof(ClientStencilState) == 48,
              "a stencil record is 36 descriptor bytes and the real state");
static_assert(sizeof(ClientRasterState::descriptor) == 12 && sizeof(ClientRasterState) == 24,
              "a raster record is 12 descriptor bytes and the real state");

// A render surface as the client hands it out (as a RenderSurfaceHandle).
struct ClientRenderSurface {
    int width = 0;
    int height = 0;
    int samples = 1;
    uint8_t colorBackBuffer = 0;
    uint8_t backBuffer = 0;
    RenderSurfaceHandle real = nullptr; // none on a back-buffer record: the real back buffer
    int depthFormat = 0;
    int colorFormat = 0; // the render-texture format asked for a colour surface
    int usage = 0;       // 0 none, 1 cleared, 2 drawn to, 3 stored
};
inline ClientRenderSurface* ToClientSurface(RenderSurfaceHandle handle) {
    return reinterpret_cast<ClientRenderSurface*>(handle);
}
inline RenderSurfaceHandle ToSurfaceHandle(ClientRenderSurface* record) {
    return reinterpret_cast<RenderSurfaceHandle>(record);
}

// A handle cell (the real handle ExtendedOperation7 answers) and an ID cell (the real
// object ExtendedOperation9 makes, and the caller's ID).
struct ClientHandleCell {
    intptr_t real = 0;
};
struct ClientIDCell {
    intptr_t real = 0;
    int id = 0;
};

// Texture combiners as the client hands them out.
struct ClientTextureCombiners {
    TextureCombinersHandle real;
    TextureStageDesc* stages = nullptr;
    int count = 0;
    bool hasVertexColor = false;
    bool usesAddSpecular = false;
};

// One stream with the recording state that goes with it.
struct ClientStreamRecord {
    ThreadedStreamBuffer stream;
    GfxPatchInfo patches;
    uint8_t unusable = 0;
    uint8_t shadersSet = 0;
    uint8_t shaderActive[kShaderTypeCount] = {};
    int fogPayloadOffset = -1; // -1 none, -2 fog disabled, else offset of the fog payload
    int nestedDepth = 0;       // deepest list called during the recording
    std::vector<ThreadedDisplayList*> heldLists; // lists called, handed to the new list

    void ResetRecording();
};

// The fog payload of DeviceCmd_EnableFog: mode, colour, start, end, density.
struct FogPayload {
    int32_t mode;
    float color[4];
    float start;
    float end;
    float density;
};
static_assert(sizeof(FogPayload) == 32, "the fog payload is 32 bytes");

class GfxDeviceClient final : public GfxDevice {
public:
    GfxDeviceClient(bool threaded, bool noWorker, uint32_t ringSize, void* externalBlock);
    ~GfxDeviceClient() override;

    void SetRealDevice(GfxDevice* realDevice);
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    // Tests: the fence numbers continue from `value` on both sides (no fence outstanding), so
    // that the counter's wrap-around can be reached.
    void StartFencesAt(uint32_t value);
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_SerializeCommands; }
    ThreadedStreamBuffer& GetMainStream() { return m_Records[0].stream; }
    ThreadedStreamBuffer& GetCurrentStream() { return *m_CurrentStream; }
    ClientStreamRecord& GetCurrentRecord() { return *m_CurrentRecord; }
    int GetOwnershipCount() const { return m_OwnershipCount; }
    // Makes everything written so far visible to the reader.
    void Publish() { m_CurrentStream->WriteSubmitData(); }

    // Display lists.
    virtual void BeginRecording();
    virtual bool EndRecording(ThreadedDisplayList** outList);
    void ClearFogMirror() { m_FogParams.mode = 0; }
    void SetFogMirror(const void* fogPayload);
    void SetStageMirror(const uint8_t flags[kShaderTypeCount]);

    // Writes one data block (inline or streamed by size).
    void WriteBufferData(const void* data, uint32_t size);
    // Capability read-back of a client without a worker; false when no reply came in time.
    bool ReadCapsFromServer();
    const std::vector<uint8_t>& GetCapsReadback() const { return m_CapsReadback; }
    void UpdateTexGenMasks(int unit, int texGenMode);
    // Threaded: returns once the worker has run every command written so far (a CPU fence in
    // the main stream), before a GPU skinning state's layout changes under its passes.
    void WaitForSkinningPasses();

    // GfxDevice.
    void InvalidateState() override;
    void BeforePluginEvent() override {}
    void AfterPluginEvent() override {}
    void SetBufferedFrameLimit(int limit) override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool invert) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const PropertySheet* sheet) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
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
    void SetInverseScale(float invScale) override;
    void SetWorldTransformType(int normalization, bool flipFrontFace) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const PropertySheet* sheet) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void RecordSetColor(const VectorPropertyRef& color, const PropertySheet* sheet) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorState == 1; }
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
    void SetTextureName(TextureID texture, const char* name) override;
    void SetMaterialProperties(const PropertyBlock& block) override;
    GpuProgram* CreateGpuProgram(const char* source, ShaderErrors& outErrors) override;
    void SetShadersMainThread(const GpuProgramSet& programs, const PropertySheet* sheet) override;
    bool IsShaderActive(int shaderType) const override;
    void DestroySubProgram(ShaderLab_SubProgram* subProgram) override;
    int RegisterConstantBuffer(int nameID, int size) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void RecordEnableFog(int fogMode, const FloatPropertyRef& fogDensity,
                         const FloatPropertyRef& fogStart, const FloatPropertyRef& fogEnd,
                         const VectorPropertyRef& fogColor, const PropertySheet* sheet) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;
    void BeginSkinning(int expectedCount) override;
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override;
    void EndSkinning() override;
    bool BeginStaticBatching(const ChannelAssigns& channels, int topology) override;
    int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexBuffer,
                        uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const float matrix[16], int transformType) override;
    bool BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask,
                              uint32_t maxVertices, uint32_t maxIndices, int topology) override;
    void DynamicBatchMesh(const float matrix[16], const VertexBufferData& vertices,
                          uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexBuffer,
                          uint32_t firstIndexByte, uint32_t indexCount) override;
    void EndDynamicBatching(int transformType) override;
    int DynamicBatchSprite(const float matrix[16], const void* spriteVertices, uint32_t vertexCount,
                           const uint16_t* indices, uint32_t indexCount, uint32_t color) override;
    void AddBatchingStats(int batchedPrimitives, int batchedVertices,
                          int batchedDrawCalls) override;
    GPUSkinningInfo* CreateGPUSkinningInfo() override;
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override;
    bool SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) override;
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                              const void* boneInfluences, bool dirty) override;
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses) override;
    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                 int samples, int depth, int dimension, int format,
                                                 uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                 int samples, int dimension, int depthFormat,
                                                 uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                          int mipLevel, int face) override;
    void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors,
                                   RenderSurfaceHandle depth, int mipLevel, int face,
                                   uint32_t flags) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ClearDiscardMarkOnActiveSurfaces() override;
    void ClearDiscardMark(RenderSurfaceHandle surface) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    bool IsRenderTextureSizeSupported(int width, int height, int format, int depthFormat) override;
    void SetSurfaceHint(RenderSurfaceHandle surface, int kind, int value) override;
    intptr_t ResolveTextureID(intptr_t nativeTexture) override;
    void RegisterNativeTexture(TextureID texture, void* nativeTexture) override;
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
    std::pair<int, int> QueryTexturePair(int a, int b, int c, int d, int e, int f) override;
    void UploadTextureRegion(int a, int b, int c, int d, const void* data, int size,
                             int last) override;
    bool IsDeviceReady() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    void PresentFrameWithParams(const GfxPresentParams* params) override;
    bool IsValidState() override;
    bool HandleInvalidState() override;
    void FrameHook() override;
    void FinishRendering() override;
    uint32_t InsertCPUFence() override;
    uint32_t GetNextCPUFence() override;
    void WaitOnCPUFence(uint32_t fence) override;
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
    void SynchronousHook(int value) override;
    void ResetFrameStats() override;
    void BeginFrameStats() override;
    void EndFrameStats() override;
    void SaveStats() override;
    void RestoreStats() override;
    void SynchronizeStats() override;
    void ResetDynamicResources() override {}
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeGfxDevice() override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void* GetNativeTextureFromID(TextureID texture) override;
    void IssuePluginEvent(int eventID) override;
    void ExtendedOperation1(int first, const void* data, int size) override;
    void ExtendedOperation2(int first, void* destination, int size) override;
    void ExtendedOperation3(int a, int b, int c) override;
    void ExtendedOperation4(int index, int value) override;
    void ExtendedOperation5(int index, int value) override;
    void ExtendedOperation6() override;
    intptr_t ExtendedOperation7(const void* data, int size) override;
    void ExtendedOperation8(intptr_t& handle) override;
    void ExtendedOperation9(int count, const int* ids, intptr_t* outCells) override;
    // Frees the cells (the worker does, when threaded) and clears the caller's array.
    void ExtendedOperation10(int count, intptr_t* cells) override;
    void ExtendedOperation11(int a, int b, int c, int d) override;
    void ExtendedOperation12(int value) override;
    void ExtendedOperation13(int count, const intptr_t* cells, int second, const void* data,
                             const int* a, const int* b, const int* c) override;
    void ExtendedOperation14(int pairCount, const int* pairs, int singleCount, const int* singles,
                             int secondPairCount, const int* secondPairs, int tripleCount,
                             const int* triples) override;
    void ExtendedOperation15(intptr_t cell, float x, float y, float z) override;
    void ExtendedOperation16(int a, int b, int c) override;
    void ExtendedOperation17(int a, int b, int c) override;
    void SetStereoTarget(int eye) override;
    void SetPlatformCameraValue(int value) override;

private:
    friend class ThreadedVBO;
    friend class ThreadedDynamicVBO;
    friend class ThreadedDisplayList;

    // Starts a command: its ID at the next 4-byte boundary of the current stream.
    void WriteCommand(GfxCommand id) { WriteStreamI32(*m_CurrentStream, id); }
    // Publishes, then waits for the worker's completion signal.
    void PublishAndWait();
    void MarkUnusable() { m_CurrentRecord->unusable = 1; }
    bool Recording() const { return m_RecordingDepth > 0; }
    // A call that waits for the worker's answer can not be recorded: the recording stream has
    // no reader until the list is called, and the answer slot would be gone by then. Marks
    // the recording unusable and answers true while one is open.
    bool RefuseWaitWhileRecording() {
        if (!Recording())
            return false;
        MarkUnusable();
        return true;
    }
    // Main-stream commands while recording: the main stream, else the current one.
    ThreadedStreamBuffer& MainStreamForWaits() { return m_Records[0].stream; }
    void SetRenderTargetsImpl(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                              int mipLevel, int face, uint32_t flags, bool withFlags);
    RenderSurfaceHandle RealSurface(RenderSurfaceHandle record, bool color) const;
    ClientRenderSurface* NewSurfaceRecord(int width, int height, int depthFormat);
    int FogVariantIndex() const;
    void SetUsageOfActive(int usage);
    // False, with an error, when there is no real device whose native objects to hand out.
    bool HasNativeDevice(const char* operation) const;

    GfxDeviceWorker* m_Worker = nullptr;
    GfxDevice* m_RealDevice = nullptr;
    bool m_Threaded = false;
    bool m_SerializeCommands = false;
    bool m_NoWorker = false;
    int m_RecordingDepth = 0;
    ThreadedStreamBuffer* m_CurrentStream = nullptr;
    ClientStreamRecord* m_Records = nullptr; // [0] main command stream, [1] recording stream
    ClientStreamRecord* m_CurrentRecord = nullptr;
    ThreadedDynamicVBO* m_DynamicVBO = nullptr;
    std::map<std::string, ClientBlendState*> m_BlendStates;
    std::map<std::string, ClientDepthState*> m_DepthStates;
    std::map<std::string, ClientStencilState*> m_StencilStates;
    std::map<std::string, ClientRasterState*> m_RasterStates;
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    float m_DeviceProjection[16];
    float m_ViewProjection[16];
    mutable float m_WorldView[16];
    mutable int m_DirtyBits = 7;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_ScissorRect[4] = {0, 0, 0, 0};
    int m_ScissorState = -1;
    ClientRenderSurface* m_ActiveColors[4] = {};
    ClientRenderSurface* m_ActiveDepth = nullptr;
    ClientRenderSurface* m_BackBufferColorRecord = nullptr;
    ClientRenderSurface* m_BackBufferDepthRecord = nullptr;
    int m_OwnershipCount = 0;
    uint32_t m_FenceCounter = 0;
    int m_PresentCount = 0;
    bool m_PresentPending = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    std::vector<uint8_t> m_CapsReadback;
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    uint8_t* m_ExternalBlock = nullptr;
    uint8_t* m_RingBlock = nullptr; // the ring's block when the client allocated it
    double m_WriterWaitAtFrameStart = 0.0;
};

// Makes the device for a renderer code: with kGfxClientDirect the real device itself, else a
// client (threaded with kGfxClientThreaded) with its worker. ringSize 0 means 8 MiB. A
// client whose worker thread is not started (kGfxClientNoThread) is made only when
// `callerStepsWorker` is set: the worker then runs on the client's thread whenever the
// client waits for it, and the caller may step it (GfxDeviceWorker::RunPendingCommands).
GfxDevice* CreateClientGfxDevice(int renderer, uint32_t flags, uint32_t ringSize = 0,
                                 void* externalBlock = nullptr, bool callerStepsWorker = false);

// The read-back of a client without a worker gives up after this many seconds.
constexpr double kReadCapsTimeoutSeconds = 2.0;
