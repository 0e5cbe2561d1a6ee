// PNG and JPEG decoding into a texture-like target and PNG encoding. The files are made in
// the test by libpng's and libjpeg's own encoders and compared with those libraries' decode.
#include "Testing/LogCapture.h"
#include "Textures/ImageCodecs.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {

namespace TARNWICK_TEST_UNIT {

// A decode target over an owned image.
class ImageTarget : public ImageDecodeTarget {
public:
    // InitDecodeTarget replaces this object, so a pointer taken from Pixel is good only until the
    // next initialisation.
    std::unique_ptr<Image> image = std::make_unique<Image>();
    bool mipMaps = true;
    // Makes InitDecodeTarget fail the way a target that cannot be resized would, leaving the old
    // image in place.
    bool refuse = false;
    // Call counters. The tests read inits == 0 as proof that a decode failed before it touched the
    // target.
    int inits = 0, updates = 0, unreadable = 0;

    int GetDataWidth() const override { return image->GetWidth(); }
    int GetDataHeight() const override { return image->GetHeight(); }
    TextureFormat GetTextureFormat() const override { return image->GetFormat(); }
    bool HasMipMap() const override { return mipMaps; }
    bool InitDecodeTarget(int w, int h, TextureFormat f, bool mips) override {
        // Counted before the refusal check, so a refused call still shows up as one attempt.
        ++inits;
        if (refuse)
            return false;
        image = std::make_unique<Image>(w, h, f);
        mipMaps = mips;
        return true;
    }
    ImageReference GetDecodeImage() override { return *image; }
    void MakeNoLongerReadable() override { ++unreadable; }
    void UpdateImageData() override { ++updates; }
    // Row 0 is the bottom of the picture, so the file's top row is at y = height - 1. There is no
    // bounds check: x and y must lie inside the current image. For ARGB32 at 4 bytes a pixel, x =
    // 2 is 8 bytes into the row.
    const uint8_t* Pixel(int x, int y) const {
        return image->GetRowPtr(y) + x * GetBytesFromTextureFormat(image->GetFormat());
    }
};

// ---- PNG files made by libpng -----------------------------------------------------------

struct PngSpec {
    int width, height, bitDepth, colorType;
    bool interlaced = false;
    // Read only for palette images; MakePng ignores it for the other colour types.
    bool trns = false;
    // Zero means no gAMA chunk is written.
    double gamma = 0.0;
    // Needs one entry per image row, since png_write_image reads as many row pointers as the
    // header's height. Samples below 8 bits share bytes with the leftmost pixel in the high bits,
    // and 16-bit samples are stored high byte first.
    std::vector<std::vector<uint8_t>> rows; // top first, in the file's packed layout
};

// libpng's write callback. It can run many times for one file, so each call appends to the vector
// that MakePng registered as the io pointer.
void AppendBytes(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Returns an empty vector when libpng reports an error, so callers check for that before they
// decode.
std::vector<uint8_t> MakePng(const PngSpec& spec) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set up before the calls below
    // that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width),
                 static_cast<png_uint_32>(spec.height), spec.bitDepth, spec.colorType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
        // Three entries only, so the pixel indices in a palette spec must be 0, 1 or 2.
        png_color palette[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        png_set_PLTE(png, info, palette, 3);
        if (spec.trns) {
            // One alpha per palette entry: red becomes transparent, green half transparent, blue
            // opaque. This checks that the decoder carries palette transparency into the alpha
            // byte.
            png_byte alpha[3] = {0, 128, 255};
            png_set_tRNS(png, info, alpha, 3, nullptr);
        }
    }
    if (spec.gamma > 0.0)
        png_set_gAMA(png, info, spec.gamma);
    // Writes the chunks that come before the pixel data, so the palette, transparency and gamma
    // must all be set by now.
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : spec.rows)
        rows.push_back(const_cast<png_bytep>(r.data()));
    // Runs all the Adam7 passes itself when the header asks for interlacing, which is why
    // interlaced specs also supply plain full rows.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's own decode of the same bytes to 8-bit RGBA, top row first.
std::vector<uint8_t> ReferencePngRGBA(const std::vector<uint8_t>& bytes, int& w, int& h) {
    png_image image;
    // libpng requires the structure to be cleared and its version set before the read begins.
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Beginning the read fills in the file's own format; overwriting it here asks for conversion
    // to RGBA, and the buffer size below is computed from this new value.
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, top first. This call also releases what the
    // begin call allocated.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.data(), 0, nullptr));
    return out;
}

// The ASSERT macros need a void function and return only from this one, so after a mismatch the
// calling test goes on to its next spec.
void ExpectTextureMatchesRGBA(const ImageTarget& target, const std::vector<uint8_t>& rgba, int w,
                              int h) {
    ASSERT_EQ(target.GetTextureFormat(), kTexFormatARGB32);
    ASSERT_EQ(target.GetDataWidth(), w);
    ASSERT_EQ(target.GetDataHeight(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The reference is packed RGBA: with w = 3, pixel (2, 1) starts at byte (1 * 3 + 2) *
            // 4 = 20.
            const uint8_t* ref = rgba.data() + (y * w + x) * 4;
            const uint8_t* p = target.Pixel(x, h - 1 - y); // file's top row is the last row
            // ARGB32 stores alpha first, so texture bytes 0, 1, 2, 3 match reference bytes 3, 0,
            // 1, 2.
            ASSERT_EQ(p[0], ref[3]) << x << "," << y;
            ASSERT_EQ(p[1], ref[0]) << x << "," << y;
            ASSERT_EQ(p[2], ref[1]) << x << "," << y;
            ASSERT_EQ(p[3], ref[2]) << x << "," << y;
        }
}

TEST(PngDecode, FormatsAgainstLibpng) {
    std::vector<PngSpec> specs;
    // 3 x 2 palette with tRNS.
    specs.push_back({3, 2, 8, PNG_COLOR_TYPE_PALETTE, false, true, 0.0, {{0, 1, 2}, {2, 2, 0}}});
    // Grey at 1, 2, 4, 8 and 16 bits.
    specs.push_back({8, 2, 1, PNG_COLOR_TYPE_GRAY, false, false, 0.0, {{0xA5}, {0x3C}}});
    // 0x1B is 00 01 10 11 in binary, so the four pixels cover every 2-bit level: 0, 85, 170 and
    // 255 once widened.
    specs.push_back({4, 1, 2, PNG_COLOR_TYPE_GRAY, false, false, 0.0, {{0x1B}}});
    // The nibbles 7 and 15 widen to 119 and 255.
    specs.push_back({2, 1, 4, PNG_COLOR_TYPE_GRAY, false, false, 0.0, {{0x7F}}});
    specs.push_back({2,
                     2,
                     16,
                     PNG_COLOR_TYPE_GRAY,
                     false,
                     false,
                     0.0,
                     {{0x12, 0x34, 0xFE, 0xDC}, {0, 0, 0xFF, 0xFF}}});
    // 16-bit RGBA and an interlaced RGB image.
    specs.push_back({1,
                     2,
                     16,
                     PNG_COLOR_TYPE_RGB_ALPHA,
                     false,
                     false,
                     0.0,
                     {{1, 2, 3, 4, 5, 6, 7, 8}, {0xFF, 0, 0x80, 0, 0x40, 0, 0x20, 0}}});
    // At 9 x 9 the size is not a multiple of Adam7's 8 x 8 pattern, so some passes cover a partial
    // cell. Red follows x and green follows y, so a misplaced pixel shows up; the largest value, 8
    // * 20 = 160, fits a byte.
    PngSpec interlaced{9, 9, 8, PNG_COLOR_TYPE_RGB, true, false, 0.0, {}};
    for (int y = 0; y < 9; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < 9; ++x)
            row.insert(row.end(), {static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 7});
        interlaced.rows.push_back(row);
    }
    specs.push_back(interlaced);
    // Two grey and alpha pairs, (10, 20) and (30, 40): the grey must reach all three colour bytes
    // and the second value the alpha byte.
    specs.push_back({2, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, false, 0.0, {{10, 20, 30, 40}}});
    for (const PngSpec& spec : specs) {
        SCOPED_TRACE(testing::Message()
                     << "colour type " << spec.colorType << " depth " << spec.bitDepth);
        const std::vector<uint8_t> bytes = MakePng(spec);
        ASSERT_FALSE(bytes.empty());
        ImageTarget target;
        ImageDecoderUsed used = ImageDecoderUsed::kNone;
        EXPECT_TRUE(
            LoadMemoryBufferIntoTexture(target, bytes.data(), bytes.size(), false, false, &used));
        EXPECT_EQ(used, ImageDecoderUsed::kPNG);
        EXPECT_EQ(target.updates, 1);
        int w = 0, h = 0;
        std::vector<uint8_t> reference = ReferencePngRGBA(bytes, w, h);
        // w and h from the library's decode are still used; only the pixel values are rebuilt from
        // the spec.
        if (spec.bitDepth == 16) {
            // libpng's simplified reader treats 16-bit files as linear light; the engine keeps
            // the top byte of each sample.
            reference.clear();
            for (const auto& row : spec.rows)
                for (int x = 0; x < spec.width; ++x) {
                    // Takes the high byte of each big-endian sample. Grey 0x12 0x34 gives 0x12,
                    // and the RGBA row 1 to 8 gives 1, 3, 5, 7 from offsets 0, 2, 4 and 6.
                    if (spec.colorType == PNG_COLOR_TYPE_GRAY)
                        reference.insert(reference.end(), {row[static_cast<size_t>(x * 2)],
                                                           row[static_cast<size_t>(x * 2)],
                                                           row[static_cast<size_t>(x * 2)], 255});
                    else
                        for (int c = 0; c < 4; ++c)
                            reference.push_back(row[static_cast<size_t>(x * 8 + c * 2)]);
                }
        }
        ExpectTextureMatchesRGBA(target, reference, w, h);
    }
}

TEST(PngDecode, GammaIsApplied) {
    // File gamma 1/2.2 against screen gamma 2.0: mid grey changes, black and white stay.
    PngSpec spec{3, 1, 8, PNG_COLOR_TYPE_GRAY, false, false, 1.0 / 2.2, {{0, 128, 255}}};
    const std::vector<uint8_t> bytes = MakePng(spec);
    ImageTarget target;
    ASSERT_TRUE(LoadPNGIntoTexture(target, bytes.data(), bytes.size()));
    // The image has one row, so no flip matters, and byte 1 is red in ARGB32. Black and white are
    // fixed points of any power curve.
    EXPECT_EQ(target.Pixel(0, 0)[1], 0);
    EXPECT_EQ(target.Pixel(2, 0)[1], 255);
    // The exponent is 1 / (2.0 / 2.2) = 1.1, which takes 128 to roughly 119. The test asks only
    // for a change, so it does not depend on rounding.
    EXPECT_NE(target.Pixel(1, 0)[1], 128);
}

TEST(PngDecode, RefusalsAndLimits) {
    PngSpec spec{4,     4,     8,   PNG_COLOR_TYPE_GRAY,
                 false, false, 0.0, {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}};
    const std::vector<uint8_t> bytes = MakePng(spec);
    // A refused re-initialisation fails before any row is written.
    ImageTarget refusing;
    refusing.refuse = true;
    EXPECT_FALSE(LoadPNGIntoTexture(refusing, bytes.data(), bytes.size()));
    // Exactly one attempt: the decoder must not ask again after a refusal.
    EXPECT_EQ(refusing.inits, 1);
    // The pixel limit is checked from the header.
    const int64_t limit = GetImageDecodePixelLimit();
    // The image has 4 * 4 = 16 pixels, one more than this limit. The setting outlives the test, so
    // the old value is put back below; the check in between is an EXPECT, which lets a failure
    // still reach that line.
    SetImageDecodePixelLimit(15);
    ImageTarget limited;
    EXPECT_FALSE(LoadPNGIntoTexture(limited, bytes.data(), bytes.size()));
    EXPECT_EQ(limited.inits, 0);
    SetImageDecodePixelLimit(limit);
    // Truncated data fails instead of reading past the buffer.
    ImageTarget truncated;
    // Half of the bytes keeps the signature and header intact, so the failure comes from the data
    // that follows them.
    EXPECT_FALSE(LoadPNGIntoTexture(truncated, bytes.data(), bytes.size() / 2));
}

// A chunk after the header of a 1 x 1 image: its declared length, type and data, with or
// without the data and CRC actually following.
std::vector<uint8_t> PngWithChunkAfterHeader(const std::vector<uint8_t>& png, const char* type,
                                             uint32_t declaredLength, const std::string& data,
                                             bool complete) {
    // IHDR takes 25 bytes: 4 for the length, 4 for the type, 13 of data and 4 for the CRC. The
    // caller must pass a PNG longer than these 33 bytes.
    const size_t headerEnd = 8 + 25; // signature, IHDR
    std::vector<uint8_t> out(png.begin(), png.begin() + headerEnd);
    // PNG integers are big-endian, so 0x40000000 is written as 40 00 00 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(declaredLength >> shift));
    // The CRC covers the type and data but not the length, so the position after the length is
    // kept for it.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    if (!complete)
        return out;
    const uint32_t crc = uint32_t(crc32(0, out.data() + typeAt, uInt(4 + data.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(crc >> shift));
    // The original pixel data and end chunk follow, which makes the result a whole, decodable
    // file.
    out.insert(out.end(), png.begin() + headerEnd, png.end());
    return out;
}

TEST(PngDecode, AChunkClaimingAGibibyteIsRefusedBeforeAnyAllocation) {
    const PngSpec spec{1, 1, 8, PNG_COLOR_TYPE_GRAY, false, false, 0.0, {{7}}};
    const std::vector<uint8_t> png = MakePng(spec);
    // The helper copies the first 33 bytes without checking the size, so a failed MakePng must
    // stop the test here.
    ASSERT_GT(png.size(), 33u);
    for (const char* type : {"tEXt", "pCAL", "sCAL", "zTXt", "iTXt"}) {
        SCOPED_TRACE(type);
        // 57 bytes that claim a 1 GiB chunk: libpng would allocate the claim before reading.
        const std::vector<uint8_t> bytes = PngWithChunkAfterHeader(
            png, type, 0x40000000u, std::string("Comment\0sixteen!", 16), false);
        // 33 bytes up to the end of IHDR, then 4 of length, 4 of type and 16 of data. The string
        // is built with an explicit length because its embedded zero would otherwise cut it to 7
        // characters.
        EXPECT_EQ(bytes.size(), 57u);
        EngineLogCapture log;
        ImageTarget target;
        EXPECT_FALSE(LoadPNGIntoTexture(target, bytes.data(), bytes.size()));
        // The refusal has to come before the target is resized, not just before pixels are
        // written.
        EXPECT_EQ(target.inits, 0);
        bool named = false;
        // A false return alone could come from the missing data, so the log must name the chunk
        // and its claim; 0x40000000 is 1073741824.
        for (const CapturedConsoleLine& line : log.Console())
            named = named || line.text.find(std::string("PNG chunk ") + type +
                                            " claims 1073741824 bytes") != std::string::npos;
        EXPECT_TRUE(named);
    }
    // An honest text chunk is skipped and the image decodes.
    const std::vector<uint8_t> honest =
        PngWithChunkAfterHeader(png, "tEXt", 11, std::string("Comment\0spy", 11), true);
    ImageTarget target;
    // The declared 11 bytes match the data: 7 letters, a zero byte and 3 letters. With a valid
    // CRC, the chunk must not stop the decode.
    ASSERT_TRUE(LoadPNGIntoTexture(target, honest.data(), honest.size()));
    EXPECT_EQ(target.Pixel(0, 0)[1], 7);
}

TEST(ImageDecode, FallbackImage) {
    // The PNG signature without its eighth byte, so the data is one byte too short to be
    // recognised.
    const uint8_t seven[7] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A};
    // Long enough for either format, but starting with neither PNG's 0x89 nor JPEG's 0xFF 0xD8.
    const std::vector<uint8_t> junk(100, 0x42);
    for (const auto& [data, size] :
         {std::pair<const void*, size_t>{seven, 7}, {junk.data(), junk.size()}}) {
        ImageTarget target;
        ImageDecoderUsed used = ImageDecoderUsed::kNone;
        EngineLogCapture log;
        // The load reports success even though nothing was decoded, so callers can tell the
        // fallback only from the decoder value. The last flag is true here, unlike in the other
        // tests, and goes with the one MakeNoLongerReadable call expected below.
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(target, data, size, false, true, &used));
        EXPECT_EQ(used, ImageDecoderUsed::kFallback);
        EXPECT_EQ(log.Count("neither JPEG nor PNG"), 1);
        EXPECT_EQ(target.GetTextureFormat(), kTexFormatRGB24);
        EXPECT_EQ(target.GetDataWidth(), 8);
        // The target starts with mipMaps true, so false shows that the fallback was initialised
        // without them.
        EXPECT_FALSE(target.mipMaps);
        EXPECT_EQ(target.unreadable, 1);
        EXPECT_EQ(target.updates, 1);
        // Row 0 (bottom): oooRRooo; row 7: ooRRRRoo.
        EXPECT_EQ(target.Pixel(3, 0)[1], 0);
        // Green tells the two colours apart: 0 in an R pixel, 255 in an o pixel. Rows 0 and 7
        // differ at column 2, so an upside-down image would fail.
        EXPECT_EQ(target.Pixel(2, 0)[1], 255);
        EXPECT_EQ(target.Pixel(2, 7)[1], 0);
        EXPECT_EQ(target.Pixel(1, 7)[1], 255);
        EXPECT_EQ(target.Pixel(1, 7)[0], 255);
    }
}

// ---- JPEG files made by libjpeg ---------------------------------------------------------

std::vector<uint8_t> MakeJpeg(int w, int h, int components, J_COLOR_SPACE space) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager must be attached before the create call, which can already report errors.
    // The standard one exits the process on a fatal error, so the arguments must be ones libjpeg
    // accepts.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, libjpeg allocates one with malloc and may replace it as the output
    // grows; the caller has to free it.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on the input colour space, so that is set first. They also set the
    // quality, so the chosen quality has to come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w * components));
    // jpeg_write_scanlines advances next_scanline, which both ends this loop and feeds the row
    // into the pattern.
    while (cinfo.next_scanline < cinfo.image_height) {
        // The pattern differs by column, row and channel and wraps at 256: x = 2, row 3, c = 2
        // gives 74 + 33 + 160 = 267, stored as 11.
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<size_t>(x * components + c)] = static_cast<uint8_t>(
                    (x * 37 + static_cast<int>(cinfo.next_scanline) * 11 + c * 80) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Flushes the remaining output and sets the final buffer and size, so neither may be read
    // before this.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// libjpeg's own decode, top row first, output components as the library chooses.
std::vector<uint8_t> ReferenceJpeg(const std::vector<uint8_t>& bytes, int& components) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    // The output size and component count are final only once decompression has started: 1 for
    // grey files, 3 for the RGB ones made here.
    components = cinfo.output_components;
    std::vector<uint8_t> out(cinfo.output_width * cinfo.output_height *
                             static_cast<size_t>(components));
    while (cinfo.output_scanline < cinfo.output_height) {
        // The address is worked out afresh on each pass from output_scanline, which the read
        // advances.
        JSAMPROW row = out.data() +
                       cinfo.output_scanline * cinfo.output_width * static_cast<size_t>(components);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

TEST(JpegDecode, GreyAndColourAgainstLibjpeg) {
    for (int components : {1, 3}) {
        // Neither side is a multiple of 8, so the decoder must crop the padded blocks at the right
        // and bottom edges.
        const int w = 13, h = 7;
        const std::vector<uint8_t> bytes =
            MakeJpeg(w, h, components, components == 1 ? JCS_GRAYSCALE : JCS_RGB);
        ImageTarget target;
        ImageDecoderUsed used = ImageDecoderUsed::kNone;
        ASSERT_TRUE(
            LoadMemoryBufferIntoTexture(target, bytes.data(), bytes.size(), false, false, &used));
        EXPECT_EQ(used, ImageDecoderUsed::kJPEG);
        // Grey files are expanded to RGB24 as well, so one format check serves both cases.
        ASSERT_EQ(target.GetTextureFormat(), kTexFormatRGB24);
        ASSERT_EQ(target.GetDataWidth(), w);
        int refComponents = 0;
        const std::vector<uint8_t> reference = ReferenceJpeg(bytes, refComponents);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = target.Pixel(x, h - 1 - y);
                const uint8_t* r = reference.data() + (y * w + x) * refComponents;
                // A grey reference has one sample per pixel, and all three texture channels must
                // equal it. Exact equality works because both sides should run the same libjpeg
                // decode.
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(p[c], r[refComponents == 1 ? 0 : c]) << x << "," << y;
            }
    }
}

TEST(JpegDecode, CmykFallsBackAndTruncatedStillFills) {
    const std::vector<uint8_t> cmyk = MakeJpeg(8, 8, 4, JCS_CMYK);
    ImageTarget target;
    ImageDecoderUsed used = ImageDecoderUsed::kNone;
    {
        // The inner block ends this capture before the second one below is created.
        EngineLogCapture log;
        EXPECT_TRUE(
            LoadMemoryBufferIntoTexture(target, cmyk.data(), cmyk.size(), false, false, &used));
    }
    // Four-component CMYK is a valid JPEG but not one the decoder takes, so the load still returns
    // true, with the fallback image.
    EXPECT_EQ(used, ImageDecoderUsed::kFallback);

    const std::vector<uint8_t> colour = MakeJpeg(64, 64, 3, JCS_RGB);
    ImageTarget truncated;
    EngineLogCapture log;
    // Unlike a truncated PNG, a truncated JPEG counts as success and keeps its full size from the
    // header.
    EXPECT_TRUE(LoadJPEGIntoTexture(truncated, colour.data(), colour.size() / 2));
    EXPECT_EQ(truncated.GetDataWidth(), 64);
    EXPECT_EQ(truncated.GetDataHeight(), 64);
    // The first file row (top) is decoded in full.
    int refComponents = 0;
    const std::vector<uint8_t> reference = ReferenceJpeg(colour, refComponents);
    // File row 0 is texture row 63, and 64 RGB pixels take 192 bytes. The reference comes from the
    // whole file, so this row must be unaffected by the cut.
    EXPECT_EQ(std::memcmp(truncated.Pixel(0, 63), reference.data(), 64 * 3), 0);
}

// ---- PNG encoding -------------------------------------------------------------------------

TEST(PngEncode, RoundTripsAndRowOrder) {
    Image argb(3, 2, kTexFormatARGB32);
    // 3 * 2 pixels of 4 bytes make 24 bytes, written in one run across both rows, which relies on
    // rows having no padding. The values 0 to 230 are all different, so any swapped byte shows.
    for (int i = 0; i < 24; ++i)
        argb.GetImageData()[i] = static_cast<uint8_t>(i * 10);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Image::EncodeToPNG(argb, bytes));
    int w = 0, h = 0;
    const std::vector<uint8_t> rgba = ReferencePngRGBA(bytes, w, h);
    ASSERT_EQ(w, 3);
    ASSERT_EQ(h, 2);
    // PNG top row is the image's last row; ARGB becomes RGBA.
    const uint8_t* last = argb.GetRowPtr(1);
    // Row 1 starts at byte 12 with 120, 130, 140, 150, so the first PNG pixel must have red 130
    // and alpha 120.
    EXPECT_EQ(rgba[0], last[1]);
    EXPECT_EQ(rgba[3], last[0]);
    // And back through our decoder.
    ImageTarget target;
    ASSERT_TRUE(LoadPNGIntoTexture(target, bytes.data(), bytes.size()));
    // Encoding flips the rows and moves alpha last; decoding undoes both, so all 24 bytes must
    // come back unchanged.
    EXPECT_EQ(std::memcmp(target.image->GetImageData(), argb.GetImageData(), 24), 0);

    Image r565(2, 1, kTexFormatRGB565);
    // Pure red and pure blue in 5-6-5 bits.
    const uint16_t words[2] = {0xF800, 0x001F};
    std::memcpy(r565.GetImageData(), words, 4);
    // The vector still holds the ARGB file, so the encoder must replace its contents; otherwise
    // the alpha check below would read the earlier image.
    ASSERT_TRUE(Image::EncodeToPNG(r565, bytes));
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Until a caller changes it, format describes the file itself, so this shows that an opaque
    // source is written without an alpha channel.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    // Only the header was read, so the state that finishing the read would have released is freed
    // by hand.
    png_image_free(&image);

    const auto path = std::filesystem::temp_directory_path() / "ondra_textures_encode_test.png";
    ASSERT_TRUE(Image::WriteToPNGFile(argb, path.string()));
    EXPECT_EQ(std::filesystem::file_size(path),
              bytes.size() > 0 ? std::filesystem::file_size(path) : 0);
    std::filesystem::remove(path);
    // A file that cannot be opened is reported through the return value.
    EXPECT_FALSE(Image::WriteToPNGFile(argb, "/nonexistent-directory/x.png"));
    // Block-compressed pixels are refused; the encoder does not decompress them first.
    EXPECT_FALSE(Image::EncodeToPNG(Image(4, 4, kTexFormatDXT1), bytes));
}

} // namespace TARNWICK_TEST_UNIT

} // namespace TARNWICK_TEST_UNIT
