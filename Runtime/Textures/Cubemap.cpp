/*
 * Keeps six square faces in the storage of a 2D texture and hands them to the device as one cube
 * texture. InitTexture validates the size and fixes the image count at six, and RebuildMipMap and
 * UploadTexture check that count again before they step through the pixel data. Each face occupies
 * m_CompleteImageSize bytes, mip levels included, and the faces follow one another without gaps.
 */
#include "Textures/Cubemap.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Serialize/PPtrVector.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

namespace {

// Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, while 6 & 5 is 4. Zero
// would pass that test too, so v > 0 rules it out.
bool IsPowerOfTwoSize(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

Cubemap::Cubemap(MemLabelId label, ObjectCreationMode mode)
    : Texture2D(label, mode), m_SourceTextures(6, 0) {}

void Cubemap::RegisterClass() {
    if (FindClassRecord(ClassID_Texture2D) == nullptr)
        Texture2D::RegisterClass();
    ::RegisterClass(ClassID_Cubemap, ClassID_Texture2D, "Cubemap", sizeof(Cubemap),
                    &ProduceObject<Cubemap>, false);
}

bool Cubemap::InitTexture(int width, int height, TextureFormat format, int flags, int,
                          intptr_t nativeTexture) {
    if (!IsPowerOfTwoSize(width) || !IsPowerOfTwoSize(height)) {
        ONDRA_ERROR_OBJECT("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height) {
        ONDRA_ERROR_OBJECT("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The caller's image count is ignored: a cubemap is stored with six images whatever was asked
    // for.
    return Texture2D::InitTexture(width, width, format, flags, 6, nativeTexture);
}

void Cubemap::UploadTexture(bool fullUpload) {
    if (m_TexData == nullptr) {
        ONDRA_ERROR_OBJECT("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != 6) {
        // Uploading would read faces the texture does not hold.
        ONDRA_ERROR_OBJECT("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
        return;
    }
    // The first upload passes flag 1 even if the caller asked for a partial one.
    GetGfxDevice().UploadTextureCube(m_TexID, m_TexData, 6 * m_CompleteImageSize,
                                     m_CompleteImageSize, GetGLWidth(), m_TextureFormat,
                                     CountMipmaps(), (fullUpload || !m_Uploaded) ? 1u : 0u,
                                     GetColorSpaceForDevice());
    // Replaces any other wrap mode, so it has to precede ApplySettings.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
    if (!m_IsReadable) {
        FreeTextureData();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap() {
    if (m_TexData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ONDRA_ERROR_OBJECT("Rebuilding mipmaps of compressed textures is not supported",
                           GetInstanceID());
        return;
    }
    if (m_ImageCount != 6) {
        ONDRA_ERROR_OBJECT("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Every face has its own mip chain, built in place behind its base level.
    for (int face = 0; face < 6; ++face)
        CreateMipMap(m_TexData + static_cast<ptrdiff_t>(face) * m_CompleteImageSize, m_Width,
                     m_Width, 1, m_TextureFormat);
}

template <class TransferFunction> void Cubemap::Transfer(TransferFunction& transfer) {
    Texture2D::Transfer(transfer);
    PPtrVector::Transfer(transfer, m_SourceTextures, "m_SourceTextures", "PPtr<Texture2D>");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)
