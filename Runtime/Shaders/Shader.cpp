/*
 * Turns a shader's text into its run-time form for the current device, with one shared error form
 * for shaders that cannot run. Loading, SetScript, ReloadAll and EnsureParsed call
 * ParseAndPostLoad and then FindShadowPasses, which has to come second because the cached shadow
 * passes are looked up in the form just built. During a build, names of other shaders come back
 * through DependencyLookup to FindShaderForDependency, which may build those shaders in turn. A
 * shader owns its form unless that form is g_ErrorForm, which GetDefaultShader sets and CleanupAll
 * deletes.
 */
#include "Shaders/Shader.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/InitCallbacks.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Serialize/TransferMacros.h"
#include "Shaders/Glazework/Parser.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"
#include "Shaders/Glazework/ShaderGlobals.h"
#include "Shaders/Glazework/ShaderTags.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"

#include <algorithm>
#include <strings.h>

ONDRA_DEFINE_SERVICE_SLOT(BuiltinShaderSourceSlot, BuiltinShaderSource, NullBuiltinShaderSource)

namespace {

Shader* g_DefaultShader = nullptr;
Shader* g_ClearShader = nullptr;
// Null until GetDefaultShader sets it. Several shaders can point at it at once, so code that
// deletes a form or frees its device resources compares with this pointer first.
Glazework::RuntimeShader* g_ErrorForm = nullptr;
// Instance IDs rather than pointers, so a shader destroyed while it waits is noticed when the
// queue is processed.
std::vector<int> g_PendingUnsupported;

void InitPending() {}
void CleanupPending() {
    // Swapping with an empty temporary frees the storage too; clear() would keep the capacity.
    std::vector<int>().swap(g_PendingUnsupported);
}
const int s_PendingRegistered =
    RegisterInitAndCleanupCallbacks(0, &InitPending, &CleanupPending, 0);

// Lookups for a build: names resolve through the shader's dependency list.
class DependencyLookup final : public Glazework::ShaderLookup {
public:
    // The list is held by reference: a build edits the shader's own m_Dependencies.
    DependencyLookup(std::vector<PPtr<Shader>>& list, bool useListOnly)
        : m_List(list), m_UseListOnly(useListOnly) {}
    Glazework::RuntimeShader* FindShader(const std::string& name) override {
        Shader* shader = FindShaderForDependency(name, m_List, m_UseListOnly);
        return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    }
    void ResetShaderList() override {
        // A list that is not baked is emptied here and refilled by the lookups that follow, so
        // names no longer used drop out. A baked list is the sole source of answers and has to
        // survive.
        if (!m_UseListOnly)
            m_List.clear();
    }

private:
    std::vector<PPtr<Shader>>& m_List;
    bool m_UseListOnly;
};

// Guards against a shader whose fallback chain comes back to a shader being built.
std::vector<const Shader*> g_Building;

void ReleaseAllMaterialDisplayLists() {
    std::vector<Object*> materials;
    FindObjectsOfClass(Ondra::Material::kClassID, &materials, false);
    for (Object* object : materials)
        static_cast<Ondra::Material*>(object)->ReleaseDisplayLists();
}

} // namespace

void Shader::RegisterClass() {
    // Makes the base record when it is not there yet, so this does not depend on NamedObject
    // having been registered before.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "Shader", sizeof(Shader), &ProduceObject<Shader>,
                    false);
}

IMPLEMENT_OBJECT_SERIALIZE(Shader)

Shader::Shader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {
    if (g_ErrorForm == nullptr)
        Glazework::InitializeGlobalPropertySheet();
    // A new shader starts on the error form, or on null when no default shader has been set up
    // yet.
    m_Runtime = g_ErrorForm;
    // Skipped off the main thread; AwakeFromLoad runs the search after its parse.
    if (mode != kCreateObjectFromNonMainThread)
        FindShadowPasses();
}

Shader::~Shader() {
    DeleteRuntimeForm();
    // Without this the getters would go on returning a destroyed shader; with null they ask the
    // built-in source again. The error form itself outlives the default shader.
    if (g_DefaultShader == this)
        g_DefaultShader = nullptr;
    if (g_ClearShader == this)
        g_ClearShader = nullptr;
}

bool Shader::CleanupBeforeDelete() {
    // Frees device resources but keeps the form object, which the destructor deletes. The shared
    // form is left alone because other shaders may still draw with it.
    if (m_Runtime != nullptr && m_Runtime != g_ErrorForm)
        m_Runtime->ReleaseDeviceResources();
    return false;
}

// Leaves m_Runtime null in each case. The cached shadow passes are not touched, so a caller that
// keeps the shader alive must reset them or search again.
void Shader::DeleteRuntimeForm() {
    if (m_Runtime != nullptr && m_Runtime != g_ErrorForm)
        delete m_Runtime;
    m_Runtime = nullptr;
}

void Shader::UseErrorForm() {
    DeleteRuntimeForm();
    m_Runtime = g_ErrorForm;
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    ParseAndPostLoad(m_Script.data(), m_Script.size());
    FindShadowPasses();
}

bool Shader::SetScript(const std::string& text) {
    m_Script = text;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    ParseAndPostLoad(m_Script.data(), m_Script.size());
    FindShadowPasses();
    return IsSupported();
}

// Also false while there is no form at all, and for the default shader itself once its form has
// become the shared one.
bool Shader::IsSupported() const {
    return m_Runtime != nullptr && m_Runtime != g_ErrorForm;
}

void Shader::ParseAndPostLoad(const char* text, size_t length) {
    // Cleared before the build, so a nested lookup that comes back to this shader does not start
    // parsing it again. If A falls back to B and B to A, the lookup made for B finds A with a null
    // form and treats that as no shader.
    m_NeedsParse = false;
    DeleteRuntimeForm();
    Glazework::RuntimeShader* built = nullptr;
    // A shader already on the stack is not built a second time; built stays null and the error
    // form is used below.
    if (std::find(g_Building.begin(), g_Building.end(), this) == g_Building.end()) {
        g_Building.push_back(this);
        DependencyLookup lookup(m_Dependencies, m_ShaderIsBaked);
        std::unique_ptr<Glazework::ParserShader> tree;
        built = Glazework::CreateRuntimeShaderFromText(text, length, &lookup, &tree, m_Errors,
                                                       GetGfxDevice().GetRenderer());
        g_Building.erase(std::find(g_Building.begin(), g_Building.end(), this));
    }
    m_Runtime = built;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    // The name comes from a global that the build leaves behind, so it must be read before another
    // shader is built. It is taken even when the build failed, for the messages below.
    m_ShaderName = Glazework::CurrentShaderName();
    const char* name = m_ShaderName.c_str();

    // With only shadow passes left, the active sub-shader also gets the first pass of the error
    // form. The shader keeps its own form, so IsSupported still returns true.
    if (!Glazework::DeviceHasFixedFunction() && m_Runtime != nullptr && g_ErrorForm != nullptr &&
        m_Runtime->GetSubShaderCount() > 0 &&
        m_Runtime->GetActiveSubShader().onlyShadowPassesLeft &&
        g_ErrorForm->GetSubShaderCount() > 0 &&
        g_ErrorForm->GetActiveSubShader().GetPassCount() > 0) {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Inserting default pass.\n", name);
        m_Runtime->GetActiveSubShader().AddPass(g_ErrorForm->GetActiveSubShader().GetPass(0));
    }
    if (m_Runtime == nullptr) {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Setting to default shader.\n", name);
        // Nothing to delete here, as m_Runtime is already null. It stays null if there is no error
        // form yet, which is why the accessors check for null.
        m_Runtime = g_ErrorForm;
    } else if (m_Runtime->GetSubShaderCount() == 0) {
        PrintConsole("ERROR: Shader ");
        PrintConsole("%s - Has No SubShaders - Setting to default shader.\n", name);
        // The name is bounded so the message stays within 255 characters.
        const std::string shortName = m_ShaderName.substr(0, 200);
        ONDRA_ERROR_OBJECT(FormatString("No valid subshaders in '%s'.shader", shortName.c_str()),
                           GetInstanceID());
        // Here a form was built, so it has to be deleted before the shared one takes its place.
        UseErrorForm();
    }
}

void Shader::FindShadowPasses() {
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    if (m_Runtime == nullptr || m_Runtime->GetSubShaderCount() == 0)
        return;
    // The active sub-shader is chosen here, but the two searches below cover all sub-shaders.
    // Their results serve as shader-wide fallbacks for the per-sub-shader getters.
    m_Runtime->SelectActiveSubShader();
    m_ShadowCasterPass = FindPassByLightMode("SHADOWCASTER");
    m_ShadowCollectorPass = FindPassByLightMode("SHADOWCOLLECTOR");
}

Glazework::Pass* Shader::FindPassByLightMode(const char* lightMode) const {
    if (m_Runtime == nullptr)
        return nullptr;
    for (int s = 0; s < m_Runtime->GetSubShaderCount(); ++s) {
        const Glazework::SubShader& sub = m_Runtime->GetSubShader(s);
        for (int p = 0; p < sub.GetPassCount(); ++p) {
            Glazework::Pass* pass = sub.GetPass(p);
            // The tag itself, not the pass's light mode, which reports unknown values.
            const int value = Glazework::FindTag(pass->tags, "LIGHTMODE");
            if (value != -1 && strcasecmp(Glazework::GetShaderTagName(value), lightMode) == 0)
                return pass;
        }
    }
    return nullptr;
}

// A sub-shader's own pass index wins; an index outside its passes means the shader-wide cached
// pass. With 3 passes, index 1 gives pass 1, while -1 or 3 gives m_ShadowCasterPass. A sub-shader
// that may not cast shadows gets null, without that fallback.
Glazework::Pass* Shader::GetShadowCasterPass(int subShaderIndex) const {
    if (m_Runtime == nullptr || subShaderIndex < 0 ||
        subShaderIndex >= m_Runtime->GetSubShaderCount())
        return nullptr;
    const Glazework::SubShader& sub = m_Runtime->GetSubShader(subShaderIndex);
    if (!sub.mayCastShadows)
        return nullptr;
    if (sub.shadowCasterPass < 0 || sub.shadowCasterPass >= sub.GetPassCount())
        return m_ShadowCasterPass;
    return sub.GetPass(sub.shadowCasterPass);
}

// Same index rule as for the caster, but mayCastShadows is not consulted.
Glazework::Pass* Shader::GetShadowCollectorPass(int subShaderIndex) const {
    if (m_Runtime == nullptr || subShaderIndex < 0 ||
        subShaderIndex >= m_Runtime->GetSubShaderCount())
        return nullptr;
    const Glazework::SubShader& sub = m_Runtime->GetSubShader(subShaderIndex);
    if (sub.shadowCollectorPass < 0 || sub.shadowCollectorPass >= sub.GetPassCount())
        return m_ShadowCollectorPass;
    return sub.GetPass(sub.shadowCollectorPass);
}

int Shader::GetActiveSubShaderIndex() const {
    return m_Runtime != nullptr ? m_Runtime->GetActiveSubShaderIndex() : 0;
}

// Index of the first sub-shader whose tag has exactly that value, or -1 when none matches or there
// is no form.
int Shader::GetSubShaderWithTagValue(int tagID, int valueID) const {
    if (m_Runtime == nullptr)
        return -1;
    for (int i = 0; i < m_Runtime->GetSubShaderCount(); ++i) {
        const Glazework::TagMap& tags = m_Runtime->GetSubShader(i).tags;
        const auto found = tags.find(tagID);
        if (found != tags.end() && found->second == valueID)
            return i;
    }
    return -1;
}

Shader* Shader::GetDependency(const std::string& name) {
    if (m_Runtime == nullptr)
        return nullptr;
    // Two steps: the form maps the dependency's name to a shader name, then that name is looked up
    // as in a build. When the list is not baked, the lookup can add the shader to it.
    const char* shaderName = m_Runtime->FindDependency(name);
    if (shaderName == nullptr || shaderName[0] == '\0')
        return nullptr;
    return FindShaderForDependency(shaderName, m_Dependencies, m_ShaderIsBaked);
}

void Shader::DropErrorForm() {
    if (m_Runtime == nullptr || m_Runtime != g_ErrorForm)
        return;
    // Let go without deleting, since other shaders may share the form. The flag makes EnsureParsed
    // rebuild this one at its next dependency lookup.
    m_Runtime = nullptr;
    m_ShadowCasterPass = m_ShadowCollectorPass = nullptr;
    m_NeedsParse = true;
}

void Shader::QueuePendingUnsupported(Shader* shader) {
    g_PendingUnsupported.push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

int Shader::GetPendingUnsupportedCount() {
    return int(g_PendingUnsupported.size());
}

void Shader::ProcessPendingUnsupported() {
    if (g_PendingUnsupported.empty())
        return;
    for (int id : g_PendingUnsupported) {
        Object* object = FindObjectByInstanceIDNoLock(id);
        // The object may be gone by now, so the ID is resolved afresh and its class checked before
        // the cast.
        if (object == nullptr || object->GetClassID() != kClassID)
            continue;
        Shader* shader = static_cast<Shader*>(object);
        // Also handles an ID queued twice: the second time the shader is already on the error
        // form.
        if (shader->m_Runtime == g_ErrorForm)
            continue;
        shader->UseErrorForm();
        // These could still point into the form just deleted.
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
    }
    g_PendingUnsupported.clear();
    ReleaseAllMaterialDisplayLists();
}

// Works in two rounds: all own forms are dropped before the first rebuild. If A falls back to B,
// building A then finds B marked for parsing and builds it from text, instead of using its old
// form.
void Shader::ReloadAll() {
    std::vector<Object*> shaders;
    FindObjectsOfClass(kClassID, &shaders, false);
    for (Object* object : shaders) {
        Shader* shader = static_cast<Shader*>(object);
        // Shaders on the error form have nothing of their own to drop, but the second loop still
        // parses them, so they can gain a form.
        if (shader->m_Runtime == g_ErrorForm)
            continue;
        shader->DeleteRuntimeForm();
        shader->m_ShadowCasterPass = shader->m_ShadowCollectorPass = nullptr;
        shader->m_NeedsParse = true;
    }
    ReleaseAllMaterialDisplayLists();
    for (Object* object : shaders) {
        Shader* shader = static_cast<Shader*>(object);
        // Its form is the one unsupported shaders point at, so it stays as it is.
        if (shader == g_DefaultShader)
            continue;
        shader->ParseAndPostLoad(shader->m_Script.data(), shader->m_Script.size());
        shader->FindShadowPasses();
    }
    // Materials refresh their caches last, once the shaders have their new forms.
    std::vector<Object*> materials;
    FindObjectsOfClass(Ondra::Material::kClassID, &materials, false);
    for (Object* object : materials)
        static_cast<Ondra::Material*>(object)->UpdatePropertyCaches();
}

// A null answer is not remembered, so each call asks the source again until it has the shader.
Shader* GetDefaultShader() {
    if (g_DefaultShader != nullptr)
        return g_DefaultShader;
    g_DefaultShader =
        BuiltinShaderSourceSlot().Get().GetBuiltinShader("Internal-ErrorShader.shader");
    if (g_DefaultShader != nullptr && g_ErrorForm == nullptr) {
        Glazework::RuntimeShader* form = g_DefaultShader->GetRuntimeShader();
        if (form == nullptr && !g_DefaultShader->GetScript().empty()) {
            g_DefaultShader->ParseAndPostLoad(g_DefaultShader->GetScript().data(),
                                              g_DefaultShader->GetScript().size());
            g_DefaultShader->FindShadowPasses();
            form = g_DefaultShader->GetRuntimeShader();
        }
        // From here on DeleteRuntimeForm spares this form, so ownership passes from the default
        // shader to the global. Shaders that failed to build earlier still hold null, hence this
        // should run before other shaders load.
        g_ErrorForm = form;
    }
    return g_DefaultShader;
}

void InitializeDefaultShader() {
    GetDefaultShader();
}

Shader* GetClearShader() {
    if (g_ClearShader == nullptr)
        g_ClearShader = BuiltinShaderSourceSlot().Get().GetBuiltinShader("Internal-Clear.shader");
    return g_ClearShader;
}

Shader* FindShaderByName(const std::string& name) {
    std::vector<Object*> shaders;
    FindObjectsOfClass(Shader::kClassID, &shaders, true);
    for (Object* object : shaders) {
        Shader* shader = static_cast<Shader*>(object);
        if (shader->GetScriptClassName() == name)
            return shader;
    }
    return nullptr;
}

namespace {
void EnsureParsed(Shader& shader) {
    if (!shader.NeedsParse())
        return;
    shader.ParseAndPostLoad(shader.GetScript().data(), shader.GetScript().size());
    shader.FindShadowPasses();
}
} // namespace

Shader* FindShaderForDependency(const std::string& name, std::vector<PPtr<Shader>>& dependencies,
                                bool baked) {
    const std::string savedName = Glazework::CurrentShaderName();
    Shader* result = nullptr;
    if (baked) {
        // Lets an old name find the renamed shader: if "Old" maps to "New", a request for "Old"
        // accepts a listed shader named "New".
        const char* current = FindShaderAlias(name);
        for (const PPtr<Shader>& reference : dependencies) {
            Shader* shader = reference.Resolve();
            if (shader == nullptr)
                continue;
            // Parsed before the comparison, because the name compared is set by the parse.
            EnsureParsed(*shader);
            if (shader->GetScriptClassName() == name ||
                (current != nullptr && shader->GetScriptClassName() == current)) {
                result = shader;
                break;
            }
        }
    } else if (ScriptMapper* mapper = GetScriptMapper()) {
        result = mapper->FindShader(name);
    } else {
        // No script mapper loaded: the loaded shaders answer by name.
        result = FindShaderByName(name);
    }
    Glazework::SetCurrentShaderName(savedName);
    if (result == nullptr)
        return nullptr;
    EnsureParsed(*result);
    // Each shader is listed once, however many times a build asks for it. A baked list is never
    // extended.
    if (!baked && std::find(dependencies.begin(), dependencies.end(), PPtr<Shader>(result)) ==
                      dependencies.end())
        dependencies.push_back(PPtr<Shader>(result));
    return result;
}

namespace Glazework {

// Can run more than once: a second call finds no error form to drop, and deleting null does
// nothing.
void CleanupAll() {
    // Shaders still alive let go of the shared error form before it is deleted.
    std::vector<Object*> shaders;
    FindObjectsOfClass(Shader::kClassID, &shaders, false);
    for (Object* object : shaders)
        static_cast<Shader*>(object)->DropErrorForm();
    delete g_ErrorForm;
    g_ErrorForm = nullptr;
    g_DefaultShader = nullptr;
    g_ClearShader = nullptr;
    g_Building.clear();
    CleanupGlobals();
}

} // namespace Glazework
