/*
 * Keeps a single pending request in g_Request, turns it into an image through the installed
 * backend, and passes that image to one writer thread. CaptureScreenshot takes either one plain
 * read-back or the many passes of CaptureSuperSampled, and a null image from that step means the
 * capture failed. The request has no lock, so queueing, querying and capturing belong on one
 * thread. The writer works only on its own job and never looks at g_Request.
 */
#include "Utilities/ScreenCapture.h"

#include "Core/Log/LogMessage.h"
#include "Core/Threads/Thread.h"
#include "Utilities/CaptureImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

struct ScreenshotRequest {
    char* path = nullptr; // owned; null = no request
    int superSize = 0;
};

// Handed to the writer thread, which owns it from then on.
struct ScreenShotWriteJob {
    std::string path;
    std::unique_ptr<CaptureImage> image;
};

ScreenshotRequest g_Request;
Thread g_ScreenCaptureWriterThread;

void FreeRequestPath() {
    // Deleting null does nothing, so this also works with no request pending. The pointer must be
    // nulled afterwards, because HasPendingScreenshot and CaptureScreenshot take a non-null path
    // as a request.
    delete[] g_Request.path;
    g_Request.path = nullptr;
}

intptr_t ScreenCaptureThread(void* userData) {
    // Adopts the raw pointer given to Run, so the job and its pixels are freed on return even when
    // the write fails. The failure is reported only through the log; the return value is 0 either
    // way.
    std::unique_ptr<ScreenShotWriteJob> job(static_cast<ScreenShotWriteJob*>(userData));
    job->image->ConvertToRGB24();
    if (!job->image->WriteToPNGFile(job->path))
        ONDRA_ERROR("Failed to store screen shot");
    return 0;
}

struct RecordedCamera {
    int id;
    Rectf viewport;
};

struct RecordedTexture {
    int id;
    float mipBias;
};

std::unique_ptr<CaptureImage> CaptureSuperSampled(ScreenCaptureBackend& backend, int x, int y,
                                                  int width, int height, int n) {
    auto output = std::make_unique<CaptureImage>(n * width, n * height, CaptureImage::kRGBA32);
    CaptureImage pass(width, height, CaptureImage::kRGBA32);

    // Cameras and textures are remembered by ID, because rendering can destroy them. Each ID is
    // checked again before later use.
    std::vector<RecordedCamera> cameras;
    for (int id : backend.GetCameraIDs())
        cameras.push_back(RecordedCamera{id, backend.GetNormalizedViewportRect(id)});
    std::vector<RecordedTexture> textures;
    // For n = 2 the bias drops by 1 + 1 = 2, for n = 4 by 1 + 2 = 3, which selects sharper mip
    // levels for the larger output.
    const float biasDrop = 1.0f + std::log2(static_cast<float>(n));
    for (int id : backend.GetTextureIDs()) {
        const float bias = backend.GetMipBias(id);
        textures.push_back(RecordedTexture{id, bias});
        if (backend.HasMipMaps(id))
            backend.SetMipBias(id, bias - biasDrop);
        backend.ApplyTextureSettings(id);
    }
    int anisoMin = 0, anisoMax = 0;
    backend.GetAnisoLimits(anisoMin, anisoMax);
    backend.SetAnisoLimits(16, 16);

    const float fn = static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            for (const RecordedCamera& camera : cameras) {
                if (!backend.CameraExists(camera.id))
                    continue;
                // Without this reset the matrix read below would still carry the previous pass's
                // offset, and the offsets would add up.
                backend.ResetToImplicitProjection(camera.id);
                const Rectf target = backend.GetCameraTargetRect(camera.id);
                Matrix4x4f p = backend.GetProjectionMatrix(camera.id);
                // The offset runs from -0.5 up to just under 0.5 pixel. Clip space spans 2 units
                // over the target, hence the division by half its size: with n = 2 and a width of
                // 4, j = 0 gives -0.25 and j = 1 gives 0.
                const float dx = (static_cast<float>(j) / fn - 0.5f) / (target.width * 0.5f);
                const float dy = (static_cast<float>(i) / fn - 0.5f) / (target.height * 0.5f);
                // Elements 12 and 13 translate directly. Elements 8 and 9 are multiplied by view
                // z, so where w is minus z the divide flips their sign; the opposite signs here
                // move both kinds of camera the same way.
                if (backend.IsOrthographic(camera.id)) {
                    p[12] -= dx;
                    p[13] -= dy;
                } else {
                    p[8] += dx;
                    p[9] += dy;
                }
                backend.SetProjectionMatrix(camera.id, p);
            }
            // The player's frame order: the overlay canvases over the cameras, the
            // immediate-mode GUI over both.
            backend.RenderCameras();
            backend.RenderOverlayCanvases();
            backend.RepaintGUI();
            backend.ReadbackPixels(x, y, width, height, pass.GetPixels());
            for (int k = 0; k < height; ++k)
                for (int l = 0; l < width; ++l)
                    std::memcpy(output->PixelAt(l * n + j, k * n + i), pass.PixelAt(l, k), 4);
        }
    }

    backend.SetAnisoLimits(anisoMin, anisoMax);
    for (const RecordedTexture& texture : textures) {
        if (!backend.TextureExists(texture.id))
            continue;
        backend.SetMipBias(texture.id, texture.mipBias);
        backend.ApplyTextureSettings(texture.id);
    }
    for (const RecordedCamera& camera : cameras) {
        if (!backend.CameraExists(camera.id))
            continue;
        backend.SetNormalizedViewportRect(camera.id, camera.viewport);
        backend.ResetToImplicitProjection(camera.id);
    }
    return output;
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(ScreenCaptureBackendSlot, ScreenCaptureBackend, NullScreenCaptureBackend)

void QueueScreenshot(const char* path, int superSize) {
    // The old request goes first, so a null path cancels whatever was pending.
    FreeRequestPath();
    if (path == nullptr)
        return;
    const std::size_t length = std::strlen(path);
    g_Request.path = new char[length + 1];
    std::memcpy(g_Request.path, path, length + 1);
    g_Request.superSize = superSize;
}

bool HasPendingScreenshot() {
    return g_Request.path != nullptr;
}

void CaptureScreenshot() {
    if (g_Request.path == nullptr)
        return;
    std::unique_ptr<CaptureImage> image;
    {
        ScreenCaptureBackend& backend = ScreenCaptureBackendSlot().Get();
        const int n = g_Request.superSize;
        const Rectf window = backend.GetWindowRect();
        const int x = static_cast<int>(window.x);
        const int y = static_cast<int>(window.y);
        const int width = static_cast<int>(window.width);
        const int height = static_cast<int>(window.height);
        // A factor past the bound would overflow the image's size or render for ever.
        const bool fits =
            n < 2 || (n <= kMaxScreenshotSuperSize && width <= kMaxScreenshotSide / n &&
                      height <= kMaxScreenshotSide / n);
        // The side limit is checked by division, so n * width is never formed for an unchecked
        // size: n = 8 admits a width of 2048 and rejects 2049. Factors below 2 skip both limits.
        if (width > 0 && height > 0 && fits) {
            if (n < 2) {
                image = std::make_unique<CaptureImage>(width, height, CaptureImage::kRGBA32);
                if (!backend.ReadbackPixels(x, y, width, height, image->GetPixels()))
                    image.reset();
            } else {
                image = CaptureSuperSampled(backend, x, y, width, height, n);
            }
        }
    }
    if (image != nullptr) {
        auto job = std::make_unique<ScreenShotWriteJob>(
            ScreenShotWriteJob{std::string(g_Request.path), std::move(image)});
        // The single thread object is reused, so an earlier writer is joined first; this call can
        // block until that file is finished.
        g_ScreenCaptureWriterThread.WaitForExit(true);
        // A started writer owns the job; one that could not start leaves it here to be freed.
        if (g_ScreenCaptureWriterThread.Run(&ScreenCaptureThread, job.get()))
            job.release();
        else
            ONDRA_ERROR("Failed to store screen shot");
    } else {
        ONDRA_ERROR("Failed to capture screen shot");
    }
    FreeRequestPath();
}

void WaitForScreenCaptureThread() {
    g_ScreenCaptureWriterThread.WaitForExit(true);
}
