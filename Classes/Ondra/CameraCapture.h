// Camera capture: the cameras listed, one opened at a requested size and frame rate, every
// frame turned into a texture of the rendering API (through the video texture cache, else by
// uploading into one of two alternating textures) and handed to the engine's webcam texture,
// with the frame's size, rotation and a copy of its pixels on request.
#pragma once

#include "Classes/Ondra/CVTextureCache.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CMVideoSampling {
    VideoTextureCache* cvTextureCache = nullptr;
    CacheTexture* cvTextureCacheTexture = nullptr;
    PixelBuffer* cvImageBuffer = nullptr;
    unsigned glTex[2] = {0, 0};
};
void InitVideoSampling(CMVideoSampling& sampling, bool useCache);
void ReleaseVideoSampling(CMVideoSampling& sampling);
// The frame's texture (0 when none could be made); the size goes to the out-parameters.
uintptr_t SampleVideoBuffer(CMVideoSampling& sampling, const PixelBuffer& frame, int& width,
                            int& height);
// The API texture of the current cache texture; 0 without one.
uintptr_t GetLastSampledTexture(const CMVideoSampling& sampling);

// 0 not decided, 1 authorised, 2 refused (kind 1 video, 2 audio; other kinds refused): the
// platform's status authorised gives 1, not determined 0, any other 2; no query at all gives 1.
int GetCaptureAuthorization(int kind);
// The preset width closest to the requested width among those the session can use (a tie
// keeps the smaller); -1 (reported) when none can be used.
int PickPresetWidth(int requestedWidth, const std::vector<int>& usable);
// The index of the frame-rate range closest to the rate (the first of equals); -1 (reported)
// for an empty list.
int PickFrameRateRange(double fps, const std::vector<double>& minRates,
                       const std::vector<double>& maxRates);

struct CameraCaptureController;
// Each frame's texture goes to the engine's new-frame hand-over (`WebCamFrameReady` of
// Textures/VideoTextureHandoff.h, the user data being the webcam texture's capture record);
// a callback set here (tests) receives it instead; null restores the engine's.
using WebCamFrameCallback = std::function<void(uintptr_t texture, void* userData)>;
void SetWebCamFrameReady(WebCamFrameCallback callback);

void OndraListCaptureDevices(void (*callback)(void* data, const char* name, bool front),
                             void* data);
CameraCaptureController* OndraOpenCameraCapture(int deviceIndex, int width, int height, int fps,
                                                void* userData);
void OndraResumeCameraCapture(CameraCaptureController* controller);
void OndraPauseCameraCapture(CameraCaptureController* controller);
void OndraCloseCameraCapture(CameraCaptureController* controller);
void OndraCameraCaptureSize(CameraCaptureController* controller, unsigned& width, unsigned& height);
// The last frame's pixels, bottom row first; false when the size does not match.
bool OndraCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination,
                                    int width, int height);
int OndraCameraCaptureVideoRotationDeg(CameraCaptureController* controller);
bool OndraIsCameraFrameFlipped(CameraCaptureController* controller);
// The session preset the open capture chose, by width; the session's high-quality preset when
// no listed one could be used (tests).
constexpr int kCapturePresetHigh = 0;
int CameraCapturePresetWidth(CameraCaptureController* controller);
// The frame durations in seconds the open capture set, 0 for one left to the system: the
// device's active minimum and maximum (from the chosen frame-rate range) or, without a range,
// the output's minimum (tests).
struct CaptureFrameDurations {
    double deviceMin = 0, deviceMax = 0, outputMin = 0;
};
CaptureFrameDurations CameraCaptureFrameDurations(CameraCaptureController* controller);
