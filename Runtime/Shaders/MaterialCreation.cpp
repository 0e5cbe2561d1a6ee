// Materials made at run time: for a shader, as copies, as renderers' private instances, and
// the two process-wide default materials.
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/LogMessage.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"

namespace Ondra {

// Unless a procedural library fills the slot, the null implementation answers and CreateInstance
// returns null for a procedural source.
ONDRA_DEFINE_SERVICE_SLOT(ProceduralMaterialInstancesSlot, ProceduralMaterialInstances,
                          NullProceduralMaterialInstances)

namespace {

constexpr unsigned kEngineHideFlags = 13;
constexpr int kProceduralMaterialClassID = 185;

// Creates and initialises a blank material for the functions below, which fill in the shader and
// properties afterwards. Null is passed on when the object can't be created.
Material* NewMaterial() {
    auto* material = CreateObjectOfClass<Material>(Material::kClassID);
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeFromLoad(AwakeFromLoadMode(4));
    return material;
}

// Both defaults are held as PPtr and resolved on each request, so a destroyed one is noticed and
// made anew instead of being returned.
PPtr<Material> g_DefaultMaterial;
PPtr<Material> g_DefaultDiffuseMaterial;

} // namespace

Material* Material::CreateMaterial(Shader& shader, unsigned hideFlags) {
    Material* material = NewMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(shader.GetName());
    material->m_Shader = PPtr<Shader>(&shader);
    // The shader must be assigned before this, because the sheet starts from the shader's
    // defaults.
    material->BuildProperties();
    return material;
}

Material* Material::CreateCopy(const Material& source, unsigned hideFlags) {
    Material* material = NewMaterial();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // insert keeps the value of an ID that is already in the map, so an exact copy depends on the
    // new material's maps being empty here.
    for (const auto& entry : source.m_SavedProperties.texEnvs)
        material->m_SavedProperties.texEnvs.insert(entry);
    for (const auto& entry : source.m_SavedProperties.floats)
        material->m_SavedProperties.floats.insert(entry);
    for (const auto& entry : source.m_SavedProperties.colors)
        material->m_SavedProperties.colors.insert(entry);
    // Comes after the saved values are in place, so that the sheet overlays them on the shader's
    // defaults.
    material->BuildProperties();
    return material;
}

Material* Material::CreateInstance(Material* source, int ownerInstanceID, bool quiet) {
    if (source == nullptr)
        source = GetDefaultDiffuseMaterial();
    if (source == nullptr)
        return nullptr;
    // A renderer that already owns the source gets it back, so repeated calls neither warn nor
    // copy. For example, owner 42 passing a shared material of owner 0 gets a copy marked 42, and
    // passing that copy returns the same copy.
    if (ownerInstanceID == source->m_OwnerInstanceID)
        return source;
    // The player always runs in play mode, so this warning is only for an edit-time host.
    if (!quiet && !GetPlayStateFlag())
        ONDRA_ERROR_OBJECT("Instantiating material due to calling renderer.material during edit "
                           "mode. This will leak materials into the scene. You most likely want "
                           "to use renderer.sharedMaterial instead.",
                           ownerInstanceID);
    if (source->GetClassID() == kProceduralMaterialClassID) {
        // A failed clone returns null and doesn't fall through to the plain copy below, which
        // would make an ordinary Material.
        Material* clone = ProceduralMaterialInstancesSlot().Get().CloneForInstance(*source);
        if (clone != nullptr) {
            clone->SetName((std::string(source->GetName()) + " (Instance)").c_str());
            clone->m_OwnerInstanceID = ownerInstanceID;
        }
        return clone;
    }
    Material* copy = NewMaterial();
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(source->GetName()) + " (Instance)").c_str());
    copy->m_Shader = source->m_Shader;
    copy->m_OwnerInstanceID = ownerInstanceID;
    // Drops any sheet the new material already has before the pointer is overwritten. If the
    // source has no sheet, GetProperties builds the copy's on demand.
    copy->ReleaseProperties();
    if (source->m_Properties != nullptr) {
        copy->m_Properties = new PropertySheet(*source->m_Properties);
        // The sheet reports its changes to its owner, so it must point to the copy for the copy's
        // own display lists to go stale.
        copy->m_Properties->SetOwner(copy);
    }
    copy->m_CustomRenderQueue = source->m_CustomRenderQueue;
    copy->m_SavedProperties = source->m_SavedProperties;
    copy->m_ShaderKeywords = source->m_ShaderKeywords;
    copy->m_KeywordSet = source->m_KeywordSet;
    copy->m_ShadowCasterKey = source->m_ShadowCasterKey;
    copy->m_ShadowCollectorKey = source->m_ShadowCollectorKey;
    copy->m_PassStateKey = source->m_PassStateKey;
    return copy;
}

void Material::CopyPropertiesFromMaterial(Material& source) {
    m_SavedProperties = source.m_SavedProperties;
    ReleaseProperties();
    // May build the source's sheet, which is why the source isn't const. Only property values are
    // taken over: this material keeps its shader, queue and keywords.
    PropertySheet* sheet = source.GetProperties();
    if (sheet != nullptr) {
        m_Properties = new PropertySheet(*sheet);
        m_Properties->SetOwner(this);
    }
    m_DisplayListsStale = true;
    UpdatePropertyCaches();
}

Material* GetDefaultMaterial() {
    if (Material* existing = g_DefaultMaterial.Resolve())
        return existing;
    Material* material = NewMaterial();
    if (material != nullptr)
        material->SetHideFlags(kEngineHideFlags);
    g_DefaultMaterial = PPtr<Material>(material);
    return material;
}

void ResetDefaultMaterials() {
    g_DefaultMaterial = PPtr<Material>();
    g_DefaultDiffuseMaterial = PPtr<Material>();
}

Material* GetDefaultDiffuseMaterial() {
    if (Material* existing = g_DefaultDiffuseMaterial.Resolve())
        return existing;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader =
        mapper != nullptr ? mapper->FindShader("Diffuse") : FindShaderByName("Diffuse");
    // Also reached when a mapper exists but doesn't know "Diffuse". With no default shader either,
    // null is returned and nothing is stored, so the next call searches again.
    if (shader == nullptr)
        shader = GetDefaultShader();
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(*shader, kEngineHideFlags);
    g_DefaultDiffuseMaterial = PPtr<Material>(material);
    return material;
}

} // namespace Ondra
