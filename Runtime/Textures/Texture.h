#pragma once
// Texture (class 27, abstract): the base of every sampled image. Owns the device texture ID,
// the serialized sampler settings and their application to the device, the material slots
// that reference the texture, the texel size and UV scale, and the process-wide texture
// quality and anisotropy settings with the passes that re-apply them.

#include "Core/BaseObject/NamedObject.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/ShaderProperties.h"
#include "Textures/Image.h"
#include "Textures/TextureFormat.h"

#include <vector>

struct TexEnv;

enum : int { ClassID_Texture = 27, ClassID_ProceduralTexture = 186 };

// The serialized sampler settings.
struct GLTextureSettings {
    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Clamps the filter mode into 0..2 and the wrap mode into 0..1.
    void CheckConsistency();
    // Sends filter, wrap and the clamped anisotropy level to the current device.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;
    // The anisotropy level Apply sends under the current limits.
    int GetEffectiveAnisoLevel() const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};
using TextureSettings = GLTextureSettings;

class Texture : public NamedObject {
public:
    Texture(MemLabelId label, ObjectCreationMode mode);
    ~Texture() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Texture"; }
    int GetClassID() const override { return ClassID_Texture; }

    bool CleanupBeforeDelete() override;
    void CheckConsistency() override { m_TextureSettings.CheckConsistency(); }
    void Reset() override { m_LightmapFormat = 0; }
    bool IsContainerLike() const override { return true; }

    // The texture's own operations.
    virtual int GetDimension() const = 0;
    virtual bool ExtractImage(ImageReference* image, int frame = 0) const = 0;
    virtual TextureID GetUnscaledTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool IsNonPowerOfTwoSupported() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    TextureID GetTextureID() const { return m_TexID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }

    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipMapBias(float bias);
    void SetAnisoLevel(int level);
    int GetUsageMode() const { return m_LightmapFormat; }
    void SetUsageMode(int value);
    int GetStoredColorSpace() const { return m_ColorSpace; }
    void SetStoredColorSpace(int value);
    void SetStoredColorSpaceNoDirty(int value) { m_ColorSpace = value; }
    // m_ColorSpace while the project renders in linear space, else 0.
    int GetColorSpaceForDevice() const;

    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }
    void SetUVScale(float x, float y) {
        m_UVScaleX = x;
        m_UVScaleY = y;
    }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y) {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    // Material texture slots that currently reference this texture. A slot keeps its owner
    // and its index in this list (TexEnv::texture, TexEnv::textureUserIndex); removal moves
    // the last slot into the gap, tells it its new index and clears the removed slot's two.
    int AddTexEnvUser(TexEnv* slot);
    // Ignored unless `slot` is the user at `index`, so a stale index never drops another slot.
    void RemoveTexEnvUser(TexEnv* slot, int index);
    const std::vector<TexEnv*>& GetTexEnvUsers() const { return m_TexEnvUsers; }
    // The UV scale, to every slot.
    void NotifyUsersOfTexelSize();
    // The sampler state slots keep: the bits of the mip bias.
    uint32_t GetSamplerState() const;

    // Process-wide settings.
    static int GetMasterTextureLimit();
    static void SetMasterTextureLimit(int limit, bool reloadAll);
    static void ReloadAll(bool unload, bool reload, bool forceUnloadAll);

protected:
    // Clears every user's back-reference and drops the list.
    void DetachAllUsers();
    // The sampler state, to every slot.
    void NotifyUsersOfSamplerState();

    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int m_LightmapFormat = 0;
    int m_ColorSpace = 0;
    float m_UVScaleX = 1.0f;
    float m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;

private:
    std::vector<TexEnv*> m_TexEnvUsers;
};

// Anisotropic filtering: 0 disabled, 1 per texture, 2 forced on.
void SetAnisotropicFiltering(int mode);
int GetAnisotropicFiltering();
void SetAnisoLimits(int minAniso, int maxAniso);
void GetAnisoLimits(int& minAniso, int& maxAniso);
// Back to the settings before start-up (anisotropy, limits, master texture limit).
void ResetTextureGlobalSettings();
