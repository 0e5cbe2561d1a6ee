/*
 * Sends a texture's sampler settings to the device, keeps the material slots that use it in step,
 * and holds the process-wide anisotropy and quality settings. The per-texture setters return early
 * on an unchanged value; otherwise they store it and call the virtual ApplySettings, which updates
 * the device and passes the mip bias to the slots. The global values are read only when a texture
 * is applied or uploaded, so changing them reaches existing textures through a pass over the live
 * objects.
 */
#include "Textures/Texture.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Textures/TextureServices.h"

#include <algorithm>
#include <bit>

ONDRA_DEFINE_SERVICE_SLOT(TextureColorSpaceSourceSlot, TextureColorSpaceSource,
                          NullTextureColorSpaceSource)
ONDRA_DEFINE_SERVICE_SLOT(TextureReloadHooksSlot, TextureReloadHooks, NullTextureReloadHooks)

namespace {

struct TextureGlobalSettings {
    // Lower limit that mode 2 installs, so a texture asking for 4 is raised to 9.
    int forcedMinAniso = 9;
    int maxAniso = 16;
    int anisoMode = 1;
    // The limits in force. Their defaults equal what mode 1 sets, 1 and maxAniso, so the mode and
    // the range agree from the start.
    int userMinAniso = 1;
    int userMaxAniso = 16;
    int masterTextureLimit = 0;
};

TextureGlobalSettings g_TextureSettings;

// Every live texture except procedural ones, which have their own pass.
std::vector<Texture*> FindReloadableTextures() {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_Texture, &objects, true);
    std::vector<Texture*> textures;
    for (Object* object : objects)
        if (object->GetClassID() != ClassID_ProceduralTexture)
            textures.push_back(static_cast<Texture*>(object));
    return textures;
}

} // namespace

void GLTextureSettings::CheckConsistency() {
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

// The floor is tested before the ceiling. With limits 9 and 16 a level of 4 becomes 9 and 20
// becomes 16; with limits 1 and 1 each level becomes 1. Level 0 and nearest filtering return 1
// before the limits are looked at, so forced mode does not raise them.
int GLTextureSettings::GetEffectiveAnisoLevel() const {
    if (m_Aniso == 0 || m_FilterMode == kTexFilterNearest)
        return 1;
    if (m_Aniso < g_TextureSettings.userMinAniso)
        return g_TextureSettings.userMinAniso;
    return std::min(m_Aniso, g_TextureSettings.userMaxAniso);
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap,
                              int colorSpace) const {
    GetGfxDevice().SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode,
                                    GetEffectiveAnisoLevel(), hasMipMap, colorSpace);
}

Texture::Texture(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {
    m_TexID = GetRealGfxDevice().CreateTextureID();
}

// The qualified call runs this class's cleanup, as the derived parts are already gone here. A
// second run finds a zero ID and an empty list and changes nothing.
Texture::~Texture() {
    Texture::CleanupBeforeDelete();
}

void Texture::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(ClassID_Texture, ClassID_NamedObject, "Texture", sizeof(Texture), nullptr,
                    true);
}

bool Texture::CleanupBeforeDelete() {
    if (m_TexID != 0) {
        GetRealGfxDevice().FreeTextureID(m_TexID);
        m_TexID = 0;
    }
    // Slots hold raw pointers to this texture, so they must be cleared before it goes.
    DetachAllUsers();
    return true;
}

void Texture::DetachAllUsers() {
    for (TexEnv* slot : m_TexEnvUsers) {
        slot->texture = nullptr;
        slot->textureUserIndex = -1;
    }
    // Swapping with a temporary also releases the vector's storage, which clear() need not do.
    std::vector<TexEnv*>().swap(m_TexEnvUsers);
}

void Texture::ApplySettings() {
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), GetColorSpaceForDevice());
    NotifyUsersOfSamplerState();
}

uint32_t Texture::GetSamplerState() const {
    // Reinterprets the float instead of converting it: a bias of 1.0 gives 0x3F800000, not 1.
    return std::bit_cast<uint32_t>(m_TextureSettings.m_MipBias);
}

void Texture::NotifyUsersOfSamplerState() {
    const uint32_t state = GetSamplerState();
    for (TexEnv* slot : m_TexEnvUsers)
        slot->SetSamplerState(state);
}

void Texture::SetFilterMode(int mode) {
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode) {
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipMapBias(float bias) {
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetAnisoLevel(int level) {
    if (m_TextureSettings.m_Aniso == level)
        return;
    m_TextureSettings.m_Aniso = level;
    ApplySettings();
}

void Texture::SetUsageMode(int value) {
    if (m_LightmapFormat == value)
        return;
    m_LightmapFormat = value;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int value) {
    if (m_ColorSpace == value)
        return;
    m_ColorSpace = value;
    ApplySettings();
}

int Texture::GetColorSpaceForDevice() const {
    return TextureColorSpaceSourceSlot().Get().GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

// The slot should not be in a list already: its owner and index are overwritten here without
// telling a former owner.
int Texture::AddTexEnvUser(TexEnv* slot) {
    slot->texture = this;
    slot->textureUserIndex = static_cast<int>(m_TexEnvUsers.size());
    m_TexEnvUsers.push_back(slot);
    return slot->textureUserIndex;
}

void Texture::RemoveTexEnvUser(TexEnv* slot, int index) {
    if (index < 0 || index >= static_cast<int>(m_TexEnvUsers.size()) ||
        m_TexEnvUsers[static_cast<size_t>(index)] != slot)
        return;
    TexEnv* last = m_TexEnvUsers.back();
    m_TexEnvUsers[static_cast<size_t>(index)] = last;
    m_TexEnvUsers.pop_back();
    // This must come before the removed slot is cleared. When that slot is itself the last one,
    // both pointers are the same and the final -1 has to win.
    last->textureUserIndex = index;
    slot->texture = nullptr;
    slot->textureUserIndex = -1;
}

void Texture::NotifyUsersOfTexelSize() {
    for (TexEnv* slot : m_TexEnvUsers)
        slot->SetTexelSize(m_UVScaleX, m_UVScaleY);
}

int Texture::GetMasterTextureLimit() {
    return g_TextureSettings.masterTextureLimit;
}

void Texture::SetMasterTextureLimit(int limit, bool reloadAll) {
    if (limit == g_TextureSettings.masterTextureLimit)
        return;
    g_TextureSettings.masterTextureLimit = limit;
    // Without a reload only the number changes; Texture2D reads it at its next upload.
    if (!reloadAll)
        return;
    for (Texture* texture : FindReloadableTextures()) {
        // Unforced, so a Texture2D marked unreloadable keeps its device copy, and its upload call
        // returns early as well.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    TextureReloadHooks& hooks = TextureReloadHooksSlot().Get();
    hooks.ReloadProceduralMaterials(true, true);
    hooks.MarkAllSpriteUVsDirty();
}

void Texture::ReloadAll(bool unload, bool reload, bool forceUnloadAll) {
    for (Texture* texture : FindReloadableTextures()) {
        if (unload) {
            texture->UnloadFromGfxDevice(forceUnloadAll);
            texture->DetachAllUsers();
        }
        if (reload)
            texture->UploadToGfxDevice();
    }
    TextureReloadHooks& hooks = TextureReloadHooksSlot().Get();
    hooks.ReloadProceduralMaterials(unload, reload);
    hooks.MarkAllSpriteUVsDirty();
}

void SetAnisotropicFiltering(int mode) {
    if (mode == g_TextureSettings.anisoMode)
        return;
    g_TextureSettings.anisoMode = mode;
    if (mode == 2)
        SetAnisoLimits(g_TextureSettings.forcedMinAniso, g_TextureSettings.maxAniso);
    else if (mode == 0)
        SetAnisoLimits(1, 1);
    else
        SetAnisoLimits(1, g_TextureSettings.maxAniso);
    // The effective level is worked out inside Apply, so existing textures keep the old one on the
    // device until they apply again. Procedural textures are not filtered out here.
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_Texture, &objects, true);
    for (Object* object : objects)
        static_cast<Texture*>(object)->ApplySettings();
}

int GetAnisotropicFiltering() {
    return g_TextureSettings.anisoMode;
}

// Only stores the limits; no texture is applied again here. SetAnisotropicFiltering runs its own
// pass after calling this.
void SetAnisoLimits(int minAniso, int maxAniso) {
    g_TextureSettings.userMinAniso = minAniso;
    g_TextureSettings.userMaxAniso = maxAniso;
    if (minAniso <= 0)
        ONDRA_ERROR("gUserMinAniso < 1");
    if (maxAniso > 16)
        ONDRA_ERROR("gUserMaxAniso > 16");
}

void GetAnisoLimits(int& minAniso, int& maxAniso) {
    minAniso = g_TextureSettings.userMinAniso;
    maxAniso = g_TextureSettings.userMaxAniso;
}

void ResetTextureGlobalSettings() {
    g_TextureSettings = TextureGlobalSettings();
}
