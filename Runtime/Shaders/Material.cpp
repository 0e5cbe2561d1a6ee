/*
 * Keeps a material's saved values by property ID and turns them into the property sheet that its
 * passes are applied with. BuildProperties clones the shader's defaults, lays the saved values
 * over them and refreshes the cached hashes. Later, the setters for floats, colors and textures
 * update the saved entry, where one exists, as well as the sheet. A released sheet is built again
 * on demand. Keyword bits must be rebuilt before the caches, because the program hashes take them
 * in. Applying a pass merges the material's keywords into the global set for the length of the
 * call.
 */
#include "Shaders/Material.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/ShaderProperties.h"
#include "Serialize/TransferMacros.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderTags.h"
#include "Shaders/Shader.h"
#include "Textures/Texture.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace {

bool IsLinear() {
    return GetActiveColorSpace() == 1;
}

int PropertyID(const std::string& name) {
    FastPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

// Serialized pieces of the saved properties: names as strings, pairs of maps.
struct SavedName {
    std::string name;
    static std::string GetTypeString() { return "FastPropertyName"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(name, "name");
        // The name's length varies, so padding follows it and the value of the pair starts
        // aligned.
        transfer.Align();
    }
};

struct SavedVector2 {
    float x = 0.0f, y = 0.0f;
    static std::string GetTypeString() { return "Vector2f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
    }
};

struct SavedColor {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(r, "r");
        transfer.Transfer(g, "g");
        transfer.Transfer(b, "b");
        transfer.Transfer(a, "a");
    }
};

struct SavedTexEnv {
    PPtr<Texture> texture;
    SavedVector2 scale{1.0f, 1.0f};
    SavedVector2 offset;
    static std::string GetTypeString() { return "OndraTexEnv"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(texture, "m_Texture");
        transfer.Transfer(scale, "m_Scale", kMetaCompactNode);
        transfer.Transfer(offset, "m_Offset", kMetaCompactNode);
    }
};

template <class V> struct SavedPair {
    SavedName first;
    V second{};
    static std::string GetTypeString() { return "pair"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(first, "first");
        // Only a color gets the compact flag at this level; SavedTexEnv puts it on its own scale
        // and offset instead.
        if constexpr (std::is_same_v<V, SavedColor>)
            transfer.Transfer(second, "second", kMetaCompactNode);
        else
            transfer.Transfer(second, "second");
    }
};

SavedTexEnv ToSaved(const OndraTexEnv& env) {
    SavedTexEnv out;
    out.texture = env.texture;
    out.scale = SavedVector2{env.scale[0], env.scale[1]};
    out.offset = SavedVector2{env.offset[0], env.offset[1]};
    return out;
}
OndraTexEnv FromSaved(const SavedTexEnv& env) {
    OndraTexEnv out;
    out.texture = env.texture;
    out.scale[0] = env.scale.x;
    out.scale[1] = env.scale.y;
    out.offset[0] = env.offset.x;
    out.offset[1] = env.offset.y;
    return out;
}
float ToSaved(float value) {
    return value;
}
float FromSaved(float value) {
    return value;
}
SavedColor ToSaved(const ColorRGBAf& c) {
    return SavedColor{c.r, c.g, c.b, c.a};
}
ColorRGBAf FromSaved(const SavedColor& c) {
    return ColorRGBAf(c.r, c.g, c.b, c.a);
}

// A map keyed by property ID, serialized as (name, value) pairs sorted by name when
// written; on reading the first entry of a name wins.
template <class V, class Stored, class TransferFunction>
void TransferPropertyMap(TransferFunction& transfer, std::map<int, Stored>& map, const char* name) {
    // The builder records a layout, not values, so one example pair describes the elements. The
    // Begin and End calls must stay paired, and the nodes must match what the writing and reading
    // branches stream.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer(name, "map", &map, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        SavedPair<V> example;
        transfer.Transfer(example, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsWriting()) {
        std::vector<SavedPair<V>> entries;
        entries.reserve(map.size());
        for (const auto& [id, value] : map)
            entries.push_back(
                SavedPair<V>{SavedName{FastPropertyName(id).GetName()}, ToSaved(value)});
        // The map iterates by ID. Sorting by name makes the written order independent of how the
        // IDs happen to be numbered in this process.
        std::sort(entries.begin(), entries.end(), [](const SavedPair<V>& a, const SavedPair<V>& b) {
            return std::strcmp(a.first.name.c_str(), b.first.name.c_str()) < 0;
        });
        transfer.Transfer(entries, name);
    } else if constexpr (TransferFunction::IsReading()) {
        std::vector<SavedPair<V>> entries;
        transfer.Transfer(entries, name);
        // Old entries go first, so the result holds only what was read. emplace does not
        // overwrite: for two entries of one name with values 1 and 2, the map keeps 1.
        map.clear();
        for (const SavedPair<V>& entry : entries)
            map.emplace(PropertyID(entry.first.name), FromSaved(entry.second));
    } else if constexpr (std::is_same_v<Stored, OndraTexEnv>) {
        // Transfers that neither describe, write nor read, such as RemapPPtrTransfer, only visit
        // object references. Textures are the only ones in these maps, so floats and colors fall
        // through with nothing to do.
        for (auto& [id, env] : map)
            transfer.Transfer(env.texture, "m_Texture");
    }
}

// A string with padding after it. The type tree branch of Material::Transfer makes the same Align
// call for its example string, so the described layout and the streamed one agree.
struct AlignedString {
    std::string text;
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(text, "data");
        transfer.Align();
    }
};

} // namespace

namespace Ondra {

void Material::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "Material", sizeof(Material),
                    &ProduceObject<Material>, false);
}

template <class TransferFunction> void Material::Transfer(TransferFunction& transfer) {
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetVersion(3);
    // Without a live sheet the saved maps may still lack the shader's defaults, so they are filled
    // in before anything is written. BuildProperties does the same whenever it builds from a
    // run-time shader, which is why an existing sheet skips this step.
    if constexpr (TransferFunction::IsWriting()) {
        Shader* shader = m_Shader.Resolve();
        if (m_Properties == nullptr && shader != nullptr && shader->GetRuntimeShader() != nullptr)
            CompleteSavedProperties(shader->GetRuntimeShader()->GetDefaultProperties());
    }
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer("m_ShaderKeywords", "vector", &m_ShaderKeywords, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        std::string example;
        transfer.Transfer(example, "data");
        transfer.Align();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsWriting()) {
        std::vector<AlignedString> keywords;
        for (const std::string& k : m_ShaderKeywords)
            keywords.push_back(AlignedString{k});
        transfer.Transfer(keywords, "m_ShaderKeywords");
    } else if constexpr (TransferFunction::IsReading()) {
        // Only the names are restored here. The bits in m_KeywordSet still belong to the old names
        // until AwakeFromLoad calls RebuildKeywordSet.
        std::vector<AlignedString> keywords;
        transfer.Transfer(keywords, "m_ShaderKeywords");
        m_ShaderKeywords.clear();
        for (AlignedString& k : keywords)
            m_ShaderKeywords.push_back(std::move(k.text));
    }
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        transfer.BeginTransfer("m_SavedProperties", "OndraPropertySheet", &m_SavedProperties, 0);
        transfer.SetVersion(2);
    }
    TransferPropertyMap<SavedTexEnv>(transfer, m_SavedProperties.texEnvs, "m_TexEnvs");
    TransferPropertyMap<float>(transfer, m_SavedProperties.floats, "m_Floats");
    TransferPropertyMap<SavedColor>(transfer, m_SavedProperties.colors, "m_Colors");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.EndTransfer();
}

IMPLEMENT_OBJECT_SERIALIZE(Material)

// Subclasses (the procedural material) transfer the material's fields first.
template void Material::Transfer(StreamedBinaryRead&);
template void Material::Transfer(StreamedBinaryWrite&);
template void Material::Transfer(RemapPPtrTransfer&);
template void Material::Transfer(TypeTreeBuilder&);

Material::Material(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material() {
    ReleaseProperties();
    ReleaseDisplayLists();
}

size_t Material::GetRuntimeMemorySize() const {
    return NamedObject::GetRuntimeMemorySize() +
           (m_Properties != nullptr ? size_t(m_Properties->GetMemorySize()) : 0);
}

void Material::SetPropertiesChanged() {
    // Marks the lists only; the next SetPass sees the flag and calls ReleaseDisplayLists, which
    // clears it.
    m_DisplayListsStale = true;
}

void Material::ReleaseProperties() {
    if (m_Properties != nullptr) {
        // The back pointer is cleared before the reference is given up, so a sheet that outlives
        // this call does not point to a material that may be going away.
        m_Properties->SetOwner(nullptr);
        m_Properties->Release();
    }
    m_Properties = nullptr;
}

void Material::Reset() {
    NamedObject::Reset();
    m_CustomRenderQueue = -1;
    ReleaseProperties();
    m_DisplayListsStale = true;
    m_SavedProperties = OndraPropertySheet{};
    // The keyword bits come before the sheet, because BuildProperties ends by hashing program
    // values with m_KeywordSet.
    if (m_Shader.Resolve() != nullptr || GetDefaultShader() != nullptr) {
        RebuildKeywordSet();
        BuildProperties();
    }
}

// Loading may have replaced the names, the shader and the saved maps, so everything derived from
// them is made anew. The order matters: bits first, then the sheet, whose build computes the
// cached keys from those bits.
void Material::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    RebuildKeywordSet();
    ReleaseProperties();
    m_DisplayListsStale = true;
    BuildProperties();
}

// Drops only derived data. The saved maps stay, and GetProperties or EnsureProperties builds the
// sheet from them when it is next needed.
void Material::UnloadFromDevice() {
    ReleaseProperties();
    m_DisplayListsStale = true;
}

void Material::SetShader(Shader* shader) {
    m_Shader = PPtr<Shader>(shader);
    if (shader == nullptr)
        return;
    // Values carry over to the new shader by property ID, since the build lays the same saved maps
    // over the new defaults. Saved entries that the new shader does not use stay in the maps and
    // take effect again if a later shader has them.
    BuildProperties();
    ReleaseDisplayLists();
}

Shader* Material::GetShader() const {
    Shader* shader = m_Shader.Resolve();
    return shader != nullptr ? shader : GetDefaultShader();
}

int Material::GetActualRenderQueue() const {
    // Any value from 0 up overrides the shader's queue, 0 included; Reset stores -1 to hand the
    // choice back to the shader. A material whose shader has no run-time form reports 2000.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Shader* shader = GetShader();
    const Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return form != nullptr ? form->queue : 2000;
}

int Material::GetPassCount() {
    const Shader* shader = GetShader();
    const Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // A form with no sub-shaders has no active one to ask, so this check must come before
    // GetActiveSubShader.
    if (form == nullptr || form->GetSubShaderCount() == 0)
        return 0;
    return form->GetActiveSubShader().GetPassCount();
}

std::string Material::GetTag(const std::string& tagName, bool searchAllSubShaders,
                             const std::string& defaultValue) {
    const Shader* shader = m_Shader.Resolve();
    const Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (form == nullptr)
        return defaultValue;
    // The flag is inverted on the way: the callee takes "active sub-shader only". The result is a
    // value ID, with -1 for no such tag, and its text comes back in the spelling that was
    // registered first, which may differ in case from the shader's own.
    const int value =
        form->GetTag(Glazework::GetShaderTagID(tagName.c_str()), !searchAllSubShaders);
    return value == -1 ? defaultValue : std::string(Glazework::GetShaderTagName(value));
}

// Can still return null after trying to build, when the shader has no run-time form. Callers that
// need a sheet in that case too use EnsureProperties.
PropertySheet* Material::GetProperties() {
    if (m_Properties == nullptr)
        BuildProperties();
    return m_Properties;
}

// Does not build a sheet, as it is const: without one the answer is false for every ID.
bool Material::IsColorProperty(int id) const {
    return m_Properties != nullptr && m_Properties->IsColorProperty(id);
}

// Adds an entry for each default that has no saved value yet and leaves existing entries alone.
// The setters update only entries that exist, so this step is what makes a shader's properties
// persist when they are changed.
void Material::CompleteSavedProperties(const PropertySheet& defaults) {
    for (const auto& [id, value] : defaults.GetFloats())
        m_SavedProperties.floats.emplace(id, value);
    // Each texture has two companion vectors derived from it. For a texture named _MainTex these
    // are _MainTex_ST and _MainTex_TexelSize; saving them as colors would duplicate the texture
    // entry, so their IDs are collected here and left out below.
    std::set<int> companions;
    for (const auto& [id, texture] : defaults.GetTextures()) {
        const std::string name = FastPropertyName(id).GetName();
        companions.insert(PropertyID(name + "_ST"));
        companions.insert(PropertyID(name + "_TexelSize"));
    }
    for (const auto& [id, vector] : defaults.GetVectors())
        if (companions.count(id) == 0)
            m_SavedProperties.colors.emplace(
                id, ColorRGBAf(vector.v[0], vector.v[1], vector.v[2], vector.v[3]));
    for (const auto& [id, texture] : defaults.GetTextures()) {
        if (m_SavedProperties.texEnvs.count(id) != 0)
            continue;
        OndraTexEnv env;
        // Scale sits on the diagonal of the matrix and offset in elements 12 and 13. With m[0] =
        // 2, m[5] = 3, m[12] = 0.5 and m[13] = 0, the entry gets scale (2, 3) and offset (0.5, 0).
        const float* m = texture.texEnv.matrix;
        env.scale[0] = m[0];
        env.scale[1] = m[5];
        env.offset[0] = m[12];
        env.offset[1] = m[13];
        m_SavedProperties.texEnvs.emplace(id, env);
    }
}

// Replaces the sheet with a fresh clone of the shader's defaults, overlaid with the saved values.
// GetShader supplies the default shader when none is assigned. Without a run-time form the old
// sheet is still released and m_Properties stays null.
void Material::BuildProperties() {
    ReleaseProperties();
    Shader* shader = GetShader();
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (form == nullptr)
        return;
    m_Properties = form->CloneDefaultProperties();
    m_Properties->SetOwner(this);
    CompleteSavedProperties(form->GetDefaultProperties());

    // The IDs are copied out first, so that the sheet is not changed while one of its own
    // containers is being iterated. Only IDs the sheet already has are visited, so saved values
    // unknown to this shader do not enter it.
    std::vector<int> ids;
    for (const auto& [id, value] : m_Properties->GetFloats())
        ids.push_back(id);
    for (int id : ids) {
        const auto saved = m_SavedProperties.floats.find(id);
        if (saved != m_SavedProperties.floats.end())
            m_Properties->SetFloat(id, saved->second);
    }
    ids.clear();
    for (const auto& [id, value] : m_Properties->GetVectors())
        ids.push_back(id);
    const bool linear = IsLinear();
    for (int id : ids) {
        const auto saved = m_SavedProperties.colors.find(id);
        if (saved == m_SavedProperties.colors.end())
            continue;
        ColorRGBAf c = saved->second;
        // Saved colors are in gamma space. Only vectors the sheet knows as colors are converted; a
        // plain vector shares the saved map but must arrive unchanged, and alpha is never
        // converted.
        if (linear && m_Properties->IsColorProperty(id)) {
            c.r = GammaToLinearSpace(c.r);
            c.g = GammaToLinearSpace(c.g);
            c.b = GammaToLinearSpace(c.b);
        }
        const float value[4] = {c.r, c.g, c.b, c.a};
        m_Properties->SetVector(id, value);
    }
    ids.clear();
    for (const auto& [id, texture] : m_Properties->GetTextures())
        ids.push_back(id);
    for (int id : ids) {
        const auto saved = m_SavedProperties.texEnvs.find(id);
        if (saved == m_SavedProperties.texEnvs.end())
            continue;
        const OndraTexEnv& env = saved->second;
        m_Properties->SetTextureWithScaleOffset(id, env.texture.Resolve(), env.scale[0],
                                                env.scale[1], env.offset[0], env.offset[1]);
    }
    // Comes last, because the hashes and device states are computed from the values just laid on
    // the sheet.
    UpdatePropertyCaches();
}

// Gives the setters and getters a sheet that is never null. An empty sheet made here is kept by
// GetProperties, which builds only when there is none; BuildProperties and ReleaseProperties
// discard it.
PropertySheet& Material::EnsureProperties() {
    if (m_Properties == nullptr)
        BuildProperties();
    if (m_Properties == nullptr) {
        // No run-time form: an own empty sheet keeps setters and getters working.
        m_Properties = new PropertySheet();
        m_Properties->SetOwner(this);
    }
    return *m_Properties;
}

void Material::SetFloat(int id, float value) {
    // The saved entry is changed before the sheet is fetched. If EnsureProperties has to build the
    // sheet now, the build already reads the new value.
    const auto saved = m_SavedProperties.floats.find(id);
    if (saved != m_SavedProperties.floats.end())
        saved->second = value;
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    sheet.SetFloat(id, value);
    UpdatePropertyCachesFor(id);
}

float Material::GetFloat(int id) {
    PropertySheet& sheet = EnsureProperties();
    return sheet.HasFloat(id) ? *sheet.FindFloat(id) : 0.0f;
}

void Material::SetColor(int id, const ColorRGBAf& color) {
    const auto saved = m_SavedProperties.colors.find(id);
    // Saved as given, in gamma space. The conversion below applies to the sheet's copy only, so
    // the value is converted again from the original at each build and does not drift.
    if (saved != m_SavedProperties.colors.end())
        saved->second = color;
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    float value[4] = {color.r, color.g, color.b, color.a};
    if (IsLinear() && sheet.IsColorProperty(id))
        for (int i = 0; i < 3; ++i)
            value[i] = GammaToLinearSpace(value[i]);
    sheet.SetVector(id, value);
    UpdatePropertyCachesFor(id);
}

void Material::SetColorIndexed(int id, int component, float value) {
    // The component indexes the four channel pointers below, so anything outside 0 to 3 must leave
    // here.
    if (component < 0 || component > 3)
        return;
    const auto saved = m_SavedProperties.colors.find(id);
    if (saved != m_SavedProperties.colors.end()) {
        ColorRGBAf& c = saved->second;
        float* const channels[4] = {&c.r, &c.g, &c.b, &c.a};
        *channels[component] = value;
    }
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    if (IsLinear() && sheet.IsColorProperty(id))
        value = GammaToLinearSpace(value);
    sheet.SetVectorComponent(id, component, value);
    UpdatePropertyCachesFor(id);
}

ColorRGBAf Material::GetColor(int id) {
    PropertySheet& sheet = EnsureProperties();
    if (!sheet.HasVector(id))
        return ColorRGBAf(0, 0, 0, 0);
    const float* v = sheet.FindVector(id);
    ColorRGBAf c(v[0], v[1], v[2], v[3]);
    // Undoes the conversion made by SetColor, so callers get gamma values back whichever color
    // space is active. An ID without a vector has returned transparent black above.
    if (IsLinear() && sheet.IsColorProperty(id)) {
        c.r = LinearToGammaSpace(c.r);
        c.g = LinearToGammaSpace(c.g);
        c.b = LinearToGammaSpace(c.b);
    }
    return c;
}

// There is no saved map for matrices. The value lives in the sheet alone and has to be set again
// after the sheet is released or rebuilt.
void Material::SetMatrix(int id, const float value[16]) {
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    sheet.SetValueArray(id, 16, value);
    UpdatePropertyCachesFor(id);
}

void Material::SetTexture(int id, Texture* texture) {
    const auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end())
        saved->second.texture = PPtr<Texture>(texture);
    Shader* shader = m_Shader.Resolve();
    // The saved reference is updated in any case, but the sheet is touched only if the assigned
    // shader has a run-time form. Otherwise the texture reaches the sheet at a later build,
    // through the saved entry.
    if (shader != nullptr && shader->GetRuntimeShader() != nullptr) {
        PropertySheet& sheet = EnsureProperties();
        m_DisplayListsStale = true;
        sheet.SetTexture(id, texture);
    }
    UpdatePropertyCachesFor(id);
}

Texture* Material::GetTexture(int id) {
    // The returned texture comes from the saved map, not from the sheet. The call is still needed,
    // since a first build also adds the missing saved entries.
    EnsureProperties();
    const auto saved = m_SavedProperties.texEnvs.find(id);
    return saved != m_SavedProperties.texEnvs.end() ? saved->second.texture.Resolve() : nullptr;
}

void Material::SetTextureOffset(int id, float x, float y) {
    const auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end()) {
        saved->second.offset[0] = x;
        saved->second.offset[1] = y;
    }
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    sheet.SetTextureOffset(id, x, y);
    UpdatePropertyCachesFor(id);
}

void Material::SetTextureScale(int id, float x, float y) {
    const auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end()) {
        saved->second.scale[0] = x;
        saved->second.scale[1] = y;
    }
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    sheet.SetTextureScale(id, x, y);
    UpdatePropertyCachesFor(id);
}

void Material::SetTextureScaleOffsetIndexed(int id, int component, float value) {
    if (component < 0 || component > 3)
        return;
    const auto saved = m_SavedProperties.texEnvs.find(id);
    if (saved != m_SavedProperties.texEnvs.end()) {
        // Components 0 and 1 are scale x and y, 2 and 3 are offset x and y: component 3 writes
        // offset[1].
        if (component < 2)
            saved->second.scale[component] = value;
        else
            saved->second.offset[component - 2] = value;
    }
    PropertySheet& sheet = EnsureProperties();
    m_DisplayListsStale = true;
    sheet.SetTextureScaleOffsetComponent(id, component, value);
    UpdatePropertyCachesFor(id);
}

// Builds the sheet if needed, so the answer covers the shader's defaults as well as values set by
// hand.
bool Material::HasProperty(int id) {
    return EnsureProperties().HasProperty(id);
}

void Material::SetShaderKeywords(const std::vector<std::string>& names) {
    m_ShaderKeywords = names;
    // The bits must be current before the caches are updated, as both shadow keys are hashed with
    // m_KeywordSet.
    RebuildKeywordSet();
    UpdatePropertyCaches();
}

void Material::EnableKeyword(const std::string& name) {
    // Keeps this call from storing a name twice. The comparison is exact, so names that differ in
    // case count as different keywords.
    if (std::find(m_ShaderKeywords.begin(), m_ShaderKeywords.end(), name) != m_ShaderKeywords.end())
        return;
    m_ShaderKeywords.push_back(name);
    RebuildKeywordSet();
    UpdatePropertyCaches();
}

void Material::RebuildKeywordSet() {
    m_KeywordSet.Reset();
    for (const std::string& name : m_ShaderKeywords) {
        // Registers names that are new to the process. When the table is full the index is 64,
        // which has no bit, so the name stays in m_ShaderKeywords without any effect on variant
        // selection.
        const int index = ShaderKeywordMap::GetOrCreate(name);
        if (index >= 0 && index < 64)
            m_KeywordSet.Enable(index);
    }
}

void Material::UpdatePropertyCaches() {
    // Cleared first, so no key of an earlier shader survives when the current one lacks the pass
    // or has no run-time form.
    m_ShadowCasterKey = m_ShadowCollectorKey = m_PassStateKey = 0;
    UpdatePropertyCachesFor(-1);
}

// Recomputes the keys that depend on one property, or all of them for -1. Setters call it after
// changing the sheet, since the keys describe the sheet's present values.
void Material::UpdatePropertyCachesFor(int id) {
    Shader* shader = m_Shader.Resolve();
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (form == nullptr || m_Properties == nullptr)
        return;
    // A pass that does not reference the property hashes the same as before, so its key can stay.
    // This keeps setting an unrelated property cheap.
    const auto matters = [id](const Glazework::Pass* pass) {
        return id == -1 || pass->propertyReferences.names.count(id) != 0;
    };
    Glazework::Pass* caster = shader->GetCachedShadowCasterPass();
    if (caster != nullptr && matters(caster))
        m_ShadowCasterKey = caster->ComputeProgramValuesHash(m_KeywordSet, *m_Properties);
    Glazework::Pass* collector = shader->GetCachedShadowCollectorPass();
    if (collector != nullptr && matters(collector))
        m_ShadowCollectorKey = collector->ComputeProgramValuesHash(m_KeywordSet, *m_Properties);
    const std::vector<int>& stateIDs = form->statePropertyIDs;
    if (id == -1 || std::find(stateIDs.begin(), stateIDs.end(), id) != stateIDs.end()) {
        // The key sums up the values of those properties that the shader's pass states read.
        // Device states are prepared under it at once, because ApplyPassOf later hands the same
        // key to ApplyPass.
        m_PassStateKey = Glazework::PassState::ComputeStateKey(stateIDs, *m_Properties);
        form->PrepareDeviceStates(m_PassStateKey, *m_Properties);
    }
}

void Material::ReleaseDisplayLists() {
    // No display lists are recorded for materials yet: the cache stays empty.
    m_DisplayListsStale = false;
}

namespace {
// The global keywords with the material's ORed in, for the length of one call.
struct ScopedMaterialKeywords {
    // Example: with POINT on globally (bit 3, mask 8) and LIGHTMAP_OFF on the material (bit 12,
    // mask 4096), the global mask is 4104 inside the scope and 8 again afterwards. The whole mask
    // is restored, so a global keyword switched within the scope is undone too.
    explicit ScopedMaterialKeywords(const ShaderKeywordSet& material)
        : saved(GlobalShaderKeywords().GetMask()) {
        GlobalShaderKeywords().SetMask(saved | material.GetMask());
    }
    ~ScopedMaterialKeywords() { GlobalShaderKeywords().SetMask(saved); }
    uint64_t saved;
};

// Both indices are checked here, so a caller may pass any numbers; a bad one gives null, which
// ApplyPassOf turns into a null result.
Glazework::Pass* PassAt(Shader* shader, int subShader, int pass) {
    Glazework::RuntimeShader* form = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (form == nullptr || subShader < 0 || subShader >= form->GetSubShaderCount())
        return nullptr;
    Glazework::SubShader& sub = form->GetSubShader(subShader);
    if (pass < 0 || pass >= sub.GetPassCount())
        return nullptr;
    return sub.GetPass(pass);
}
} // namespace

// The one place where the pass methods meet. GetProperties must have run before, as no sheet is
// built here: a missing sheet or pass gives null and changes no state.
const ChannelAssigns* Material::ApplyPassOf(Glazework::Pass* pass, Shader* shader) {
    if (pass == nullptr || m_Properties == nullptr)
        return nullptr;
    return pass->ApplyPass(m_PassStateKey, *m_Properties, shader);
}

const ChannelAssigns* Material::SetPass(int pass, int subShaderIndex) {
    // Must live until the return, because ApplyPass runs inside the return expression and has to
    // see the merged keywords.
    ScopedMaterialKeywords keywords(m_KeywordSet);
    Shader* shader = GetShader();
    GetProperties();
    if (m_DisplayListsStale)
        ReleaseDisplayLists();
    GetProperties();
    return ApplyPassOf(PassAt(shader, subShaderIndex, pass), shader);
}

// Takes the pass from the given shader but keeps this material's own sheet and state key. When the
// shader is the assigned one, SetPass does the work, including the check for stale display lists.
const ChannelAssigns* Material::SetPassWithShader(int pass, Shader* shader, int subShaderIndex) {
    if (shader != nullptr && shader == m_Shader.Resolve())
        return SetPass(pass, subShaderIndex);
    ScopedMaterialKeywords keywords(m_KeywordSet);
    GetProperties();
    return ApplyPassOf(PassAt(shader, subShaderIndex, pass), shader);
}

// The shader picks the pass here, so there is no pass index to check. A null shader or a missing
// caster pass ends in a null result.
const ChannelAssigns* Material::SetPassWithShaderForShadows(Shader* shader, int subShaderIndex) {
    ScopedMaterialKeywords keywords(m_KeywordSet);
    GetProperties();
    return ApplyPassOf(shader != nullptr ? shader->GetShadowCasterPass(subShaderIndex) : nullptr,
                       shader);
}

// Works like SetPassWithShaderForShadows, but with the shader's shadow collector pass.
const ChannelAssigns* Material::SetPassWithShaderForDepth(Shader* shader, int subShaderIndex) {
    ScopedMaterialKeywords keywords(m_KeywordSet);
    GetProperties();
    return ApplyPassOf(shader != nullptr ? shader->GetShadowCollectorPass(subShaderIndex) : nullptr,
                       shader);
}

} // namespace Ondra
