/*
 * Exposes shaders and materials to scripts as a table of internal calls that the module registers
 * by name. A material call first turns its script receiver into a native material, raising if
 * there is none, and then forwards to Material; global colours, textures and keywords go to
 * process-wide state instead. Object arguments are mostly looked up without raising, so a null or
 * destroyed one reaches the setter as null. Applying a pass also records its shader and channels,
 * which native drawing code can read back for as long as that shader exists.
 */
#include "Shaders/ScriptBindings/ShaderBindings.h"

#include "Camera/RendererSetup.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ShaderKeywords.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Textures/Texture.h"
#include "Utilities/EngineServices.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ferrox::ObjectRef;
using OndraEngine::Color;
using OndraEngine::Matrix4x4;
using OndraEngine::Vector2;

// The last pass a script applied: the material's shader (by instance ID, so that a destroyed
// shader is noticed) and the channels the pass set up.
struct LastScriptPass {
    PPtr<Shader> shader;
    // Borrowed from the applied pass and not freed here; it may be used only while the shader
    // above still resolves.
    const ChannelAssigns* channels = nullptr;
};
LastScriptPass g_LastScriptPass;

// The receiver of a material call: a null, destroyed or foreign object raises
// System.NullReferenceException (a cached pointer is taken without a class test, so the class
// is checked here).
Ondra::Material& MaterialOrRaise(ScriptingObjectPtr self) {
    // Callers resolve the receiver before they touch any native state. The cast below relies on
    // the raise not returning.
    Object* object = ScriptingObjectToObjectOrRaise(self, Ondra::Material::kClassID);
    if (!object->IsDerivedFrom(Ondra::Material::kClassID))
        RaiseNullReferenceException();
    return *static_cast<Ondra::Material*>(object);
}

// An argument of class `classID` looked up without raising: null for null, destroyed or
// another class.
template <class T> T* ArgumentOf(ScriptingObjectPtr argument, int classID) {
    // The class is tested again after the lookup, for the same reason as in MaterialOrRaise;
    // classes derived from the requested one pass too.
    Object* object = ScriptingObjectToObject(argument, classID);
    return object != nullptr && object->IsDerivedFrom(classID) ? static_cast<T*>(object) : nullptr;
}

// Null is handed on to the wrapper lookup, so a getter with nothing to return needs no branch of
// its own.
ObjectRef Wrap(Object* object) {
    return ObjectRef(GetScriptingWrapperForObject(object));
}

// The keyword's index; past the 64 the engine can hold, the keyword is refused with an error
// and -1 is answered, so that no bit is touched.
int KeywordIndexOrRefuse(const std::string& name) {
    // The name is looked up or added before the range test. With a limit of 64, index 63 is
    // returned, while index 64 is logged and answered with -1; callers that set a bit must test
    // for that.
    const int index = ShaderKeywordMap::GetOrCreate(name);
    if (index >= 0 && index < kMaxShaderKeywords)
        return index;
    ONDRA_ERROR_FORMAT("Shader keyword '%s' is refused: at most %d shader keywords exist",
                       name.c_str(), int(kMaxShaderKeywords));
    return -1;
}

// --- OndraEngine.Shader ---

ObjectRef Shader_Find(ScriptingObjectPtr name) {
    return ferrox::CallBody([&] {
        ScriptMapper* mapper = GetScriptMapper();
        const std::string text = ScriptingStringArgument(name);
        // Without a mapper a null shader is wrapped; there is no fallback to FindShaderByName or
        // the default shader, as there is for the default diffuse material.
        return Wrap(mapper != nullptr ? mapper->FindShader(text) : nullptr);
    });
}

void Shader_EnableKeyword(ScriptingObjectPtr keyword) {
    ferrox::CallBody([&] {
        const int index = KeywordIndexOrRefuse(ScriptingStringArgument(keyword));
        if (index >= 0)
            GlobalShaderKeywords().Enable(index);
    });
}

void Shader_DisableKeyword(ScriptingObjectPtr keyword) {
    ferrox::CallBody([&] {
        GlobalShaderKeywords().Disable(
            ShaderKeywordMap::GetOrCreate(ScriptingStringArgument(keyword)));
    });
}

void Shader_INTERNAL_CALL_SetGlobalColor(int32_t propertyID, const Color* color) {
    // The global sheet stores a colour as a plain four-component vector in r, g, b, a order, so an
    // opaque orange of (1, 0.5, 0, 1) is stored as exactly those four floats. No material's own
    // sheet is changed.
    const float value[4] = {color->r, color->g, color->b, color->a};
    PropertySheet::Global().SetVector(propertyID, value);
}

void Shader_SetGlobalTexture(int32_t propertyID, ScriptingObjectPtr texture) {
    // A null, destroyed or non-texture argument sets a null texture under this ID instead of
    // raising.
    PropertySheet::Global().SetTexture(propertyID, ArgumentOf<Texture>(texture, ClassID_Texture));
}

// Gives scripts the integer ID that the calls with a propertyID parameter expect. The texture
// offset and scale calls take the name and convert it themselves.
int32_t Shader_PropertyToID(ScriptingObjectPtr name) {
    return ferrox::CallBody([&] { return int32_t(ScriptingStringToPropertyID(name)); });
}

// --- OndraEngine.Material ---

ObjectRef Material_get_shader(ScriptingObjectPtr self) {
    // GetShader falls back to the default shader, so a material without a shader of its own still
    // reports one.
    return Wrap(MaterialOrRaise(self).GetShader());
}

void Material_set_shader(ScriptingObjectPtr self, ScriptingObjectPtr shader) {
    Ondra::Material& material = MaterialOrRaise(self);
    // Only the receiver raises; a null or destroyed shader argument reaches SetShader as null.
    ferrox::CallBody([&] { material.SetShader(ArgumentOf<Shader>(shader, Shader::kClassID)); });
}

void Material_INTERNAL_CALL_SetColor(ScriptingObjectPtr self, int32_t propertyID,
                                     const Color* color) {
    Ondra::Material& material = MaterialOrRaise(self);
    material.SetColor(propertyID, ColorRGBAf(color->r, color->g, color->b, color->a));
}

Color Material_GetColor(ScriptingObjectPtr self, int32_t propertyID) {
    const ColorRGBAf c = MaterialOrRaise(self).GetColor(propertyID);
    return Color{c.r, c.g, c.b, c.a};
}

void Material_SetTexture(ScriptingObjectPtr self, int32_t propertyID, ScriptingObjectPtr texture) {
    Ondra::Material& material = MaterialOrRaise(self);
    material.SetTexture(propertyID, ArgumentOf<Texture>(texture, ClassID_Texture));
}

ObjectRef Material_GetTexture(ScriptingObjectPtr self, int32_t propertyID) {
    return Wrap(MaterialOrRaise(self).GetTexture(propertyID));
}

void Material_INTERNAL_CALL_SetTextureOffset(ScriptingObjectPtr self, ScriptingObjectPtr name,
                                             const Vector2* offset) {
    Ondra::Material& material = MaterialOrRaise(self);
    // Takes a name where SetTexture takes an ID; both must lead to the same property ID for the
    // offset to apply to that texture.
    material.SetTextureOffset(ScriptingStringToPropertyID(name), offset->x, offset->y);
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingObjectPtr self, ScriptingObjectPtr name,
                                            const Vector2* scale) {
    Ondra::Material& material = MaterialOrRaise(self);
    material.SetTextureScale(ScriptingStringToPropertyID(name), scale->x, scale->y);
}

void Material_INTERNAL_CALL_SetMatrix(ScriptingObjectPtr self, int32_t propertyID,
                                      const Matrix4x4* matrix) {
    Ondra::Material& material = MaterialOrRaise(self);
    // The script matrix may be 4-byte aligned: copied as 16 floats.
    float values[16];
    // Keeps the copy below within both buffers: the build stops if the script matrix is ever
    // anything but 16 floats in size.
    static_assert(sizeof(Matrix4x4) == sizeof(values));
    __builtin_memcpy(values, matrix, sizeof(values));
    material.SetMatrix(propertyID, values);
}

void Material_SetFloat(ScriptingObjectPtr self, int32_t propertyID, float value) {
    MaterialOrRaise(self).SetFloat(propertyID, value);
}

bool Material_HasProperty(ScriptingObjectPtr self, int32_t propertyID) {
    return MaterialOrRaise(self).HasProperty(propertyID);
}

// The guarded set-pass of immediate drawing.
bool Material_SetPass(ScriptingObjectPtr self, int32_t pass) {
    Ondra::Material& material = MaterialOrRaise(self);
    return ferrox::CallBody([&] {
        const int count = material.GetPassCount();
        // With two passes, 0 and 1 are accepted, while -1 and 2 log the error and return false. A
        // material with no passes refuses every index.
        if (pass < 0 || pass >= count) {
            ONDRA_ERROR_FORMAT(
                "Trying to access pass %d, but material '%s' subshader (0) has only %d valid "
                "passes.",
                int(pass), material.GetName(), count);
            return false;
        }
        // A disabled pass is refused without a log message. Like the range check, this returns
        // before the record is touched, so the previously applied pass stays recorded.
        if (!IsPassEnabled(pass, material.GetInstanceID()))
            return false;
        // The shader is recorded together with the channels because the channels pointer depends
        // on it. If SetPass fails, null channels replace the earlier record and the script gets
        // false.
        g_LastScriptPass.shader = PPtr<Shader>(material.GetShader());
        g_LastScriptPass.channels = material.SetPass(pass, 0);
        return g_LastScriptPass.channels != nullptr;
    });
}

int32_t Material_get_renderQueue(ScriptingObjectPtr self) {
    // Returns the effective queue, while the setter writes the custom one, so the two need not be
    // the same number.
    return MaterialOrRaise(self).GetActualRenderQueue();
}

void Material_set_renderQueue(ScriptingObjectPtr self, int32_t queue) {
    Ondra::Material& material = MaterialOrRaise(self);
    // Compares with the custom queue, not with the value the getter returns. With the custom queue
    // at its initial -1, setting 2000 stores it even if the effective queue is already 2000.
    if (material.GetCustomRenderQueue() != queue)
        material.SetCustomRenderQueue(queue);
}

void Material_Internal_CreateWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader) {
    // Only the shader is resolved here: the receiver is a script object still under construction,
    // with no native material until the connect call below ties the two together.
    Shader& source = *ScriptingObjectToOrRaise<Shader>(shader);
    ferrox::CallBody([&] {
        Ondra::Material* material = Ondra::Material::CreateMaterial(source, 0);
        ConnectScriptingWrapperToObject(self, material);
    });
}

void Material_Internal_CreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source) {
    Ondra::Material& from = MaterialOrRaise(source);
    // The new material takes the source's shader and saved properties through CreateCopy, with no
    // hide flags, and is then tied to the script object as above.
    ferrox::CallBody([&] {
        Ondra::Material* material = Ondra::Material::CreateCopy(from, 0);
        ConnectScriptingWrapperToObject(self, material);
    });
}

void Material_CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr other) {
    auto* source = ArgumentOf<Ondra::Material>(other, Ondra::Material::kClassID);
    // The source is checked before the receiver is resolved, so a null source is only logged, even
    // when the receiver itself is destroyed.
    if (source == nullptr) {
        ONDRA_ERROR("Trying to copy properties from null material.");
        return;
    }
    Ondra::Material& material = MaterialOrRaise(self);
    ferrox::CallBody([&] { material.CopyPropertiesFromMaterial(*source); });
}

void Material_EnableKeyword(ScriptingObjectPtr self, ScriptingObjectPtr keyword) {
    Ondra::Material& material = MaterialOrRaise(self);
    ferrox::CallBody([&] {
        // A name past the 64th is reported but still listed, as set_shaderKeywords lists it:
        // the material's stored keywords keep what the script asked for, and the keyword set
        // built from them has no bit for it.
        const std::string name = ScriptingStringArgument(keyword);
        // The index is ignored on purpose: the call is made for its error message, and the name is
        // stored either way.
        KeywordIndexOrRefuse(name);
        material.EnableKeyword(name);
    });
}

ObjectRef Material_get_shaderKeywords(ScriptingObjectPtr self) {
    Ondra::Material& material = MaterialOrRaise(self);
    // The return type is spelled out because the lambda returns both nullptr and an ObjectRef,
    // from which no single type can be deduced.
    return ferrox::CallBody([&]() -> ObjectRef {
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr stringClass =
            manager != nullptr ? manager->GetCommonClasses().systemString : nullptr;
        if (stringClass == nullptr) {
            ONDRA_ERROR("shaderKeywords: the script class System.String is missing");
            return nullptr;
        }
        const std::vector<std::string>& names = material.GetShaderKeywords();
        // Each call builds a new array, so a script that edits the result doesn't change the
        // material until it assigns the array back. A material without keywords gives an empty
        // array, not null.
        ScriptingArrayPtr array = CreateScriptingArray(stringClass, int32_t(names.size()));
        // Wrapped before the strings are created, so that an ObjectRef holds the array throughout
        // the loop.
        ObjectRef result = ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
        for (size_t i = 0; i < names.size(); ++i) {
            ObjectRef text = ObjectRef::Adopt(CreateScriptingString(names[i].c_str()));
            SetScriptingArrayObjectElement(array, int32_t(i), text.Get());
        }
        return result;
    });
}

void Material_set_shaderKeywords(ScriptingObjectPtr self, ScriptingArrayPtr keywords) {
    Ondra::Material& material = MaterialOrRaise(self);
    ferrox::CallBody([&] {
        std::vector<std::string> names;
        // A null array counts as empty, so assigning null hands the material an empty keyword
        // list.
        const int32_t count = keywords != nullptr ? GetScriptingArrayLength(keywords) : 0;
        names.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            names.push_back(ScriptingStringArgument(GetScriptingArrayElement(keywords, i)));
        // Called once, after all names are converted, so the material never sees a partly built
        // list.
        material.SetShaderKeywords(names);
    });
}

// Pairs each script method name with the function that serves it. Only this table is registered,
// so a new binding needs a row here, and a renamed script method needs its string changed to
// match.
const InternalCallEntry kShaderCalls[] = {
    InternalCallEntry("OndraEngine.Shader::Find", &Shader_Find),
    InternalCallEntry("OndraEngine.Shader::EnableKeyword", &Shader_EnableKeyword),
    InternalCallEntry("OndraEngine.Shader::DisableKeyword", &Shader_DisableKeyword),
    InternalCallEntry("OndraEngine.Shader::INTERNAL_CALL_SetGlobalColor",
                      &Shader_INTERNAL_CALL_SetGlobalColor),
    InternalCallEntry("OndraEngine.Shader::SetGlobalTexture", &Shader_SetGlobalTexture),
    InternalCallEntry("OndraEngine.Shader::PropertyToID", &Shader_PropertyToID),
    InternalCallEntry("OndraEngine.Material::get_shader", &Material_get_shader),
    InternalCallEntry("OndraEngine.Material::set_shader", &Material_set_shader),
    InternalCallEntry("OndraEngine.Material::INTERNAL_CALL_SetColor",
                      &Material_INTERNAL_CALL_SetColor),
    InternalCallEntry("OndraEngine.Material::GetColor", &Material_GetColor),
    InternalCallEntry("OndraEngine.Material::SetTexture", &Material_SetTexture),
    InternalCallEntry("OndraEngine.Material::GetTexture", &Material_GetTexture),
    InternalCallEntry("OndraEngine.Material::INTERNAL_CALL_SetTextureOffset",
                      &Material_INTERNAL_CALL_SetTextureOffset),
    InternalCallEntry("OndraEngine.Material::INTERNAL_CALL_SetTextureScale",
                      &Material_INTERNAL_CALL_SetTextureScale),
    InternalCallEntry("OndraEngine.Material::INTERNAL_CALL_SetMatrix",
                      &Material_INTERNAL_CALL_SetMatrix),
    InternalCallEntry("OndraEngine.Material::SetFloat", &Material_SetFloat),
    InternalCallEntry("OndraEngine.Material::HasProperty", &Material_HasProperty),
    InternalCallEntry("OndraEngine.Material::SetPass", &Material_SetPass),
    InternalCallEntry("OndraEngine.Material::get_renderQueue", &Material_get_renderQueue),
    InternalCallEntry("OndraEngine.Material::set_renderQueue", &Material_set_renderQueue),
    InternalCallEntry("OndraEngine.Material::Internal_CreateWithShader",
                      &Material_Internal_CreateWithShader),
    InternalCallEntry("OndraEngine.Material::Internal_CreateWithMaterial",
                      &Material_Internal_CreateWithMaterial),
    InternalCallEntry("OndraEngine.Material::CopyPropertiesFromMaterial",
                      &Material_CopyPropertiesFromMaterial),
    InternalCallEntry("OndraEngine.Material::EnableKeyword", &Material_EnableKeyword),
    InternalCallEntry("OndraEngine.Material::get_shaderKeywords", &Material_get_shaderKeywords),
    InternalCallEntry("OndraEngine.Material::set_shaderKeywords", &Material_set_shaderKeywords),
};

void AddShaderBindings() {
    // Registration is handed over as a callback: the calls themselves are registered when
    // RegisterShaderBindings runs.
    AddInternalCallRegistration(&RegisterShaderBindings);
}

} // namespace

std::span<const InternalCallEntry> ShaderInternalCalls() {
    // The span refers to a static table, so it stays valid after the call.
    return kShaderCalls;
}

void RegisterShaderBindings() {
    RegisterInternalCalls(kShaderCalls);
}

const EngineModule& ShaderBindingsModule() {
    // Must be static like the module, which keeps a view of this array rather than its own copy.
    // Dependencies are listed as accessor functions, so naming them here doesn't build those
    // modules.
    static const EngineModuleAccessor needs[] = {&ShadersModule, &FerroxModule};
    static const EngineModule module{
        .name = "shader-bindings", .needs = needs, .registerClasses = &AddShaderBindings};
    return module;
}

const ChannelAssigns* GetLastScriptPassChannels() {
    // The shader is resolved on every request: once it is destroyed, the stored channels pointer
    // must no longer be handed out. A material that merely switches to another shader doesn't
    // clear the record.
    if (g_LastScriptPass.channels == nullptr || g_LastScriptPass.shader.Resolve() == nullptr)
        return nullptr;
    return g_LastScriptPass.channels;
}

void ResetLastScriptPass() {
    // Replaces both fields together, so no channels pointer is left behind without its shader.
    g_LastScriptPass = LastScriptPass();
}
