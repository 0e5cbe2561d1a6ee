#pragma once
// Cubemap (class 89): a 2D texture whose pixel data holds six square, power-of-two faces,
// uploaded as one cube texture.

#include "Textures/Texture2D.h"

#include <cstdint>
#include <vector>

enum : int { ClassID_Cubemap = 89 };

class Cubemap : public Texture2D {
public:
    Cubemap(MemLabelId label, ObjectCreationMode mode);
    ~Cubemap() override = default;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Cubemap"; }
    int GetClassID() const override { return ClassID_Cubemap; }
    int GetDimension() const override { return kTexDimCube; }

    DECLARE_OBJECT_SERIALIZE();

    void UploadTexture(bool fullUpload) override;
    bool InitTexture(int width, int height, TextureFormat format, int flags = kMipmapMask,
                     int imageCount = 6, intptr_t nativeTexture = 0) override;
    void RebuildMipMap() override;

    // Instance IDs of the textures the faces were made from (serialized only).
    const std::vector<int32_t>& GetSourceTextures() const { return m_SourceTextures; }

private:
    std::vector<int32_t> m_SourceTextures;
};
