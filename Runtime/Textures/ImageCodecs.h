#pragma once
// PNG and JPEG images in memory decoded into a 2D texture (or any decode target), and images
// encoded as PNG. File rows run top first; images here store row 0 at the bottom, so the
// decoders write the file's first row into the last image row and the encoder writes the
// image's last row first.

#include "Textures/Image.h"
#include "Textures/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a decoder writes into: a 2D texture's level 0. The 2D texture implements it.
class ImageDecodeTarget {
public:
    virtual ~ImageDecodeTarget() = default;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual TextureFormat GetTextureFormat() const = 0;
    virtual bool HasMipMap() const = 0;
    // Re-initialises the pixels as one image of the size and format; false refuses.
    virtual bool InitDecodeTarget(int width, int height, TextureFormat format, bool mipMaps) = 0;
    // The level-0 view; empty when there are no pixels.
    virtual ImageReference GetDecodeImage() = 0;
    // Clears readability: the pixels go after the next upload.
    virtual void MakeNoLongerReadable() = 0;
    // Rebuilds the mip levels and uploads.
    virtual void UpdateImageData() = 0;
    virtual int GetDecodeTargetInstanceID() const { return 0; }
};

// Which decoder produced the texture's pixels.
enum class ImageDecoderUsed { kNone, kJPEG, kPNG, kFallback };

// Largest pixel count a decoder accepts, checked from the file's header before anything is
// allocated (a small compressed file can ask for hundreds of megabytes). Default 4096 x 4096.
constexpr int64_t kDefaultImageDecodePixelLimit = int64_t{4096} * 4096;
void SetImageDecodePixelLimit(int64_t pixels);
int64_t GetImageDecodePixelLimit();

// JPEG, else PNG, else the 8 x 8 question-mark image; always true (a warning names the
// fallback). compress is accepted for the devices that compress at run time; none does, so
// the pixels stay uncompressed.
bool LoadMemoryBufferIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size,
                                 bool compress, bool makeNoLongerReadable,
                                 ImageDecoderUsed* decoderUsed = nullptr);
// RGB24 textures from grey or colour JPEG; false for other data.
bool LoadJPEGIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size);
// ARGB32 textures from PNG; false for other data.
bool LoadPNGIntoTexture(ImageDecodeTarget& texture, const void* data, size_t size);

// The fallback image: 8 x 8 RGB24, rows from the bottom.
const uint8_t* GetFallbackImagePixels();

// PNG encoding: Image::EncodeToPNG and Image::WriteToPNGFile (Image.h).
