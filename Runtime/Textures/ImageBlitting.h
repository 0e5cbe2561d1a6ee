#pragma once
// The pixel-format blitter: copies one image in memory into another, converting between
// pixel layouts and, on request, scaling to the destination's size by nearest-neighbour
// or bilinear sampling. It knows pixel layouts and image views, not textures.

#include "Textures/TextureFormat.h"

#include <cstdint>

// One pixel layout.
struct PixelFormatDesc {
    enum : uint32_t {
        kBitsPerPixelMask = 0xFFFF,
        kLuminance = 0x08000000, // luminance and alpha channels only
        kColor = 0x10000000,     // red, green, blue and alpha channels
        kFloat = 0x20000000,     // 32-bit float channels
        kHalf = 0x40000000,      // 16-bit half-float channels
        kInteger = 0x80000000,   // integer bit fields
    };
    // Channel order of bitCount and topBit; in the luminance kind slot 0 is luminance.
    enum { kBlue = 0, kLum = 0, kGreen = 1, kRed = 2, kAlpha = 3 };

    uint32_t flags = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0; // luminance mask in the luminance kind
    uint32_t alphaMask = 0;
    uint8_t bitCount[4] = {0, 0, 0, 0};
    uint8_t topBit[4] = {255, 255, 255, 255};

    int BitsPerPixel() const { return static_cast<int>(flags & kBitsPerPixelMask); }
    int BytesPerPixel() const { return static_cast<int>((flags >> 3) & 0x1FFF); }
    bool IsNone() const { return flags == 0; }
    bool IsInteger() const { return (flags & kInteger) != 0; }
    bool IsFloat() const { return (flags & kFloat) != 0; }
    bool IsHalf() const { return (flags & kHalf) != 0; }
    bool IsLuminance() const { return (flags & kLuminance) != 0; }
    bool IsColor() const { return (flags & kColor) != 0; }

    // Equal when the flags and the four masks are equal.
    bool operator==(const PixelFormatDesc& other) const {
        return flags == other.flags && redMask == other.redMask && greenMask == other.greenMask &&
               blueMask == other.blueMask && alphaMask == other.alphaMask;
    }
    bool operator!=(const PixelFormatDesc& other) const { return !(*this == other); }
};

// A colour-kind layout with bitCount and topBit computed from the masks; typeFlag is one of
// kFloat, kHalf and kInteger.
PixelFormatDesc MakePixelFormat(int bitsPerPixel, uint32_t redMask, uint32_t greenMask,
                                uint32_t blueMask, uint32_t alphaMask, uint32_t typeFlag);
// A luminance-kind layout (luminance mask in blueMask).
PixelFormatDesc MakeLuminancePixelFormat(int bitsPerPixel, uint32_t luminanceMask,
                                         uint32_t alphaMask, uint32_t typeFlag);
// The layout of a texture format; all fields zero for formats without a pixel layout.
PixelFormatDesc GetPixelFormatDescriptor(TextureFormat format);

// An image view: rows top to bottom, pitch bytes apart. Never owns its pixels.
struct PixelBlitDesc {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    PixelFormatDesc format;
    uint8_t* data = nullptr;

    void Init(int32_t w, int32_t h, int32_t p, const PixelFormatDesc& f, void* d) {
        width = w;
        height = h;
        pitch = p;
        format = f;
        data = static_cast<uint8_t*>(d);
    }
};

// A view that owns its buffer: pitch = width x bytes per pixel, one spare pixel at the end.
class ScratchImage : public PixelBlitDesc {
public:
    ScratchImage(int32_t w, int32_t h, const PixelFormatDesc& f);
    ~ScratchImage();
    ScratchImage(const ScratchImage&) = delete;
    ScratchImage& operator=(const ScratchImage&) = delete;
};

struct BlitRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Blit modes.
enum ImageBlitMode : int {
    kImageBlitCopy = 0,          // no scaling: the top-left overlap is copied
    kImageBlitScale = 1,         // nearest-neighbour scaling to the destination's size
    kImageBlitBilinearScale = 2, // filtered scaling (nearest when the layouts differ)
};

// The blit. Empty views are nothing to do; sizes below 32768.
void ConvertImagePixels(PixelBlitDesc& dst, const PixelBlitDesc& src, int mode);
// Copies src into dst with src's top-left pixel at (x, y), clipped to both, no scaling.
void BlitPixelsAt(PixelBlitDesc& dst, int x, int y, const PixelBlitDesc& src);
// Reverses the row order of a view in place.
void FlipImageRows(PixelBlitDesc& image);
// True and the overlap in out when a and b overlap.
bool IntersectBlitRects(BlitRect& out, const BlitRect& a, const BlitRect& b);
