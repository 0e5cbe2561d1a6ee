/*
 * Connects camera and movie frames to engine textures. Camera frames are pushed: the capture side
 * calls in with a record, which is updated and bound to its texture ID. Movie frames are pulled:
 * the caller asks the player for the current one. Device lookup works on a fresh list each time,
 * so an index is good only while the set of devices stays the same.
 */
#include "Textures/VideoTextureHandoff.h"

#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include <algorithm>

ONDRA_DEFINE_SERVICE_SLOT(CameraCaptureServicesSlot, CameraCaptureServices,
                          NullCameraCaptureServices)
ONDRA_DEFINE_SERVICE_SLOT(MoviePlayerServicesSlot, MoviePlayerServices, NullMoviePlayerServices)

void WebCamFrameReady(std::uintptr_t nativeTexture, void* record) {
    auto* r = static_cast<WebCamCaptureRecord*>(record);
    if (r == nullptr)
        return;
    r->nativeTexture = nativeTexture;
    r->newFrame = true;
    r->frameRead = false;
    // ID 0 means no engine texture yet. The record still keeps the native texture, so the frame is
    // not lost to it.
    if (r->textureID != 0)
        GetGfxDevice().RegisterNativeTexture(r->textureID, reinterpret_cast<void*>(nativeTexture));
}

void AddWebCamDevice(void* list, const char* name, bool frontFacing) {
    if (list == nullptr)
        return;
    // The cast is unchecked, so the list must be a vector of WebCamDevice. A null name becomes
    // empty because a std::string cannot be built from null.
    static_cast<std::vector<WebCamDevice>*>(list)->push_back(
        {name != nullptr ? name : "", frontFacing});
}

std::vector<WebCamDevice> ListWebCamDevices() {
    std::vector<WebCamDevice> listed;
    CameraCaptureServicesSlot().Get().ListCaptureDevices(&AddWebCamDevice, &listed);
    std::vector<WebCamDevice> devices;
    devices.reserve(listed.size());
    for (WebCamDevice& device : listed) {
        std::string name = device.name;
        auto taken = [&](const std::string& n) {
            return std::any_of(devices.begin(), devices.end(),
                               [&](const WebCamDevice& d) { return d.name == n; });
        };
        // Three devices called "Cam" become "Cam", "Cam 1" and "Cam 1 2": the third finds "Cam"
        // taken, then "Cam 1", and appends to that. Order and count are kept, so positions still
        // match the platform's list.
        for (int attempt = 1; taken(name); ++attempt)
            name += " " + std::to_string(attempt);
        devices.push_back({name, device.frontFacing});
    }
    return devices;
}

int FindCaptureDevice(const std::string& name) {
    const std::vector<WebCamDevice> devices = ListWebCamDevices();
    if (name.empty()) {
        if (!devices.empty())
            return 0;
        LogMessage("No available webcams are found. Either there is no webcam connected, or they "
                   "are all in use by other applications (like Skype).",
                   0, "", 0, kLogModeError, 0);
        return -1;
    }
    for (std::size_t i = 0; i < devices.size(); ++i)
        if (devices[i].name == name)
            return int(i);
    LogMessage("Cannot find webcam device " + name + ".", 0, "", 0, kLogModeError, 0);
    return -1;
}

bool UpdateMovieTextureFrame(void* player, TextureID texture, int& width, int& height) {
    if (player == nullptr)
        return false;
    // Locals take the size because a player may write it even without a frame, as the null service
    // does with zeros.
    int w = 0, h = 0;
    const std::uintptr_t frame = MoviePlayerServicesSlot().Get().CurrentMovieFrame(player, w, h);
    if (frame == 0)
        return false;
    // With texture ID 0 nothing is bound, yet the size is still reported and the call succeeds.
    if (texture != 0)
        GetGfxDevice().RegisterNativeTexture(texture, reinterpret_cast<void*>(frame));
    width = w;
    height = h;
    return true;
}
