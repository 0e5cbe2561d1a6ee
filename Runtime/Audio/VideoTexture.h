#pragma once
// Video textures: BaseVideoTexture keeps a CPU pixel buffer sized for the device (a border
// row and column repeat the picture's last ones where the texture has room), uploads it and
// reports the part of the texture the picture covers; WebCamTexture (class 158) shows one
// camera through the application layer's capture (`CameraCaptureServicesSlot`). The audio
// module updates every live video texture once a frame, pauses them while a level loads and
// stops them at shut-down. Main thread only: a frame arriving on a capture thread is posted to
// the main run loop before it reaches the record.

#include "Textures/Texture.h"
#include "Textures/VideoTextureHandoff.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BaseVideoTexture : public Texture {
public:
    BaseVideoTexture(MemLabelId label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Texture.
    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference* image, int frame = 0) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    std::size_t GetRuntimeMemorySize() const override {
        return std::size_t(m_TextureWidth) * std::size_t(m_TextureHeight) * 4;
    }

    // The video family's operations.
    void InitVideoMemory(int width, int height);
    void ReleaseVideoMemory();
    virtual std::uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void Update() {}
    virtual void Play() { m_Playing = true; }
    virtual void Pause() { m_Playing = false; }
    virtual void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return kTexFormatARGB32; }
    virtual bool CanSetReadable(bool wanted) const { return wanted; }
    void UploadVideoFrame();

    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetUploadWidth() const { return m_UploadWidth; }
    int GetUploadHeight() const { return m_UploadHeight; }
    bool IsReadable() const { return m_Readable; }
    void SetReadable(bool readable) {
        if (CanSetReadable(readable))
            m_Readable = readable;
    }
    bool WasUpdatedThisFrame() const { return m_UpdatedThisFrame; }
    void ClearUpdatedThisFrame() { m_UpdatedThisFrame = false; }

    // The live video textures, in construction order.
    static const std::vector<BaseVideoTexture*>& GetVideoTextures();
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

protected:
    void CreateDeviceTexture(bool upload);
    void UploadWholeTexture(const std::uint32_t* pixels);

    std::uint32_t* m_ImageBuffer = nullptr;
    std::unique_ptr<std::uint32_t[]> m_ImageBlock; // the buffer starts one row into it
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_UploadWidth = 0;
    int m_UploadHeight = 0;
    bool m_Playing = false;
    bool m_UpdatedThisFrame = false;
    bool m_Readable = true;
};

class BaseWebCamTexture : public BaseVideoTexture {
public:
    using BaseVideoTexture::BaseVideoTexture;
    int requestedWidth = 0;
    int requestedHeight = 0;
    float requestedFrameRate = 0.0f;
    std::string deviceName;
};

class WebCamTexture : public BaseWebCamTexture {
public:
    static constexpr int kClassID = 158;
    WebCamTexture(MemLabelId label, ObjectCreationMode mode);
    ~WebCamTexture() override;
    static void RegisterClass();
    static const char* GetClassStringStatic() { return "WebCamTexture"; }
    int GetClassID() const override { return kClassID; }

    std::uint32_t* GetImageBuffer() override;
    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return kTexFormatBGRA32; }
    bool CanSetReadable(bool wanted) const override;
    bool IsCaptureStarted() const { return m_CaptureStarted; }
    WebCamCaptureRecord* GetCaptureRecord() const { return m_Capture.get(); }

private:
    bool m_CaptureStarted = false;
    std::unique_ptr<WebCamCaptureRecord> m_Capture;
    std::unique_ptr<std::uint32_t[]> m_FrameBlock; // a frame read at the picture's own size
};
