/*
 * Turns a terrain's splat layers into materials to draw with, four layers to a pass, plus one
 * material for the base map. Both material getters start with FindSplatShaders, which picks the
 * shaders and drops the old materials when the template changes. GetPassMaterials then makes
 * missing materials, copies the template into them and binds the textures, in that order, since
 * the copy would overwrite the bindings. Terrain data, shaders and owned materials are held as IDs
 * or references and resolved on use, so one destroyed elsewhere reads as null; the array handed
 * out holds plain pointers.
 */
#include "Terrain/SplatMaterials.h"

#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <string>

using Ondra::Material;

namespace {

struct SplatPropertyIDs {
    int mainTex, control;
    int splat[4];
    int normal[4];
    SplatPropertyIDs() {
        mainTex = ID("_MainTex");
        control = ID("_Control");
        const char* splats[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
        const char* normals[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
        for (int k = 0; k < 4; ++k) {
            splat[k] = ID(splats[k]);
            normal[k] = ID(normals[k]);
        }
    }
    // Init turns the name into the index the material calls take. BindSplatLayer calls this
    // directly, as it needs two names and not the whole set.
    static int ID(const char* name) {
        FastPropertyName property;
        property.Init(name);
        return property.index;
    }
};
// Looked up on every use: the name table is rebuilt whenever the engine starts again.
SplatPropertyIDs Properties() {
    return SplatPropertyIDs();
}

// Without a script mapper the plain lookup by name is used. The result can be null;
// FindSplatShaders stores such a null and the getters handle it when they resolve the shader.
Shader* FindShaderThroughMapper(const char* name) {
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : FindShaderByName(name);
}

// The material may already be gone, destroyed elsewhere; then just the reference is reset. As it
// is reset in both cases, a second call does nothing.
void DestroyOwned(PPtr<Material>& material) {
    if (Material* live = material.Resolve())
        DestroySingleObject(live);
    material = PPtr<Material>();
}

// The template's properties and keywords, as the template would draw them.
void TakeFromTemplate(Material& material, Material& templateMaterial) {
    material.CopyPropertiesFromMaterial(templateMaterial);
    material.SetShaderKeywords(templateMaterial.GetShaderKeywords());
}

} // namespace

SplatMaterials::SplatMaterials(int terrainDataID) : m_TerrainData(terrainDataID) {}

SplatMaterials::~SplatMaterials() {
    ReleaseMaterials();
}

Shader* SplatMaterials::GetBasemapShader() const {
    return m_BasemapShader.Resolve();
}
Shader* SplatMaterials::GetFirstPassShader() const {
    return m_FirstPassShader.Resolve();
}
Shader* SplatMaterials::GetAddPassShader() const {
    return m_AddPassShader.Resolve();
}

// The ID can resolve to nothing or to an object of another class, so the class is checked before
// the cast. Callers treat null as a terrain without layers.
TerrainData* SplatMaterials::ResolveTerrainData() const {
    Object* object = ResolveInstanceID(m_TerrainData);
    return object != nullptr && object->IsDerivedFrom(TerrainData::kClassID)
               ? static_cast<TerrainData*>(object)
               : nullptr;
}

// Pointers handed out earlier by GetPassMaterials and GetBasemapMaterial are dead after this, so
// callers must ask again. The resolved array is nulled along with the references to leave no
// pointer to a destroyed material.
void SplatMaterials::ReleaseMaterials() {
    m_BasemapShader = PPtr<Shader>();
    m_FirstPassShader = PPtr<Shader>();
    m_AddPassShader = PPtr<Shader>();
    for (int p = 0; p < kMaxPasses; ++p) {
        DestroyOwned(m_PassMaterials[p]);
        m_ResolvedPasses[p] = nullptr;
    }
    DestroyOwned(m_BasemapMaterial);
    m_TemplateMaterial = 0;
}

void SplatMaterials::FindSplatShaders(Material* templateMaterial) {
    const int templateID = templateMaterial != nullptr ? templateMaterial->GetInstanceID() : 0;
    const bool changed = templateID != m_TemplateMaterial;
    if (changed) {
        // The release comes first because it sets m_TemplateMaterial back to 0. In the other order
        // the new ID would be lost, and each later call with this template would destroy the
        // materials again.
        ReleaseMaterials();
        m_TemplateMaterial = templateID;
    }
    // Without a template the ID is 0 from the start and counts as unchanged, so it is the
    // unresolved shader that starts the first search. The three shaders are stored together below,
    // which lets one stand for all. If no base-map shader was found, the search runs again on the
    // next call.
    if (!changed && m_BasemapShader.Resolve() != nullptr)
        return;
    Shader* first = nullptr;
    Shader* add = nullptr;
    Shader* basemap = nullptr;
    if (templateMaterial != nullptr) {
        // The template's shader names its add-pass and base-map shaders as dependencies. One it
        // does not name stays null and takes the default below.
        if (Shader* shader = templateMaterial->GetShader()) {
            first = shader;
            add = shader->GetDependency("AddPassShader");
            basemap = shader->GetDependency("BaseMapShader");
        }
    }
    if (basemap == nullptr)
        basemap = FindShaderThroughMapper("Diffuse");
    if (first == nullptr)
        first = FindShaderThroughMapper("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (add == nullptr)
        add = FindShaderThroughMapper("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    // Diffuse replaces just the shader that is missing. The error is logged once per process,
    // however many terrains lack the shaders.
    if (first == nullptr || add == nullptr) {
        Shader* diffuse = FindShaderThroughMapper("Diffuse");
        if (first == nullptr)
            first = diffuse;
        if (add == nullptr)
            add = diffuse;
        static bool reported = false;
        if (!reported) {
            reported = true;
            LogMessage("Unable to find shaders used for the terrain engine. Please include "
                       "Nature/Terrain/Diffuse shader in Graphics settings.",
                       0, "", __LINE__, kLogModeError);
        }
    }
    m_FirstPassShader = PPtr<Shader>(first);
    m_AddPassShader = PPtr<Shader>(add);
    m_BasemapShader = PPtr<Shader>(basemap);
}

// The returned array is a member and the next call overwrites it. Just the first passCount entries
// are to be drawn, and the last of them is null when its shader was not found.
Material** SplatMaterials::GetPassMaterials(Material* templateMaterial, int& passCount) {
    FindSplatShaders(templateMaterial);
    const SplatPropertyIDs ids = Properties();
    TerrainData* data = ResolveTerrainData();
    SplatDatabase* splats = data != nullptr ? &data->GetSplatDatabase() : nullptr;
    const int layers = splats != nullptr ? int(splats->m_Splats.size()) : 0;
    Texture2D* basemap = splats != nullptr ? splats->GetBasemap() : nullptr;
    int lastPass = 0;
    int previousPass = -1;
    Material* material = nullptr;
    // Every channel of the last pass is visited: those past the last layer are cleared, so a
    // layer removed since the last call leaves no texture behind.
    const int channels = (std::max(1, layers) + 3) / 4 * 4;
    // Five layers give 8 channels and so two passes, with layer 4 in pass 1, channel 0. Without
    // layers there are still 4 channels, so pass 0 is set up and cleared.
    for (int i = 0; i < channels; ++i) {
        const int pass = i / 4;
        // Must stand before any indexing: channel 128 would be pass 32, one past the end of both
        // arrays.
        if (pass >= kMaxPasses) {
            // Past the slots there is nothing to bind: the first 32 passes draw.
            static bool reported = false;
            if (!reported) {
                reported = true;
                LogMessage("Terrain has more than 128 splat layers; layers past the 128th are "
                           "not drawn.",
                           0, "", __LINE__, kLogModeWarning, m_TerrainData);
            }
            break;
        }
        // The set-up runs on a pass's first channel; the other three reuse `material`.
        if (pass != previousPass) {
            previousPass = pass;
            material = m_PassMaterials[pass].Resolve();
            if (material == nullptr) {
                Shader* shader =
                    pass == 0 ? m_FirstPassShader.Resolve() : m_AddPassShader.Resolve();
                material = shader != nullptr ? Material::CreateMaterial(*shader, kHideAndDontSave)
                                             : nullptr;
                if (material == nullptr) {
                    // No shader at all: the pass still draws, without a material.
                    m_ResolvedPasses[pass] = nullptr;
                    lastPass = pass;
                    break;
                }
                m_PassMaterials[pass] = PPtr<Material>(material);
                // The pass number makes later passes draw after earlier ones: from a queue of
                // 2000, pass 2 gets 2002. This belongs to the making of the material, as a repeat
                // on each request could add the pass to a queue that already holds it.
                const int queue = material->GetActualRenderQueue() + pass;
                if (material->GetCustomRenderQueue() != queue)
                    material->SetCustomRenderQueue(queue);
            }
            m_ResolvedPasses[pass] = material;
            lastPass = pass;
            // Copied on every request so that edits to the template show, and before the textures
            // are bound so that the terrain's own win.
            if (templateMaterial != nullptr)
                TakeFromTemplate(*material, *templateMaterial);
            if (material->HasProperty(ids.mainTex))
                material->SetTexture(ids.mainTex, basemap);
            // A shader that does not declare four splats per pass gets no layer textures, and no
            // pass after this one is set up.
            if (material->GetTag("SplatCount", false, "") != "4")
                break;
        }
        // The pass number falls short of the layer count whenever there is a layer, so the test
        // fails just for pass 0 of a terrain without layers.
        material->SetTexture(ids.control, pass < layers && splats != nullptr
                                              ? splats->GetAlphaTexture(pass)
                                              : nullptr);
        BindSplatLayer(*material, i - 4 * pass, i, true);
    }
    // Slots past the last pass may own materials from a time with more layers. They are kept for
    // reuse and lie outside passCount.
    for (int p = lastPass + 1; p < kMaxPasses; ++p)
        m_ResolvedPasses[p] = m_PassMaterials[p].Resolve();
    passCount = lastPass + 1;
    return m_ResolvedPasses;
}

void SplatMaterials::BindSplatLayer(Material& material, int channel, int layer,
                                    bool withNormalMaps) {
    static const char* const kSplats[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
    static const char* const kNormals[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};
    if (channel < 0 || channel > 3)
        return;
    const int splat = SplatPropertyIDs::ID(kSplats[channel]);
    const int normal = SplatPropertyIDs::ID(kNormals[channel]);
    TerrainData* data = ResolveTerrainData();
    if (data != nullptr && layer >= 0 && layer < int(data->GetSplatDatabase().m_Splats.size())) {
        const SplatPrototype& prototype = data->GetSplatDatabase().m_Splats[size_t(layer)];
        const Heightmap& map = data->GetHeightmap();
        // Samples stand at the cell corners: 513 samples at a scale of 2 span 512 cells, or 1024
        // units. With a tile size of 16 the texture repeats 64 times, and a tile offset of 8
        // becomes 64 * (8 / 1024) = 0.5, half a repeat.
        const float sizeX = float(map.GetWidth() - 1) * map.GetScale().x;
        const float sizeZ = float(map.GetHeightSamples() - 1) * map.GetScale().z;
        const float scaleX = sizeX / prototype.tileSize.x;
        const float scaleZ = sizeZ / prototype.tileSize.y;
        if (material.HasProperty(splat)) {
            material.SetTexture(splat, prototype.texture.Resolve());
            material.SetTextureScale(splat, scaleX, scaleZ);
            material.SetTextureOffset(splat, scaleX * (prototype.tileOffset.x / sizeX),
                                      scaleZ * (prototype.tileOffset.y / sizeZ));
        }
        if (withNormalMaps && material.HasProperty(normal))
            material.SetTexture(normal, prototype.normalMap.Resolve());
        return;
    }
    // Reached when the layer or the terrain data does not exist. The old scale and offset stay on
    // the material and are set again once a layer returns.
    if (material.HasProperty(splat))
        material.SetTexture(splat, nullptr);
    if (withNormalMaps && material.HasProperty(normal))
        material.SetTexture(normal, nullptr);
}

Material* SplatMaterials::GetBasemapMaterial(Material* templateMaterial) {
    FindSplatShaders(templateMaterial);
    const int mainTex = Properties().mainTex;
    TerrainData* data = ResolveTerrainData();
    Texture2D* basemap = data != nullptr ? data->GetSplatDatabase().GetBasemap() : nullptr;
    Material* material = m_BasemapMaterial.Resolve();
    // A material whose main texture reads as null is made anew, so a pointer from an earlier call
    // can die here.
    if (material == nullptr || material->GetTexture(mainTex) == nullptr) {
        DestroyOwned(m_BasemapMaterial);
        Shader* shader = m_BasemapShader.Resolve();
        material =
            shader != nullptr ? Material::CreateMaterial(*shader, kHideAndDontSave) : nullptr;
        if (material == nullptr)
            return nullptr;
        m_BasemapMaterial = PPtr<Material>(material);
        material->SetTexture(mainTex, basemap);
    }
    // The copy brings the template's own main texture along, so the base map is bound again after
    // it.
    if (templateMaterial != nullptr) {
        TakeFromTemplate(*material, *templateMaterial);
        material->SetTexture(mainTex, basemap);
    }
    return material;
}
