#pragma once
// ProceduralTexture (class 186): one output image of a procedural material. Shows a generated
// image handed over by the procedural material system, a baked copy stored with the asset,
// or a 1 x 1 blue placeholder; keeps no readable pixels beyond the baked data. Describes which
// output of its material it shows (by output UID), the pixel format the output is produced
// in, and where its alpha comes from.

#include "Core/BaseObject/PPtr.h"
#include "Textures/Texture.h"

#include <cstdint>
#include <vector>

class ProceduralMaterial;
struct ProceduralOutputImage;

// The value in a format field that is no texture format: nothing set yet.
inline constexpr int kProceduralNoFormat = 60;
// The awake mode of objects the procedural code makes itself.
inline constexpr AwakeFromLoadMode kProceduralCreatedAwakeMode = static_cast<AwakeFromLoadMode>(4);

// Serialized size and format of the baked data.
struct TextureParameters {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kProceduralNoFormat;

    static const char* GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// Output format choice: 0 -> PVRTC_RGBA4, 2 -> PVRTC_RGB4, anything else -> RGBA32.
TextureFormat GetProceduralTextureFormat(int format);

class ProceduralTexture : public Texture {
public:
    static constexpr int kClassID = ClassID_ProceduralTexture;
    // Upload states.
    enum : int { kNothingUploaded = 0, kPlaceholder = 1, kBaked = 3, kGenerated = 4 };
    // Run-time flags.
    enum : uint32_t { kHasDeviceCopy = 2, kMustRefreshMaterial = 4 };

    ProceduralTexture(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    // Not entered by the player's start-up: procedural textures are made by code only.
    static void RegisterClass();
    static const char* GetClassStringStatic() { return "ProceduralTexture"; }
    int GetClassID() const override { return ClassID_ProceduralTexture; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override { UpdateFormat(); }

    DECLARE_OBJECT_SERIALIZE();

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference*, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_UploadedWidth; }
    int GetDataHeight() const override { return m_UploadedHeight; }
    bool HasMipMap() const override { return m_UploadedMipCount != 1; }
    int CountMipmaps() const override { return m_UploadedMipCount; }
    void UnloadFromGfxDevice(bool) override { Unload(); }
    void UploadToGfxDevice() override;

    // Takes a generated image into the device copy (main thread). The pixels stay the caller's.
    void IntegrateOutput(ProceduralOutputImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void Unload();
    void UpdateFormat();
    ProceduralMaterial* ResolveOwner() const;
    void SetOwnerIfNone(ProceduralMaterial* material) {
        if (m_Owner == nullptr)
            m_Owner = material;
    }
    ProceduralMaterial* GetOwner() const { return m_Owner; }
    // Every live texture owned by `material` forgets it (the owner is being destroyed).
    static void ForgetOwnerEverywhere(const ProceduralMaterial* material);
    void ResetUploadedSize();
    void RefreshMaterialReferences();
    void SetUIDLow(uint32_t value) {
        m_SubstanceTextureUID = (m_SubstanceTextureUID & 0xFFFFFFFF00000000ull) | value;
    }

    // A new texture for `material` showing the same output as `source` (placeholder first).
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source,
                                               ProceduralMaterial& material);

    // Output UIDs: high half the package's UID, low half the current linked data's.
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetUIDHigh() const { return static_cast<uint32_t>(m_SubstanceTextureUID >> 32); }
    uint32_t GetUIDLow() const { return static_cast<uint32_t>(m_SubstanceTextureUID); }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int kind) { m_AlphaSource = kind; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grey) { m_AlphaSourceIsGrayscale = grey; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetFormatChoice() const { return m_Format; }
    void SetFormatChoice(int format) { m_Format = format; }
    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    uint32_t GetUIDBeforeFormat() const { return m_UIDBeforeFormat; }
    void SetUIDBeforeFormat(uint32_t uid) { m_UIDBeforeFormat = uid; }
    const PPtr<ProceduralMaterial>& GetSubstanceMaterial() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterial(PPtr<ProceduralMaterial> material) { m_SubstanceMaterial = material; }
    std::vector<uint8_t>& GetBakedData() { return m_BakedData; }
    TextureParameters& GetBakedParameters() { return m_BakedParameters; }
    int GetUploadState() const { return m_UploadState; }
    uint32_t GetRuntimeFlags() const { return m_RuntimeFlags; }
    int GetUploadedFormat() const { return m_UploadedFormat; }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

private:
    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    uint64_t m_SubstanceTextureUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    int32_t m_Format = 0;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;

    ProceduralMaterial* m_Owner = nullptr;
    TextureFormat m_TextureFormat = static_cast<TextureFormat>(0);
    uint32_t m_UIDBeforeFormat = 0;
    int m_UploadedWidth = 0;
    int m_UploadedHeight = 0;
    int m_UploadedMipCount = 0;
    int m_UploadedFormat = kProceduralNoFormat;
    uint32_t m_RuntimeFlags = 0;
    int m_UploadState = kNothingUploaded;
    TextureID m_SourceTextureID = 0;
};

// Allocates, constructs, gives an instance ID, resets and awakes a procedural texture.
ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode, MemLabelId label);
