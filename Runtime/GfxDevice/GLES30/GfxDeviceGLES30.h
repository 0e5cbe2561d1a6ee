#pragma once
// The OpenGL ES 3.0 device (renderer 11). It keeps the OpenGL ES 2.0 device's state cache,
// draw-call set-up, immediate mode, vertex buffers and texture upload, and differs where
// OpenGL ES 3.0 allows: render targets bind at once through the framebuffer cache (with
// multisampled renderbuffers, blit resolves and invalidation), per-frame buffers come from
// the data-buffer pool, generated fixed-function shaders are GLSL ES 3.00, skinned meshes
// can be skinned by transform feedback, and reads of the current target resolve
// multisampled sources first.

#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "GfxDevice/GLES30/RenderSurfacesGLES30.h"
#include "GfxDevice/GLES30/UniformBuffersGLES30.h"

#include <memory>
#include <vector>

class GfxDeviceGLES30 : public GfxDeviceGLES20 {
public:
    GfxDeviceGLES30();
    ~GfxDeviceGLES30() override;

    void InvalidateState() override;
    void BeforePluginEvent() override { ForgetClearedBuffers(); }
    // A depth or stencil clear of a buffer already holding that value everywhere is dropped.
    void Clear(uint32_t clearFlags, const float color[4], float depth, int stencil) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    // Draws that cannot fail the depth test and write no depth run without it (see
    // ApplyDepthTest).
    void BeforeDrawCall(bool immediateMode) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMaps, int colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    bool GetSRGBWrite() override { return false; }
    void SetSRGBWrite(bool) override {}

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
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    void ClearDiscardMarkOnActiveSurfaces() override {}
    void ClearDiscardMark(RenderSurfaceHandle) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;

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

    void BeginFrame() override;
    void EndFrame() override;

    bool CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba) override;
    bool ReadbackImage(ImageReference& image, int x, int y, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                               int width, int height) override;

    void ResetDynamicResources() override;
    int RegisterConstantBuffer(int nameID, int size) override;
    int GetDefaultRTFormat() const override { return GfxDevice::GetDefaultRTFormat(); }
    int GetDefaultHDRRTFormat() const override { return GfxDevice::GetDefaultHDRRTFormat(); }

    // Binding is immediate: nothing is ever pending.
    void BindPendingRenderTarget() override {}

    // The display entry points use these.
    FramebufferCacheGLES30& Framebuffers();
    FramebufferGLES30* ActiveFramebuffer() const { return m_Active; }
    FramebufferGLES30* BackBufferFramebuffer() const { return m_BackBuffer; }
    void SetBackBufferFramebuffer(FramebufferGLES30* framebuffer, int colorWidth, int colorHeight,
                                  int depthWidth, int depthHeight);
    // Binds the back-buffer framebuffer (the display's when none is set) and makes it active.
    void ActivateBackBufferFramebuffer();
    UniformBuffersGLES30& UniformBuffers() { return m_UniformBuffers; }
    static DataBufferPoolGLES30& BufferPool() { return GetDataBufferPoolGLES30(); }

protected:
    int FixedFunctionShaderVersion() const override { return 300; }
    // Comparison 0 (disabled) is GL_NEVER here.
    unsigned CompareFunctionFor(int value) const override;
    bool TargetHasColor() const override;
    int CurrentColorSamples() const override;

private:
    void BindAndActivate(FramebufferGLES30* framebuffer);
    // The surface whose record stands for the active target's depth and stencil buffer: the
    // display's depth (or the screen's stand-in) for the back buffer, a 2D texture's or
    // renderbuffer's otherwise; null when there is none or its contents are not followed (cube
    // faces).
    RenderSurfaceGLES30* ActiveDepthRecord();
    bool DepthKnown(const RenderSurfaceGLES30& surface) const {
        return surface.depthClearEpoch == m_ClearEpoch;
    }
    bool StencilKnown(const RenderSurfaceGLES30& surface) const {
        return surface.stencilClearEpoch == m_ClearEpoch;
    }
    // Whether the surface stores depth as fixed point (every depth it receives lies in 0..1).
    bool FixedPointDepth(const RenderSurfaceGLES30& surface);
    // Contents may have changed behind the records' back: nothing is known any more.
    void ForgetClearedBuffers() { ++m_ClearEpoch; }
    void ApplyDepthTest();
    // Gives the ID a GL texture when it has none, binds it on unit 0, unpack alignment 1,
    // and drops its memory record; returns the GL name.
    unsigned BindForUpload(TextureID texture, int dimension);
    // The texture bone method binds its textures behind the unit records: the units it may
    // have touched are rebound at their next use.
    void ForgetSkinningTextureUnits();

    std::unique_ptr<FramebufferCacheGLES30> m_Cache;
    std::unique_ptr<DynamicVBO> m_DynamicGLES3VBO;
    FramebufferGLES30* m_Active = nullptr; // null: the back buffer
    // No framebuffer at all made active since the GL state was forgotten (not even the back
    // buffer's): only then does the frame's end invalidate the bound depth.
    bool m_NoneActive = true;
    FramebufferGLES30* m_BackBuffer = nullptr; // the display's framebuffer
    DummyRenderSurfaceGLES30 m_BackColor{0, 0};
    DummyRenderSurfaceGLES30 m_BackDepth{0, 0};
    UniformBuffersGLES30 m_UniformBuffers;
    uint32_t m_ClearEpoch = 1;
    bool m_SkinningTexturesQueued = false; // a queued skinning pass binds bone textures
    bool m_StencilMayWrite = true;         // the GL stencil test may be on with a write mask
    int m_BackDepthFixedPoint = -1; // the screen's depth buffer: -1 not asked yet, else 0 or 1

    // Immediate mode: 412-byte vertices (32 texture coordinate sets), small batches drawn
    // from client memory, larger ones from a pooled buffer; quads through a pooled index
    // buffer made once.
    struct ImmediateVertexGLES30 {
        float position[3];
        float normal[3];
        uint32_t color;
        float texCoords[32][3];
    };
    static_assert(sizeof(ImmediateVertexGLES30) == 412, "an immediate vertex is 412 bytes");
    std::vector<ImmediateVertexGLES30> m_Immediate;
    ImmediateVertexGLES30 m_ImmediateCurrent{};
    int m_ImmediateMode = 0;
    DataBufferGLES30* m_QuadIndices = nullptr;
    // Texture names generated after each texture deletion on the Mali emulator, so that a
    // deleted name is not handed out again at once; deleted with the device.
    std::vector<unsigned> m_HeldTextureNames;

public:
    // Where the last immediate batch came from (tests): 0 client memory, else the GL buffer.
    uint32_t LastImmediateBuffer() const { return m_LastImmediateBuffer; }

private:
    uint32_t m_LastImmediateBuffer = 0;
};

// The device factory's creator for renderer 11: the main display surface, the OpenGL ES 3.0
// capability set-up, then the device. Null when the application layer has no surface.
GfxDevice* CreateGfxDeviceGLES30();

// The display framebuffer: the last back-buffer framebuffer the application layer set.
FramebufferGLES30* DisplayFramebufferGLES30();
void SetDisplayFramebufferGLES30(FramebufferGLES30* framebuffer);
// Binds the display framebuffer and selects its colour attachment 0 for drawing.
void BindDisplayFramebufferGLES30();
