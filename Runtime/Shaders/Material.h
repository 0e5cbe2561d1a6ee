#pragma once
// Material (class 21): a shader and the values of its properties, plus shader keywords.
// The saved properties are the serialized, shader-independent record (textures, floats,
// colours by property ID); the property sheet is built lazily from the shader's defaults
// overlaid with the saved values, and is what passes read when applied.

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Color.h"
#include "Core/Utilities/ColorSpaceConversion.h"
#include "GfxDevice/ShaderProperties.h"
#include "Serialize/TransferDeclare.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Shader;
class Texture;
struct ChannelAssigns;

namespace Glazework {
class Pass;
}

// One saved texture property: the texture reference, scale and offset.
struct OndraTexEnv {
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    PPtr<Texture> texture;
};

// The saved property values, keyed by property ID.
struct OndraPropertySheet {
    std::map<int, OndraTexEnv> texEnvs;
    std::map<int, float> floats;
    std::map<int, ColorRGBAf> colors;
};

namespace Ondra {

class Material : public NamedObject, public PropertySheetOwner {
public:
    static constexpr int kClassID = 21;
    static const char* GetClassStringStatic() { return "Material"; }

    Material(MemLabelId label, ObjectCreationMode mode);
    ~Material() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // The sheet reports texture sampler or UV-scale changes: display lists go stale.
    void SetPropertiesChanged() override;

    // Creation (hide flags as given): for a shader, as a copy of another material's shader
    // and saved properties, or as the private instance of `owner` (instance ID; 0 none).
    static Material* CreateMaterial(Shader& shader, unsigned hideFlags);
    static Material* CreateCopy(const Material& source, unsigned hideFlags);
    static Material* CreateInstance(Material* source, int ownerInstanceID, bool quiet);
    void CopyPropertiesFromMaterial(Material& source);

    // Shader and queue.
    void SetShader(Shader* shader);
    // The resolved shader, else the default shader.
    Shader* GetShader() const;
    PPtr<Shader> GetShaderPPtr() const { return m_Shader; }
    int GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetCustomRenderQueue(int queue) { m_CustomRenderQueue = queue; }
    int GetActualRenderQueue() const;
    int GetPassCount();
    std::string GetTag(const std::string& tagName, bool searchAllSubShaders,
                       const std::string& defaultValue);

    // Properties by property ID.
    void SetFloat(int id, float value);
    float GetFloat(int id);
    void SetColor(int id, const ColorRGBAf& color);
    void SetColorIndexed(int id, int component, float value);
    ColorRGBAf GetColor(int id);
    void SetMatrix(int id, const float value[16]);
    void SetTexture(int id, Texture* texture);
    Texture* GetTexture(int id);
    void SetTextureOffset(int id, float x, float y);
    void SetTextureScale(int id, float x, float y);
    void SetTextureScaleOffsetIndexed(int id, int component, float value);
    bool HasProperty(int id);

    // Keywords.
    void SetShaderKeywords(const std::vector<std::string>& names);
    void EnableKeyword(const std::string& name);
    const std::vector<std::string>& GetShaderKeywords() const { return m_ShaderKeywords; }
    const ShaderKeywordSet& GetKeywordSet() const { return m_KeywordSet; }

    // Passes: the channels of the applied pass, or null.
    const ChannelAssigns* SetPass(int pass, int subShaderIndex = 0);
    const ChannelAssigns* SetPassWithShader(int pass, Shader* shader, int subShaderIndex = 0);
    const ChannelAssigns* SetPassWithShaderForShadows(Shader* shader, int subShaderIndex = 0);
    const ChannelAssigns* SetPassWithShaderForDepth(Shader* shader, int subShaderIndex = 0);

    // The sheet, built when missing (null while the shader has no run-time form).
    PropertySheet* GetProperties();
    PropertySheet* GetPropertiesIfBuilt() const { return m_Properties; }
    void BuildProperties();
    void UpdatePropertyCaches();
    void UpdatePropertyCachesFor(int id);
    void RebuildKeywordSet();
    void ReleaseDisplayLists();
    void UnloadFromDevice();
    bool AreDisplayListsStale() const { return m_DisplayListsStale; }
    void MarkDisplayListsStale() { m_DisplayListsStale = true; }

    uint32_t GetPassStateKey() const { return m_PassStateKey; }
    uint32_t GetShadowCasterKey() const { return m_ShadowCasterKey; }
    uint32_t GetShadowCollectorKey() const { return m_ShadowCollectorKey; }
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    void SetOwnerInstanceID(int id) { m_OwnerInstanceID = id; }
    const OndraPropertySheet& GetSavedProperties() const { return m_SavedProperties; }
    OndraPropertySheet& GetSavedProperties() { return m_SavedProperties; }

private:
    PropertySheet& EnsureProperties();
    void ReleaseProperties();
    bool IsColorProperty(int id) const;
    // Adds the shader's defaults the saved properties lack (texture companions excluded).
    void CompleteSavedProperties(const PropertySheet& defaults);
    const ChannelAssigns* ApplyPassOf(Glazework::Pass* pass, Shader* shader);

    PPtr<Shader> m_Shader;
    PropertySheet* m_Properties = nullptr;
    bool m_DisplayListsStale = false;
    int m_CustomRenderQueue = -1;
    int m_OwnerInstanceID = 0;
    OndraPropertySheet m_SavedProperties;
    std::vector<std::string> m_ShaderKeywords;
    ShaderKeywordSet m_KeywordSet;
    uint32_t m_ShadowCollectorKey = 0;
    uint32_t m_ShadowCasterKey = 0;
    uint32_t m_PassStateKey = 0;
};

// Per-instance copies of procedural materials (class 185), which the procedural library makes
// (`ProceduralMaterial::CloneForInstance`): `CreateInstance` asks here instead of copying.
class ProceduralMaterialInstances {
public:
    virtual ~ProceduralMaterialInstances() = default;
    // A new procedural material cloned from the source, or null.
    virtual Material* CloneForInstance(const Material& source) = 0;
};
// No procedural library: no procedural material exists to clone.
class NullProceduralMaterialInstances : public ProceduralMaterialInstances {
public:
    Material* CloneForInstance(const Material&) override { return nullptr; }
};
ServiceSlot<ProceduralMaterialInstances>& ProceduralMaterialInstancesSlot();

// The process-wide materials: without a shader (drawn with the default shader), and for
// the shader "Diffuse" (the default shader when absent); hide flags 13.
Material* GetDefaultMaterial();
Material* GetDefaultDiffuseMaterial();
// Shutdown: forget both (the object model destroys the objects).
void ResetDefaultMaterials();

} // namespace Ondra
