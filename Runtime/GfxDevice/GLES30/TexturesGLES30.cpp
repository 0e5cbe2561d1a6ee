/*
 * Turns engine texture data into OpenGL ES 3.0 textures. A table built on first use gives each
 * engine format a kind, and that kind decides whether pixels go to GL as they are, through a pixel
 * conversion or through a decoder. 2D and cube uploads share LevelUploader, which walks mip levels
 * packed one after another; 3D and sub-rectangle uploads have their own code. A full upload binds
 * the texture with BindForUpload, sends its levels, limits the mip range and registers the byte
 * count under the GL name. The next full upload or DeleteTexture takes that registration back.
 */
#include "GfxDevice/GLES30/TexturesGLES30.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES/GLESDispatch.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESTextureFormats.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Textures/Image.h"
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <array>
#include <vector>

#ifndef GL_COMPRESSED_RGB_S3TC_DXT1_EXT
// Fallback tokens for GL headers that lack these extensions. The guards test one name of a group,
// so a header that defines that name is taken to define the rest of its group too.
#define GL_COMPRESSED_RGB_S3TC_DXT1_EXT 0x83F0
#define GL_COMPRESSED_RGBA_S3TC_DXT3_EXT 0x83F2
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_COMPRESSED_SRGB_S3TC_DXT1_EXT
#define GL_COMPRESSED_SRGB_S3TC_DXT1_EXT 0x8C4C
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT 0x8C4E
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT 0x8C4F
#endif
#ifndef GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG
#define GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG 0x8C00
#define GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG 0x8C01
#define GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG 0x8C02
#define GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG 0x8C03
#endif
#ifndef GL_ATC_RGB_AMD
#define GL_ATC_RGB_AMD 0x8C92
#define GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD 0x87EE
#endif
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif
#ifndef GL_COMPRESSED_RGBA_ASTC_4x4_KHR
#define GL_COMPRESSED_RGBA_ASTC_4x4_KHR 0x93B0
#define GL_COMPRESSED_RGBA_ASTC_5x5_KHR 0x93B2
#define GL_COMPRESSED_RGBA_ASTC_6x6_KHR 0x93B4
#define GL_COMPRESSED_RGBA_ASTC_8x8_KHR 0x93B7
#define GL_COMPRESSED_RGBA_ASTC_10x10_KHR 0x93BB
#define GL_COMPRESSED_RGBA_ASTC_12x12_KHR 0x93BD
#endif

namespace {

// Entries are value-initialised, so a format that gets no line here stays kind 0 with zero GL
// enums. The three forms below match the kinds: `plain` for 1, direct assignment for 2, `packed`
// for 3.
std::array<TextureFormatGLES30, kTexFormatCount> BuildTable() {
    std::array<TextureFormatGLES30, kTexFormatCount> t{};
    // An srgb argument of 0 means the format has no sRGB variant; uploads then fall back to the
    // linear internal format even when sRGB is asked for.
    const auto plain = [&](int f, uint32_t internal, uint32_t srgb, uint32_t format,
                           uint32_t type) { t[size_t(f)] = {1, internal, srgb, format, type, 0}; };
    // Pixel format and type stay 0 because the glCompressedTexImage2D and
    // glCompressedTexSubImage2D calls take neither.
    const auto packed = [&](int f, uint32_t internal, uint32_t srgb) {
        t[size_t(f)] = {3, internal, srgb, 0, 0, 0};
    };
    // Alpha and luminance-alpha use unsized internal formats, since core OpenGL ES 3.0 has no
    // sized ones for them.
    plain(kTexFormatAlpha8, GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
    plain(kTexFormatARGB4444, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    plain(kTexFormatRGB24, GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
    plain(kTexFormatRGBA32, GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
    // A converted format carries no GL enums of its own. Uploads look up the entry of `convertTo`
    // and use that one's, so the target has to be an uncompressed entry.
    t[kTexFormatARGB32] = {2, 0, 0, 0, 0, kTexFormatRGBA32};
    plain(6, GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
    plain(kTexFormatRGB565, GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    t[kTexFormatBGR24] = {2, 0, 0, 0, 0, kTexFormatRGB24};
    plain(9, GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
    packed(kTexFormatDXT1, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
    packed(kTexFormatDXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT,
           GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
    packed(kTexFormatDXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT,
           GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
    plain(kTexFormatRGBA4444, GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    packed(kTexFormatPVRTC_RGB2, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0);
    packed(kTexFormatPVRTC_RGBA2, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0);
    packed(kTexFormatPVRTC_RGB4, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0);
    packed(kTexFormatPVRTC_RGBA4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0);
    // ETC1 data is valid ETC2 RGB8 data, so it is uploaded under the ETC2 token and needs no ETC1
    // extension.
    packed(kTexFormatETC_RGB4, GL_COMPRESSED_RGB8_ETC2, 0);
    packed(kTexFormatATC_RGB4, GL_ATC_RGB_AMD, 0);
    packed(kTexFormatATC_RGBA8, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0);
    plain(37, GL_BGRA_EXT, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    packed(kTexFormatEAC_R, GL_COMPRESSED_R11_EAC, 0);
    packed(kTexFormatEAC_R_SIGNED, GL_COMPRESSED_SIGNED_R11_EAC, 0);
    packed(kTexFormatEAC_RG, GL_COMPRESSED_RG11_EAC, 0);
    packed(kTexFormatEAC_RG_SIGNED, GL_COMPRESSED_SIGNED_RG11_EAC, 0);
    packed(kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, 0);
    packed(kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 0);
    packed(kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 0);
    const uint32_t astc[6] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR,   GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                              GL_COMPRESSED_RGBA_ASTC_6x6_KHR,   GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                              GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
    // GL has one token per ASTC block size, whether or not alpha is used, so the RGB and RGBA
    // formats share it. This relies on both enum runs listing the six sizes consecutively in the
    // order of `astc`.
    for (int i = 0; i < 6; ++i) {
        packed(kTexFormatASTC_RGB_4x4 + i, astc[i], 0);
        packed(kTexFormatASTC_RGBA_4x4 + i, astc[i], 0);
    }
    return t;
}

// Serves the warning texts only. The ranges are raw format numbers and have to follow the enum if
// it is ever renumbered.
const char* FamilyName(int format) {
    if (format >= 30 && format <= 33)
        return "PVRTC";
    if (format >= 10 && format <= 12)
        return "DXT";
    if (format == 34)
        return "ETC1";
    if (format == 35 || format == 36)
        return "ATC";
    if (format >= 41 && format <= 44)
        return "EAC";
    if (format >= 45 && format <= 47)
        return "ETC2";
    return "UNKNOWN";
}

// Byte size of one level in `format`. The upload loops step through the source by this value, so
// it has to agree with how the levels were packed.
int LevelSize(int width, int height, int format) {
    return TextureFormatServicesSlot().Get().CalculateImageSize(width, height, format);
}

int RowBytes(int width, int format) {
    return GetRowBytesFromWidthAndFormat(width, format);
}

// Rounds up to whole 4-texel blocks with a minimum of one block: 5 gives 8, 8 stays 8, and 0 or 1
// gives 4.
int RoundUp4(int value) {
    return std::max((value + 3) & ~3, 4);
}

// One 2D or cube-face upload of `levels` levels starting at (width, height).
struct LevelUploader {
    int format;
    bool srgb;
    // Refers into the static format table, so it stays valid for as long as the uploader lives.
    const TextureFormatGLES30& entry;

    // Bytes consumed from the source, bytes given to GL.
    struct Result {
        // The two counts part ways when pixels are decompressed or converted: `consumed` moves
        // through the source, `uploaded` feeds the memory accounting.
        size_t consumed = 0;
        size_t uploaded = 0;
    };

    // The kind picks the path, and a compressed format the driver lacks is caught first. Formats
    // of kind 3 that get past that test are native, so the loop only separates compressed from
    // uncompressed calls.
    Result Upload(GLenum target, const uint8_t* data, int width, int height, int levels) const {
        Result r;
        if (entry.kind == 3 && !IsCompressedFormatNativeGLES30(format))
            return Decompress(target, data, width, height, levels);
        if (entry.kind == 2)
            return Convert(target, data, width, height, levels);
        for (int i = 0; i < levels; ++i) {
            // Each side halves on its own and stops at 1, so an 8x2 texture runs 8x2, 4x1, 2x1,
            // 1x1.
            const int w = std::max(width >> i, 1), h = std::max(height >> i, 1);
            const int size = LevelSize(w, h, format);
            if (entry.kind == 3) {
                const GLenum internal =
                    srgb && entry.srgbFormat != 0 ? entry.srgbFormat : entry.internalFormat;
                gGL.glCompressedTexImage2D(target, i, internal, w, h, 0, size, data + r.consumed);
            } else {
                const GLint internal =
                    GLint(srgb && entry.srgbFormat != 0 ? entry.srgbFormat : entry.internalFormat);
                gGL.glTexImage2D(target, i, internal, w, h, 0, entry.format, entry.type,
                                 data + r.consumed);
            }
            r.consumed += size_t(size);
            r.uploaded += size_t(size);
        }
        return r;
    }

    // Decodes each level to RGBA and uploads it uncompressed. The buffer is sized once for the
    // first level in whole blocks, for example 6x6 as 8x8x4 = 256 bytes, and later levels need no
    // more than that.
    Result Decompress(GLenum target, const uint8_t* data, int width, int height, int levels) const {
        Result r;
        const int roundedWidth = RoundUp4(width), roundedHeight = RoundUp4(height);
        std::vector<uint8_t> rgba(size_t(roundedWidth) * size_t(roundedHeight) * 4u);
        std::vector<uint8_t> tight;
        for (int i = 0; i < levels; ++i) {
            const int w = std::max(width >> i, 1), h = std::max(height >> i, 1);
            // The decoder is given whole blocks as its output size, so a 3x3 level is written as
            // 4x4 and the padding has to be cut off afterwards.
            const int rw = RoundUp4(w), rh = RoundUp4(h);
            // Zeroed first: a level the decoder fails on uploads as zeroes, never as
            // whatever the buffer held.
            std::fill(rgba.begin(), rgba.end(), uint8_t(0));
            if (!TextureFormatServicesSlot().Get().DecompressNativeTextureFormat(
                    format, w, h, data + r.consumed, rw, rh, rgba.data())) {
                ONDRA_ERROR_FORMAT("Decompressing level %d failed!", i);
                std::fill(rgba.begin(), rgba.end(), uint8_t(0));
            }
            // Tight rows of the level's own width.
            tight.resize(size_t(w) * size_t(h) * 4u);
            // GL is told nothing about a longer source row, so the padding must go. At width 6
            // each row keeps 24 of its 32 bytes.
            for (int y = 0; y < h; ++y)
                std::copy_n(rgba.data() + size_t(y) * size_t(rw) * 4u, size_t(w) * 4u,
                            tight.data() + size_t(y) * size_t(w) * 4u);
            // The sRGB choice ignores the table here, so a decompressed texture can be sRGB even
            // where its entry lists no sRGB format.
            gGL.glTexImage2D(target, i, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, w, h, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, tight.data());
            // Advances by the compressed size even after a failed decode, so the following levels
            // still start at the right byte.
            r.consumed += size_t(LevelSize(w, h, format));
            r.uploaded += size_t(rw) * size_t(rh) * 4u;
        }
        return r;
    }

    // Converts each level into one reused buffer and uploads it with the enums of the target
    // format. The first level is the largest, so its size is enough for all of them.
    Result Convert(GLenum target, const uint8_t* data, int width, int height, int levels) const {
        Result r;
        const int to = entry.convertTo;
        const TextureFormatGLES30& out = GetTextureFormatGLES30(to);
        std::vector<uint8_t> buffer(size_t(std::max(LevelSize(width, height, to), 0)));
        for (int i = 0; i < levels; ++i) {
            const int w = std::max(width >> i, 1), h = std::max(height >> i, 1);
            // ImageReference takes a non-const pointer, hence the cast; the image only serves as
            // the source of the blit.
            const ImageReference source(w, h, RowBytes(w, format), format,
                                        const_cast<uint8_t*>(data + r.consumed));
            ImageReference destination(w, h, RowBytes(w, to), to, buffer.data());
            destination.BlitImage(source);
            const GLint internal =
                GLint(srgb && out.srgbFormat != 0 ? out.srgbFormat : out.internalFormat);
            gGL.glTexImage2D(target, i, internal, w, h, 0, out.format, out.type, buffer.data());
            r.consumed += size_t(LevelSize(w, h, format));
            r.uploaded += size_t(LevelSize(w, h, to));
        }
        return r;
    }
};

// Called once per upload and not per level, with the same tests as LevelUploader::Upload, so the
// message names the path that is then taken.
void WarnPath(int format, const TextureFormatGLES30& entry) {
    if (entry.kind == 3 && !IsCompressedFormatNativeGLES30(format))
        PrintConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                     FamilyName(format));
    else if (entry.kind == 2)
        PrintConsole("WARNING: no native support for texture format %d, converting to %d!\n",
                     format, entry.convertTo);
}

} // namespace

// Both objects are function statics, so the returned reference stays valid. A number out of range
// yields the empty kind 0 entry, and callers need no null check.
const TextureFormatGLES30& GetTextureFormatGLES30(int format) {
    static const std::array<TextureFormatGLES30, kTexFormatCount> table = BuildTable();
    static const TextureFormatGLES30 none{};
    return format >= 0 && format < kTexFormatCount ? table[size_t(format)] : none;
}

// Also false for uncompressed formats, so callers test for kind 3 before they read false as "must
// be decompressed".
bool IsCompressedFormatNativeGLES30(int format) {
    switch (format) {
    case kTexFormatDXT1:
        return gGraphicsCaps.hasDXT1;
    case kTexFormatDXT3:
        return gGraphicsCaps.hasDXT3;
    case kTexFormatDXT5:
        return gGraphicsCaps.hasDXT5;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return gGraphicsCaps.hasPVRTC;
    case kTexFormatATC_RGB4:
    case kTexFormatATC_RGBA8:
        return gGraphicsCaps.hasATC;
    case kTexFormatETC_RGB4:
        return true;
    default:
        // ETC2 and EAC are a mandatory part of OpenGL ES 3.0, so no capability is asked for.
        if (format >= kTexFormatEAC_R && format <= kTexFormatETC2_RGBA8)
            return true;
        if (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12)
            return gGLESCaps != nullptr && gGLESCaps->hasASTC;
        return false;
    }
}

// --- the device's texture operations --------------------------------------------------------

void GfxDeviceGLES30::SetTextureParams(TextureID texture, int dimension, int filter, int wrap,
                                       int anisoLevel, bool hasMipMaps, int) {
    // The GL name is created on first use, either here or by an upload, and has to exist before
    // SetTexture binds it.
    unsigned name = GLTextureName(texture);
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    // 3D textures exist here: they get their parameters too (a 3D texture left with the
    // default mipmapped minification and no mips would be incomplete and sample black).
    GLenum target = 0;
    if (dimension == kTexDim2D)
        target = GL_TEXTURE_2D;
    else if (dimension == kTexDimCube)
        target = GL_TEXTURE_CUBE_MAP;
    else if (dimension == kTexDim3D)
        target = GL_TEXTURE_3D;
    // The texture stays bound on unit 0 (no re-bind of texture 0 as on OpenGL ES 2.0).
    if (target != 0)
        ApplyBoundTextureParams(target, filter, wrap, anisoLevel, hasMipMaps);
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture) {
    GLuint name = GLTextureName(texture);
    if (name == 0)
        return;
    // The accounting key comes from the GL name, so the entry is removed while the name still
    // belongs to this texture.
    UnregisterExternalAllocation(TextureMemoryKey(name), "", __LINE__);
    gGL.glDeleteTextures(1, &name);
    // GL may hand out a freed name again. Here one name is generated right after the delete and
    // kept in m_HeldTextureNames, so later textures cannot receive it.
    if (gGraphicsCapsGLES.isMaliEmulator) {
        GLuint held = 0;
        gGL.glGenTextures(1, &held);
        if (held != 0)
            m_HeldTextureNames.push_back(held);
    }
    // The capability may exceed the cached unit array, so the loop is bounded by the array's own
    // length.
    const int units = std::clamp(gGraphicsCaps.maxTexUnits, 0,
                                 int(sizeof(m_State.units) / sizeof(m_State.units[0])));
    for (int i = 0; i < units; ++i) {
        // GL drops a deleted texture from the units of the current context, and the cache has to
        // follow. Otherwise a new texture that gets the same name could pass for already bound.
        TextureUnitStateGLES& unit = m_State.units[i];
        if (unit.texture == name) {
            unit.texture = 0;
            unit.dimension = 0;
        }
    }
    SetGLTextureName(texture, 0);
}

// Prepares a full upload: the texture has a name, is bound for the glTex calls that follow, and
// its old allocation is unregistered. The caller registers the new size under the returned name
// afterwards, or the texture goes uncounted.
unsigned GfxDeviceGLES30::BindForUpload(TextureID texture, int dimension) {
    unsigned name = GLTextureName(texture);
    if (name != 0) {
        UnregisterExternalAllocation(TextureMemoryKey(name), "", __LINE__);
    } else {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, dimension, 0.0f);
    // Rows arrive tightly packed. With GL's default alignment of 4, a 5 pixel wide RGB24 row of 15
    // bytes would be read as 16 and each later row would shift.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int,
                                      int width, int height, int format, int mipCount, uint32_t,
                                      int skipMipLevels, int, int colorSpace) {
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    const unsigned name = BindForUpload(texture, dimension);
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    WarnPath(format, entry);
    // At least one level is always left: with 5 mips a request to skip 7 becomes 4, and the last
    // level alone is uploaded.
    const int skip = std::clamp(skipMipLevels, 0, std::max(mipCount - 1, 0));
    size_t offset = 0;
    // Skipped levels are still present in the source, so their bytes are stepped over. The first
    // level kept then becomes GL level 0.
    for (int i = 0; i < skip; ++i)
        offset += size_t(LevelSize(std::max(width >> i, 1), std::max(height >> i, 1), format));
    const int levels = std::max(mipCount - skip, 1);
    // The unsigned comparison is true for colour spaces 1 and 2 only; 0 wraps around to a huge
    // value and counts as linear.
    const LevelUploader uploader{format, unsigned(colorSpace - 1) < 2u, entry};
    const auto result = uploader.Upload(GL_TEXTURE_2D, data + offset, std::max(width >> skip, 1),
                                        std::max(height >> skip, 1), levels);
    // GL otherwise expects mips down to 1x1, and a shorter chain would leave the texture
    // incomplete under mipmapped filtering.
    gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    RegisterExternalAllocation(TextureMemoryKey(name), result.uploaded, this, "", __LINE__);
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int,
                                        int faceDataSize, int size, int format, int mipCount,
                                        uint32_t, int colorSpace) {
    if (data == nullptr || size <= 0)
        return;
    const unsigned name = BindForUpload(texture, kTexDimCube);
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    WarnPath(format, entry);
    const LevelUploader uploader{format, unsigned(colorSpace - 1) < 2u, entry};
    size_t uploaded = 0;
    const int levels = std::max(mipCount, 1);
    // The face targets are consecutive GL enums. Each face starts at a multiple of faceDataSize,
    // whatever its levels add up to, so padding between faces does no harm.
    for (int face = 0; face < 6; ++face)
        uploaded += uploader
                        .Upload(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face),
                                data + size_t(face) * size_t(faceDataSize), size, size, levels)
                        .uploaded;
    gGL.glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);
    RegisterExternalAllocation(TextureMemoryKey(name), uploaded, this, "", __LINE__);
}

// There is no colour space argument, so volumes are uploaded with the linear internal format.
// Depth halves along with width and height: 16x16x16 is followed by 8x8x8, an eighth of the bytes.
void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int, int width,
                                      int height, int depth, int format, int mipCount, uint32_t) {
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    if (entry.kind == 2)
        PrintConsole("WARNING: no native support for texture format %d, converting to %d!\n",
                     format, entry.convertTo);
    // Refused before BindForUpload, which leaves the texture's present contents and its
    // registration as they were.
    if (entry.kind == 3) {
        ONDRA_ERROR("Compressed 3D textures are not supported!");
        return;
    }
    if (data == nullptr || width <= 0 || height <= 0 || depth <= 0)
        return;
    const unsigned name = BindForUpload(texture, 3);
    const int levels = std::max(mipCount, 1);
    size_t consumed = 0, uploaded = 0;
    const int to = entry.kind == 2 ? entry.convertTo : format;
    const TextureFormatGLES30& out = entry.kind == 2 ? GetTextureFormatGLES30(to) : entry;
    std::vector<uint8_t> buffer;
    // Holds all converted slices of the first level, since glTexImage3D takes a whole level in one
    // call. Smaller levels reuse it from the start.
    if (entry.kind == 2)
        buffer.resize(size_t(RowBytes(width, to)) * size_t(height) * size_t(depth));
    for (int i = 0; i < levels; ++i) {
        const int w = std::max(width >> i, 1), h = std::max(height >> i, 1),
                  d = std::max(depth >> i, 1);
        const size_t sourceSlice = size_t(RowBytes(w, format)) * size_t(h);
        const uint8_t* pixels = data + consumed;
        if (entry.kind == 2) {
            const size_t targetSlice = size_t(RowBytes(w, to)) * size_t(h);
            // An ImageReference describes a flat image, so a volume is converted slice by slice,
            // each to its own offset in the buffer.
            for (int z = 0; z < d; ++z) {
                const ImageReference source(w, h, RowBytes(w, format), format,
                                            const_cast<uint8_t*>(pixels + size_t(z) * sourceSlice));
                ImageReference target(w, h, RowBytes(w, to), to,
                                      buffer.data() + size_t(z) * targetSlice);
                target.BlitImage(source);
            }
            pixels = buffer.data();
            uploaded += targetSlice * size_t(d);
        } else {
            uploaded += sourceSlice * size_t(d);
        }
        gGL.glTexImage3D(GL_TEXTURE_3D, i, GLint(out.internalFormat), w, h, d, 0, out.format,
                         out.type, pixels);
        consumed += sourceSlice * size_t(d);
    }
    gGL.glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    RegisterExternalAllocation(TextureMemoryKey(name), uploaded, this, "", __LINE__);
}

// Replaces a rectangle of an existing level. Storage does not change size, so the memory
// accounting is left alone, unlike in the full uploads. The pixel path must match the one that
// created the level, which holds when `format` is the same.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int,
                                             int mipLevel, int x, int y, int width, int height,
                                             int format, int) {
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    unsigned name = GLTextureName(texture);
    if (name == 0) {
        gGL.glGenTextures(1, &name);
        SetGLTextureName(texture, name);
    }
    SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureFormatGLES30& entry = GetTextureFormatGLES30(format);
    if (entry.kind == 2) {
        PrintConsole("WARNING: no native support for texture format %d, converting to %d!\n",
                     format, entry.convertTo);
        const int to = entry.convertTo;
        const TextureFormatGLES30& out = GetTextureFormatGLES30(to);
        std::vector<uint8_t> buffer(size_t(RowBytes(width, to)) * size_t(height));
        const ImageReference source(width, height, RowBytes(width, format), format,
                                    const_cast<uint8_t*>(data));
        ImageReference target(width, height, RowBytes(width, to), to, buffer.data());
        target.BlitImage(source);
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, out.format, out.type,
                            buffer.data());
    } else if (entry.kind == 3 && IsCompressedFormatNativeGLES30(format)) {
        // GL takes whole blocks here: for 4x4 formats x and y have to be multiples of 4, and so do
        // the sizes unless the rectangle reaches the level's edge.
        gGL.glCompressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height,
                                      entry.internalFormat, LevelSize(width, height, format), data);
    } else if (entry.kind == 3) {
        PrintConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                     FamilyName(format));
        // Same steps as LevelUploader::Decompress for a single rectangle: decode in whole blocks,
        // upload zeroes if that fails, and cut the rows to the real width.
        const int rw = RoundUp4(width), rh = RoundUp4(height);
        std::vector<uint8_t> rgba(size_t(rw) * size_t(rh) * 4u, 0);
        if (!TextureFormatServicesSlot().Get().DecompressNativeTextureFormat(
                format, width, height, data, rw, rh, rgba.data())) {
            ONDRA_ERROR("Decompressing texture data failed!");
            std::fill(rgba.begin(), rgba.end(), uint8_t(0));
        }
        std::vector<uint8_t> tight(size_t(width) * size_t(height) * 4u);
        for (int row = 0; row < height; ++row)
            std::copy_n(rgba.data() + size_t(row) * size_t(rw) * 4u, size_t(width) * 4u,
                        tight.data() + size_t(row) * size_t(width) * 4u);
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                            tight.data());
    } else {
        gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, entry.format, entry.type,
                            data);
    }
}
