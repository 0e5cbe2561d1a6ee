// Texture upload of the OpenGL ES 3.0 device on Mesa: sized and sRGB formats, skipped levels,
// ETC2, conversions, cube faces, 3D textures and decoder failures.

#include "GLES30TestSupport.h"

#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESTextureFormats.h"
#include "GfxDevice/GLES30/GLES30Capabilities.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/TexturesGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/LogCapture.h"
#include "Textures/TextureFormat.h"

#include <array>
#include <vector>

namespace {

// One level upload as passed to GL, kept in call order, so an index in the list tells which level
// or face came when.
struct TexImageCall {
    GLenum target;
    GLint level;
    GLint internal;
    GLsizei width, height;
};

// One list for both recorders below. It keeps growing until cleared, so a test that uploads more
// than once clears it before it counts again.
std::vector<TexImageCall>& TexImageCalls() {
    static std::vector<TexImageCall> calls;
    return calls;
}

// Records the arguments, then forwards through the saved table; the texture really exists
// afterwards and can be read back.
void GL_APIENTRY RecordTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width,
                                  GLsizei height, GLint border, GLenum format, GLenum type,
                                  const void* pixels) {
    TexImageCalls().push_back({target, level, internal, width, height});
    GLInjection::Get().real.glTexImage2D(target, level, internal, width, height, border, format,
                                         type, pixels);
}

void GL_APIENTRY RecordCompressedTexImage2D(GLenum target, GLint level, GLenum internal,
                                            GLsizei width, GLsizei height, GLint border,
                                            GLsizei size, const void* data) {
    // The format is cast to the signed type that glTexImage2D takes, so compressed and plain
    // uploads compare alike.
    TexImageCalls().push_back({target, level, GLint(internal), width, height});
    GLInjection::Get().real.glCompressedTexImage2D(target, level, internal, width, height, border,
                                                   size, data);
}

class GLES30TextureTest : public GLES30Test {
protected:
    // Capabilities are filled in before the device is constructed, and the recorders are hooked in
    // after it, so uploads during construction do not show up in a test's list.
    void SetUp() override {
        GLES30Test::SetUp();
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        {
            // Keeps start-up messages apart from the log that a test captures later.
            EngineLogCapture quiet;
            InitGLES30Capabilities(gGraphicsCaps);
            device = new GfxDeviceGLES30();
        }
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        TexImageCalls().clear();
        gGL.glTexImage2D = &RecordTexImage2D;
        gGL.glCompressedTexImage2D = &RecordCompressedTexImage2D;
    }
    void TearDown() override {
        // The global device pointers are cleared before the delete, so neither is left dangling.
        // The base TearDown comes last and checks the GL errors of all this clean-up.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        device = nullptr;
        ClearFixedFunctionCaches();
        gGraphicsCaps.ResetToDefaults();
        SetGLExtensionStringSource(nullptr);
        GLES30Test::TearDown();
    }
    // The texel (x, y) of a level or cube face, read through a framebuffer of the test.
    static std::array<int, 4> Texel(GLenum target, GLuint name, int level, int x, int y) {
        // A framebuffer made for each call; it goes through the counting wrapper too, so reading a
        // texel raises the glGenFramebuffers count. The default framebuffer is bound on return,
        // not the earlier one.
        GLuint framebuffer = 0;
        gGL.glGenFramebuffers(1, &framebuffer);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, name, level);
        // Starts as zeroes, so a read that fails gives 0, 0, 0, 0 and not stray bytes.
        uint8_t p[4] = {};
        gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
        gGL.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gGL.glDeleteFramebuffers(1, &framebuffer);
        return {p[0], p[1], p[2], p[3]};
    }
    GfxDeviceGLES30* device = nullptr;
};

TEST_F(GLES30TextureTest, SkippedLevelsAndSRGB) {
    // 256 x 128 RGBA32, 9 levels: 2 skipped leave 7 from 64 x 32.
    size_t total = 0;
    // Sizes stop at 1 on each axis: at the last level 256 >> 8 is 1 while 128 >> 8 is 0, and
    // without the max that level would add no bytes.
    for (int i = 0; i < 9; ++i)
        total += size_t(std::max(256 >> i, 1)) * size_t(std::max(128 >> i, 1)) * 4u;
    std::vector<uint8_t> data(total, 200);
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, 2, data.data(), int(total), 256, 128, kTexFormatRGBA32, 9, 0,
                            2, 0, 1);
    // Stops the test on a wrong count, since elements 0 and 6 are read next.
    ASSERT_EQ(TexImageCalls().size(), 7u);
    EXPECT_EQ(TexImageCalls()[0].width, 64);
    EXPECT_EQ(TexImageCalls()[0].height, 32);
    // The ninth source level, 256 >> 8 = 1 wide, arrives as the seventh upload.
    EXPECT_EQ(TexImageCalls()[6].width, 1);
    for (const TexImageCall& call : TexImageCalls())
        EXPECT_EQ(call.internal, GLint(GL_SRGB8_ALPHA8));
    GLint maxLevel = 0;
    gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // Seven levels are numbered 0 to 6. A higher maximum would make GL expect levels that were not
    // uploaded and treat the texture as incomplete under mipmap filtering.
    EXPECT_EQ(maxLevel, 6);
    device->DeleteTexture(texture);
}

// More levels skipped than there are: the smallest level alone is uploaded, from its own data.
TEST_F(GLES30TextureTest, SkippingPastTheLastLevelUploadsTheSmallestOne) {
    // 16 x 8 RGBA32, 3 levels (16 x 8, 8 x 4, 4 x 2); the last level's bytes are 9.
    std::vector<uint8_t> data(16 * 8 * 4 + 8 * 4 * 4, 0);
    // These 32 bytes follow 512 + 128 = 640 bytes of zeroes, so an upload that starts at a wrong
    // offset reads back 0 and not 9.
    data.resize(data.size() + 4 * 2 * 4, 9);
    const TextureID texture = device->CreateTextureID();
    // Asks to skip 5 of 3 levels; the skip has to stop at the last one, which then becomes GL
    // level 0.
    device->UploadTexture2D(texture, 2, data.data(), int(data.size()), 16, 8, kTexFormatRGBA32, 3,
                            0, 5, 0, 0);
    ASSERT_EQ(TexImageCalls().size(), 1u);
    EXPECT_EQ(TexImageCalls()[0].level, 0);
    EXPECT_EQ(TexImageCalls()[0].width, 4);
    EXPECT_EQ(TexImageCalls()[0].height, 2);
    EXPECT_EQ(TexImageCalls()[0].internal, GLint(GL_RGBA8));
    // Starts at -1 so that a query that writes nothing cannot pass for the expected 0.
    GLint maxLevel = -1;
    gGL.glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 0);
    // Texel (3, 1) is the last of the 4 x 2 level, so the end of its data is checked.
    EXPECT_EQ(Texel(GL_TEXTURE_2D, GfxDeviceGLES20::GLTextureName(texture), 0, 3, 1),
              (std::array<int, 4>{9, 9, 9, 9}));
    device->DeleteTexture(texture);
}

TEST_F(GLES30TextureTest, EtcIsUploadedAsEtc2AndConvertedFormatsReadBack) {
    // ETC1 blocks of zeroes are valid data; Mesa takes them as GL_COMPRESSED_RGB8_ETC2.
    std::vector<uint8_t> etc(8 * 4, 0);
    const TextureID etcTexture = device->CreateTextureID();
    // An 8 x 8 image is four 4 x 4 blocks of 8 bytes, the 32 bytes passed here.
    device->UploadTexture2D(etcTexture, 2, etc.data(), int(etc.size()), 8, 8, kTexFormatETC_RGB4, 1,
                            0, 0, 0, 0);
    ASSERT_EQ(TexImageCalls().size(), 1u);
    EXPECT_EQ(TexImageCalls()[0].internal, GLint(GL_COMPRESSED_RGB8_ETC2));
    device->DeleteTexture(etcTexture);

    // ARGB32 converts to RGBA32 with a warning naming both formats.
    TexImageCalls().clear();
    // Bytes run alpha, red, green, blue. Texel (1, 0) is 128, 40, 50, 60 and must come back as 40,
    // 50, 60, 128; texel (0, 1) is the third group, as rows are two texels long.
    const uint8_t argb[4 * 4] = {255, 10, 20, 30, 128, 40, 50, 60, 255, 1, 2, 3, 0, 4, 5, 6};
    const TextureID texture = device->CreateTextureID();
    EngineLogCapture log;
    device->UploadTexture2D(texture, 2, argb, int(sizeof(argb)), 2, 2, kTexFormatARGB32, 1, 0, 0, 0,
                            0);
    ASSERT_EQ(TexImageCalls().size(), 1u);
    EXPECT_EQ(TexImageCalls()[0].internal, GLint(GL_RGBA8));
    const GLuint name = GfxDeviceGLES20::GLTextureName(texture);
    EXPECT_EQ(Texel(GL_TEXTURE_2D, name, 0, 1, 0), (std::array<int, 4>{40, 50, 60, 128}));
    EXPECT_EQ(Texel(GL_TEXTURE_2D, name, 0, 0, 1), (std::array<int, 4>{1, 2, 3, 255}));
    device->DeleteTexture(texture);
}

// ETC2 and EAC levels go to GL compressed at their block size (8 or 16 bytes a 4 x 4 block):
// GL refuses a compressed level whose byte count is not its format's.
TEST_F(GLES30TextureTest, Etc2AndEacLevelsUploadAtTheirBlockSize) {
    const struct {
        int format;
        GLenum internal;
        int blockBytes;
    } cases[] = {
        {kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, 8},
        {kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 8},
        {kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, 16},
        {kTexFormatEAC_R, GL_COMPRESSED_R11_EAC, 8},
        {kTexFormatEAC_RG, GL_COMPRESSED_RG11_EAC, 16},
    };
    for (const auto& c : cases) {
        // Names the format in any failure below, as the checks are the same for each case.
        SCOPED_TRACE(c.format);
        TexImageCalls().clear();
        // 8 x 8 and 4 x 4: four blocks, then one.
        const std::vector<uint8_t> data(size_t(c.blockBytes) * 5, 0);
        // The data is five blocks in all, 40 bytes at 8 a block and 80 at 16, which both levels
        // together use up exactly.
        const TextureID texture = device->CreateTextureID();
        device->UploadTexture2D(texture, 2, data.data(), int(data.size()), 8, 8, c.format, 2, 0, 0,
                                0, 0);
        ASSERT_EQ(TexImageCalls().size(), 2u);
        EXPECT_EQ(TexImageCalls()[0].internal, GLint(c.internal));
        // Drained inside the loop, so a refused size is reported against its own format and not
        // just at TearDown.
        EXPECT_EQ(DrainGLErrors(), GLenum(GL_NO_ERROR));
        device->DeleteTexture(texture);
    }
}

TEST_F(GLES30TextureTest, CubeFacesComeAtFaceSizeSteps) {
    // Six 2 x 2 faces of two levels; face k is filled with k * 40.
    const int faceSize = (2 * 2 + 1) * 4;
    std::vector<uint8_t> data(size_t(faceSize) * 6);
    // The largest fill is 5 * 40 = 200, which still fits a byte, so each face has its own value.
    for (int face = 0; face < 6; ++face)
        std::fill_n(data.begin() + face * faceSize, faceSize, uint8_t(face * 40));
    const TextureID texture = device->CreateTextureID();
    // Each face holds its 16-byte level and then its 4-byte one, so faces start 20 bytes apart.
    device->UploadTextureCube(texture, data.data(), int(data.size()), faceSize, 2, kTexFormatRGBA32,
                              2, 0, 0);
    ASSERT_EQ(TexImageCalls().size(), 12u);
    const GLuint name = GfxDeviceGLES20::GLTextureName(texture);
    for (int face = 0; face < 6; ++face) {
        // GL numbers the six face targets consecutively, so adding the index gives the right one.
        // Faces are uploaded whole, both levels before the next face, which puts the first level
        // of a face at twice its index.
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face);
        EXPECT_EQ(TexImageCalls()[size_t(face) * 2].target, target);
        // Reads the second level, 16 bytes into the face, so a wrong step between faces or between
        // levels shows up as another face's value.
        EXPECT_EQ(Texel(target, name, 1, 0, 0)[0], face * 40) << face;
    }
    device->DeleteTexture(texture);
}

TEST_F(GLES30TextureTest, ThreeDimensionalTexturesUploadAndCompressedOnesAreRefused) {
    // Two levels of four-byte voxels: 4 * 4 * 4 * 4 = 256 bytes and 2 * 2 * 2 * 4 = 32.
    std::vector<uint8_t> voxels(4 * 4 * 4 * 4 + 2 * 2 * 2 * 4, 90);
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture3D(texture, voxels.data(), int(voxels.size()), 4, 4, 4, kTexFormatRGBA32,
                            2, 0);
    GLint maxLevel = 0;
    gGL.glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    EXPECT_EQ(maxLevel, 1);
    device->DeleteTexture(texture);
    EngineLogCapture log;
    // The voxel bytes are not DXT1 data; the format alone has to cause the refusal and its single
    // message.
    device->UploadTexture3D(device->CreateTextureID(), voxels.data(), int(voxels.size()), 4, 4, 4,
                            kTexFormatDXT1, 1, 0);
    EXPECT_EQ(log.Count("Compressed 3D textures are not supported!"), 1);
}

// A decoder that fails every level.
class FailingDecoder : public TexturesFormatServices {
public:
    bool DecompressNativeTextureFormat(int, int, int, const uint8_t*, int, int,
                                       uint8_t* out) override {
        out[0] = 0xAB; // written, then refused: none of it may reach GL
        return false;
    }
};

TEST_F(GLES30TextureTest, FailedDecompressionUploadsZeroes) {
    // Without hardware support the level has to go through the decoder installed below.
    gGraphicsCaps.hasPVRTC = false;
    FailingDecoder decoder;
    // Declared after the decoder, so it is destroyed first and the slot does not outlive the
    // object it refers to.
    ScopedServiceInstall<TextureFormatServices> install(TextureFormatServicesSlot(), decoder);
    // Filled with a non-zero byte, so compressed input that reached GL undecoded would not look
    // like the expected zeroes.
    std::vector<uint8_t> pvrtc(32 * 2, 0x55);
    const TextureID texture = device->CreateTextureID();
    EngineLogCapture log;
    device->UploadTexture2D(texture, 2, pvrtc.data(), int(pvrtc.size()), 8, 8,
                            kTexFormatPVRTC_RGBA4, 1, 0, 0, 0, 0);
    EXPECT_EQ(log.Count("Decompressing level 0 failed!"), 1);
    ASSERT_EQ(TexImageCalls().size(), 1u);
    // The failed level is still uploaded, in the uncompressed format, so the texture has defined
    // contents.
    EXPECT_EQ(TexImageCalls()[0].internal, GLint(GL_RGBA8));
    const GLuint name = GfxDeviceGLES20::GLTextureName(texture);
    // The decoder wrote 0xAB into the first byte before failing; had that buffer been used as it
    // was, red would read 171.
    EXPECT_EQ(Texel(GL_TEXTURE_2D, name, 0, 0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    device->DeleteTexture(texture);
}

// Plain table look-ups, so no context is needed. ARGB32 shows how a converted format is described:
// kind 2, with convertTo naming the format that is really uploaded, as the ARGB32 upload test sees
// in GL_RGBA8.
TEST(GLES30TextureFormatTable, KindsAndFormats) {
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatRGBA32).srgbFormat, GLenum(GL_SRGB8_ALPHA8));
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatARGB32).kind, 2);
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatARGB32).convertTo, kTexFormatRGBA32);
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatBGR24).convertTo, kTexFormatRGB24);
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatETC2_RGBA8).internalFormat,
              GLenum(GL_COMPRESSED_RGBA8_ETC2_EAC));
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatEAC_RG_SIGNED).internalFormat,
              GLenum(GL_COMPRESSED_SIGNED_RG11_EAC));
    EXPECT_EQ(GetTextureFormatGLES30(kTexFormatASTC_RGBA_12x12).internalFormat, 0x93BDu);
    EXPECT_EQ(GetTextureFormatGLES30(14).kind, 0);
    EXPECT_EQ(GetTextureFormatGLES30(99).kind, 0);
}

} // namespace
