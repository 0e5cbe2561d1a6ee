/*
 * Implements in-memory images: clipping, blitting, flipping, border padding, reallocation and mip
 * chains, plus copies of compressed blocks. ImageReference describes pixels it does not own, while
 * Image allocates and frees its own buffer. Blits describe both sides as PixelBlitDesc and leave
 * the pixel conversion to the shared blitter. A null m_Image means there are no pixels, and the
 * drawing methods then return without doing anything. The functions on raw buffers trust the
 * caller to supply enough room.
 */
#include "Textures/Image.h"

#include "Core/Memory/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

bool CarriesPixels(int width, int height, TextureFormat format, const void* pixels) {
    return pixels != nullptr && width > 0 && height > 0 && HasPixelLayout(format);
}

// The factors are widened before they are multiplied: 40000 x 40000 pixels of 4 bytes would not
// fit in an int. One pixel of the widest format is added behind the image.
size_t ImageAllocationBytes(int width, int height, TextureFormat format) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) *
               static_cast<size_t>(GetBytesFromTextureFormat(format)) +
           static_cast<size_t>(GetMaxBytesPerPixel());
}

} // namespace

// Accepts the formats whose pixels can be addressed one by one. The first test relies on the
// numeric order of the enum, so a format numbered between Alpha8 and BGR24 is accepted
// automatically.
bool HasPixelLayout(TextureFormat format) {
    return (format >= kTexFormatAlpha8 && format <= kTexFormatBGR24) ||
           format == kTexFormatRGBA4444 || format == kTexFormatBGRA32 ||
           format == kTexFormatRGBAHalf;
}

ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format,
                               void* pixels)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes) {
    // Size and format are recorded even when the pointer is rejected, so a reference can have
    // dimensions and still carry no pixels.
    if (CarriesPixels(width, height, format, pixels))
        m_Image = static_cast<uint8_t*>(pixels);
}

PixelBlitDesc ImageReference::ToBlitDesc() const {
    PixelBlitDesc desc;
    desc.Init(m_Width, m_Height, m_RowBytes, GetPixelFormatDescriptor(m_Format), m_Image);
    return desc;
}

// Returns a view into the same memory with the same row stride, so writing to it changes this
// image, and it must not outlive the buffer.
ImageReference ImageReference::ClipImage(int x, int y, int width, int height) const {
    if (m_Image == nullptr)
        return ImageReference(0, 0, m_RowBytes, m_Format, nullptr);
    // In an image 10 wide, x = 8 with width 5 gives cw = 2, and x = 12 gives cx = 10 and cw = 0, a
    // view without pixels. A negative x moves to 0 and leaves the width as asked. The 64-bit sum
    // keeps a huge width from overflowing.
    const int cx = std::clamp(x, 0, m_Width);
    const int cy = std::clamp(y, 0, m_Height);
    const int cw =
        std::max(static_cast<int>(std::min<int64_t>(int64_t{cx} + width, m_Width) - cx), 0);
    const int ch =
        std::max(static_cast<int>(std::min<int64_t>(int64_t{cy} + height, m_Height) - cy), 0);
    return ImageReference(cw, ch, m_RowBytes, m_Format,
                          m_Image +
                              static_cast<ptrdiff_t>(cx) * GetBytesFromTextureFormat(m_Format) +
                              static_cast<ptrdiff_t>(cy) * m_RowBytes);
}

void ImageReference::BlitImage(const ImageReference& source, int mode) {
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    PixelBlitDesc dst = ToBlitDesc();
    const PixelBlitDesc src = source.ToBlitDesc();
    ConvertImagePixels(dst, src, mode);
}

void ImageReference::BlitIntoImage(int x, int y, const ImageReference& source) {
    if (m_Image == nullptr || source.m_Image == nullptr)
        return;
    PixelBlitDesc dst = ToBlitDesc();
    const PixelBlitDesc src = source.ToBlitDesc();
    BlitPixelsAt(dst, x, y, src);
}

void ImageReference::FlipImageY() {
    if (m_Image == nullptr)
        return;
    PixelBlitDesc desc = ToBlitDesc();
    FlipImageRows(desc);
}

// Repeats the last valid column to the right and the last valid row downwards, overwriting
// whatever was outside the valid area.
void ImageReference::PadImageBorder(int validWidth, int validHeight) {
    if (m_Image == nullptr || validWidth <= 0 || validHeight <= 0)
        return;
    validWidth = std::min(validWidth, m_Width);
    validHeight = std::min(validHeight, m_Height);
    const int bpp = GetBytesFromTextureFormat(m_Format);
    for (int y = 0; y < validHeight; ++y) {
        uint8_t* row = GetRowPtr(y);
        const uint8_t* last = row + static_cast<ptrdiff_t>(validWidth - 1) * bpp;
        for (int x = validWidth; x < m_Width; ++x)
            std::memcpy(row + static_cast<ptrdiff_t>(x) * bpp, last, static_cast<size_t>(bpp));
    }
    // The columns must be padded before this: the row copied here is then complete to the full
    // width, which fills the corner as well.
    const uint8_t* lastRow = GetRowPtr(validHeight - 1);
    for (int y = validHeight; y < m_Height; ++y)
        std::memcpy(GetRowPtr(y), lastRow, static_cast<size_t>(m_Width) * bpp);
}

Image::Image(int width, int height, TextureFormat format) {
    Allocate(width, height, format);
}

Image::~Image() {
    Free();
}

void Image::Free() {
    if (m_Image != nullptr)
        FreeWithLabel(m_Image, kMemTexture);
    // Clearing the pointer makes a repeated Free, or the destructor after it, harmless.
    m_Image = nullptr;
}

// Overwrites m_Image without freeing it, so an existing buffer must be released first, as
// ResizeStorage does. The new pixels are not initialised.
void Image::Allocate(int width, int height, TextureFormat format) {
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = GetRowBytesFromWidthAndFormat(width, format);
    m_Image = nullptr;
    if (width > 0 && height > 0 && HasPixelLayout(format))
        m_Image = static_cast<uint8_t*>(MallocWithLabel(ImageAllocationBytes(width, height, format),
                                                        kMemTexture, 16, __FILE__, __LINE__));
}

void Image::ReformatImage(int width, int height, TextureFormat format, int mode) {
    Image fresh(width, height, format);
    // The conversion reads the old pixels, so it has to finish before Free.
    fresh.BlitImage(*this, mode);
    Free();
    *static_cast<ImageReference*>(this) = fresh;
    // The buffer now belongs to this image; without this line the destructor of fresh would free
    // it on return.
    fresh.m_Image = nullptr;
}

void Image::ReformatIfNeeded(int width, int height, TextureFormat format, int mode) {
    if (width == m_Width && height == m_Height && format == m_Format)
        return;
    ReformatImage(width, height, format, mode);
}

// Changes size and format without converting pixels, so the old contents mean nothing afterwards.
// The buffer is reused when it is large enough, or only at an equal size if exactSize is set.
void Image::ResizeStorage(int width, int height, TextureFormat format, bool exactSize) {
    // The old size comes from the current dimensions, not from the real allocation. After 64x64
    // shrinks to 32x32 in the same buffer, going back to 64x64 allocates again.
    const size_t oldBytes =
        static_cast<size_t>(std::max(m_Height, 0)) * static_cast<size_t>(std::max(m_RowBytes, 0)) +
        static_cast<size_t>(GetBytesFromTextureFormat(m_Format));
    const int rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    const size_t newBytes =
        static_cast<size_t>(std::max(height, 0)) * static_cast<size_t>(std::max(rowBytes, 0)) +
        static_cast<size_t>(GetBytesFromTextureFormat(format));
    const bool keep = m_Image != nullptr && width > 0 && height > 0 && HasPixelLayout(format) &&
                      (exactSize ? oldBytes == newBytes : oldBytes >= newBytes);
    if (keep) {
        m_Format = format;
        m_Width = width;
        m_Height = height;
        m_RowBytes = rowBytes;
        return;
    }
    Free();
    Allocate(width, height, format);
}

// Fills the levels behind the base image, so pixels must have room for the whole chain, tightly
// packed. For 4x4 pixels of 4 bytes, level 1 starts at byte 64, level 2 at byte 80, and the chain
// ends at 84.
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format) {
    if (pixels == nullptr || !HasPixelLayout(format))
        return;
    const int bpp = GetBytesFromTextureFormat(format);
    const int levels = CalculateMipMapCount3D(width, height, depth);
    int w = width, h = height, d = depth;
    uint8_t* current = pixels;
    uint8_t* scratch = nullptr;
    for (int level = 1; level < levels; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2), nd = std::max(1, d / 2);
        uint8_t* next = current + static_cast<ptrdiff_t>(w) * h * d * bpp;
        const ptrdiff_t sliceBytes = static_cast<ptrdiff_t>(w) * h * bpp;
        const ptrdiff_t nextSliceBytes = static_cast<ptrdiff_t>(nw) * nh * bpp;
        if (d < 2) {
            ImageReference src(w, h, w * bpp, format, current);
            ImageReference dst(nw, nh, nw * bpp, format, next);
            dst.BlitImage(src, ImageReference::BLIT_BILINEAR_SCALE);
        } else {
            // Allocated once, at the first level that needs it. Later levels have slices of the
            // same size or smaller, so the buffer fits them too.
            if (scratch == nullptr)
                scratch =
                    static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(nextSliceBytes + bpp),
                                                          kMemTexture, 16, __FILE__, __LINE__));
            ImageReference scratchRef(nw, nh, nw * bpp, format, scratch);
            for (int s = 0; s < nd; ++s) {
                uint8_t* slice = next + s * nextSliceBytes;
                ImageReference dst(nw, nh, nw * bpp, format, slice);
                // Each new slice is made from two neighbours, both halved in width and height
                // first: slice 1 comes from slices 2 and 3.
                const int first = std::min(2 * s, d - 1);
                const int second = std::min(2 * s + 1, d - 1);
                dst.BlitImage(ImageReference(w, h, w * bpp, format, current + first * sliceBytes),
                              ImageReference::BLIT_BILINEAR_SCALE);
                scratchRef.BlitImage(
                    ImageReference(w, h, w * bpp, format, current + second * sliceBytes),
                    ImageReference::BLIT_BILINEAR_SCALE);
                for (ptrdiff_t i = 0; i < nextSliceBytes; ++i)
                    slice[i] = static_cast<uint8_t>((slice[i] + scratch[i]) >> 1);
            }
        }
        current = next;
        w = nw;
        h = nh;
        d = nd;
    }
    if (scratch != nullptr)
        FreeWithLabel(scratch, kMemTexture);
}

// Copies the blocks both images share, starting at the first block. With zeroFill the rest of the
// destination is cleared; without it those bytes keep their old values. The buffers must not
// overlap.
void CopyCompressedBlockRows(TextureFormat format, const uint8_t* source, int sourceWidth,
                             int sourceHeight, uint8_t* destination, int destinationWidth,
                             int destinationHeight, bool zeroFill) {
    // Rows of blocks as CalculateImageSize counts them, so that neither image is passed.
    const int edge = GetCompressedBlockEdge(format);
    if (edge == 0) {
        // No rows of blocks (PVRTC, or ATF images of no bytes): the bytes of the smaller image.
        const size_t sourceBytes =
            static_cast<size_t>(CalculateImageSize(sourceWidth, sourceHeight, format));
        const size_t destinationBytes =
            static_cast<size_t>(CalculateImageSize(destinationWidth, destinationHeight, format));
        const size_t copy = std::min(sourceBytes, destinationBytes);
        if (copy > 0)
            std::memcpy(destination, source, copy);
        if (zeroFill && destinationBytes > copy)
            std::memset(destination + copy, 0, destinationBytes - copy);
        return;
    }
    const size_t k = static_cast<size_t>(GetCompressedBlockBytes(format));
    // Partly covered blocks count as whole ones: width 10 with 4-pixel blocks gives 13 / 4 = 3
    // blocks, or 24 bytes per row at 8 bytes each.
    const size_t dstRow = k * static_cast<size_t>((destinationWidth + edge - 1) / edge);
    const size_t srcRow = k * static_cast<size_t>((sourceWidth + edge - 1) / edge);
    const int srcRows = (sourceHeight + edge - 1) / edge;
    const int dstRows = (destinationHeight + edge - 1) / edge;
    const size_t copy = std::min(srcRow, dstRow);
    const int rows = std::min(srcRows, dstRows);
    for (int r = 0; r < rows; ++r) {
        std::memcpy(destination + r * dstRow, source + r * srcRow, copy);
        if (zeroFill && dstRow > copy)
            std::memset(destination + r * dstRow + copy, 0, dstRow - copy);
    }
    // Clears the block rows below the source. An 8x8 source in a 16x16 destination with 8-byte
    // blocks has 16 bytes cleared at the right of two rows, then 64 bytes here.
    if (zeroFill && dstRows > rows)
        std::memset(destination + rows * dstRow, 0, static_cast<size_t>(dstRows - rows) * dstRow);
}

// The source rows must be packed without gaps, while the destination advances by its own row size,
// so destinationWidth may exceed width. The output is twice as large as the input and needs a
// separate buffer.
void ConvertDXT1ToDXT3(const uint8_t* source, int width, int height, uint8_t* destination,
                       int destinationWidth) {
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    const size_t dstRow = 16 * static_cast<size_t>((destinationWidth + 3) / 4);
    for (int by = 0; by < blocksY; ++by) {
        uint8_t* out = destination + by * dstRow;
        for (int bx = 0; bx < blocksX; ++bx, source += 8, out += 16) {
            // A DXT3 block is 8 bytes of 4-bit alpha followed by 8 bytes of colour. Setting all
            // alpha bits makes the 16 pixels opaque, and the DXT1 block becomes the colour half
            // unchanged.
            std::memset(out, 0xFF, 8);
            std::memcpy(out + 8, source, 8);
        }
    }
}
