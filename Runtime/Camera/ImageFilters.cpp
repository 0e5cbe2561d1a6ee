/*
 * Runs a camera's image filters in two stages and draws the full-screen quads that copy one
 * texture to another. Prepare takes the two chain textures, RunStage passes the image from filter
 * to filter through spare textures, and the final stage gives the chain textures back. While a
 * filter function runs, g_Stage tells GetRenderTargetBuffers which source and destination the
 * stage has, so that a blit made inside the filter can borrow the source's depth surface. Prepare
 * therefore comes before the opaque stage, and the opaque stage before the final one.
 */
#include "Camera/ImageFilters.h"

#include "Camera/CameraUtils.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Textures/Texture.h"
#include "Utilities/EngineServices.h"

#include <algorithm>

ONDRA_DEFINE_SERVICE_SLOT(BlitServicesSlot, BlitServices, NullBlitServices)
ONDRA_DEFINE_SERVICE_SLOT(ImageFilterTexturesSlot, ImageFilterTextures, NullImageFilterTextures)

namespace {

struct RunningStage {
    bool running = false;
    Texture* firstSource = nullptr;
    Texture* destination = nullptr;
};
// Written by RunStage and read by blits that a filter makes. The two pointers count only while
// running is true.
RunningStage g_Stage;
// Keeps the error in Prepare to one message instead of one per call.
bool g_LoggedUnavailable = false;

// Gives the position in the game object's component list, or -1 for a null, detached or unlisted
// component. AddFilter compares these values, so a -1 sorts before every real position.
int ComponentIndex(Component* component) {
    GameObject* go = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    if (go == nullptr)
        return -1;
    for (int i = 0; i < go->GetComponentCount(); ++i)
        if (go->GetComponentAtIndex(i) == component)
            return i;
    return -1;
}

void DrawBlitQuad(float u, float v, bool flipped) {
    GfxDevice& device = GetGfxDevice();
    // Flipping swaps the vertical coordinate of the bottom and top edges. With v = 1 the bottom
    // edge samples 0 and the top 1; flipped, the bottom samples 1 and the top 0. Scaling by u and
    // v keeps sampling inside the used part of a padded texture.
    const float a = flipped ? v : 0.0f, b = flipped ? 0.0f : v;
    device.ImmediateColor(1, 1, 1, 1);
    device.ImmediateBegin(2);
    device.ImmediateTexCoordAll(0, a, 0);
    device.ImmediateVertex(0, 0, 0.1f);
    device.ImmediateTexCoordAll(0, b, 0);
    device.ImmediateVertex(0, 1, 0.1f);
    device.ImmediateTexCoordAll(u, b, 0);
    device.ImmediateVertex(1, 1, 0.1f);
    device.ImmediateTexCoordAll(u, a, 0);
    device.ImmediateVertex(1, 0, 0.1f);
    device.ImmediateEnd();
}

} // namespace

// This default knows only the back buffer. For a non-null texture both handles come back null, so
// callers must test them before use.
void ImageFilterTextures::GetSurfaces(Texture* texture, RenderSurfaceHandle& color,
                                      RenderSurfaceHandle& depth) {
    color = nullptr;
    depth = nullptr;
    if (texture == nullptr) {
        GfxDevice& device = GetGfxDevice();
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
    }
}

// The default ignores the surfaces and flags and hands the texture itself to the blit services.
void ImageFilterTextures::SetActiveBuffers(Texture* texture, RenderSurfaceHandle,
                                           RenderSurfaceHandle, int) {
    BlitServicesSlot().Get().SetRenderTarget(texture);
}

void ImageFilters::GetRenderTargetBuffers(Texture* texture, RenderSurfaceHandle& color,
                                          RenderSurfaceHandle& depth) {
    ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
    textures.GetSurfaces(texture, color, depth);
    // Only the depth handle is replaced; the colour stays the destination's own. The sizes must
    // match because one depth surface is then used with the other texture's colour surface.
    Texture* source = g_Stage.firstSource;
    if (g_Stage.running && texture != nullptr && texture == g_Stage.destination &&
        source != nullptr && source->GetDataWidth() == texture->GetDataWidth() &&
        source->GetDataHeight() == texture->GetDataHeight()) {
        RenderSurfaceHandle sourceColor = nullptr;
        textures.GetSurfaces(source, sourceColor, depth);
    }
}

void ImageFilters::SetRenderTargetForBlit(Texture* texture, int flags) {
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetRenderTargetBuffers(texture, color, depth);
    ImageFilterTexturesSlot().Get().SetActiveBuffers(texture, color, depth, flags);
}

void ImageFilters::AddFilter(const ImageFilter& filter) {
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_Opaque : m_Final;
    const int k = ComponentIndex(filter.component);
    auto at = list.begin();
    // Searches from the back, so a filter whose component index equals an existing one lands after
    // it and equal entries keep the order they were added in. With indices 0, 2, 2 in the list, a
    // new 2 goes last and a new 1 goes right after the 0. If nothing qualifies, the filter goes to
    // the front.
    for (auto it = list.end(); it != list.begin();) {
        --it;
        if (ComponentIndex(it->component) <= k) {
            at = it + 1;
            break;
        }
    }
    list.insert(at, filter);
}

// Both lists are searched and duplicates go too. The same function on another component stays.
void ImageFilters::RemoveFilter(Component& component, ImageFilter::Function function) {
    auto matches = [&](const ImageFilter& f) {
        return f.component == &component && f.function == function;
    };
    m_Opaque.erase(std::remove_if(m_Opaque.begin(), m_Opaque.end(), matches), m_Opaque.end());
    m_Final.erase(std::remove_if(m_Final.begin(), m_Final.end(), matches), m_Final.end());
}

bool ImageFilters::IsFilterRunning() {
    return g_Stage.running;
}

// This condition must agree with the destination RunStage picks for the opaque stage, because the
// final stage reads its input from here. With opaque and final filters, no intermediate target and
// no grab, the result is m_Second; with a grab it is m_First.
Texture* ImageFilters::GetOpaqueStageOutput(bool intermediate, bool grab) const {
    if (!m_Opaque.empty() && (!m_Final.empty() || intermediate) && (intermediate || !grab))
        return m_Second;
    return m_First;
}

// Nulling the slot makes a second release harmless, which lets Prepare and the final stage both
// call this freely.
void ImageFilters::ReleaseChainTexture(Texture*& slot) {
    if (slot != nullptr)
        ImageFilterTexturesSlot().Get().Release(slot);
    slot = nullptr;
}

Texture* ImageFilters::GetTemporaryTexture(bool withDepth, bool hdr, bool linear,
                                           int antiAliasing) {
    return ImageFilterTexturesSlot().Get().GetTemporary(withDepth, hdr, linear, antiAliasing);
}

void ImageFilters::Prepare(bool intermediate, bool hdr, int antiAliasing) {
    if (!HasAnyFilter() && !intermediate)
        return;
    ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
    if (!textures.IsAvailable()) {
        if (!g_LoggedUnavailable) {
            ONDRA_ERROR("can't use image filters (npot-RT are not supported or RT are disabled "
                        "completely)");
            g_LoggedUnavailable = true;
        }
        return;
    }
    const bool linear = GetActiveColorSpace() == 1;
    // Textures left from an earlier Prepare go back first; otherwise the new pointers would
    // overwrite them and they could not be released.
    ReleaseChainTexture(m_First);
    ReleaseChainTexture(m_Second);
    m_First = GetTemporaryTexture(true, hdr, linear, antiAliasing);
    // One converting opaque filter is enough to make the second texture low dynamic range. That
    // texture has no depth buffer of its own request, as a filter writing to it can borrow the
    // first one's.
    bool convertsToLDR = false;
    for (const ImageFilter& f : m_Opaque)
        convertsToLDR |= f.convertsToLDR;
    m_Second = GetTemporaryTexture(false, hdr && !convertsToLDR, linear, antiAliasing);
}

void ImageFilters::RunStage(Texture* target, bool intermediate, bool opaqueStage, bool grab,
                            bool hdr) {
    ImageFilterTextures& textures = ImageFilterTexturesSlot().Get();
    if (!textures.IsAvailable())
        return;
    // Stands as the result if no filter runs and no copy is made.
    m_CurrentTarget = textures.GetActive();
    Texture* source;
    Texture* destination;
    if (opaqueStage) {
        source = m_First;
        destination = (!grab && !m_Final.empty()) || intermediate ? m_Second : target;
    } else {
        source = GetOpaqueStageOutput(intermediate, grab);
        destination = target;
    }
    // A copy, so a filter function may add or remove filters without disturbing this loop.
    const std::vector<ImageFilter> list = opaqueStage ? m_Opaque : m_Final;
    // Saved and restored so that a stage started from inside a filter leaves the outer stage's
    // state as it was, including its running flag.
    const RunningStage saved = g_Stage;
    g_Stage.firstSource = source;
    g_Stage.destination = destination;
    const bool hdrAtStart = hdr;
    // Spares are made in the colour space the chain's own textures were made in.
    const bool linear = GetActiveColorSpace() == 1;
    Texture* spare = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ImageFilter& filter = list[i];
        Texture* out = destination;
        // Every filter but the last writes to a spare, and the last writes to the destination.
        // With two filters the first goes from source to spare and the second from spare to
        // destination. With more, the source of one filter becomes the output of the next.
        if (i + 1 < list.size()) {
            if (filter.convertsToLDR && hdr) {
                // Later filters work in low dynamic range.
                Texture* ldr = GetTemporaryTexture(false, false, linear, 1);
                // The high-range spare is replaced. If it sits in a chain slot, the slot takes
                // over the new texture, so it does not keep a pointer to the released one.
                if (spare != nullptr) {
                    if (spare == m_First)
                        m_First = ldr;
                    else if (spare == m_Second)
                        m_Second = ldr;
                    textures.Release(spare);
                }
                spare = ldr;
                hdr = false;
            }
            if (spare == nullptr)
                spare = GetTemporaryTexture(false, hdr, linear, 1);
            out = spare;
        }
        // The filter overwrites the destination: its old contents need not be kept, except
        // the depth it shares with the stage's first source or the back buffer's.
        GfxDevice& device = GetGfxDevice();
        RenderSurfaceHandle color = nullptr, depth = nullptr;
        GetRenderTargetBuffers(out, color, depth);
        if (color != nullptr && color != device.GetBackBufferColorSurface())
            device.DiscardContents(color);
        if (depth != nullptr) {
            RenderSurfaceHandle sourceColor = nullptr, sourceDepth = nullptr;
            textures.GetSurfaces(g_Stage.firstSource, sourceColor, sourceDepth);
            if (depth == sourceDepth || depth == device.GetBackBufferDepthSurface())
                device.ClearDiscardMark(depth);
            else
                device.DiscardContents(depth);
        }
        g_Stage.running = true;
        filter.function(*filter.component, source, out);
        g_Stage.running = false;
        // After the conversion a high-range source outside the chain has no further use. Setting
        // it to null also leaves the spare null below, so the next intermediate pass asks for a
        // fresh low-range texture.
        if (hdrAtStart && filter.convertsToLDR && !hdr && source != nullptr &&
            !IsChainTexture(source) && source != spare) {
            textures.Release(source);
            source = nullptr;
        }
        textures.CorrectVerticalTexelSize(source);
        Texture* oldSource = source;
        source = out;
        // The old source is free for reuse unless it is the destination, which must not serve as
        // scratch space.
        spare = oldSource == destination ? nullptr : oldSource;
    }
    // With no final filters an intermediate image still has to reach the target, so it is copied.
    // An empty opaque stage leaves the image where it is.
    if (list.empty()) {
        if (!opaqueStage && intermediate) {
            Blit(source, destination);
            m_CurrentTarget = destination;
        }
    } else {
        m_CurrentTarget = destination;
    }
    // Chain textures are released through their slots and the destination belongs to the caller,
    // so neither may be released here.
    if (spare != nullptr && !IsChainTexture(spare) && spare != destination)
        textures.Release(spare);
    if (!opaqueStage) {
        // Must come before the releases, which null m_Second and would make this comparison miss.
        if (m_CurrentTarget == m_Second)
            m_CurrentTarget = nullptr;
        ReleaseChainTexture(m_First);
        ReleaseChainTexture(m_Second);
    }
    // Activating targets during the stage may have changed this state, so it is put back to off
    // for what follows.
    GetGfxDevice().SetSRGBWrite(false);
    g_Stage = saved;
}

void ImageFilters::Blit(Texture* source, Texture* destination) {
    BlitWithMaterial(source, destination, BlitServicesSlot().Get().GetBlitMaterial(), -1, true);
}

void BlitWithMaterial(Texture* source, Texture* destination, int material, int pass,
                      bool setTarget) {
    GfxDevice& device = GetGfxDevice();
    BlitServices& services = BlitServicesSlot().Get();
    // Opens a frame only when the caller has none and closes only the one it opened, so it can be
    // called inside or outside a frame. If the device state is invalid, it returns before touching
    // the target.
    const bool beginFrame = !device.IsInsideFrame();
    if (beginFrame) {
        device.BeginFrame();
        if (!device.IsValidState()) {
            device.EndFrame();
            return;
        }
    }
    const int activeSamples = ImageFilterTexturesSlot().Get().GetAntiAliasing(
        ImageFilterTexturesSlot().Get().GetActive());
    // A multisampled active target forces the switch even when setTarget is false, so callers
    // cannot count on the current target staying bound in that case.
    if (setTarget || activeSamples > 1)
        ImageFilters::SetRenderTargetForBlit(destination, activeSamples > 1 ? 2 : 0);
    bool flipped = false;
    float u = 1.0f, v = 1.0f;
    if (source != nullptr) {
        if (material != 0)
            services.SetMainTexture(material, *source);
        flipped = services.IsFlipped(*source);
        // Samples only the part that holds data: 300 data texels in a 512 wide texture give u =
        // 300 / 512, about 0.586. The size checks also prevent a division by zero.
        if (source->GetUsageMode() == 6 && source->GetGLWidth() > 0 && source->GetGLHeight() > 0) {
            u = float(source->GetDataWidth()) / float(source->GetGLWidth());
            v = float(source->GetDataHeight()) / float(source->GetGLHeight());
        }
    }
    {
        DeviceMatrixScope matrices;
        LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false, device);
        // Material 0 counts as zero passes: pass -1 then draws nothing and logs nothing, while any
        // explicit pass logs the error. With three passes the valid explicit values are 0 to 2.
        const int passes = material != 0 ? services.GetPassCount(material) : 0;
        if (pass == -1) {
            for (int p = 0; p < passes; ++p)
                if (services.SetPass(material, p) != nullptr)
                    DrawBlitQuad(u, v, flipped);
        } else if (pass < 0 || pass >= passes) {
            ONDRA_ERROR("Invalid pass number for Graphics.Blit");
        } else if (services.SetPass(material, pass) != nullptr) {
            DrawBlitQuad(u, v, flipped);
        }
    }
    if (beginFrame)
        device.EndFrame();
}
