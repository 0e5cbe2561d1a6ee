// Texture upload of the OpenGL ES 2.0 device on Mesa: the format table, compressed level
// sizes, the maximum-size renumbering, texels read back, and formats that need the textures
// subsystem's converter or decoder.

#include "GLES20TestSupport.h"

#include "GfxDevice/GLES/GLESTextureFormats.h"
#include "Textures/ImageDecompression.h"
#include "Textures/TextureFormat.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace {

using TextureTest = GLES20DeviceTest;

TEST(GLESTextureFormatTableTest, MatchesTheKhronosEnums) {
    const struct {
        int format;
        unsigned gl, srgb, type;
    } cases[] = {
        {1, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE},
        {2, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {3, GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE},
        {4, GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE},
        {6, GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES},
        {7, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
        {10, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_NV, 0},
        {11, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_NV, 0},
        {12, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_NV, 0},
        {13, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
        {14, GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE},
        {30, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0},
        {31, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0},
        {32, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0},
        {33, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0},
        {34, GL_ETC1_RGB8_OES, 0, 0},
        {35, GL_ATC_RGB_AMD, 0, 0},
        {36, GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0},
    };
    for (const auto& c : cases) {
        const GLESTextureFormat& entry = GetGLESTextureFormat(c.format);
        EXPECT_EQ(entry.format, c.gl) << c.format;
        EXPECT_EQ(entry.srgbFormat, c.srgb) << c.format;
        EXPECT_EQ(entry.type, c.type) << c.format;
    }
    EXPECT_EQ(GetGLESTextureFormat(5).fallback, 4);
    EXPECT_EQ(GetGLESTextureFormat(8).fallback, 3);
    EXPECT_EQ(GetGLESTextureFormat(9).fallback, 1);
    // Level sizes: whole blocks, PVRTC minimum sizes.
    EXPECT_EQ(CompressedLevelSizeGLES(10, 5, 3), 2 * 1 * 8);
    EXPECT_EQ(CompressedLevelSizeGLES(12, 1, 1), 16);
    EXPECT_EQ(CompressedLevelSizeGLES(30, 8, 8), 32);
    EXPECT_EQ(CompressedLevelSizeGLES(32, 4, 4), 32);
}

TEST_F(TextureTest, MesaAcceptsEachCompressedSize) {
    ASSERT_TRUE(gGraphicsCaps.hasDXT1 && gGraphicsCaps.hasDXT5 && gGraphicsCaps.hasETC1);
    for (int format : {10, 11, 12, 34}) {
        for (const auto& size : {std::pair{1, 1}, {2, 2}, {5, 3}, {8, 8}, {16, 4}}) {
            SCOPED_TRACE(testing::Message() << format << " " << size.first << "x" << size.second);
            const int bytes = CompressedLevelSizeGLES(format, size.first, size.second);
            std::vector<uint8_t> data(size_t(bytes), 0);
            const TextureID texture = device->CreateTextureID();
            device->UploadTexture2D(texture, 2, data.data(), bytes, size.first, size.second, format,
                                    1, 0, 0, 0, 0);
            EXPECT_NE(GfxDeviceGLES20::GLTextureName(texture), 0u);
            EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
            device->DeleteTexture(texture);
            EXPECT_EQ(GfxDeviceGLES20::GLTextureName(texture), 0u);
        }
    }
}

// A format whose table row has no sRGB form (ETC1 here, PVRTC and ATC alike) uploads in its
// linear form when sRGB is asked for, rather than failing the whole texture.
TEST_F(TextureTest, SrgbUploadsOfAFormatWithoutAnSrgbFormKeepTheLinearOne) {
    ASSERT_TRUE(gGraphicsCaps.hasETC1);
    ASSERT_EQ(GetGLESTextureFormat(34).srgbFormat, 0u);
    EngineLogCapture log;
    for (int colorSpace : {1, 2}) {
        SCOPED_TRACE(colorSpace);
        const int bytes = CompressedLevelSizeGLES(34, 8, 8);
        std::vector<uint8_t> data(size_t(bytes), 0);
        const TextureID texture = device->CreateTextureID();
        device->UploadTexture2D(texture, 2, data.data(), bytes, 8, 8, 34, 1, 0, 0, 0, colorSpace);
        EXPECT_NE(GfxDeviceGLES20::GLTextureName(texture), 0u);
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
        device->DeleteTexture(texture);
    }
    EXPECT_EQ(log.Count("Format not supported"), 0);
}

// The texels of level 0 of a texture, read through a framebuffer.
std::vector<uint8_t> ReadLevel0(unsigned name, int width, int height) {
    GLint previous = 0;
    gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gGL.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    gGL.glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

TEST_F(TextureTest, OversizedLevelsAreDroppedAndTheChainRenumbered) {
    // Levels 16, 8, 4, 2, 1 with a driver maximum of 8: level 1 becomes GL level 0.
    std::vector<uint8_t> data;
    int size = 16;
    for (int level = 0; level < 5; ++level) {
        for (int i = 0; i < size * size; ++i) {
            const uint8_t texel[4] = {uint8_t(level * 50), uint8_t(i % 256), 7, 255};
            data.insert(data.end(), texel, texel + 4);
        }
        size /= 2;
    }
    gGraphicsCaps.maxTextureSize = 8;
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, 2, data.data(), int(data.size()), 16, 16, 4, 5, 0, 0, 0, 0);
    const std::vector<uint8_t> level0 = ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 8, 8);
    const size_t secondLevel = 16 * 16 * 4;
    EXPECT_TRUE(std::equal(level0.begin(), level0.end(), data.begin() + long(secondLevel)));
    // Skipped levels: 2 with a single level skips nothing.
    const uint8_t one[4] = {1, 2, 3, 4};
    device->UploadTexture2D(texture, 2, one, 4, 1, 1, 4, 1, 0, 2, 0, 0);
    EXPECT_EQ(ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 1, 1),
              (std::vector<uint8_t>{1, 2, 3, 4}));
    device->DeleteTexture(texture);
}

// Image routines that can neither decompress nor convert.
class FailingFormatServices : public TexturesFormatServices {
public:
    bool DecompressNativeTextureFormat(int, int, int, const uint8_t*, int, int, uint8_t*) override {
        return false;
    }
    bool ConvertImage(int, int, int, const uint8_t*, int, uint8_t*) override { return false; }
};

TEST_F(TextureTest, FormatsNeedingTheTextureSubsystemAreReported) {
    FailingFormatServices failing;
    ScopedServiceInstall<TextureFormatServices> install(TextureFormatServicesSlot(), failing);
    EngineLogCapture log;
    const TextureID texture = device->CreateTextureID();
    // PVRTC is not on Mesa: decompressed by the textures library; when that fails the level
    // is reported and not uploaded.
    std::vector<uint8_t> pvrtc(size_t(CompressedLevelSizeGLES(32, 8, 8)), 0);
    device->UploadTexture2D(texture, 2, pvrtc.data(), int(pvrtc.size()), 8, 8, 32, 1, 0, 0, 0, 0);
    bool warned = false;
    for (const CapturedConsoleLine& line : log.Console())
        warned |= line.text.find("PVRTC texture format is not supported") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(log.Count("could not be decompressed"), 1);
    // ARGB32 is converted to RGBA32 by the textures subsystem.
    std::vector<uint8_t> argb(4 * 4 * 4, 255);
    device->UploadTexture2D(texture, 2, argb.data(), int(argb.size()), 4, 4, 5, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("could not be converted"), 1);
    // A wrong dimension or short data uploads nothing.
    device->UploadTexture2D(texture, 3, argb.data(), int(argb.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("Incorrect texture dimension! (dimension = 3)"), 1);
    device->UploadTexture2D(texture, 2, argb.data(), 8, 4, 4, 4, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("shorter than its mip levels"), 1);
    device->DeleteTexture(texture);
}

// With the textures library's routines, a level GL can not take is decompressed or converted
// and uploaded: nothing is reported.
TEST_F(TextureTest, FormatsNeedingTheTextureSubsystemAreDecodedAndConverted) {
    EngineLogCapture log;
    const TextureID texture = device->CreateTextureID();
    std::vector<uint8_t> pvrtc(size_t(CompressedLevelSizeGLES(32, 8, 8)), 0);
    device->UploadTexture2D(texture, 2, pvrtc.data(), int(pvrtc.size()), 8, 8, 32, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("could not be decompressed"), 0);
    // ARGB32 (A, R, G, B bytes) arrives as RGBA32.
    const std::vector<uint8_t> argb{40, 10, 20, 30};
    device->UploadTexture2D(texture, 2, argb.data(), int(argb.size()), 1, 1, 5, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("could not be converted"), 0);
    EXPECT_EQ(ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 1, 1),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    device->DeleteTexture(texture);
}

// A sub-image takes exactly width x height texels of its data; data shorter than that, an empty
// rectangle or a compressed format uploads nothing and is reported.
TEST_F(TextureTest, SubImagesUploadOnlyWhatTheirDataHolds) {
    const TextureID texture = device->CreateTextureID();
    std::vector<uint8_t> base(4 * 4 * 4, 0);
    device->UploadTexture2D(texture, 2, base.data(), int(base.size()), 4, 4, 4, 1, 0, 0, 0, 0);
    const std::vector<uint8_t> patch(2 * 2 * 4, 200);
    struct Case {
        const char* what;
        int dataSize, width, height, format;
        const char* report; // null: uploaded
    };
    const Case cases[] = {
        {"short data", 2 * 2 * 4 - 1, 2, 2, 4, "Texture data is shorter than its sub-image"},
        {"empty rectangle", 16, 0, 2, 4, "Texture data is shorter than its sub-image"},
        {"compressed", 16, 2, 2, 10, "Sub-image uploads of compressed textures are not supported"},
        {"exact data", 2 * 2 * 4, 2, 2, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineLogCapture log;
        device->UploadTextureSubData2D(texture, patch.data(), c.dataSize, 0, 1, 1, c.width,
                                       c.height, c.format, 0);
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
        const std::vector<uint8_t> texels =
            ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 4, 4);
        const uint8_t inside = texels[(1 * 4 + 1) * 4];
        if (c.report != nullptr) {
            EXPECT_EQ(log.CountExact(c.report), 1);
            EXPECT_EQ(inside, 0);
        } else {
            EXPECT_TRUE(log.Logs().empty());
            EXPECT_EQ(inside, 200);
            EXPECT_EQ(texels[0], 0); // outside the rectangle
        }
    }
    device->DeleteTexture(texture);
}

// ETC2 has no GL entry on OpenGL ES 2.0: its levels are sized and decoded by the textures
// library and uploaded as RGBA32, texel for texel what the library decodes.
TEST_F(TextureTest, Etc2LevelsAreDecodedByTheTexturesLibrary) {
    EngineLogCapture log;
    const TextureID texture = device->CreateTextureID();
    // One 4 x 4 level of one 8-byte block: base colours and modifiers that give distinct texels.
    const std::vector<uint8_t> block{0x84, 0x42, 0x21, 0x12, 0x5A, 0xA5, 0x0F, 0xF0};
    ASSERT_EQ(CalculateImageSize(4, 4, kTexFormatETC2_RGB), int(block.size()));
    std::vector<uint32_t> expected(4 * 4);
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, 4, 4, block.data(), block.size(),
                                              4, 4, expected.data()));
    device->UploadTexture2D(texture, 2, block.data(), int(block.size()), 4, 4, kTexFormatETC2_RGB,
                            1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("could not be decompressed"), 0);
    EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
    const std::vector<uint8_t> texels = ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 4, 4);
    std::vector<uint8_t> decoded(expected.size() * 4);
    std::memcpy(decoded.data(), expected.data(), decoded.size());
    EXPECT_EQ(texels, decoded);
    device->DeleteTexture(texture);
}

// A decoder that writes whole blocks of one colour into the rounded destination.
class SolidDecoder : public TexturesFormatServices {
public:
    bool DecompressNativeTextureFormat(int, int width, int height, const uint8_t*, int destWidth,
                                       int destHeight, uint8_t* destination) override {
        EXPECT_EQ(destWidth % 4, 0);
        EXPECT_GE(destWidth, width);
        EXPECT_GE(destHeight, height);
        for (int y = 0; y < destHeight; ++y)
            for (int x = 0; x < destWidth; ++x) {
                uint8_t* p = destination + (size_t(y) * size_t(destWidth) + size_t(x)) * 4;
                const bool inside = x < width && y < height;
                p[0] = inside ? 10 : 99;
                p[1] = 20;
                p[2] = 30;
                p[3] = 255;
            }
        return true;
    }
};

TEST_F(TextureTest, DecodedLevelsUploadTightRows) {
    SolidDecoder decoder;
    ScopedServiceInstall<TextureFormatServices> install(TextureFormatServicesSlot(), decoder);
    EngineLogCapture quiet;
    const TextureID texture = device->CreateTextureID();
    // 6 x 5 PVRTC (unsupported here): the decoder fills 8 x 8, GL gets the 6 x 5 level.
    std::vector<uint8_t> source(size_t(CompressedLevelSizeGLES(32, 6, 5)), 0);
    device->UploadTexture2D(texture, 2, source.data(), int(source.size()), 6, 5, 32, 1, 0, 0, 0, 0);
    const std::vector<uint8_t> texels = ReadLevel0(GfxDeviceGLES20::GLTextureName(texture), 6, 5);
    for (size_t i = 0; i < texels.size(); i += 4)
        EXPECT_EQ(texels[i], 10) << "texel " << i / 4 << " came from outside the level";
    device->DeleteTexture(texture);
}

} // namespace
