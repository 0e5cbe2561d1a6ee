/*
 * Chooses, creates and installs the graphics device, and keeps the small global state around it.
 * InitializeGfxDevice reads the platform services slot, turns the rendering API into a renderer
 * code, lets CreateRealGfxDevice build the device through a registered creator or a headless
 * fallback, and installs the result in the device slot. Creators therefore have to be registered
 * before that call to take effect. A second device pointer, set through SetRealGfxDevice, is
 * tracked separately with its thread. The remaining code answers capability and extension queries.
 */
#include "GfxDevice/GfxDeviceAccess.h"

#include "Core/Files/CommandLine.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxResourceServices.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"

#include <cstring>
#include <map>
#include <memory>
#include <thread>

ONDRA_DEFINE_SERVICE_SLOT(GfxPlatformServicesSlot, GfxPlatformServices, NullGfxPlatformServices)
ONDRA_DEFINE_SERVICE_SLOT(GfxDeviceSlot, GfxDevice, NullGfxDevice)
ONDRA_DEFINE_SERVICE_SLOT(GfxResourceServicesSlot, GfxResourceServices, NullGfxResourceServices)

namespace {

// Separate from g_CreatedDevice: InitializeGfxDevice does not set it. While it is null,
// GetRealGfxDevice falls back to the slot's device.
GfxDevice* g_RealDevice = nullptr;
std::thread::id g_RenderThread;
int g_ThreadingMode = 0;
int g_ForcedThreading = 0;
// The device InitializeGfxDevice made and owns.
std::unique_ptr<GfxDevice> g_CreatedDevice;
GfxDeviceCreator g_Creators[32] = {};

GLExtensionStringSource g_ExtensionSource = nullptr;
// Cached answer of g_ExtensionSource. The pointer is kept without copying the text, so the text
// must stay alive as long as it is cached.
const char* g_ExtensionText = nullptr;

// Until the back ends are built a renderer without a creator gets the headless device.
template <int Renderer> GfxDevice* CreateHeadlessDevice() {
    return new NullGfxDevice(Renderer);
}

} // namespace

GfxDevice& GetGfxDevice() {
    return GfxDeviceSlot().Get();
}
GfxDevice& GetUncheckedGfxDevice() {
    return GfxDeviceSlot().Get();
}
void SetGfxDevice(GfxDevice* device) {
    GfxDeviceSlot().Install(device);
}
bool IsGfxDevice() {
    return GfxDeviceSlot().IsInstalled();
}
GfxDevice& GetRealGfxDevice() {
    return g_RealDevice != nullptr ? *g_RealDevice : GetGfxDevice();
}
GfxDevice& GetUncheckedRealGfxDevice() {
    return GetRealGfxDevice();
}
// Also makes the calling thread the render thread, so call it from the thread that will drive the
// device.
void SetRealGfxDevice(GfxDevice* device) {
    g_RealDevice = device;
    g_RenderThread = std::this_thread::get_id();
}
void SetRenderThread() {
    g_RenderThread = std::this_thread::get_id();
}
bool IsRenderThread() {
    return g_RenderThread == std::this_thread::get_id();
}
// Deletes the object, so a pointer given to SetRealGfxDevice must come from new and must have no
// other owner.
void DestroyRealGfxDevice() {
    if (g_RealDevice == nullptr)
        return;
    delete g_RealDevice;
    g_RealDevice = nullptr;
}
void SetGfxThreadingMode(int mode) {
    g_ThreadingMode = mode;
}
int GetGfxThreadingMode() {
    return g_ThreadingMode;
}

// Codes outside 0 to 31 are ignored, which keeps the write inside the table.
void SetGfxDeviceCreator(int renderer, GfxDeviceCreator creator) {
    if (renderer >= 0 && renderer < 32)
        g_Creators[renderer] = creator;
}

GfxDevice* CreateRealGfxDevice(int renderer, int) {
    // Other codes, kGfxRendererNone among them, yield null. The three accepted codes (8, 11 and
    // 16) also fit the creator table, so the lookup below needs no range check.
    if (renderer != kGfxRendererGLES20 && renderer != kGfxRendererGLES30 &&
        renderer != kGfxRendererMetal)
        return nullptr;
    if (GfxDeviceCreator creator = g_Creators[renderer])
        return creator();
    switch (renderer) {
    case kGfxRendererGLES20:
        return CreateHeadlessDevice<kGfxRendererGLES20>();
    case kGfxRendererGLES30:
        return CreateHeadlessDevice<kGfxRendererGLES30>();
    default:
        return CreateHeadlessDevice<kGfxRendererMetal>();
    }
}

int RendererForRenderingAPI(int renderingAPI) {
    switch (renderingAPI) {
    case 2:
        return kGfxRendererGLES20;
    case 3:
        return kGfxRendererGLES30;
    case 4:
        return kGfxRendererMetal;
    default:
        return kGfxRendererNone;
    }
}

// Example: renderer 8 is not in the set, so bit 2 is set whatever forcedThreading is; the result
// is 5 with a worker wish and 4 without. A renderer in the set loses bit 2 once forcedThreading is
// non-zero.
uint32_t GfxCreationFlags(int renderer, bool wantWorker, int forcedThreading) {
    uint32_t flags = wantWorker ? 1u : 0u;
    const bool inSet = renderer == 0 || renderer == 1 || renderer == 2 || renderer == 6 ||
                       renderer == 12 || renderer == 13 || renderer == 14;
    if (!inSet || forcedThreading == 0)
        flags |= 4u;
    return flags;
}

bool InitializeGfxDevice() {
    g_ForcedThreading = 0;
    GfxPlatformServices& platform = GfxPlatformServicesSlot().Get();
    const int processors = platform.GetProcessorCount();
    const bool interactive = IsInteractiveRun();
    // With a forced value of 0 the wish needs more than one processor and an interactive run. The
    // null platform services report one processor, so they give false.
    const bool wantWorker =
        g_ForcedThreading == 1 || (g_ForcedThreading != 2 && processors > 1 && interactive);
    const int renderer = RendererForRenderingAPI(platform.GetRenderingAPI());
    const uint32_t flags = GfxCreationFlags(renderer, wantWorker, g_ForcedThreading);
    // With bit 2 set the threaded device's creation makes the real device directly: no
    // client, no worker, no threading mode. Without it a client would be made; this platform
    // never asks for one.
    GfxDevice* device = (flags & 4u) ? CreateRealGfxDevice(renderer, 0) : nullptr;
    g_CreatedDevice.reset(device);
    // A null device uninstalls, after which GetGfxDevice answers the null device while this
    // function returns false.
    SetGfxDevice(device);
    UpdateDerivedCapabilities(gGraphicsCaps);
    return device != nullptr;
}

void ShutdownGfxDevice() {
    // The slot is cleared only if it still holds our device, so one installed later by somebody
    // else stays. Clearing comes before the delete so that the slot is not left pointing at a
    // destroyed object.
    if (g_CreatedDevice != nullptr && &GfxDeviceSlot().Get() == g_CreatedDevice.get())
        GfxDeviceSlot().Reset();
    g_CreatedDevice.reset();
}

void UpdateDerivedCapabilities(GraphicsCapabilities& caps) {
    const int memoryMB = GfxPlatformServicesSlot().Get().GetSystemMemoryMB();
    // A memory size of 0 means unknown and passes the 450 MB test, so it does not rule out the
    // high-end flag.
    caps.derivedHighEnd = caps.shaderLevel >= 30 && caps.hasRenderTextures &&
                          caps.hasDepthRenderTextures && caps.hasPackedDepthStencil &&
                          caps.hasPackedDepthStencilFormat && (memoryMB >= 450 || memoryMB == 0);
}

const char* CheckGPUSupported(const GraphicsCapabilities&) {
    return "";
}

bool FindWholeWord(const char* text, const char* word) {
    // A word containing a space could match across two entries, so it is refused along with null
    // and empty words.
    if (word == nullptr || word[0] == '\0' || std::strchr(word, ' ') != nullptr || text == nullptr)
        return false;
    const size_t length = std::strlen(word);
    // A rejected match does not end the search. Looking for "foo" in "foobar foo", the match at 0
    // fails because 'b' follows; the one at 7 has a space before it and the terminator after it,
    // so the result is true.
    for (const char* match = std::strstr(text, word); match != nullptr;
         match = std::strstr(match + 1, word)) {
        const bool startsWord = match == text || match[-1] == ' ';
        // Masking out bit 0x20 leaves zero for just two characters, the space and the terminating
        // null.
        const bool endsWord = (match[length] & ~0x20) == 0;
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void SetGLExtensionStringSource(GLExtensionStringSource source) {
    g_ExtensionSource = source;
    // Drops the text of the previous source so that the next query asks the new one.
    g_ExtensionText = nullptr;
}

bool IsGLExtensionSupported(const char* name) {
    // A null answer is not remembered: the query returns false and the next one asks the source
    // again, so asking too early does no lasting harm.
    if (g_ExtensionText == nullptr) {
        g_ExtensionText = g_ExtensionSource != nullptr ? g_ExtensionSource() : nullptr;
        if (g_ExtensionText == nullptr)
            return false;
    }
    return FindWholeWord(g_ExtensionText, name);
}
