#pragma once
// Render surfaces of the OpenGL ES 3.0 device and its framebuffer cache.
//
// A surface is a colour or depth target backed by a 2D texture, a cube texture, a
// renderbuffer, six renderbuffers (cube) or nothing (a dummy standing for the display or for
// no depth buffer). Surfaces own no framebuffer: the cache maps each combination of
// attachments to one GL framebuffer object made on first use. A handle is the address of a
// surface's RenderSurfaceBase part.

#include "GfxDevice/GLES/GLESDeviceTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class GfxDevice;

enum RenderSurfaceKindGLES30 : int32_t {
    kSurfaceKindTexture2D = 0,
    kSurfaceKindTextureCube = 1,
    kSurfaceKindRenderBuffer = 2,
    kSurfaceKindRenderBufferCube = 3,
    kSurfaceKindDummy = 4,
};

// Bit of RenderSurfaceGLES30::pending: discard the contents at the next framebuffer bind.
constexpr uint32_t kSurfaceInvalidateOnBind = 1u << 0;

class RenderSurfaceGLES30 : public RenderSurfaceBase {
public:
    virtual ~RenderSurfaceGLES30() = default;
    virtual void AttachColor(int index, int face) = 0;
    virtual void AttachDepth(int face) = 0;

    int32_t kind = kSurfaceKindDummy;
    uint32_t format = 0; // GL sized internal format; 0 for a dummy
    uint32_t pending = 0;
    // What the device knows of a depth surface's contents: every pixel holds the value a clear
    // left, as long as the epoch equals the device's (0: nothing known).
    uint32_t depthClearEpoch = 0;
    uint32_t stencilClearEpoch = 0;
    float clearedDepth = 0.0f;
    int clearedStencil = 0;

protected:
    RenderSurfaceGLES30() = default;
};

inline RenderSurfaceGLES30* SurfaceFromHandle(RenderSurfaceHandle handle) {
    return static_cast<RenderSurfaceGLES30*>(handle);
}
inline RenderSurfaceHandle HandleFromSurface(RenderSurfaceGLES30* surface) {
    return surface;
}

// A 2D texture; the texture ID's GL name comes from the device's native texture map.
class RenderTexture2DGLES30 : public RenderSurfaceGLES30 {
public:
    // Unless `wrap`, gives the ID a GL texture when it has none, binds it on unit 0 through
    // the device and allocates level 0.
    RenderTexture2DGLES30(GfxDevice& device, TextureID texture, uint32_t internalFormat, int width,
                          int height, bool wrap);
    // Asks the device to delete the texture.
    ~RenderTexture2DGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

private:
    GfxDevice& m_Device;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30 {
public:
    RenderTextureCubeGLES30(GfxDevice& device, TextureID texture, uint32_t internalFormat,
                            int width, int height);
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

private:
    GfxDevice& m_Device;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30 {
public:
    // With an existing name only wraps it; else makes the renderbuffer's storage
    // (multisampled for samples >= 2).
    RenderBufferGLES30(uint32_t internalFormat, int width, int height, int samples,
                       uint32_t existingName);
    ~RenderBufferGLES30() override;
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    uint32_t name = 0;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30 {
public:
    RenderBufferCubeGLES30(uint32_t internalFormat, int width, int height, int samples);
    void AttachColor(int index, int face) override;
    void AttachDepth(int face) override;

    std::unique_ptr<RenderBufferGLES30> faces[6];
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30 {
public:
    DummyRenderSurfaceGLES30(int width, int height);
    void AttachColor(int, int) override {}
    void AttachDepth(int) override {}
};

// The GL colour format of an engine render-texture format (GL_RGBA8 above 19).
uint32_t GLColorFormatGLES30(int renderTextureFormat);
// The GL depth format of an engine depth-buffer format (0 none, 1 16-bit, 2 24-bit).
uint32_t GLDepthFormatGLES30(int depthFormat, bool shadowMap);
// The external format and type a texture of the sized format allocates with (0, 0 unknown).
struct GLTransferFormat {
    uint32_t format = 0;
    uint32_t type = 0;
};
GLTransferFormat GLTransferFormatGLES30(uint32_t internalFormat);
// The cube face target of a face (clamped to 0..5: +X, -X, +Y, -Y, +Z, -Z).
uint32_t GLCubeFaceTarget(int face);

// The attachments of one framebuffer; surfaces compare by identity.
struct FramebufferAttachmentsGLES30 {
    int colorCount = 0;
    RenderSurfaceGLES30* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES30* depth = nullptr;
    int face = -1;
    bool operator<(const FramebufferAttachmentsGLES30& other) const;
    bool operator==(const FramebufferAttachmentsGLES30& other) const;
    bool Holds(const RenderSurfaceGLES30* surface) const;
};

struct FramebufferGLES30 {
    uint32_t name = 0;
    FramebufferAttachmentsGLES30 attachments;
    // False for a framebuffer that wraps a name made elsewhere (the display's): its maker
    // deletes it, and may already have made a new framebuffer under the same name.
    bool ownsName = true;
};

class FramebufferCacheGLES30 {
public:
    FramebufferCacheGLES30() = default;
    ~FramebufferCacheGLES30();
    FramebufferCacheGLES30(const FramebufferCacheGLES30&) = delete;
    FramebufferCacheGLES30& operator=(const FramebufferCacheGLES30&) = delete;

    // The cached framebuffer of the attachments, else a new one (wrapping `existingName`
    // when it is not -1).
    FramebufferGLES30* GetFramebuffer(const FramebufferAttachmentsGLES30& key,
                                      int64_t existingName = -1);
    // A framebuffer over cached single-sample renderbuffers of the formats (0: none).
    FramebufferGLES30* GetResolveFramebuffer(uint32_t colorFormat, uint32_t depthFormat, int width,
                                             int height);
    // Binds, selects the draw buffers and invalidates the attachments marked for it.
    void BindFramebuffer(FramebufferGLES30* framebuffer);
    // Deletes every framebuffer that holds the surface (a wrapped name stays its maker's).
    void ForgetSurface(const RenderSurfaceGLES30* surface);
    // Deletes every framebuffer and resolve buffer (wrapped names as above).
    void Clear();
    // After a lost context: forgets everything without a GL call.
    void DiscardAll();

    size_t FramebufferCount() const { return m_Framebuffers.size(); }
    size_t ResolveBufferCount() const { return m_ResolveBuffers.size(); }

private:
    RenderBufferGLES30* ResolveBuffer(uint32_t format, int width, int height);
    static void DeleteName(FramebufferGLES30& framebuffer);

    std::map<FramebufferAttachmentsGLES30, std::unique_ptr<FramebufferGLES30>> m_Framebuffers;
    std::map<std::tuple<uint32_t, int, int>, std::unique_ptr<RenderBufferGLES30>> m_ResolveBuffers;
};
