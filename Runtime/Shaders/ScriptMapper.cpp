/*
 * Keeps the names of shaders and answers lookups by name. The saved state is m_ObjectToName, from
 * instance ID to name; m_NameIndex is derived from it, so loading, remapping and adding all end in
 * RebuildIndex. A lookup asks the index first, then the built-in shader source, and only if both
 * fail swaps an old name for its current one and asks both again.
 */
#include "Shaders/ScriptMapper.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"
#include "Shaders/Shader.h"

#include <algorithm>

namespace {

struct Alias {
    const char* oldName;
    const char* currentName;
};

// Names match exactly, so the leading space in " Diffuse" is part of the key. No current name here
// is also an old name, so a single replacement is enough.
const Alias kAliases[] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};
// Adding or removing a row breaks the build until this number is changed with it.
static_assert(sizeof(kAliases) / sizeof(kAliases[0]) == 37, "37 old shader names");

// One serialized entry: the shader reference and its name.
struct MapperEntry {
    PPtr<Shader> first;
    std::string second;
    static std::string GetTypeString() { return "pair"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
        // The name can have any length, so padding after it brings the next entry back to an
        // aligned position.
        transfer.Align();
    }
};

// A shader counts as hidden only with all three bits set, 13 in total: flags 5 do not qualify,
// flags 15 do.
constexpr unsigned kHiddenBuiltin = 1u | 4u | 8u;

} // namespace

// Returns null for a name that is not an old one; the result points to static text and needs no
// release.
const char* FindShaderAlias(const std::string& oldName) {
    for (const Alias& alias : kAliases)
        if (oldName == alias.oldName)
            return alias.currentName;
    return nullptr;
}

ScriptMapper* GetScriptMapper() {
    Object* manager = GetManagerFromContext(kScriptMapper);
    // The class ID is checked before the cast, so an empty slot or a manager of another class
    // gives null.
    return manager != nullptr && manager->GetClassID() == ScriptMapper::kClassID
               ? static_cast<ScriptMapper*>(manager)
               : nullptr;
}

void ScriptMapper::RegisterClass() {
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "ScriptMapper", sizeof(ScriptMapper),
                    &ProduceObject<ScriptMapper>, false);
}

template <class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer("m_Shaders", "NameToObjectMap", &m_ObjectToName, 0);
        transfer.BeginTransfer("m_ObjectToName", "map", &m_ObjectToName, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        // A single default entry is enough to describe the element type; no real data is visited.
        MapperEntry example;
        transfer.Transfer(example, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsWriting()) {
        std::vector<MapperEntry> entries;
        for (const auto& [id, name] : m_ObjectToName)
            entries.push_back(MapperEntry{PPtr<Shader>(id), name});
        transfer.Transfer(entries, "m_Shaders");
    } else if constexpr (TransferFunction::IsReading()) {
        std::vector<MapperEntry> entries;
        transfer.Transfer(entries, "m_Shaders");
        m_ObjectToName.clear();
        // When an ID occurs twice in the data, emplace keeps the first name.
        for (MapperEntry& entry : entries)
            m_ObjectToName.emplace(entry.first.GetInstanceID(), std::move(entry.second));
        RebuildIndex();
    } else {
        // Map keys cannot be changed in place, so the references go through the transfer one by
        // one into a new map, which then replaces the old one.
        std::map<int, std::string> remapped;
        for (auto& [id, name] : m_ObjectToName) {
            PPtr<Shader> reference(id);
            transfer.Transfer(reference, "first");
            remapped.emplace(reference.GetInstanceID(), name);
        }
        m_ObjectToName.swap(remapped);
        RebuildIndex();
    }
}

IMPLEMENT_OBJECT_SERIALIZE(ScriptMapper)

void ScriptMapper::RebuildIndex() {
    m_NameIndex.clear();
    for (const auto& [id, name] : m_ObjectToName)
        m_NameIndex.emplace(name, PPtr<Shader>(id));
}

void ScriptMapper::AddShader(Shader* shader, const std::string& name) {
    if (shader == nullptr)
        return;
    // A shader already listed keeps its first name: adding ID 7 as "A" and then as "B" leaves "A"
    // and skips the rebuild.
    if (m_ObjectToName.emplace(shader->GetInstanceID(), name).second)
        RebuildIndex();
}

Shader* ScriptMapper::FindInIndex(const std::string& name) const {
    Shader* result = nullptr;
    const auto range = m_NameIndex.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        Shader* shader = it->second.Resolve();
        if (shader == nullptr)
            continue;
        // Among shaders sharing a name the last one resolved wins, except that a hidden one never
        // replaces an earlier find. A hidden shader met first is still taken, and a later visible
        // one replaces it.
        if (result != nullptr && (shader->GetHideFlags() & kHiddenBuiltin) == kHiddenBuiltin)
            continue;
        result = shader;
    }
    return result;
}

Shader* ScriptMapper::FindIndexedOrBuiltin(const std::string& name) const {
    // The index comes first, so a listed shader takes precedence over a built-in one of the same
    // name.
    if (Shader* shader = FindInIndex(name))
        return shader;
    return BuiltinShaderSourceSlot().Get().FindBuiltinShaderByName(name);
}

Shader* ScriptMapper::FindShader(const std::string& name) const {
    if (Shader* shader = FindIndexedOrBuiltin(name))
        return shader;
    // Aliases come last, so a shader that really bears an old name is still found under it.
    if (const char* current = FindShaderAlias(name))
        return FindIndexedOrBuiltin(current);
    return nullptr;
}
