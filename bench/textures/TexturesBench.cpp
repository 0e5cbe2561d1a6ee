/*
 * Times half-float conversion, compressed texture decoding, image blits, and PNG and JPEG coding.
 * Several of these have a counterpart doing the same job with F16C instructions, libsquish,
 * pixman, libpng or the JPEG library, and such pairs must keep the same input and sizes to be
 * comparable. Inputs come from fixed seeds, constant fills or one generated picture, and are
 * prepared before the timed loop. The conversions, decoders and blits report items per second,
 * counting values or output pixels; the PNG and JPEG ones report time per picture. The libsquish
 * and pixman parts are compiled only when their macros are set.
 */
#include "Textures/HalfFloat.h"
#include "Textures/Image.h"
#include "Textures/ImageCodecs.h"
#include "Textures/ImageDecompression.h"

#include <benchmark/benchmark.h>
#include <immintrin.h>
#include <png.h>
// After <cstdio>: the JPEG library's header uses FILE.
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#if TARNWICK_BENCH_PIXMAN
#include <pixman.h>
#endif
#if TARNWICK_BENCH_SQUISH
#include <squish.h>
#endif

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

// The fixed seed gives both float-to-half benchmarks the same values. They stay within 1000 of
// zero, far below the largest finite half, 65504, so overflow to infinity is not part of what is
// timed.
std::vector<float> RandomFloats(size_t n) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
    std::vector<float> v(n);
    for (float& f : v)
        f = d(random);
    return v;
}

void BM_FloatToHalf(benchmark::State& state) {
    const std::vector<float> in = RandomFloats(1 << 16);
    std::vector<uint16_t> out(in.size());
    for (auto _ : state) {
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = FloatToHalf(in[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_FloatToHalf);

// The attribute enables F16C for this function alone, so the rest of the file builds without it.
// The processor that runs it must have these instructions.
__attribute__((target("f16c"))) void BM_FloatToHalfF16C(benchmark::State& state) {
    const std::vector<float> in = RandomFloats(1 << 16);
    std::vector<uint16_t> out(in.size());
    for (auto _ : state) {
        // Each value goes through the vector instruction alone, in the lowest lane, to match the
        // scalar function's one call per value. Rounding mode 0 is to nearest, and the cast keeps
        // the low 16 bits: 1.0f gives 0x3C00.
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = static_cast<uint16_t>(_mm_cvtsi128_si32(_mm_cvtps_ph(_mm_set_ss(in[i]), 0)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}
BENCHMARK(BM_FloatToHalfF16C);

void BM_HalfToFloat(benchmark::State& state) {
    std::vector<float> out(65536);
    for (auto _ : state) {
        // Every 16-bit pattern is converted once, subnormals, infinities and NaNs included. The
        // counter is wider than 16 bits because a uint16_t would wrap to 0 and never reach 65536.
        for (uint32_t h = 0; h < 65536; ++h)
            out[h] = HalfToFloat(static_cast<uint16_t>(h));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_HalfToFloat);

__attribute__((target("f16c"))) void BM_HalfToFloatF16C(benchmark::State& state) {
    std::vector<float> out(65536);
    for (auto _ : state) {
        // The integer lands in the low lanes with the rest zero. The instruction converts four
        // halves, and only the first result is read.
        for (uint32_t h = 0; h < 65536; ++h)
            out[h] = _mm_cvtss_f32(_mm_cvtph_ps(_mm_cvtsi32_si128(static_cast<int>(h))));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 65536);
}
BENCHMARK(BM_HalfToFloatF16C);

// Shared body of the three decoder benchmarks. It fills one 1024 x 1024 level with seeded random
// bytes, so that the blocks vary in their modes and endpoints, and decodes it at full size into
// one 32-bit value per pixel.
void Decode(benchmark::State& state, TextureFormat format) {
    const int size = 1024;
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageSize(size, size, format)));
    std::mt19937 random(3);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    std::vector<uint32_t> out(static_cast<size_t>(size) * size);
    for (auto _ : state) {
        DecodeCompressedTextureLevel(format, size, size, data.data(), data.size(), size, size,
                                     out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
void BM_DecodeDXT5(benchmark::State& state) {
    Decode(state, kTexFormatDXT5);
}
void BM_DecodeETC2RGBA8(benchmark::State& state) {
    Decode(state, kTexFormatETC2_RGBA8);
}
void BM_DecodePVRTC4(benchmark::State& state) {
    Decode(state, kTexFormatPVRTC_RGBA4);
}
BENCHMARK(BM_DecodeDXT5);
BENCHMARK(BM_DecodeETC2RGBA8);
BENCHMARK(BM_DecodePVRTC4);

void BM_BilinearHalve(benchmark::State& state) {
    Image src(2048, 2048, kTexFormatRGBA32);
    std::memset(src.GetImageData(), 0x5A, 2048 * 2048 * 4);
    Image dst(1024, 1024, kTexFormatRGBA32);
    for (auto _ : state) {
        dst.BlitImage(src, ImageReference::BLIT_BILINEAR_SCALE);
        benchmark::DoNotOptimize(dst.GetImageData());
    }
    // Counts destination pixels, a quarter of the source's, as the pixman version does.
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_BilinearHalve);

// Source and destination have the same size and differ only in channel order, so the blit is a
// pure reordering. Every byte is 0x5A, so the output would look the same in any order: this
// measures speed and cannot show a wrong conversion.
void BM_ConvertRGBA32ToARGB32(benchmark::State& state) {
    Image src(2048, 2048, kTexFormatRGBA32);
    std::memset(src.GetImageData(), 0x5A, 2048 * 2048 * 4);
    Image dst(2048, 2048, kTexFormatARGB32);
    for (auto _ : state) {
        dst.BlitImage(src, ImageReference::BLIT_COPY);
        benchmark::DoNotOptimize(dst.GetImageData());
    }
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(BM_ConvertRGBA32ToARGB32);

#if TARNWICK_BENCH_SQUISH
// The same random DXT5 level through libsquish (RGBA out, as ours).
void BM_DecodeDXT5Squish(benchmark::State& state) {
    const int size = 1024;
    std::vector<uint8_t> data(static_cast<size_t>(CalculateImageSize(size, size, kTexFormatDXT5)));
    // Size, seed and fill must stay as in Decode, or the two decoders would read different levels.
    std::mt19937 random(3);
    for (uint8_t& b : data)
        b = static_cast<uint8_t>(random());
    std::vector<uint8_t> out(static_cast<size_t>(size) * size * 4);
    for (auto _ : state) {
        squish::DecompressImage(out.data(), size, size, data.data(), squish::kDxt5);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_DecodeDXT5Squish);
#endif

#if TARNWICK_BENCH_PIXMAN
// Bytes R, G, B, A in memory are pixman's a8b8g8r8 on a little-endian machine; A, R, G, B
// bytes are b8g8r8a8.
void BM_BilinearHalvePixman(benchmark::State& state) {
    // The same 0x5A bytes as in BM_BilinearHalve.
    std::vector<uint32_t> src(2048 * 2048, 0x5A5A5A5Au), dst(1024 * 1024);
    // Pixman works directly on the vectors' memory and does not own it, so the vectors must
    // outlive both images. The last argument is the row stride in bytes.
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, 2048, 2048, src.data(), 2048 * 4);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, 1024, 1024, dst.data(), 1024 * 4);
    pixman_transform_t scale;
    // A pixman transform maps destination coordinates to source ones, so halving takes a scale of
    // 2: destination column 100 samples near source column 200.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    pixman_image_set_transform(from, &scale);
    pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        // PIXMAN_OP_SRC overwrites the destination without blending, so the alpha of 0x5A does not
        // mix in earlier output.
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, 1024, 1024);
        benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(BM_BilinearHalvePixman);

void BM_ConvertRGBA32ToARGB32Pixman(benchmark::State& state) {
    std::vector<uint32_t> src(2048 * 2048, 0x5A5A5A5Au), dst(2048 * 2048);
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, 2048, 2048, src.data(), 2048 * 4);
    // Only the format differs from the source; without a transform or filter the composite just
    // reorders channels.
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_b8g8r8a8, 2048, 2048, dst.data(), 2048 * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, 2048, 2048);
        benchmark::DoNotOptimize(dst.data());
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    state.SetItemsProcessed(state.iterations() * 2048 * 2048);
}
BENCHMARK(BM_ConvertRGBA32ToARGB32Pixman);
#endif

// A generated 2048 x 1536 picture with smooth gradients (compressible like a photograph).
std::unique_ptr<Image> MakePicture() {
    auto image = std::make_unique<Image>(2048, 1536, kTexFormatARGB32);
    for (int y = 0; y < 1536; ++y)
        for (int x = 0; x < 2048; ++x) {
            // Bytes are in the order A, R, G, B. The divisors keep each gradient within a byte
            // with no wrap: 2047 / 8, 1535 / 6 and (2047 + 1535) / 14 all come to 255. Changing
            // the picture's size means changing them too.
            uint8_t* p = image->GetRowPtr(y) + x * 4;
            p[0] = 255;
            p[1] = static_cast<uint8_t>(x / 8);
            p[2] = static_cast<uint8_t>(y / 6);
            p[3] = static_cast<uint8_t>((x + y) / 14);
        }
    return image;
}

void BM_PngEncode(benchmark::State& state) {
    const std::unique_ptr<Image> picture = MakePicture();
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        Image::EncodeToPNG(*picture, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_PngEncode)->Unit(benchmark::kMillisecond);

// The least a loader needs to decode into: InitDecodeTarget reshapes the image to the size and
// format passed in, and GetDecodeImage then gives access to its pixels. The getters read the image
// itself, so they follow each reshape.
class ImageTarget : public ImageDecodeTarget {
public:
    Image image;
    int GetDataWidth() const override { return image.GetWidth(); }
    int GetDataHeight() const override { return image.GetHeight(); }
    TextureFormat GetTextureFormat() const override { return image.GetFormat(); }
    bool HasMipMap() const override { return false; }
    // The unnamed last argument is ignored, and HasMipMap reports false whatever was passed.
    bool InitDecodeTarget(int w, int h, TextureFormat f, bool) override {
        image.ReformatImage(w, h, f);
        return true;
    }
    ImageReference GetDecodeImage() override { return image; }
    void MakeNoLongerReadable() override {}
    void UpdateImageData() override {}
};

void BM_PngDecode(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    Image::EncodeToPNG(*MakePicture(), bytes);
    // The target outlives the loop, so after the first iteration its image already has the
    // picture's size.
    ImageTarget target;
    for (auto _ : state) {
        LoadPNGIntoTexture(target, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.image.GetImageData());
    }
}
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);

void BM_PngDecodeLibpngAlone(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    Image::EncodeToPNG(*MakePicture(), bytes);
    std::vector<uint8_t> out(2048 * 1536 * 4);
    for (auto _ : state) {
        // The read state belongs to one decode and is released by the finishing call, so each
        // iteration starts from a zeroed structure with the version set.
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, bytes.data(), bytes.size());
        // Must come between the two calls: beginning the read fills in the file's own format, and
        // this replaces it with the layout wanted in the output. The stride of 0 below means
        // tightly packed rows.
        image.format = PNG_FORMAT_ARGB;
        png_image_finish_read(&image, nullptr, out.data(), 0, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PngDecodeLibpngAlone)->Unit(benchmark::kMillisecond);

// The picture as a colour JPEG of quality 90, written by the JPEG library.
std::vector<uint8_t> PictureJPEG() {
    const std::unique_ptr<Image> picture = MakePicture();
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the object is created, since creation can
    // already report errors.
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output itself and may move it as it
    // grows. Both variables are final only after jpeg_finish_compress, and the caller frees the
    // buffer.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = 2048;
    compress.image_height = 1536;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so they follow it, and they reset the
    // quality, so that is set afterwards.
    jpeg_set_defaults(&compress);
    jpeg_set_quality(&compress, 90, TRUE);
    jpeg_start_compress(&compress, TRUE);
    std::vector<uint8_t> row(2048 * 3);
    // Writing a row advances next_scanline, which ends the loop.
    while (compress.next_scanline < compress.image_height) {
        const uint8_t* argb = picture->GetRowPtr(static_cast<int>(compress.next_scanline));
        // Drops the alpha byte: bytes 1 to 3 of each ARGB pixel become the RGB triple.
        for (int x = 0; x < 2048; ++x)
            std::memcpy(&row[x * 3], argb + x * 4 + 1, 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&compress, rows, 1);
    }
    jpeg_finish_compress(&compress);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    jpeg_destroy_compress(&compress);
    std::free(buffer);
    return bytes;
}

void BM_JpegDecode(benchmark::State& state) {
    const std::vector<uint8_t> bytes = PictureJPEG();
    ImageTarget target;
    for (auto _ : state) {
        LoadJPEGIntoTexture(target, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(target.image.GetImageData());
    }
}
BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);

void BM_JpegDecodeLibjpegAlone(benchmark::State& state) {
    const std::vector<uint8_t> bytes = PictureJPEG();
    std::vector<uint8_t> out(2048 * 1536 * 3);
    for (auto _ : state) {
        // The decoder is created and destroyed inside the loop, so its set-up is part of the time.
        jpeg_decompress_struct decompress{};
        jpeg_error_mgr errors{};
        decompress.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompress);
        jpeg_mem_src(&decompress, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&decompress, TRUE);
        jpeg_start_decompress(&decompress);
        while (decompress.output_scanline < decompress.output_height) {
            // Decodes straight into place with no row copy: row 10 starts at byte 10 * 2048 * 3 =
            // 61,440. The buffer fits three components per pixel, the default output for a colour
            // JPEG.
            JSAMPROW rows[1] = {out.data() + decompress.output_scanline * 2048 * 3};
            jpeg_read_scanlines(&decompress, rows, 1);
        }
        jpeg_finish_decompress(&decompress);
        jpeg_destroy_decompress(&decompress);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JpegDecodeLibjpegAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
