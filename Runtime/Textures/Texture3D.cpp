/*
 * Holds a volume as CPU pixels, with an optional mip chain, and as the device texture made from
 * them. InitTexture and a reading Transfer both check the sizes and drop the old pixels and device
 * texture, leaving the upload to a later call. Apply, AwakeFromLoad and UploadToGfxDevice lead to
 * UploadTexture, which does nothing without pixels or 3D support. m_Uploaded records whether
 * m_TexID stands for a device texture, and so guards its deletion.
 */
#include "Textures/Texture3D.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

#include <algorithm>
#include <cstring>

namespace {

// Per-axis limit applied both to new volumes and to sizes read from a file.
constexpr int kMax3DEdge = 1024;

// A power of two has one set bit, so clearing the lowest leaves 0: 8 & 7 is 0, while 6 & 5 is 4.
// Zero and negative values fail the first test.
bool IsPowerOfTwo3D(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Adds up the bytes of all levels, halving each axis per level but holding it at 1. A 4x2x1 volume
// of 4-byte pixels with 3 levels takes 32 + 8 + 4 = 44 bytes. The sum is 64-bit so that
// InitTexture can test it against the 32-bit limit before narrowing it.
int64_t VolumeChainSize(int w, int h, int d, TextureFormat format, int levels) {
    int64_t size = 0;
    for (int i = 0; i < levels; ++i)
        size += int64_t{GetBytesFromTextureFormat(format)} * std::max(1, w >> i) *
                std::max(1, h >> i) * std::max(1, d >> i);
    return size;
}

} // namespace

Texture3D::Texture3D(MemLabelId label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D() {
    FreeData();
    Texture3D::CleanupBeforeDelete();
}

void Texture3D::RegisterClass() {
    if (FindClassRecord(ClassID_Texture) == nullptr)
        Texture::RegisterClass();
    ::RegisterClass(ClassID_Texture3D, ClassID_Texture, "Texture3D", sizeof(Texture3D),
                    &ProduceObject<Texture3D>, false);
}

bool Texture3D::DeviceSupports3DTextures() {
    // Without a device the answer is false and GetGfxDevice is not reached; UploadTexture relies
    // on this as its own device check.
    if (!IsGfxDevice())
        return false;
    const int renderer = GetGfxDevice().GetRenderer();
    return renderer != kGfxRendererGLES20 && renderer != kGfxRendererGLES20B;
}

bool Texture3D::CleanupBeforeDelete() {
    if (IsGfxDevice())
        DeleteGfxTexture();
    return Texture::CleanupBeforeDelete();
}

void Texture3D::Reset() {
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture3D::FreeData() {
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemTexture);
    // Null marks the volume as empty for the other methods and makes a repeated call harmless.
    m_Data = nullptr;
}

int Texture3D::CountMipmaps() const {
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

void Texture3D::DeleteGfxTexture() {
    // InitTexture calls this without asking for a device; the early return keeps GetGfxDevice out
    // of reach while nothing is uploaded.
    if (!m_Uploaded)
        return;
    GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

// All checks and the allocation come before the first member changes, so a false return leaves the
// earlier pixels, sizes and device texture as they were.
bool Texture3D::InitTexture(int width, int height, int depth, TextureFormat format, bool mipMap) {
    if (!IsPowerOfTwo3D(width) || !IsPowerOfTwo3D(height) || !IsPowerOfTwo3D(depth)) {
        ONDRA_ERROR_OBJECT("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kTexFormatAlpha16 || !IsValidTextureFormat(format)) {
        ONDRA_ERROR_OBJECT("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (static_cast<unsigned>(width) > kMax3DEdge || height < 0 || height > kMax3DEdge ||
        depth < 0 || depth > kMax3DEdge) {
        ONDRA_ERROR_OBJECT("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int levels = mipMap ? CalculateMipMapCount3D(width, height, depth) : 1;
    // The edge limits alone do not bound the bytes: a 1024 cube of 4-byte pixels passes them, yet
    // its base level is 4 GiB.
    const int64_t size = VolumeChainSize(width, height, depth, format, levels);
    // The byte counts are 32-bit: a larger volume cannot be held, stored or uploaded.
    if (size + GetBytesFromTextureFormat(format) > 0x7FFFFFFF) {
        ONDRA_ERROR_OBJECT("Texture3D is too large: its pixel data would pass 2 GB",
                           GetInstanceID());
        return false;
    }
    // One pixel more than m_DataSize is allocated; that tail is neither counted nor filled below.
    uint8_t* data = static_cast<uint8_t*>(
        MallocWithLabel(static_cast<size_t>(size + GetBytesFromTextureFormat(format)), kMemTexture,
                        32, __FILE__, __LINE__));
    if (data == nullptr)
        return false;
    std::memset(data, 0xCD, static_cast<size_t>(size));
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = static_cast<uint32_t>(format);
    m_MipMap = mipMap;
    FreeData();
    // This clears m_Uploaded, so the next UploadTexture passes flag 1 even when called with
    // fullUpload false.
    DeleteGfxTexture();
    m_Data = data;
    m_DataSize = static_cast<uint32_t>(size);
    m_TexelSizeX = 1.0f / static_cast<float>(width);
    m_TexelSizeY = 1.0f / static_cast<float>(height);
    return true;
}

bool Texture3D::UploadTexture(bool fullUpload) {
    if (!DeviceSupports3DTextures() || m_Data == nullptr)
        return false;
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data, static_cast<int>(m_DataSize), m_Width, m_Height,
                                   m_Depth, static_cast<int>(m_Format), CountMipmaps(),
                                   (fullUpload || !m_Uploaded) ? 1u : 0u);
    ApplySettings();
    m_Uploaded = true;
    return true;
}

void Texture3D::Apply(bool updateMipmaps) {
    // The upload sends the whole chain from m_Data, so the lower levels have to be rebuilt first.
    if (updateMipmaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap() {
    if (!m_MipMap || m_Data == nullptr)
        return;
    if (IsCompressedTextureFormat(static_cast<TextureFormat>(m_Format))) {
        ONDRA_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported",
                           GetInstanceID());
        return;
    }
    CreateMipMap(m_Data, m_Width, m_Height, m_Depth, static_cast<TextureFormat>(m_Format));
}

void Texture3D::AwakeFromLoad(AwakeFromLoadMode mode) {
    if ((mode == kDefaultAwakeFromLoad || mode == 4) && m_Data == nullptr)
        return;
    UploadTexture(false);
}

bool Texture3D::ExtractImage(ImageReference* image, int) const {
    if (m_Data == nullptr)
        return false;
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    // m_Data begins with the base level's slice at depth 0, so this 2D view covers just that
    // slice. The frame argument is ignored.
    const ImageReference slice(m_Width, m_Height, GetRowBytesFromWidthAndFormat(m_Width, format),
                               format, m_Data);
    image->BlitImage(slice, ImageReference::BLIT_BILINEAR_SCALE);
    return true;
}

bool Texture3D::ValidateSerializedSizes(int32_t byteCount) const {
    const TextureFormat format = static_cast<TextureFormat>(m_Format);
    // Zero and negative edges already fail the power-of-two test, so only the upper bound is left
    // to check.
    if (!IsPowerOfTwo3D(m_Width) || !IsPowerOfTwo3D(m_Height) || !IsPowerOfTwo3D(m_Depth) ||
        m_Width > kMax3DEdge || m_Height > kMax3DEdge || m_Depth > kMax3DEdge) {
        ONDRA_ERROR_OBJECT("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    if (m_Format > kTexFormatAlpha16 || !IsValidTextureFormat(format)) {
        ONDRA_ERROR_OBJECT("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    const int64_t expected =
        VolumeChainSize(m_Width, m_Height, m_Depth, format,
                        m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1);
    // The stored size and the length of the data block must both equal the computed size: 4x4x4
    // with 4-byte pixels and no mips demands 256 in each. Comparing in 64 bits keeps a large
    // unsigned m_DataSize from turning negative.
    if (int64_t{m_DataSize} != expected || int64_t{byteCount} != expected) {
        ONDRA_ERROR_OBJECT("Texture data size does not match its size and format", GetInstanceID());
        return false;
    }
    return true;
}

template <class TransferFunction> void Texture3D::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_Depth, "m_Depth", kMetaNotEditable);
    transfer.Transfer(m_Format, "m_Format", kMetaNotEditable);
    transfer.Transfer(m_MipMap, "m_MipMap", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", kMetaNotEditable);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    // Zero when no pixels are held, whatever m_DataSize says.
    int32_t byteCount = m_Data != nullptr ? static_cast<int32_t>(m_DataSize) : 0;
    transfer.TransferTypeless(&byteCount, "image data", kMetaHidden);
    if constexpr (TransferFunction::IsReading()) {
        // The size members already hold the values just read, so the old pixels and device texture
        // no longer match them.
        FreeData();
        if (IsGfxDevice())
            DeleteGfxTexture();
        const bool valid = ValidateSerializedSizes(byteCount);
        if (valid)
            m_Data = static_cast<uint8_t*>(MallocWithLabel(
                static_cast<size_t>(byteCount) + static_cast<size_t>(GetBytesFromTextureFormat(
                                                     static_cast<TextureFormat>(m_Format))),
                kMemTexture, 32, __FILE__, __LINE__));
        transfer.TransferTypelessData(byteCount, valid ? m_Data : nullptr, 0);
        if (!valid) {
            m_Width = m_Height = m_Depth = 0;
            m_DataSize = 0;
        }
        // The lower bound of 1 avoids a division by zero after a rejection has zeroed the edges.
        m_TexelSizeX = 1.0f / static_cast<float>(std::max(m_Width, 1));
        m_TexelSizeY = 1.0f / static_cast<float>(std::max(m_Height, 1));
    } else {
        transfer.TransferTypelessData(byteCount, m_Data, 0);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(Texture3D)
