// 2D textures: initialisation, device sizes and the scaled and padded uploads on the
// recording device, readability, the serialized form (with its size checks), pending
// uploads and decoding into a texture.
#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// Drives Texture2D against a device that records its calls, then compares the recorded uploads,
// the pixels kept in memory and the captured log messages with what is expected. The fixture
// installs this one device as both the current and the real device, and gGraphicsCaps.npot selects
// which upload path a texture takes. Tests usually clear the recorded calls just before the step
// they examine, so that calls made while setting up are not counted. Write and Read pass textures
// through in-memory streams, which lets the serialization tests alter single fields.
RecordingGfxDevice* g_Device = nullptr;

class Texture2DTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Texture2D::RegisterClass(); };
        options.installServices = [] {
            g_Device = new RecordingGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        // Both device pointers are cleared before the delete, so nothing can reach the device
        // through them afterwards.
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }
    // The npot setting is global and most tests here overwrite it; saving it here and restoring it
    // in TearDown keeps one test's value from reaching the next.
    void SetUp() override {
        EngineWorldTest::SetUp();
        m_SavedNpot = gGraphicsCaps.npot;
    }
    void TearDown() override {
        gGraphicsCaps.npot = m_SavedNpot;
        EngineWorldTest::TearDown();
    }
    Texture2D* Make() {
        return static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    }
    // Keeps the order of the calls, so comparing the whole vector checks the number and sequence
    // of the uploads as well as their arguments.
    std::vector<std::string> Uploads() {
        std::vector<std::string> out;
        for (const auto& call : g_Device->CallsNamed("UploadTexture2D"))
            out.push_back(call.arguments);
        return out;
    }
    int m_SavedNpot = 0;
};

// Builds the argument text the recording device is expected to have stored; it is compared as a
// string, so separators and order matter. Upload(7, 40000, 100, 100, 5, 1) gives "7, 2, 40000,
// 100, 100, 5, 1".
std::string Upload(TextureID id, int bytes, int w, int h, int format, int levels) {
    return std::to_string(id) + ", 2, " + std::to_string(bytes) + ", " + std::to_string(w) + ", " +
           std::to_string(h) + ", " + std::to_string(format) + ", " + std::to_string(levels);
}

// With npot at 1 a texture without mip maps keeps its 100x100 size, at the price of a clamped wrap
// mode. The single upload carries 100 * 100 * 4 = 40000 bytes, and no second, unscaled texture is
// made.
TEST_F(Texture2DTest, RestrictedNpotWithoutMipsUploadsOwnPixels) {
    gGraphicsCaps.npot = 1;
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(100, 100, kTexFormatARGB32, 0, 1));
    EXPECT_EQ(t->GetGLWidth(), 100);
    EXPECT_EQ(t->GetWrapMode(), kTexWrapClamp);
    g_Device->ClearCalls();
    t->UploadTexture(false);
    EXPECT_EQ(Uploads(),
              (std::vector<std::string>{Upload(t->GetTextureID(), 40000, 100, 100, 5, 1)}));
    EXPECT_FALSE(t->IsUnscaledUploaded());
}

// Adding mip maps to the same texture forces a power of two: 100 grows to 128, whose levels run
// from 128 down to 1, eight in all. The chain has 21845 pixels, or 87380 bytes, and goes up twice:
// first the scaled copy, then the padded one under its own texture id.
TEST_F(Texture2DTest, RestrictedNpotWithMipsUploadsScaledAndPaddedCopies) {
    gGraphicsCaps.npot = 1;
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(100, 100, kTexFormatARGB32, Texture2D::kMipmapMask, 1));
    EXPECT_EQ(t->GetGLWidth(), 128);
    EXPECT_EQ(t->CountMipmaps(), 8);
    g_Device->ClearCalls();
    t->UploadTexture(false);
    const int chain = CalculateFullMipMapChainSize(128, 128, kTexFormatARGB32);
    const TextureID main = t->GetTextureID();
    EXPECT_EQ(Uploads(),
              (std::vector<std::string>{Upload(main, chain, 128, 128, 5, 8),
                                        Upload(t->GetUnscaledTextureID(), chain, 128, 128, 5, 8)}));
    EXPECT_TRUE(t->IsUnscaledUploaded());
    EXPECT_NE(t->GetUnscaledTextureID(), main);
    // Settings reach both device textures.
    g_Device->ClearCalls();
    t->SetFilterMode(kTexFilterNearest);
    EXPECT_EQ(g_Device->Count("SetTextureParams"), 2);
}

// The scaled copy cannot stay compressed, so it goes up as RGBA32 with 128 * 128 * 4 = 65536
// bytes. The padded copy keeps its blocks: 32 x 32 of them at 16 bytes, 16384 bytes.
TEST_F(Texture2DTest, CompressedWithoutNpotUploadsDecodedScaledCopy) {
    gGraphicsCaps.npot = 0;
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(100, 100, kTexFormatETC2_RGBA8, 0, 1));
    // The expected sizes do not depend on the pixels; the fill just gives the decoder fixed input.
    std::memset(t->GetRawImageData(), 0, static_cast<size_t>(t->GetCompleteImageSize()));
    g_Device->ClearCalls();
    t->UploadTexture(false);
    EXPECT_EQ(
        Uploads(),
        (std::vector<std::string>{
            Upload(t->GetTextureID(), 128 * 128 * 4, 128, 128, kTexFormatRGBA32, 1),
            Upload(t->GetUnscaledTextureID(), CalculateImageSize(128, 128, kTexFormatETC2_RGBA8),
                   128, 128, kTexFormatETC2_RGBA8, 1)}));
}

// Compressed formats whose blocks are not 4x4 (ASTC) or that hold no bytes (ATF), at a size that
// is not a power of two, on a device without NPOT support: the padded copy is sized and filled
// by the format's own image sizes (a block copy that counted 4x4 blocks of 16 bytes overran both
// buffers).
TEST_F(Texture2DTest, PaddedCopiesOfEveryBlockShapeStayInsideTheirBuffers) {
    gGraphicsCaps.npot = 0;
    for (TextureFormat format :
         {kTexFormatATF_RGB_DXT1, kTexFormatATF_RGBA_JPG, kTexFormatATF_RGB_JPG,
          kTexFormatASTC_RGB_5x5, kTexFormatASTC_RGBA_12x12, kTexFormatDXT5}) {
        for (int flags : {0, int(Texture2D::kMipmapMask)}) {
            SCOPED_TRACE(std::to_string(format) + (flags != 0 ? " with mip maps" : ""));
            Texture2D* t = Make();
            ASSERT_TRUE(t->InitTexture(100, 60, format, flags, 1));
            // The ATF formats have a complete size of zero, so there is nothing to fill for them.
            if (t->GetCompleteImageSize() > 0)
                std::memset(t->GetRawImageData(), 0x11,
                            static_cast<size_t>(t->GetCompleteImageSize()));
            g_Device->ClearCalls();
            t->UploadTexture(false);
            // The 100x60 image is padded to 128x64, and a full chain is counted from the larger
            // side: 128 down to 1 is 8 levels.
            const int levels = flags != 0 ? CalculateMipMapCount3D(128, 64, 1) : 1;
            const std::vector<std::string> uploads = Uploads();
            // The scaled copy comes first and is only counted; the padded copy is second and is
            // compared in full. The assertion also guards the index below.
            ASSERT_EQ(uploads.size(), 2u);
            EXPECT_EQ(uploads[1], Upload(t->GetUnscaledTextureID(),
                                         CalculateMipMapChainSize(128, 64, format, levels), 128, 64,
                                         format, levels));
            DestroySingleObject(t);
        }
    }
}

// A failed InitTexture has to return false instead of leaving a half-made texture to be used,
// while a size of 0x0 is valid and simply uploads nothing.
TEST_F(Texture2DTest, InitFailuresAndEmptyTextures) {
    Texture2D* t = Make();
    EngineLogCapture log;
    EXPECT_FALSE(t->InitTexture(10001, 4, kTexFormatARGB32, 0, 1));
    EXPECT_FALSE(t->InitTexture(-1, 4, kTexFormatARGB32, 0, 1));
    EXPECT_EQ(log.CountExact("Texture has out of range width / height"), 2);
    EXPECT_FALSE(t->InitTexture(4, 4, 15, 0, 1));
    EXPECT_EQ(log.CountExact("TextureFormat is invalid!"), 1);
    // Six images of 10000x10000 hold 600,000,000 pixels before mip maps. At sixteen bytes each
    // that is 9,600,000,000 bytes, far beyond a 32-bit int, so the total has to be caught before
    // anything is allocated from it.
    EXPECT_FALSE(t->InitTexture(10000, 10000, kTexFormatARGBFloat, Texture2D::kMipmapMask, 6));
    ASSERT_TRUE(t->InitTexture(0, 0, kTexFormatARGB32, 0, 1));
    g_Device->ClearCalls();
    t->UploadTexture(false);
    EXPECT_TRUE(Uploads().empty());
    EXPECT_FALSE(t->ResizeWithFormat(4, 4, kTexFormatDXT1, false));
    EXPECT_EQ(log.CountExact("Can't resize to a compressed texture format"), 1);
}

// The pixels of such a texture live only on the device. The stated size is still reported, but
// there is no memory to upload from, so awaking must not try.
TEST_F(Texture2DTest, ANativeHandleTextureHasNoPixelsAndAwakesWithoutUploading) {
    Texture2D* t = Make();
    int native = 0; // any non-null handle of the device's own texture
    ASSERT_TRUE(t->InitTexture(8, 8, kTexFormatRGBA32, 0, 1, reinterpret_cast<intptr_t>(&native)));
    EXPECT_EQ(t->GetRawImageData(), nullptr);
    EXPECT_EQ(t->GetDataWidth(), 8);
    g_Device->ClearCalls();
    t->AwakeFromLoad(static_cast<AwakeFromLoadMode>(4));
    EXPECT_TRUE(Uploads().empty());
    EXPECT_FALSE(t->IsUploaded());
}

// Follows a texture from readable to not readable. The first Apply rebuilds the mip maps and keeps
// the pixels; the second gives them up, after which the device holds the only copy.
TEST_F(Texture2DTest, ApplyWithoutReadabilityDropsPixels) {
    Texture2D* t = Make();
    ASSERT_TRUE(t->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1));
    ImageReference level0;
    ASSERT_TRUE(t->GetImageReference(&level0, 0, 0));
    // Level 0 is 4 * 4 * 4 = 64 bytes. With every byte at 200 any averaging gives 200 again, so
    // the 1x1 level 2 can be checked exactly.
    std::memset(level0.GetImageData(), 200, 64);
    t->Apply(true, false);
    ImageReference level2;
    ASSERT_TRUE(t->GetImageReference(&level2, 0, 2));
    EXPECT_EQ(level2.GetWidth(), 1);
    EXPECT_EQ(level2.GetImageData()[0], 200); // mips rebuilt
    t->Apply(false, true);
    EXPECT_EQ(t->GetRawImageData(), nullptr);
    EXPECT_EQ(t->GetCompleteImageSize(), 0);
    g_Device->ClearCalls();
    // With no pixels in memory the device texture could not be uploaded again, so unloading has to
    // leave it in place.
    t->UnloadFromGfxDevice(false);
    EXPECT_TRUE(t->IsUploaded());
    EXPECT_EQ(g_Device->Count("DeleteTexture"), 0);
    EngineLogCapture log;
    EXPECT_FALSE(t->ResizeWithFormat(4, 4, kTexFormatRGBA32, false));
    EXPECT_EQ(log.CountExact("Texture is not readable."), 1);
}

// The writer is attached to the sink before the transfer and completed after it; the bytes are
// returned only once writing has been completed.
std::vector<uint8_t> Write(Texture2D& t) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    t.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// The counterpart of Write. The source refers to the caller's bytes, which therefore have to
// outlive the call; they do, as reading ends before it returns.
void Read(Texture2D& t, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    t.TransferRead(read);
    read.GetCachedReader().End();
}

// Checks the stream's layout, then a round trip, then streams with one field spoiled each. The
// layout adds up to 76 bytes: width at 8, height at 12, complete size at 16, format at 20, image
// count at 28, byte count at 60 and the 12 pixel bytes from 64.
TEST_F(Texture2DTest, SerializedFormRoundTripsAndRejectsMismatches) {
    Texture2D* t = Make();
    t->SetName("tex");
    ASSERT_TRUE(t->InitTexture(2, 2, kTexFormatRGB24, 0, 1));
    for (int i = 0; i < 12; ++i)
        t->GetRawImageData()[i] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> bytes = Write(*t);
    // Name (4 + 3 + pad), then width, height, complete size, format, three flags and a pad,
    // image count, dimension, four settings words, lightmap format, colour space, byte count.
    ASSERT_EQ(bytes.size(), 8u + 16 + 4 + 8 + 16 + 8 + 4 + 12);
    int32_t word;
    std::memcpy(&word, bytes.data() + 8, 4);
    EXPECT_EQ(word, 2);
    std::memcpy(&word, bytes.data() + 8 + 12, 4);
    EXPECT_EQ(word, kTexFormatRGB24);
    std::memcpy(&word, bytes.data() + 8 + 16 + 4 + 8 + 16 + 8, 4);
    EXPECT_EQ(word, 12);

    Texture2D* copy = Make();
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetDataWidth(), 2);
    ASSERT_NE(copy->GetRawImageData(), nullptr);
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), t->GetRawImageData(), 12), 0);

    // One 32-bit field to overwrite: its byte offset in the stream above and the wrong value to
    // put there.
    struct Corruption {
        size_t offset;
        int32_t value;
    } corruptions[] = {
        {8, 20000},      // width out of range
        {8 + 12, 37},    // not a format
        {8 + 8, 13},     // complete size against the computed one
        {8 + 16 + 4, 7}, // image count
        {8, 3},          // width no longer matches the byte count
    };
    // Each row spoils a fresh copy of the good stream, so that one fault is tested at a time. With
    // the width changed to 3, for example, 3 x 2 pixels of RGB24 need 18 bytes while the stream
    // still states 12. A refused texture must end up empty and log exactly one message.
    for (const Corruption& c : corruptions) {
        std::vector<uint8_t> bad = bytes;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        Texture2D* victim = Make();
        EngineLogCapture log;
        Read(*victim, bad);
        EXPECT_EQ(victim->GetRawImageData(), nullptr) << c.offset;
        EXPECT_EQ(victim->GetDataWidth(), 0) << c.offset;
        EXPECT_EQ(log.Logs().size(), 1u) << c.offset;
    }
}

// A stored ATF texture has no image bytes whatever its size: one that states a size brings no
// data for its levels and is refused on reading, so its upload never sizes copies from nothing.
// The first row is the 41-byte fuzz input's stream (its class byte dropped, the rest of the
// stream past its end read as zeros): 8192 wide with mip maps and six images.
TEST_F(Texture2DTest, StoredATFTexturesWithoutDataAreRefused) {
    struct Row {
        int32_t width, height, format, imageCount;
        bool refused;
    };
    // In the last row a size of 0x0 agrees with having no data, so it is accepted without a
    // message, yet it too must upload nothing.
    const Row rows[] = {
        {8192, 8192, kTexFormatATF_RGB_DXT1, 6, true},
        {4097, 13, kTexFormatATF_RGBA_JPG, 1, true},
        {1, 1, kTexFormatATF_RGB_JPG, 1, true},
        {0, 0, kTexFormatATF_RGB_DXT1, 1, false},
    };
    gGraphicsCaps.npot = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
        // The stream stops after the anisotropy word at byte 36. The name is empty and takes only
        // its 4-byte length, so every field sits four bytes earlier than in the round-trip test:
        // width at 4, format at 16, image count at 24.
        std::vector<uint8_t> bytes(40, 0);
        const int32_t words[] = {0, row.width, row.height, 0, row.format};
        std::memcpy(bytes.data(), words, sizeof words);
        bytes[20] = 1; // mip maps
        std::memcpy(bytes.data() + 24, &row.imageCount, 4);
        const int32_t dimension = 2, filter = 1, aniso = 1;
        std::memcpy(bytes.data() + 28, &dimension, 4);
        std::memcpy(bytes.data() + 32, &filter, 4);
        std::memcpy(bytes.data() + 36, &aniso, 4);
        Texture2D* t = Make();
        EngineLogCapture log;
        Read(*t, bytes);
        EXPECT_EQ(log.CountExact("Texture holds no image data for its size and format"),
                  row.refused ? 1 : 0);
        if (row.refused) {
            EXPECT_EQ(t->GetDataWidth(), 0);
            EXPECT_EQ(t->GetDataHeight(), 0);
        }
        g_Device->ClearCalls();
        t->AwakeFromLoad(kDidLoadFromDisk);
        // Nothing to upload: no copy is sized from the stated levels.
        EXPECT_TRUE(Uploads().empty());
        DestroySingleObject(t);
    }
}

// Five textures queue 500,000 bytes and six queue 600,000; in both cases one call has to upload
// them all.
TEST_F(Texture2DTest, PendingUploads) {
    gGraphicsCaps.npot = 2;
    for (int count : {5, 6}) {
        std::vector<Texture2D*> textures;
        for (int i = 0; i < count; ++i) {
            Texture2D* t = Make();
            ASSERT_TRUE(t->InitTexture(250, 100, kTexFormatARGB32, 0, 1)); // 100,000 bytes
            t->AwakeFromLoadThreaded();
            textures.push_back(t);
        }
        g_Device->ClearCalls();
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(static_cast<int>(Uploads().size()), count);
        for (Texture2D* t : textures)
            EXPECT_TRUE(t->IsUploaded());
        // The recorded calls are not cleared in between, so an unchanged count shows that the
        // first call emptied the list.
        Texture2D::UploadPendingTextures();
        EXPECT_EQ(static_cast<int>(Uploads().size()), count);
    }
}

// The pending list refers to textures by object, so destruction has to take the texture out of it,
// or the next upload would reach a destroyed one. The single upload left belongs to the texture
// that was kept.
TEST_F(Texture2DTest, ADestroyedPendingTextureLeavesTheList) {
    Texture2D* kept = Make();
    Texture2D* dropped = Make();
    ASSERT_TRUE(kept->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    ASSERT_TRUE(dropped->InitTexture(4, 4, kTexFormatARGB32, 0, 1));
    kept->AwakeFromLoadThreaded();
    dropped->AwakeFromLoadThreaded();
    DestroySingleObject(dropped);
    g_Device->ClearCalls();
    Texture2D::UploadPendingTextures();
    EXPECT_EQ(Uploads().size(), 1u);
    EXPECT_TRUE(kept->IsUploaded());
}

// Encodes a 3x2 image as PNG and decodes it back. The 24 bytes run from 0 to 161 in steps of 7 and
// are all different, so a swapped channel or row would show. Alpha varies too, so colours must
// come back without being multiplied by it.
TEST_F(Texture2DTest, DecodesIntoATexture) {
    gGraphicsCaps.npot = 2;
    Image source(3, 2, kTexFormatARGB32);
    for (int i = 0; i < 24; ++i)
        source.GetImageData()[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::EncodeToPNG(source, png));
    Texture2D* t = Make();
    ImageDecoderUsed used = ImageDecoderUsed::kNone;
    g_Device->ClearCalls();
    EXPECT_TRUE(LoadMemoryBufferIntoTexture(*t, png.data(), png.size(), false, false, &used));
    EXPECT_EQ(used, ImageDecoderUsed::kPNG);
    EXPECT_EQ(t->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(std::memcmp(t->GetRawImageData(), source.GetImageData(), 24), 0);
    EXPECT_EQ(Uploads().size(), 1u);
    // The extraction of a level scales into any view.
    Image small(1, 1, kTexFormatRGBA32);
    EXPECT_TRUE(t->ExtractImage(&small));
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
