#pragma once
// The quality settings (class 47, manager slot 11): the named quality levels, the current
// one (chosen from the player preference "OndraGraphicsQuality" when loaded) and what the
// current level applies to textures and level of detail.

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"
#include "Serialize/TransferFlags.h"

#include <string>
#include <vector>

struct QualitySetting {
    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int vSyncCount = 0;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    bool operator==(const QualitySetting&) const = default;
};

class QualitySettings : public GlobalGameManager {
public:
    static constexpr int kClassID = 47;
    static constexpr int kVersion = 5;
    static constexpr int kDefaultLevelCount = 6;

    QualitySettings(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    static QualitySetting GetDefaultLevel(int index);
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }
    void ApplySettings();
    void SetMasterTextureLimit(int limit);
    // The level-of-detail maximum ApplySettings sets.
    int GetEffectiveMaximumLODLevel() const;

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;
    int m_CurrentQuality = 0;
};

QualitySettings* GetQualitySettingsPtr();
QualitySettings& GetQualitySettings();
// QualitySettings::ApplySettings on the loaded manager; nothing when none is loaded.
void ApplyCurrentQualitySettings();
