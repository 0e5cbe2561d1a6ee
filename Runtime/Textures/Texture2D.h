#pragma once
// Texture2D (class 28): the ordinary image asset. Keeps a CPU copy of its pixels (images of
// full mip chains in one format), reads and writes the serialized form, and uploads to the
// device: on devices without adequate non-power-of-two support a rescaled power-of-two copy
// under the texture ID and a padded copy under a second, unscaled ID.

#include "Core/Math/Color.h"
#include "Textures/ImageCodecs.h"
#include "Textures/Texture.h"

#include <cstdint>

enum : int { ClassID_Texture2D = 28 };

class Texture2D : public Texture, public ImageDecodeTarget {
public:
    // Creation flags.
    enum : int {
        kMipmapMask = 1,
        kOwnsNoPreviousData = 4, // re-initialising frees neither old pixels nor device copies
        kDeviceUploadFlag = 8,   // passed on to the device as upload flag bit 1
    };
    // The usage tag whose scaled and padded copies swap roles.
    enum : int { kUsageTagSwapsCopies = 6 };

    Texture2D(MemLabelId label, ObjectCreationMode mode);
    ~Texture2D() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Texture2D"; }
    int GetClassID() const override { return ClassID_Texture2D; }

    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void Reset() override;
    std::size_t GetRuntimeMemorySize() const override { return sizeof(Texture2D); }

    DECLARE_OBJECT_SERIALIZE();

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference* image, int frame = 0) const override;
    TextureID GetUnscaledTextureID() const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool IsNonPowerOfTwoSupported() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool fullUpload);
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags = kMipmapMask,
                             int imageCount = 1, intptr_t nativeTexture = 0);
    void UpdateImageData() override;
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    TextureFormat GetTextureFormat() const override { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData() const { return m_TexData; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    // Frees pixel data that a re-initialisation with kOwnsNoPreviousData left behind.
    void FreeDetachedPixelData(uint8_t* data) const;

    // A view of one mip level of one frame; false without pixels or for compressed formats.
    bool GetImageReference(ImageReference* image, int frame = 0, int mipLevel = 0) const;
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool ResizeWithFormat(int width, int height, TextureFormat format, bool hasMipMap);
    int CountDataMipmaps() const;
    void DeleteGfxTextures();
    // Copies one level (chosen for the destination's size) into the view, bilinearly scaled
    // or copied and edge-padded; compressed levels decode in software first.
    bool ExtractImageInternal(ImageReference* image, bool bilinear, int frame) const;
    // Block-compressed padded copy of the level chosen for the destination size.
    void CopyCompressedBlocksPadded(uint8_t* destination, int destinationWidth,
                                    int destinationHeight, int frame) const;
    // The device size of an edge.
    static int GetGLSize(int size, bool hasMipMap, TextureFormat format);

    // Pixel access of the CPU copy (writes become visible with Apply).
    bool CheckHasPixelData() const;
    void SetPixel(int frame, int x, int y, const ColorRGBAf& color);
    ColorRGBAf GetPixel(int frame, int x, int y) const;
    ColorRGBAf GetPixelBilinear(int frame, float u, float v) const;
    void SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBAf* colors,
                   int mipLevel = 0, int frame = 0);
    bool GetPixels(int x, int y, int width, int height, int mipLevel, int frame,
                   ColorRGBAf* colors) const;
    // RGBA32 colours of one level of frame 0; the buffer holds the level's pixels.
    bool GetPixels32(int mipLevel, uint32_t* colors) const;

    // Main thread: uploads the textures the loading thread read.
    static void UploadPendingTextures();
    // Drops the pending list (shutdown).
    static void ClearPendingUploads();
    // Image bytes above which integration holds the pending list's lock for the whole batch.
    static constexpr int kPendingUploadUnlockedBytes = 524288;

    // Decode target of the PNG and JPEG codecs.
    bool InitDecodeTarget(int width, int height, TextureFormat format, bool mipMaps) override;
    ImageReference GetDecodeImage() override;
    void MakeNoLongerReadable() override;
    int GetDecodeTargetInstanceID() const override { return GetInstanceID(); }

protected:
    struct UploadImage {
        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        TextureFormat format = 0;
        int imageSize = 0; // bytes of all images
        bool owned = false;
    };
    void PrepareUploadImages(UploadImage& scaled, UploadImage& padded);
    void FreeUploadImage(UploadImage& image) const;
    void FreeTextureData();
    MemLabelId TextureDataLabel() const;
    // Allocates pixel storage of bytes plus one extra pixel; null when the size overflows.
    uint8_t* AllocateTextureData(int64_t bytes, TextureFormat format) const;
    void UpdatePowerOfTwoAndDeviceSize();
    // Checks sizes read from a file against each other (logged; false keeps the texture empty).
    bool ValidateSerializedSizes(int32_t byteCount) const;

    uint8_t* m_TexData = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    TextureFormat m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID = 0;
    int m_ImageCount = 0;
    int m_TextureDimension = 0;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    int m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
};
