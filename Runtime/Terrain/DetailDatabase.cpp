// Details at run time: each prototype becomes a small piece of geometry (a billboard quad or a
// copy of a game object's mesh), their textures share one atlas, and a patch's instances of one
// render mode go into one mesh, placed by a generator reseeded per sample so that a patch
// always gives the same mesh whatever was built before it.
#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Quaternion.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshTypes.h"
#include "Meshes/VertexData.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainData.h"
#include "Textures/TextureAtlas.h"

#include <algorithm>
#include <cmath>

using Ondra::Material;

namespace {

// Ordered dithering thins instances by the density factor.
constexpr uint8_t kDitherTable[64] = {
    1,  49, 13, 61, 4,  52, 16, 64, 33, 17, 45, 29, 36, 20, 48, 32, 9,  57, 5,  53, 12, 60,
    8,  56, 41, 25, 37, 21, 44, 28, 40, 24, 3,  51, 15, 63, 2,  50, 14, 62, 35, 19, 47, 31,
    34, 18, 46, 30, 11, 59, 7,  55, 10, 58, 6,  54, 43, 27, 39, 23, 42, 26, 38, 22};

// Scales a sample's count and rounds it with a threshold from the 8 x 8 table. The added term runs
// from 0.5 / 64 to 63.5 / 64, so density 1 keeps the count and density 0 gives none. For a count
// of 3 at density 0.5, table values of 33 and above give 2 and the others 1, so half of the cells
// keep the extra instance.
int DitheredCount(int count, float density, int column, int row) {
    const float dither = float(kDitherTable[(column & 7) * 8 + (row & 7)]);
    return int(float(count) * density + (dither - 0.5f) * 0.015625f);
}

// Expands one number into four state words, with unsigned wrap-around. The state cannot be all
// zero, which would make NextFloat return 0 forever: a seed of 0 still gives state[1] = 1.
void Seed(uint32_t state[4], uint32_t seed) {
    state[0] = seed;
    state[1] = 1812433253u * state[0] + 1u;
    state[2] = 1812433253u * state[1] + 1u;
    state[3] = 1812433253u * state[2] + 1u;
}

// One xorshift step: the words move down by one and the new one goes last. Its low 23 bits are
// scaled to 0 to 1, and the top value does reach 1.0.
float NextFloat(uint32_t state[4]) {
    const uint32_t t = state[0] ^ (state[0] << 11);
    state[0] = state[1];
    state[1] = state[2];
    state[2] = state[3];
    state[3] = state[3] ^ (state[3] >> 19) ^ t ^ (t >> 8);
    return float(state[3] & 0x7FFFFFu) * 1.1920930376163597e-7f;
}

// Per channel (source × (tint + 1)) >> 8, alpha included.
uint32_t ModulateColors32(uint32_t source, uint32_t tint) {
    // The + 1 lets a tint of 255 leave the source unchanged, and a white source gives back the
    // tint exactly: (255 * 128) >> 8 = 127. A source channel of 0 stays 0.
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFFu;
        const uint32_t t = (tint >> shift) & 0xFFu;
        result |= ((s * (t + 1u)) >> 8) << shift;
    }
    return result;
}

uint32_t ToBytes(const ColorRGBAf& c) {
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

// Gives null both for an ID that resolves to nothing and for an object of another class, so
// callers need one test before using the result.
Texture2D* ResolveTexture2D(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(ClassID_Texture2D)
               ? static_cast<Texture2D*>(object)
               : nullptr;
}

// An empty vertex list is the mark of a rejected prototype: CountPatchGeometry and FillPatchMesh
// skip it, and so do not divide by a vertex count of zero.
void Reject(DetailPrototype& p) {
    p.vertices.clear();
    p.uvs.clear();
    p.colors.clear();
    p.triangles.clear();
}

// Copies a game object's mesh into the prototype; false (prototype rejected) when any part of
// it is missing.
bool BuildFromMesh(DetailPrototype& p, GameObject& object, Texture2D*& texture) {
    auto* renderer = static_cast<Renderer*>(object.QueryComponentOfClass(Renderer::kClassID));
    // Exactly one material is required, because the submeshes are merged below into one triangle
    // list that shares one texture.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1)
        return false;
    Object* m = ResolveInstanceID(renderer->GetMaterial(0));
    if (m == nullptr || !m->IsDerivedFrom(Material::kClassID))
        return false;
    auto* filter = static_cast<MeshFilter*>(object.QueryComponentOfClass(MeshFilter::kClassID));
    Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
    if (mesh == nullptr)
        return false;
    const uint32_t channels = mesh->GetAvailableChannels();
    const int n = mesh->GetVertexCount();
    if (n <= 0 || (channels & kVertexChannelMaskPosition) == 0 ||
        (channels & kVertexChannelMaskTexCoord0) == 0)
        return false;
    // From here on the prototype is modified, yet a mesh without triangles still fails further
    // down. The caller therefore has to clear the prototype when this returns false.
    p.vertices.resize(size_t(n));
    mesh->GetVertexPositions(p.vertices.data());
    // Colours and normals are optional. They are filled with opaque white and straight up first,
    // and a mesh that has the channel overwrites them.
    p.colors.assign(size_t(n), 0xFFFFFFFFu);
    if (channels & kVertexChannelMaskColor)
        mesh->GetColors32(p.colors.data());
    p.normals.assign(size_t(n), Vector3f(0.0f, 1.0f, 0.0f));
    if (channels & kVertexChannelMaskNormal)
        mesh->GetNormals(p.normals.data());
    p.uvs.resize(size_t(n));
    mesh->GetUV(0, p.uvs.data());
    std::vector<uint32_t> all;
    std::vector<uint32_t> sub;
    for (int i = 0; i < mesh->GetSubMeshCount(); ++i) {
        mesh->GetTrianglesOfSubmesh(sub, i);
        all.insert(all.end(), sub.begin(), sub.end());
    }
    if (all.empty())
        return false;
    p.triangles.assign(all.begin(), all.end());
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    Texture* main = static_cast<Material*>(m)->GetTexture(mainTex.index);
    // A missing or non-2D main texture is not a failure: the geometry is kept and the entry in the
    // texture list stays null.
    texture = main != nullptr && main->IsDerivedFrom(ClassID_Texture2D)
                  ? static_cast<Texture2D*>(main)
                  : nullptr;
    return true;
}

// Corner order is bottom left, top left, top right, bottom right. FillPatchMesh lists its
// billboard corner offsets in the same order and pairs them by index, so the two must change
// together. The bottom corners have alpha 0, which stays 0 whatever the tint.
void BuildBillboard(DetailPrototype& p) {
    p.vertices = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f),
                  Vector3f(0.5f, 1.0f, 0.0f), Vector3f(0.5f, 0.0f, 0.0f)};
    p.uvs = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f),
             Vector2f(1.0f, 0.0f)};
    p.colors = {0x00A0A0A0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x00A0A0A0u};
    p.triangles = {0, 1, 2, 2, 3, 0};
}

// Maps coordinates from the whole texture into its part of the atlas: u = 0.5 in a rectangle at x
// = 0.25 with width 0.5 becomes 0.5. It works in place, so it may run once per rebuild of the
// geometry; a second pass would shrink the coordinates again.
void RemapUVs(DetailPrototype& p, const DetailAtlasRect& r) {
    for (Vector2f& uv : p.uvs) {
        uv.x = uv.x * r.width + r.x;
        uv.y = uv.y * r.height + r.y;
    }
}

// The atlas is stored in linear space as soon as one of its textures is.
void ApplyAtlasColorSpace(Texture2D& atlas, const std::vector<Texture2D*>& textures) {
    const bool linear = std::any_of(textures.begin(), textures.end(), [](const Texture2D* t) {
        return t != nullptr && t->GetStoredColorSpace() != 0;
    });
    atlas.SetStoredColorSpaceNoDirty(linear ? 1 : 0);
}

// Gives one rectangle per entry of the texture list, null entries included, so a rectangle's index
// is also the index of its texture's owner. The upload flag is true when packing in
// UpdatePrototypes and false on the loading thread.
void PackInto(Texture2D& atlas, const std::vector<Texture2D*>& textures,
              std::vector<DetailAtlasRect>& rects, bool upload) {
    std::vector<AtlasRect> packed(textures.size());
    PackTextures(atlas, 2048, int(textures.size()), textures.data(), packed.data(), 0, upload,
                 false);
    rects.resize(textures.size());
    for (size_t i = 0; i < packed.size(); ++i)
        rects[i] = {packed[i].x, packed[i].y, packed[i].width, packed[i].height};
}

} // namespace

DetailDatabase::~DetailDatabase() {
    // The database owns the atlas, whichever of the two packing paths created it.
    if (atlas != nullptr)
        DestroySingleObject(atlas);
    atlas = nullptr;
}

bool DetailDatabase::IsPatchEmpty(int x, int y) const {
    // Only the combined index is tested. With 4 patches per side, (4, 0) gives index 4, which is
    // patch (0, 1), so a caller has to check x and y separately, as CreatePatchMesh does.
    const size_t index = size_t(x + y * m_PatchCount);
    return index >= m_Patches.size() || m_Patches[index].numberOfObjects.empty();
}

uint8_t DetailDatabase::IsPatchDirty(int x, int y) const {
    const size_t index = size_t(x + y * m_PatchCount);
    return index < m_Patches.size() ? m_Patches[index].dirty : 0;
}

void DetailDatabase::UpdatePrototypesIfDirty() {
    if (prototypesDirty)
        UpdatePrototypes();
}

// Rebuilds each prototype's geometry from its source and fills a texture list parallel to the
// prototypes, with null where there is no texture. Because the coordinates are written afresh, the
// caller can map them into the atlas afterwards.
void DetailDatabase::BuildPrototypeGeometry(std::vector<Texture2D*>& textures) {
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i) {
        DetailPrototype& p = m_DetailPrototypes[i];
        Object* object = ResolveInstanceID(p.prototype.GetInstanceID());
        GameObject* go = object != nullptr && object->GetClassID() == ClassID_GameObject
                             ? static_cast<GameObject*>(object)
                             : nullptr;
        // Rejections are silent: the prototype simply draws nothing.
        if (p.usePrototypeMesh != 0 && go != nullptr) {
            if (!BuildFromMesh(p, *go, textures[i])) {
                // Arrays may be partly filled when the mesh copy fails, so they are emptied here.
                Reject(p);
                textures[i] = nullptr;
            }
        } else if (Texture2D* texture = p.usePrototypeMesh == 0
                                            ? ResolveTexture2D(p.prototypeTexture.GetInstanceID())
                                            : nullptr) {
            BuildBillboard(p);
            textures[i] = texture;
        } else {
            Reject(p);
        }
    }
}

// Rebuilds the geometry, then either adopts an atlas packed during loading or packs one now. In
// both cases the coordinates are mapped after the geometry is built, since building resets them.
void DetailDatabase::UpdatePrototypes() {
    std::vector<Texture2D*> textures;
    BuildPrototypeGeometry(textures);
    prototypesDirty = false;
    // An instance ID of 0 tells a preloaded atlas from one already in use. Assigning an ID below
    // means that a later update takes the packing path and repacks into the same texture.
    if (atlas != nullptr && atlas->GetInstanceID() == 0) {
        // Packed on the loading thread: give it its identity and map the prototypes into it.
        AssignInstanceID(atlas);
        atlas->SetHideFlags(kHideAndDontSave);
        atlas->SetWrapMode(1);
        // Rectangles belong to the preload list and are matched to prototypes by position, so both
        // lists must be in the same order. Their lengths can differ, hence the double bound.
        for (size_t i = 0; i < m_DetailPrototypes.size() && i < atlasRects.size(); ++i)
            RemapUVs(m_DetailPrototypes[i], atlasRects[i]);
        atlas->AwakeFromLoad(kDefaultAwakeFromLoad);
        return;
    }
    // An existing atlas is repacked rather than replaced, so pointers to it stay valid across
    // updates.
    if (atlas == nullptr) {
        atlas = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        if (atlas == nullptr)
            return;
        atlas->SetHideFlags(kHideAndDontSave);
        atlas->InitTexture(2, 2, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
        atlas->SetWrapMode(1);
    }
    ApplyAtlasColorSpace(*atlas, textures);
    std::vector<DetailAtlasRect> rects;
    // The list has one entry per prototype, so the loop below can index the rectangles without a
    // bound of its own.
    PackInto(*atlas, textures, rects, true);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        RemapUVs(m_DetailPrototypes[i], rects[i]);
}

// Packs the atlas ahead of UpdatePrototypes, all or nothing: if one texture does not resolve, no
// atlas is made and UpdatePrototypes packs one itself.
void DetailDatabase::PackPreloadedAtlas() {
    if (m_PreloadTextureAtlasData.empty() || atlas != nullptr)
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& entry : m_PreloadTextureAtlasData) {
        Texture2D* t = ResolveTexture2D(entry.GetInstanceID());
        if (t == nullptr)
            return;
        textures.push_back(t);
    }
    const ClassTypeRecord* record = FindClassRecord(ClassID_Texture2D);
    if (record == nullptr || record->factory == nullptr)
        return;
    // Calling the factory directly leaves the object without an instance ID, which is what
    // UpdatePrototypes looks for when it finishes the setup.
    atlas =
        static_cast<Texture2D*>(record->factory(kMemBaseObject, kCreateObjectFromNonMainThread));
    if (atlas == nullptr)
        return;
    atlas->Reset();
    atlas->AwakeFromLoadThreaded();
    atlasRects.assign(textures.size(), DetailAtlasRect());
    ApplyAtlasColorSpace(*atlas, textures);
    PackInto(*atlas, textures, atlasRects, false);
}

// Works out array sizes for FillPatchMesh. The layer tests and the arguments to DitheredCount must
// stay the same in both, or the totals will not fit what is filled in.
void DetailDatabase::CountPatchGeometry(const DetailPatch& patch, int renderMode, float density,
                                        int& vertices, int& indices) const {
    const int S = m_PatchSamples;
    vertices = 0;
    indices = 0;
    const size_t perLayer = size_t(S) * size_t(S);
    for (size_t l = 0; l < patch.layerIndices.size(); ++l) {
        const size_t prototype = patch.layerIndices[l];
        if (prototype >= m_DetailPrototypes.size())
            continue;
        const DetailPrototype& p = m_DetailPrototypes[prototype];
        if (p.renderMode != renderMode || p.vertices.empty())
            continue;
        // Counts are stored as one S x S block per layer, in layer order. With S = 8 the third
        // layer needs 3 * 64 = 192 entries; if its block is incomplete, later ones are too, so the
        // loop ends.
        if ((l + 1) * perLayer > patch.numberOfObjects.size())
            break;
        int n = 0;
        for (int j = 0; j < S; ++j)
            for (int k = 0; k < S; ++k) {
                const int c =
                    patch.numberOfObjects[(l * size_t(S) + size_t(j)) * size_t(S) + size_t(k)];
                if (c != 0)
                    n += DitheredCount(c, density, k, j);
            }
        const int V = int(p.vertices.size());
        // Caps the layer to the vertices still free, in whole instances: room for 10 vertices at 4
        // each gives 2. A later layer with a smaller prototype may still use the rest.
        n = std::min(n, (kMaxPatchVertices - vertices) / V);
        indices += n * int(p.triangles.size());
        vertices += n * V;
    }
}

Mesh* DetailDatabase::CreatePatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode,
                                      float density) {
    // Both coordinates are checked before the index is formed. Null means that there is nothing to
    // draw or that no mesh could be created.
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount || IsPatchEmpty(x, y))
        return nullptr;
    int vertices = 0;
    int indices = 0;
    CountPatchGeometry(m_Patches[size_t(x + y * m_PatchCount)], renderMode, density, vertices,
                       indices);
    // Testing the totals before creating the mesh avoids making an object for a patch with nothing
    // in this render mode.
    if (vertices == 0 || indices == 0)
        return nullptr;
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kHideAndDontSave);
    FillPatchMesh(*mesh, x, y, terrainSize, renderMode, density, vertices, indices);
    // The database keeps no pointer to the mesh, so its lifetime is up to the caller.
    return mesh;
}

// Expects valid patch coordinates and totals that CountPatchGeometry gave for the same patch, mode
// and density.
void DetailDatabase::FillPatchMesh(Mesh& mesh, int x, int y, const Vector3f& size, int renderMode,
                                   float density, int vertexTotal, int indexTotal) {
    const DetailPatch& patch = m_Patches[size_t(x + y * m_PatchCount)];
    const Heightmap& heightmap = owner->GetHeightmap();
    const int S = m_PatchSamples;
    const int E = m_PatchCount;
    // The number of samples along one side of the whole terrain: 4 patches of 8 samples give 32.
    const float R = float(E * S);
    const bool billboard = renderMode == kDetailBillboard;
    // Sized by the counted totals; the fill stops there (filling's own cap can reach further).
    std::vector<Vector3f> positions(static_cast<size_t>(vertexTotal));
    std::vector<Vector2f> uvs(static_cast<size_t>(vertexTotal));
    std::vector<Vector2f> uvs2(static_cast<size_t>(vertexTotal));
    std::vector<Vector4f> tangents(billboard ? static_cast<size_t>(vertexTotal) : 0);
    std::vector<uint32_t> colors(static_cast<size_t>(vertexTotal));
    std::vector<Vector3f> normals(static_cast<size_t>(vertexTotal));
    std::vector<uint16_t> triangles(static_cast<size_t>(indexTotal));
    int vb = 0;
    int ib = 0;
    float maxHeight = 0.0f;
    float maxHalfWidth = 0.0f;
    const size_t perLayer = size_t(S) * size_t(S);
    for (size_t l = 0; l < patch.layerIndices.size(); ++l) {
        const size_t prototype = patch.layerIndices[l];
        if (prototype >= m_DetailPrototypes.size())
            continue;
        const DetailPrototype& p = m_DetailPrototypes[prototype];
        if (p.renderMode != renderMode || p.vertices.empty())
            continue;
        if ((l + 1) * perLayer > patch.numberOfObjects.size())
            break;
        const int V = int(p.vertices.size());
        const int I = int(p.triangles.size());
        for (int j = 0; j < S; ++j) {
            for (int k = 0; k < S; ++k) {
                const size_t sample = (l * size_t(S) + size_t(j)) * size_t(S) + size_t(k);
                int c = patch.numberOfObjects[sample];
                if (c == 0)
                    continue;
                // With 4 patches per side, sample 5 of patch (1, 2) gets the seed 6 * 1013 + 5 =
                // 6083. Since each sample starts its own sequence, a lower density drops its last
                // instances and leaves the earlier ones where they were.
                Seed(randomState, uint32_t((x * E + y) * 1013) + uint32_t(sample));
                // This cap applies to the raw count before thinning, while counting caps the
                // thinned sum of a layer. The two can differ, so the check inside the loop is
                // still needed.
                c = std::min(c, (kMaxPatchVertices - vb) / V);
                const int n = DitheredCount(c, density, k, j);
                for (int i = 0; i < n; ++i) {
                    // Keeps the writes inside the arrays. The break leaves only this sample's
                    // loop; later samples run on and meet the same test.
                    if (vb + V > vertexTotal || ib + I > indexTotal)
                        break;
                    // The order of draws is part of the result: x, then z, then the turn angle for
                    // meshes. An extra or swapped draw would move existing instances.
                    const float fx = NextFloat(randomState);
                    const float fz = NextFloat(randomState);
                    // Position as a fraction of the terrain: patch, then sample, then a random
                    // step within the sample. For x = 1 of 4 patches, k = 2 of 8 samples and fx =
                    // 0.5 this is 0.25 + 0.0625 + 0.015625 = 0.328125.
                    const float nx = float(x) / float(E) + float(k) / R + fx / R;
                    const float nz = float(y) / float(E) + float(j) / R + fz / R;
                    const Vector3f pos(nx * size.x, heightmap.GetInterpolatedHeight(nx, nz),
                                       nz * size.z);
                    // Shifts noise from -0.69 to 0.793 onto 0 to 1. The same t drives colour and
                    // size: 0 gives the dry colour and minimum size, 1 the healthy colour and
                    // maximum size. It is not clamped here; ToBytes clamps the colour.
                    const float t =
                        (PerlinNoise2D(pos.x * p.noiseSpread, pos.z * p.noiseSpread) + 0.69f) /
                        1.483f;
                    const ColorRGBAf mixed(p.healthyColor.r * t + p.dryColor.r * (1.0f - t),
                                           p.healthyColor.g * t + p.dryColor.g * (1.0f - t),
                                           p.healthyColor.b * t + p.dryColor.b * (1.0f - t),
                                           p.healthyColor.a * t + p.dryColor.a * (1.0f - t));
                    const uint32_t tint = ToBytes(mixed);
                    for (int v = 0; v < V; ++v) {
                        uvs[size_t(vb + v)] =
                            v < int(p.uvs.size()) ? p.uvs[size_t(v)] : Vector2f(0.0f, 0.0f);
                        const uint32_t source =
                            v < int(p.colors.size()) ? p.colors[size_t(v)] : 0xFFFFFFFFu;
                        colors[size_t(vb + v)] = ModulateColors32(source, tint);
                        // The second set holds the instance's place on the terrain, the same for
                        // each of its vertices.
                        uvs2[size_t(vb + v)] = Vector2f(nx, nz);
                    }
                    if (billboard) {
                        const float height = p.minHeight + (p.maxHeight - p.minHeight) * t;
                        // Half the width: from 1 to 2 wide at t = 0.5 this is 0.5 + 0.25 = 0.75.
                        const float hw = p.minWidth * 0.5f + (p.maxWidth - p.minWidth) * 0.5f * t;
                        maxHeight = std::max(maxHeight, height);
                        maxHalfWidth = std::max(maxHalfWidth, hw);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(nx, nz);
                        // Corner offsets for the quad's four corners; any further vertex of a
                        // non-quad prototype stays at the ground point.
                        const Vector4f corners[4] = {{-hw, 0.0f, 0.0f, 0.0f},
                                                     {-hw, height, 0.0f, 0.0f},
                                                     {hw, height, 0.0f, 0.0f},
                                                     {hw, 0.0f, 0.0f, 0.0f}};
                        for (int v = 0; v < V; ++v) {
                            // The quad's vertices share one ground point and their spread is
                            // carried in the tangents, so the positions alone have no area.
                            positions[size_t(vb + v)] = pos;
                            tangents[size_t(vb + v)] =
                                v < 4 ? corners[v] : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
                            normals[size_t(vb + v)] = normal;
                        }
                    } else {
                        const float a = NextFloat(randomState) * 6.2831855f;
                        // A turn about the vertical axis; a quaternion takes half the angle.
                        const Quaternionf rotation(0.0f, std::sin(a / 2.0f), 0.0f,
                                                   std::cos(a / 2.0f));
                        const float width = p.minWidth * (1.0f - t) + p.maxWidth * t;
                        const float height = p.minHeight * (1.0f - t) + p.maxHeight * t;
                        Matrix4x4f place;
                        place.SetTRS(pos, rotation, Vector3f(width, height, width));
                        Matrix4x4f turn;
                        // Normals use the rotation alone, because the placement matrix also holds
                        // the position and an uneven scale.
                        turn.SetTRS(Vector3f(0.0f, 0.0f, 0.0f), rotation,
                                    Vector3f(1.0f, 1.0f, 1.0f));
                        const Vector3f ground = heightmap.GetInterpolatedNormal(nx, nz);
                        for (int v = 0; v < V; ++v) {
                            positions[size_t(vb + v)] = place.MultiplyPoint3(p.vertices[size_t(v)]);
                            // Grass meshes take the terrain's normal, so they are lit like the
                            // ground beneath them; other meshes turn their own.
                            if (renderMode == kDetailMeshGrass)
                                normals[size_t(vb + v)] = ground;
                            else
                                normals[size_t(vb + v)] = turn.MultiplyVector3(
                                    v < int(p.normals.size()) ? p.normals[size_t(v)]
                                                              : Vector3f(0.0f, 1.0f, 0.0f));
                        }
                    }
                    // Prototype indices start at 0, so the vertices already written are added: the
                    // second billboard of a patch uses 4, 5, 6, 6, 7, 4. The sum has to fit in 16
                    // bits, which depends on the patch vertex cap.
                    for (int e = 0; e < I; ++e)
                        triangles[size_t(ib + e)] = uint16_t(p.triangles[size_t(e)] + vb);
                    vb += V;
                    ib += I;
                }
            }
        }
    }
    mesh.Clear(true);
    // The counts reached are passed, not the array sizes, because the fill can stop short of the
    // totals.
    mesh.SetVertices(positions.data(), vb);
    mesh.SetNormals(normals.data(), vb);
    mesh.SetColors32(colors.data(), vb);
    mesh.SetUV(0, uvs.data(), vb);
    mesh.SetUV(1, uvs2.data(), vb);
    if (billboard)
        mesh.SetTangents(tangents.data(), vb);
    mesh.SetIndices(triangles.data(), uint32_t(ib), 0, kMeshTopologyTriangles, kIndices16Bit);
    mesh.RecalculateBounds();
    if (billboard) {
        // Bounds computed from billboard positions cover the ground points alone, so they are
        // widened by the largest quad. With a maximum height of 2 and half width of 0.5, the
        // centre rises by 1 and the vertical extent grows by 1, which lifts the top by 2 and keeps
        // the bottom; x and z grow by 2, the larger of the two sizes.
        AABB bounds = mesh.GetBounds();
        const float m = std::max(maxHalfWidth, maxHeight);
        bounds.center.y += maxHeight / 2.0f;
        bounds.extent.x += m;
        bounds.extent.y += maxHeight / 2.0f;
        bounds.extent.z += m;
        mesh.SetBounds(bounds);
    }
}
