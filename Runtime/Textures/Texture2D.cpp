/*
 * Holds the pixels of 2D textures, moves them between the serialized stream, memory and the
 * device, and adapts sizes the device cannot take. InitTexture or a reading Transfer fills the
 * sizes and the pixel block, UpdatePowerOfTwoAndDeviceSize derives the device size, and
 * UploadTexture sends what PrepareUploadImages builds. When stored and device sizes differ there
 * can be two device copies, a scaled one under m_TexID and a padded one under m_UnscaledTexID.
 * AwakeFromLoadThreaded only queues a texture, and UploadPendingTextures drains that mutex-guarded
 * queue later. A non-readable texture loses its pixels after an upload.
 */
#include "Textures/Texture2D.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Persistence/PersistentManager.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Textures/ImageDecompression.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Largest width or height accepted, both for new textures and for serialized ones.
constexpr int kMaxTextureEdge = 10000;

std::mutex g_PendingUploadsMutex;
// Raw pointers, guarded by the mutex above. The destructor takes its own entry out.
std::vector<Texture2D*> g_PendingUploads;

// Clearing the lowest set bit leaves zero for a power of two: 8 & 7 is 0, while 12 & 11 is 8. Zero
// passes too, so an empty texture counts as a power of two.
bool IsPowerOfTwoOrZero(int v) {
    return (v & (v - 1)) == 0;
}

int NextPowerOfTwo(int v) {
    int p = 1;
    // Stops at 1 << 30 because one more doubling would not fit in an int. An input of 5 gives 8,
    // and 0 gives 1.
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

// The capability record has no "compressed textures must be powers of two" flag: no device
// of this program asks for it.
constexpr bool kCompressedMustBePowerOfTwo = false;

} // namespace

Texture2D::Texture2D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {
    // Reserves the ID for the padded copy. It has no image until UploadTexture sets
    // m_UnscaledUploaded.
    m_UnscaledTexID = GetRealGfxDevice().CreateTextureID();
}

Texture2D::~Texture2D() {
    {
        // A texture destroyed before the main thread uploaded it leaves the pending list.
        std::lock_guard<std::mutex> lock(g_PendingUploadsMutex);
        std::erase(g_PendingUploads, this);
    }
    FreeTextureData();
    Texture2D::CleanupBeforeDelete();
}

void Texture2D::RegisterClass() {
    if (FindClassRecord(ClassID_Texture) == nullptr)
        Texture::RegisterClass();
    ::RegisterClass(ClassID_Texture2D, ClassID_Texture, "Texture2D", sizeof(Texture2D),
                    &ProduceObject<Texture2D>, false);
}

bool Texture2D::CleanupBeforeDelete() {
    // Device images go first: deleting them needs both IDs, which are freed and zeroed just below
    // and in the base class.
    if (IsGfxDevice())
        DeleteGfxTextures();
    if (m_UnscaledTexID != 0) {
        GetRealGfxDevice().FreeTextureID(m_UnscaledTexID);
        m_UnscaledTexID = 0;
    }
    return Texture::CleanupBeforeDelete();
}

void Texture2D::Reset() {
    Texture::Reset();
    m_TextureSettings.Reset();
}

TextureID Texture2D::GetUnscaledTextureID() const {
    // Falls back to the main image when no second copy was uploaded, as when stored and device
    // sizes agree.
    return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID;
}

// Rounds up to whole blocks, then to a power of two if the device needs it. With 4-pixel blocks 5
// becomes 8. With 1-pixel blocks a size of 6 stays 6 where npot is 2, but becomes 8 for a
// mipmapped texture where npot is 1.
int Texture2D::GetGLSize(int size, bool hasMipMap, TextureFormat format) {
    const int block = GetTextureFormatBlockSize(format);
    int r = (size + block - 1) / block * block;
    const int npot = gGraphicsCaps.npot;
    if (kCompressedMustBePowerOfTwo && IsCompressedTextureFormat(format) && npot < 2)
        r = NextPowerOfTwo(r);
    // An npot of 1 is enough only for textures without mipmaps; 2 covers both kinds.
    if (hasMipMap ? npot == 2 : npot > 0)
        return r;
    return NextPowerOfTwo(r);
}

bool Texture2D::IsNonPowerOfTwoSupported() const {
    const int npot = gGraphicsCaps.npot;
    if (npot == 0)
        return false;
    if (npot == 1 && kCompressedMustBePowerOfTwo && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return HasMipMap() ? npot == 2 : npot > 0;
}

// Counts from the device size because the uploaded chain is built at that size. CountDataMipmaps
// counts from the stored size, which describes m_TexData, so the two can differ.
int Texture2D::CountMipmaps() const {
    return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const {
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

// Replaces the base version so that the padded copy, when there is one, gets the same sampler
// settings as the main one.
void Texture2D::ApplySettings() {
    const int colorSpace = GetColorSpaceForDevice();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyUsersOfSamplerState();
}

void Texture2D::DeleteGfxTextures() {
    if (m_Uploaded) {
        GetGfxDevice().DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_UnscaledUploaded) {
        GetGfxDevice().DeleteTexture(m_UnscaledTexID);
        m_UnscaledUploaded = false;
    }
}

// UploadToGfxDevice returns early for an unreloadable texture, so dropped images would not come
// back. They stay unless the caller forces the unload.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll) {
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DeleteGfxTextures();
}

uint8_t* Texture2D::AllocateTextureData(int64_t bytes, TextureFormat format) const {
    // Uncompressed data gets room for one extra pixel past the end. The sum is 64-bit, so a size
    // beyond the int range is detected instead of wrapping.
    const int64_t total =
        bytes + (IsCompressedTextureFormat(format) ? 0 : GetBytesFromTextureFormat(format));
    if (bytes < 0 || total > std::numeric_limits<int32_t>::max())
        return nullptr;
    // Asks for at least one byte, so an empty image still gets a block of its own and is not
    // mistaken for a failed allocation.
    return static_cast<uint8_t*>(MallocWithLabel(static_cast<size_t>(std::max<int64_t>(total, 1)),
                                                 TextureDataLabel(), 32, __FILE__, __LINE__));
}

MemLabelId Texture2D::TextureDataLabel() const {
    // Pixels go under the texture label, or the texture-cache label when the object has it.
    return GetMemoryLabel().identifier == kMemTextureCache ? MemLabelId(kMemTextureCache)
                                                           : MemLabelId(kMemTexture);
}

// The label given here must match the one used at allocation, which is why both come from
// TextureDataLabel.
void Texture2D::FreeTextureData() {
    if (m_TexData != nullptr)
        FreeWithLabel(m_TexData, TextureDataLabel());
    m_TexData = nullptr;
}

// Frees a block that a caller still holds after m_TexData has moved on to another. The block in
// current use is left alone.
void Texture2D::FreeDetachedPixelData(uint8_t* data) const {
    if (data != nullptr && data != m_TexData)
        FreeWithLabel(data, TextureDataLabel());
}

// Has to run again whenever width, height, format or the mipmap flag changes, because the device
// size and texel size are derived from them here.
void Texture2D::UpdatePowerOfTwoAndDeviceSize() {
    m_PowerOfTwo = IsPowerOfTwoOrZero(m_Width) && IsPowerOfTwoOrZero(m_Height);
    // At npot 1 a non-power-of-two texture without mipmaps is forced to clamp, which overwrites
    // the wrap mode it was given.
    if (!m_PowerOfTwo && !m_MipMap && gGraphicsCaps.npot == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_GLWidth = GetGLSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetGLSize(m_Height, m_MipMap, m_TextureFormat);
    m_TexelSizeX = 1.0f / static_cast<float>(std::max(m_GLWidth, 1));
    m_TexelSizeY = 1.0f / static_cast<float>(std::max(m_GLHeight, 1));
}

// Checks and allocates first and changes the fields only once nothing more can fail, so a false
// result leaves the old pixels and sizes in place.
bool Texture2D::InitTexture(int width, int height, TextureFormat format, int flags, int imageCount,
                            intptr_t nativeTexture) {
    // The unsigned cast turns a negative width into a huge value, so one comparison rejects both
    // ends. Zero is accepted.
    if (static_cast<unsigned>(width) > kMaxTextureEdge || height < 0 || height > kMaxTextureEdge) {
        ONDRA_ERROR_OBJECT("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format)) {
        ONDRA_ERROR_OBJECT("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 0)
        return false;
    const bool mipMaps = (flags & kMipmapMask) != 0;
    const int64_t imageSize =
        mipMaps ? CalculateMipMapChainSize64(width, height, format,
                                             CalculateMipMapCount3D(width, height, 1))
                : CalculateImageSize64(width, height, format);
    // Worked out in 64 bits: 10000 x 10000 at 4 bytes per pixel is 400,000,000 bytes, and six such
    // images no longer fit in an int.
    const int64_t total = imageSize * imageCount;
    if (total + GetMaxBytesPerPixel() > std::numeric_limits<int32_t>::max())
        return false;
    uint8_t* data = nullptr;
    if (nativeTexture != 0) {
        GetGfxDevice().RegisterNativeTexture(m_TexID, reinterpret_cast<void*>(nativeTexture));
    } else {
        data = AllocateTextureData(total, format);
        if (data == nullptr)
            return false;
        std::memset(data, 0xCD, static_cast<size_t>(total));
    }
    // With kOwnsNoPreviousData nothing is released here, and m_TexData is overwritten below, so
    // the caller answers for any earlier block.
    if ((flags & kOwnsNoPreviousData) == 0) {
        FreeTextureData();
        DeleteGfxTextures();
    }
    m_TextureDimension = kTexDim2D;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int>(imageSize);
    m_TexData = data;
    m_Width = width;
    m_Height = height;
    m_MipMap = mipMaps;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    UpdatePowerOfTwoAndDeviceSize();
    return true;
}

bool Texture2D::GetImageReference(ImageReference* image, int frame, int mipLevel) const {
    // Compressed blocks cannot be addressed as rows of pixels, so such data gets no view.
    if (m_TexData == nullptr || IsCompressedTextureFormat(m_TextureFormat))
        return false;
    const int w = std::max(1, m_Width >> mipLevel);
    const int h = std::max(1, m_Height >> mipLevel);
    // Skips the earlier images, then the larger levels of this one. In an 8 x 8 RGBA32 image level
    // 1 starts 256 bytes in and measures 4 x 4.
    uint8_t* pixels = m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize +
                      CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, mipLevel);
    *image = ImageReference(w, h, GetRowBytesFromWidthAndFormat(w, m_TextureFormat),
                            m_TextureFormat, pixels);
    return true;
}

bool Texture2D::ExtractImage(ImageReference* image, int frame) const {
    return ExtractImageInternal(image, true, frame);
}

// Fills the target from the stored level that suits the target's size. The bilinear form stretches
// that level to fit; the other copies it at its own size and then pads around the w x h area.
bool Texture2D::ExtractImageInternal(ImageReference* image, bool bilinear, int frame) const {
    if (m_TexData == nullptr) {
        ONDRA_ERROR_OBJECT("Texture is not accessible.", GetInstanceID());
        return false;
    }
    // The level is capped at the last one stored, or at 0 without mipmaps, so that the offset
    // stays inside the image.
    const int level =
        std::min(CalculateMipLevelForSize(m_Width, m_Height, image->GetWidth(), image->GetHeight()),
                 m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) - 1 : 0);
    const int w = std::max(1, m_Width >> level);
    const int h = std::max(1, m_Height >> level);
    const auto blit = [&](const ImageReference& source) {
        if (bilinear) {
            image->BlitImage(source, ImageReference::BLIT_BILINEAR_SCALE);
        } else {
            image->BlitImage(source, ImageReference::BLIT_COPY);
            image->PadImageBorder(w, h);
        }
    };
    if (!IsCompressedTextureFormat(m_TextureFormat)) {
        ImageReference source;
        GetImageReference(&source, frame, level);
        blit(source);
        return true;
    }
    // Decoding yields whole 4 x 4 blocks, so a 5 x 5 level is decoded into 8 x 8 and clipped back
    // to 5 x 5 before the blit.
    const int dw = (w + 3) / 4 * 4, dh = (h + 3) / 4 * 4;
    Image decoded(dw, dh, kTexFormatRGBA32);
    const uint8_t* level0 = m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize +
                            CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, level);
    // Bytes from the start of this level to the end of its image, passed to the decoder as the
    // size of its input.
    const size_t available =
        static_cast<size_t>(m_CompleteImageSize) -
        static_cast<size_t>(CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, level));
    if (!DecodeCompressedTextureLevel(m_TextureFormat, w, h, level0, available, dw, dh,
                                      reinterpret_cast<uint32_t*>(decoded.GetImageData())))
        return false;
    blit(decoded.ClipImage(0, 0, w, h));
    return true;
}

// Moves blocks without decoding them, so the data keeps its format. The level is chosen as in
// ExtractImageInternal, so the scaled and padded copies draw on the same stored level.
void Texture2D::CopyCompressedBlocksPadded(uint8_t* destination, int destinationWidth,
                                           int destinationHeight, int frame) const {
    if (m_TexData == nullptr) {
        ONDRA_ERROR_OBJECT("Texture data can not be accessed", GetInstanceID());
        return;
    }
    const int level =
        std::min(CalculateMipLevelForSize(m_Width, m_Height, destinationWidth, destinationHeight),
                 m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) - 1 : 0);
    const int w = std::max(1, m_Width >> level);
    const int h = std::max(1, m_Height >> level);
    const uint8_t* source = m_TexData + static_cast<ptrdiff_t>(frame) * m_CompleteImageSize +
                            CalculateMipMapChainSize(m_Width, m_Height, m_TextureFormat, level);
    CopyCompressedBlockRows(m_TextureFormat, source, w, h, destination, destinationWidth,
                            destinationHeight, true);
}

void Texture2D::FreeUploadImage(UploadImage& image) const {
    // Images that merely borrow m_TexData have owned set to false and are skipped; freeing them
    // would leave the texture with a dangling pointer.
    if (image.owned && image.pixels != nullptr)
        FreeWithLabel(image.pixels, TextureDataLabel());
    image = UploadImage();
}

// Decides what the two device IDs receive. If the stored size suits the device, both results
// borrow m_TexData and nothing is copied. Otherwise scaled is a stretched copy and padded keeps
// the original scale with a filled border, both at device size with their own mip levels.
void Texture2D::PrepareUploadImages(UploadImage& scaled, UploadImage& padded) {
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;
    const int block = GetTextureFormatBlockSize(m_TextureFormat);
    const UploadImage own{
        m_TexData, m_Width, m_Height, m_TextureFormat, m_CompleteImageSize * m_ImageCount, false};
    if (m_Width % block == 0 && m_Height % block == 0 &&
        (m_PowerOfTwo || IsNonPowerOfTwoSupported())) {
        scaled = own;
        padded = own;
        m_TexelSizeX = 1.0f / static_cast<float>(std::max(m_Width, 1));
        m_TexelSizeY = 1.0f / static_cast<float>(std::max(m_Height, 1));
        return;
    }
    const int glWidth = GetGLSize(m_Width, m_MipMap, m_TextureFormat);
    const int glHeight = GetGLSize(m_Height, m_MipMap, m_TextureFormat);
    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    const int levels = m_MipMap ? CalculateMipMapCount3D(glWidth, glHeight, 1) : 1;
    const auto allocate = [&](TextureFormat format) {
        UploadImage image;
        image.width = glWidth;
        image.height = glHeight;
        image.format = format;
        const int64_t one = CalculateMipMapChainSize64(glWidth, glHeight, format, levels);
        image.imageSize = static_cast<int>(one * m_ImageCount);
        // This can be null; the loops below and UploadTexture then leave that copy out.
        image.pixels = AllocateTextureData(one * m_ImageCount, format);
        image.owned = true;
        return image;
    };
    const bool swap = m_LightmapFormat == kUsageTagSwapsCopies;
    // Compressed blocks cannot be stretched directly, so the scaled copy of such a texture is
    // decoded to RGBA32. The swapping usage has no need of a stretched copy.
    if (!swap)
        scaled = allocate(compressed ? kTexFormatRGBA32 : m_TextureFormat);
    padded = allocate(m_TextureFormat);
    for (int i = 0; i < m_ImageCount; ++i) {
        for (int level = 0; level < levels; ++level) {
            const int lw = std::max(1, glWidth >> level), lh = std::max(1, glHeight >> level);
            if (!swap && scaled.pixels != nullptr) {
                const int64_t one =
                    CalculateMipMapChainSize64(glWidth, glHeight, scaled.format, levels);
                ImageReference view(
                    lw, lh, GetRowBytesFromWidthAndFormat(lw, scaled.format), scaled.format,
                    scaled.pixels + i * one +
                        CalculateMipMapChainSize(glWidth, glHeight, scaled.format, level));
                ExtractImageInternal(&view, true, i);
            }
            if (padded.pixels != nullptr) {
                const int64_t one =
                    CalculateMipMapChainSize64(glWidth, glHeight, m_TextureFormat, levels);
                // Image i starts i whole chains into the block, and the level follows the larger
                // ones of its chain.
                uint8_t* at = padded.pixels + i * one +
                              CalculateMipMapChainSize(glWidth, glHeight, m_TextureFormat, level);
                if (compressed) {
                    CopyCompressedBlocksPadded(at, lw, lh, i);
                } else {
                    ImageReference view(lw, lh, GetRowBytesFromWidthAndFormat(lw, m_TextureFormat),
                                        m_TextureFormat, at);
                    ExtractImageInternal(&view, false, i);
                }
            }
        }
    }
    if (swap) {
        // Ownership of the new block passes to scaled while padded becomes a borrowed view, so the
        // block is freed once.
        scaled = padded;
        padded = own;
    }
}

void Texture2D::UploadTexture(bool fullUpload) {
    if (m_TexData == nullptr) {
        ONDRA_ERROR_OBJECT("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    UploadImage scaled, padded;
    PrepareUploadImages(scaled, padded);
    // For this usage the main ID gets the padded copy. Its size is written back before
    // CountMipmaps runs, since that counts from m_GLWidth and m_GLHeight.
    if (m_LightmapFormat == kUsageTagSwapsCopies) {
        m_GLWidth = scaled.width;
        m_GLHeight = scaled.height;
        m_TexelSizeX = 1.0f / static_cast<float>(std::max(m_GLWidth, 1));
        m_TexelSizeY = 1.0f / static_cast<float>(std::max(m_GLHeight, 1));
    }
    const int levels = CountMipmaps();
    // Leaves at least one level to upload: with 4 levels a limit of 10 skips 3.
    const int skip = std::min(GetMasterTextureLimit(), levels - 1);
    const int colorSpace = GetColorSpaceForDevice();
    const uint32_t extraFlag = (m_InitFlags & kDeviceUploadFlag) ? 2u : 0u;
    GfxDevice& device = GetGfxDevice();
    if (scaled.pixels != nullptr) {
        // The lowest flag bit is set for a full upload and for the first one to this ID; a repeat
        // upload with fullUpload false leaves it clear.
        device.UploadTexture2D(m_TexID, GetDimension(), scaled.pixels, scaled.imageSize,
                               scaled.width, scaled.height, scaled.format, levels,
                               ((fullUpload || !m_Uploaded) ? 1u : 0u) | extraFlag, skip,
                               m_LightmapFormat, colorSpace);
        m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
        m_Uploaded = true;
    }
    // The second copy is sent only when device and stored sizes differ. When both results borrow
    // m_TexData the sizes agree, so the same pixels are not uploaded twice.
    if (m_LightmapFormat != kUsageTagSwapsCopies &&
        (m_Width != m_GLWidth || m_Height != m_GLHeight) && padded.pixels != nullptr) {
        device.UploadTexture2D(m_UnscaledTexID, GetDimension(), padded.pixels, padded.imageSize,
                               padded.width, padded.height, padded.format, levels,
                               ((fullUpload || !m_UnscaledUploaded) ? 1u : 0u) | extraFlag, skip,
                               m_LightmapFormat, colorSpace);
        m_UnscaledUploaded = true;
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), colorSpace);
    }
    FreeUploadImage(scaled);
    FreeUploadImage(padded);
    // Dropping the pixels has to wait until both uploads are done, because the images may borrow
    // m_TexData.
    if (!m_IsReadable) {
        FreeTextureData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::UpdateImageData() {
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() {
    UploadTexture(false);
}

void Texture2D::RebuildMipMap() {
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ONDRA_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported",
                           GetInstanceID());
        return;
    }
    // The images lie one after another, each with its own chain, so each is rebuilt from its own
    // largest level.
    for (int i = 0; i < m_ImageCount; ++i)
        CreateMipMap(m_TexData + static_cast<ptrdiff_t>(i) * m_CompleteImageSize, m_Width, m_Height,
                     1, m_TextureFormat);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    // The flags are set before the upload because UploadTexture looks at m_IsReadable to decide
    // whether to free the pixels. Being unreloadable also stops UploadToGfxDevice from reading the
    // asset again over pixels that were changed in memory.
    if (makeNoLongerReadable) {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipmaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

bool Texture2D::ResizeWithFormat(int width, int height, TextureFormat format, bool hasMipMap) {
    if (!m_IsReadable) {
        ONDRA_ERROR_OBJECT("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format)) {
        ONDRA_ERROR_OBJECT("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // The old pixels are not carried over: InitTexture allocates a new block and frees the
    // previous one. The result holds a single image.
    return InitTexture(width, height, format, hasMipMap ? kMipmapMask : 0, 1, 0);
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode) {
    // A load that brought no pixels has nothing to send, and UploadTexture would log an error for
    // it.
    if ((mode == kDefaultAwakeFromLoad || mode == 4) && m_TexData == nullptr)
        return;
    // An object made in code may already have reached the device; it is not sent a second time.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

// Makes no device call itself. The texture waits in the queue, with its pixels in memory, until
// UploadPendingTextures runs.
void Texture2D::AwakeFromLoadThreaded() {
    {
        std::lock_guard<std::mutex> lock(g_PendingUploadsMutex);
        g_PendingUploads.push_back(this);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void Texture2D::UploadPendingTextures() {
    std::unique_lock<std::mutex> lock(g_PendingUploadsMutex);
    std::vector<Texture2D*> taken;
    // Takes the whole queue at once, so textures added later wait for the next call.
    taken.swap(g_PendingUploads);
    int64_t bytes = 0;
    for (const Texture2D* texture : taken)
        bytes += texture->m_CompleteImageSize;
    // A small batch releases the mutex before uploading, so other threads can go on queueing.
    // Above the threshold the mutex is held to the end, and AwakeFromLoadThreaded blocks until the
    // uploads are finished.
    if (bytes <= kPendingUploadUnlockedBytes)
        lock.unlock();
    // Entries without pixels, such as those emptied by a rejected read, are passed over.
    for (Texture2D* texture : taken)
        if (texture->m_TexData != nullptr)
            texture->UploadTexture(false);
}

void Texture2D::ClearPendingUploads() {
    std::lock_guard<std::mutex> lock(g_PendingUploadsMutex);
    g_PendingUploads.clear();
}

void Texture2D::UploadToGfxDevice() {
    if (m_IsUnreloadable)
        return;
    if (m_TexData != nullptr || m_IsReadable) {
        UploadTexture(true);
        return;
    }
    // The pixels went after the first upload: the asset is read again from its file.
    const GLTextureSettings saved = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(*this);
    // Reading the asset overwrites m_TextureSettings through Transfer, so filter, wrap, bias and
    // anisotropy values changed at run time are put back and sent to the device again.
    m_TextureSettings = saved;
    ApplySettings();
}

bool Texture2D::InitDecodeTarget(int width, int height, TextureFormat format, bool mipMaps) {
    return InitTexture(width, height, format, mipMaps ? kMipmapMask : 0, 1, 0);
}

// Returns a default ImageReference when there are no pixels or the format is compressed, since
// GetImageReference then leaves its output untouched.
ImageReference Texture2D::GetDecodeImage() {
    ImageReference image;
    GetImageReference(&image, 0, 0);
    return image;
}

// Changes flags only. The pixels stay in memory until the next UploadTexture frees them.
void Texture2D::MakeNoLongerReadable() {
    m_IsReadable = false;
    m_IsUnreloadable = true;
}

// The range and format checks come first because the size calculations further down work from
// those values.
bool Texture2D::ValidateSerializedSizes(int32_t byteCount) const {
    if (m_Width < 0 || m_Width > kMaxTextureEdge || m_Height < 0 || m_Height > kMaxTextureEdge) {
        ONDRA_ERROR_OBJECT("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(m_TextureFormat)) {
        ONDRA_ERROR_OBJECT("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (m_ImageCount < 0 || m_ImageCount > 6) {
        ONDRA_ERROR_OBJECT("Texture image count is out of range", GetInstanceID());
        return false;
    }
    if (m_TextureFormat >= kTexFormatPVRTC_RGB2 && m_TextureFormat <= kTexFormatPVRTC_RGBA4 &&
        (!IsPowerOfTwoOrZero(m_Width) || !IsPowerOfTwoOrZero(m_Height))) {
        ONDRA_ERROR_OBJECT("PVRTC texture sizes must be powers of two", GetInstanceID());
        return false;
    }
    // The ATF formats' images hold no bytes here: a stored one of some size brings no data for
    // its levels, and its upload would make decoded and padded copies of that size out of
    // nothing (gigabytes from a few bytes of stream).
    if (m_Width > 0 && m_Height > 0 &&
        CalculateImageSize64(m_Width, m_Height, m_TextureFormat) == 0) {
        ONDRA_ERROR_OBJECT("Texture holds no image data for its size and format", GetInstanceID());
        return false;
    }
    const int64_t expected =
        m_MipMap ? CalculateMipMapChainSize64(m_Width, m_Height, m_TextureFormat,
                                              CalculateMipMapCount3D(m_Width, m_Height, 1))
                 : CalculateImageSize64(m_Width, m_Height, m_TextureFormat);
    // Both numbers must match exactly. A 4 x 4 RGBA32 texture without mipmaps needs 64 bytes per
    // image, so with 6 images the stream has to announce 384.
    if (m_CompleteImageSize != expected || int64_t{byteCount} != expected * m_ImageCount) {
        ONDRA_ERROR_OBJECT("Texture data size does not match its size and format", GetInstanceID());
        return false;
    }
    return true;
}

// The order of the calls is the layout of the binary stream, so moving one breaks existing data.
// The base call goes straight to NamedObject, and the Texture fields that are stored, such as
// m_TextureSettings, are transferred here among the others.
template <class TransferFunction> void Texture2D::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kMetaHidden);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 0);
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHidden);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat", 0);
    transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);
    int32_t byteCount = m_TexData != nullptr ? m_CompleteImageSize * m_ImageCount : 0;
    transfer.TransferTypeless(&byteCount, "image data", kMetaHidden);
    if constexpr (TransferFunction::IsReading()) {
        // The size fields already describe the incoming data at this point, so the old block no
        // longer matches them and is released before a new one is allocated.
        FreeTextureData();
        if (IsGfxDevice())
            DeleteGfxTextures();
        const bool valid = ValidateSerializedSizes(byteCount);
        if (valid)
            m_TexData = AllocateTextureData(byteCount, m_TextureFormat);
        transfer.TransferTypelessData(byteCount, valid ? m_TexData : nullptr, 0);
        if (!valid || m_TexData == nullptr) {
            // A mismatch leaves the texture empty.
            FreeTextureData();
            // The sizes have to agree with the missing pixels, because offsets and byte counts are
            // computed from them elsewhere.
            m_Width = m_Height = m_CompleteImageSize = m_ImageCount = 0;
        }
        // Device size, texel size and the power-of-two flag are not in the stream and depend on
        // the current device, so they are derived after each read, accepted or rejected.
        UpdatePowerOfTwoAndDeviceSize();
    } else {
        transfer.TransferTypelessData(byteCount, m_TexData, 0);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Texture2D)

// Subclasses (the cubemap) transfer the 2D fields first.
template void Texture2D::Transfer(StreamedBinaryRead&);
// The template's body is in a source file, so code elsewhere that calls Transfer with one of these
// types links against these explicit instantiations.
template void Texture2D::Transfer(StreamedBinaryWrite&);
template void Texture2D::Transfer(RemapPPtrTransfer&);
template void Texture2D::Transfer(TypeTreeBuilder&);
