#pragma once
// The materials a terrain's patches draw with: one per pass of four splat layers, bound to
// the pass's alpha texture and its four layer textures with their tiling, and one drawing the
// precomputed base map for distant patches. A template material, when given, chooses the
// shaders and lends its properties and keywords to every material made here. Materials are
// made lazily, reused from frame to frame and rebound on every request. Main thread only.

#include "Core/BaseObject/PPtr.h"

#include <cstdint>

namespace Ondra {
class Material;
}
class Shader;
class TerrainData;

class SplatMaterials {
public:
    static constexpr int kMaxPasses = 32;

    explicit SplatMaterials(int terrainDataID);
    ~SplatMaterials();
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // Forgets the shaders, destroys the pass and base-map materials.
    void ReleaseMaterials();
    void FindSplatShaders(Ondra::Material* templateMaterial);
    // Makes and binds the pass materials; `passCount` receives how many passes to draw.
    Ondra::Material** GetPassMaterials(Ondra::Material* templateMaterial, int& passCount);
    Ondra::Material* GetBasemapMaterial(Ondra::Material* templateMaterial);
    // Binds layer `layer` to channel k (0..3) of the material, or clears the channel when the
    // layer does not exist.
    void BindSplatLayer(Ondra::Material& material, int channel, int layer, bool withNormalMaps);

    Shader* GetBasemapShader() const;
    Shader* GetFirstPassShader() const;
    Shader* GetAddPassShader() const;

private:
    TerrainData* ResolveTerrainData() const;

    int m_TerrainData;
    PPtr<Shader> m_BasemapShader;
    PPtr<Shader> m_FirstPassShader;
    PPtr<Shader> m_AddPassShader;
    // Owned materials, held by reference so that one destroyed elsewhere reads as empty; the
    // array handed out holds the resolved ones.
    PPtr<Ondra::Material> m_PassMaterials[kMaxPasses];
    Ondra::Material* m_ResolvedPasses[kMaxPasses] = {};
    PPtr<Ondra::Material> m_BasemapMaterial;
    int m_TemplateMaterial = 0; // instance ID: compared by identity only
};
