/*
 * Manages what a procedural texture shows on the graphics device: nothing, a placeholder, its
 * baked copy or an image generated by the material system. Awaking picks the baked copy or the
 * placeholder, and IntegrateOutput later replaces either with a generated image. The upload
 * functions record the state in m_UploadState and the device copy in m_RuntimeFlags, which Unload
 * uses to decide whether there is something to delete. A global list of live textures, guarded by
 * a mutex, lets a dying material clear the raw owner pointers that refer to it.
 */
#include "Procedural/ProceduralTexture.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/ShaderProperties.h"
#include "Persistence/PersistentManager.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The placeholder: one opaque blue ARGB32 texel.
constexpr uint8_t kPlaceholderTexel[4] = {0xFF, 0x00, 0x00, 0xFF};
// Baked sizes beyond the textures' own limit are refused.
constexpr int kMaxBakedEdge = 10000;

// Every live procedural texture, so that a destroyed owner can be forgotten by all of them.
std::mutex g_LiveTexturesMutex;
// The constructor adds each texture and the destructor removes it, both under the mutex, so the
// raw pointers here do not outlive their objects.
std::vector<ProceduralTexture*> g_LiveTextures;

} // namespace

// Choices 1 and 3 pass the range check in Transfer and end up as RGBA32 through the default case.
TextureFormat GetProceduralTextureFormat(int format) {
    switch (format) {
    case 0:
        return kTexFormatPVRTC_RGBA4;
    case 2:
        return kTexFormatPVRTC_RGB4;
    default:
        return kTexFormatRGBA32;
    }
}

ProceduralTexture::ProceduralTexture(MemLabelId label, ObjectCreationMode mode)
    : Texture(label, mode) {
    std::lock_guard<std::mutex> lock(g_LiveTexturesMutex);
    g_LiveTextures.push_back(this);
}

// Only the raw m_Owner pointer is cleared. The serialized m_SubstanceMaterial reference stays as
// it was.
void ProceduralTexture::ForgetOwnerEverywhere(const ProceduralMaterial* material) {
    std::lock_guard<std::mutex> lock(g_LiveTexturesMutex);
    for (ProceduralTexture* texture : g_LiveTextures)
        if (texture->m_Owner == material)
            texture->m_Owner = nullptr;
}

ProceduralTexture::~ProceduralTexture() {
    {
        // The inner scope releases the mutex before the rest of the destructor runs, so the calls
        // into the system and the material are made without holding it.
        std::lock_guard<std::mutex> lock(g_LiveTexturesMutex);
        std::erase(g_LiveTextures, this);
    }
    // A texture whose owner was never set may still name its material through the serialized
    // reference. The pointer is recovered here so that it is in place when the system removes this
    // texture.
    if (m_Owner == nullptr && !m_SubstanceMaterial.IsNull()) {
        // In memory only: a destroyed texture never loads its material.
        Object* owner = FindObjectByInstanceIDNoLock(m_SubstanceMaterial.GetInstanceID());
        if (owner != nullptr && owner->IsDerivedFrom(ClassID_ProceduralMaterial))
            m_Owner = static_cast<ProceduralMaterial*>(owner);
    }
    // The worker never takes the instance-ID map lock, so waiting for it under that lock
    // cannot dead-lock.
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
        system->RemoveTexture(*this);
    // This comes after the system has let go of the texture and before the device copy is deleted.
    ProceduralMaterial::ForgetTextureEverywhere(this);
    if (IsGfxDevice())
        Unload();
}

void ProceduralTexture::RegisterClass() {
    if (FindClassRecord(ClassID_Texture) == nullptr)
        Texture::RegisterClass();
    ::RegisterClass(ClassID_ProceduralTexture, ClassID_Texture, "ProceduralTexture",
                    sizeof(ProceduralTexture), &ProduceObject<ProceduralTexture>, false);
}

void ProceduralTexture::Reset() {
    Texture::Reset();
    m_TextureSettings.Reset();
}

// Resolves the serialized reference and returns null when it is empty, cannot be resolved or leads
// to an object of another class. It does not store the result in m_Owner.
ProceduralMaterial* ProceduralTexture::ResolveOwner() const {
    if (m_SubstanceMaterial.IsNull())
        return nullptr;
    Object* object = ResolveInstanceID(m_SubstanceMaterial.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(ClassID_ProceduralMaterial)
               ? static_cast<ProceduralMaterial*>(object)
               : nullptr;
}

void ProceduralTexture::AwakeFromLoad(AwakeFromLoadMode mode) {
    Texture::AwakeFromLoad(mode);
    // The result is dropped, since the call is made only to resolve the reference. Objects
    // instantiated or created from code skip it.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) == 0)
        ResolveOwner();
    // Baked data takes precedence over the placeholder. The state test lets it replace nothing (0)
    // or the placeholder (1), but not an image already baked (3) or generated (4).
    if (m_BakedParameters.width != 0 && !m_BakedData.empty()) {
        if (m_UploadState < 2)
            UploadBakedData();
    } else if (m_UploadState == kNothingUploaded) {
        UploadPlaceholder();
    }
    // Runs last and depends only on serialized fields, so it gives the same result from the
    // threaded awake.
    UpdateFormat();
}

void ProceduralTexture::UpdateFormat() {
    m_TextureFormat = GetProceduralTextureFormat(m_Format);
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

// The flag keeps DeleteTexture from being called for a texture without a device copy. The flag and
// the state are reset even when there is no device.
void ProceduralTexture::Unload() {
    if ((m_RuntimeFlags & kHasDeviceCopy) != 0 && IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_RuntimeFlags &= ~kHasDeviceCopy;
    m_UploadState = kNothingUploaded;
}

void ProceduralTexture::UploadPlaceholder() {
    Unload();
    // Without a device the state stays at kNothingUploaded, so a later awake tries again.
    if (!IsGfxDevice())
        return;
    GetGfxDevice().UploadTexture2D(m_TexID, kTexDim2D, kPlaceholderTexel, 4, 1, 1, kTexFormatARGB32,
                                   1, 1, 0, m_LightmapFormat, 0);
    m_RuntimeFlags |= kHasDeviceCopy;
    m_UploadState = kPlaceholder;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, false, 0);
}

// The old device copy goes first, so when the checks below fail the texture is left with nothing
// uploaded.
void ProceduralTexture::UploadBakedData() {
    Unload();
    if (!IsGfxDevice())
        return;
    const TextureParameters& p = m_BakedParameters;
    // The baked bytes must hold the chain they claim; a short copy is not uploaded.
    const bool sized = p.width > 0 && p.height > 0 && p.width <= kMaxBakedEdge &&
                       p.height <= kMaxBakedEdge && p.mipLevels >= 0 &&
                       p.mipLevels <= CalculateMipMapCount3D(p.width, p.height, 1);
    // A level count of 0 is measured as one level. For a 4 x 4 RGBA32 image, one level needs 64
    // bytes and the full chain of three needs 64 + 16 + 4 = 84; more bytes than needed are
    // accepted, fewer are not.
    const int64_t needed = sized ? CalculateMipMapChainSize64(p.width, p.height, p.textureFormat,
                                                              std::max(1, p.mipLevels))
                                 : 0;
    if (needed <= 0 || needed > static_cast<int64_t>(m_BakedData.size())) {
        ONDRA_ERROR_OBJECT("Procedural texture baked data does not match its size and format",
                           GetInstanceID());
        return;
    }
    const int colorSpace = GetColorSpaceForDevice();
    GetGfxDevice().UploadTexture2D(
        m_TexID, kTexDim2D, m_BakedData.data(), static_cast<int>(m_BakedData.size()), p.width,
        p.height, p.textureFormat, p.mipLevels, 1, 0, m_LightmapFormat, colorSpace);
    m_RuntimeFlags |= kHasDeviceCopy;
    m_UploadState = kBaked;
    m_TextureSettings.Apply(m_TexID, kTexDim2D, p.mipLevels != 1, colorSpace);
    // IntegrateOutput compares the next generated image with these four values to decide whether
    // the device texture can be kept.
    m_UploadedWidth = p.width;
    m_UploadedHeight = p.height;
    m_UploadedMipCount = p.mipLevels;
    m_UploadedFormat = p.textureFormat;
    // The bytes are dropped once the device has them. UploadToGfxDevice therefore has to read the
    // object from disk when it needs them again.
    m_BakedData.clear();
}

// A baked width of 0 means there is no baked copy to restore, and a generated image is not brought
// back from here.
void ProceduralTexture::UploadToGfxDevice() {
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty()) {
        UploadBakedData();
        return;
    }
    // The size is known but the bytes are gone, as they are after an earlier baked upload, so they
    // have to come from disk.
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(*this);
}

void ProceduralTexture::IntegrateOutput(ProceduralOutputImage& image) {
    // A count of 0 stands for the full chain, for example 4 levels for an 8 x 8 image. The result
    // is written into the caller's image as well.
    if (image.mipCount == 0)
        image.mipCount = static_cast<uint8_t>(CalculateMipMapCount3D(image.width, image.height, 1));
    const int width = image.width;
    const int height = image.height;
    const int mipCount = image.mipCount;
    uint32_t uploadFlags = 0;
    // An image with the same size, level count and format updates the existing device texture with
    // flags 0. A difference in one of them deletes that texture first and passes 1.
    if (width != m_UploadedWidth || height != m_UploadedHeight || mipCount != m_UploadedMipCount ||
        m_TextureFormat != m_UploadedFormat) {
        Unload();
        uploadFlags = 1;
    }
    const int colorSpace = GetColorSpaceForDevice();
    // The master texture limit is capped at the last level of this image: a limit of 3 with 2
    // levels gives 1, and with a single level it gives 0.
    if (IsGfxDevice())
        GetGfxDevice().UploadTexture2D(
            m_TexID, kTexDim2D, image.pixels,
            CalculateMipMapChainSize(width, height, m_TextureFormat, mipCount), width, height,
            m_TextureFormat, mipCount, uploadFlags,
            std::min(Texture::GetMasterTextureLimit(), mipCount - 1), m_LightmapFormat, colorSpace);
    m_RuntimeFlags |= kHasDeviceCopy;
    m_UploadedWidth = width;
    m_UploadedHeight = height;
    m_UploadedMipCount = mipCount;
    m_UploadedFormat = m_TextureFormat;
    // Only the two formats with four bytes per texel are kept, because the copy's size is computed
    // as width * height * 4. An 8 x 8 image keeps 256 bytes.
    if (m_Owner != nullptr && (m_Owner->GetFlags() & ProceduralMaterial::kKeepBakedCopy) != 0 &&
        (m_TextureFormat == kTexFormatRGBA32 || m_TextureFormat == kTexFormatARGB32)) {
        // Level 0 only, recorded as one level, so a later upload never reads past the copy.
        const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
        // The pixels belong to the caller, so they are copied rather than referenced.
        m_BakedData.assign(image.pixels, image.pixels + bytes);
        m_BakedParameters = TextureParameters{width, height, 1, m_TextureFormat};
    }
    // Set on clones only, and cleared by the call, so the material's references are switched once,
    // when the first generated image arrives.
    if ((m_RuntimeFlags & kMustRefreshMaterial) != 0)
        RefreshMaterialReferences();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mipCount != 1, colorSpace);
    m_UploadState = kGenerated;
}

// After this a generated image with a real size differs from the record, which makes
// IntegrateOutput create the device texture anew.
void ProceduralTexture::ResetUploadedSize() {
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kProceduralNoFormat;
}

void ProceduralTexture::RefreshMaterialReferences() {
    if (m_Owner != nullptr) {
        // The owner's texture properties that show the source texture show this one instead.
        std::vector<int> showingSource;
        if (PropertySheet* sheet = m_Owner->GetProperties())
            for (const auto& [nameID, property] : sheet->GetTextures())
                if (property.texEnv.assignedTextureID == m_SourceTextureID)
                    showingSource.push_back(nameID);
        // Assigned after the walk has ended, since SetTexture may change the very map that the
        // loop above reads.
        for (int nameID : showingSource)
            m_Owner->SetTexture(nameID, this);
    }
    // Cleared even without an owner, so the refresh is not tried again.
    m_RuntimeFlags &= ~kMustRefreshMaterial;
}

ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source,
                                                       ProceduralMaterial& material) {
    ProceduralTexture* clone = CreateProceduralTexture(kProceduralCreatedAwakeMode, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    // Both links to the material are set: the reference that is serialized and the raw pointer
    // used at run time.
    clone->m_SubstanceMaterial = PPtr<ProceduralMaterial>(&material);
    clone->m_Owner = &material;
    clone->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    clone->m_Type = source.m_Type;
    clone->m_AlphaSource = source.m_AlphaSource;
    clone->m_AlphaSourceUID = source.m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    clone->m_Mipmaps = source.m_Mipmaps;
    // Creation has already awoken the clone with the default choice 0, so the derived format must
    // be copied along with the choice.
    clone->m_Format = source.m_Format;
    clone->m_TextureFormat = source.m_TextureFormat;
    // Remembers which texture the copied material properties still show. RefreshMaterialReferences
    // looks for this ID and puts the clone in its place.
    clone->m_SourceTextureID = source.GetTextureID();
    clone->SetName(source.GetName());
    clone->m_RuntimeFlags |= kMustRefreshMaterial;
    clone->SetUsageMode(source.m_LightmapFormat);
    clone->SetStoredColorSpace(source.m_ColorSpace);
    return clone;
}

ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode, MemLabelId label) {
    auto* texture = static_cast<ProceduralTexture*>(
        ProduceObject<ProceduralTexture>(label, kCreateObjectDefault));
    AssignInstanceID(texture);
    // Reset has to precede the awake, which applies the texture settings when it uploads the
    // placeholder.
    texture->Reset();
    texture->AwakeFromLoad(mode);
    return texture;
}

template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SubstanceMaterial, "m_SubstanceMaterial");
    // Remapping is concerned with object references only, and m_SubstanceMaterial is the only one
    // this class adds, so the plain values are skipped.
    if constexpr (!std::is_same_v<TransferFunction, RemapPPtrTransfer>) {
        transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
        transfer.Transfer(m_Type, "Type");
        transfer.Transfer(m_AlphaSource, "AlphaSource");
        transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
        transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
        // The bool takes one byte, so the stream is realigned before the next integer. The same is
        // done after the byte array below.
        transfer.Align();
        transfer.Transfer(m_Mipmaps, "m_Mipmaps");
        transfer.Transfer(m_Format, "Format");
        transfer.Transfer(m_TextureSettings, "m_TextureSettings");
        transfer.Transfer(m_BakedData, "m_BakedData");
        transfer.Align();
        transfer.Transfer(m_BakedParameters, "m_BakedParameters");
        transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
        transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    }
    // Stored choices outside 0 to 3 fall back to 0, which selects PVRTC_RGBA4.
    if (m_Format < 0 || m_Format > 3)
        m_Format = 0;
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)
