/*
 * Adapts the camera capture functions and VideoPlayer to the engine's two service interfaces,
 * which know captures and movies only as untyped handles. Each call casts its handle back and
 * forwards it; the adapters hold no state of their own. A movie handle is a heap-allocated player
 * that the caller owns from OpenMovie until CloseMovie.
 */
#include "Classes/VideoTextureServices.h"

#include "Classes/Ondra/CVTextureCache.h"
#include "Classes/Ondra/CameraCapture.h"
#include "Classes/VideoPlayer.h"

#include "Textures/VideoTextureHandoff.h"

namespace {

// The cast checks nothing, so the handle must be one that OpenCapture gave out.
CameraCaptureController* AsController(void* controller) {
    return static_cast<CameraCaptureController*>(controller);
}

class ApplicationCameraCapture final : public CameraCaptureServices {
public:
    void ListCaptureDevices(void (*add)(void*, const char*, bool), void* list) override {
        OndraListCaptureDevices(add, list);
    }
    void* OpenCapture(int index, int width, int height, int frameRate,
                      WebCamCaptureRecord* record) override {
        return OndraOpenCameraCapture(index, width, height, frameRate, record);
    }
    // Starting is the resume call, so a first start and a restart after PauseCapture take the same
    // path.
    void StartCapture(void* controller) override {
        OndraResumeCameraCapture(AsController(controller));
    }
    void PauseCapture(void* controller) override {
        OndraPauseCameraCapture(AsController(controller));
    }
    void CloseCapture(void* controller) override {
        OndraCloseCameraCapture(AsController(controller));
    }
    void GetCaptureSize(void* controller, unsigned& width, unsigned& height) override {
        OndraCameraCaptureSize(AsController(controller), width, height);
    }
    bool ReadCaptureToMemory(void* controller, void* destination, int width, int height) override {
        return OndraCameraCaptureReadToMemory(AsController(controller), destination, width, height);
    }
    int GetVideoRotationDegrees(void* controller) override {
        return OndraCameraCaptureVideoRotationDeg(AsController(controller));
    }
    bool IsFrameFlipped(void* controller) override {
        return OndraIsCameraFrameFlipped(AsController(controller));
    }
    bool IsTextureCacheAvailable() override { return OndraCanUseVideoTextureCache(); }
};

class ApplicationMoviePlayer final : public MoviePlayerServices {
public:
    // Null for anything but a file URL. A handle does not mean the movie opened: loading finishes
    // later on the main run loop, and for a file that fails to open IsMovieReady stays false.
    void* OpenMovie(const std::string& url) override {
        if (!VideoPlayer::CanPlayToTexture(url))
            return nullptr;
        auto* player = new VideoPlayer();
        if (!player->LoadVideo(url)) {
            delete player;
            return nullptr;
        }
        return player;
    }
    bool IsMovieReady(void* player) override {
        return player != nullptr && static_cast<VideoPlayer*>(player)->ReadyToPlay();
    }
    // False until the movie is ready, so the caller has to ask again after IsMovieReady turns
    // true. Each successful call prepares a new reader.
    bool PlayMovie(void* player) override {
        return player != nullptr && static_cast<VideoPlayer*>(player)->PlayToTexture();
    }
    void PauseMovie(void* player) override {
        if (player != nullptr)
            static_cast<VideoPlayer*>(player)->Pause();
    }
    std::uintptr_t CurrentMovieFrame(void* player, int& width, int& height) override {
        width = height = 0;
        if (player == nullptr)
            return 0;
        auto* p = static_cast<VideoPlayer*>(player);
        // Must come before the sizes are read, because sampling a new frame can change them. The
        // sizes can be nonzero while the texture is 0, as when the movie is loaded but not yet
        // playing.
        const std::uintptr_t texture = p->CurFrameTexture();
        width = p->VideoWidth();
        height = p->VideoHeight();
        return texture;
    }
    void CloseMovie(void* player) override {
        auto* p = static_cast<VideoPlayer*>(player);
        if (p == nullptr)
            return;
        p->UnloadPlayer();
        // Deleted through its real type, since deleting a void pointer would not run the
        // destructor. A load still queued is dropped, as its task finds the player gone.
        delete p;
    }
};

// Both objects have static storage, so the addresses put in the slots stay valid while the program
// runs.
ApplicationCameraCapture g_CameraCapture;
ApplicationMoviePlayer g_MoviePlayer;

} // namespace

CameraCaptureServices& ApplicationCameraCaptureServices() {
    return g_CameraCapture;
}

MoviePlayerServices& ApplicationMoviePlayerServices() {
    return g_MoviePlayer;
}

void InstallVideoTextureServices() {
    CameraCaptureServicesSlot().Install(&g_CameraCapture);
    MoviePlayerServicesSlot().Install(&g_MoviePlayer);
}

// Closes no capture or movie; handles still open remain their owners' to close.
void UninstallVideoTextureServices() {
    CameraCaptureServicesSlot().Reset();
    MoviePlayerServicesSlot().Reset();
}
