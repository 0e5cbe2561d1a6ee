// Cubemaps and 3D textures on the recording device.
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Cubemap.h"
#include "Textures/Texture3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

RecordingGfxDevice* g_Device = nullptr;

class CubeAnd3DTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] {
            Cubemap::RegisterClass();
            Texture3D::RegisterClass();
        };
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
        };
        return options;
    }
    template <class T> T* Make(int classID) {
        return static_cast<T*>(
            CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault));
    }
};

TEST_F(CubeAnd3DTest, CubemapInitAndUpload) {
    Cubemap* cube = Make<Cubemap>(ClassID_Cubemap);
    EngineLogCapture log;
    EXPECT_FALSE(cube->InitTexture(64, 32, kTexFormatARGB32, 1, 1));
    EXPECT_EQ(log.CountExact("Cubemap faces must be square"), 1);
    EXPECT_FALSE(cube->InitTexture(48, 48, kTexFormatARGB32, 1, 1));
    EXPECT_EQ(log.CountExact("Texture has non-power of two size"), 1);
    ASSERT_TRUE(cube->InitTexture(64, 64, kTexFormatARGB32, 1, 1));
    EXPECT_EQ(cube->GetImageCount(), 6);
    EXPECT_EQ(cube->GetCompleteImageSize(), 21844);
    EXPECT_EQ(cube->GetDimension(), kTexDimCube);
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapRepeat);
    g_Device->ClearCalls();
    cube->UploadTexture(false);
    const auto uploads = g_Device->CallsNamed("UploadTextureCube");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].arguments.find(std::to_string(cube->GetTextureID()) + ", " +
                                        std::to_string(6 * 21844) + ", 21844, 64, 5, 7"),
              0u)
        << uploads[0].arguments;
    EXPECT_EQ(cube->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(cube->GetSourceTextures(), std::vector<int32_t>(6, 0));
    // Six null source references follow the 2D fields.
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    cube->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Empty name (4), the 2D fields (52), the byte count (4) and the six faces.
    const size_t countAt = 4 + 52 + 4 + static_cast<size_t>(6 * 21844);
    int32_t count = 0;
    ASSERT_GT(bytes.size(), countAt + 4);
    std::memcpy(&count, bytes.data() + countAt, 4);
    EXPECT_EQ(count, 6);
}

TEST_F(CubeAnd3DTest, CubemapRebuildsEveryFaceAndRefusesCompressed) {
    Cubemap* cube = Make<Cubemap>(ClassID_Cubemap);
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatARGB32, 1, 1));
    const int face = cube->GetCompleteImageSize();
    uint8_t* data = cube->GetRawImageData();
    for (int f = 0; f < 6; ++f)
        std::memset(data + f * face, 10 * (f + 1), 8 * 8 * 4);
    cube->RebuildMipMap();
    // Each face's second level sits after its own 8x8 level and averages only that face.
    for (int f = 0; f < 6; ++f) {
        const uint8_t* level1 = data + f * face + 8 * 8 * 4;
        EXPECT_EQ(level1[0], 10 * (f + 1)) << "face " << f;
        EXPECT_EQ(level1[4 * 4 * 4 - 1], 10 * (f + 1)) << "face " << f;
    }

    Cubemap* compressed = Make<Cubemap>(ClassID_Cubemap);
    ASSERT_TRUE(compressed->InitTexture(8, 8, kTexFormatDXT1, 1, 1));
    EngineLogCapture log;
    compressed->RebuildMipMap();
    EXPECT_EQ(log.CountExact("Rebuilding mipmaps of compressed textures is not supported"), 1);
}

TEST_F(CubeAnd3DTest, Texture3DSizesAndRefusals) {
    Texture3D* t = Make<Texture3D>(ClassID_Texture3D);
    ASSERT_TRUE(t->InitTexture(4, 4, 16, kTexFormatAlpha8, false));
    EXPECT_EQ(t->GetDataSize(), 256u);
    ASSERT_TRUE(t->InitTexture(4, 4, 16, kTexFormatAlpha8, true));
    EXPECT_EQ(t->GetDataSize(), 295u);
    EXPECT_EQ(t->CountMipmaps(), 5);
    EngineLogCapture log;
    EXPECT_FALSE(t->InitTexture(4, 4, 12, kTexFormatAlpha8, false));
    EXPECT_EQ(log.CountExact("Texture3D has non-power of two size"), 1);
    EXPECT_FALSE(t->InitTexture(4, 4, 2048, kTexFormatAlpha8, false));
    EXPECT_EQ(log.CountExact("Texture3D has out of range width / height / depth"), 1);
    EXPECT_FALSE(t->InitTexture(4, 4, 4, kTexFormatDXT1, false));
    EXPECT_EQ(log.CountExact("Invalid texture format for Texture3D"), 1);
    // 1024 cubed in four bytes a pixel is 4 GB: refused before anything is allocated.
    EXPECT_FALSE(t->InitTexture(1024, 1024, 1024, kTexFormatARGB32, false));
    EXPECT_EQ(log.CountExact("Texture3D is too large: its pixel data would pass 2 GB"), 1);
    // A refused call keeps the texture as it was.
    EXPECT_EQ(t->GetDataSize(), 295u);
    EXPECT_EQ(t->GetDepth(), 16);
    EXPECT_TRUE(t->HasMipMap());
    // Mips average slices: 2x2x2 of 10 and 30 gives 20.
    ASSERT_TRUE(t->InitTexture(2, 2, 2, kTexFormatAlpha8, true));
    std::memset(t->GetImageData(), 10, 4);
    std::memset(t->GetImageData() + 4, 30, 4);
    g_Device->ClearCalls();
    t->Apply(true);
    EXPECT_EQ(t->GetImageData()[8], 20);
    EXPECT_EQ(g_Device->Count("UploadTexture3D"), 1);
    EXPECT_TRUE(t->IsUploaded());
    // No 3D textures on GLES 2.0: uploads fail and the texture stays CPU-only.
    Texture3D* cpu = Make<Texture3D>(ClassID_Texture3D);
    ASSERT_TRUE(cpu->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    g_Device->SetRenderer(kGfxRendererGLES20);
    EXPECT_FALSE(cpu->UploadTexture(true));
    EXPECT_FALSE(cpu->IsUploaded());
    g_Device->SetRenderer(kGfxRendererNone);
}

// A stored volume reads back whole; one whose sizes, format or byte counts disagree is outside
// data that would read or upload past its pixels, so it is refused and left empty.
TEST_F(CubeAnd3DTest, StoredTexture3DRoundTripsAndRefusesMismatches) {
    Texture3D* t = Make<Texture3D>(ClassID_Texture3D);
    ASSERT_TRUE(t->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    for (int i = 0; i < 8; ++i)
        t->GetImageData()[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    t->TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    // Empty name, width, height, depth, format, mip flag and pad, data size, four settings
    // words, byte count, the eight pixels.
    ASSERT_EQ(bytes.size(), 4u + 16 + 4 + 4 + 16 + 4 + 8);

    const auto read = [](Texture3D& into, const std::vector<uint8_t>& from) {
        MemoryCacheReader source(from);
        StreamedBinaryRead reader(0);
        reader.GetCachedReader().InitRead(source, 0, from.size());
        into.TransferRead(reader);
        reader.GetCachedReader().End();
    };
    Texture3D* copy = Make<Texture3D>(ClassID_Texture3D);
    read(*copy, bytes);
    EXPECT_EQ(copy->GetDepth(), 2);
    EXPECT_EQ(copy->GetDataSize(), 8u);
    ASSERT_NE(copy->GetImageData(), nullptr);
    EXPECT_EQ(std::memcmp(copy->GetImageData(), t->GetImageData(), 8), 0);

    struct Corruption {
        size_t offset;
        int32_t value;
    } corruptions[] = {
        {4, 3},     // width not a power of two
        {12, 2048}, // depth out of range
        {16, 37},   // not a format
        {24, 9},    // data size against the computed one
        {44, 4},    // byte count against the data size
    };
    for (const Corruption& c : corruptions) {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        Texture3D* victim = Make<Texture3D>(ClassID_Texture3D);
        EngineLogCapture log;
        read(*victim, bad);
        EXPECT_EQ(victim->GetImageData(), nullptr) << c.offset;
        EXPECT_EQ(victim->GetDataSize(), 0u) << c.offset;
        EXPECT_EQ(log.Logs().size(), 1u) << c.offset;
    }
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
