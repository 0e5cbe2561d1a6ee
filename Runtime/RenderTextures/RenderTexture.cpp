/*
 * Creates, activates and releases the device surfaces behind render textures, and keeps the shared
 * bookkeeping for them. Setters change a stored description while no surfaces exist; Create checks
 * it against the device, adjusts some of it and builds the surfaces, usually on demand through
 * EnsureCreated. SetActive picks a texture's surfaces or the back buffer and hands over to
 * SetActiveBuffers, which resolves the targets being left, binds the new ones and records them in
 * the active slots. Textures join the global list in AwakeFromLoad and leave it in
 * CleanupBeforeDelete; ReleaseAll and FindBySurface depend on that list. The list head, active
 * slots, memory total and grab counter are plain globals without locking.
 */
#include "RenderTextures/RenderTexture.h"

#include "Camera/CameraUtils.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "RenderTextures/RenderTextureCaps.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed by colour format. EstimateMemorySize checks the index against a literal 21, so a new
// entry needs that bound changed as well.
constexpr int kRTBytesPerPixel[21] = {4,  4, 8, 4, 2, 2, 2,  4, 4, 8, 8,
                                      16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
// Indexed by the kDepthFormat values 0 to 2; EstimateMemorySize has the matching literal bound 3.
constexpr int kDepthBytesPerPixel[3] = {0, 2, 4};

// Clearing the lowest set bit leaves zero for a power of two: 8 & 7 is 0, while 6 & 5 is 4. Zero
// passes too, so callers exclude values below 1 first.
bool IsPowerOfTwo(int v) {
    return (v & (v - 1)) == 0;
}

// Head of an intrusive doubly linked list; the links live in the textures, so listing one
// allocates nothing.
RenderTexture* g_ListHead = nullptr;
// Non-owning pointers. A null slot stands for the back buffer or for a surface bound without a
// texture.
RenderTexture* g_Active[4] = {};
// Starts at 1 because the back buffer counts as one active target, with a null slot 0.
int g_ActiveCount = 1;
// Sum of m_RegisteredMemory over the created textures: raised at the end of Create, lowered in
// DestroySurfaces.
int64_t g_TotalMemory = 0;
int g_GrabCount = 0;

// The device needs no vertical flip of render targets (OpenGL texture coordinates).
bool DeviceNeedsNoFlip(const GfxDevice& device) {
    return device.UsesOpenGLTextureCoords();
}

// True when the texture's contents live in the depth surface itself. Without the matching device
// capability the same format is handled as a colour format, so Create gives m_TexID to a colour or
// resolve surface instead.
bool IsDepthTextureFormat(int format) {
    return (format == kRTFormatDepth && RenderTextureCaps::NativeDepthTextures()) ||
           (format == kRTFormatShadowMap && RenderTextureCaps::NativeShadowMaps());
}

} // namespace

// Befriended by RenderTexture so that the link fields are changed in one place. m_Listed tells an
// unlisted texture from a sole list member, since both have null links.
struct RenderTextureList {
    static void PushFront(RenderTexture& texture) {
        // Unlinking first makes a repeated AwakeFromLoad harmless: the texture moves to the front
        // instead of being linked twice, which would corrupt the list.
        Remove(texture);
        texture.m_Prev = nullptr;
        texture.m_Next = g_ListHead;
        if (g_ListHead != nullptr)
            g_ListHead->m_Prev = &texture;
        g_ListHead = &texture;
        texture.m_Listed = true;
    }
    static void Remove(RenderTexture& texture) {
        if (!texture.m_Listed)
            return;
        if (texture.m_Prev != nullptr)
            texture.m_Prev->m_Next = texture.m_Next;
        else
            g_ListHead = texture.m_Next;
        if (texture.m_Next != nullptr)
            texture.m_Next->m_Prev = texture.m_Prev;
        texture.m_Prev = texture.m_Next = nullptr;
        texture.m_Listed = false;
    }
};

RenderTexture::RenderTexture(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {
    // This second ID is reserved up front, but is bound to a surface only when Create exposes the
    // depth buffer as a texture beside the colour.
    m_SecondaryTexID = GetRealGfxDevice().CreateTextureID();
}

RenderTexture::~RenderTexture() {
    RenderTexture::CleanupBeforeDelete();
}

// Repeated calls find nothing left to do in this class: the handles are null, m_Listed is false
// and the secondary ID is 0. The destructor relies on this when cleanup has already run.
bool RenderTexture::CleanupBeforeDelete() {
    Release();
    RenderTextureList::Remove(*this);
    // Release clears the slots only if this texture is in slot 0. It may still sit in slots 1 to
    // 3, where SetActiveBuffers would later dereference a dead pointer.
    for (int i = 0; i < 4; ++i)
        if (g_Active[i] == this)
            g_Active[i] = nullptr;
    if (m_SecondaryTexID != 0) {
        GetRealGfxDevice().FreeTextureID(m_SecondaryTexID);
        m_SecondaryTexID = 0;
    }
    return Texture::CleanupBeforeDelete();
}

void RenderTexture::RegisterClass() {
    // The base class record has to exist before the derived one is registered. Both lookups make
    // repeated calls harmless.
    if (FindClassRecord(ClassID_Texture) == nullptr)
        Texture::RegisterClass();
    if (FindClassRecord(ClassID_RenderTexture) != nullptr)
        return;
    ::RegisterClass(ClassID_RenderTexture, ClassID_Texture, "RenderTexture", sizeof(RenderTexture),
                    &ProduceObject<RenderTexture>, false);
}

// Multiplies the whole single-sample estimate, depth included, by the sample count. At 256 x 256
// with 4 colour and 4 depth bytes per pixel the estimate is 524288, and with 4 samples the result
// is 2097152.
std::size_t RenderTexture::GetRuntimeMemorySize() const {
    return static_cast<std::size_t>(EstimateMemorySize(m_Width, m_Height, m_VolumeDepth,
                                                       m_ColorFormat, m_DepthFormat, m_Dimension,
                                                       m_MipMap)) *
           static_cast<std::size_t>(std::max(m_AntiAliasing, 1));
}

bool RenderTexture::IsEnabled() {
    return RenderTextureCaps::Enabled();
}

bool RenderTexture::IsDepthTexture() const {
    return IsDepthTextureFormat(m_ColorFormat);
}

// Sums colour and depth for one sample. A depth texture format or an out-of-range format adds no
// colour bytes, and an out-of-range depth format adds no depth bytes. Cube faces, volume slices
// and mips scale the colour part only.
int RenderTexture::EstimateMemorySize(int width, int height, int volumeDepth, int colorFormat,
                                      int depthFormat, int dimension, bool mipMap) {
    int64_t color = 0;
    // The 64-bit first factor keeps the whole product in 64 bits, so large sizes do not overflow
    // before the final clamp.
    if (!IsDepthTextureFormat(colorFormat) && colorFormat >= 0 && colorFormat < 21)
        color = int64_t{kRTBytesPerPixel[colorFormat]} * width * height;
    if (dimension == kTexDimCube)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= volumeDepth;
    // A full mip chain adds about a third (1/4 + 1/16 + ...): 262144 bytes become 349525.
    if (RenderTextureCaps::MipMappedRenderTextures() && mipMap)
        color += color / 3;
    const int depthBytes =
        depthFormat >= 0 && depthFormat < 3 ? kDepthBytesPerPixel[depthFormat] : 0;
    const int64_t total = color + int64_t{depthBytes} * width * height;
    return static_cast<int>(std::min<int64_t>(total, 0x7FFFFFFF));
}

// Validates in order, from size through format to dimension, then creates the surfaces. Size and
// depth format may be rewritten on the way, and those changes stay in the members afterwards.
// Failure leaves the texture without colour and depth surfaces, so IsCreated is false.
bool RenderTexture::Create() {
    if (!IsEnabled())
        return false;
    // Runs before validation, so a failed re-creation loses the old surfaces too. It also resets
    // m_RegisteredMemory, which keeps the total from counting this texture twice.
    DestroySurfaces();
    const int id = GetInstanceID();
    auto fail = [id](const char* message) {
        ONDRA_ERROR_OBJECT(message, id);
        return false;
    };
    if (m_Width < 1 || m_Height < 1)
        return fail("RenderTexture.Create failed: width & height must be larger than 0");
    const bool cube = m_Dimension == kTexDimCube;
    if (cube && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
        return fail("RenderTexture.Create failed: cube maps must be power of two and width must "
                    "match height");
    GfxDevice& device = GetGfxDevice();
    if (!device.IsRenderTextureSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat)) {
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
            return fail("RenderTexture.Create failed: requested size is too large.");
        if (RenderTextureCaps::MaxRenderTextureSize() < 4)
            return fail("RenderTexture.Create failed: maxRenderTextureSize is too small");
        // Both sides are halved together, with 4 as the floor, until the device accepts the size:
        // 8192 x 2048 is tried as 4096 x 1024, then 2048 x 512. Only power-of-two sizes get here;
        // others have failed above.
        do {
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        } while (
            !device.IsRenderTextureSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat));
    }
    // Copied after the shrinking loop, so everything below uses the size the device accepted.
    const int w = m_Width, h = m_Height;
    if (!RenderTextureCaps::FormatSupported(m_ColorFormat))
        return fail("RenderTexture.Create failed: format unsupported.");
    if ((!IsPowerOfTwo(w) || !IsPowerOfTwo(h)) &&
        RenderTextureCaps::NonPowerOfTwoRenderTextures() == 0)
        return fail("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (cube && (!RenderTextureCaps::CubeRenderTextures() || IsDepthRTFormat(m_ColorFormat)))
        return fail("RenderTexture.Create failed: cubemap not supported.");
    const bool volume = m_Dimension == kTexDim3D;
    if (volume && !RenderTextureCaps::VolumeRenderTextures())
        return fail("RenderTexture.Create failed: volume texture not supported.");
    const bool depthTexture = IsDepthTexture();
    // The depth surface carries the contents of such a texture, so it cannot go without a depth
    // format. The replacement is stored, and GetDepthFormat reports it from then on.
    if (depthTexture && m_DepthFormat == kDepthFormatNone) {
        LogMessage("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth "
                   "buffer. Changing to a 16 bit depth buffer.",
                   0, "", __LINE__, kLogModeWarning, id);
        m_DepthFormat = kDepthFormat16;
    }
    const bool mips = RenderTextureCaps::MipMappedRenderTextures() && m_MipMap &&
                      !(cube && !RenderTextureCaps::CubeMips());
    // Only 2D textures are multisampled. Other dimensions fall back to one sample here while
    // m_AntiAliasing keeps the requested value.
    const int samples =
        (m_Dimension == kTexDim2D && RenderTextureCaps::MultiSampledRenderTextures())
            ? std::clamp(m_AntiAliasing, 1, 8)
            : 1;
    // Multisampled colour that cannot be sampled directly needs a second, single-sample surface,
    // which SetActiveBuffers fills by resolving.
    const bool separateResolve = samples > 1 && !RenderTextureCaps::SampleMultisampledDirectly();

    // Decides which surface materials see through m_TexID: the depth surface for a depth texture,
    // the resolve surface when there is a separate one, otherwise the colour surface. An ID left
    // at 0 ties its surface to no texture ID.
    TextureID colorID = 0, resolveID = 0, depthID = 0;
    if (depthTexture) {
        depthID = samples < 2 ? m_TexID : 0;
        m_DepthTextureInUse = false;
    } else {
        if (separateResolve)
            resolveID = m_TexID;
        else
            colorID = m_TexID;
        // Exposes the depth buffer under the secondary ID beside the colour. This needs a 2D,
        // single-sample texture with a depth format and device support; ApplySettings later reads
        // the flag to set up sampling for that ID.
        if (m_Dimension == kTexDim2D && RenderTextureCaps::NativeDepthTextures() &&
            m_DepthFormat != kDepthFormatNone && samples < 2 &&
            RenderTextureCaps::DepthBufferAsTexture()) {
            depthID = m_SecondaryTexID;
            m_DepthTextureInUse = true;
        } else {
            m_DepthTextureInUse = false;
        }
    }

    uint32_t colorOptions = 0;
    // Mips are requested only for power-of-two, single-sample surfaces. VolumeMips is false, so
    // volume textures never get them.
    if (IsPowerOfTwo(w) && IsPowerOfTwo(h) && mips &&
        !(volume && !RenderTextureCaps::VolumeMips()) && samples < 2)
        colorOptions |= kSurfaceOptionMips;
    if (m_GenerateMips)
        colorOptions |= kSurfaceOptionGenerateMips;
    if (m_SRGB)
        colorOptions |= kSurfaceOptionSRGB;
    // The colour surface still gets created for a depth texture, but marked as not sampled,
    // because the contents are read from depth.
    if (depthTexture)
        colorOptions |= kSurfaceOptionNoTexture;
    if (m_CreatedFromScript)
        colorOptions |= kSurfaceOptionCreatedFromScript;

    m_ColorHandle = device.CreateRenderColorSurface(colorID, w, h, samples, m_VolumeDepth,
                                                    m_Dimension, m_ColorFormat, colorOptions);
    if (separateResolve)
        m_ResolveHandle = device.CreateRenderColorSurface(resolveID, w, h, 1, m_VolumeDepth,
                                                          m_Dimension, m_ColorFormat, colorOptions);
    uint32_t depthOptions = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthOptions |= kSurfaceOptionShadowCompare;
    if (m_PoolDepthOption)
        depthOptions |= kSurfaceOptionPoolDepth;
    // With neither a texture ID nor a depth format there is nothing to sample. The surface is
    // still requested, since a null depth handle counts as failure below.
    if (depthID == 0 && m_DepthFormat == kDepthFormatNone)
        depthOptions |= kSurfaceOptionNoTexture;
    if (m_CreatedFromScript)
        depthOptions |= kSurfaceOptionCreatedFromScript;
    m_DepthHandle = device.CreateRenderDepthSurface(depthID, w, h, samples, m_Dimension,
                                                    m_DepthFormat, depthOptions);
    if (m_ColorHandle == nullptr || m_DepthHandle == nullptr) {
        ONDRA_ERROR_OBJECT("RenderTexture.Create failed", id);
        // Frees whichever of the two surfaces was made. Memory is not registered yet, so
        // m_RegisteredMemory is 0 and the total stays unchanged.
        DestroySurfaces();
        return false;
    }
    // The registered figure is remembered so that DestroySurfaces subtracts exactly what was
    // added. Recomputing it there could differ, since SetVolumeDepth is accepted even on a created
    // texture.
    m_RegisteredMemory = static_cast<int>(GetRuntimeMemorySize());
    g_TotalMemory += m_RegisteredMemory;
    SetStoredColorSpaceNoDirty(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, which would leave the texel size from the setters
    // stale.
    UpdateTexelSize();
    return true;
}

RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture) {
    if (!IsEnabled() || texture == nullptr)
        return nullptr;
    if (texture->IsCreated())
        return texture;
    // The result is read back through IsCreated, so both paths share one definition of created.
    texture->Create();
    return texture->IsCreated() ? texture : nullptr;
}

// Releasing the texture in slot 0 logs an error but still goes ahead. All slots are cleared then,
// not just slot 0, and the count returns to the single back buffer slot.
void RenderTexture::Release() {
    if (g_Active[0] == this) {
        ONDRA_ERROR_OBJECT("Releasing render texture that is set to be RenderTexture.active!",
                           GetInstanceID());
        std::fill(std::begin(g_Active), std::end(g_Active), nullptr);
        g_ActiveCount = 1;
    }
    DestroySurfaces();
}

// Safe to repeat: with no colour and depth surface it returns before touching the memory total.
// The description stays, so EnsureCreated can build the surfaces again later.
void RenderTexture::DestroySurfaces() {
    if (m_ColorHandle == nullptr && m_DepthHandle == nullptr)
        return;
    g_TotalMemory -= m_RegisteredMemory;
    m_RegisteredMemory = 0;
    GfxDevice& device = GetGfxDevice();
    if (m_ColorHandle != nullptr)
        device.DestroyRenderSurface(m_ColorHandle);
    if (m_ResolveHandle != nullptr)
        device.DestroyRenderSurface(m_ResolveHandle);
    if (m_DepthHandle != nullptr)
        device.DestroyRenderSurface(m_DepthHandle);
    m_ColorHandle = m_ResolveHandle = m_DepthHandle = nullptr;
}

void RenderTexture::ReleaseAll() {
    // Selecting the back buffer first empties the active slots, so no Release below reports an
    // active texture. It also resolves multisampled targets while their surfaces still exist.
    SetActive(nullptr, 0, -1, 0);
    // Release does not unlink the texture, so following m_Next after the call is valid.
    for (RenderTexture* t = g_ListHead; t != nullptr; t = t->m_Next)
        t->Release();
}

// A null texture, or one whose creation fails, selects the back buffer instead. Returns whatever
// SetActiveBuffers reports.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, int flags) {
    RenderTexture* t = EnsureCreated(texture);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle color;
    RenderSurfaceHandle depth;
    if (t == nullptr) {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    } else {
        color = t->m_ColorHandle;
        depth = t->m_DepthHandle;
        // Without mips there is only level 0, whatever the caller asked for.
        if (!t->HasMipMap())
            mipLevel = 0;
    }
    RenderTexture* textures[1] = {t};
    return SetActiveBuffers(1, &color, depth, textures, mipLevel, face, flags);
}

// Binds 1 to 4 colour targets plus depth, and returns false when the same texture targets were
// already bound. The order matters: read the previous targets, resolve those being left, bind,
// then update slots, viewport and projection.
bool RenderTexture::SetActiveBuffers(int count, RenderSurfaceHandle* colors,
                                     RenderSurfaceHandle depth, RenderTexture** textures,
                                     int mipLevel, int face, int flags) {
    count = std::clamp(count, 1, 4);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    if (!IsEnabled()) {
        // With render textures disabled, the request is redirected to the back buffer. This
        // overwrites the caller's array.
        for (int i = 0; i < count; ++i)
            colors[i] = nullptr;
        colors[0] = backColor;
        depth = device.GetBackBufferDepthSurface();
    }
    // The surface size: the owning texture's, 1 x 1 for the back buffer or none.
    int width = 1, height = 1;
    const bool isTexture = colors[0] != nullptr && colors[0] != backColor;
    if (isTexture) {
        // The caller's texture is preferred; the search through the global list is a fallback for
        // callers that pass bare surfaces.
        RenderTexture* owner =
            textures != nullptr && textures[0] != nullptr ? textures[0] : FindBySurface(colors[0]);
        if (owner != nullptr) {
            width = owner->m_Width;
            height = owner->m_Height;
        }
    }
    const int mipCount = CalculateMipMapCount3D(width, height, 1);
    mipLevel = std::clamp(mipLevel, 0, mipCount - 1);

    // Has to be read before the new targets are set, as the device would report the new ones
    // afterwards.
    RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();

    // Copies multisampled colour into the resolve surface, which is the one materials sample. A
    // target that stays bound is skipped, since drawing into it goes on, unless
    // kRTFlagExplicitResolve asks for the copy anyway.
    for (int i = 0; i < g_ActiveCount && i < 4; ++i) {
        RenderTexture* active = g_Active[i];
        if (active == nullptr || active->m_AntiAliasing < 2 || active->m_ResolveHandle == nullptr)
            continue;
        const RenderSurfaceHandle activeColor = active->m_ColorHandle;
        const bool stays = std::find(colors, colors + count, activeColor) != colors + count;
        if (!stays || (flags & kRTFlagExplicitResolve) != 0)
            device.ResolveColorSurface(active->m_ColorHandle, active->m_ResolveHandle);
    }

    // Moves kRTFlagDevice0 and kRTFlagDevice1 down to bits 0 and 1 and turns the explicit resolve
    // flag into 8. Flags 6 (explicit resolve plus Device0) become 1 | 8 = 9.
    const uint32_t deviceFlags =
        static_cast<uint32_t>(((flags >> 2) & 3) | ((flags & kRTFlagExplicitResolve) ? 8 : 0));
    device.SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, deviceFlags);

    // Compares the first colour surface and the depth surface. The back buffer does not take this
    // exit, so selecting it refreshes the slots and, unless suppressed, the viewport each time.
    if (colors[0] == previousColor && depth == previousDepth && isTexture)
        return false;

    // Slots past the count are cleared, so no texture from an earlier, wider binding lingers.
    for (int i = 0; i < 4; ++i)
        g_Active[i] = (i < count && textures != nullptr) ? textures[i] : nullptr;
    g_ActiveCount = count;

    const bool noFlip = DeviceNeedsNoFlip(device);
    // Leaves the viewport to the caller, but the projection flip must still match the new target.
    if ((flags & kRTFlagDontSetViewport) != 0) {
        device.SetInvertProjectionMatrix(isTexture && !noFlip);
        return true;
    }
    if (!isTexture) {
        RectInt window = RoundRectToInt(GetRenderManager().GetWindowRect());
        window = FlipScreenRectIfNeeded(device, window);
        device.SetViewport(window.x, window.y, window.width, window.height);
        device.SetInvertProjectionMatrix(false);
    } else {
        // The viewport shrinks with the mip level: 256 x 64 at level 2 gives 64 x 16.
        device.SetViewport(0, 0, width >> mipLevel, height >> mipLevel);
        device.SetInvertProjectionMatrix(!noFlip);
    }
    return true;
}

RenderTexture* RenderTexture::GetActive() {
    return g_Active[0];
}

RenderTexture* RenderTexture::GetActive(int index) {
    return index >= 0 && index < 4 ? g_Active[index] : nullptr;
}

int RenderTexture::GetActiveCount() {
    return g_ActiveCount;
}

// Conversion on write needs the active colour space to be 1 and, for a texture, its sRGB flag.
// Null, meaning the back buffer, depends on the colour space alone.
void RenderTexture::SetSRGBWriteForTarget(const RenderTexture* texture) {
    bool on = GetActiveColorSpace() == 1;
    if (texture != nullptr)
        on = on && texture->m_SRGB;
    GetGfxDevice().SetSRGBWrite(on);
}

// Returns true when the caller must give up its change. Surfaces are built from the description,
// so changing it while they exist would make the two disagree.
bool RenderTexture::RefuseChange(const char* message) const {
    if (!IsCreated())
        return false;
    ONDRA_ERROR_OBJECT(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width) {
    if (RefuseChange("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height) {
    if (RefuseChange("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format) {
    if (RefuseChange("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format) {
    if (RefuseChange("Changing format of render texture that is loaded not supported!"))
        return;
    // The placeholder format is replaced by the device's actual choice before storing, so later
    // format checks see a concrete one.
    if (format == kRTFormatDefault)
        format = GetGfxDevice().GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension) {
    // Tested before the refusal, so setting the current value on a created texture logs no error.
    // SetAntiAliasing and SetMipMap do the same.
    if (dimension == m_Dimension)
        return;
    if (RefuseChange("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples) {
    if (samples == m_AntiAliasing)
        return;
    if (samples < 1 || samples > 8 || !IsPowerOfTwo(samples)) {
        ONDRA_ERROR_OBJECT("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseChange("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool on) {
    // Stores what the device can do rather than what was asked. The result depends on m_Dimension,
    // so set the dimension first; for volume textures it comes out false.
    const bool effective = on && RenderTextureCaps::MipMappedRenderTextures() &&
                           !(m_Dimension == kTexDimCube && !RenderTextureCaps::CubeMips()) &&
                           !(m_Dimension == kTexDim3D && !RenderTextureCaps::VolumeMips());
    if (effective == m_MipMap)
        return;
    if (RefuseChange("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = effective;
}

void RenderTexture::SetSRGBReadWrite(bool on) {
    if (RefuseChange("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // Reads the current colour format, and SetColorFormat does not recompute this flag, so set the
    // format before calling this.
    m_SRGB =
        on && GetActiveColorSpace() == 1 && m_ColorFormat != GetGfxDevice().GetDefaultHDRRTFormat();
}

int RenderTexture::DepthFormatFromBits(int bits) {
    if (bits < 1)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Gives positive texel sizes, undoing any sign set by CorrectVerticalTexelSize: a width of 256
// gives 0.00390625. A zero side skips the division and keeps the old values.
void RenderTexture::UpdateTexelSize() {
    m_UVScaleX = 1.0f;
    m_UVScaleY = 1.0f;
    NotifyUsersOfTexelSize();
    if (m_Width != 0 && m_Height != 0) {
        m_TexelSizeX = 1.0f / static_cast<float>(m_Width);
        m_TexelSizeY = 1.0f / static_cast<float>(m_Height);
    }
}

// Sets only the sign of the vertical texel size, so repeating a call with the same argument
// changes nothing. Devices using OpenGL texture coordinates need no flip and are left alone.
void RenderTexture::CorrectVerticalTexelSize(bool positive) {
    if (DeviceNeedsNoFlip(GetGfxDevice()))
        return;
    if ((positive && m_TexelSizeY < 0.0f) || (!positive && m_TexelSizeY > 0.0f))
        m_TexelSizeY = -m_TexelSizeY;
}

void RenderTexture::GrabPixels(int x, int y, int width, int height) {
    if (!IsCreated())
        Create();
    RenderSurfaceHandle destination = m_AntiAliasing > 1 ? m_ResolveHandle : m_ColorHandle;
    if (destination == nullptr)
        return;
    // A negative origin is cut off along with the part of the rectangle it covers: x = -10 with
    // width 100 becomes x = 0 with width 90.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GetGfxDevice().GrabIntoRenderTexture(destination, m_DepthHandle, x, y, width, height);
    ++g_GrabCount;
}

void RenderTexture::DiscardContents() {
    if (IsCreated())
        DiscardContents(true, true);
}

void RenderTexture::DiscardContents(bool color, bool depth) {
    DiscardContents(this, color, depth);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth) {
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
    RenderSurfaceHandle backDepth = device.GetBackBufferDepthSurface();
    // Gives the back buffer a null resolve surface, so one path serves both cases.
    RenderSurfaceHandle noResolve = nullptr;
    RenderSurfaceHandle& colorSurface = texture != nullptr ? texture->m_ColorHandle : backColor;
    RenderSurfaceHandle& resolveSurface = texture != nullptr ? texture->m_ResolveHandle : noResolve;
    RenderSurfaceHandle& depthSurface = texture != nullptr ? texture->m_DepthHandle : backDepth;
    if (color) {
        if (colorSurface != nullptr)
            device.DiscardContents(colorSurface);
        if (resolveSurface != nullptr)
            device.DiscardContents(resolveSurface);
    }
    if (depth && depthSurface != nullptr)
        device.DiscardContents(depthSurface);
}

void RenderTexture::SetGlobalProperty(int nameID) {
    PropertySheet& sheet = PropertySheet::Global();
    sheet.SetTextureWithScaleOffset(nameID, this, 1.0f, 1.0f, 0.0f, 0.0f);
    // Resets the texture matrix stored under this name, so a transform set for a previous texture
    // does not carry over to this one.
    if (TexEnv* env = sheet.FindTexEnv(nameID)) {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(env->matrix, kIdentity, sizeof(kIdentity));
        env->identityMatrix = true;
        env->matrixName = -1;
    }
}

void RenderTexture::ApplySettings() {
    // Both texture IDs share one settings object, so exposing depth turns anisotropy off for the
    // colour texture as well.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthTextureInUse)
        m_TextureSettings.m_Aniso = 0;
    if (IsGfxDevice()) {
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetColorSpaceForDevice());
        if (m_DepthTextureInUse)
            m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(),
                                    GetColorSpaceForDevice());
    }
    NotifyUsersOfSamplerState();
}

// Loaded values bypass the setters, so their limits are applied here, and the texture becomes
// visible to the global list. No surfaces are built; that waits for Create.
void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode) {
    Texture::AwakeFromLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    // Create rejects cube maps with unequal sides, so the width wins: 512 x 256 becomes 512 x 512.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // Repeat wrapping is kept only for power-of-two sizes. This follows the size fixes above
    // because it tests the corrected values.
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) &&
        m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthOrHalfRTFormat(m_ColorFormat) && !RenderTextureCaps::FilterDepthOrHalf())
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    RenderTextureList::PushFront(*this);
    UpdateTexelSize();
}

RenderTexture* RenderTexture::FindBySurface(const RenderSurfaceBase* surface) {
    // Released textures hold null handles, so searching for null would match one of them.
    if (surface == nullptr)
        return nullptr;
    for (RenderTexture* t = g_ListHead; t != nullptr; t = t->m_Next)
        if (t->m_ColorHandle == surface || t->m_ResolveHandle == surface ||
            t->m_DepthHandle == surface)
            return t;
    return nullptr;
}

int64_t RenderTexture::GetTotalMemory() {
    return g_TotalMemory;
}

int RenderTexture::GetGrabCount() {
    return g_GrabCount;
}

// Counts by walking the list, so the cost grows with the number of textures, and one that has not
// been through AwakeFromLoad is not counted.
int RenderTexture::CountAlive() {
    int n = 0;
    for (RenderTexture* t = g_ListHead; t != nullptr; t = t->m_Next)
        ++n;
    return n;
}

// The call order defines the layout of the serialized data, so reordering or inserting fields
// changes the format. Dimension, volume depth, the pool option and the script mark are not
// transferred and keep the values they already have.
template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    // The fields below are numbers, flags and sampler settings, with no object references to
    // remap. The constexpr branch also keeps them from being compiled for this transfer type.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>) {
        return;
    } else {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
        transfer.Transfer(m_DepthFormat, "m_DepthFormat");
        transfer.Transfer(m_ColorFormat, "m_ColorFormat");
        transfer.Transfer(m_MipMap, "m_MipMap");
        transfer.Transfer(m_GenerateMips, "m_GenerateMips");
        transfer.Transfer(m_SRGB, "m_SRGB");
        // Pads after the three one-byte flags so that the settings start on an aligned position.
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    }
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)
