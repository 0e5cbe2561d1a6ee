#pragma once
// A camera's image-filter chain (the post-processing behaviours on its game object, kept in
// two ordered lists: after the opaque objects and at the end of the render) and the blit that
// copies a texture into the current target through a full-screen quad drawn with a material
// ("Hidden/BlitCopy" by default). Main thread only.

#include "GfxDevice/GfxDeviceTypes.h"
#include "seams/ServiceSlot.h"

#include <vector>

class Component;
class Texture;
struct ChannelAssigns;

// What the blit asks of materials and render textures (a service slot; the camera module
// installs the material half over `Ondra::Material`, Camera/ShaderServices.h, and the
// render-target half stays the stand-in's until render textures exist). Null: no blit material and
// no render textures, so blits draw nothing.
class BlitServices {
public:
    virtual ~BlitServices() = default;
    // The material made once from "Hidden/BlitCopy" (0 while the shader is missing).
    virtual int GetBlitMaterial() = 0;
    // Sets "_MainTex" to the texture when the material has that property.
    virtual void SetMainTexture(int material, Texture& texture) = 0;
    virtual int GetPassCount(int material) = 0;
    virtual const ChannelAssigns* SetPass(int material, int pass) = 0;
    // Makes the texture (null: the back buffer) the only colour target with its depth.
    virtual void SetRenderTarget(Texture* destination) = 0;
    // The source is stored upside down (negative vertical texel size).
    virtual bool IsFlipped(Texture& source) = 0;
};
class NullBlitServices : public BlitServices {
public:
    int GetBlitMaterial() override { return 0; }
    void SetMainTexture(int, Texture&) override {}
    int GetPassCount(int) override { return 0; }
    const ChannelAssigns* SetPass(int, int) override { return nullptr; }
    void SetRenderTarget(Texture*) override {}
    bool IsFlipped(Texture&) override { return false; }
};
ServiceSlot<BlitServices>& BlitServicesSlot();

// The temporary render textures of the chain (the render-texture module provides them; a
// service slot). Null: render textures unavailable, so filters do not run.
class ImageFilterTextures {
public:
    virtual ~ImageFilterTextures() = default;
    // Non-power-of-two render textures supported and render textures enabled.
    virtual bool IsAvailable() = 0;
    // Screen size, depth buffer when asked, default or HDR format, sRGB when linear and not
    // HDR, the anti-aliasing; its vertical texel size corrected. Null when none is free.
    virtual Texture* GetTemporary(bool withDepth, bool hdr, bool linear, int antiAliasing) = 0;
    virtual void Release(Texture* texture) = 0;
    virtual Texture* GetActive() = 0;
    // The vertical texel orientation for a texture read upright.
    virtual void CorrectVerticalTexelSize(Texture*) {}
    // The texture's colour and depth surfaces, made first when it has none; null gives the
    // back buffer's.
    virtual void GetSurfaces(Texture* texture, RenderSurfaceHandle& color,
                             RenderSurfaceHandle& depth);
    // Makes the buffers active (one colour buffer, mip 0, face -1, the activation flags) and
    // lets the sRGB write state follow the texture (null: the back buffer).
    virtual void SetActiveBuffers(Texture* texture, RenderSurfaceHandle color,
                                  RenderSurfaceHandle depth, int flags);
    // Copies a screen rectangle into the texture (clipped to its size).
    virtual void GrabPixels(Texture*, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
    // The texture's multisample count (1 for none or for other textures).
    virtual int GetAntiAliasing(Texture*) { return 1; }
};
class NullImageFilterTextures : public ImageFilterTextures {
public:
    bool IsAvailable() override { return false; }
    Texture* GetTemporary(bool, bool, bool, int) override { return nullptr; }
    void Release(Texture*) override {}
    Texture* GetActive() override { return nullptr; }
};
ServiceSlot<ImageFilterTextures>& ImageFilterTexturesSlot();

// One filter: the component, the function it runs (component, source, destination).
struct ImageFilter {
    using Function = void (*)(Component& component, Texture* source, Texture* destination);
    Component* component = nullptr;
    Function function = nullptr;
    bool convertsToLDR = false;
    bool afterOpaque = false;
};

class ImageFilters {
public:
    // Into the opaque or final list, after the last entry whose component comes no later in
    // its game object's component list (so filters run in component order).
    void AddFilter(const ImageFilter& filter);
    void RemoveFilter(Component& component, ImageFilter::Function function);
    const std::vector<ImageFilter>& GetOpaqueFilters() const { return m_Opaque; }
    const std::vector<ImageFilter>& GetFinalFilters() const { return m_Final; }
    bool HasAnyFilter() const { return !m_Opaque.empty() || !m_Final.empty(); }

    // The chain's textures for this render (intermediate target I, HDR, anti-aliasing).
    void Prepare(bool intermediate, bool hdr, int antiAliasing);
    // Runs the opaque or the final stage into `target` (null: the back buffer); `grab` is the
    // camera's screen-grab decision.
    void RunStage(Texture* target, bool intermediate, bool opaqueStage, bool grab, bool hdr);
    Texture* GetFirstTexture() const { return m_First; }
    Texture* GetSecondTexture() const { return m_Second; }
    Texture* GetCurrentTarget() const { return m_CurrentTarget; }
    Texture* GetOpaqueStageOutput(bool intermediate, bool grab) const;

    // A temporary render texture of screen size from the pool: depth buffer when asked, the
    // default or HDR format, sRGB when linear and not HDR, the anti-aliasing. Null when none.
    static Texture* GetTemporaryTexture(bool withDepth, bool hdr, bool linear, int antiAliasing);
    static void Blit(Texture* source, Texture* destination);
    // While a filter runs: whether one does, and the stage's first source and destination.
    static bool IsFilterRunning();
    // The colour and depth surfaces a blit into the texture draws on: while a filter runs,
    // the stage destination borrows the depth surface of the stage's first source when the
    // two have one size; otherwise the texture's own (null: the back buffer's).
    static void GetRenderTargetBuffers(Texture* texture, RenderSurfaceHandle& color,
                                       RenderSurfaceHandle& depth);
    static void SetRenderTargetForBlit(Texture* texture, int flags);

private:
    void ReleaseChainTexture(Texture*& slot);
    bool IsChainTexture(const Texture* t) const {
        return t != nullptr && (t == m_First || t == m_Second);
    }

    std::vector<ImageFilter> m_Opaque;
    std::vector<ImageFilter> m_Final;
    Texture* m_First = nullptr;
    Texture* m_Second = nullptr;
    Texture* m_CurrentTarget = nullptr;
};

// Draws the full-screen quad with the material: pass -1 every pass, else that pass ("Invalid
// pass number for Graphics.Blit" when out of range). With setTarget the destination becomes
// the active target first.
void BlitWithMaterial(Texture* source, Texture* destination, int material, int pass,
                      bool setTarget);
