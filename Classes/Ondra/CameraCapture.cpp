#include "Classes/Ondra/CameraCapture.h"

#include "Classes/ApplicationSeams.h"

#include "Camera/CameraFake.h"
#include "Core/Log/LogMessage.h"
#include "Core/Threads/CurrentThread.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "Host/MainRunLoop.h"
#include "Textures/VideoTextureHandoff.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

struct CameraCaptureController {
    int device = -1;
    bool frontFacing = false;
    CMVideoSampling sampling;
    void* userData = nullptr;
    unsigned width = 0, height = 0;
    int presetWidth = -1;
    double minFrameDuration = 0;
    // False once closed; read and written on the main thread only (frames from another
    // thread are handed over there).
    std::shared_ptr<bool> open = std::make_shared<bool>(true);
};

namespace {

using Tarnwick::Platform::GetCameraFake;

constexpr GLenum kCaptureBGRA = 0x80E1;
WebCamFrameCallback g_FrameReady;

void SetLinearClamp(unsigned texture) {
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
}

int CaptureContentOrientation() {
    return ApplicationControllerSlot().Get().ContentOrientation();
}

} // namespace

void InitVideoSampling(CMVideoSampling& s, bool useCache) {
    s = CMVideoSampling();
    if (useCache && OndraCanUseVideoTextureCache())
        s.cvTextureCache = OndraCreateVideoTextureCache();
    else if (gGL.glGenTextures != nullptr)
        gGL.glGenTextures(2, s.glTex);
}

void ReleaseVideoSampling(CMVideoSampling& s) {
    OndraReleaseCacheTexture(s.cvTextureCacheTexture);
    OndraReleasePixelBuffer(s.cvImageBuffer);
    OndraReleaseVideoTextureCache(s.cvTextureCache);
    s.cvTextureCacheTexture = nullptr;
    s.cvImageBuffer = nullptr;
    s.cvTextureCache = nullptr;
    if (s.glTex[0] != 0 && gGL.glDeleteTextures != nullptr)
        gGL.glDeleteTextures(2, s.glTex);
    s.glTex[0] = s.glTex[1] = 0;
}

uintptr_t GetLastSampledTexture(const CMVideoSampling& sampling) {
    return sampling.cvTextureCacheTexture != nullptr
               ? OndraGetTextureFromCacheTexture(sampling.cvTextureCacheTexture)
               : 0;
}

uintptr_t SampleVideoBuffer(CMVideoSampling& s, const PixelBuffer& frame, int& width, int& height) {
    OndraReleasePixelBuffer(s.cvImageBuffer);
    s.cvImageBuffer = new PixelBuffer(frame);
    s.cvImageBuffer->changed = true;
    width = frame.width;
    height = frame.height;
    uintptr_t texture = 0;
    if (s.cvTextureCache != nullptr) {
        OndraReleaseCacheTexture(s.cvTextureCacheTexture);
        OndraFlushVideoTextureCache(s.cvTextureCache);
        s.cvTextureCacheTexture = OndraCreateTextureFromPixelBuffer(
            s.cvTextureCache, s.cvImageBuffer, frame.width, frame.height);
        texture = s.cvTextureCacheTexture != nullptr
                      ? OndraGetTextureFromCacheTexture(s.cvTextureCacheTexture)
                      : 0;
    } else if (s.glTex[1] != 0) {
        texture = s.glTex[1];
        gGL.glBindTexture(GL_TEXTURE_2D, s.glTex[1]);
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, kCaptureBGRA, frame.width, frame.height, 0, kCaptureBGRA,
                         GL_UNSIGNED_BYTE, frame.bgra.data());
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        std::swap(s.glTex[0], s.glTex[1]);
    }
    if (texture != 0)
        SetLinearClamp(static_cast<unsigned>(texture));
    return texture;
}

int GetCaptureAuthorization(int kind) {
    if (kind == 1)
        return GetCameraFake().videoAuthorization;
    if (kind == 2)
        return GetCameraFake().audioAuthorization;
    return 2;
}

int PickPresetWidth(int requestedWidth, const std::vector<int>& usable) {
    int best = -10000;
    bool found = false;
    for (int width : {352, 640, 1280, 1920}) {
        if (std::find(usable.begin(), usable.end(), width) == usable.end())
            continue;
        if (std::abs(width - requestedWidth) < std::abs(best - requestedWidth)) {
            best = width;
            found = true;
        }
    }
    if (!found) {
        PrintConsole("Assertion failure: %s\n", "Cannot pick capture preset");
        return -1;
    }
    return best;
}

int PickFrameRateRange(double fps, const std::vector<double>& minRates,
                       const std::vector<double>& maxRates) {
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < minRates.size() && i < maxRates.size(); ++i) {
        const double clamped = std::clamp(fps, minRates[i], maxRates[i]);
        const double distance = std::fabs(fps - clamped);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    if (best < 0)
        PrintConsole("Assertion failure: %s\n", "Cannot pick frame rate range");
    return best;
}

void SetWebCamFrameReady(WebCamFrameCallback callback) {
    g_FrameReady = std::move(callback);
}

void OndraListCaptureDevices(void (*callback)(void*, const char*, bool), void* data) {
    if (callback == nullptr)
        return;
    for (const auto& device : GetCameraFake().devices)
        callback(data, device.name.c_str(), device.frontFacing);
}

CameraCaptureController* OndraOpenCameraCapture(int deviceIndex, int width, int, int fps,
                                                void* userData) {
    auto& camera = GetCameraFake();
    if (GetCaptureAuthorization(1) == 2 || deviceIndex < 0 ||
        deviceIndex >= static_cast<int>(camera.devices.size()))
        return nullptr;
    const auto& device = camera.devices[size_t(deviceIndex)];
    auto* controller = new CameraCaptureController();
    controller->device = deviceIndex;
    controller->frontFacing = device.frontFacing;
    std::vector<double> mins, maxs;
    for (const auto& range : device.ranges) {
        mins.push_back(range.minRate);
        maxs.push_back(range.maxRate);
    }
    const int range = PickFrameRateRange(double(fps), mins, maxs);
    const int wholeRate = std::max(fps, 1);
    controller->minFrameDuration =
        range >= 0 ? 1.0 / std::clamp(double(fps), mins[size_t(range)], maxs[size_t(range)])
                   : 1.0 / wholeRate;
    controller->presetWidth = PickPresetWidth(width, device.presetWidths);
    if (controller->presetWidth < 0) {
        delete controller;
        return nullptr;
    }
    InitVideoSampling(controller->sampling, true);
    controller->userData = userData;
    return controller;
}

static void HandOverFrame(CameraCaptureController* controller,
                          const Tarnwick::Platform::CameraFrame& frame);

void OndraResumeCameraCapture(CameraCaptureController* controller) {
    if (controller == nullptr)
        return;
    auto& camera = GetCameraFake();
    camera.running = true;
    camera.frameHandler = [controller,
                           open = controller->open](const Tarnwick::Platform::CameraFrame& frame) {
        // The capture record and the textures belong to the main thread: a frame from another
        // thread goes there through the main run loop (dropped if the capture closed first).
        if (!IsMainThread()) {
            Tarnwick::Platform::GetMainRunLoop().Post([controller, open, frame] {
                if (*open)
                    HandOverFrame(controller, frame);
            });
            return;
        }
        HandOverFrame(controller, frame);
    };
}

static void HandOverFrame(CameraCaptureController* controller,
                          const Tarnwick::Platform::CameraFrame& frame) {
    PixelBuffer buffer;
    buffer.width = frame.width;
    buffer.height = frame.height;
    buffer.bgra.assign(frame.bgra.begin(), frame.bgra.end());
    int w = 0, h = 0;
    const uintptr_t texture = SampleVideoBuffer(controller->sampling, buffer, w, h);
    controller->width = unsigned(w);
    controller->height = unsigned(h);
    // The engine's new-frame hand-over, unless a test put its own in the way.
    if (g_FrameReady)
        g_FrameReady(texture, controller->userData);
    else
        WebCamFrameReady(texture, controller->userData);
}

void OndraPauseCameraCapture(CameraCaptureController* controller) {
    if (controller != nullptr)
        GetCameraFake().running = false;
}

void OndraCloseCameraCapture(CameraCaptureController* controller) {
    if (controller == nullptr)
        return;
    auto& camera = GetCameraFake();
    camera.running = false;
    camera.frameHandler = nullptr;
    *controller->open = false;
    ReleaseVideoSampling(controller->sampling);
    delete controller;
}

void OndraCameraCaptureSize(CameraCaptureController* controller, unsigned& width,
                            unsigned& height) {
    width = controller != nullptr ? controller->width : 0;
    height = controller != nullptr ? controller->height : 0;
}

bool OndraCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination,
                                    int width, int height) {
    if (controller == nullptr || destination == nullptr || unsigned(width) != controller->width ||
        unsigned(height) != controller->height || controller->sampling.cvImageBuffer == nullptr) {
        PrintConsole("Assertion failure: %s\n",
                     "w == controller->_width && h == controller->_height");
        return false;
    }
    const PixelBuffer& buffer = *controller->sampling.cvImageBuffer;
    const size_t row = size_t(width) * 4;
    auto* out = static_cast<uint8_t*>(destination);
    for (int i = 0; i < height; ++i)
        std::memcpy(out + size_t(i) * row, buffer.bgra.data() + size_t(height - 1 - i) * row, row);
    return true;
}

int OndraCameraCaptureVideoRotationDeg(CameraCaptureController* controller) {
    const bool front = controller != nullptr && controller->frontFacing;
    switch (CaptureContentOrientation()) {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        PrintConsole("Assertion failure: %s\n",
                     "bad orientation returned from OndraCurrentOrientation()");
        return 0;
    }
}

bool OndraIsCameraFrameFlipped(CameraCaptureController* controller) {
    return controller != nullptr &&
           OndraIsCacheTextureFlipped(controller->sampling.cvTextureCacheTexture);
}

int CameraCapturePresetWidth(CameraCaptureController* controller) {
    return controller != nullptr ? controller->presetWidth : -1;
}

double CameraCaptureMinFrameDuration(CameraCaptureController* controller) {
    return controller != nullptr ? controller->minFrameDuration : 0;
}
