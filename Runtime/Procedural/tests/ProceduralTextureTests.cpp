// Procedural textures: output formats, the serialized form and its format rule, the
// placeholder, baked data (uploaded once, then read again from the file), generated images
// (full and refill uploads, the skip count, the kept level-0 copy), clones and the
// re-pointing of the owner's material properties.
#include "ProceduralTestSupport.h"

#include "Testing/LogCapture.h"

#include <cstring>

namespace {

using ProceduralTextureTest = ProceduralTest;

// Only choices 0 and 2 give a compressed format. Every other value tried here, including the
// out-of-range 7 and -1, falls back to RGBA32 instead of failing.
TEST(ProceduralTextureFormat, ChoicesMapToTextureFormats) {
    const struct {
        int choice;
        TextureFormat format;
    } cases[] = {{0, kTexFormatPVRTC_RGBA4}, {1, kTexFormatRGBA32}, {2, kTexFormatPVRTC_RGB4},
                 {3, kTexFormatRGBA32},      {7, kTexFormatRGBA32}, {-1, kTexFormatRGBA32}};
    for (const auto& c : cases)
        EXPECT_EQ(GetProceduralTextureFormat(c.choice), c.format) << c.choice;
}

// The texture is written with every field set to a telling value, then read into a second texture.
// Format choice 7 comes back as 0, so a bad choice that went through the file ends as PVRTC_RGBA4,
// while GetProceduralTextureFormat(7) called directly gives RGBA32.
TEST_F(ProceduralTextureTest, SerializedFormRoundTripsAndClampsTheFormatChoice) {
    ProceduralTexture* texture = MakeTexture(0x11, 7);
    texture->SetName("out");
    texture->SetSubstanceTextureUID(0x0000001100000022ull);
    texture->SetAlphaSource(3);
    texture->SetAlphaSourceUID(0x0000003300000044ull);
    texture->SetAlphaSourceIsGrayscale(false);
    texture->SetMipmaps(2);
    // Three bytes are not a multiple of four, so the stored array needs one byte of padding: 4 for
    // the count, 3 of data and 1 of pad make the 8 in the size sum below.
    texture->GetBakedData() = {1, 2, 3};
    texture->GetBakedParameters() = TextureParameters{4, 8, 1, kTexFormatRGBA32};
    const std::vector<uint8_t> bytes = Write(*texture);
    // Name (4 + 3 + pad), material reference (8), UID (8), two kinds (8), alpha UID (8), the
    // grey flag (4 with the pad), mip setting and format (8), sampler settings (16), baked
    // bytes (4 + 3 + pad), parameters (16), usage and colour space (8).
    ASSERT_EQ(bytes.size(), 8u + 8 + 8 + 8 + 8 + 4 + 8 + 16 + 8 + 16 + 8);
    uint64_t uid = 0;
    // The UID starts at offset 16, after the padded name (8 bytes) and the material reference (8
    // bytes). Adding or reordering a field before it moves this offset.
    std::memcpy(&uid, bytes.data() + 16, 8);
    EXPECT_EQ(uid, 0x0000001100000022ull);

    // The copy starts with a different UID and no baked data, so the matches below can only come
    // from the bytes that were read.
    ProceduralTexture* copy = MakeTexture(0);
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetSubstanceTextureUID(), 0x0000001100000022ull);
    EXPECT_EQ(copy->GetAlphaSource(), 3);
    EXPECT_EQ(copy->GetAlphaSourceUID(), 0x0000003300000044ull);
    EXPECT_FALSE(copy->GetAlphaSourceIsGrayscale());
    EXPECT_EQ(copy->GetMipmaps(), 2);
    EXPECT_EQ(copy->GetBakedData(), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(copy->GetBakedParameters().height, 8);
    EXPECT_EQ(copy->GetFormatChoice(), 0); // 7 is no choice
    // The texture format is derived from the choice, so it is checked only after UpdateFormat has
    // run on the corrected choice 0.
    copy->UpdateFormat();
    EXPECT_EQ(copy->GetTextureFormat(), kTexFormatPVRTC_RGBA4);
}

// Usage mode 3 is rewritten to 4 during the threaded part of loading. UpdateFormat makes the same
// change, which the linker's shuffle test relies on.
TEST_F(ProceduralTextureTest, LightmapUsageThreeBecomesFour) {
    ProceduralTexture* texture = MakeTexture(1);
    texture->SetUsageMode(3);
    texture->AwakeFromLoadThreaded();
    EXPECT_EQ(texture->GetUsageMode(), 4);
}

// MakeTexture alone already causes one upload. Tests that count later uploads must therefore clear
// the device's list first. The data size stays 0 by 0 although the device holds a 1 by 1 image,
// because the placeholder does not count as data.
TEST_F(ProceduralTextureTest, APlaceholderUntilSomethingArrives) {
    ProceduralTexture* texture = MakeTexture(1);
    ASSERT_EQ(Device().uploads.size(), 1u);
    const Upload2D& upload = Device().uploads[0];
    EXPECT_EQ(upload.width, 1);
    EXPECT_EQ(upload.height, 1);
    EXPECT_EQ(upload.format, kTexFormatARGB32);
    // ARGB32 stores alpha first, so the bytes read alpha 255, red 0, green 0, blue 255.
    EXPECT_EQ(upload.firstBytes, (std::vector<uint8_t>{0xFF, 0x00, 0x00, 0xFF})); // opaque blue
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kPlaceholder);
    EXPECT_EQ(texture->GetDataWidth(), 0);
    EXPECT_EQ(texture->GetDataHeight(), 0);
    EXPECT_TRUE(texture->HasMipMap()); // mip count 0 is not 1
}

TEST_F(ProceduralTextureTest, BakedDataUploadsOnce) {
    ProceduralTexture* texture = MakeTexture(1);
    // One level of 2 by 2 pixels at 4 bytes each is 16 bytes, exactly what the parameters on the
    // next line call for.
    texture->GetBakedData().assign(2 * 2 * 4, 7);
    texture->GetBakedParameters() = TextureParameters{2, 2, 1, kTexFormatRGBA32};
    Device().uploads.clear();
    Device().ClearCalls();
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_EQ(Device().uploads.size(), 1u);
    EXPECT_EQ(Device().uploads[0].dataSize, 16);
    EXPECT_EQ(Device().uploads[0].uploadFlags, 1u);
    EXPECT_EQ(Device().Count("DeleteTexture"), 1); // the placeholder goes
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kBaked);
    // The bytes are dropped once they are on the device, while the size stays known through
    // GetDataWidth. The second awake below therefore leaves the upload count at 1.
    EXPECT_TRUE(texture->GetBakedData().empty());
    EXPECT_EQ(texture->GetDataWidth(), 2);
    EXPECT_FALSE(texture->HasMipMap());
    texture->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(Device().uploads.size(), 1u);
}

// The parameters ask for 2 * 2 * 4 = 16 bytes and only 8 are there. The size check has to come
// before the device call, which would otherwise read past the end of the array.
TEST_F(ProceduralTextureTest, BakedDataShorterThanItsSizeIsRefused) {
    ProceduralTexture* texture = MakeTexture(1);
    texture->GetBakedData().assign(8, 7);
    texture->GetBakedParameters() = TextureParameters{2, 2, 1, kTexFormatRGBA32};
    Device().uploads.clear();
    EngineLogCapture log;
    texture->UploadBakedData();
    EXPECT_TRUE(Device().uploads.empty());
    EXPECT_EQ(log.CountExact("Procedural texture baked data does not match its size and format"),
              1);
    // A refused upload does not leave the state at kPlaceholder, which MakeTexture had set; it
    // ends at kNothingUploaded.
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kNothingUploaded);
}

TEST_F(ProceduralTextureTest, GeneratedImagesUploadFullThenRefill) {
    ProceduralTexture* texture = MakeTexture(1);
    // A full RGBA32 chain from 256 by 256 down to 1 by 1 has 9 levels and 87381 pixels, and 87381
    // * 4 = 349524 bytes.
    std::vector<uint8_t> pixels(349524, 9);
    // A level count of 0 in the image stands for the full chain, which is why 9 levels are
    // expected below.
    ProceduralOutputImage image{pixels.data(), 256, 256, 0};
    Device().uploads.clear();
    Device().ClearCalls();
    // The first image replaces the placeholder: the old texture is deleted and the upload carries
    // flag 1.
    texture->IntegrateOutput(image);
    ASSERT_EQ(Device().uploads.size(), 1u);
    EXPECT_EQ(Device().uploads[0].mipCount, 9);
    EXPECT_EQ(Device().uploads[0].dataSize, 349524);
    EXPECT_EQ(Device().uploads[0].uploadFlags, 1u);
    EXPECT_EQ(Device().Count("DeleteTexture"), 1);
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kGenerated);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->CountMipmaps(), 9);

    ProceduralOutputImage again{pixels.data(), 256, 256, 0};
    // An image of the same size refills the existing texture. The flag is 0 and the delete count
    // stays at 1, the one delete made for the placeholder.
    texture->IntegrateOutput(again);
    ASSERT_EQ(Device().uploads.size(), 2u);
    EXPECT_EQ(Device().uploads[1].uploadFlags, 0u);
    EXPECT_EQ(Device().Count("DeleteTexture"), 1);
}

// The number of top levels skipped is the smaller of the global limit and the level count less
// one, so at least one level is left to show. With a limit of 2, one level skips 0, two levels
// skip 1 and seven levels skip 2.
TEST_F(ProceduralTextureTest, TheSkipCountIsBoundByTheLevels) {
    // The limit is static and shared by all textures, so the old value is put back after the loop
    // for the tests that follow.
    const int saved = Texture::GetMasterTextureLimit();
    Texture::SetMasterTextureLimit(2, false);
    ProceduralTexture* texture = MakeTexture(1);
    // The buffer holds 32768 bytes, more than the 21844 that the largest case, a full 64 by 64
    // chain, needs.
    std::vector<uint8_t> pixels(64 * 64 * 4 * 2, 0);
    const struct {
        uint16_t size;
        uint8_t levels;
        int skip;
    } cases[] = {{64, 1, 0}, {64, 2, 1}, {64, 7, 2}};
    for (const auto& c : cases) {
        ProceduralOutputImage image{pixels.data(), c.size, c.size, c.levels};
        Device().uploads.clear();
        texture->IntegrateOutput(image);
        ASSERT_EQ(Device().uploads.size(), 1u);
        EXPECT_EQ(Device().uploads[0].skip, c.skip) << int(c.levels);
    }
    Texture::SetMasterTextureLimit(saved, false);
}

// With kKeepBakedCopy on the owner, an uncompressed output leaves its top level in the baked data,
// from which the texture can be uploaded again without a new render.
TEST_F(ProceduralTextureTest, AKeptCopyHoldsLevelZeroAsOneLevel) {
    SubstanceArchive* package = MakePackage({1}, {});
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material =
        MakeMaterial(package, {texture}, {}, ProceduralMaterial::kKeepBakedCopy);
    ASSERT_EQ(texture->GetOwner(), material);
    // Three levels take 64 + 16 + 4 = 84 bytes. Each byte holds its own index, so a kept copy of
    // 64 bytes ending in 63 is exactly level 0.
    std::vector<uint8_t> pixels(CalculateMipMapChainSize(4, 4, kTexFormatRGBA32, 3));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i);
    ProceduralOutputImage image{pixels.data(), 4, 4, 0};
    texture->IntegrateOutput(image);
    ASSERT_EQ(texture->GetBakedData().size(), 64u);
    EXPECT_EQ(texture->GetBakedData()[63], 63);
    EXPECT_EQ(texture->GetBakedParameters().mipLevels, 1);
    EXPECT_EQ(texture->GetBakedParameters().textureFormat, kTexFormatRGBA32);
    Device().uploads.clear();
    // This upload is fed from the kept copy, so it has one level where the generated image had
    // three.
    texture->UploadToGfxDevice();
    ASSERT_EQ(Device().uploads.size(), 1u);
    EXPECT_EQ(Device().uploads[0].mipCount, 1);

    // Compressed outputs are never kept.
    ProceduralTexture* compressed = MakeTexture(1, 0);
    // The owner is the same material that asks for copies, which leaves the compressed format as
    // the only reason why nothing is kept.
    compressed->SetOwnerIfNone(material);
    std::vector<uint8_t> blocks(CalculateMipMapChainSize(8, 8, kTexFormatPVRTC_RGBA4, 4));
    ProceduralOutputImage pvrtc{blocks.data(), 8, 8, 0};
    compressed->IntegrateOutput(pvrtc);
    EXPECT_TRUE(compressed->GetBakedData().empty());
}

int PropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// A clone copies the source's settings and name but not its pixels. Until its first image arrives
// it stays a placeholder, remembers the source's texture ID and carries kMustRefreshMaterial.
TEST_F(ProceduralTextureTest, ClonesShowThePlaceholderThenTakeTheSourcesProperties) {
    SubstanceArchive* package = MakePackage({5}, {});
    ProceduralTexture* source = MakeTexture(5, 2);
    source->SetName("diffuse");
    source->SetType(1);
    source->SetAlphaSource(2);
    source->SetAlphaSourceUID(0x0000000700000000ull);
    source->SetMipmaps(3);
    source->SetUsageMode(4);
    ProceduralMaterial* material = MakeMaterial(package, {source});
    ProceduralTexture* clone = Keep(ProceduralTexture::CloneForMaterial(*source, *material));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetOwner(), material);
    EXPECT_EQ(clone->GetSubstanceMaterial().GetInstanceID(), material->GetInstanceID());
    EXPECT_EQ(clone->GetSubstanceTextureUID(), source->GetSubstanceTextureUID());
    EXPECT_EQ(clone->GetAlphaSourceUID(), source->GetAlphaSourceUID());
    EXPECT_EQ(clone->GetMipmaps(), 3);
    EXPECT_EQ(clone->GetTextureFormat(), kTexFormatPVRTC_RGB4);
    EXPECT_EQ(clone->GetSourceTextureID(), source->GetTextureID());
    EXPECT_EQ(clone->GetUsageMode(), 4);
    EXPECT_STREQ(clone->GetName(), "diffuse");
    EXPECT_EQ(clone->GetUploadState(), ProceduralTexture::kPlaceholder);
    EXPECT_NE(clone->GetRuntimeFlags() & ProceduralTexture::kMustRefreshMaterial, 0u);

    // The material (a real material with two texture properties) shows the source in one.
    auto* shader = Keep(CreateObjectOfClass<Shader>(Shader::kClassID));
    shader->SetScript("Shader \"Test/Procedural\" { Properties { _MainTex (\"m\", 2D) = "
                      "\"white\" {} _BumpMap (\"b\", 2D) = \"bump\" {} } "
                      "SubShader { Pass { Color (1, 1, 1, 1) } } }");
    material->SetShader(shader);
    ProceduralTexture* other = MakeTexture(6);
    material->SetTexture(PropertyID("_MainTex"), source);
    // The second property holds an unrelated texture, to show that only a property showing the
    // source is re-pointed.
    material->SetTexture(PropertyID("_BumpMap"), other);
    std::vector<uint8_t> blocks(CalculateMipMapChainSize(8, 8, kTexFormatPVRTC_RGB4, 4));
    ProceduralOutputImage image{blocks.data(), 8, 8, 0};
    // The first image triggers the refresh: _MainTex moves from the source to the clone, _BumpMap
    // is left alone and the flag is cleared so that the work is not pending any more.
    clone->IntegrateOutput(image);
    EXPECT_EQ(material->GetTexture(PropertyID("_MainTex")), clone);
    EXPECT_EQ(material->GetTexture(PropertyID("_BumpMap")), other);
    EXPECT_EQ(clone->GetRuntimeFlags() & ProceduralTexture::kMustRefreshMaterial, 0u);
}

} // namespace
