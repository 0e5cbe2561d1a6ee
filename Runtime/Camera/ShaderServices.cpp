/*
 * Connects the camera and drawing code to materials and shaders through four service slots.
 * Callers pass instance IDs, and nearly every method resolves its ID afresh to a live object of
 * the right class, answering with a neutral value (0, -1, null, false or a default queue) when
 * there is none. Installing fills the slots that are still empty, and uninstalling resets those
 * that still hold the objects defined here. The GUI texture and blit services each create one
 * material on first use, and uninstalling makes them forget it.
 */
#include "Camera/ShaderServices.h"

#include "Camera/GUITexture.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderObjects.h"
#include "Camera/RendererSetup.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/PPtr.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderTags.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Textures/Texture.h"

namespace {

using Ondra::Material;

// Hide flags of the materials the engine makes for itself (not saved, not shown).
constexpr unsigned kCameraMaterialHideFlags = 13;

// Resolved on each use because the object behind an ID can be destroyed between calls. The class
// ID must match exactly before the cast, so an ID that belongs to some other kind of object gives
// null, as does ID 0.
Material* CameraMaterialOf(int instanceID) {
    Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == Material::kClassID
               ? static_cast<Material*>(object)
               : nullptr;
}

Shader* CameraShaderOf(int instanceID) {
    Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
    return object != nullptr && object->GetClassID() == Shader::kClassID
               ? static_cast<Shader*>(object)
               : nullptr;
}

// Null covers both an ID without a shader and a shader without a runtime form, so callers need one
// check for the two.
Glazework::RuntimeShader* RuntimeFormOf(int shaderID) {
    Shader* shader = CameraShaderOf(shaderID);
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

// The sub-shader of the index, or null when the shader has no such sub-shader.
Glazework::SubShader* SubShaderOf(int shaderID, int subShaderIndex) {
    Glazework::RuntimeShader* form = RuntimeFormOf(shaderID);
    // With two sub-shaders, indices 0 and 1 pass while -1 and 2 give null. The pointer returned
    // below leads into the shader's own form and must not be kept beyond it.
    if (form == nullptr || subShaderIndex < 0 || subShaderIndex >= form->GetSubShaderCount())
        return nullptr;
    return &form->GetSubShader(subShaderIndex);
}

// The counterpart of the lookups above: null becomes 0, which they in turn read as no object.
int InstanceIDOf(const Object* object) {
    return object != nullptr ? object->GetInstanceID() : 0;
}

// A material made once from a shader and kept while it lives; made again after it was
// destroyed, tried again while the shader is missing.
class CachedMaterial {
public:
    // The shader search is passed in as a callable and runs only when no live material is cached,
    // so the usual call costs one resolve. A missing shader gives 0 and leaves the cache empty for
    // the next try.
    template <class FindShader> int Get(FindShader find) {
        if (Material* existing = m_Material.Resolve();
            existing != nullptr && existing->GetClassID() == Material::kClassID)
            return existing->GetInstanceID();
        Shader* shader = find();
        if (shader == nullptr)
            return 0;
        Material* material = Material::CreateMaterial(*shader, kCameraMaterialHideFlags);
        m_Material = PPtr<Material>(material);
        return InstanceIDOf(material);
    }
    // Drops the reference without destroying the material.
    void Forget() { m_Material = PPtr<Material>(); }

private:
    PPtr<Material> m_Material;
};

// Property IDs are looked up on each use: the name table starts again with each engine
// start, so an ID kept across starts would name another property.
int CameraPropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

int MainTexID() {
    return CameraPropertyID("_MainTex");
}

int MainTexSTID() {
    return CameraPropertyID("_MainTex_ST");
}

class ShaderRendererDrawServices final : public RendererDrawServices {
public:
    bool GetSubShaderPropertyReferences(int shaderID, int subShaderIndex, const std::int32_t*& ids,
                                        int& count) override {
        // The outputs are cleared first, so a caller that ignores the result sees an empty list
        // and not old values.
        ids = nullptr;
        count = 0;
        const Glazework::SubShader* sub = SubShaderOf(shaderID, subShaderIndex);
        if (sub == nullptr || sub->propertyReferences.empty())
            return false;
        // Points into the sub-shader's own list: nothing is copied, so it is valid only while that
        // shader form stays unchanged.
        ids = sub->propertyReferences.data();
        count = int(sub->propertyReferences.size());
        return true;
    }
    void SetMaterialFloat(int materialID, int propertyID, float value) override {
        // This setter and the two after it ignore an ID without a material, so a renderer can go
        // on after its material is destroyed.
        if (Material* material = CameraMaterialOf(materialID))
            material->SetFloat(propertyID, value);
    }
    void SetMaterialColor(int materialID, int propertyID, const float value[4]) override {
        if (Material* material = CameraMaterialOf(materialID))
            material->SetColor(propertyID, ColorRGBAf(value[0], value[1], value[2], value[3]));
    }
    void SetMaterialMatrix(int materialID, int propertyID, const float value[16]) override {
        if (Material* material = CameraMaterialOf(materialID))
            material->SetMatrix(propertyID, value);
    }
    bool PassRequiresSoftVegetation(int materialID, int passIndex) override {
        Material* material = CameraMaterialOf(materialID);
        Shader* shader = material != nullptr ? material->GetShader() : nullptr;
        Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        // A form with no sub-shaders has no active one, so this check must come before
        // GetActiveSubShader.
        if (form == nullptr || form->GetSubShaderCount() == 0)
            return false;
        const Glazework::SubShader& sub = form->GetActiveSubShader();
        if (passIndex < 0 || passIndex >= sub.GetPassCount())
            return false;
        // The lowest bit of the field carries the answer; the other bits are masked off.
        return (sub.GetPass(passIndex)->lightModeAndOptions & 1u) != 0;
    }
};

class ShaderRenderObjectServices final : public RenderObjectServices {
public:
    int ResolveMaterialOrDefault(int materialID) override {
        if (Material* material = CameraMaterialOf(materialID))
            return material->GetInstanceID();
        // Reached for ID 0, a destroyed material or an ID of another class. The result is 0 if
        // there is no default material either.
        return InstanceIDOf(Ondra::GetDefaultMaterial());
    }
    int GetMaterialShader(int materialID) override {
        Material* material = CameraMaterialOf(materialID);
        return InstanceIDOf(material != nullptr ? material->GetShader() : nullptr);
    }
    int GetCustomRenderQueue(int materialID) override {
        Material* material = CameraMaterialOf(materialID);
        // -1 stands for no custom queue, so a missing material looks like one that leaves the
        // queue to its shader.
        return material != nullptr ? material->GetCustomRenderQueue() : -1;
    }
    int GetShaderQueue(int shaderID) override {
        const Glazework::RuntimeShader* form = RuntimeFormOf(shaderID);
        return form != nullptr ? form->queue : 2000;
    }
    int GetSubShaderQueue(int shaderID, int subShaderIndex) override {
        const Glazework::RuntimeShader* form = RuntimeFormOf(shaderID);
        return form != nullptr ? form->GetSubShaderQueue(subShaderIndex) : 2000;
    }
    int GetShaderTagID(const std::string& name) override {
        return Glazework::GetShaderTagID(name.c_str());
    }
    bool GetShaderTag(int shaderID, int tagID, int& valueID) override {
        const Glazework::RuntimeShader* form = RuntimeFormOf(shaderID);
        // -1 is the mark for no value. It is written for a missing shader and for a missing tag
        // alike, and the result is false in both cases.
        valueID = form != nullptr ? form->GetTag(tagID, true) : -1;
        return valueID != -1;
    }
    int GetSubShaderWithTagValue(int shaderID, int tagID, int valueID) override {
        const Shader* shader = CameraShaderOf(shaderID);
        return shader != nullptr ? shader->GetSubShaderWithTagValue(tagID, valueID) : -1;
    }
    int GetPassCount(int shaderID, int subShaderIndex) override {
        const Glazework::SubShader* sub = SubShaderOf(shaderID, subShaderIndex);
        return sub != nullptr ? sub->GetPassCount() : 0;
    }
    const ChannelAssigns* SetPassWithShader(int materialID, int shaderID, int subShaderIndex,
                                            int pass) override {
        Material* material = CameraMaterialOf(materialID);
        Shader* shader = CameraShaderOf(shaderID);
        const Glazework::SubShader* sub = SubShaderOf(shaderID, subShaderIndex);
        // The shader may be another than the material's own, so the pass is checked against the
        // given sub-shader and not against the material. Null means that nothing was applied.
        if (material == nullptr || shader == nullptr || sub == nullptr || pass < 0 ||
            pass >= sub->GetPassCount())
            return nullptr;
        return material->SetPassWithShader(pass, shader, subShaderIndex);
    }
};

// The material half shared by GUI textures and blits: "_MainTex" and the material's passes.
const ChannelAssigns* SetMaterialPass(int materialID, int pass) {
    Material* material = CameraMaterialOf(materialID);
    // With three passes, 0 to 2 are applied, and 3 or -1 give null without touching the device
    // state.
    if (material == nullptr || pass < 0 || pass >= material->GetPassCount())
        return nullptr;
    return material->SetPass(pass);
}

int MaterialPassCount(int materialID) {
    Material* material = CameraMaterialOf(materialID);
    return material != nullptr ? material->GetPassCount() : 0;
}

class ShaderGUITextureMaterialServices final : public GUITextureMaterialServices {
public:
    int GetDefaultMaterial() override {
        return m_Default.Get([] {
            return BuiltinShaderSourceSlot().Get().GetBuiltinShader("Internal-GUITexture.shader");
        });
    }
    void BindMainTexture(int materialID, Texture& texture, const float st[4],
                         bool setRawUVScale) override {
        Material* material = CameraMaterialOf(materialID);
        if (material == nullptr)
            return;
        PropertySheet* sheet = material->GetProperties();
        if (sheet == nullptr)
            return;
        // The texture and vector are written straight into the property sheet below, so the
        // material has to be told here that its recorded state no longer holds.
        material->MarkDisplayListsStale();
        sheet->SetTexture(MainTexID(), &texture);
        // The scale and offset are stored only if the sheet already has that vector; a material
        // without it gains no new property.
        if (sheet->HasVector(MainTexSTID()))
            sheet->SetVector(MainTexSTID(), st);
        // Comes after SetTexture, so the entry looked up is the one for the new texture. Only the
        // first two values of st, the scale, are passed on.
        if (setRawUVScale) {
            if (TexEnv* env = sheet->FindTexEnv(MainTexID()))
                env->SetTextureRaw(texture.GetTextureID(), st[0], st[1]);
        }
    }
    int GetPassCount(int materialID) override { return MaterialPassCount(materialID); }
    const ChannelAssigns* SetPass(int materialID, int pass) override {
        return SetMaterialPass(materialID, pass);
    }
    void Forget() { m_Default.Forget(); }

private:
    CachedMaterial m_Default;
};

// The material half of blits; the render-target half stays the stand-in's until render
// textures exist (the back buffer is the only target and nothing is stored upside down).
class ShaderBlitServices final : public NullBlitServices {
public:
    int GetBlitMaterial() override {
        return m_Blit.Get([] { return FindCameraShader("Hidden/BlitCopy"); });
    }
    void SetMainTexture(int materialID, Texture& texture) override {
        Material* material = CameraMaterialOf(materialID);
        // Unlike BindMainTexture, this goes through the material's own setter and skips a material
        // whose shader has no main texture.
        if (material != nullptr && material->HasProperty(MainTexID()))
            material->SetTexture(MainTexID(), &texture);
    }
    int GetPassCount(int materialID) override { return MaterialPassCount(materialID); }
    const ChannelAssigns* SetPass(int materialID, int pass) override {
        return SetMaterialPass(materialID, pass);
    }
    void Forget() { m_Blit.Forget(); }

private:
    CachedMaterial m_Blit;
};

// The slots store plain pointers to these four objects, so they have static lifetime and stay
// valid for as long as a slot may refer to them.
ShaderRendererDrawServices g_RendererDraw;
ShaderRenderObjectServices g_RenderObjects;
ShaderGUITextureMaterialServices g_GUIMaterials;
ShaderBlitServices g_Blits;

// A service that was installed earlier, such as one set by a test, keeps its place.
template <class Interface> void InstallIfEmpty(ServiceSlot<Interface>& slot, Interface& service) {
    if (!slot.IsInstalled())
        slot.Install(&service);
}

// Compares addresses, so a service that someone else has put into the slot since is left there.
template <class Interface> void ResetIfOurs(ServiceSlot<Interface>& slot, Interface& service) {
    if (&slot.Get() == &service)
        slot.Reset();
}

} // namespace

Shader* FindCameraShader(const char* name) {
    if (name == nullptr)
        return nullptr;
    // When there is a script mapper its answer is final: a null from it is returned as it is, and
    // the search by name is not tried.
    if (ScriptMapper* mapper = GetScriptMapper())
        return mapper->FindShader(name);
    return FindShaderByName(name);
}

void InstallCameraShaderServices() {
    // The interface is named explicitly because the slot and the service would otherwise deduce
    // two different types, the base and the derived class.
    InstallIfEmpty<RendererDrawServices>(RendererDrawServicesSlot(), g_RendererDraw);
    InstallIfEmpty<RenderObjectServices>(RenderObjectServicesSlot(), g_RenderObjects);
    InstallIfEmpty<GUITextureMaterialServices>(GUITextureMaterialServicesSlot(), g_GUIMaterials);
    InstallIfEmpty<BlitServices>(BlitServicesSlot(), g_Blits);
}

void UninstallCameraShaderServices() {
    ResetIfOurs<RendererDrawServices>(RendererDrawServicesSlot(), g_RendererDraw);
    ResetIfOurs<RenderObjectServices>(RenderObjectServicesSlot(), g_RenderObjects);
    ResetIfOurs<GUITextureMaterialServices>(GUITextureMaterialServicesSlot(), g_GUIMaterials);
    ResetIfOurs<BlitServices>(BlitServicesSlot(), g_Blits);
    // The materials belong to the object model, which destroys them; forget their IDs.
    g_GUIMaterials.Forget();
    // After this a later install starts with empty caches and makes its materials again on first
    // use.
    g_Blits.Forget();
}
