/*
 * Reads and writes single texels, filtered samples and rectangles of raw image memory, converting
 * between the stored format and float or 32-bit colours. The Texture2D methods check for pixel
 * data, frame and mip level, work out where that image starts, and hand over to the free
 * functions, which check format and bounds before calling ReadTexel, ReadDXTTexel or WriteTexel.
 * Those three check little themselves, so the earlier checks must stay in front of them.
 * GetPixels32 takes its own path and converts a whole level by blitting or decoding.
 */
#include "Textures/TexturePixels.h"

#include "Core/Log/LogMessage.h"
#include "Textures/ImageDecompression.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const char kUnsupportedRead[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
const char kUnsupportedWrite[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
// The colour handed back when a single-pixel read fails; with all four bytes equal, channel order
// does not matter.
constexpr PixelColor32 kWhite = 0xFFFFFFFFu;

bool IsDXT(TextureFormat f) {
    return f >= kTexFormatDXT1 && f <= kTexFormatDXT5;
}

// Maps a coordinate into 0 .. size - 1. The remainder in C++ keeps the sign of v, so -1 in a size
// of 8 gives -1 and needs the added 8 to become 7. The size must be positive, or the remainder
// divides by zero.
int Address(int v, int size, bool clamp) {
    if (clamp)
        return std::clamp(v, 0, size - 1);
    int r = v % size;
    return r < 0 ? r + size : r;
}

// The added 0.5 rounds to nearest where the cast alone would truncate: 0.5 becomes 128.
uint8_t ToByte(float c) {
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<int>(c * 255.0f + 0.5f));
}

// As ToByte for a field whose largest value is max: 0.5 with max 31 gives 15.5 + 0.5 = 16.
int ToBits(float c, int max) {
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return max;
    return static_cast<int>(c * static_cast<float>(max) + 0.5f);
}

// Red goes in the lowest byte and alpha in the highest. Nothing is masked, so a component outside
// 0 .. 255 would spill into its neighbours.
PixelColor32 Pack(int r, int g, int b, int a) {
    return static_cast<PixelColor32>(r) | static_cast<PixelColor32>(g) << 8 |
           static_cast<PixelColor32>(b) << 16 | static_cast<PixelColor32>(a) << 24;
}

// Must stay in step with the cases of ReadTexel: a format added here alone would pass the check
// and read as white.
bool CanReadDirect(TextureFormat f) {
    switch (f) {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRGBA4444:
    case kTexFormatBGRA32:
        return true;
    default:
        return false;
    }
}

// Reads one texel of an uncompressed format the table supports (caller checked).
PixelColor32 ReadTexel(const uint8_t* pixels, int width, TextureFormat f, int x, int y) {
    const int bpp = GetBytesFromTextureFormat(f);
    // Rows are taken as tightly packed, width * bpp bytes apart. The cast widens the product
    // before it can overflow an int in large images.
    const uint8_t* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * bpp;
    switch (f) {
    case kTexFormatAlpha8:
        // The format stores no colour, so the texel reads as white with the stored alpha.
        return Pack(255, 255, 255, p[0]);
    case kTexFormatRGB24:
        return Pack(p[0], p[1], p[2], 255);
    case kTexFormatRGBA32:
        return Pack(p[0], p[1], p[2], p[3]);
    case kTexFormatARGB32:
        return Pack(p[1], p[2], p[3], p[0]);
    case kTexFormatBGRA32:
        return Pack(p[2], p[1], p[0], p[3]);
    case kTexFormatRGB565: {
        // The 16-bit value is assembled low byte first, whatever the byte order of the machine.
        const int w = p[0] | p[1] << 8;
        const int r5 = w >> 11, g6 = (w >> 5) & 0x3F, b5 = w & 0x1F;
        // Repeating the top bits in the freed low bits stretches each field to the full byte
        // range: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
        return Pack(r5 << 3 | r5 >> 2, g6 << 2 | g6 >> 4, b5 << 3 | b5 >> 2, 255);
    }
    case kTexFormatARGB4444: {
        const int w = p[0] | p[1] << 8;
        return Pack(((w >> 8) & 0xF) * 17, w & 0xF0, (w & 0xF) * 17, (w >> 8) & 0xF0);
    }
    case kTexFormatRGBA4444: {
        const int w = p[0] | p[1] << 8;
        return Pack((w >> 8) & 0xF0, ((w >> 8) & 0xF) * 17, w & 0xF0, (w & 0xF) * 17);
    }
    default:
        return kWhite;
    }
}

// One DXT block decoded; the block holding (x, y).
PixelColor32 ReadDXTTexel(const uint8_t* pixels, int width, int height, TextureFormat f, int x,
                          int y) {
    const int blockBytes = f == kTexFormatDXT1 ? 8 : 16;
    const int blocksAcross = width < 4 ? 1 : width / 4;
    // Blocks are numbered row by row. In a 16-wide image, texel (5, 6) lies in block 4 * 1 + 1 =
    // 5, which starts at byte 40 in DXT1.
    const int64_t index = static_cast<int64_t>(blocksAcross) * (y / 4) + x / 4;
    const int64_t available = CalculateImageSize64(width, height, f);
    // Compares the end of the block with the size of the image, so a block that would run past the
    // data reads as white and is not fetched.
    if ((index + 1) * blockBytes > available)
        return kWhite;
    uint32_t decoded[16];
    // The block is decoded afresh for each texel asked for; nothing is cached between calls, so
    // reading a 4x4 area decodes the same block 16 times.
    if (!DecodeCompressedTextureLevel(f, 4, 4, pixels + index * blockBytes,
                                      static_cast<size_t>(blockBytes), 4, 4, decoded))
        return kWhite;
    // Rows of four texels: (5, 6) is entry 2 * 4 + 1 = 9 of its block.
    return decoded[(y % 4) * 4 + (x % 4)];
}

// Expects x and y inside the image and a format that CanWrite accepts; another format leaves the
// memory untouched. Channels the format lacks are dropped, such as the colour for Alpha8 and the
// alpha for RGB24.
void WriteTexel(uint8_t* pixels, int width, TextureFormat f, int x, int y, const ColorRGBAf& c) {
    const int bpp = GetBytesFromTextureFormat(f);
    uint8_t* p = pixels + (static_cast<ptrdiff_t>(y) * width + x) * bpp;
    switch (f) {
    case kTexFormatAlpha8:
        p[0] = ToByte(c.a);
        break;
    case kTexFormatRGB24:
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        break;
    case kTexFormatRGBA32:
        p[0] = ToByte(c.r);
        p[1] = ToByte(c.g);
        p[2] = ToByte(c.b);
        p[3] = ToByte(c.a);
        break;
    case kTexFormatARGB32:
        p[0] = ToByte(c.a);
        p[1] = ToByte(c.r);
        p[2] = ToByte(c.g);
        p[3] = ToByte(c.b);
        break;
    case kTexFormatRGB565: {
        // Red takes the top 5 bits, green the middle 6 and blue the low 5, stored low byte first
        // to match ReadTexel. White gives 0xFFFF.
        const int w = ToBits(c.r, 31) << 11 | ToBits(c.g, 63) << 5 | ToBits(c.b, 31);
        p[0] = static_cast<uint8_t>(w);
        p[1] = static_cast<uint8_t>(w >> 8);
        break;
    }
    default:
        break;
    }
}

// Narrower than the set of readable formats: BGRA32, the two 4444 formats and DXT can be read but
// not written. A format added here needs a case in WriteTexel too.
bool CanWrite(TextureFormat f) {
    return f == kTexFormatAlpha8 || f == kTexFormatRGB24 || f == kTexFormatRGBA32 ||
           f == kTexFormatARGB32 || f == kTexFormatRGB565;
}

ColorRGBAf Lerp(const ColorRGBAf& a, const ColorRGBAf& b, float t) {
    return ColorRGBAf(a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t,
                      a.a * (1 - t) + b.a * t);
}

} // namespace

// The format is tested first, so an unsupported one is logged, while an invalid image is passed
// over silently. Coordinates outside the image are not refused but wrapped or clamped onto a texel
// inside it. The rows must be packed without padding, because WriteTexel steps by width and not by
// the image's row size.
void SetImagePixel(ImageReference& image, int x, int y, bool clamp, const ColorRGBAf& color) {
    if (!CanWrite(image.GetFormat())) {
        ONDRA_ERROR(kUnsupportedWrite);
        return;
    }
    if (!image.IsValid())
        return;
    x = Address(x, image.GetWidth(), clamp);
    y = Address(y, image.GetHeight(), clamp);
    WriteTexel(image.GetImageData(), image.GetWidth(), image.GetFormat(), x, y, color);
}

PixelColor32 GetImagePixel(const uint8_t* pixels, int width, int height, TextureFormat format,
                           bool clamp, int x, int y) {
    // Null pixels and empty sizes share the unsupported-format message. The size test has to come
    // before Address, which divides by the size.
    if (pixels == nullptr || width <= 0 || height <= 0 ||
        !(CanReadDirect(format) || IsDXT(format))) {
        ONDRA_ERROR(kUnsupportedRead);
        return kWhite;
    }
    x = Address(x, width, clamp);
    y = Address(y, height, clamp);
    if (IsDXT(format))
        return ReadDXTTexel(pixels, width, height, format, x, y);
    return ReadTexel(pixels, width, format, x, y);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int width, int height, TextureFormat format,
                                 bool clamp, float u, float v) {
    // A shorter list than GetImagePixel accepts: RGB565 and the 4444 formats are refused here.
    const bool bilinearFormat = format == kTexFormatAlpha8 || format == kTexFormatRGB24 ||
                                format == kTexFormatRGBA32 || format == kTexFormatARGB32 ||
                                format == kTexFormatBGRA32 || IsDXT(format);
    if (pixels == nullptr || width <= 0 || height <= 0 || !bilinearFormat) {
        ONDRA_ERROR(kUnsupportedRead);
        return ColorRGBAf(1, 1, 1, 1);
    }
    // No half-texel shift is applied, so whole coordinates hit texels exactly: u = 0.5 in a width
    // of 4 gives 2.0, which is texel 2 with no blending.
    const float fx = u * static_cast<float>(width), fy = v * static_cast<float>(height);
    // Floor rounds down for negative values too, which keeps the fractions in range: -0.5 gives
    // texel -1 and a fraction of 0.5, where a cast would give texel 0.
    const float fx0 = std::floor(fx), fy0 = std::floor(fy);
    const float tx = fx - fx0, ty = fy - fy0;
    // Coordinates far outside the image wrap or clamp like any other.
    const int x0 = static_cast<int>(std::clamp(fx0, -1.0e9f, 1.0e9f));
    // Converting a float beyond the int range is undefined; this limit prevents that and leaves
    // room for the + 1 on the neighbouring texel.
    const int y0 = static_cast<int>(std::clamp(fy0, -1.0e9f, 1.0e9f));
    ColorRGBAf s[4];
    // When the 2x2 footprint lies wholly inside a DXT image no wrapping or clamping is needed, so
    // one rectangle read fetches it. Footprints touching the far edges or outside go texel by
    // texel through GetImagePixel, which applies the addressing.
    if (IsDXT(format) && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
        ColorRGBAf block[4];
        GetImagePixelBlock(pixels, width, height, format, x0, y0, 2, 2, block);
        s[0] = block[0];
        s[1] = block[1];
        s[2] = block[2];
        s[3] = block[3];
    } else {
        // The same order as the rows of the block read above: two texels of row y0, then two of
        // row y0 + 1. The blend below depends on it.
        const int xs[4] = {x0, x0 + 1, x0, x0 + 1};
        const int ys[4] = {y0, y0, y0 + 1, y0 + 1};
        for (int i = 0; i < 4; ++i)
            s[i] = PixelColor32ToFloat(
                GetImagePixel(pixels, width, height, format, clamp, xs[i], ys[i]));
    }
    // Blends along x within each row first, then between the two rows along y.
    return Lerp(Lerp(s[0], s[1], tx), Lerp(s[2], s[3], tx), ty);
}

// Fills colors row by row, so it must hold blockWidth * blockHeight entries. Unlike the
// single-pixel read, a rectangle that leaves the image is refused and not wrapped, and colors is
// untouched when the result is false.
bool GetImagePixelBlock(const uint8_t* pixels, int width, int height, TextureFormat format, int x,
                        int y, int blockWidth, int blockHeight, ColorRGBAf* colors) {
    if (blockWidth < 1 || blockHeight < 1) {
        ONDRA_ERROR("Width and height must be positive");
        return false;
    }
    // Each failed test replaces the text of the one before, so one error is logged for the last
    // failure found: with both x and y out of range, the message is about y.
    std::string message;
    if (x < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    // The sum is made in 64 bits, as a large x plus blockWidth could overflow an int and slip
    // under the limit.
    if (int64_t{x} + blockWidth > width)
        message =
            FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (int64_t{y} + blockHeight > height)
        message = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight,
                               height);
    if (!message.empty()) {
        ONDRA_ERROR(message);
        return false;
    }
    if (pixels == nullptr)
        return false;
    if (IsDXT(format)) {
        for (int j = 0; j < blockHeight; ++j)
            for (int i = 0; i < blockWidth; ++i)
                colors[j * blockWidth + i] =
                    PixelColor32ToFloat(ReadDXTTexel(pixels, width, height, format, x + i, y + j));
        return true;
    }
    // The 4444 formats are refused here although GetImagePixel reads them.
    if (!(format == kTexFormatAlpha8 || format == kTexFormatRGB24 || format == kTexFormatRGBA32 ||
          format == kTexFormatARGB32 || format == kTexFormatRGB565 || format == kTexFormatBGRA32)) {
        ONDRA_ERROR(kUnsupportedRead);
        return false;
    }
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            colors[j * blockWidth + i] =
                PixelColor32ToFloat(ReadTexel(pixels, width, format, x + i, y + j));
    return true;
}

// Nothing is written until the last check has passed, so a refused call leaves the image as it
// was. Entries of colors beyond blockWidth * blockHeight are ignored.
bool SetImagePixelBlock(uint8_t* pixels, int width, int height, TextureFormat format, int x, int y,
                        int blockWidth, int blockHeight, int colorCount, const ColorRGBAf* colors) {
    if (IsCompressedTextureFormat(format)) {
        ONDRA_ERROR(kUnsupportedWrite);
        return false;
    }
    if (blockWidth < 1 || blockHeight < 1) {
        ONDRA_ERROR("Width and height must be positive");
        return false;
    }
    // The 64-bit product matters: 65536 * 65536 would not fit in 32 bits and could pass for a
    // small count.
    if (int64_t{blockWidth} * blockHeight > colorCount) {
        ONDRA_ERROR("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t{x} + blockWidth > width || int64_t{y} + blockHeight > height) {
        ONDRA_ERROR("Texture rectangle is out of bounds");
        return false;
    }
    // Compressed formats were turned away above, so this catches uncompressed ones without a
    // writer, such as BGRA32.
    if (!CanWrite(format)) {
        ONDRA_ERROR(kUnsupportedWrite);
        return false;
    }
    if (pixels == nullptr)
        return false;
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i)
            WriteTexel(pixels, width, format, x + i, y + j, colors[j * blockWidth + i]);
    return true;
}

// ---- Texture2D ----------------------------------------------------------------------------

bool Texture2D::CheckHasPixelData() const {
    // The missing data is logged in one of two ways, depending on whether the texture is marked
    // readable. Callers just return their fallback.
    if (m_TexData != nullptr)
        return true;
    if (m_IsReadable)
        ONDRA_ERROR_OBJECT(FormatString("Texture '%s' has no data", GetName()), GetInstanceID());
    else
        ONDRA_ERROR_OBJECT(
            FormatString("Texture '%s' is not readable, the texture memory can not be accessed "
                         "from scripts. You can make the texture readable in the Texture "
                         "Import Settings.",
                         GetName()),
            GetInstanceID());
    return false;
}

// Writes to level 0 of the frame; the smaller mip levels keep their old pixels.
void Texture2D::SetPixel(int frame, int x, int y, const ColorRGBAf& color) {
    if (!CheckHasPixelData())
        return;
    if (frame < 0 || frame >= m_ImageCount) {
        ONDRA_ERROR(FormatString("SetPixel called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1));
        return;
    }
    ImageReference image;
    // A failure here is reported by format: compressed textures get the unsupported-format text,
    // others the general one.
    if (!GetImageReference(&image, frame, 0)) {
        ONDRA_ERROR(IsCompressedTextureFormat(m_TextureFormat)
                        ? kUnsupportedWrite
                        : "Unable to retrieve image reference");
        return;
    }
    // Every wrap mode other than repeat is treated as clamp.
    SetImagePixel(image, x, y, m_TextureSettings.m_WrapMode != kTexWrapRepeat, color);
}

ColorRGBAf Texture2D::GetPixel(int frame, int x, int y) const {
    if (!CheckHasPixelData())
        return ColorRGBAf(1, 1, 1, 1);
    if (frame < 0 || frame >= m_ImageCount) {
        ONDRA_ERROR(FormatString("GetPixel called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1));
        return ColorRGBAf(1, 1, 1, 1);
    }
    // Frames lie one after another, m_CompleteImageSize bytes apart, and level 0 comes first in
    // each, so the frame offset alone finds the pixels.
    return PixelColor32ToFloat(GetImagePixel(
        m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize, m_Width, m_Height,
        m_TextureFormat, m_TextureSettings.m_WrapMode != kTexWrapRepeat, x, y));
}

ColorRGBAf Texture2D::GetPixelBilinear(int frame, float u, float v) const {
    if (!CheckHasPixelData())
        return ColorRGBAf(1, 1, 1, 1);
    if (frame < 0 || frame >= m_ImageCount) {
        ONDRA_ERROR(
            FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                         m_ImageCount - 1));
        return ColorRGBAf(1, 1, 1, 1);
    }
    return GetImagePixelBilinear(m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize,
                                 m_Width, m_Height, m_TextureFormat,
                                 m_TextureSettings.m_WrapMode != kTexWrapRepeat, u, v);
}

void Texture2D::SetPixels(int x, int y, int width, int height, int colorCount,
                          const ColorRGBAf* colors, int mipLevel, int frame) {
    // An empty rectangle is a quiet no-op, even on a texture without data. Negative sizes go on to
    // SetImagePixelBlock, which logs them.
    if (width == 0 || height == 0)
        return;
    if (!CheckHasPixelData())
        return;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps()) {
        ONDRA_ERROR("Invalid mip level");
        return;
    }
    if (frame < 0 || frame >= m_ImageCount) {
        ONDRA_ERROR(FormatString("SetPixels called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1));
        return;
    }
    // The start of a level is the frame offset plus the size of the levels before it: level 2 of
    // an 8x8 RGBA32 texture begins 256 + 64 = 320 bytes into its frame.
    uint8_t* level = m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize +
                     CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    // Level edges stop at 1: an 8x2 texture has a 2x1 level 2, where the plain shift would give a
    // height of 0. The returned flag is dropped, so the caller learns of a refusal from the log
    // alone.
    SetImagePixelBlock(level, std::max(1, m_Width >> mipLevel), std::max(1, m_Height >> mipLevel),
                       m_TextureFormat, x, y, width, height, colorCount, colors);
}

bool Texture2D::GetPixels(int x, int y, int width, int height, int mipLevel, int frame,
                          ColorRGBAf* colors) const {
    // An empty request counts as success and leaves colors untouched.
    if (width == 0 || height == 0)
        return true;
    if (!CheckHasPixelData())
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps()) {
        ONDRA_ERROR("Invalid mip level");
        return false;
    }
    if (frame < 0 || frame >= m_ImageCount) {
        ONDRA_ERROR(FormatString("GetPixels called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1));
        return false;
    }
    const uint8_t* level = m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize +
                           CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    return GetImagePixelBlock(level, std::max(1, m_Width >> mipLevel),
                              std::max(1, m_Height >> mipLevel), m_TextureFormat, x, y, width,
                              height, colors);
}

// Converts one whole level of frame 0 to RGBA32 and returns false without logging when there is no
// data or no such level.
bool Texture2D::GetPixels32(int mipLevel, uint32_t* colors) const {
    if (m_TexData == nullptr || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        ImageReference source;
        GetImageReference(&source, 0, mipLevel);
        // Wraps the caller's buffer as an image, so the blit converts straight into it; it must
        // hold a full level at 4 bytes per pixel.
        ImageReference out(source.GetWidth(), source.GetHeight(), source.GetWidth() * 4,
                           kTexFormatRGBA32, colors);
        out.BlitImage(source, ImageReference::BLIT_COPY);
        return true;
    }
    const int s = GetMinimumTextureSizeForFormat(m_TextureFormat);
    // Small levels are widened to the minimum stored size, and colors receives that many pixels:
    // the 2x2 level of an 8x8 DXT5 texture is written as 4x4, so the buffer needs 16 entries and
    // not 4.
    const int w = std::max(m_Width >> mipLevel, s), h = std::max(m_Height >> mipLevel, s);
    const int64_t offset = CalculateMipMapChainSize64(m_Width, m_Height, m_TextureFormat, mipLevel);
    const uint8_t* level = m_TexData + offset;
    // Counts the bytes from this level to the end of the frame, so it includes any smaller levels
    // that follow.
    const size_t available = static_cast<size_t>(m_CompleteImageSize - offset);
    // Rounds up to a multiple of the minimum size so that partial blocks have room: a width of 10
    // in DXT gives 12.
    const int rw = (w + s - 1) / s * s, rh = (h + s - 1) / s * s;
    Image decoded(rw, rh, kTexFormatRGBA32);
    // A refused format reads as white rather than as whatever memory held.
    std::memset(decoded.GetImageData(), 0xFF, static_cast<size_t>(rw) * rh * 4);
    DecodeCompressedTextureLevel(m_TextureFormat, w, h, level, available, rw, rh,
                                 reinterpret_cast<uint32_t*>(decoded.GetImageData()));
    ImageReference out(w, h, w * 4, kTexFormatRGBA32, colors);
    // Clipping drops the padding columns and rows: 12-pixel decoded rows land as 10-pixel rows in
    // the tightly packed output.
    out.BlitImage(decoded.ClipImage(0, 0, w, h), ImageReference::BLIT_COPY);
    return true;
}
