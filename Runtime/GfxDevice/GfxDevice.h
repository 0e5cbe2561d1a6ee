/*
 * Declares the device interface, its base state and the small structures passed through it.
 * Callers use the virtual operations; a concrete device fills in the pure ones, while optional
 * features have do-nothing or neutral defaults that a device overrides when it supports them. The
 * protected members hold what the shared code needs: built-in shader values, statistics, pending
 * property overrides and the ring of registered vertex buffers. The threadable subclass replaces
 * the main-thread shader call with one that takes prepared values. The base constructor must have
 * run before buffers are registered, since it creates the ring's sentinel.
 */
#pragma once
// GfxDevice: the one graphics device through which the engine draws.
//
// The virtual operations below keep their slot order; "pure" ones are provided by each
// concrete device (see NullGfxDevice for the headless device and RecordingGfxDevice for the
// test device that lists every call). The base class keeps the shared state and does what
// is written beside the non-pure operations. The device is reached through GetGfxDevice()
// (GfxDeviceAccess.h); device operations never throw, misuse is logged.

#include "Core/Containers/DynamicArray.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceStats.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Scene/Renderer/PropertyBlock.h"

#include <atomic>
#include <cstdint>
#include <utility>

// Names alone are enough here, because the header uses these types only through pointers and
// references.
class VBO;
class DynamicVBO;
class GpuProgram;
class GpuProgramParameters;
class ShaderErrors;
struct VertexBufferData;
struct SkinMeshInfo;
class GfxDeviceListNode;

// Intrusive list node through which every VBO sits in its device's list.
class GfxDeviceListNode {
public:
    // A fresh node is in no list: both pointers are null.
    GfxDeviceListNode() = default;
    // Neighbours hold this node's address, so a copy would carry links that nobody points back to.
    GfxDeviceListNode(const GfxDeviceListNode&) = delete;
    GfxDeviceListNode& operator=(const GfxDeviceListNode&) = delete;
    // Links this node after `after` (unlinking it from any list first).
    void InsertAfter(GfxDeviceListNode& after);
    void Unlink();
    // A linked node has a non-null next pointer even when it is the last, because the ring leads
    // back to the sentinel. The sentinel itself therefore also counts as in a list.
    bool IsInList() const { return m_Next != nullptr; }
    // Never null within a list; a walk ends when it comes back to the sentinel, not at a null
    // pointer.
    GfxDeviceListNode* Next() const { return m_Next; }
    GfxDeviceListNode* Previous() const { return m_Previous; }
    // Turns a node into an empty ring that points at itself. It drops existing links without
    // mending the neighbours, so it is meant for a fresh node.
    void MakeSentinel() { m_Next = m_Previous = this; }
    // The owner is independent of the links: linking and unlinking leave it as it is.
    VBO* Owner() const { return m_Owner; }
    void SetOwner(VBO* owner) { m_Owner = owner; }

private:
    VBO* m_Owner = nullptr;
    // Both links are set or both are null. Unlink clears them together, and IsInList tests only
    // this one.
    GfxDeviceListNode* m_Next = nullptr;
    GfxDeviceListNode* m_Previous = nullptr;
};

// Per-stage programs with their parameters, as passes hand them to the device, and the
// vertex channel assignment the pass draws with (its vertex variant's; null: none), which a
// device taking prepared values is handed with the programs.
struct GpuProgramSet {
    // Both arrays are indexed by shader type, so the parameters at one index go with the program
    // at the same index. Entries start as null.
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const ChannelAssigns* channels = nullptr;
};

// One texture unit's set-up of a threadable device. `combinerData` holds two 32-bit words
// per unit, the colour then the alpha combiner word; null keeps the units' words.
struct TextureUnitList {
    int count = 0;
    // With two words per unit, unit 2 has its colour word at index 4 and its alpha word at index
    // 5, and the whole array is count * 8 bytes. The pointer is untyped, so the size cannot be
    // checked here.
    const void* combinerData = nullptr;
};

class GfxDevice {
public:
    GfxDevice();
    // The device owns its list sentinel through a plain pointer and points into its own default
    // indices, so a copy would delete the sentinel twice and refer to another device's members.
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;
    // Virtual because devices are used through the base class. Registered buffers are unlinked
    // here but not deleted; they remain their owner's concern.
    virtual ~GfxDevice();

    virtual void InvalidateState() = 0;
    // By default both plugin hooks invalidate the state, so nothing set before an event is taken
    // to hold during it or after it. A device overriding one of them has to keep that up for its
    // own cached state.
    virtual void BeforePluginEvent() { InvalidateState(); }
    virtual void AfterPluginEvent() { InvalidateState(); }
    // Only stores the number, without checking its range; acting on it is up to the device.
    virtual void SetBufferedFrameLimit(int limit) { m_BufferedFrameLimit = limit; }
    virtual void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) = 0;
    // Changes the stored projection and the sign in the projection parameters, but only when the
    // setting really changes.
    virtual void SetInvertProjectionMatrix(bool invert);
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    // The Record calls take property references with a sheet instead of plain values. The base
    // versions only log that recording is unsupported, so a device that records has to override
    // them all.
    virtual void RecordSetBlendState(const DeviceBlendState* state,
                                     const FloatPropertyRef& alphaRef, const PropertySheet* sheet);
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    virtual void SetSRGBWrite(bool enable) = 0;
    virtual bool GetSRGBWrite() = 0;
    virtual void SetUserBackfaceMode(bool enable) = 0;
    virtual void SetWireframe(bool wire) = 0;
    virtual bool GetWireframe() const = 0;
    // Convenience call that sets the matrix first and then splits the type into its two parts for
    // SetWorldTransformType.
    virtual void SetWorldMatrixAndType(const float matrix[16], int transformType);
    virtual void SetWorldMatrix(const float matrix[16]) = 0;
    virtual void SetViewMatrix(const float matrix[16]) = 0;
    virtual void SetProjectionMatrix(const float matrix[16]) = 0;
    virtual const float* GetWorldViewMatrix() const = 0;
    virtual const float* GetWorldMatrix() const = 0;
    virtual const float* GetViewMatrix() const = 0;
    virtual const float* GetProjectionMatrix() const = 0;
    virtual const float* GetDeviceProjectionMatrix() const = 0;
    virtual void SetInverseScale(float invScale);
    virtual void SetWorldTransformType(int normalization, bool flipFrontFace) = 0;
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void RecordSetMaterial(const VectorPropertyRef& ambient,
                                   const VectorPropertyRef& diffuse,
                                   const VectorPropertyRef& specular,
                                   const VectorPropertyRef& emissive,
                                   const FloatPropertyRef& shininess, const PropertySheet* sheet);
    virtual void SetMaterial(const float ambient[4], const float diffuse[4],
                             const float specular[4], const float emissive[4], float shininess) = 0;
    virtual void RecordSetColor(const VectorPropertyRef& color, const PropertySheet* sheet);
    virtual void SetColor(const float color[4]) = 0;
    virtual void SetViewport(int x, int y, int width, int height) = 0;
    // The caller supplies room for four integers.
    virtual void GetViewport(int out[4]) const = 0;
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual bool IsScissorEnabled() const = 0;
    virtual void GetScissorRect(int out[4]) const = 0;
    virtual TextureCombinersHandle CreateTextureCombiners(int count, const TextureStageDesc* stages,
                                                          const PropertySheet* sheet,
                                                          bool hasVertexColor,
                                                          bool usesAddSpecular) = 0;
    // The handle comes by reference, which lets the device reset the caller's copy once the
    // combiners are gone.
    virtual void DeleteTextureCombiners(TextureCombinersHandle& handle) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle handle, const PropertySheet* sheet) = 0;
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture,
                            int dimension, float mipBias) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                  int anisoLevel, bool hasMipMaps, int colorSpace) = 0;
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                     const float matrix[16]) = 0;
    virtual void SetTextureName(TextureID texture, const char* name) = 0;
    // Keeps copies of the block's records and value words for the next draws (a renderer's
    // overrides of its materials' properties); the draw set-up applies them in record order,
    // so of several records of one name the last wins, and empties them.
    virtual void SetMaterialProperties(const PropertyBlock& block);
    // Parses the source text into a program that the caller owns and gives back through
    // DestroyGpuProgram. Problems are added to outErrors, so a non-null result alone does not mean
    // that there were no messages.
    virtual GpuProgram* CreateGpuProgram(const char* source, ShaderErrors& outErrors);
    virtual void SetShadersMainThread(const GpuProgramSet& programs,
                                      const PropertySheet* sheet) = 0;
    virtual bool IsShaderActive(int shaderType) const = 0;
    virtual void DestroySubProgram(ShaderLab_SubProgram* subProgram) = 0;
    // The base version deletes the object, so the pointer must not be used afterwards; null is
    // harmless.
    virtual void DestroyGpuProgram(GpuProgram* program);
    // The base version registers nothing and returns 0 for any name and size. A device with
    // constant buffers overrides it.
    virtual int RegisterConstantBuffer(int nameID, int size);
    virtual void DisableLights(int startLight) = 0;
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;
    virtual void SetAmbient(const float ambient[4]) = 0;
    virtual void RecordEnableFog(int fogMode, const FloatPropertyRef& fogDensity,
                                 const FloatPropertyRef& fogStart, const FloatPropertyRef& fogEnd,
                                 const VectorPropertyRef& fogColor, const PropertySheet* sheet);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    virtual void DisableFog() = 0;
    virtual VBO* CreateVBO() = 0;
    virtual void DeleteVBO(VBO* vbo) = 0;
    virtual DynamicVBO& GetDynamicVBO() = 0;
    virtual void BeginSkinning(int expectedCount);
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo);
    virtual void EndSkinning();
    virtual bool BeginStaticBatching(const ChannelAssigns& channels, int topology);
    virtual int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount,
                                const uint16_t* indexBuffer, uint32_t firstIndexByte,
                                uint32_t indexCount);
    virtual void EndStaticBatching(VBO& vbo, const float matrix[16], int transformType);
    virtual bool BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask,
                                      uint32_t maxVertices, uint32_t maxIndices, int topology);
    virtual void DynamicBatchMesh(const float matrix[16], const VertexBufferData& vertices,
                                  uint32_t firstVertex, uint32_t vertexCount,
                                  const uint16_t* indexBuffer, uint32_t firstIndexByte,
                                  uint32_t indexCount);
    virtual void EndDynamicBatching(int transformType);
    virtual int DynamicBatchSprite(const float matrix[16], const void* spriteVertices,
                                   uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, uint32_t color);
    // To be called once per batch, since the batch count goes up by one each time whatever the
    // arguments are.
    virtual void AddBatchingStats(int batchedPrimitives, int batchedVertices, int batchedDrawCalls);
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;
    // Queues the object for skinning on the GPU (the last request of the frame runs the queue).
    // False when the GPU will not skin it: the caller skins that mesh on the CPU instead.
    virtual bool SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                      const void* boneInfluences, bool dirty) = 0;
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const float* poses) = 0;
    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height,
                                                         int samples, int depth, int dimension,
                                                         int format, uint32_t flags) = 0;
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height,
                                                         int samples, int dimension,
                                                         int depthFormat, uint32_t flags) = 0;
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  int mipLevel, int face) = 0;
    // A device that can make use of the flags overrides this; the base version ignores them and
    // sets the targets as usual.
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors,
                                           RenderSurfaceHandle depth, int mipLevel, int face,
                                           uint32_t flags);
    virtual void ResolveColorSurface(RenderSurfaceHandle source,
                                     RenderSurfaceHandle destination) = 0;
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;
    // Discard marks and the depth resolve are optional: a device that does not track them inherits
    // these empty versions.
    virtual void ClearDiscardMarkOnActiveSurfaces() {}
    virtual void ClearDiscardMark(RenderSurfaceHandle) {}
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;
    // The back buffer surfaces are plain stored handles, null until set. The base class does not
    // destroy them, so whoever created them still has to.
    virtual RenderSurfaceHandle GetBackBufferColorSurface() { return m_BackBufferColor; }
    virtual RenderSurfaceHandle GetBackBufferDepthSurface() { return m_BackBufferDepth; }
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle s) { m_BackBufferColor = s; }
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle s) { m_BackBufferDepth = s; }
    // Compares both sides with the one limit in the graphics capabilities. A device whose limit
    // depends on the format has to override it.
    virtual bool IsRenderTextureSizeSupported(int width, int height, int format, int depthFormat);
    virtual void SetSurfaceHint(RenderSurfaceHandle, int, int) {}
    // IDs come from a counter shared by the whole process, so two devices never give out the same
    // one while the counter has not wrapped.
    virtual TextureID CreateTextureID();
    // The base version does not take the ID back, so freed IDs are not handed out again.
    virtual void FreeTextureID(TextureID) {}
    // The base version returns its argument unchanged, for devices where the native value needs no
    // translation.
    virtual intptr_t ResolveTextureID(intptr_t nativeTexture) { return nativeTexture; }
    // Registering an ID again replaces its pointer. The map stores the pointer only and does not
    // own the texture.
    virtual void RegisterNativeTexture(TextureID texture, void* nativeTexture);
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data,
                                 int dataSize, int width, int height, int format, int mipCount,
                                 uint32_t uploadFlags, int skipMipLevels, int usageMode,
                                 int colorSpace) = 0;
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize,
                                        int mipLevel, int x, int y, int width, int height,
                                        int format, int colorSpace) = 0;
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize,
                                   int faceDataSize, int size, int format, int mipCount,
                                   uint32_t uploadFlags, int colorSpace) = 0;
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width,
                                 int height, int depth, int format, int mipCount,
                                 uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
    // The default answers 1 by 1 whatever is asked, so a caller cannot tell from the result that
    // the query is unsupported.
    virtual std::pair<int, int> QueryTexturePair(int, int, int, int, int, int) { return {1, 1}; }
    virtual void UploadTextureRegion(int, int, int, int, const void*, int, int) {}
    virtual bool IsDeviceReady() = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    virtual void PresentFrame() = 0;
    // Presents as usual and ignores the parameters unless a device overrides it.
    virtual void PresentFrameWithParams(const GfxPresentParams*) { PresentFrame(); }
    virtual bool IsValidState() = 0;
    // Reports success by default, for devices whose state cannot become invalid.
    virtual bool HandleInvalidState() { return true; }
    virtual void FrameHook() {}
    virtual void FinishRendering() = 0;
    // Without fence support, inserting a fence and asking for the next one both give 0 and waiting
    // returns at once. A device that implements one of the three needs the others to match.
    virtual uint32_t InsertCPUFence() { return 0; }
    virtual uint32_t GetNextCPUFence() { return 0; }
    virtual void WaitOnCPUFence(uint32_t) {}
    // Ownership calls do nothing by default; a device whose context belongs to one thread at a
    // time has to override the pair together.
    virtual void AcquireThreadOwnership() {}
    virtual void ReleaseThreadOwnership() {}
    // Built from ImmediateBegin, ImmediateNormal, ImmediateVertex and ImmediateEnd, so it must not
    // be called between another begin and its end.
    virtual void ImmediateShape(float x, float y, float z, float size, int shape);
    virtual void ImmediateVertex(float x, float y, float z) = 0;
    virtual void ImmediateNormal(float x, float y, float z) = 0;
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;
    virtual void ImmediateBegin(int primitive) = 0;
    virtual void ImmediateEnd() = 0;
    virtual bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) = 0;
    virtual bool ReadbackImage(ImageReference& image, int x, int y, int width, int height,
                               int destX, int destY) = 0;
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x,
                                       int y, int width, int height) = 0;
    virtual void BeforeDrawCall(bool immediateMode) = 0;
    virtual void DrawCallHook() {}
    virtual bool IsPositionRequiredForTexGenUnit(int unit) const = 0;
    virtual bool IsNormalRequiredForTexGenUnit(int unit) const = 0;
    virtual bool IsPositionRequiredForTexGen() const = 0;
    virtual bool IsNormalRequiredForTexGen() const = 0;
    virtual void SynchronousHook(int) {}
    // Clears the counters of the running frame only; the saved copy stays as it was.
    virtual void ResetFrameStats() { m_Stats.ClearCounters(); }
    virtual void BeginFrameStats() { m_Stats.BeginFrameTiming(); }
    virtual void EndFrameStats() { m_Stats.EndFrameTiming(); }
    // There is one saved copy, so saves do not nest: a second SaveStats overwrites the first, and
    // RestoreStats brings back the latest. It serves to keep extra drawing out of the counts, by
    // saving before and restoring after.
    virtual void SaveStats() { GfxDeviceStats::CopyStats(m_SavedStats, m_Stats); }
    virtual void RestoreStats() { GfxDeviceStats::CopyStats(m_Stats, m_SavedStats); }
    virtual void SynchronizeStats() {}
    // The base class does not track the target's size: the getters give 0 and the setters drop
    // their argument. A device that overrides one side needs the other as well.
    virtual int GetCurrentTargetWidth() const { return 0; }
    virtual int GetCurrentTargetHeight() const { return 0; }
    virtual void SetCurrentTargetWidth(int) {}
    virtual void SetCurrentTargetHeight(int) {}
    virtual void ResetDynamicResources() = 0;
    virtual int GetDefaultRTFormat() const { return 0; }
    virtual int GetDefaultHDRRTFormat() const { return 2; }
    // Null means that the device exposes no native object, so callers have to test the result.
    virtual void* GetNativeGfxDevice() { return nullptr; }
    virtual void* GetNativeTexturePointer(TextureID) { return nullptr; }
    // Looks in the process-wide map, so it gives null for an ID that was never registered.
    // GetNativeTexturePointer does not use that map and gives null unless a device overrides it.
    virtual void* GetNativeTextureFromID(TextureID texture);
    // Hands this device and the event ID to the resource services; the two plugin hooks are not
    // called from here.
    virtual void IssuePluginEvent(int eventID);
    // Uses a counter of its own, starting at 1, so an extended ID may equal a texture ID and the
    // two must not be mixed up.
    virtual int CreateExtendedID();
    virtual void FreeExtendedID(int) {}
    // Optional operations that do nothing in the base class. Those with output pointers or
    // references leave them untouched, so a caller should set its variables beforehand. The one
    // that returns a value gives 0.
    virtual void ExtendedOperation1(int, const void*, int) {}
    virtual void ExtendedOperation2(int, void*, int) {}
    virtual void ExtendedOperation3(int, int, int) {}
    virtual void ExtendedOperation4(int, int) {}
    virtual void ExtendedOperation5(int, int) {}
    virtual void ExtendedOperation6() {}
    virtual intptr_t ExtendedOperation7(const void*, int) { return 0; }
    virtual void ExtendedOperation8(intptr_t&) {}
    virtual void ExtendedOperation9(int, const int*, intptr_t*) {}
    virtual void ExtendedOperation10(int, intptr_t*) {}
    virtual void ExtendedOperation11(int, int, int, int) {}
    virtual void ExtendedOperation12(int) {}
    virtual void ExtendedOperation13(int, const intptr_t*, int, const void*, const int*, const int*,
                                     const int*) {}
    virtual void ExtendedOperation14(int, const int*, int, const int*, int, const int*, int,
                                     const int*) {}
    virtual void ExtendedOperation15(intptr_t, float, float, float) {}
    virtual void ExtendedOperation16(int, int, int) {}
    virtual void ExtendedOperation17(int, int, int) {}
    virtual void SetStereoTarget(int) {}
    // 0 is the answer of a device without such a state.
    virtual int QueryPlatformCameraState() { return 0; }
    virtual void SetPlatformCameraValue(int) {}

    // Non-virtual members.
    bool GetInvertProjectionMatrix() const { return m_InvertProjectionMatrix; }
    // Appends the buffer to the device's list without taking ownership. It has to be unregistered
    // before it is destroyed, or the list keeps a dangling node.
    void RegisterVBO(VBO& vbo);
    // Harmless for a buffer that is in no list, for instance one already unlinked by the device's
    // destructor.
    void UnregisterVBO(VBO& vbo);
    // Recreates the listed buffers in order of registration and the shared dynamic buffer last.
    void ResetDynamicVBs();
    // Marks the listed buffers only; unlike ResetDynamicVBs, it leaves the shared dynamic buffer
    // alone.
    void MarkAllVBOsLost();
    // A bit set: 1 releases the render textures, 2 reloads the shaders, 4 reloads the textures.
    // Bits combine, so 7 does all three, and 0 does nothing.
    void ReloadGraphicsResources(int flags);
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Plain flag kept by the callers; the base class neither checks it nor changes it after
    // set-up.
    void SetInsideFrame(bool inside) { m_InsideFrame = inside; }
    bool IsRecording() const { return m_IsRecording; }
    bool IsThreadable() const { return m_IsThreadable; }
    int GetBufferedFrameLimit() const { return m_BufferedFrameLimit; }
    int GetFramebufferDepthFormat() const { return m_FramebufferDepthFormat; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetFrameStats() const { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    // The stage is not range-checked and must be below kShaderTypeCount. The pointer behind it is
    // never null after construction, because set-up aims each stage at the defaults.
    const BuiltinShaderParamIndices& GetBuiltinParamIndices(int stage) const {
        return *m_CurrentBuiltinParamIndices[stage];
    }
    // Counts what SetMaterialProperties left waiting. A property takes one record but may take
    // several value words, so the two counts can differ.
    int GetPendingPropertyRecordCount() const { return int(m_PendingPropertyRecords.size()); }
    int GetPendingPropertyValueCount() const { return int(m_PendingPropertyValues.size()); }
    // Number of buffers in the device list.
    int CountListedVBOs() const;

    // Process-wide counters (tests read them).
    static int PeekTextureIDCounter();

protected:
    // The common initialisation every device constructor calls.
    void OnCreate();
    // The dynamic buffer of the device, for the batch routines.
    friend struct GfxDeviceBatchAccess;

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    // Written by SaveStats and read back by RestoreStats.
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    // Cleared by the common set-up and raised by the threadable subclass.
    bool m_IsThreadable = false;
    // Has no initializer of its own and is filled by OnCreate. The entries do not own what they
    // point at; by default that is the member just below.
    const BuiltinShaderParamIndices* m_CurrentBuiltinParamIndices[kShaderTypeCount];
    BuiltinShaderParamIndices m_DefaultBuiltinParamIndices;
    DynamicArray<PropertyBlock::Property> m_PendingPropertyRecords{kMemGfxDevice};
    // Raw 32-bit words rather than floats, because a word may carry the bits of a texture ID,
    // which must be copied unchanged.
    DynamicArray<uint32_t> m_PendingPropertyValues{kMemGfxDevice};
    // Kept as 0 or 1 and compared with the requested setting to skip a repeated flip. It must stay
    // in step with the sign of the stored projection.
    int m_InvertProjectionMatrix = 0;
    // Stays at "none" until a concrete device sets it.
    int m_Renderer = kGfxRendererNone;
    bool m_UsesOpenGLTextureCoords = true;
    int m_BufferedFrameLimit = 0;
    int m_FramebufferDepthFormat = 0;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    // The sentinel of the buffer ring, created by OnCreate and deleted by the destructor. It
    // stands for no buffer, so walks start after it and stop on reaching it again.
    GfxDeviceListNode* m_VBOList = nullptr;
};

// A device that a render worker thread may drive.
class GfxThreadableDevice : public GfxDevice {
public:
    // Set in the body because the base constructor, which runs first, clears the flag.
    GfxThreadableDevice() { m_IsThreadable = true; }

    // Only logs an error: a threadable device gets its programs through SetShadersThreadable, with
    // the values already prepared.
    void SetShadersMainThread(const GpuProgramSet& programs, const PropertySheet* sheet) override;

    virtual void ThreadableHook(int) {}
    // Answers yes unless a device overrides it.
    virtual bool ThreadableQuery() { return true; }
    // Takes ready data instead of a property sheet, so the device need not look up properties
    // while it draws.
    virtual void SetTexturesThreadable(const TextureUnitList& units, const TexEnvData* textures,
                                       const Vector4f* constantColors) = 0;
    // Each of the three arrays has one entry per shader type, and the same index means the same
    // stage in all of them. Array parameters decay to pointers in C++, so the stated length is not
    // enforced and the caller has to supply full arrays.
    virtual void SetShadersThreadable(const ChannelAssigns& channels,
                                      GpuProgram* const programs[kShaderTypeCount],
                                      const GpuProgramParameters* const params[kShaderTypeCount],
                                      const uint8_t* const values[kShaderTypeCount]) = 0;
    virtual int GetFogProgramVariant(GpuProgram* program, int fogMode) = 0;
    virtual int ThreadableProgramHook(TextureID texture, void* nativeTexture) = 0;
};

// The static-batch index buffer is process-wide; the last device destroyed frees it.
void FreeStaticBatchIndexBuffer();
