#pragma once
// Texture3D (class 117): a power-of-two volume of at most 1024 per axis in one uncompressed
// format, with an optional mip chain over all three axes. Keeps its CPU copy.

#include "Textures/Texture.h"

#include <cstdint>

enum : int { ClassID_Texture3D = 117 };

class Texture3D : public Texture {
public:
    Texture3D(MemLabelId label, ObjectCreationMode mode);
    ~Texture3D() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Texture3D"; }
    int GetClassID() const override { return ClassID_Texture3D; }

    bool CleanupBeforeDelete() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    std::size_t GetRuntimeMemorySize() const override { return m_DataSize; }

    DECLARE_OBJECT_SERIALIZE();

    int GetDimension() const override { return kTexDim3D; }
    bool ExtractImage(ImageReference* image, int frame = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDepth() const { return m_Depth; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool) override { DeleteGfxTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    bool InitTexture(int width, int height, int depth, TextureFormat format, bool mipMap);
    // False when the device has no 3D textures.
    bool UploadTexture(bool fullUpload);
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    void DeleteGfxTexture();

    TextureFormat GetTextureFormat() const { return static_cast<TextureFormat>(m_Format); }
    uint8_t* GetImageData() const { return m_Data; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    // GLES 2.0 devices have no 3D textures; every other device has them.
    static bool DeviceSupports3DTextures();

private:
    void FreeData();
    // Sizes read from a file checked against each other (logged; false keeps it empty).
    bool ValidateSerializedSizes(int32_t byteCount) const;

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    uint32_t m_Format = kTexFormatARGB32;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};
