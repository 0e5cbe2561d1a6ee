/*
 * Turns engine format numbers into GL formats, allocates the storage of render surfaces and caches
 * the GL framebuffers that combine them. A surface knows how to attach itself to the bound
 * framebuffer; GetFramebuffer uses that on a cache miss, and BindFramebuffer later makes the
 * result current and carries out pending invalidations. Cache keys hold raw surface addresses, so
 * ForgetSurface has to run before a surface is freed. Resolve framebuffers go through the same
 * cache, over renderbuffers the cache itself owns. Apart from the format lookups and comparisons,
 * most of the work needs a current GL context.
 */
#include "GfxDevice/GLES30/RenderSurfacesGLES30.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/ShaderProperties.h"

#include <algorithm>
#include <cstring>

namespace {

// The device stores the GL name itself in the native pointer, so the pointer is converted back to
// a number and not dereferenced. Zero means that the ID has no GL texture yet.
GLuint TextureNameOf(GfxDevice& device, TextureID texture) {
    return GLuint(reinterpret_cast<uintptr_t>(device.GetNativeTextureFromID(texture)));
}

// Gives the ID a GL texture when it has none and binds it on unit 0 through the device.
void BindSurfaceTexture(GfxDevice& device, TextureID texture, int dimension) {
    if (TextureNameOf(device, texture) == 0) {
        GLuint name = 0;
        gGL.glGenTextures(1, &name);
        // Registering the name lets later TextureNameOf calls find it, which the attach methods
        // depend on.
        device.RegisterNativeTexture(texture, reinterpret_cast<void*>(uintptr_t(name)));
    }
    device.SetTexture(0, 0, 0, texture, dimension, 0.0f);
}

// Tells the AttachDepth methods whether the same image must also go on the stencil attachment
// point.
bool HasStencil(uint32_t format) {
    return format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

// Fills the fields of the shared base part. Surfaces without a texture pass 0 as the texture ID.
void SetDescription(RenderSurfaceGLES30& surface, TextureID texture, int width, int height,
                    int samples, bool color) {
    surface.textureID = texture;
    surface.width = width;
    surface.height = height;
    surface.samples = samples;
    surface.colorSurface = color;
}

// The constructors store the negated result as colorSurface, so a depth format added elsewhere
// must be added here too or its surfaces will be described as colour.
bool IsDepthFormat(uint32_t format) {
    return format == GL_DEPTH_COMPONENT16 || format == GL_DEPTH_COMPONENT24 ||
           format == GL_DEPTH_COMPONENT32F || format == GL_DEPTH24_STENCIL8 ||
           format == GL_DEPTH32F_STENCIL8 || format == GL_STENCIL_INDEX8;
}

const char* FramebufferStatusName(GLenum status) {
    switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    // Other statuses, such as a mismatch in sample counts, end up here.
    default:
        return "unknown error";
    }
}

} // namespace

// The engine format is the index into the table: 4 gives GL_RGB565 and 16 gives GL_R8. Formats 1
// and 3 have no colour equivalent and give 0, whereas numbers outside 0..19 fall back to GL_RGBA8.
uint32_t GLColorFormatGLES30(int renderTextureFormat) {
    static const uint32_t kFormats[20] = {
        GL_RGBA8, 0,          GL_RGBA16F, 0,           GL_RGB565,
        GL_RGBA4, GL_RGB5_A1, GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F,
        GL_RGBA8, GL_RGBA32F, GL_RG32F,   GL_RG16F,    GL_R32F,
        GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I,
    };
    if (renderTextureFormat < 0 || renderTextureFormat > 19)
        return GL_RGBA8;
    return kFormats[renderTextureFormat];
}

// Depth format 1 depends on the use: a shadow map gets GL_DEPTH_COMPONENT16, any other target gets
// GL_DEPTH24_STENCIL8, the same as format 2. Format 0 gives a shadow map nothing but leaves other
// targets a stencil-only format. Numbers outside 0..2 give 0.
uint32_t GLDepthFormatGLES30(int depthFormat, bool shadowMap) {
    static const uint32_t kShadow[3] = {0, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT24};
    static const uint32_t kOther[3] = {GL_STENCIL_INDEX8, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8};
    if (depthFormat < 0 || depthFormat > 2)
        return 0;
    return shadowMap ? kShadow[depthFormat] : kOther[depthFormat];
}

// A linear search over the sized formats. glTexImage2D checks the format and type against the
// internal format even when no pixels are passed, so a wrong pair here makes the allocation fail.
// A texture format that is new to the surfaces needs a row in this table.
GLTransferFormat GLTransferFormatGLES30(uint32_t internalFormat) {
    struct Entry {
        GLenum internal, format, type;
    };
    static const Entry kEntries[] = {
        {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
        {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
        {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE},
        {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
        {GL_R8_SNORM, GL_RED, GL_BYTE},
        {GL_RG8_SNORM, GL_RG, GL_BYTE},
        {GL_RGB8_SNORM, GL_RGB, GL_BYTE},
        {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
        {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
        {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV},
        {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
        {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV},
        {GL_R16F, GL_RED, GL_HALF_FLOAT},
        {GL_RG16F, GL_RG, GL_HALF_FLOAT},
        {GL_RGB16F, GL_RGB, GL_HALF_FLOAT},
        {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
        {GL_R32F, GL_RED, GL_FLOAT},
        {GL_RG32F, GL_RG, GL_FLOAT},
        {GL_RGB32F, GL_RGB, GL_FLOAT},
        {GL_RGBA32F, GL_RGBA, GL_FLOAT},
        {GL_R8I, GL_RED_INTEGER, GL_BYTE},
        {GL_RG8I, GL_RG_INTEGER, GL_BYTE},
        {GL_RGB8I, GL_RGB_INTEGER, GL_BYTE},
        {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
        {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE},
        {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
        {GL_R16I, GL_RED_INTEGER, GL_SHORT},
        {GL_RG16I, GL_RG_INTEGER, GL_SHORT},
        {GL_RGB16I, GL_RGB_INTEGER, GL_SHORT},
        {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
        {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT},
        {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
        {GL_R32I, GL_RED_INTEGER, GL_INT},
        {GL_RG32I, GL_RG_INTEGER, GL_INT},
        {GL_RGB32I, GL_RGB_INTEGER, GL_INT},
        {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
        {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
        {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
        {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT},
        {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
        {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
        {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
        {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
        {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV},
    };
    for (const Entry& e : kEntries) {
        if (e.internal == internalFormat)
            return {e.format, e.type};
    }
    return {};
}

// The six face targets are consecutive GL constants, so the face is simply added: 2 gives +Y. The
// default face of a framebuffer key, -1, is clamped to 0 and gives +X.
uint32_t GLCubeFaceTarget(int face) {
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(std::clamp(face, 0, 5));
}

// --- surfaces ---------------------------------------------------------------------------

RenderTexture2DGLES30::RenderTexture2DGLES30(GfxDevice& device, TextureID texture,
                                             uint32_t internalFormat, int width, int height,
                                             bool wrap)
    : m_Device(device) {
    kind = kSurfaceKindTexture2D;
    format = internalFormat;
    SetDescription(*this, texture, width, height, 1, !IsDepthFormat(internalFormat));
    // A wrapped texture already has its storage, so only the description is filled in and no GL
    // call is made.
    if (wrap)
        return;
    BindSurfaceTexture(device, texture, kTexDim2D);
    const GLTransferFormat transfer = GLTransferFormatGLES30(internalFormat);
    // The null pointer allocates level 0 without uploading; the contents are undefined until
    // something is drawn or cleared.
    gGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), width, height, 0, transfer.format,
                     transfer.type, nullptr);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30() {
    m_Device.DeleteTexture(textureID);
}

void RenderTexture2DGLES30::AttachColor(int index, int) {
    // The texture is always attached at level 0, the one level the constructor allocates.
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(index), GL_TEXTURE_2D,
                               TextureNameOf(m_Device, textureID), 0);
}

void RenderTexture2DGLES30::AttachDepth(int) {
    const GLuint name = TextureNameOf(m_Device, textureID);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, name, 0);
    // A packed format carries both parts in one image. Without this second attachment the stencil
    // test would behave as if there were no stencil buffer.
    if (HasStencil(format))
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, name, 0);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(GfxDevice& device, TextureID texture,
                                                 uint32_t internalFormat, int width, int height)
    : m_Device(device) {
    kind = kSurfaceKindTextureCube;
    format = internalFormat;
    SetDescription(*this, texture, width, height, 1, !IsDepthFormat(internalFormat));
    BindSurfaceTexture(device, texture, kTexDimCube);
    const GLTransferFormat transfer = GLTransferFormatGLES30(internalFormat);
    // All six faces get the same size and format, because GL treats a cube texture as incomplete
    // otherwise and a face could not be attached.
    for (int face = 0; face < 6; ++face)
        gGL.glTexImage2D(GLCubeFaceTarget(face), 0, GLint(internalFormat), width, height, 0,
                         transfer.format, transfer.type, nullptr);
}

void RenderTextureCubeGLES30::AttachColor(int index, int face) {
    // One face is attached at a time, so rendering to the whole cube takes a separate framebuffer
    // for each face; the cache keeps them apart by the face in the key.
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(index),
                               GLCubeFaceTarget(face), TextureNameOf(m_Device, textureID), 0);
}

void RenderTextureCubeGLES30::AttachDepth(int face) {
    const GLuint name = TextureNameOf(m_Device, textureID);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GLCubeFaceTarget(face), name,
                               0);
    if (HasStencil(format))
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GLCubeFaceTarget(face),
                                   name, 0);
}

RenderBufferGLES30::RenderBufferGLES30(uint32_t internalFormat, int width, int height, int samples,
                                       uint32_t existingName) {
    kind = kSurfaceKindRenderBuffer;
    format = internalFormat;
    // The recorded sample count is at least 1, so a request for 0 samples is described as 1 and
    // gets plain storage below.
    SetDescription(*this, 0, width, height, std::max(samples, 1), !IsDepthFormat(internalFormat));
    if (existingName != 0) {
        name = existingName;
        return;
    }
    gGL.glGenRenderbuffers(1, &name);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (samples < 2)
        gGL.glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    else
        gGL.glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width,
                                             height);
}

RenderBufferGLES30::~RenderBufferGLES30() {
    if (name != 0)
        gGL.glDeleteRenderbuffers(1, &name);
}

void RenderBufferGLES30::AttachColor(int index, int) {
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(index),
                                  GL_RENDERBUFFER, name);
}

void RenderBufferGLES30::AttachDepth(int) {
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, name);
    if (HasStencil(format))
        gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, name);
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(uint32_t internalFormat, int width, int height,
                                               int samples) {
    kind = kSurfaceKindRenderBufferCube;
    format = internalFormat;
    SetDescription(*this, 0, width, height, std::max(samples, 1), !IsDepthFormat(internalFormat));
    // GL has no cube renderbuffer, so each face is a renderbuffer of its own. The last argument,
    // 0, makes the face create its own storage instead of wrapping a name.
    for (auto& face : faces)
        face = std::make_unique<RenderBufferGLES30>(internalFormat, width, height, samples, 0);
}

void RenderBufferCubeGLES30::AttachColor(int index, int face) {
    // The clamp maps the default face -1 to the first buffer. The face passed on is ignored, since
    // a single renderbuffer has none.
    faces[std::clamp(face, 0, 5)]->AttachColor(index, face);
}

void RenderBufferCubeGLES30::AttachDepth(int face) {
    faces[std::clamp(face, 0, 5)]->AttachDepth(face);
}

// Describes itself as colour even when it stands in for a depth buffer, so code that must tell a
// dummy apart has to test kind.
DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int width, int height) {
    kind = kSurfaceKindDummy;
    format = 0;
    SetDescription(*this, 0, width, height, 1, true);
}

// --- framebuffer cache ------------------------------------------------------------------

bool FramebufferAttachmentsGLES30::operator<(const FramebufferAttachmentsGLES30& o) const {
    auto tie = [](const FramebufferAttachmentsGLES30& k) {
        return std::tie(k.colorCount, k.colors[0], k.colors[1], k.colors[2], k.colors[3], k.depth,
                        k.face);
    };
    return tie(*this) < tie(o);
}

// Derived from the ordering, so equality and map lookup cannot disagree when a field is added to
// the tie.
bool FramebufferAttachmentsGLES30::operator==(const FramebufferAttachmentsGLES30& o) const {
    return !(*this < o) && !(o < *this);
}

// Looks at all four slots regardless of colorCount. Null never matches, otherwise each key with an
// empty slot would count as holding it.
bool FramebufferAttachmentsGLES30::Holds(const RenderSurfaceGLES30* surface) const {
    if (surface == nullptr)
        return false;
    if (depth == surface)
        return true;
    for (const RenderSurfaceGLES30* color : colors) {
        if (color == surface)
            return true;
    }
    return false;
}

FramebufferCacheGLES30::~FramebufferCacheGLES30() {
    Clear();
}

// On a hit the entry is returned as it is and existingName is not looked at. The cache owns the
// result; the pointer stays valid until ForgetSurface, Clear or DiscardAll drops the entry.
FramebufferGLES30* FramebufferCacheGLES30::GetFramebuffer(const FramebufferAttachmentsGLES30& key,
                                                          int64_t existingName) {
    auto found = m_Framebuffers.find(key);
    if (found != m_Framebuffers.end())
        return found->second.get();
    auto framebuffer = std::make_unique<FramebufferGLES30>();
    framebuffer->attachments = key;
    // The parameter is 64 bits wide so that -1 lies outside the range of GL names. Name 0, the
    // default framebuffer, can therefore be wrapped like any other.
    if (existingName != -1) {
        framebuffer->name = uint32_t(existingName);
        framebuffer->ownsName = false;
    } else {
        // Building needs the new framebuffer bound, so the current draw binding is saved and
        // restored. The restore sets the read binding as well, so a caller that wants a different
        // read framebuffer must bind it after this call.
        GLint previous = 0;
        gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        gGL.glGenFramebuffers(1, &framebuffer->name);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
        const int count = std::clamp(key.colorCount, 0, 4);
        for (int i = 0; i < count; ++i) {
            RenderSurfaceGLES30* color = key.colors[i];
            // A dummy has no GL object to attach, and empty slots are allowed.
            if (color != nullptr && color->kind != kSurfaceKindDummy)
                color->AttachColor(i, key.face);
        }
        if (key.depth != nullptr)
            key.depth->AttachDepth(key.face);
        const GLenum status = gGL.glCheckFramebufferStatus(GL_FRAMEBUFFER);
        // An incomplete framebuffer is logged and kept: draws into it are lost, the game goes on.
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ONDRA_ERROR_FORMAT("Framebuffer is not complete: %s", FramebufferStatusName(status));
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    }
    // Taken before the move, which leaves the local pointer null.
    FramebufferGLES30* result = framebuffer.get();
    m_Framebuffers.emplace(key, std::move(framebuffer));
    return result;
}

RenderBufferGLES30* FramebufferCacheGLES30::ResolveBuffer(uint32_t format, int width, int height) {
    // The lookup inserts an empty slot for a new combination of format and size, and the buffer is
    // then made in place. Later requests share that buffer, so its contents last only until the
    // next resolve of the same format and size.
    auto& slot = m_ResolveBuffers[std::make_tuple(format, width, height)];
    if (!slot)
        slot = std::make_unique<RenderBufferGLES30>(format, width, height, 1, 0);
    return slot.get();
}

// Equal arguments give the same renderbuffers, hence the same key and the same cached framebuffer.
// For example, GL_RGBA8 with depth 0 at 640 x 480 yields one colour attachment and no depth.
FramebufferGLES30* FramebufferCacheGLES30::GetResolveFramebuffer(uint32_t colorFormat,
                                                                 uint32_t depthFormat, int width,
                                                                 int height) {
    FramebufferAttachmentsGLES30 key;
    if (colorFormat != 0) {
        key.colorCount = 1;
        key.colors[0] = ResolveBuffer(colorFormat, width, height);
    }
    if (depthFormat != 0)
        key.depth = ResolveBuffer(depthFormat, width, height);
    return GetFramebuffer(key);
}

// Collects the draw buffers and pending invalidations first and issues the GL calls afterwards,
// because both glDrawBuffers and glInvalidateFramebuffer act on the framebuffer bound at that
// moment.
void FramebufferCacheGLES30::BindFramebuffer(FramebufferGLES30* framebuffer) {
    if (framebuffer == nullptr)
        return;
    const FramebufferAttachmentsGLES30& key = framebuffer->attachments;
    // Name 0 is the window's default framebuffer, whose buffers have other enum names (GL_COLOR,
    // GL_DEPTH, GL_STENCIL). A wrapped display with a nonzero name is an ordinary framebuffer
    // object and takes the attachment names.
    const bool display = framebuffer->name == 0;
    GLenum drawBuffers[4];
    // Room for the worst case: four colours plus depth and stencil.
    GLenum invalidate[6];
    int drawCount = 0, invalidateCount = 0;
    const int count = std::clamp(key.colorCount, 0, 4);
    for (int i = 0; i < count; ++i) {
        RenderSurfaceGLES30* color = key.colors[i];
        if (color == nullptr)
            continue;
        drawBuffers[drawCount++] = GL_COLOR_ATTACHMENT0 + GLenum(i);
        if ((color->pending & kSurfaceInvalidateOnBind) != 0) {
            invalidate[invalidateCount++] = display ? GL_COLOR : GL_COLOR_ATTACHMENT0 + GLenum(i);
            // The mark is cleared as it is collected, so contents drawn after this bind survive
            // the next one.
            color->pending &= ~kSurfaceInvalidateOnBind;
        }
    }
    RenderSurfaceGLES30* depth = key.depth;
    if (depth != nullptr && depth->kind != kSurfaceKindDummy &&
        (depth->pending & kSurfaceInvalidateOnBind) != 0) {
        invalidate[invalidateCount++] = display ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        // Depth and stencil are discarded together; GL ignores a named attachment that is not
        // present.
        invalidate[invalidateCount++] = display ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        depth->pending &= ~kSurfaceInvalidateOnBind;
    }
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    if (display) {
        // The default framebuffer takes one draw buffer, GL_BACK (or none): an attachment
        // name there is an error and would leave the previous selection in place.
        const GLenum back = drawCount > 0 ? GL_BACK : GL_NONE;
        gGL.glDrawBuffers(1, &back);
    } else {
        gGL.glDrawBuffers(drawCount, drawBuffers);
    }
    if (invalidateCount > 0)
        gGL.glInvalidateFramebuffer(GL_FRAMEBUFFER, invalidateCount, invalidate);
}

// Deletes only names the cache generated. Name 0 is skipped, and a wrapped name is merely
// forgotten.
void FramebufferCacheGLES30::DeleteName(FramebufferGLES30& framebuffer) {
    if (framebuffer.name != 0 && framebuffer.ownsName)
        gGL.glDeleteFramebuffers(1, &framebuffer.name);
    framebuffer.name = 0;
}

// Call this while the surface still exists. If an entry outlived it, a new surface allocated at
// the same address would match the old key and get a framebuffer with the wrong attachments.
void FramebufferCacheGLES30::ForgetSurface(const RenderSurfaceGLES30* surface) {
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();) {
        if (it->first.Holds(surface)) {
            DeleteName(*it->second);
            // erase returns the next iterator, which is why the loop header does not advance.
            it = m_Framebuffers.erase(it);
        } else {
            ++it;
        }
    }
}

void FramebufferCacheGLES30::Clear() {
    for (auto& entry : m_Framebuffers)
        DeleteName(*entry.second);
    // The framebuffers go before the resolve buffers, since their keys point at those buffers.
    m_Framebuffers.clear();
    m_ResolveBuffers.clear();
}

// The GL names died with the context, and a new context may hand out the same numbers. Zeroing
// them first keeps DeleteName and the renderbuffer destructors, both run by Clear, from deleting
// objects that belong to someone else.
void FramebufferCacheGLES30::DiscardAll() {
    for (auto& entry : m_Framebuffers)
        entry.second->name = 0;
    for (auto& entry : m_ResolveBuffers)
        entry.second->name = 0;
    Clear();
}
