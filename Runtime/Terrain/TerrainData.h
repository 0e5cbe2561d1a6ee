#pragma once
// TerrainData (class 156): the terrain asset. It holds the splat layers with their alpha maps,
// the tree prototypes and placed trees, the detail layers in patches with the waving-grass
// settings, and the heightmap; and the game objects that draw it (its users), which hear of
// every change through "OnTerrainChanged".

#include <cstdint>
#include <set>
#include <vector>

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Color.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"
#include "Terrain/Heightmap.h"

class GameObject;
class Mesh;
class Texture2D;
class TerrainData;

// The argument of "OnTerrainChanged".
enum TerrainChangedFlags : int {
    kTerrainNoChange = 0,
    kTerrainHeightmap = 1,
    kTerrainTreeInstances = 2,
    kTerrainDelayedHeightmapUpdate = 4,
    kTerrainFlushEverythingImmediately = 8,
    kTerrainRemoveDirtyDetailsImmediately = 16,
    kTerrainWillBeDestroyed = 256,
};

// A Vector3f element of a serialized array.
struct SerializedVector3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }
};

struct SplatPrototype {
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// The texture layers: alpha texture a weighs layers 4a .. 4a + 3 in its r, g, b, a channels;
// the base map is the layers blended at one texel per pixel, drawn for distant terrain.
struct SplatDatabase {
    explicit SplatDatabase(TerrainData* owner) : owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    // Without bit 2 of the mode: makes the missing alpha textures; the base map is dirty.
    void AwakeFromLoad(int mode);
    // A new alphamap-sized ARGB32 texture with mip maps filled with the colour, named
    // "SplatAlpha n" (n: the entries of m_AlphaTextures); null when none can be made.
    Texture2D* NewAlphaTexture(const ColorRGBAf& color);
    bool RebuildBasemapIfDirty();
    // awake: finish on the main thread now; false on the loading thread (no instance ID, no
    // device work).
    void RebuildBasemap(bool awake);
    void AwakeBasemap();
    // One byte per layer and alphamap texel, layers interleaved; layers whose alpha texture
    // is missing or unusable weigh 0.
    void ReadAlphamaps(std::vector<uint8_t>& weights);
    Texture2D* GetAlphaTexture(int index) const;
    Texture2D* GetBasemap() const { return baseMap; }

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    Texture2D* baseMap = nullptr; // owned
    TerrainData* owner;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool baseMapDirty = true;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Fills mip level 0 with the colour (ARGB32 bytes a, r, g, b, each channel clamped to 0..1),
// then rebuilds the mip maps and uploads; "Unable to retrieve image reference" when the
// texture's pixels cannot be reached.
void FillTextureColor(Texture2D& texture, const ColorRGBAf& color);

struct TreePrototype {
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    static const char* GetTypeString() { return "TreePrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct TreeInstance {
    Vector3f position{0.0f, 0.0f, 0.0f};
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    uint32_t color = 0;         // one byte per channel, r lowest
    uint32_t lightmapColor = 0; // likewise
    int32_t index = 0;
    float temporaryDistance = 0.0f; // not serialized

    static const char* GetTypeString() { return "TreeInstance"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// What a tree prototype draws with at run time: the prefab's mesh, copies of its materials
// for mesh trees and copies on the billboard shader for imposters (both owned, held by
// instance ID), and the tree's size from the mesh bounds.
struct TreeRuntimePrototype {
    PPtr<GameObject> prefab;
    int32_t mesh = 0; // instance ID of the prefab's shared mesh
    std::vector<float> inverseAlphaCutoffs;
    std::vector<int32_t> materials; // owned copies, 0 for none
    std::vector<ColorRGBAf> sourceColors;
    std::vector<int32_t> billboardMaterials; // owned copies, 0 for none
    float height = 1.0f;
    float top = 1.0f;
    float width = 1.0f;
    float aspectRatio = 1.0f;
    Vector3f boundsCenter{0.0f, 0.0f, 0.0f};
    Vector3f boundsExtent{0.0f, 0.0f, 0.0f};
    float bendFactor = 0.0f;

    TreeRuntimePrototype() = default;
    ~TreeRuntimePrototype();
    TreeRuntimePrototype(const TreeRuntimePrototype&) = delete;
    TreeRuntimePrototype& operator=(const TreeRuntimePrototype&) = delete;
    TreeRuntimePrototype(TreeRuntimePrototype&& other) noexcept;
    TreeRuntimePrototype& operator=(TreeRuntimePrototype&&) = delete;
};

// Tree positions are normalised over the terrain: x, z in 0..1, y in units of its height.
struct TreeDatabase {
    using Prototype = TreeRuntimePrototype;
    explicit TreeDatabase(TerrainData* owner) : owner(owner) {}

    // Clamps positions into 0..1 and erases instances of prototypes that do not exist, with one
    // error per distinct index.
    void ValidateTrees();
    // False (and an error) for an invalid prototype index; the tree stands on the ground.
    bool AddTree(const TreeInstance& tree);
    // Trees within `radius` of (x, z) of the prototype (-1: any); the number removed.
    int RemoveTrees(float x, float z, float radius, int prototype);
    // Every tree back onto the ground after the heights changed.
    void RecalculateTreePositions();
    // Every run-time prototype made again from its serialized prototype (prefab, mesh,
    // material copies, size); then the users are told everything changed.
    void RefreshPrototypes();
    const std::vector<TreeRuntimePrototype>& GetRuntimePrototypes() const { return m_Prototypes; }

    TerrainData* owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_TreeInstances;

private:
    std::vector<TreeRuntimePrototype> m_Prototypes; // not serialized
};

struct DetailPrototype {
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{67 / 255.0f, 249 / 255.0f, 42 / 255.0f, 1.0f};
    ColorRGBAf dryColor{205 / 255.0f, 188 / 255.0f, 26 / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = 2;
    int32_t usePrototypeMesh = 0;
    // Mesh data built from the prototype; not serialized.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<uint32_t> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct DetailPatch {
    Vector3f center{0.0f, 0.0f, 0.0f};
    Vector3f extent{0.0f, 0.0f, 0.0f};
    uint8_t dirty = 0; // not serialized
    std::vector<uint8_t> layerIndices;
    std::vector<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A rectangle of the detail atlas in its normalised coordinates.
struct DetailAtlasRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Detail render modes: billboard grass, vertex-lit meshes, grass meshes.
enum DetailRenderMode : int {
    kDetailBillboard = 0,
    kDetailMeshLit = 1,
    kDetailMeshGrass = 2,
    kDetailRenderModeCount = 3,
};

struct DetailDatabase {
    // One patch mesh holds at most this many vertices (16-bit indices).
    static constexpr int kMaxPatchVertices = 50000;

    DetailDatabase(TerrainData* owner, TreeDatabase* trees) : owner(owner), treeDatabase(trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    bool IsPatchEmpty(int x, int y) const;
    uint8_t IsPatchDirty(int x, int y) const;
    void MarkPrototypesDirty() { prototypesDirty = true; }
    void UpdatePrototypesIfDirty();
    // Every prototype's geometry made again and the atlas repacked (main thread).
    void UpdatePrototypes();
    // Packs the preloaded atlas textures without touching the device (loading thread); the
    // main thread's UpdatePrototypes finishes it.
    void PackPreloadedAtlas();
    // The mesh of every instance of one render mode in patch (x, y), or null when there is
    // none; the caller owns it.
    Mesh* CreatePatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode, float density);
    Texture2D* GetAtlasTexture() const { return atlas; }

    bool prototypesDirty = true;
    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    TerrainData* owner;
    TreeDatabase* treeDatabase;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    std::vector<SerializedVector3f> m_RandomRotations;
    Texture2D* atlas = nullptr; // owned, hidden and not saved
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    uint32_t randomState[4] = {0u, 1u, 1812433254u, 1900727103u};
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    std::vector<DetailAtlasRect> atlasRects;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    void BuildPrototypeGeometry(std::vector<Texture2D*>& textures);
    void CountPatchGeometry(const DetailPatch& patch, int renderMode, float density, int& vertices,
                            int& indices) const;
    void FillPatchMesh(Mesh& mesh, int x, int y, const Vector3f& terrainSize, int renderMode,
                       float density, int vertexTotal, int indexTotal);
};

class TerrainData : public NamedObject {
public:
    static constexpr int kClassID = 156;
    // Largest alpha texture and base map side a read accepts.
    static constexpr int kMaxSplatTextureSide = 4096;
    TerrainData(MemLabelId label, ObjectCreationMode mode);
    ~TerrainData() override;
    int GetClassID() const override { return kClassID; }
    static const char* GetClassStringStatic() { return "TerrainData"; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // Bit 2 of the mode: read on the loading thread, whose awake already ran.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void CheckConsistency() override;

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

    // Users are kept by instance ID; no game object counts as ID 0.
    bool HasUser(const GameObject* user) const;
    void AddUser(const GameObject* user);
    void RemoveUser(const GameObject* user);
    const std::set<int32_t>& GetUsers() const { return m_Users; }
    // Sends "OnTerrainChanged" with flags to every user that resolves, lowest ID first.
    void NotifyUsers(int flags);

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int32_t> m_Users;
};
