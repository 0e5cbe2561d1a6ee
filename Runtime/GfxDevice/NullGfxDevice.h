/*
 * Declares a device whose buffers report back to it: NullVBO and NullDynamicVBO each hold a
 * reference to their NullGfxDevice and use it for the trace and the draw counts. The device holds
 * one dynamic buffer by value and creates vertex buffers on request. Tracing is a flag in the
 * device; once a derived class sets it, the virtual OnCall receives names and argument text, which
 * is how the recording variant fills its list without overriding every state and draw call. The
 * members marked for tests inspect or steer this state from outside.
 */
#pragma once
// The headless device: every operation is accepted and does what a device without a screen
// can do. It keeps the matrices, viewport, scissor and other state it is given, lends real
// memory from its dynamic buffer, keeps CPU copies in its buffers, and counts draws in the
// frame statistics; it draws nothing. It is what GetGfxDevice() answers while no device is
// installed (renderer 4), and the device made for a renderer whose back end is not built.
//
// RecordingGfxDevice (below) is the same device listing every call, for tests of code that
// drives a device.

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/VertexBuffer.h"

#include <memory>
#include <string>
#include <vector>

// Needed ahead of the class because the buffers refer to the device, while the device holds a
// NullDynamicVBO by value and so needs that class complete first.
class NullGfxDevice;

// The buffer of the headless device: a CPU copy of every stream (BufferedVBO) and the last
// indices given; draws are counted.
class NullVBO : public BufferedVBO {
public:
    explicit NullVBO(NullGfxDevice& device) : m_Device(device) {}
    void UpdateVertexData(const VertexBufferData& buffer) override;
    void UpdateIndexData(const IndexBufferData& buffer) override;
    void DrawVBO(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                 int topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices,
                           uint32_t indexCount, int topology, uint32_t vertexRangeBegin,
                           uint32_t vertexRangeEnd, uint32_t drawVertexCount) override;
    // Returns the base class's answer unless the test switch is set, which makes it false.
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override;
    bool IsVertexBufferLost() const override { return false; }

    // The indices of the latest UpdateIndexData, or of a later DrawCustomIndexed that was given an
    // array. The reference shows later updates too.
    const std::vector<uint16_t>& GetIndices() const { return m_Indices; }
    // Tests: make MapVertexStream fail.
    void SetFailMapping(bool fail) { m_FailMapping = fail; }

private:
    NullGfxDevice& m_Device;
    std::vector<uint16_t> m_Indices;
    bool m_FailMapping = false;
};

// The scratch buffer of the headless device: chunks are lent from memory it owns.
class NullDynamicVBO : public DynamicVBO {
public:
    explicit NullDynamicVBO(NullGfxDevice& device) : m_Device(device) {}
    // On success the caller may fill up to maxVertices and maxIndices and then has to call
    // ReleaseChunk; until then further requests return false. outVertices is required, outIndices
    // may be null.
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                  void** outVertices, void** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const ChannelAssigns& channels) override;

    // The last released chunk.
    const uint8_t* GetVertexData() const { return m_Vertices.data(); }
    // Like the vertex pointer, valid until a GetChunk has to grow the memory. The next chunk is
    // lent from the same memory, so read the contents before asking for it.
    const uint16_t* GetIndexData() const { return m_Indices.data(); }
    // Counts from the last ReleaseChunk, unlike the lent capacities below, which come from the
    // last successful GetChunk. Asking for 100 vertices and releasing 40 gives 40 here and 100
    // from GetLentVertexCapacity.
    uint32_t GetLastVertexCount() const { return m_LastChunkVertices; }
    uint32_t GetLastIndexCount() const { return m_LastChunkIndices; }
    // Bytes per vertex, set by GetChunk from the channel mask; needed to step through
    // GetVertexData.
    uint32_t GetLastStride() const { return m_LastChunkStride; }
    uint32_t GetLentVertexCapacity() const { return m_MaxVertices; }
    uint32_t GetLentIndexCapacity() const { return m_MaxIndices; }
    // Tests: make GetChunk fail; limit what a chunk may hold (0 = no limit).
    void SetFailChunks(bool fail) { m_Fail = fail; }
    // Applies to vertices alone; a large index request is not refused by it.
    void SetChunkVertexLimit(uint32_t limit) { m_VertexLimit = limit; }

private:
    NullGfxDevice& m_Device;
    // Raw bytes, since the vertex layout changes with the channel mask of the chunk. The size
    // never shrinks and may exceed what the last chunk used.
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    bool m_Fail = false;
    uint32_t m_VertexLimit = 0;
};

// Keeps enough state for its getters to answer what the setters were given, and returns null or
// false where a real GPU object or image would be needed. Drawing and state calls do not check for
// an open frame, a target or a shader first.
class NullGfxDevice : public GfxDevice {
public:
    // The renderer number is stored and also decides the texture coordinate convention: Metal
    // turns the OpenGL one off, any other value turns it on.
    explicit NullGfxDevice(int renderer = kGfxRendererNone);
    ~NullGfxDevice() override;

    void InvalidateState() override;
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    DeviceBlendState* CreateBlendState(const GfxBlendState&) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState&) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState&) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState&) override;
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
    // The matrix getters return pointers into the device, so a later Set call changes what they
    // point to.
    const float* GetWorldMatrix() const override { return m_World; }
    const float* GetViewMatrix() const override { return m_View; }
    const float* GetProjectionMatrix() const override { return m_Projection; }
    // The same array as GetProjectionMatrix: no conversion to a device-specific clip space takes
    // place.
    const float* GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetWorldTransformType(int normalization, bool flipFrontFace) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                     const float emissive[4], float shininess) override;
    void SetColor(const float color[4]) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorEnabled; }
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
    void SetShadersMainThread(const GpuProgramSet& programs, const PropertySheet* sheet) override;
    bool IsShaderActive(int shaderType) const override;
    void DestroySubProgram(ShaderLab_SubProgram* subProgram) override;
    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const float ambient[4]) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    // The caller owns the buffer and must return it through DeleteVBO, which also takes it off the
    // base class's register.
    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    // One buffer serves the whole device, so code that gets a chunk must release it before other
    // code asks for one.
    DynamicVBO& GetDynamicVBO() override { return m_DynamicVBO; }
    // No GPU skinning: the info is null, SkinOnGPU reports false, and the update and delete calls
    // have nothing to work on.
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    bool SkinOnGPU(GPUSkinningInfo*, bool) override { return false; }
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const float*) override {}
    // Answers null, as does the depth version below, so the active targets stay null unless a
    // caller passes handles of its own.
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
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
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
    // A constant answer, as in IsValidState: there is no hardware device that could be lost or
    // still be starting up.
    bool IsDeviceReady() override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    void FinishRendering() override;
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
    // The per-unit questions have the fixed answer false; SetTexGenRequirements changes only the
    // two device-wide ones that follow.
    bool IsPositionRequiredForTexGenUnit(int) const override { return false; }
    bool IsNormalRequiredForTexGenUnit(int) const override { return false; }
    bool IsPositionRequiredForTexGen() const override { return m_TexGenNeedsPositions; }
    bool IsNormalRequiredForTexGen() const override { return m_TexGenNeedsNormals; }
    void ResetDynamicResources() override;
    // Plain storage: the size is 0 until set, and SetRenderTargets does not update it.
    int GetCurrentTargetWidth() const override { return m_TargetWidth; }
    int GetCurrentTargetHeight() const override { return m_TargetHeight; }
    void SetCurrentTargetWidth(int width) override { m_TargetWidth = width; }
    void SetCurrentTargetHeight(int height) override { m_TargetHeight = height; }

    // Tests: which texture-generation inputs the device reports as needed.
    void SetTexGenRequirements(bool positions, bool normals) {
        m_TexGenNeedsPositions = positions;
        m_TexGenNeedsNormals = normals;
    }
    int GetImmediateVertexCount() const { return m_ImmediateVertices; }
    // The object GetDynamicVBO returns, with its own type so tests can reach the extra getters and
    // switches.
    NullDynamicVBO& GetNullDynamicVBO() { return m_DynamicVBO; }

    // Called for every operation when tracing is on (RecordingGfxDevice).
    virtual void OnCall(const char* name, std::string arguments);
    bool IsTracing() const { return m_Tracing; }

protected:
    // While false, the trace macros build no argument text. RecordingGfxDevice sets it in its
    // constructor.
    bool m_Tracing = false;

private:
    // Filled with identity by the constructor, as there is no initialiser here; a further matrix
    // member needs the same.
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    // Mutable because the const GetWorldViewMatrix writes its result here.
    mutable float m_WorldView[16];
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    bool m_ScissorEnabled = false;
    bool m_Wireframe = false;
    bool m_SRGBWrite = false;
    bool m_TexGenNeedsPositions = false;
    bool m_TexGenNeedsNormals = false;
    int m_TargetWidth = 0;
    int m_TargetHeight = 0;
    int m_ImmediatePrimitive = 0;
    int m_ImmediateVertices = 0;
    bool m_ShaderActive[kShaderTypeCount] = {};
    // Borrowed handles from SetRenderTargets, null before the first call; the device neither
    // creates nor frees them.
    RenderSurfaceHandle m_ActiveColor = nullptr;
    RenderSurfaceHandle m_ActiveDepth = nullptr;
    NullDynamicVBO m_DynamicVBO;
};

// One recorded device call: the operation's name and its arguments as text.
struct RecordedGfxCall {
    std::string name;
    // Joined with ", ": ImmediateVertex(1, 0.5, 0) is stored as "1, 0.5, 0". Empty for operations
    // traced without arguments.
    std::string arguments;
};

// The headless device listing every call it receives, in order. Its recording flag can be
// set to test code that records display lists (Record* operations are listed, not logged).
class RecordingGfxDevice : public NullGfxDevice {
public:
    explicit RecordingGfxDevice(int renderer = kGfxRendererNone);

    void OnCall(const char* name, std::string arguments) override;
    // Refers to the live list: the next traced call can move its elements, so copy what must last.
    const std::vector<RecordedGfxCall>& Calls() const { return m_Calls; }
    // Names only, in order.
    std::vector<std::string> CallNames() const;
    // Calls of one name.
    std::vector<RecordedGfxCall> CallsNamed(const std::string& name) const;
    int Count(const std::string& name) const;
    // Empties the list and nothing else; matrices, viewport and statistics stay as they are.
    void ClearCalls() { m_Calls.clear(); }

    void SetRecording(bool recording) { m_IsRecording = recording; }
    // Changes the number only. The texture coordinate flag was set in the constructor, so a test
    // that switches to or from Metal has to adjust it with the next function as well.
    void SetRenderer(int renderer) { m_Renderer = renderer; }
    void SetUsesOpenGLTextureCoords(bool gl) { m_UsesOpenGLTextureCoords = gl; }

    void RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                             const PropertySheet* sheet) override;
    void RecordSetMaterial(const VectorPropertyRef& ambient, const VectorPropertyRef& diffuse,
                           const VectorPropertyRef& specular, const VectorPropertyRef& emissive,
                           const FloatPropertyRef& shininess, const PropertySheet* sheet) override;
    void RecordSetColor(const VectorPropertyRef& color, const PropertySheet* sheet) override;
    void RecordEnableFog(int fogMode, const FloatPropertyRef& density,
                         const FloatPropertyRef& start, const FloatPropertyRef& end,
                         const VectorPropertyRef& color, const PropertySheet* sheet) override;

private:
    std::vector<RecordedGfxCall> m_Calls;
};
