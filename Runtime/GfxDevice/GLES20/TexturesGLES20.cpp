// Texture upload of the OpenGL ES 2.0 device: each level goes to GL in its own format when
// the driver takes it, converted or decompressed (through the textures subsystem's routines)
// when it does not.

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESTextureFormats.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cstring>
#include <vector>

// Creates, fills and deletes GL textures, and keeps a memory entry under a key built from the GL
// name. The full 2D and cube uploads drop the old entry, create a name if the texture has none,
// bind it, then walk the source levels and register the bytes counted. For a level, Prepare yields
// bytes in the upload format and Upload hands them to GL; the sub-image path uses Prepare but
// calls GL itself. Binding has to come before the GL texture calls, which act on whatever is
// bound. The finished-this-frame flag and the cached unit state are shared through the device.
uint32_t TextureMemoryKey(unsigned name) {
    return 0x10000000u | name;
}

namespace {

// Rounds up to a multiple of 4 and never below 4: 5 gives 8, 8 stays 8, and 0 or 1 gives 4.
int RoundUp4(int value) {
    return std::max((value + 3) & ~3, 4);
}

} // namespace

// One upload: the source level in the upload format, or a failure already reported.
struct GLES20TextureUpload {
    GfxDeviceGLES20& device;
    // Chooses the path in Prepare: decompress first, else convert if uploadFormat differs from the
    // source format, else pass through.
    CompressedFormatSupport support;
    int sourceFormat;
    bool srgb;
    // Reused from level to level, so a pointer returned by Prepare holds only until the next
    // Prepare call or the end of this object.
    std::vector<uint8_t> scratch;

    // Prepares a level for upload; null after logging when it can not be made.
    const uint8_t* Prepare(const uint8_t* source, int width, int height) {
        TextureFormatServices& formats = TextureFormatServicesSlot().Get();
        if (support.decompress) {
            // The decoder writes whole 4 x 4 blocks: the scratch level is the rounded size.
            const int roundedWidth = RoundUp4(width);
            const int roundedHeight = RoundUp4(height);
            // Four bytes per decoded pixel: a 6 x 5 level is decoded as 8 x 8 and needs 256 bytes.
            scratch.resize(size_t(roundedWidth) * size_t(roundedHeight) * 4);
            if (!formats.DecompressNativeTextureFormat(sourceFormat, width, height, source,
                                                       roundedWidth, roundedHeight,
                                                       scratch.data())) {
                ONDRA_ERROR_FORMAT("Texture level of format %d could not be decompressed",
                                   sourceFormat);
                return nullptr;
            }
            // GL takes the level's own rows: pack them tight.
            for (int row = 1; row < height; ++row)
                std::memmove(scratch.data() + size_t(row) * size_t(width) * 4,
                             scratch.data() + size_t(row) * size_t(roundedWidth) * 4,
                             size_t(width) * 4);
            // For a width of 6 decoded 8 wide, row 1 moved from byte 32 to byte 24. Those ranges
            // overlap, hence memmove, and going from the top row down keeps a write from reaching
            // a row not yet moved.
            return scratch.data();
        }
        if (support.uploadFormat != sourceFormat) {
            scratch.resize(size_t(std::max(width, 1)) * size_t(std::max(height, 1)) *
                           size_t(std::max(BytesPerPixelOfTextureFormat(support.uploadFormat), 1)));
            if (!formats.ConvertImage(width, height, sourceFormat, source, support.uploadFormat,
                                      scratch.data())) {
                ONDRA_ERROR_FORMAT("Texture level of format %d could not be converted to %d",
                                   sourceFormat, support.uploadFormat);
                return nullptr;
            }
            return scratch.data();
        }
        // No copy is made here: the result is the caller's own pointer, which must stay valid
        // until the upload call.
        return source;
    }

    // Uploads one prepared level to `target`; false after logging when the format has no GL
    // mapping.
    bool Upload(GLenum target, int level, int width, int height, const uint8_t* data) {
        const GLESTextureFormat& entry = GetGLESTextureFormat(support.uploadFormat);
        // An sRGB request falls back to the plain format when the table has no sRGB variant, so
        // the upload still goes through.
        const unsigned format = srgb && entry.srgbFormat != 0 ? entry.srgbFormat : entry.format;
        if (format == 0) {
            ONDRA_ERROR_FORMAT("Format not supported: %u!", unsigned(support.uploadFormat));
            return false;
        }
        // The byte count passed to GL is that of the upload format, which can differ from the size
        // of the source level.
        if (support.compressed) {
            gGL.glCompressedTexImage2D(target, level, format, width, height, 0,
                                       CompressedLevelSizeGLES(support.uploadFormat, width, height),
                                       data);
        } else {
            // ES 2.0 normally wants the internal format equal to the pixel format; BGRA is the
            // exception here, stored as GL_RGBA while the pixel format stays BGRA.
            const GLint internal =
                support.uploadFormat == kTexFormatBGRA32 ? GL_RGBA : GLint(format);
            gGL.glTexImage2D(target, level, internal, width, height, 0, format, entry.type, data);
        }
        return true;
    }
};

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data,
                                      int dataSize, int width, int height, int format, int mipCount,
                                      uint32_t, int skipMipLevels, int, int colorSpace) {
    if (dimension != 2) {
        ONDRA_ERROR_FORMAT("Incorrect texture dimension! (dimension = %d)", dimension);
        return;
    }
    unsigned name = GLTextureName(texture);
    // Only a texture that already has a GL name triggers the glFinish, and the flag limits it to
    // one until it is cleared again.
    if (gGLESCaps != nullptr && gGLESCaps->finishBeforeFirstUpload && name != 0 &&
        !m_FinishedThisFrame) {
        gGL.glFinish();
        m_FinishedThisFrame = true;
    }
    GLES20TextureUpload upload{*this,
                               CheckCompressedFormatSupportGLES(format),
                               format,
                               colorSpace == 1 || colorSpace == 2,
                               {}};
    if (name != 0)
        UnregisterExternalAllocation(TextureMemoryKey(name), "", __LINE__);
    // The new name is stored on the texture before SetTexture, which is given only the TextureID.
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
    // Rows are tightly packed. With GL's default alignment of 4, a row of 5 three-byte pixels
    // would be read as 16 bytes instead of 15.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gGraphicsCaps.hasMipMaxLevel)
        gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, std::max(mipCount - 1, 0));
    // With no levels the name is still registered, at size 0, so that a later upload or delete has
    // an entry to remove.
    if (mipCount < 1) {
        RegisterExternalAllocation(TextureMemoryKey(name), 0, this, "", __LINE__);
        return;
    }
    TextureFormatServices& formats = TextureFormatServicesSlot().Get();
    // At least the last level is kept: 5 levels with 9 to skip gives 4, and a negative request
    // gives 0.
    const int skipped = std::min(mipCount - 1, std::max(skipMipLevels, 0));
    // Counts levels dropped for exceeding the size limit, so GL levels still start at 0. With a
    // limit of 2048, one skipped level and a width of 8192, level 1 (4096) is oversized and level
    // 2 (2048) becomes GL level 2 - 1 - 1 = 0.
    int oversized = 0;
    int total = 0;
    int w = width, h = height;
    const uint8_t* source = data;
    const uint8_t* end = data != nullptr ? data + std::max(dataSize, 0) : nullptr;
    for (int level = 0; level < mipCount; ++level) {
        // Measured in the source format, because it is the step through the caller's data whatever
        // is sent to GL.
        const int levelSize = formats.CalculateImageSize(w, h, format);
        // Null data ends here on the first pass, and the texture is registered with a total of 0.
        if (source == nullptr || source + levelSize > end) {
            ONDRA_ERROR("Texture data is shorter than its mip levels");
            break;
        }
        if (level >= skipped) {
            if (w > gGraphicsCaps.maxTextureSize || h > gGraphicsCaps.maxTextureSize) {
                ++oversized;
            } else {
                const uint8_t* prepared = upload.Prepare(source, w, h);
                if (prepared == nullptr)
                    break;
                if (!upload.Upload(GL_TEXTURE_2D, level - skipped - oversized, w, h, prepared))
                    return;
            }
        }
        // Skipped and oversized levels advance too, since their bytes are present in the data.
        source += levelSize;
        total += levelSize;
        // Sides halve separately and stop at 1: 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    RegisterExternalAllocation(TextureMemoryKey(name), total, this, "", __LINE__);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize,
                                             int mipLevel, int x, int y, int width, int height,
                                             int format, int colorSpace) {
    const unsigned name = GLTextureName(texture);
    // Replaces part of existing storage only, so a texture without a GL name is left alone and
    // none is created.
    if (name == 0 || data == nullptr)
        return;
    if (IsCompressedTextureFormat(format)) {
        ONDRA_ERROR("Sub-image uploads of compressed textures are not supported");
        return;
    }
    // GL reads width x height texels from the data: a shorter buffer would be read past its end.
    const int needed = TextureFormatServicesSlot().Get().CalculateImageSize(width, height, format);
    if (width <= 0 || height <= 0 || needed <= 0 || dataSize < needed) {
        ONDRA_ERROR("Texture data is shorter than its sub-image");
        return;
    }
    if (gGLESCaps != nullptr && gGLESCaps->finishBeforeFirstUpload && !m_FinishedThisFrame) {
        gGL.glFinish();
        m_FinishedThisFrame = true;
    }
    GLES20TextureUpload upload{*this,
                               CheckCompressedFormatSupportGLES(format),
                               format,
                               colorSpace == 1 || colorSpace == 2,
                               {}};
    SetTexture(kShaderFragment, 0, 0, texture, 2, 0.0f);
    // glTexSubImage2D writes to the texture of the active unit, so unit 0, where the texture was
    // just bound, has to be selected. The cached index changes along with it to stay true to GL.
    if (m_State.selectedUnit != 0) {
        gGL.glActiveTexture(GL_TEXTURE0);
        m_State.selectedUnit = 0;
    }
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* prepared = upload.Prepare(data, width, height);
    if (prepared == nullptr)
        return;
    // Picks the format by the same rule as Upload, because GL requires it to match the one the
    // level was created with.
    const GLESTextureFormat& entry = GetGLESTextureFormat(upload.support.uploadFormat);
    const unsigned glFormat =
        upload.srgb && entry.srgbFormat != 0 ? entry.srgbFormat : entry.format;
    gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, glFormat, entry.type,
                        prepared);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize,
                                        int faceDataSize, int size, int format, int mipCount,
                                        uint32_t, int colorSpace) {
    unsigned name = GLTextureName(texture);
    if (gGLESCaps != nullptr && gGLESCaps->finishBeforeFirstUpload && name != 0 &&
        !m_FinishedThisFrame) {
        gGL.glFinish();
        m_FinishedThisFrame = true;
    }
    if (name != 0)
        UnregisterExternalAllocation(TextureMemoryKey(name), "", __LINE__);
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, 4, 0.0f);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLES20TextureUpload upload{*this,
                               CheckCompressedFormatSupportGLES(format),
                               format,
                               colorSpace == 1 || colorSpace == 2,
                               {}};
    TextureFormatServices& formats = TextureFormatServicesSlot().Get();
    int total = 0;
    // Null data skips the loop, leaving a named texture registered with 0 bytes.
    for (int face = 0; face < 6 && data != nullptr; ++face) {
        // Faces start at a fixed stride, not where the previous one stopped: with 1024 bytes per
        // face, face 3 begins at byte 3072. A break in the level loop therefore ends only the
        // current face.
        const uint8_t* source = data + size_t(face) * size_t(faceDataSize);
        const uint8_t* end = data + std::max(dataSize, 0);
        int levelSize = size;
        for (int level = 0; level < mipCount; ++level) {
            const int bytes = formats.CalculateImageSize(levelSize, levelSize, format);
            if (source + bytes > end) {
                ONDRA_ERROR("Texture data is shorter than its mip levels");
                break;
            }
            const uint8_t* prepared = upload.Prepare(source, levelSize, levelSize);
            if (prepared == nullptr)
                break;
            // The six face targets are consecutive GL constants, so the data must be ordered +X,
            // -X, +Y, -Y, +Z, -Z.
            if (!upload.Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), level, levelSize,
                               levelSize, prepared))
                return;
            source += bytes;
            total += bytes;
            levelSize = std::max(levelSize / 2, 1);
        }
    }
    RegisterExternalAllocation(TextureMemoryKey(name), total, this, "", __LINE__);
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture) {
    GLuint name = GLTextureName(texture);
    if (name == 0)
        return;
    // The key derives from the GL name, so the entry is removed while the name is still known.
    UnregisterExternalAllocation(TextureMemoryKey(name), "", __LINE__);
    gGL.glDeleteTextures(1, &name);
    // GL unbinds a deleted texture by itself, and the cache has to follow. Otherwise a new texture
    // given the same name could be taken as already bound.
    for (TextureUnitStateGLES& unit : m_State.units)
        if (unit.texture == name) {
            unit.texture = 0;
            unit.dimension = 0;
        }
    // With the name back at 0, a second delete does nothing and a later full upload generates a
    // new name.
    SetGLTextureName(texture, 0);
}
