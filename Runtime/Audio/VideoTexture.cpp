/*
 * Keeps video frames in textures: a CPU pixel buffer that is uploaded to the device, or, for the
 * webcam, a native texture supplied by the capture service. Textures enter a shared registry on
 * construction and leave it on destruction, and the static functions walk it to update, pause or
 * stop them. InitVideoMemory fixes the sizes and allocates the buffer, CreateDeviceTexture makes
 * the device texture, and UploadVideoFrame sends later frames into it. WebCamTexture opens its
 * capture in Play, takes new frames in Update, reads pixels into memory only when GetImageBuffer
 * is called, and closes the capture in Stop.
 */
#include "Audio/VideoTexture.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Textures/Image.h"

#include <algorithm>
#include <cstring>

namespace {

// The vector is a function-local static, so it exists as soon as the first texture registers,
// whatever the order of static initialisation. Its pointers do not own the textures.
std::vector<BaseVideoTexture*>& Registry() {
    static std::vector<BaseVideoTexture*> textures;
    return textures;
}

// Rounds up: 640 gives 1024, 512 stays 512, and anything up to 1, negatives included, gives 1. The
// cap at 1 << 30 stops the shift before it would overflow an int.
int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value && p < (1 << 30))
        p <<= 1;
    return p;
}

bool IsMetal() {
    // The device is tested first, so without one the answer is false and GetGfxDevice is not
    // called.
    return IsGfxDevice() && GetGfxDevice().GetRenderer() == kGfxRendererMetal;
}

} // namespace

BaseVideoTexture::BaseVideoTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode) {
    Registry().push_back(this);
}

BaseVideoTexture::~BaseVideoTexture() {
    ReleaseVideoMemory();
    auto& textures = Registry();
    if (auto it = std::find(textures.begin(), textures.end(), this); it != textures.end())
        textures.erase(it);
    // Skipped when there is no texture ID or the device is already gone, as at shutdown.
    if (m_TexID != 0 && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
}

const std::vector<BaseVideoTexture*>& BaseVideoTexture::GetVideoTextures() {
    return Registry();
}

void BaseVideoTexture::UpdateVideoTextures() {
    // A copy: an update may end up destroying a texture.
    const std::vector<BaseVideoTexture*> textures = Registry();
    for (BaseVideoTexture* texture : textures) {
        // Cleared for paused and stopped textures too, so the flag cannot carry over from an
        // earlier frame. Only playing textures get the chance to set it again.
        texture->m_UpdatedThisFrame = false;
        if (texture->IsPlaying())
            texture->Update();
    }
}

void BaseVideoTexture::PauseVideoTextures() {
    const std::vector<BaseVideoTexture*> textures = Registry();
    for (BaseVideoTexture* texture : textures)
        texture->Pause();
}

void BaseVideoTexture::StopVideoTextures() {
    const std::vector<BaseVideoTexture*> textures = Registry();
    for (BaseVideoTexture* texture : textures)
        texture->Stop();
}

// Works with three sizes: the picture, the device texture and the part that is uploaded. A 640 x
// 480 video without non-power-of-two support gets a 1024 x 512 texture and a 641 x 481 upload
// area; with that support the texture is 640 x 480 and the upload area has no room for a border.
void BaseVideoTexture::InitVideoMemory(int width, int height) {
    m_VideoWidth = width;
    m_VideoHeight = height;
    const bool npot = gGraphicsCaps.npot > 0;
    m_TextureWidth = npot ? width : NextPowerOfTwo(width);
    m_TextureHeight = npot ? height : NextPowerOfTwo(height);
    // The border needs one more column and row where the texture has room; in 64 bits, as
    // the largest sizes have no int one past them.
    m_UploadWidth = int(std::min<std::int64_t>(std::int64_t(width) + 1, m_TextureWidth));
    m_UploadHeight = int(std::min<std::int64_t>(std::int64_t(height) + 1, m_TextureHeight));
    if (m_Readable) {
        // One spare row in front of the buffer; the count must fit in 30 bits.
        std::uint64_t rows = std::uint64_t(std::uint32_t(m_UploadHeight)) + 1;
        if (m_UploadHeight < 0 || rows > 0x7fffffffu) {
            ONDRA_ERROR("integer overflow in addition");
            return;
        }
        // The 641 x 481 area needs 482 * 641 = 308962 pixels with the spare row. The product is
        // formed in 64 bits, so it cannot wrap before it is compared with the limit.
        const std::uint64_t count = rows * std::uint64_t(std::uint32_t(std::max(m_UploadWidth, 0)));
        if (m_UploadWidth < 0 || count >= (1u << 30)) {
            ONDRA_ERROR("integer overflow in multiplication");
            return;
        }
        ReleaseVideoMemory();
        m_ImageBlock.reset(new std::uint32_t[count]);
        // The usable buffer starts one row into the block. Only m_ImageBlock owns the memory, so
        // m_ImageBuffer must never be deleted itself.
        m_ImageBuffer = m_ImageBlock.get() + m_UploadWidth;
        std::fill(m_ImageBuffer, m_ImageBuffer + std::size_t(m_UploadWidth) * m_UploadHeight, 255u);
    }
    CreateDeviceTexture(m_Readable);
}

void BaseVideoTexture::ReleaseVideoMemory() {
    // The pointer is cleared along with the block because it points inside it.
    m_ImageBuffer = nullptr;
    m_ImageBlock.reset();
}

void BaseVideoTexture::UploadWholeTexture(const std::uint32_t* pixels) {
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // The old texture is dropped first because this call defines the whole texture anew, at a size
    // that may differ. UploadVideoFrame, by contrast, only overwrites part of an existing one.
    device.DeleteTexture(m_TexID);
    const int size = m_TextureWidth * m_TextureHeight * 4;
    device.UploadTexture2D(m_TexID, kTexDim2D, reinterpret_cast<const std::uint8_t*>(pixels), size,
                           m_TextureWidth, m_TextureHeight, GetBufferTextureFormat(), 1, 0, 0, 0,
                           GetColorSpaceForDevice());
}

void BaseVideoTexture::CreateDeviceTexture(bool upload) {
    if (m_Readable) {
        // When the upload area covers the whole texture, the buffer can serve directly as the
        // initial contents.
        if (m_TextureWidth == m_UploadWidth && m_TextureHeight == m_UploadHeight &&
            m_ImageBuffer != nullptr) {
            UploadWholeTexture(m_ImageBuffer);
            m_UpdatedThisFrame = true;
        } else {
            // Otherwise the full-size texture is first created from filler pixels, since a partial
            // upload needs an existing texture to write into. The current frame then goes on top
            // if the caller asked for it.
            std::vector<std::uint32_t> white(std::size_t(m_TextureWidth) * m_TextureHeight, 255u);
            UploadWholeTexture(white.data());
            if (upload) {
                UploadVideoFrame();
                m_UpdatedThisFrame = true;
            }
        }
    }
    if (IsGfxDevice())
        m_TextureSettings.Apply(m_TexID, kTexDim2D, false, GetColorSpaceForDevice());
    // The share of the texture that holds picture: 640 of 1024 gives 0.625 and 480 of 512 gives
    // 0.9375. The same pair becomes the UV scale, so that materials show the video without the
    // unused part.
    SetTexelSize(float(m_VideoWidth) / float(m_TextureWidth),
                 float(m_VideoHeight) / float(m_TextureHeight));
    SetUVScale(GetTexelSizeX(), GetTexelSizeY());
    NotifyUsersOfTexelSize();
}

void BaseVideoTexture::UploadVideoFrame() {
    if (m_ImageBuffer != nullptr) {
        const int w = m_UploadWidth;
        // Repeats the last picture row and column in the border, so filtering at the edge blends
        // with picture pixels and not with filler. For 640 x 480 in a 641 x 481 area, row 479 is
        // copied to row 480, then column 639 to column 640. The column loop covers the border row
        // as well, which fills the corner.
        if (m_VideoHeight < m_UploadHeight && m_UploadHeight > 1 && m_VideoHeight > 0)
            std::memcpy(m_ImageBuffer + std::size_t(m_VideoHeight) * w,
                        m_ImageBuffer + std::size_t(m_VideoHeight - 1) * w,
                        std::size_t(w) * sizeof(std::uint32_t));
        if (m_VideoWidth < m_UploadWidth && m_UploadWidth > 1 && m_VideoWidth > 0)
            for (int y = 0; y < m_UploadHeight; ++y)
                m_ImageBuffer[std::size_t(y) * w + m_VideoWidth] =
                    m_ImageBuffer[std::size_t(y) * w + m_VideoWidth - 1];
        if (IsGfxDevice())
            GetGfxDevice().UploadTextureSubData2D(
                m_TexID, reinterpret_cast<const std::uint8_t*>(m_ImageBuffer),
                m_UploadWidth * m_UploadHeight * 4, 0, 0, 0, m_UploadWidth, m_UploadHeight,
                GetBufferTextureFormat(), GetColorSpaceForDevice());
        m_UpdatedThisFrame = true;
    } else {
        // With no buffer nothing is sent. A readable texture is then marked as not updated, while
        // one that is not readable counts as updated.
        m_UpdatedThisFrame = !m_Readable;
    }
}

bool BaseVideoTexture::ExtractImage(ImageReference* image, int) const {
    if (m_ImageBuffer == nullptr)
        return false;
    // The view has the picture's size but the buffer's row length, which leaves the border out: a
    // 640-pixel row in a 641-pixel buffer steps 2564 bytes.
    const ImageReference view(m_VideoWidth, m_VideoHeight, m_UploadWidth * 4,
                              static_cast<TextureFormat>(GetBufferTextureFormat()), m_ImageBuffer);
    image->BlitImage(view, ImageReference::BLIT_COPY);
    return true;
}

// --- WebCamTexture ---

WebCamTexture::WebCamTexture(MemLabelId label, ObjectCreationMode mode)
    : BaseWebCamTexture(label, mode) {}

WebCamTexture::~WebCamTexture() {
    // No frame reaches the record once the capture is closed.
    WebCamTexture::Stop();
}

void WebCamTexture::RegisterClass() {
    // The base class must have a record before this one can name it as its parent; the test avoids
    // registering it twice.
    if (FindClassRecord(ClassID_Texture) == nullptr)
        Texture::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Texture, "WebCamTexture", sizeof(WebCamTexture),
                    &ProduceObject<WebCamTexture>, false);
}

void WebCamTexture::Play() {
    CameraCaptureServices& capture = CameraCaptureServicesSlot().Get();
    // The first Play opens the capture. A later one, after Pause, only restarts the capture that
    // is still open, with the same record.
    if (!m_CaptureStarted) {
        m_Readable = false;
        const int index = FindCaptureDevice(deviceName);
        void* controller = nullptr;
        if (index >= 0) {
            // The record is created before the capture is opened because OpenCapture receives its
            // address. The texture keeps ownership, so the record has to live until the capture is
            // closed.
            m_Capture = std::make_unique<WebCamCaptureRecord>();
            controller = capture.OpenCapture(index, requestedWidth, requestedHeight,
                                             int(requestedFrameRate), m_Capture.get());
            m_Capture->controller = controller;
            m_Capture->textureID = m_TexID;
        }
        // A missing device leaves the controller null just as a failed open does, so one test
        // covers both, and Stop then discards any record.
        m_CaptureStarted = controller != nullptr;
        if (!m_CaptureStarted)
            Stop();
        else if (IsMetal()) // no frame yet: the Metal device binds its shared 4 x 4 placeholder
            GetGfxDevice().RegisterNativeTexture(m_TexID, nullptr);
    } else {
        capture.StartCapture(m_Capture->controller);
    }
    m_Playing = true;
}

void WebCamTexture::Pause() {
    if (m_CaptureStarted && m_Capture != nullptr)
        CameraCaptureServicesSlot().Get().PauseCapture(m_Capture->controller);
    m_Playing = false;
}

void WebCamTexture::Stop() {
    // A texture whose capture never started keeps its pixel buffer.
    if (m_CaptureStarted) {
        // The capture is closed before m_Capture is reset further down, because it was given a
        // pointer to that record.
        if (m_Capture != nullptr)
            CameraCaptureServicesSlot().Get().CloseCapture(m_Capture->controller);
        m_CaptureStarted = false;
        m_FrameBlock.reset();
        ReleaseVideoMemory();
    }
    m_Capture.reset();
    m_Playing = false;
}

void WebCamTexture::Update() {
    // Does nothing until the record reports a new frame. The flag is cleared at the end, so each
    // reported frame is taken once.
    if (!m_CaptureStarted || m_Capture == nullptr || !m_Capture->newFrame)
        return;
    unsigned w = 0, h = 0;
    CameraCaptureServicesSlot().Get().GetCaptureSize(m_Capture->controller, w, h);
    m_VideoWidth = int(w);
    m_VideoHeight = int(h);
    // Until an upload size is set, the texture and upload sizes follow the captured frame. They
    // equal the picture, so there is no border.
    if (m_UploadWidth == 0 || m_UploadHeight == 0) {
        m_TextureWidth = m_UploadWidth = m_VideoWidth;
        m_TextureHeight = m_UploadHeight = m_VideoHeight;
    }
    if (!IsMetal() && IsGfxDevice()) {
        // Puts the capture's native texture behind this texture's ID, so the frame is shown
        // without a copy through memory. The settings are applied again because a different native
        // texture may now stand behind the ID.
        GetGfxDevice().RegisterNativeTexture(m_TexID,
                                             reinterpret_cast<void*>(m_Capture->nativeTexture));
        m_TextureSettings.Apply(m_TexID, kTexDim2D, false, GetColorSpaceForDevice());
    }
    m_UpdatedThisFrame = true;
    m_Capture->newFrame = false;
}

std::uint32_t* WebCamTexture::GetImageBuffer() {
    if (m_Capture == nullptr)
        return m_ImageBuffer;
    // A frame is read back at most once: while frameRead is set, further calls return the same
    // pixels without asking the capture again.
    if (m_Capture->frameRead)
        return m_ImageBuffer;
    CameraCaptureServices& capture = CameraCaptureServicesSlot().Get();
    unsigned w = 0, h = 0;
    capture.GetCaptureSize(m_Capture->controller, w, h);
    m_VideoWidth = int(w);
    m_VideoHeight = int(h);
    // The buffer is reused while the frame size stays the same and replaced when it changes.
    if (m_ImageBuffer == nullptr || m_TextureWidth != m_VideoWidth ||
        m_TextureHeight != m_VideoHeight) {
        m_TextureWidth = m_UploadWidth = m_VideoWidth;
        m_TextureHeight = m_UploadHeight = m_VideoHeight;
        ReleaseVideoMemory();
        // This block has no spare row, unlike the one from InitVideoMemory, so the buffer starts
        // at its beginning. m_FrameBlock owns it, and ReleaseVideoMemory only clears the pointer.
        m_FrameBlock.reset(new std::uint32_t[std::size_t(w) * h]);
        m_ImageBuffer = m_FrameBlock.get();
    }
    capture.ReadCaptureToMemory(m_Capture->controller, m_ImageBuffer, m_VideoWidth, m_VideoHeight);
    m_Capture->frameRead = true;
    return m_ImageBuffer;
}

int WebCamTexture::GetVideoRotationAngle() const {
    // Without a capture there is no controller to ask, so the angle is 0; the mirror query below
    // answers false for the same reason.
    return m_Capture != nullptr
               ? CameraCaptureServicesSlot().Get().GetVideoRotationDegrees(m_Capture->controller)
               : 0;
}

bool WebCamTexture::IsVideoVerticallyMirrored() const {
    return m_Capture != nullptr &&
           CameraCaptureServicesSlot().Get().IsFrameFlipped(m_Capture->controller);
}

bool WebCamTexture::CanSetReadable(bool wanted) const {
    // Refused during playback whichever state is asked for. Otherwise turning readable on is
    // always allowed, and turning it off needs the texture cache, since frames then have to arrive
    // as native textures.
    if (m_Playing) {
        ONDRA_ERROR("Can't change readable state while already playing.");
        return false;
    }
    if (wanted || CameraCaptureServicesSlot().Get().IsTextureCacheAvailable())
        return true;
    ONDRA_WARNING("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}
