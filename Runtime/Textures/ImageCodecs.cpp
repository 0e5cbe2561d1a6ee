/*
 * Decodes JPEG and PNG data from memory into an ImageDecodeTarget and encodes image views as PNG.
 * LoadMemoryBufferIntoTexture tries JPEG, then PNG, then a built-in placeholder. Images are stored
 * bottom row first while both file formats run from the top, so each path reverses the rows.
 * Library errors leave by longjmp, so objects with destructors are kept in the callers of the
 * functions that can be jumped out of. A shared atomic pixel limit is checked once the header is
 * known and before the target is sized.
 */
#include "Textures/ImageCodecs.h"

#include "Core/Files/FileUtilities.h"
#include "Core/Log/LogMessage.h"

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Atomic because it may be changed while another thread decodes. A decode reads it once, so a
// change does not affect one already past its check.
std::atomic<int64_t> g_PixelLimit{kDefaultImageDecodePixelLimit};

// Where the decoder puts red in a colour pixel. The library's configuration states it only to
// its own sources; its public build fixes red first.
#ifdef RGB_RED
constexpr int kJpegRedSample = RGB_RED;
#else
constexpr int kJpegRedSample = 0;
#endif

// Holding each side to 31 bits keeps the product below 2^62, so it cannot wrap, and lets callers
// cast the sides to int. The stored limit is at least 1 when set through SetImageDecodePixelLimit,
// so the cast to unsigned is harmless.
bool WithinPixelLimit(uint64_t width, uint64_t height) {
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    return width * height <= static_cast<uint64_t>(g_PixelLimit.load());
}

// Rows from the bottom; 'R' red, '.' white.
const char* const kFallbackRows[8] = {
    "...RR...", "...RR...", "........", "...RR...", "....RR..", ".RR..RR.", ".RR..RR.", "..RRRR..",
};

// Tightly packed RGB, 24 bytes per row, which is the row size LoadMemoryBufferIntoTexture gives
// its view. Red and white differ only in green and blue, so the first byte is always 255.
struct FallbackImage {
    uint8_t pixels[8 * 8 * 3];
    FallbackImage() {
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = pixels + (y * 8 + x) * 3;
                const bool red = kFallbackRows[y][x] == 'R';
                p[0] = 255;
                p[1] = red ? 0 : 255;
                p[2] = red ? 0 : 255;
            }
    }
};

// ---- JPEG -------------------------------------------------------------------------------

struct JpegErrorManager {
    // Must stay the first member: libjpeg knows only this part, and JpegErrorExit casts its
    // address back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that this never returns, and its default ends the process. The jump lands in
// DecodeJpeg, which frees the decoder and reports failure.
void JpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void JpegOutputMessage(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    // Passed as an argument, not as the format, so a percent sign in the message is printed
    // literally.
    PrintConsole("%s\n", message);
}

// The memory source: the caller's bytes, then an end-of-image marker for as long as the
// decoder asks for more.
struct JpegMemorySource {
    // Must stay first, because JpegFillInputBuffer casts cinfo->src back to the whole struct.
    jpeg_source_mgr manager;
    JOCTET endMarker[2];
};

// Nothing to do: AttachJpegMemorySource has already set the read pointer and the byte count.
void JpegInitSource(j_decompress_ptr) {}

// Called once the caller's bytes are used up. Truncated data thus ends with a warning and an
// end-of-image marker instead of an error, and the rows decoded so far are kept. TRUE says that
// bytes are available; FALSE would suspend the decoder.
boolean JpegFillInputBuffer(j_decompress_ptr cinfo) {
    JpegMemorySource* source = reinterpret_cast<JpegMemorySource*>(cinfo->src);
    WARNMS(cinfo, JWRN_JPEG_EOF);
    source->endMarker[0] = 0xFF;
    source->endMarker[1] = JPEG_EOI;
    source->manager.next_input_byte = source->endMarker;
    source->manager.bytes_in_buffer = 2;
    return TRUE;
}

void JpegSkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    jpeg_source_mgr* source = cinfo->src;
    // A skip may run past the data, and each refill then supplies 2 marker bytes. Skipping 10 with
    // 4 left counts down 10, 6, 4, 2, and the last 2 are taken from the final refill.
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        JpegFillInputBuffer(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void JpegTermSource(j_decompress_ptr) {}

// Needs jpeg_create_decompress to have run, since it allocates from the decoder's permanent pool;
// jpeg_destroy_decompress frees it there. The data is not copied and must outlive the decode.
void AttachJpegMemorySource(j_decompress_ptr cinfo, const void* data, size_t size) {
    JpegMemorySource* source = static_cast<JpegMemorySource*>((*cinfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegMemorySource)));
    source->manager.init_source = JpegInitSource;
    source->manager.fill_input_buffer = JpegFillInputBuffer;
    source->manager.skip_input_data = JpegSkipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = JpegTermSource;
    source->manager.next_input_byte = static_cast<const JOCTET*>(data);
    source->manager.bytes_in_buffer = size;
    cinfo->src = &source->manager;
}

// Kept apart so that nothing needing destruction lives between setjmp and the jump.
bool DecodeJpeg(jpeg_decompress_struct& cinfo, JpegErrorManager& errors, ImageDecodeTarget& texture,
                const void* data, size_t size) {
    // Set before any libjpeg call, because each of them, creation included, may raise an error
    // that jumps here.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    AttachJpegMemorySource(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // The size is known after the header, and jpeg_start_decompress may allocate buffers that grow
    // with it, so the limit is tested between the two.
    if (!WithinPixelLimit(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    const uint64_t rowBytes =
        static_cast<uint64_t>(cinfo.output_width) * static_cast<uint64_t>(components);
    // Grey and three-channel output are accepted; four-channel images such as CMYK are refused.
    if ((components != 1 && components != 3) || rowBytes > std::numeric_limits<int32_t>::max()) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // The row comes from the decoder's own pool, so destroying the decoder releases it even after
    // a jump.
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(rowBytes), 1);
    const int width = static_cast<int>(cinfo.output_width);
    const int height = static_cast<int>(cinfo.output_height);
    // Storage that already fits is reused. Otherwise it is set up anew, keeping the target's
    // choice of mipmaps.
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height ||
        texture.GetTextureFormat() != kTexFormatRGB24) {
        if (!texture.InitDecodeTarget(width, height, kTexFormatRGB24, texture.HasMipMap())) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    const ImageReference image = texture.GetDecodeImage();
    // Rows are written straight through this view, so its size and format are confirmed first. A
    // larger image is accepted and filled only in part.
    if (!image.IsValid() || image.GetWidth() < width || image.GetHeight() < height ||
        image.GetFormat() != kTexFormatRGB24) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // Read before jpeg_read_scanlines, which advances the counter. With height 4, scanline 0
        // goes to row 3 and scanline 3 to row 0.
        const int k = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        uint8_t* out = image.GetRowPtr(height - 1 - k);
        const JSAMPLE* in = row[0];
        if (components == 3) {
            // A build that delivers blue first (red at sample 2) has every triple reversed;
            // one that delivers red first has its triples copied as they come.
            if constexpr (kJpegRedSample == 2) {
                for (int x = 0; x < width; ++x) {
                    out[x * 3] = in[x * 3 + 2];
                    out[x * 3 + 1] = in[x * 3 + 1];
                    out[x * 3 + 2] = in[x * 3];
                }
            } else {
                std::memcpy(out, in, static_cast<size_t>(width) * 3);
            }
        } else {
            for (int x = 0; x < width; ++x)
                out[x * 3] = out[x * 3 + 1] = out[x * 3 + 2] = in[x];
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ---- PNG ----------------------------------------------------------------------------------

struct PngMemoryReader {
    const uint8_t* next;
    size_t remaining;
};

// libpng expects exactly count bytes. When fewer remain they are copied and png_error jumps out,
// so a short read never returns to libpng.
void PngReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    PngMemoryReader* reader = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
    const size_t n = count < reader->remaining ? count : reader->remaining;
    std::memcpy(out, reader->next, n);
    reader->next += n;
    reader->remaining -= n;
    if (n < count)
        png_error(png, "PNG data ends early");
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

void PngErrorToConsole(png_structp png, png_const_charp message) {
    PrintConsole("%s\n", message);
    // An error handler must not return to libpng; this jumps to the setjmp in LoadPNGIntoTexture.
    png_longjmp(png, 1);
}

// libpng's bounds for one decode. The image's own bytes go to the target; libpng itself only
// holds rows, chunk data and decompressed metadata.
constexpr png_alloc_size_t kPngChunkAllocationLimit = 8u << 20;
constexpr png_uint_32 kPngChunkCacheLimit = 128;
// Applies to width and height separately; WithinPixelLimit bounds their product.
constexpr png_uint_32 kPngSideLimit = 1000000;
// Metadata chunks libpng buffers whole and this decoder never uses: skipped unread.
constexpr png_byte kPngIgnoredChunks[] = "tEXt\0zTXt\0iTXt\0pCAL\0sCAL\0sPLT\0eXIf";
// Must equal the number of names above. Each takes 5 bytes, four letters and a zero, the last zero
// being the literal's own terminator.
constexpr int kPngIgnoredChunkCount = 7;

uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// libpng allocates a chunk's declared length before reading its data, and past its own chunk
// size limit it only warns. The whole file is in memory, so a chunk claiming more bytes than
// follow it is refused before libpng sees it: no allocation outgrows the file.
bool PngChunksFitInData(const uint8_t* data, size_t size) {
    // Needs size >= 8, which the caller has checked; otherwise size - at would wrap around.
    size_t at = 8; // the signature
    while (size - at >= 8) {
        const uint32_t length = ReadBigEndian32(data + at);
        char type[5] = {};
        for (int k = 0; k < 4; ++k) {
            const uint8_t c = data[at + 4 + size_t(k)];
            // Anything but a letter becomes '?', so the name can be printed whatever the data
            // holds.
            type[k] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ? char(c) : '?';
        }
        const size_t available = size - at - 8;
        // The four bytes kept back are the chunk's checksum. available < 4 is tested before the
        // subtraction, which would wrap otherwise.
        if (length > 0x7FFFFFFFu || available < 4 || length > available - 4) {
            PrintConsole("PNG chunk %s claims %u bytes, more than the data holds\n", type, length);
            return false;
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        // Length, type and checksum take 12 bytes besides the data, so a 13-byte header chunk at 8
        // is followed by one at 33. The test above keeps at from passing size.
        at += 12 + size_t(length);
    }
    return true;
}

// Runs under the caller's setjmp and may be left by a jump at any libpng call, so rows and reader
// belong to the caller, as does destroying png and info on a false return.
bool DecodePng(png_structp png, png_infop info, std::vector<png_bytep>& rows,
               ImageDecodeTarget& texture, PngMemoryReader& reader) {
    png_set_read_fn(png, &reader, PngReadFromMemory);
    png_set_user_limits(png, kPngSideLimit, kPngSideLimit);
    png_set_chunk_cache_max(png, kPngChunkCacheLimit);
    png_set_chunk_malloc_max(png, kPngChunkAllocationLimit);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kPngIgnoredChunks,
                                kPngIgnoredChunkCount);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (!WithinPixelLimit(width, height))
        return false;
    // From here to png_read_update_info, transforms are registered that bring every colour type to
    // four 8-bit samples, alpha first: palettes and small greys are expanded, tRNS becomes alpha,
    // and grey becomes RGB.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    // Only images without alpha get the filler, so RGB (10, 20, 30) is stored as 255, 10, 20, 30.
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    // Samples are corrected only when the file states its gamma. A stated 0.5 times 2.0 is 1,
    // which leaves them as they are.
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, 2.0, fileGamma);
    // Yields 7 passes for an interlaced image and 1 otherwise. It must precede
    // png_read_update_info, which fixes the transforms.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // libpng will write this many bytes into each target row, so anything but 4 per pixel is
    // refused before a row is read.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4)
        return false;

    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (texture.GetDataWidth() != w || texture.GetDataHeight() != h ||
        texture.GetTextureFormat() != kTexFormatARGB32) {
        if (!texture.InitDecodeTarget(w, h, kTexFormatARGB32, texture.HasMipMap()))
            return false;
    }
    const ImageReference image = texture.GetDecodeImage();
    if (!image.IsValid() || image.GetWidth() < w || image.GetHeight() < h ||
        image.GetFormat() != kTexFormatARGB32)
        return false;
    rows.resize(static_cast<size_t>(h));
    for (int k = 0; k < h; ++k)
        rows[static_cast<size_t>(k)] = image.GetRowPtr(h - 1 - k);
    // Each pass covers the full height through the same row pointers, later passes filling in
    // pixels the earlier ones left.
    for (int pass = 0; pass < passes; ++pass)
        png_read_rows(png, rows.data(), nullptr, height);
    png_read_end(png, nullptr);
    return true;
}

struct PngWriteBuffer {
    std::vector<uint8_t>* bytes;
};

void PngWriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    std::vector<uint8_t>& bytes = *static_cast<PngWriteBuffer*>(png_get_io_ptr(png))->bytes;
    // Grows by at least doubling, since libpng delivers many small pieces: 4000 bytes plus 200 at
    // capacity 4096 reserves 8192.
    if (bytes.size() + count > bytes.capacity())
        bytes.reserve(std::max(bytes.capacity() * 2, bytes.size() + count));
    bytes.insert(bytes.end(), data, data + count);
}

// Given explicitly because libpng's default flush treats the I/O pointer as a FILE.
void PngFlushMemory(png_structp) {}

// The image must already be RGB24 or RGBA32 to match rgb, because its rows go to libpng
// unconverted.
bool EncodePng(png_structp png, png_infop info, const ImageReference& image, bool rgb,
               PngWriteBuffer& sink) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, &sink, PngWriteToMemory, PngFlushMemory);
    // The fastest zlib level, at the cost of larger output.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()),
                 static_cast<png_uint_32>(image.GetHeight()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = image.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, image.GetRowPtr(row));
    png_write_end(png, info);
    return true;
}

} // namespace

void SetImageDecodePixelLimit(int64_t pixels) {
    g_PixelLimit.store(pixels < 1 ? 1 : pixels);
}

int64_t GetImageDecodePixelLimit() {
    return g_PixelLimit.load();
}

const uint8_t* GetFallbackImagePixels() {
    static const FallbackImage image;
    return image.pixels;
}

bool LoadJPEGIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size) {
    if (data == nullptr || size == 0)
        return false;
    jpeg_decompress_struct cinfo;
    // Zeroed so that destroying the decoder after an early error finds a null memory manager and
    // not stray bytes.
    std::memset(&cinfo, 0, sizeof(cinfo));
    JpegErrorManager errors;
    // Fills in every default handler, so the two overrides have to follow it.
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegErrorExit;
    errors.manager.output_message = JpegOutputMessage;
    return DecodeJpeg(cinfo, errors, texture, data, size);
}

bool LoadPNGIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size) {
    if (data == nullptr || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0)
        return false;
    if (!PngChunksFitInData(static_cast<const uint8_t*>(data), size))
        return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorToConsole, PngIgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Everything with a destructor lives outside the function that libpng may jump out of.
    std::vector<png_bytep> rows;
    // Starts at the signature, which libpng reads again itself; the check above consumed nothing.
    PngMemoryReader reader{static_cast<const uint8_t*>(data), size};
    // Assigned only when DecodePng returns normally, so it is still false after a jump.
    bool decoded = false;
    if (setjmp(png_jmpbuf(png)) == 0)
        decoded = DecodePng(png, info, rows, texture, reader);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

// Returns true for every outcome, so decoderUsed is how a caller tells a decoded image from the
// placeholder or from kNone.
bool LoadMemoryBufferIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size,
                                 bool compress, bool makeNoLongerReadable,
                                 ImageDecoderUsed* decoderUsed) {
    (void)compress; // no device of this program compresses at run time
    ImageDecoderUsed used = ImageDecoderUsed::kJPEG;
    // PNG data passes through here first, so libjpeg's complaint about it reaches the console
    // before the PNG attempt.
    if (!LoadJPEGIntoTexture(texture, data, size)) {
        used = ImageDecoderUsed::kPNG;
        if (!LoadPNGIntoTexture(texture, data, size)) {
            used = ImageDecoderUsed::kFallback;
            LogMessage("Image data is neither JPEG nor PNG: showing a placeholder", 0, "", __LINE__,
                       kLogModeWarning, texture.GetDecodeTargetInstanceID());
            if (texture.InitDecodeTarget(8, 8, kTexFormatRGB24, false)) {
                ImageReference image = texture.GetDecodeImage();
                // The cast only satisfies the view's constructor; as the blit's source, the shared
                // pixels are read and not written.
                image.BlitImage(ImageReference(8, 8, 24, kTexFormatRGB24,
                                               const_cast<uint8_t*>(GetFallbackImagePixels())));
            } else {
                used = ImageDecoderUsed::kNone;
            }
        }
    }
    if (decoderUsed != nullptr)
        *decoderUsed = used;
    if (makeNoLongerReadable)
        texture.MakeNoLongerReadable();
    texture.UpdateImageData();
    return true;
}

// The buffer is emptied first, but a failed encode can leave partial bytes in it, so its contents
// count only when the result is true.
bool Image::EncodeToPNG(const ImageReference& image, std::vector<uint8_t>& buffer) {
    buffer.clear();
    if (!image.IsValid())
        return false;
    const TextureFormat f = image.GetFormat();
    const bool rgb = f == kTexFormatRGB24 || f == kTexFormatBGR24 || f == kTexFormatRGB565;
    // A copy in the byte order PNG expects, which also turns BGR24 and RGB565 into RGB. It lives
    // here because a jump inside EncodePng would skip its destructor.
    Image converted(image.GetWidth(), image.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    converted.BlitImage(image, BLIT_COPY);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    buffer.reserve(4096);
    PngWriteBuffer sink{&buffer};
    const bool encoded = EncodePng(png, info, converted, rgb, sink);
    png_destroy_write_struct(&png, &info);
    return encoded && !buffer.empty();
}

// The file is touched only after encoding has succeeded, so a failed encode leaves an existing
// file as it was.
bool Image::WriteToPNGFile(const ImageReference& image, const std::string& path) {
    std::vector<uint8_t> buffer;
    if (!EncodeToPNG(image, buffer))
        return false;
    return WriteBytesToFile(buffer.data(), buffer.size(), path);
}
