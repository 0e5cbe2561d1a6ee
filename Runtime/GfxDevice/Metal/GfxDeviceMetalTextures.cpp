// The Metal device's texture table (texture ID -> texture and sampling settings), uploads of
// 2D, cube and 3D textures with conversion where Metal lacks the engine's format, native
// textures registered by the application layer, and sampler states cached by their settings.
#include "Core/Log/FormatString.h"
#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/Metal/GfxDeviceMetal.h"
#include "Textures/Image.h"
#include "Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Setting the 0x10000000 bit on the ID gives the key, so ID 5 becomes 0x10000005. Recording and
// deleting must both build the key here, or an entry could not be found again.
uint32_t MetalTextureMemoryKey(TextureID id) {
    return 0x10000000u | uint32_t(id);
}

namespace {

// The engine's memory statistics: a texture made by an upload, owned by its texture ID; a
// chain of levels counts a third more than its first level.
void RecordTextureMemory(TextureID id, int levelBytes, int mipCount, int copies) {
    // Computed in double so that the product of level size and copies does not overflow an int. A
    // 4096-byte level with mips in a cube gives 4096 * 6 * 1.33 = 32686.08, registered as 32686
    // bytes.
    const double bytes = double(levelBytes) * copies * (mipCount > 1 ? 1.33 : 1.0);
    // The earlier entry under this key is dropped first, so a texture remade under the same ID is
    // counted once.
    UnregisterExternalAllocation(MetalTextureMemoryKey(id), "", __LINE__);
    RegisterExternalAllocation(MetalTextureMemoryKey(id), int32_t(bytes),
                               reinterpret_cast<const void*>(intptr_t(id)), "", __LINE__);
}

} // namespace

// Returns 0 for a format with no entry, which the uploads take as a reason to stop. The optional
// uploadFormat receives the engine format the data must be converted to; when it equals the input
// format, no conversion is needed.
unsigned MetalTextureFormat(int format, bool srgb, int* uploadFormat) {
    int upload = format;
    // A srgbForm left at 0 marks a format with no sRGB counterpart.
    unsigned plain = 0, srgbForm = 0;
    switch (format) {
    case 1:
        plain = 1;
        break;
    case 2:
        plain = 42;
        // Data in format 2 is converted to format 13, which shares its pixel format.
        upload = 13;
        break;
    case 13:
        plain = 42;
        break;
    case 3:
    case 5:
    case 8:
        // Formats 3, 5 and 8 are all converted to format 4, so the four formats end up with the
        // same pair of pixel formats.
        plain = 70;
        srgbForm = 71;
        upload = 4;
        break;
    case 4:
        plain = 70;
        srgbForm = 71;
        break;
    case 6:
        plain = 125;
        break;
    case 7:
        plain = 40;
        break;
    case 9:
        plain = 20;
        break;
    case 14:
        plain = 80;
        srgbForm = 81;
        break;
    case 17:
        plain = 115;
        break;
    case 30:
        plain = 160;
        srgbForm = 161;
        break;
    case 31:
        plain = 164;
        srgbForm = 165;
        break;
    case 32:
        plain = 162;
        srgbForm = 163;
        break;
    case 33:
        plain = 166;
        srgbForm = 167;
        break;
    case 41:
        plain = 170;
        break;
    case 42:
        plain = 172;
        break;
    case 43:
        plain = 174;
        break;
    case 44:
        plain = 176;
        break;
    case 45:
        plain = 180;
        srgbForm = 181;
        break;
    case 46:
        plain = 182;
        srgbForm = 183;
        break;
    case 47:
        plain = 178;
        srgbForm = 179;
        break;
    default:
        break;
    }
    if (uploadFormat)
        *uploadFormat = upload;
    // An sRGB request falls back to the plain form where none exists: format 4 gives 71, but
    // format 1 still gives 1.
    return srgb && srgbForm ? srgbForm : plain;
}

// The reference is empty both for an unknown ID and for a record that holds no texture, so the
// result alone cannot tell the two apart.
MetalTextureRef GfxDeviceMetal::TextureForID(TextureID id) const {
    const MetalTextureRecord* record = RecordForID(id);
    return record ? record->texture : MetalTextureRef();
}

const MetalTextureRecord* GfxDeviceMetal::RecordForID(TextureID id) const {
    auto it = m_Textures.find(id);
    return it == m_Textures.end() ? nullptr : &it->second;
}

void GfxDeviceMetal::RegisterNativeTextureMetal(TextureID id, const MetalTextureRef& texture,
                                                bool external) {
    auto it = m_Textures.find(id);
    if (it != m_Textures.end()) {
        // A stage that bound the old texture must bind the new one, not skip it as bound.
        if (it->second.texture != texture)
            ForgetBoundTexture(id);
        // Only the texture is replaced. Filter, wrap, anisotropy and flags stay as they were, so a
        // re-upload keeps its sampling settings, and the external argument counts only when the
        // record is new.
        it->second.texture = texture;
        return;
    }
    MetalTextureRecord record;
    record.texture = texture;
    // Bit 1 marks an external texture. Bit 0 is the mipmap flag, which SetTextureParams sets
    // later.
    record.flags = external ? 2 : 0;
    m_Textures.emplace(id, record);
}

// The memory statistics are left alone here: their entries come from uploads and are removed by
// DeleteTexture.
void GfxDeviceMetal::UnregisterNativeTexture(TextureID texture) {
    if (m_Textures.erase(texture) != 0)
        ForgetBoundTexture(texture);
}

// Writes -1 into each slot that holds the ID, so the next SetTexture with that ID no longer
// matches and binds again. Nothing is unbound on the encoder itself.
void GfxDeviceMetal::ForgetBoundTexture(TextureID id) {
    for (auto& stage : m_BoundTexture)
        for (TextureID& bound : stage)
            if (bound == id)
                bound = -1;
}

int GfxDeviceMetal::ThreadableProgramHook(TextureID texture, void* nativeTexture) {
    auto* native = static_cast<MetalTexture*>(nativeTexture);
    // The application layer keeps its texture alive while it is registered.
    RegisterNativeTextureMetal(texture, MetalTextureRef(native, [](MetalTexture*) {}), false);
    return 0;
}

void GfxDeviceMetal::RegisterNativeTexture(TextureID texture, void* nativeTexture) {
    // No native texture yet (a camera before its first frame): the shared placeholder stands in,
    // so the ID never binds nothing.
    if (nativeTexture == nullptr) {
        // The placeholder also resets the sampling settings, which a plain registration would
        // leave unchanged.
        MetalSetPlaceholderTexture(texture);
        return;
    }
    ThreadableProgramHook(texture, nativeTexture);
}

// Wraps a native texture in a record of its own and returns the record's address as the handle.
// The record does not enter m_Textures, so looking the handle up as an ordinary texture ID does
// not lead to it.
intptr_t GfxDeviceMetal::ResolveTextureID(intptr_t nativeTexture) {
    auto record = std::make_unique<MetalTextureRecord>();
    record->texture =
        MetalTextureRef(reinterpret_cast<MetalTexture*>(nativeTexture), [](MetalTexture*) {});
    // Taken before the move, while the local pointer still owns the record. The record itself does
    // not move when ownership passes to the list, so the handle stays valid as long as the list
    // keeps the entry.
    const intptr_t handle = reinterpret_cast<intptr_t>(record.get());
    m_ResolvedRecords.push_back(std::move(record));
    return handle;
}

// The caller gets a plain pointer without ownership, null when the ID is unknown or has no
// texture.
void* GfxDeviceMetal::GetNativeTexturePointer(TextureID texture) {
    const MetalTextureRecord* record = RecordForID(texture);
    return record ? record->texture.get() : nullptr;
}

void GfxDeviceMetal::SetTextureName(TextureID texture, const char* name) {
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || !it->second.texture)
        return;
    // A null name clears the label.
    it->second.texture->label = name ? name : "";
    GetMetalRecorder().Record("setLabel: " + it->second.texture->label);
}

void GfxDeviceMetal::MetalSetPlaceholderTexture(TextureID id) {
    MetalContext& c = GetMetalContext();
    // The placeholder is made once, kept in the context and shared by each ID that needs it.
    if (!c.defaultTexture) {
        MetalTextureDescriptor d;
        d.width = d.height = 4;
        d.pixelFormat = kMTLPixelFormatBGRA8Unorm;
        c.defaultTexture = m_Device->newTextureWithDescriptor(d);
    }
    RegisterNativeTextureMetal(id, c.defaultTexture);
    // Registration comes first, so this finds the record with its texture already in place instead
    // of creating an empty one.
    MetalTextureRecord& record = m_Textures[id];
    record.filter = 1;
    record.wrap = 1;
    record.anisotropy = 1;
    // Clears the mipmap bit, as the placeholder has one level, and keeps the external bit.
    record.flags &= ~1u;
}

void GfxDeviceMetal::DeleteTexture(TextureID texture) {
    if (m_Textures.erase(texture) != 0)
        UnregisterExternalAllocation(MetalTextureMemoryKey(texture), "", __LINE__);
    // Slots are cleared even when the ID had no record, so a later texture given the same ID is
    // not skipped as already bound.
    ForgetBoundTexture(texture);
}

void GfxDeviceMetal::SetTextureParams(TextureID texture, int, int filter, int wrap, int anisoLevel,
                                      bool hasMipMaps, int) {
    // The record must already exist: settings given before the first upload or registration are
    // dropped.
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end())
        return;
    MetalTextureRecord& r = it->second;
    r.filter = uint8_t(filter);
    r.wrap = uint8_t(wrap);
    // Clamped before narrowing, so 300 is stored as 255 instead of wrapping to 44.
    r.anisotropy = uint8_t(std::clamp(anisoLevel, 0, 255));
    r.flags = uint8_t((r.flags & ~1u) | (hasMipMaps ? 1u : 0u));
}

// False means nothing was bound. SetTexture then leaves its slot unmarked and tries again on the
// next call.
bool GfxDeviceMetal::MetalBindTexture(int stage, int textureIndex, int samplerIndex, TextureID id) {
    const MetalTextureRecord* record = RecordForID(id);
    if (!record)
        return false;
    MetalSamplerKey key;
    // Clears padding bytes too, so two keys with the same settings also hold the same bytes.
    std::memset(&key, 0, sizeof key);
    key.reserved = record->reserved;
    key.filter = record->filter;
    key.wrap = record->wrap;
    key.anisotropy = record->anisotropy;
    key.flags = record->flags;
    auto it = m_Samplers.find(key);
    if (it == m_Samplers.end()) {
        // The settings are turned into the sampler's description only on a cache miss. Filter 2,
        // wrap 0 and anisotropy 32 give "minFilter 1 magFilter 1 mipFilter 2 maxAnisotropy 16
        // address 2".
        const int minMag = key.filter == 0 ? 0 : 1;
        const int mip = key.filter == 2 ? 2 : 1;
        const int address = key.wrap == 0 ? 2 : 0;
        std::string d = "minFilter " + std::to_string(minMag) + " magFilter " +
                        std::to_string(minMag) + " mipFilter " + std::to_string(mip);
        if (key.anisotropy != 0)
            d += " maxAnisotropy " + std::to_string(std::min<int>(key.anisotropy, 16));
        d += " address " + std::to_string(address);
        it = m_Samplers
                 .emplace(key, m_Device->newStateObject(
                                   "SamplerState",
                                   FormatString("Sampler_flt%i_wrap%i", key.filter, key.wrap), d))
                 .first;
    }
    // The pass is ensured before the encoder is read from the context, since the encoder belongs
    // to the current pass. Without an encoder the bind fails.
    EnsureRenderPass();
    MetalRenderCommandEncoder* e = GetMetalContext().renderEncoder.get();
    if (!e)
        return false;
    if (stage == kShaderFragment) {
        e->setFragmentTexture(record->texture, textureIndex);
        e->setFragmentSamplerState(it->second, samplerIndex);
    } else if (stage == kShaderVertex) {
        e->setVertexTexture(record->texture, textureIndex);
        e->setVertexSamplerState(it->second, samplerIndex);
    }
    return true;
}

void GfxDeviceMetal::SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int,
                                float) {
    // These checks keep both indices inside m_BoundTexture before it is read below.
    if (shaderType < 0 || shaderType >= kShaderTypeCount || unit < 0 || unit >= 32)
        return;
    if (m_BoundTexture[shaderType][unit] == texture)
        return;
    // The slot is marked only after a successful bind; marking it earlier would make the next call
    // skip a texture that never reached the encoder.
    if (MetalBindTexture(shaderType, unit, samplerUnit, texture))
        m_BoundTexture[shaderType][unit] = texture;
}

// Uploads.

void GfxDeviceMetal::MetalUploadLevel(const uint8_t* data, int format, int width, int height,
                                      MetalTexture& texture, int uploadFormat, int level, int slice,
                                      int depthIndex) {
    int rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    const uint8_t* bytes = data;
    // Declared outside the branch because bytes may point into this image, which must live until
    // the region has been replaced.
    std::unique_ptr<Image> converted;
    if (uploadFormat != format) {
        converted = std::make_unique<Image>(width, height, uploadFormat);
        // The cast is there because ImageReference takes a mutable pointer; here it is only the
        // source of the blit.
        converted->BlitImage(
            ImageReference(width, height, rowBytes, format, const_cast<uint8_t*>(data)));
        bytes = converted->GetImageData();
        rowBytes = converted->GetRowBytes();
    }
    if (uploadFormat >= 30 && uploadFormat <= 33)
        rowBytes = 0; // PVRTC levels are given whole
    MetalReplaceRegion(texture, 0, 0, width, height, bytes, rowBytes, level, slice, depthIndex);
}

void GfxDeviceMetal::MetalUpload2D(TextureID id, const uint8_t* data, int width, int height,
                                   int format, int mipCount, bool srgb) {
    // An empty size leaves whatever the ID already had in place.
    if (width == 0 || height == 0)
        return;
    int uploadFormat = format;
    const unsigned pixelFormat = MetalTextureFormat(format, srgb, &uploadFormat);
    if (pixelFormat == 0)
        return; // no Metal equivalent: later binds of the ID bind nothing
    auto it = m_Textures.find(id);
    const bool differs =
        it != m_Textures.end() && it->second.texture &&
        (it->second.texture->width != width || it->second.texture->height != height ||
         it->second.texture->pixelFormat != pixelFormat ||
         it->second.texture->mipmapLevelCount != mipCount || it->second.texture->type != 2);
    if (it == m_Textures.end() || differs) {
        // A new size or format gets a new texture: the old one has no room for the levels.
        MetalTextureDescriptor d;
        d.textureType = 2;
        d.width = width;
        d.height = height;
        d.pixelFormat = pixelFormat;
        d.mipmapLevelCount = std::max(1, mipCount);
        MetalTextureRef texture = m_Device->newTextureWithDescriptor(d);
        if (!texture)
            return;
        RegisterNativeTextureMetal(id, texture);
        // Looked up again because registration may have just inserted the record, in which case
        // the old iterator was end().
        it = m_Textures.find(id);
        RecordTextureMemory(id, CalculateImageSize(width, height, uploadFormat), mipCount, 1);
    }
    MetalTexture& texture = *it->second.texture;
    const uint8_t* level = data;
    for (int i = 0; i < std::max(1, mipCount); ++i) {
        MetalUploadLevel(level, format, width, height, texture, uploadFormat, i, 0, 0);
        // The source pointer advances by the size in the source format, even when the level was
        // converted, because data keeps its own layout. An 8x4 chain continues with 4x2, 2x1 and
        // 1x1.
        level += CalculateImageSize(width, height, format);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

void GfxDeviceMetal::UploadTexture2D(TextureID texture, int, const uint8_t* data, int, int width,
                                     int height, int format, int mipCount, uint32_t,
                                     int skipMipLevels, int, int colorSpace) {
    mipCount = std::max(1, mipCount);
    // At least one level is always left to upload.
    int skip = std::clamp(skipMipLevels, 0, mipCount - 1);
    // Skipping must not take either side below 8. For 64x16 with two levels to skip, 16x4 is too
    // small, so one is skipped and the upload starts at 32x8.
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;
    // Pointer and size must move together, or later levels would be read from the wrong offset.
    auto stepOver = [&] {
        data += CalculateImageSize(width, height, format);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    };
    for (int i = 0; i < skip; ++i)
        stepOver();
    const int maxSize = gGraphicsCaps.maxTextureSize;
    // Levels above the device limit are dropped from the top. With a limit of 4096, a 16384 square
    // chain of 15 levels starts at its third level and uploads 13.
    while (skip < mipCount - 1 && (width > maxSize || height > maxSize)) {
        stepOver();
        ++skip;
    }
    // Even the last level is too large, so a single texel stands in and the ID still gets a
    // texture.
    if (width > maxSize || height > maxSize) {
        static const uint8_t kTexel[4] = {0xFF, 0x80, 0x80, 0xFF};
        MetalUpload2D(texture, kTexel, 1, 1, 5, 1, false);
        return;
    }
    MetalUpload2D(texture, data, width, height, format, mipCount - skip, colorSpace == 1);
}

void GfxDeviceMetal::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int, int, int x,
                                            int y, int width, int height, int format, int) {
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || !it->second.texture)
        return;
    // Writes into level 0 without conversion, so the bytes must already be laid out as the texture
    // stores them.
    MetalReplaceRegion(*it->second.texture, x, y, width, height, data,
                       GetRowBytesFromWidthAndFormat(width, format), 0, 0);
}

void GfxDeviceMetal::UploadTextureCube(TextureID texture, const uint8_t* data, int,
                                       int faceDataSize, int size, int format, int mipCount,
                                       uint32_t, int colorSpace) {
    const int minimum =
        (format == 32 || format == 33) ? 16 : std::max(1, GetMinimumTextureSizeForFormat(format));
    // Counts the levels from the minimum size down to 1: a minimum of 4 gives 3, a minimum of 16
    // gives 5.
    int minimumMips = 1;
    for (int s = minimum; s > 1; s >>= 1)
        ++minimumMips;
    // Levels smaller than the minimum are left out. A 64-texel face with 7 levels and a minimum of
    // 4 keeps 5 of them, 64 down to 4. A chain shorter than minimumMips keeps just its first
    // level.
    const int levels = mipCount >= minimumMips ? mipCount - minimumMips + 1 : 1;
    int uploadFormat = format;
    const unsigned pixelFormat = MetalTextureFormat(format, colorSpace == 1, &uploadFormat);
    if (pixelFormat == 0 || size <= 0)
        return;
    auto it = m_Textures.find(texture);
    if (it == m_Textures.end() || !it->second.texture || it->second.texture->type != 5 ||
        it->second.texture->width != size || it->second.texture->pixelFormat != pixelFormat ||
        it->second.texture->mipmapLevelCount != levels) {
        MetalTextureDescriptor d;
        d.textureType = 5;
        d.width = d.height = size;
        d.pixelFormat = pixelFormat;
        d.mipmapLevelCount = levels;
        MetalTextureRef made = m_Device->newTextureWithDescriptor(d);
        if (!made)
            return;
        RegisterNativeTextureMetal(texture, made);
        it = m_Textures.find(texture);
        RecordTextureMemory(texture, CalculateImageSize(size, size, uploadFormat), mipCount, 6);
    }
    for (int face = 0; face < 6; ++face) {
        // Each face starts faceDataSize bytes after the previous one, which also jumps over small
        // levels that were left out. Widening before the multiplication keeps large offsets from
        // overflowing.
        const uint8_t* level = data + size_t(face) * size_t(faceDataSize);
        int s = size;
        for (int i = 0; i < levels; ++i) {
            MetalUploadLevel(level, format, s, s, *it->second.texture, uploadFormat, i, face, 0);
            level += CalculateImageSize(s, s, format);
            s = std::max(1, s / 2);
        }
    }
}

void GfxDeviceMetal::UploadTexture3D(TextureID texture, const uint8_t* data, int, int width,
                                     int height, int depth, int format, int mipCount, uint32_t) {
    int uploadFormat = format;
    const unsigned pixelFormat = MetalTextureFormat(format, false, &uploadFormat);
    if (pixelFormat == 0 || width <= 0 || height <= 0 || depth <= 0)
        return;
    mipCount = std::max(1, mipCount);
    MetalTextureDescriptor d;
    d.textureType = 7;
    d.width = width;
    d.height = height;
    d.depth = depth;
    d.pixelFormat = pixelFormat;
    d.mipmapLevelCount = mipCount;
    // A new texture is made on each call, with no reuse of one that has the same shape.
    MetalTextureRef made = m_Device->newTextureWithDescriptor(d);
    if (!made)
        return;
    RegisterNativeTextureMetal(texture, made);
    // Depth is passed as the number of copies, so each slice of the first level is counted.
    RecordTextureMemory(texture, CalculateImageSize(width, height, uploadFormat), mipCount, depth);
    const uint8_t* level = data;
    for (int i = 0; i < mipCount; ++i) {
        // The data holds all slices of one level before the next level starts. A depth of 4 gives
        // 4, 2 and then 1 slices, so depth is halved only after this loop.
        for (int z = 0; z < depth; ++z) {
            MetalUploadLevel(level, format, width, height, *made, uploadFormat, i, 0, z);
            level += CalculateImageSize(width, height, format);
        }
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        depth = std::max(1, depth / 2);
    }
}
