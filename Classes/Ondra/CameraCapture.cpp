/*
 * Opens a camera, turns its frames into textures and passes them on with the user data given at
 * opening. Opening picks the preset and frame durations and sets up sampling; resuming installs
 * the handler that brings frames to the main thread, where HandOverFrame samples them and records
 * their size. The sampling state owns the latest frame's pixels and texture, and the read-back
 * copies from those pixels. Closing has to run on the main thread, since it frees what that
 * handler uses.
 */
#include "Classes/Ondra/CameraCapture.h"

#include "Classes/ApplicationSeams.h"
#include "Classes/Ondra/GlesHelper.h"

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
    CaptureFrameDurations durations;
    // False once closed; read and written on the main thread only (frames from another
    // thread are handed over there).
    std::shared_ptr<bool> open = std::make_shared<bool>(true);
};

namespace {

using Tarnwick::Platform::GetCameraFake;

constexpr GLenum kCaptureBGRA = 0x80E1;
constexpr int kPlatformAuthorized = 3;
constexpr int kPlatformNotDetermined = 0;
WebCamFrameCallback g_FrameReady;

#define CAPTURE_GLES_CHK() CheckGLESError("CameraCapture.cpp", __LINE__)

void SetLinearClamp(unsigned texture) {
    gGL.glBindTexture(GL_TEXTURE_2D, texture);
    CAPTURE_GLES_CHK();
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    CAPTURE_GLES_CHK();
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CAPTURE_GLES_CHK();
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    CAPTURE_GLES_CHK();
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CAPTURE_GLES_CHK();
    gGL.glBindTexture(GL_TEXTURE_2D, 0);
    CAPTURE_GLES_CHK();
}

// The frame's texture is an OpenGL ES one unless Metal was selected (with no API selected yet
// the cache makes OpenGL ES textures too).
bool SamplingOnGLES() {
    return ApplicationControllerSlot().Get().SelectedRenderingAPI() != kRenderingAPIMetal;
}

// The device's frame rate for the requested one, set only while the device is locked for
// configuration: the active durations of the range closest to the rate, else the output's
// minimum duration for the whole rate; a device that cannot be locked keeps the system's.
CaptureFrameDurations ConfigureFrameRate(const Tarnwick::Platform::CameraDevice& device, int fps) {
    CaptureFrameDurations durations;
    if (!device.lockable)
        return durations;
    int range = -1;
    if (device.hasActiveFormat) {
        std::vector<double> mins, maxs;
        for (const auto& r : device.ranges) {
            mins.push_back(r.minRate);
            maxs.push_back(r.maxRate);
        }
        range = PickFrameRateRange(double(fps), mins, maxs);
    }
    if (range >= 0) {
        // A range's minimum frame duration belongs to its maximum rate and the other way round.
        const auto& r = device.ranges[size_t(range)];
        // A range of 5 to 30 frames a second gives a minimum of 1/30 s and a maximum of 1/5 s; a
        // rate of 0 leaves its duration at 0 instead of dividing by it.
        if (r.maxRate > 0)
            durations.deviceMin = 1.0 / r.maxRate;
        if (r.minRate > 0)
            durations.deviceMax = 1.0 / r.minRate;
    } else {
        // A rate of 0 or below would make no duration: one frame a second at the least.
        durations.outputMin = 1.0 / std::max(fps, 1);
    }
    return durations;
}

int CaptureContentOrientation() {
    return ApplicationControllerSlot().Get().ContentOrientation();
}

} // namespace

void InitVideoSampling(CMVideoSampling& s, bool useCache) {
    // Overwrites whatever the record held without releasing it, so a record in use has to go
    // through ReleaseVideoSampling first.
    s = CMVideoSampling();
    if (useCache && OndraCanUseVideoTextureCache()) {
        s.cvTextureCache = OndraCreateVideoTextureCache();
    } else if (gGL.glGenTextures != nullptr) {
        gGL.glGenTextures(2, s.glTex);
        CAPTURE_GLES_CHK();
    }
}

void ReleaseVideoSampling(CMVideoSampling& s) {
    OndraReleaseCacheTexture(s.cvTextureCacheTexture);
    OndraReleasePixelBuffer(s.cvImageBuffer);
    OndraReleaseVideoTextureCache(s.cvTextureCache);
    s.cvTextureCacheTexture = nullptr;
    s.cvImageBuffer = nullptr;
    s.cvTextureCache = nullptr;
    if (s.glTex[0] != 0 && gGL.glDeleteTextures != nullptr) {
        gGL.glDeleteTextures(2, s.glTex);
        CAPTURE_GLES_CHK();
    }
    s.glTex[0] = s.glTex[1] = 0;
}

uintptr_t GetLastSampledTexture(const CMVideoSampling& sampling) {
    return sampling.cvTextureCacheTexture != nullptr
               ? OndraGetTextureFromCacheTexture(sampling.cvTextureCacheTexture)
               : 0;
}

uintptr_t SampleVideoBuffer(CMVideoSampling& s, const PixelBuffer& frame, int& width, int& height) {
    // The previous copy goes first, which leaves the current cache texture with a dangling buffer
    // pointer until that texture is released below.
    OndraReleasePixelBuffer(s.cvImageBuffer);
    s.cvImageBuffer = nullptr;
    width = frame.width;
    height = frame.height;
    // A frame whose bytes do not cover its size is a missing frame: reading it as an image
    // would run past its pixels.
    if (frame.width > 0 && frame.height > 0 &&
        frame.bgra.size() < size_t(frame.width) * size_t(frame.height) * 4) {
        OndraReleaseCacheTexture(s.cvTextureCacheTexture);
        s.cvTextureCacheTexture = nullptr;
        return 0;
    }
    // A copy of its own, because the texture keeps pointing at the pixels and the read-back needs
    // them after the caller's frame is gone.
    s.cvImageBuffer = new PixelBuffer(frame);
    s.cvImageBuffer->changed = true;
    uintptr_t texture = 0;
    if (s.cvTextureCache != nullptr) {
        // Must come before the flush: the old texture is still listed, and the flush would look at
        // its deleted buffer.
        OndraReleaseCacheTexture(s.cvTextureCacheTexture);
        OndraFlushVideoTextureCache(s.cvTextureCache);
        s.cvTextureCacheTexture = OndraCreateTextureFromPixelBuffer(
            s.cvTextureCache, s.cvImageBuffer, frame.width, frame.height);
        texture = s.cvTextureCacheTexture != nullptr
                      ? OndraGetTextureFromCacheTexture(s.cvTextureCacheTexture)
                      : 0;
    } else if (s.glTex[1] != 0) {
        // Writing to slot 1 and then swapping leaves the previous frame's texture untouched for
        // one more frame: with names {5, 6} the first frame fills 6, the second 5, the third 6
        // again.
        texture = s.glTex[1];
        gGL.glBindTexture(GL_TEXTURE_2D, s.glTex[1]);
        CAPTURE_GLES_CHK();
        gGL.glTexImage2D(GL_TEXTURE_2D, 0, kCaptureBGRA, frame.width, frame.height, 0, kCaptureBGRA,
                         GL_UNSIGNED_BYTE, frame.bgra.data());
        CAPTURE_GLES_CHK();
        gGL.glBindTexture(GL_TEXTURE_2D, 0);
        CAPTURE_GLES_CHK();
        std::swap(s.glTex[0], s.glTex[1]);
    }
    // A Metal handle is no GL name and must not reach the GL calls. The plain textures get their
    // filter here, as InitVideoSampling only generates their names.
    if (texture != 0 && SamplingOnGLES())
        SetLinearClamp(static_cast<unsigned>(texture));
    return texture;
}

int GetCaptureAuthorization(int kind) {
    const auto& camera = GetCameraFake();
    // Checked before the missing query, so an unknown kind is refused even where video and audio
    // would be granted.
    if (kind != 1 && kind != 2)
        return 2;
    if (!camera.hasAuthorizationQuery)
        return 1;
    const int status = kind == 1 ? camera.videoStatus : camera.audioStatus;
    if (status == kPlatformAuthorized)
        return 1;
    return status == kPlatformNotDetermined ? 0 : 2;
}

int PickPresetWidth(int requestedWidth, const std::vector<int>& usable) {
    // Far enough out that a listed width beats it for ordinary requests. A request of 800 is 448
    // away from 352, 160 from 640 and 480 from 1280, so 640 wins; for 960, 640 and 1280 are both
    // 320 away and the strict comparison keeps 640.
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
    // The distance is 0 for a rate inside the range: 60 against ranges 1 to 30 and 1 to 120 gives
    // 30 and 0, so index 1. Entries without a partner in the other list are ignored.
    for (size_t i = 0; i < minRates.size() && i < maxRates.size(); ++i) {
        // Not std::clamp: a range the platform reports upside down must not be undefined.
        const double clamped = std::min(std::max(fps, minRates[i]), maxRates[i]);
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

// Makes a capture that the caller must close; frames start with OndraResumeCameraCapture. The
// height is ignored, as a preset is chosen by width.
CameraCaptureController* OndraOpenCameraCapture(int deviceIndex, int width, int, int fps,
                                                void* userData) {
    auto& camera = GetCameraFake();
    // Just a refusal stops the opening; an undecided status (0) goes through.
    if (GetCaptureAuthorization(1) == 2 || deviceIndex < 0 ||
        deviceIndex >= static_cast<int>(camera.devices.size()))
        return nullptr;
    const auto& device = camera.devices[size_t(deviceIndex)];
    if (!device.inputAvailable)
        return nullptr;
    auto* controller = new CameraCaptureController();
    controller->device = deviceIndex;
    controller->frontFacing = device.frontFacing;
    controller->durations = ConfigureFrameRate(device, fps);
    controller->presetWidth = PickPresetWidth(width, device.presetWidths);
    if (controller->presetWidth < 0)
        controller->presetWidth = kCapturePresetHigh;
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
    // The lambda holds a raw controller pointer but shares ownership of the flag, so a queued task
    // can still read the flag after the controller is deleted. A later resume of another capture
    // replaces this handler.
    camera.frameHandler = [controller,
                           open = controller->open](const Tarnwick::Platform::CameraFrame& frame) {
        // The capture record and the textures belong to the main thread: a frame from another
        // thread goes there through the main run loop (dropped if the capture closed first).
        if (!IsMainThread()) {
            // The frame is captured by value, since the reference is not guaranteed to last until
            // the main loop runs the task.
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
    // Stored before the callback, so a callback asking for the size gets that of the frame it was
    // handed. The texture may be 0.
    controller->width = unsigned(w);
    controller->height = unsigned(h);
    // The engine's new-frame hand-over, unless a test put its own in the way.
    if (g_FrameReady)
        g_FrameReady(texture, controller->userData);
    else
        WebCamFrameReady(texture, controller->userData);
}

void OndraPauseCameraCapture(CameraCaptureController* controller) {
    // The handler, the textures and the last pixels stay, so resuming carries on and the read-back
    // still works; a frame already queued for the main thread is still handed over.
    if (controller != nullptr)
        GetCameraFake().running = false;
}

void OndraCloseCameraCapture(CameraCaptureController* controller) {
    if (controller == nullptr)
        return;
    auto& camera = GetCameraFake();
    // Frames are stopped and the flag cleared before anything is freed; a task queued earlier then
    // finds the flag false and leaves the deleted controller alone.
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
    // The image buffer is null before the first frame and after one with too few bytes. The
    // destination must have room for width * height * 4 bytes, which cannot be checked here.
    if (controller == nullptr || destination == nullptr || unsigned(width) != controller->width ||
        unsigned(height) != controller->height || controller->sampling.cvImageBuffer == nullptr) {
        PrintConsole("Assertion failure: %s\n",
                     "w == controller->_width && h == controller->_height");
        return false;
    }
    const PixelBuffer& buffer = *controller->sampling.cvImageBuffer;
    const size_t row = size_t(width) * 4;
    auto* out = static_cast<uint8_t*>(destination);
    // Turns the image upside down: with 3 rows, output rows 0, 1 and 2 come from buffer rows 2, 1
    // and 0.
    for (int i = 0; i < height; ++i)
        std::memcpy(out + size_t(i) * row, buffer.bgra.data() + size_t(height - 1 - i) * row, row);
    return true;
}

int OndraCameraCaptureVideoRotationDeg(CameraCaptureController* controller) {
    // In orientations 3 and 4 the front camera needs the opposite half turn from a back one; in 1
    // and 2 both use the same angle. A null controller counts as a back camera.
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

CaptureFrameDurations CameraCaptureFrameDurations(CameraCaptureController* controller) {
    return controller != nullptr ? controller->durations : CaptureFrameDurations();
}
