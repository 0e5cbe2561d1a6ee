#pragma once
// Images: rectangles of pixels in one texture format. ImageReference is a view that never
// owns its pixels; Image owns them. A view carries pixels only with a non-null pointer, a
// positive size and a format with a pixel layout (1-8, 13, 14, 17); any other combination
// is an empty view that still reports its format and size, and every operation treats an
// empty view as nothing to do.

#include "Textures/ImageBlitting.h"
#include "Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImageReference {
    // Blit modes, as the blitter numbers them.
    enum BlitMode : int {
        BLIT_COPY = kImageBlitCopy,
        BLIT_SCALE = kImageBlitScale,
        BLIT_BILINEAR_SCALE = kImageBlitBilinearScale,
    };

    ImageReference() = default;
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* pixels);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + static_cast<ptrdiff_t>(row) * m_RowBytes; }
    bool IsValid() const { return m_Image != nullptr; }

    // The rectangle clamped to this view; an empty view (format kept) when there are no
    // pixels.
    ImageReference ClipImage(int x, int y, int width, int height) const;
    // Copies source into this view with the mode, converting formats.
    void BlitImage(const ImageReference& source, int mode = BLIT_COPY);
    // Copies source with its top-left corner at (x, y), clipped, converting, unscaled.
    void BlitIntoImage(int x, int y, const ImageReference& source);
    // Swaps row i with row height-1-i.
    void FlipImageY();
    // Clamp-to-edge padding of the top-left validWidth x validHeight pixels into the rest.
    void PadImageBorder(int validWidth, int validHeight);

    // The blitter's view of this image.
    PixelBlitDesc ToBlitDesc() const;

protected:
    TextureFormat m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// An owning image buffer: row bytes = width x bytes per pixel, pixels plus 16 bytes of
// slack, 16-byte aligned, under the image memory label.
class Image : public ImageReference {
public:
    Image() = default;
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // New buffer of the size and format, the old contents blitted into it with the mode.
    void ReformatImage(int width, int height, TextureFormat format, int mode = BLIT_COPY);
    void ReformatIfNeeded(int width, int height, TextureFormat format, int mode = BLIT_COPY);
    // New size and format without converting the contents; the old buffer is kept when it
    // is large enough (exactly as large with exactSize).
    void ResizeStorage(int width, int height, TextureFormat format, bool exactSize);

    // PNG encoding of a view: RGB24, BGR24 and RGB565 as 8-bit RGB, every other format as
    // 8-bit RGBA; rows from the image's last to its first. False when nothing was produced.
    static bool EncodeToPNG(const ImageReference& image, std::vector<uint8_t>& buffer);
    // EncodeToPNG, then the buffer written as the whole file.
    static bool WriteToPNGFile(const ImageReference& image, const std::string& path);

private:
    void Allocate(int width, int height, TextureFormat format);
    void Free();
};

// True for the formats whose images carry pixels (1-8, 13, 14, 17).
bool HasPixelLayout(TextureFormat format);

// Fills levels 1 .. n-1 of a mip chain from level 0 in place (uncompressed formats only).
void CreateMipMap(uint8_t* pixels, int width, int height, int depth, TextureFormat format);
// Copies a block-compressed image into a wider and taller block grid, optionally zeroing
// the rest. Blocks are counted as CalculateImageSize counts them (4x4, or NxN for ASTC); a
// format whose images are no rows of blocks (PVRTC, ATF) copies the smaller image's bytes.
void CopyCompressedBlockRows(TextureFormat format, const uint8_t* source, int sourceWidth,
                             int sourceHeight, uint8_t* destination, int destinationWidth,
                             int destinationHeight, bool zeroFill);
// Rewrites DXT1 blocks as DXT3 blocks with an all-opaque explicit alpha block.
void ConvertDXT1ToDXT3(const uint8_t* source, int width, int height, uint8_t* destination,
                       int destinationWidth);
