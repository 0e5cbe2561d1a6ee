/*
 * Answers the engine's service slots with render-texture code. Seven file-level objects implement
 * the slot interfaces: six go only into slots that are still empty, while the blit object is put
 * in front of whatever the blit slot already gives, so that material calls pass through it and
 * target calls are handled here. Temporary textures come from one shared pool, which is looked up
 * again on each call and may be null, so a caller has to accept a null texture. Uninstalling takes
 * out just the objects that still sit in their slots.
 */
#include "RenderTextures/RenderTextureServices.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/DepthTextures.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/Object.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GfxResourceServices.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Player/PlayerSeams.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTextureCaps.h"
#include "RenderTextures/ScreenManager.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Shaders/Glazework/GrabPass.h"
#include "Shaders/Shader.h"
#include "Textures/Texture.h"
#include "Utilities/EngineServices.h"

#include <cstring>

namespace {

// Compares the class ID before the downcast, so null and other kinds of texture both come out as
// null. Callers below pass that null on or test for it. The match is on this exact ID, so a class
// with an ID of its own would not pass.
RenderTexture* AsRenderTexture(Texture* texture) {
    return texture != nullptr && texture->GetClassID() == ClassID_RenderTexture
               ? static_cast<RenderTexture*>(texture)
               : nullptr;
}

// Cameras name their target by instance ID, so the object is looked up at the time of use. ID 0
// skips the lookup, and an ID that finds nothing or finds an object of another class gives null.
RenderTexture* RenderTextureByID(int instanceID) {
    Object* object = instanceID != 0 ? FindObjectByInstanceIDNoLock(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == ClassID_RenderTexture
               ? static_cast<RenderTexture*>(object)
               : nullptr;
}

class RenderTextureTargetState final : public RenderTargetState {
public:
    bool IsRenderTextureActive() override { return RenderTexture::GetActive() != nullptr; }
    bool GetSurfaceSize(const void* surface, int& width, int& height) override {
        // The surface arrives as an untyped pointer, so it must really point to a
        // RenderSurfaceBase for the cast to hold.
        const RenderTexture* owner =
            RenderTexture::FindBySurface(static_cast<const RenderSurfaceBase*>(surface));
        // On false, width and height keep the values the caller passed in.
        if (owner == nullptr)
            return false;
        width = owner->GetWidth();
        height = owner->GetHeight();
        return true;
    }
};

class PoolDepthTextureServices final : public DepthTextureServices {
public:
    bool CanRenderDepthTextures() override {
        // All three conditions must hold: render textures enabled, a shader level of at least 20
        // and support for the depth format. With a level of 20 the second test passes, with 19 the
        // answer is false whatever the formats are.
        return RenderTexture::IsEnabled() && gGraphicsCaps.shaderLevel >= 20 &&
               RenderTextureCaps::FormatSupported(kRTFormatDepth);
    }
    bool HasNativeDepthTextures() override { return RenderTextureCaps::NativeDepthTextures(); }
    // Takes a camera-sized texture from the pool, makes it the active target and clears it. The
    // result leaves as void* and comes back through Release and SetGlobalTexture, which cast it
    // straight to RenderTexture*, so only pointers obtained here may be handed to them. Both null
    // returns happen before SetActive, so a failure leaves the active target as it was; after
    // success the caller goes back with RestoreCameraTarget.
    void* BeginDepthTexture(Camera& camera, int format, const float clearColor[4]) override {
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        if (pool == nullptr)
            return nullptr;
        const RectInt rect = RoundRectToInt(camera.GetCameraTargetRect(true));
        RenderTexture* texture = pool->GetTemporary(rect.width, rect.height, kDepthFormat16, format,
                                                    0, kRTReadWriteLinear, 1);
        if (texture == nullptr)
            return nullptr;
        texture->SetFilterMode(kTexFilterNearest);
        RenderTexture::SetActive(texture, 0, -1, 0);
        // The clear acts on the current target, so it has to follow SetActive.
        GetGfxDevice().Clear(7, clearColor, 1.0f, 0);
        return texture;
    }
    void Release(void* texture) override {
        // Once the pool is gone there is nothing to give the texture back to, and the call does
        // nothing.
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(static_cast<RenderTexture*>(texture));
    }
    void SetGlobalTexture(const char* name, void* texture) override {
        if (texture == nullptr || name == nullptr)
            return;
        const int id = ShaderPropertyNamesSlot().Get().PropertyNameToID(name);
        // An ID of -1 is treated as no usable property, and nothing is set.
        if (id != -1)
            static_cast<RenderTexture*>(texture)->SetGlobalProperty(id);
    }
    void RestoreCameraTarget(Camera& camera) override {
        // A camera whose target ID is 0, or no longer finds a render texture, makes null the
        // active target, the same state that IsRenderTextureActive reports as false.
        RenderTexture::SetActive(RenderTextureByID(camera.GetTargetTexture()), 0, -1, 0);
    }
};

class PoolImageFilterTextures final : public ImageFilterTextures {
public:
    bool IsAvailable() override {
        return RenderTextureCaps::NonPowerOfTwoRenderTextures() != 0 && RenderTexture::IsEnabled();
    }
    // The size follows the render manager's window rectangle, not a camera's, and the depth buffer
    // is either 24-bit or left out. Returns null without a pool or when the pool gives no texture.
    Texture* GetTemporary(bool withDepth, bool hdr, bool linear, int antiAliasing) override {
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        if (pool == nullptr)
            return nullptr;
        const RectInt window = RoundRectToInt(GetRenderManager().GetWindowRect());
        // sRGB read-write is chosen only for linear rendering without HDR. For example, linear =
        // true and hdr = false gives sRGB, while linear = true with hdr = true, or linear = false
        // with either value, gives linear.
        const int readWrite = linear && !hdr ? kRTReadWriteSRGB : kRTReadWriteLinear;
        RenderTexture* texture = pool->GetTemporary(
            window.width, window.height, withDepth ? kDepthFormat24 : kDepthFormatNone,
            hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0, readWrite, antiAliasing);
        if (texture != nullptr)
            texture->CorrectVerticalTexelSize(true);
        return texture;
    }
    void Release(Texture* texture) override {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(AsRenderTexture(texture));
    }
    Texture* GetActive() override { return RenderTexture::GetActive(); }
    void CorrectVerticalTexelSize(Texture* texture) override {
        if (RenderTexture* rt = AsRenderTexture(texture))
            rt->CorrectVerticalTexelSize(true);
    }
    // Asks for the texture to be created before its handles are read, since a pooled or
    // script-made texture may not have surfaces yet. When no render texture results, the base
    // class fills both handles, so the caller's variables do not keep old values.
    void GetSurfaces(Texture* texture, RenderSurfaceHandle& color,
                     RenderSurfaceHandle& depth) override {
        RenderTexture* rt = RenderTexture::EnsureCreated(AsRenderTexture(texture));
        if (rt == nullptr) {
            ImageFilterTextures::GetSurfaces(nullptr, color, depth);
            return;
        }
        color = rt->GetColorSurfaceHandle();
        depth = rt->GetDepthSurfaceHandle();
    }
    // Binds one colour surface given as a one-element array. The address of the by-value parameter
    // is good only during the call. A texture of another kind puts null in the owner array, and
    // the same null reaches the sRGB step.
    void SetActiveBuffers(Texture* texture, RenderSurfaceHandle color, RenderSurfaceHandle depth,
                          int flags) override {
        RenderTexture* textures[1] = {AsRenderTexture(texture)};
        RenderTexture::SetActiveBuffers(1, &color, depth, textures, 0, -1, flags);
        // The sRGB-write state is chosen for the target just bound, so this comes after the
        // binding. The script setter for the active texture uses the same order.
        RenderTexture::SetSRGBWriteForTarget(textures[0]);
    }
    void GrabPixels(Texture* texture, int x, int y, int width, int height) override {
        if (RenderTexture* rt = AsRenderTexture(texture))
            rt->GrabPixels(x, y, width, height);
    }
    int GetAntiAliasing(Texture* texture) override {
        const RenderTexture* rt = AsRenderTexture(texture);
        // A texture that is null or not a render texture counts as having one sample.
        return rt != nullptr ? rt->GetAntiAliasing() : 1;
    }
};

// The target half of blits, in front of the material half installed before it.
class RenderTextureBlitServices final : public BlitServices {
public:
    // The services found in the slot at installation, not owned here. The material calls use it
    // without a test, so they are valid only between installation and removal.
    BlitServices* inner = nullptr;
    // Tells whether the slot really held an installed service or merely gave its default, which
    // decides what removal puts back.
    bool innerInstalled = false;
    int GetBlitMaterial() override { return inner->GetBlitMaterial(); }
    void SetMainTexture(int material, Texture& texture) override {
        inner->SetMainTexture(material, texture);
    }
    int GetPassCount(int material) override { return inner->GetPassCount(material); }
    const ChannelAssigns* SetPass(int material, int pass) override {
        return inner->SetPass(material, pass);
    }
    void SetRenderTarget(Texture* destination) override {
        RenderTexture::SetActive(AsRenderTexture(destination), 0, -1, 0);
    }
    // A negative vertical texel size is the mark of a flipped source, so code that changes its
    // sign also changes how blits read the texture.
    bool IsFlipped(Texture& source) override { return source.GetTexelSizeY() < 0.0f; }
};

class PoolGrabPassServices final : public Glazework::GrabPassServices {
public:
    // Describes the camera being rendered. With no manager or no current camera it returns false
    // before writing to out.
    bool GetCurrentCamera(Glazework::GrabCameraInfo& out) override {
        RenderManager* manager = GetRenderManagerPtr();
        Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return false;
        // Without an active render texture these two fields are not written, so the caller's
        // starting values must already mean that case.
        if (RenderTexture* active = RenderTexture::GetActive()) {
            out.activeTargetWidth = active->GetWidth();
            out.activeTargetHeight = active->GetHeight();
        }
        const Rectf target = camera->GetCameraTargetRect(true);
        out.targetWidth = target.width;
        out.targetHeight = target.height;
        const Rectf render = camera->GetRenderRectangle();
        out.renderRect[0] = render.x;
        out.renderRect[1] = render.y;
        out.renderRect[2] = render.width;
        out.renderRect[3] = render.height;
        out.hdr = camera->GetHDR();
        // The byte count comes from the destination array, so the matrix data must be at least
        // that large if the array ever grows.
        std::memcpy(out.projection, camera->GetProjectionMatrix().m_Data, sizeof(out.projection));
        GfxDevice& device = GetGfxDevice();
        // Either condition is enough: a device that inverts the projection, or one that uses
        // OpenGL texture coordinates.
        out.upwardTexture = device.GetInvertProjectionMatrix() || device.UsesOpenGLTextureCoords();
        return true;
    }
    // Grabbed textures have no depth buffer, one sample and the default read-write mode, unlike
    // the image-filter textures, which choose theirs from the linear and HDR flags.
    Texture* GetTemporaryTexture(int width, int height, bool hdr) override {
        TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
        if (pool == nullptr)
            return nullptr;
        return pool->GetTemporary(width, height, kDepthFormatNone,
                                  hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0,
                                  kRTReadWriteDefault, 1);
    }
    void ReleaseTemporaryTexture(Texture* texture) override {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(AsRenderTexture(texture));
    }
    void GrabPixels(Texture& texture, int x, int y, int width, int height) override {
        RenderTexture* rt = AsRenderTexture(&texture);
        if (rt == nullptr)
            return;
        rt->GrabPixels(x, y, width, height);
        rt->SetFilterMode(kTexFilterBilinear);
        GfxDevice& device = GetGfxDevice();
        // The texel size is corrected only while the projection is not inverted, and after the
        // pixels have been grabbed.
        if (!device.GetInvertProjectionMatrix())
            rt->CorrectVerticalTexelSize(false);
    }
};

// The device's reloads after a reset: every texture is uploaded again, every shader is rebuilt
// for the new device, and render textures give up their surfaces.
class RenderTextureResourceServices final : public NullGfxResourceServices {
public:
    void ReloadAllTextures() override { Texture::ReloadAll(true, true, false); }
    void ReloadAllShaders() override { Shader::ReloadAll(); }
    void ReleaseAllRenderTextures() override { RenderTexture::ReleaseAll(); }
};

// The player's calls on the pool and the screen manager.
class RenderTexturePlayerScreen final : public NullPlayerScreenModule {
public:
    // Pool calls here either create or destroy the pool, or test for it first, so they can be made
    // before it exists. Screen calls need no such test, because GetScreenManager gives a default
    // manager when none was created.
    void CreateRenderTexturePool() override { TemporaryRenderTexturePool::Create(); }
    void DestroyRenderTexturePool() override { TemporaryRenderTexturePool::Destroy(); }
    void GarbageCollectRenderTextures(int frames) override {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->GarbageCollect(frames);
    }
    void DestroyAllPooledRenderTextures() override {
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->DestroyAll();
    }
    // The leading :: is needed here and on the other calls that share a method's name. Without it
    // the name would find this member first and the method would call itself without end.
    void CreateScreenManager() override { ::CreateScreenManager(); }
    void ReleaseScreenManager() override { ::ReleaseScreenManager(); }
    int GetScreenWidth() override { return GetScreenManager().GetWidth(); }
    int GetScreenHeight() override { return GetScreenManager().GetHeight(); }
    void SetMouseInsideScreen(bool inside) override {
        GetScreenManager().SetCursorInsideWindow(inside);
    }
    bool ApplyPendingResolution() override { return GetScreenManager().HandleResolutionRequests(); }
    void ResetCursorInsideWindow() override {
        ScreenManager& screen = GetScreenManager();
        screen.SetCursorInsideWindow(false);
        // Withdrawing permission also releases a lock that is held, through SetAllowCursorLock.
        screen.SetAllowCursorLock(false);
    }
    void ResetCursorState() override {
        ScreenManager& screen = GetScreenManager();
        // Showing the cursor comes first because the base SetCursorInsideWindow applies the
        // current visibility again; in this order it repeats the new value.
        screen.SetShowCursor(true);
        screen.SetCursorInsideWindow(false);
        screen.SetLockCursor(false);
        screen.SetAllowCursorLock(false);
    }
    void ReleaseCursorState() override { GetScreenManager().SetAllowCursorLock(false); }
    void SetAnisotropicFiltering(int mode) override { ::SetAnisotropicFiltering(mode); }
    void SetMasterTextureLimit(int limit) override { Texture::SetMasterTextureLimit(limit, true); }
};

// The slots keep pointers to these objects, and their addresses serve as identity when installing
// and removing. They therefore need to live for the whole process.
RenderTextureTargetState g_TargetState;
PoolDepthTextureServices g_DepthTextures;
PoolImageFilterTextures g_FilterTextures;
RenderTextureBlitServices g_Blits;
PoolGrabPassServices g_Grabs;
RenderTextureResourceServices g_Resources;
RenderTexturePlayerScreen g_PlayerScreen;

// The first service installed wins, and a slot already filled by someone else stays untouched.
// Callers must write the template argument out, because the slot and the concrete service would
// otherwise deduce two different types for Interface.
template <class Interface> void InstallIfEmpty(ServiceSlot<Interface>& slot, Interface& service) {
    if (!slot.IsInstalled())
        slot.Install(&service);
}
// Compares addresses, so a service that another module placed in the slot in the meantime survives
// the removal.
template <class Interface> void ResetIfOurs(ServiceSlot<Interface>& slot, Interface& service) {
    if (&slot.Get() == &service)
        slot.Reset();
}

} // namespace

void InstallRenderTextureServices() {
    InstallIfEmpty<RenderTargetState>(RenderTargetStateSlot(), g_TargetState);
    InstallIfEmpty<DepthTextureServices>(DepthTextureServicesSlot(), g_DepthTextures);
    InstallIfEmpty<ImageFilterTextures>(ImageFilterTexturesSlot(), g_FilterTextures);
    InstallIfEmpty<Glazework::GrabPassServices>(Glazework::GrabPassServicesSlot(), g_Grabs);
    InstallIfEmpty<GfxResourceServices>(GfxResourceServicesSlot(), g_Resources);
    InstallIfEmpty<PlayerScreenModule>(PlayerScreenModuleSlot(), g_PlayerScreen);
    // Installing twice must not wrap the object in itself, or each forwarded material call would
    // recurse forever. For the same reason the old service is read before the slot is overwritten.
    if (&BlitServicesSlot().Get() != &g_Blits) {
        g_Blits.innerInstalled = BlitServicesSlot().IsInstalled();
        g_Blits.inner = &BlitServicesSlot().Get();
        BlitServicesSlot().Install(&g_Blits);
    }
}

// The six plain slots are cleared only if they still hold these objects. The blit slot differs, as
// it may have to return to the service it held earlier.
void UninstallRenderTextureServices() {
    ResetIfOurs<RenderTargetState>(RenderTargetStateSlot(), g_TargetState);
    ResetIfOurs<DepthTextureServices>(DepthTextureServicesSlot(), g_DepthTextures);
    ResetIfOurs<ImageFilterTextures>(ImageFilterTexturesSlot(), g_FilterTextures);
    ResetIfOurs<Glazework::GrabPassServices>(Glazework::GrabPassServicesSlot(), g_Grabs);
    ResetIfOurs<GfxResourceServices>(GfxResourceServicesSlot(), g_Resources);
    ResetIfOurs<PlayerScreenModule>(PlayerScreenModuleSlot(), g_PlayerScreen);
    if (&BlitServicesSlot().Get() == &g_Blits) {
        // Put the material half back when its own module still holds it.
        BlitServicesSlot().Install(g_Blits.innerInstalled ? g_Blits.inner : nullptr);
    }
    g_Blits.inner = nullptr;
}
