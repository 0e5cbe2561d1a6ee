/*
 * Holds the list of quality levels and the index of the current one, and pushes that level's
 * values to the texture and render modules. Loading takes the index from the user's preference,
 * bounded to the list, and then applies the level. Changing the texture limit edits the current
 * level, runs the consistency check and applies it again. The index must stay within the list,
 * because the current level is looked up by it; an empty list is therefore filled or skipped
 * before any lookup.
 */
#include "Player/QualitySettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/ApplicationState.h"
#include "Player/PlayerSeams.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>

namespace {

constexpr uint32_t kSoftVegetationFlags = kMetaPlainSetting | kMetaHidden;

// The arguments are positional and many neighbours share a type, so two swapped values still
// compile. Shadow projection 1 and maximum LOD level 0 are the same for every built-in level.
QualitySetting MakeLevel(const char* name, int lights, int shadows, int resolution, int cascades,
                         float distance, int weights, int textures, int aniso, int antiAliasing,
                         bool softParticles, bool softVegetation, int vSync, float lodBias,
                         int raycastBudget) {
    QualitySetting level;
    level.name = name;
    level.pixelLightCount = lights;
    level.shadows = shadows;
    level.shadowResolution = resolution;
    level.shadowProjection = 1;
    level.shadowCascades = cascades;
    level.shadowDistance = distance;
    level.blendWeights = weights;
    level.textureQuality = textures;
    level.anisotropicTextures = aniso;
    level.antiAliasing = antiAliasing;
    level.softParticles = softParticles;
    level.softVegetation = softVegetation;
    level.vSyncCount = vSync;
    level.lodBias = lodBias;
    level.maximumLODLevel = 0;
    level.particleRaycastBudget = raycastBudget;
    return level;
}

int ClampInt(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

} // namespace

// Fields are read and written in this order, so moving one changes the serialized layout. The
// Align calls follow the string and the pair of bools, whose sizes could leave the next number
// unaligned.
template <class TransferFunction> void QualitySetting::Transfer(TransferFunction& transfer) {
    SetTransferVersion(transfer, 2);
    transfer.Transfer(name, "name", kMetaPlainSetting);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", kMetaPlainSetting);
    transfer.Transfer(shadows, "shadows", kMetaPlainSetting);
    transfer.Transfer(shadowResolution, "shadowResolution", kMetaPlainSetting);
    transfer.Transfer(shadowProjection, "shadowProjection", kMetaPlainSetting);
    transfer.Transfer(shadowCascades, "shadowCascades", kMetaPlainSetting);
    transfer.Transfer(shadowDistance, "shadowDistance", kMetaPlainSetting);
    transfer.Transfer(blendWeights, "blendWeights", kMetaPlainSetting);
    transfer.Transfer(textureQuality, "textureQuality", kMetaPlainSetting);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kMetaPlainSetting);
    transfer.Transfer(antiAliasing, "antiAliasing", kMetaPlainSetting);
    transfer.Transfer(softParticles, "softParticles", kMetaPlainSetting);
    transfer.Transfer(softVegetation, "softVegetation", kSoftVegetationFlags);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kMetaPlainSetting);
    transfer.Transfer(lodBias, "lodBias", kMetaPlainSetting);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kMetaPlainSetting);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kMetaPlainSetting);
    transfer.Align();
}

QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode) {}

void QualitySettings::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "QualitySettings", sizeof(QualitySettings),
                    &ProduceObject<QualitySettings>, false);
}

template <class TransferFunction> void QualitySettings::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    SetTransferVersion(transfer, kVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaPlainSetting);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaPlainSetting);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

QualitySetting QualitySettings::GetDefaultLevel(int index) {
    // An index outside 0 to 4, negative ones included, gives the "Fantastic" level.
    switch (index) {
    case 0:
        return MakeLevel("Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 4);
    case 1:
        return MakeLevel("Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 16);
    case 2:
        return MakeLevel("Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 64);
    case 3:
        return MakeLevel("Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 256);
    case 4:
        return MakeLevel("Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 1024);
    default:
        return MakeLevel("Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 4096);
    }
}

void QualitySettings::Reset() {
    GlobalGameManager::Reset();
    m_QualitySettings.clear();
    for (int i = 0; i < kDefaultLevelCount; ++i)
        m_QualitySettings.push_back(GetDefaultLevel(i));
    // Index 3 is the "Good" level, the same one CheckConsistency puts into an empty list.
    m_CurrentQuality = 3;
}

// Brings each level into the ranges the settings allow, then the index into the list. It changes
// the levels in place, and running it again on the result changes nothing.
void QualitySettings::CheckConsistency() {
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetDefaultLevel(3));
    for (QualitySetting& level : m_QualitySettings) {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = ClampInt(level.shadows, 0, 2);
        level.shadowResolution = ClampInt(level.shadowResolution, 0, 3);
        level.shadowProjection = ClampInt(level.shadowProjection, 0, 1);
        level.shadowCascades = ClampInt(level.shadowCascades, 1, 4);
        // Only 1, 2 and 4 cascades remain after this; 3 falls to the next lower count, as 3 blend
        // weights do below.
        if (level.shadowCascades == 3)
            level.shadowCascades = 2;
        // Rounds down to 0, 2, 4 or 8 samples: 1 becomes 0, 3 becomes 2, 6 becomes 4 and 16
        // becomes 8.
        if (level.antiAliasing <= 1)
            level.antiAliasing = 0;
        else if (level.antiAliasing <= 3)
            level.antiAliasing = 2;
        else if (level.antiAliasing <= 7)
            level.antiAliasing = 4;
        else
            level.antiAliasing = 8;
        level.shadowDistance = std::max(level.shadowDistance, 0.0f);
        level.blendWeights = ClampInt(level.blendWeights, 1, 4);
        if (level.blendWeights == 3)
            level.blendWeights = 2;
        level.textureQuality = ClampInt(level.textureQuality, 0, 10);
        level.anisotropicTextures = ClampInt(level.anisotropicTextures, 0, 3);
        level.vSyncCount = ClampInt(level.vSyncCount, 0, 2);
        // Written as a negated comparison so that NaN, which compares false with everything, also
        // becomes 0.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = ClampInt(level.maximumLODLevel, 0, 7);
    }
    // The list has at least one level by now, so last is never negative. With six levels an index
    // of 9 becomes 5.
    const int last = static_cast<int>(m_QualitySettings.size()) - 1;
    m_CurrentQuality = ClampInt(m_CurrentQuality, 0, last);
}

void QualitySettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    GlobalGameManager::AwakeFromLoad(mode);
    // A list read empty has no level to choose: it gets the consistency check's level first.
    if (m_QualitySettings.empty())
        CheckConsistency();
    // The serialized index is the fallback when no preference is stored. The preference may come
    // from a longer list, so it is bounded too: with six levels, 8 gives 5 and -2 gives 0.
    const int chosen = GetIntPreference("OndraGraphicsQuality", m_CurrentQuality);
    const int last = static_cast<int>(m_QualitySettings.size()) - 1;
    m_CurrentQuality = chosen < 0 ? 0 : std::min(chosen, last);
    ApplySettings();
}

// Outside play the level's own value counts. In play the larger of the two wins: a level value of
// 0 with a stripped value of 2 gives 2, while 3 with 2 stays 3.
int QualitySettings::GetEffectiveMaximumLODLevel() const {
    int level = GetCurrent().maximumLODLevel;
    if (GetPlayStateFlag() && m_StrippedMaximumLODLevel > level)
        level = m_StrippedMaximumLODLevel;
    return level;
}

void QualitySettings::ApplySettings() {
    if (m_QualitySettings.empty())
        return;
    const QualitySetting& level = GetCurrent();
    PlayerScreenModule& textures = PlayerScreenModuleSlot().Get();
    textures.SetAnisotropicFiltering(level.anisotropicTextures);
    textures.SetMasterTextureLimit(level.textureQuality);
    PlayerRenderModule& render = PlayerRenderModuleSlot().Get();
    // The LOD values are passed on only when the render module has a LOD manager; the texture
    // settings above apply either way.
    if (render.HasLODManager()) {
        render.SetLODBias(level.lodBias);
        render.SetMaximumLODLevel(GetEffectiveMaximumLODLevel());
    }
}

void QualitySettings::SetMasterTextureLimit(int limit) {
    // An unchanged limit returns early and so avoids applying all settings again. The empty test
    // must come first, as GetCurrent needs a level to return.
    if (m_QualitySettings.empty() || GetCurrent().textureQuality == limit)
        return;
    m_QualitySettings[m_CurrentQuality].textureQuality = limit;
    // The limit is stored unchecked and bounded here, before it is applied: 12 becomes 10 and -1
    // becomes 0.
    CheckConsistency();
    ApplySettings();
}

QualitySettings* GetQualitySettingsPtr() {
    return static_cast<QualitySettings*>(GetManagerFromContext(kQualitySettings));
}

QualitySettings& GetQualitySettings() {
    // Requires the manager to exist, since the pointer is dereferenced without a test; callers
    // that may run before that use GetQualitySettingsPtr and check for null.
    return *GetQualitySettingsPtr();
}

void ApplyCurrentQualitySettings() {
    if (QualitySettings* settings = GetQualitySettingsPtr())
        settings->ApplySettings();
}
