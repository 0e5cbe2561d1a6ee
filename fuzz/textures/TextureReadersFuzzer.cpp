// The serialized forms of the textures on arbitrary bytes. The first byte picks the class
// (2D texture, cubemap, 3D texture, procedural texture, procedural material); the rest is
// the object's stream, read as the persistent manager reads it. What a read gives is written
// back, and a second read of that writes the same bytes again; then the object is awoken
// (uploaded to the headless device).
#include "TextureFuzzSupport.h"

#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Textures/Texture2D.h"

#include <cstdlib>
#include <cstring>

namespace {

const int kClasses[] = {ClassID_Texture2D, ClassID_Cubemap, ClassID_Texture3D,
                        ClassID_ProceduralTexture, ClassID_ProceduralMaterial};

Object* Make(int classID) {
    return CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

std::vector<uint8_t> Write(Object& object) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    object.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(Object& object, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    object.TransferRead(read);
    read.GetCachedReader().End();
}

void WriteSeeds(const std::string& directory) {
    using texture_fuzz::WithMode;
    using texture_fuzz::WriteSeed;
    auto* plain = static_cast<Texture2D*>(Make(ClassID_Texture2D));
    plain->SetName("seed");
    plain->InitTexture(4, 4, kTexFormatRGBA32, Texture2D::kMipmapMask, 1);
    WriteSeed(directory, "texture2d", WithMode(0, Write(*plain)));
    // Compressed levels of sizes that are not powers of two, uploaded as padded copies on the
    // headless device (no NPOT support): 4x4 blocks, ASTC's 5x5 blocks, and an ATF format,
    // whose images hold no bytes (its block copy once overran both buffers).
    const struct {
        const char* name;
        TextureFormat format;
    } compressed[] = {{"texture2d-dxt5-npot", kTexFormatDXT5},
                      {"texture2d-astc5-npot", kTexFormatASTC_RGBA_5x5},
                      {"texture2d-atf-npot", kTexFormatATF_RGB_DXT1}};
    for (const auto& level : compressed) {
        auto* texture = static_cast<Texture2D*>(Make(ClassID_Texture2D));
        texture->InitTexture(13, 6, level.format, Texture2D::kMipmapMask, 1);
        if (texture->GetCompleteImageSize() > 0)
            std::memset(texture->GetRawImageData(), 0x5C,
                        static_cast<size_t>(texture->GetCompleteImageSize()));
        WriteSeed(directory, level.name, WithMode(0, Write(*texture)));
    }
    auto* cube = static_cast<Cubemap*>(Make(ClassID_Cubemap));
    cube->InitTexture(4, 4, kTexFormatRGB24, 0, 6);
    WriteSeed(directory, "cubemap", WithMode(1, Write(*cube)));
    auto* volume = static_cast<Texture3D*>(Make(ClassID_Texture3D));
    volume->InitTexture(2, 2, 2, kTexFormatAlpha8, true);
    WriteSeed(directory, "texture3d", WithMode(2, Write(*volume)));
    auto* procedural = static_cast<ProceduralTexture*>(Make(ClassID_ProceduralTexture));
    procedural->GetBakedData().assign(16, 9);
    procedural->GetBakedParameters() = TextureParameters{2, 2, 1, kTexFormatRGBA32};
    WriteSeed(directory, "procedural-texture", WithMode(3, Write(*procedural)));
    auto* material = static_cast<ProceduralMaterial*>(Make(ClassID_ProceduralMaterial));
    SubstanceInput input;
    input.name = "$randomseed";
    input.componentLabels = {"seed"};
    input.alteredTexturesUID = {1, 2};
    input.enumValues = {{3, "three"}};
    material->GetInputs().push_back(input);
    material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(procedural));
    WriteSeed(directory, "procedural-material", WithMode(4, Write(*material)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        texture_fuzz::StartEngineOnce();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    texture_fuzz::StartEngineOnce();
    if (size == 0)
        return 0;
    const int classID = kClasses[data[0] % std::size(kClasses)];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    Object* object = Make(classID);
    Read(*object, bytes);
    const std::vector<uint8_t> written = Write(*object);
    Object* again = Make(classID);
    Read(*again, written);
    if (Write(*again) != written)
        std::abort();
    DestroySingleObject(again);
    // Procedural materials resolve references to objects of other files when they awake;
    // here there are none, so they are only read and written.
    if (classID != ClassID_ProceduralMaterial)
        object->AwakeFromLoad(kDidLoadFromDisk);
    DestroySingleObject(object);
    return 0;
}
