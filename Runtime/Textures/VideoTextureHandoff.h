#pragma once
// The engine's side of the application layer's moving-picture sources: the camera capture
// that feeds a webcam texture and the video player that feeds a movie texture. The
// application layer's entries reach the engine through two service slots (the application
// module installs them; the null services have no camera and play no movie); each new
// frame's API texture comes back through `WebCamFrameReady` or `UpdateMovieTextureFrame`,
// which point the texture's engine ID at it through the graphics device. The webcam and
// movie texture classes that own the records are not part of this library. Main thread.

#include "GfxDevice/GfxDeviceTypes.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// A webcam texture's capture record: the application layer's controller, the API texture of
// the newest frame and the engine texture ID bound to it.
struct WebCamCaptureRecord {
    void* controller = nullptr;
    std::uintptr_t nativeTexture = 0;
    TextureID textureID = 0;
    bool newFrame = false;
    bool frameRead = false;
};

// New-frame hand-over, called by the application layer with a frame's API texture (may be 0)
// and the record it was opened with: the record takes the texture, a new frame is marked and
// the record's engine texture ID is bound to the API texture. A null record does nothing.
void WebCamFrameReady(std::uintptr_t nativeTexture, void* record);

// One capture device as the webcam texture lists it.
struct WebCamDevice {
    std::string name;
    bool frontFacing = false;
};
// Appends a device to a `std::vector<WebCamDevice>` (the list callback of the device query).
void AddWebCamDevice(void* list, const char* name, bool frontFacing);

// The application layer's camera capture as the webcam texture calls it.
class CameraCaptureServices {
public:
    virtual ~CameraCaptureServices() = default;
    // Calls `add` once per video capture device, in the platform's order.
    virtual void ListCaptureDevices(void (*add)(void* list, const char* name, bool front),
                                    void* list) = 0;
    // Opens the device at `index`; frames go to `WebCamFrameReady` with `record`. Null when
    // the camera cannot be opened (no device, access refused).
    virtual void* OpenCapture(int index, int width, int height, int frameRate,
                              WebCamCaptureRecord* record) = 0;
    virtual void StartCapture(void* controller) = 0;
    virtual void PauseCapture(void* controller) = 0;
    // Stops and releases the controller: no frame reaches its record afterwards.
    virtual void CloseCapture(void* controller) = 0;
    virtual void GetCaptureSize(void* controller, unsigned& width, unsigned& height) = 0;
    // The newest frame's pixels, bottom row first; false when the size differs from the frame's.
    virtual bool ReadCaptureToMemory(void* controller, void* destination, int width,
                                     int height) = 0;
    virtual int GetVideoRotationDegrees(void* controller) = 0;
    virtual bool IsFrameFlipped(void* controller) = 0;
    virtual bool IsTextureCacheAvailable() = 0;
};
class NullCameraCaptureServices : public CameraCaptureServices {
public:
    void ListCaptureDevices(void (*)(void*, const char*, bool), void*) override {}
    void* OpenCapture(int, int, int, int, WebCamCaptureRecord*) override { return nullptr; }
    void StartCapture(void*) override {}
    void PauseCapture(void*) override {}
    void CloseCapture(void*) override {}
    void GetCaptureSize(void*, unsigned& width, unsigned& height) override { width = height = 0; }
    bool ReadCaptureToMemory(void*, void*, int, int) override { return false; }
    int GetVideoRotationDegrees(void*) override { return 0; }
    bool IsFrameFlipped(void*) override { return false; }
    bool IsTextureCacheAvailable() override { return false; }
};
ServiceSlot<CameraCaptureServices>& CameraCaptureServicesSlot();

// The capture devices, repeated names made unique by appending " 1", " 2", ... (each attempt
// appending to the previous one).
std::vector<WebCamDevice> ListWebCamDevices();
// The index of the device of that name, or the first device for an empty name; -1 with the
// webcam texture's error message when there is none.
int FindCaptureDevice(const std::string& name);

// The application layer's video player in texture mode, as a movie texture drives it.
class MoviePlayerServices {
public:
    virtual ~MoviePlayerServices() = default;
    // Starts loading the movie at `url`; null when it cannot play into a texture.
    virtual void* OpenMovie(const std::string& url) = 0;
    virtual bool IsMovieReady(void* player) = 0;
    // Plays into textures; false until the movie is ready.
    virtual bool PlayMovie(void* player) = 0;
    virtual void PauseMovie(void* player) = 0;
    // The API texture of the frame due now by the player's clock (0 none) and its size.
    virtual std::uintptr_t CurrentMovieFrame(void* player, int& width, int& height) = 0;
    virtual void CloseMovie(void* player) = 0;
};
class NullMoviePlayerServices : public MoviePlayerServices {
public:
    void* OpenMovie(const std::string&) override { return nullptr; }
    bool IsMovieReady(void*) override { return false; }
    bool PlayMovie(void*) override { return false; }
    void PauseMovie(void*) override {}
    std::uintptr_t CurrentMovieFrame(void*, int& width, int& height) override {
        width = height = 0;
        return 0;
    }
    void CloseMovie(void*) override {}
};
ServiceSlot<MoviePlayerServices>& MoviePlayerServicesSlot();

// A movie texture's frame: asks the player for the frame due now and binds the engine
// texture ID to its API texture. False (the ID keeps its texture, the size is untouched) when
// no frame is due.
bool UpdateMovieTextureFrame(void* player, TextureID texture, int& width, int& height);
