// The image decoders on arbitrary bytes. The first byte picks the decoder: bit 0 clear, the
// PNG and JPEG loader into a 2D texture (under a small pixel limit, so that a header cannot
// ask for more memory than the fuzzer allows); bit 0 set, the software decompression of a
// compressed level, whose format and size come from the next five bytes. What decodes stays
// inside its destination.
#include "TextureFuzzSupport.h"

#include "Textures/Image.h"
#include "Textures/ImageCodecs.h"
#include "Textures/ImageDecompression.h"
#include "Textures/Texture2D.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The compressed formats the decompression knows, in a fixed order.
const TextureFormat kFormats[] = {
    kTexFormatDXT1,        kTexFormatDXT3,       kTexFormatDXT5,        kTexFormatPVRTC_RGB2,
    kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4, kTexFormatETC_RGB4,
    kTexFormatATC_RGB4,    kTexFormatATC_RGBA8,  kTexFormatEAC_R,       kTexFormatETC2_RGB,
    kTexFormatETC2_RGBA1,  kTexFormatETC2_RGBA8};
constexpr int kMaxEdge = 128;

std::vector<uint8_t> Gradient(int width, int height, int channels) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 37 + i / 7);
    return pixels;
}

std::vector<uint8_t> EncodeJPEG(int width, int height, bool colour) {
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(width);
    compress.image_height = static_cast<JDIMENSION>(height);
    compress.input_components = colour ? 3 : 1;
    compress.in_color_space = colour ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&compress);
    jpeg_start_compress(&compress, TRUE);
    const std::vector<uint8_t> pixels = Gradient(width, height, colour ? 3 : 1);
    while (compress.next_scanline < compress.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(
            pixels.data() + compress.next_scanline * static_cast<size_t>(width) * (colour ? 3 : 1));
        jpeg_write_scanlines(&compress, &row, 1);
    }
    jpeg_finish_compress(&compress);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compress);
    std::free(buffer);
    return bytes;
}

void WriteSeeds(const std::string& directory) {
    using texture_fuzz::WithMode;
    using texture_fuzz::WriteSeed;
    Image image(7, 5, kTexFormatARGB32);
    const std::vector<uint8_t> pixels = Gradient(7, 5, 4);
    std::memcpy(image.GetImageData(), pixels.data(), pixels.size());
    std::vector<uint8_t> png;
    if (Image::EncodeToPNG(image, png))
        WriteSeed(directory, "png-argb", WithMode(0, png));
    WriteSeed(directory, "jpeg-colour", WithMode(0, EncodeJPEG(9, 6, true)));
    WriteSeed(directory, "jpeg-grey", WithMode(0, EncodeJPEG(8, 8, false)));
    for (uint8_t index : {0, 2, 6, 7, 11, 12, 13}) {
        // Format index, width and height (16 bits each), then one 8 x 8 level of bytes.
        std::vector<uint8_t> level = {index, 8, 0, 8, 0};
        const std::vector<uint8_t> blocks = Gradient(8, 8, 1);
        level.insert(level.end(), blocks.begin(), blocks.end());
        WriteSeed(directory, "level-" + std::to_string(index), WithMode(1, level));
    }
}

void FuzzDecompression(const uint8_t* data, size_t size) {
    if (size < 5)
        return;
    const TextureFormat format = kFormats[data[0] % std::size(kFormats)];
    const int width = 1 + (data[1] | data[2] << 8) % kMaxEdge;
    const int height = 1 + (data[3] | data[4] << 8) % kMaxEdge;
    // The destination covers whole blocks; a guard word after it must stay untouched.
    const int destinationWidth = (width + 7) & ~7;
    const int destinationHeight = (height + 7) & ~7;
    std::vector<uint32_t> destination(static_cast<size_t>(destinationWidth) * destinationHeight +
                                      1);
    destination.back() = 0xA5A5A5A5u;
    // The pixel reads' entry reaches every family's decoder; the devices' entry refuses some.
    DecodeCompressedTextureLevel(format, width, height, data + 5, size - 5, destinationWidth,
                                 destinationHeight, destination.data());
    DecompressNativeTextureFormat(format, width, height, data + 5, size - 5, destinationWidth,
                                  destinationHeight, destination.data());
    if (destination.back() != 0xA5A5A5A5u)
        std::abort();
}

void FuzzCodecs(const uint8_t* data, size_t size) {
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    ImageDecoderUsed used = ImageDecoderUsed::kNone;
    if (!LoadMemoryBufferIntoTexture(*texture, data, size, false, (size & 1) != 0, &used))
        std::abort(); // the fallback answers true
    if (used == ImageDecoderUsed::kNone)
        std::abort();
    DestroySingleObject(texture);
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
    SetImageDecodePixelLimit(512 * 512);
    if (size == 0)
        return 0;
    if ((data[0] & 1) != 0)
        FuzzDecompression(data + 1, size - 1);
    else
        FuzzCodecs(data + 1, size - 1);
    return 0;
}
