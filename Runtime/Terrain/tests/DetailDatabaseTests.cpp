// Details at run time: prototype geometry and the atlas, and the patch meshes (dithered
// counts, deterministic placement, colours, billboard bounds, the vertex cap).
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Scene/AddComponent.h"
#include "Shaders/Material.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace TARNWICK_TEST_UNIT {

using Ondra::Material;

// Gives each test a freshly booted world on a null graphics device, with one flat terrain whose
// detail database starts without prototypes or patches. A test adds prototypes, fills the patches,
// calls UpdatePrototypes and only then asks for patch meshes. Each mesh it gets back is its own to
// destroy.
class DetailDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        // The callback keeps the device in the fixture, so the object behind the two global
        // pointers lives until TearDown resets it, not just until the callback returns.
        options.installServices = [this] {
            m_Device = std::make_unique<NullGfxDevice>();
            SetGfxDevice(m_Device.get());
            SetRealGfxDevice(m_Device.get());
        };
        options.uninstallServices = [] {
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
        };
        m_World = std::make_unique<EngineWorld>(options);
        // A fatal failure here ends SetUp and makes gtest skip the test body, so no test runs with
        // a null m_Data.
        ASSERT_TRUE(m_World->IsBooted());
        m_Data = CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
        Heightmap& map = m_Data->GetHeightmap(); // 16 x 16 units, flat at 0
        // 17 samples a side make 16 cells, hence 289 heights. Zero levels leave a single patch,
        // which needs one error value and two bounds (lowest and highest).
        map.SetSizes(17, 17, 0);
        map.GetHeights().assign(289, 0);
        // A finite error marks the patch as already computed; infinity is the value that asks for
        // a recomputation.
        map.GetPrecomputedErrors().assign(1, 0.0f);
        map.GetMinMaxPatchHeights().assign(2, 0.0f);
    }
    void TearDown() override {
        // The world goes while the device still exists. In the other order the global device
        // pointers would dangle during the world's shutdown.
        m_World.reset();
        m_Device.reset();
    }

    static Texture2D* Texture(int side) {
        auto* t = CreateObjectOfClass<Texture2D>(ClassID_Texture2D);
        t->Reset();
        // No pixels are written: these tests look at sizes, uvs and the identity of the atlas, not
        // at its contents.
        t->ResizeWithFormat(side, side, kTexFormatRGBA32, false);
        return t;
    }
    DetailDatabase& Details() { return m_Data->GetDetailDatabase(); }
    // A billboard (texture) prototype of fixed size 1 wide, 2 high, one colour everywhere.
    DetailPrototype& AddBillboard(Texture2D* texture) {
        DetailPrototype p;
        p.prototypeTexture = PPtr<Texture2D>(texture);
        p.renderMode = kDetailBillboard;
        // Equal minimum and maximum leave no room for random sizes, so the tests can expect exact
        // corners. Equal healthy and dry colours do the same for the tint.
        p.minWidth = p.maxWidth = 1.0f;
        p.minHeight = p.maxHeight = 2.0f;
        p.healthyColor = p.dryColor = ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f);
        // This writes to the vector directly, so the prototype has no geometry until the test
        // calls UpdatePrototypes.
        Details().m_DetailPrototypes.push_back(p);
        // The reference points into the vector and dies when a later push_back reallocates it.
        // Callers may change the prototype through it at once but must not keep it.
        return Details().m_DetailPrototypes.back();
    }
    // E x E patches of 8 x 8 samples; every patch holds the given layers, each with `count`
    // everywhere.
    void FillPatches(int E, std::vector<uint8_t> layers, uint8_t count) {
        DetailDatabase& d = Details();
        // The terrain is 16 units wide, so E = 2 gives 16 samples of 1 unit each and E = 1 gives 8
        // samples of 2 units each.
        d.m_PatchCount = E;
        d.m_PatchSamples = 8;
        d.m_Patches.assign(size_t(E * E), DetailPatch());
        for (DetailPatch& p : d.m_Patches) {
            p.layerIndices = layers;
            // Each layer needs its own 64 counts, so two layers take 128 entries.
            p.numberOfObjects.assign(layers.size() * 64, count);
        }
    }
    static std::vector<Vector3f> Positions(Mesh& mesh) {
        // GetVertexPositions writes through a bare pointer, so the vector must have its full size
        // beforehand.
        std::vector<Vector3f> out(size_t(mesh.GetVertexCount()));
        mesh.GetVertexPositions(out.data());
        return out;
    }

    std::unique_ptr<NullGfxDevice> m_Device;
    std::unique_ptr<EngineWorld> m_World;
    TerrainData* m_Data = nullptr;
    // The terrain size handed to CreatePatchMesh; x and z have to agree with the 16 units the
    // heightmap covers.
    const Vector3f m_Size{16.0f, 10.0f, 16.0f};
};

TEST_F(DetailDatabaseTest, DensityOneGivesEverySampleItsCount) {
    AddBillboard(Texture(4));
    FillPatches(2, {0}, 0);
    Details().m_Patches[3].numberOfObjects[10] = 3; // patch (1, 1), row 1, column 2
    // Builds the prototypes' geometry and the atlas, and clears the dirty flag checked next.
    Details().UpdatePrototypes();
    EXPECT_FALSE(Details().prototypesDirty);
    Mesh* mesh = Details().CreatePatchMesh(1, 1, m_Size, kDetailBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // Three instances of one quad each: 3 * 4 = 12 vertices and 3 * 6 = 18 indices.
    EXPECT_EQ(mesh->GetVertexCount(), 12);
    EXPECT_EQ(mesh->GetIndexCount(), 18);
    EXPECT_EQ(mesh->GetHideFlags(), unsigned(kHideAndDontSave));
    // Sample (row 1, column 2) of patch (1, 1) of R = 16: x in [8 + 2, 8 + 3), z in [8 + 1, 9 + 1).
    for (const Vector3f& p : Positions(*mesh)) {
        // All corners of a billboard sit at its foot point, so the range needs no allowance for
        // the width of 1. The upper ends are inclusive to tolerate float rounding.
        EXPECT_GE(p.x, 10.0f);
        EXPECT_LE(p.x, 11.0f);
        EXPECT_GE(p.z, 9.0f);
        EXPECT_LE(p.z, 10.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    // The empty patch and the other modes give nothing.
    Details().m_Patches[0].numberOfObjects.clear();
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    EXPECT_EQ(Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 1.0f), nullptr);
    // Patch (1, 1) does hold instances, but its only prototype is a billboard, so a mesh of
    // another render mode has nothing to take.
    EXPECT_EQ(Details().CreatePatchMesh(1, 1, m_Size, kDetailMeshGrass, 1.0f), nullptr);
    // Unlike patch (0, 0), whose counts were cleared, this patch still has all 64 entries. A sum
    // of zero must give no mesh too, rather than a mesh without vertices.
    EXPECT_EQ(Details().CreatePatchMesh(1, 0, m_Size, kDetailBillboard, 1.0f), nullptr)
        << "counts of 0 everywhere";
    DestroySingleObject(mesh);
}

TEST_F(DetailDatabaseTest, HalfDensityKeepsTheSamplesWhoseDitherExceedsHalf) {
    AddBillboard(Texture(4));
    FillPatches(1, {0}, 1);
    Details().UpdatePrototypes();
    // A count of 1 at density 0.5 asks for half an instance per sample. The dither table decides
    // which samples round up to one and which drop to none.
    Mesh* mesh = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 0.5f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 32 * 4) << "32 of the 64 dither entries exceed 32";
    // Which samples: the dither entry at [column & 7][row & 7] above 32.
    std::vector<Vector2f> uv2(size_t(mesh->GetVertexCount()));
    // The second uv set holds the instance's place within the patch as a fraction, so multiplying
    // by 8 and truncating recovers the sample: 0.3 gives 2.4, which is column 2.
    mesh->GetUV(1, uv2.data());
    // The entries run from 1 to 64 without repeats, so exactly 32 of them exceed 32. Those are the
    // places where column + row is odd: column 0, row 1 holds 49 and is kept, column 0, row 0
    // holds 1 and is dropped. Half density therefore leaves a checkerboard.
    static const int kTable[64] = {1,  49, 13, 61, 4,  52, 16, 64, 33, 17, 45, 29, 36, 20, 48, 32,
                                   9,  57, 5,  53, 12, 60, 8,  56, 41, 25, 37, 21, 44, 28, 40, 24,
                                   3,  51, 15, 63, 2,  50, 14, 62, 35, 19, 47, 31, 34, 18, 46, 30,
                                   11, 59, 7,  55, 10, 58, 6,  54, 43, 27, 39, 23, 42, 26, 38, 22};
    // Four vertices make one billboard, so looking at the first of each four covers every instance
    // once.
    for (size_t v = 0; v < uv2.size(); v += 4) {
        const int column = int(uv2[v].x * 8.0f);
        const int row = int(uv2[v].y * 8.0f);
        EXPECT_GT(kTable[column * 8 + row], 32) << column << ", " << row;
    }
    DestroySingleObject(mesh);
}

TEST_F(DetailDatabaseTest, PlacementDependsOnThePatchAndNotOnBuildOrder) {
    AddBillboard(Texture(4));
    FillPatches(2, {0}, 2);
    Details().UpdatePrototypes();
    Mesh* first = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 1.0f);
    Mesh* other = Details().CreatePatchMesh(1, 0, m_Size, kDetailBillboard, 1.0f);
    // Patch (0, 0) is built a second time after another patch. A random state carried over from
    // one build to the next would show here as different positions.
    Mesh* again = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 1.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(again, nullptr);
    const std::vector<Vector3f> a = Positions(*first);
    const std::vector<Vector3f> b = Positions(*again);
    const std::vector<Vector3f> c = Positions(*other);
    // 64 samples, 2 instances each, 4 vertices per instance: 512.
    ASSERT_EQ(a.size(), 64u * 2 * 4);
    // The loop below indexes both arrays with one counter, so a difference in size has to stop the
    // test here.
    ASSERT_EQ(a.size(), c.size());
    int same = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i], b[i]) << i;
        // Shifted back by the patch's 8 units the other patch would coincide if only the
        // position mattered; the seed holds the patch as well.
        if (a[i].x == c[i].x - 8.0f && a[i].z == c[i].z)
            ++same;
    }
    // Fewer than 256 of the 512 vertices may coincide. The bound leaves room for chance matches
    // while still failing if both patches used the same sequence.
    EXPECT_LT(same, int(a.size()) / 2);
    DestroySingleObject(first);
    DestroySingleObject(other);
    DestroySingleObject(again);
}

TEST_F(DetailDatabaseTest, BillboardsCarryCornersColoursAndGrowTheBounds) {
    AddBillboard(Texture(4));
    FillPatches(1, {0}, 0);
    // One instance at sample 0 is the only one in the patch, so vertices 0 to 3 are its corners.
    Details().m_Patches[0].numberOfObjects[0] = 1;
    Details().UpdatePrototypes();
    Mesh* mesh = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 1.0f);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 4);
    std::vector<Vector4f> tangents(4);
    // The positions do not spread the quad out, so the corner offsets travel in the tangents: x is
    // the sideways offset, y the height above the foot.
    mesh->GetTangents(tangents.data());
    // The order is ground, top, top, ground. The colour checks below depend on it: vertices 0 and
    // 3 take the ground colour, 1 and 2 the top colour.
    const float corners[4][2] = {{-0.5f, 0}, {-0.5f, 2}, {0.5f, 2}, {0.5f, 0}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(tangents[size_t(v)].x, corners[v][0]);
        EXPECT_FLOAT_EQ(tangents[size_t(v)].y, corners[v][1]);
    }
    // Tint bytes (255, 127, 0, 255): the ground corners 160 grey with alpha 0, the top white.
    std::vector<uint32_t> colors(4);
    mesh->GetColors32(colors.data());
    // Red is the lowest byte and alpha the highest. The ground corners have 160 red, 80 green and
    // no alpha bits.
    const uint32_t ground = 160u | (80u << 8);
    const uint32_t top = 255u | (127u << 8) | (255u << 24);
    EXPECT_EQ(colors[0], ground);
    EXPECT_EQ(colors[1], top);
    EXPECT_EQ(colors[2], top);
    EXPECT_EQ(colors[3], ground);
    // All four at one point: bounds of zero size, grown by max(0.5, 2) sideways and 1 up.
    const Vector3f p = Positions(*mesh)[0];
    const AABB& bounds = mesh->GetBounds();
    // The bounds keep their bottom at the foot and grow upwards only: centre p.y + 1 with extent 1
    // spans p.y to p.y + 2. Sideways the height of 2 wins over the half width of 0.5. Bounds taken
    // from the positions alone would have no volume.
    EXPECT_FLOAT_EQ(bounds.center.x, p.x);
    EXPECT_FLOAT_EQ(bounds.center.y, p.y + 1.0f);
    EXPECT_FLOAT_EQ(bounds.extent.x, 2.0f);
    EXPECT_FLOAT_EQ(bounds.extent.y, 1.0f);
    EXPECT_FLOAT_EQ(bounds.extent.z, 2.0f);
    DestroySingleObject(mesh);
}

TEST_F(DetailDatabaseTest, TheVertexCapHoldsAndTheFillNeverOverruns) {
    AddBillboard(Texture(4));
    AddBillboard(Texture(8));
    // 255 per sample: 16,320 instances per layer, far past 50,000 vertices.
    FillPatches(1, {0, 1}, 255);
    Details().UpdatePrototypes();
    // Density 1 asks for 130,560 vertices and 0.5 for about 65,280, so both run into the cap. 0.37
    // asks for about 48,300 and stays just under it, which tests a nearly full mesh that is not
    // cut off.
    for (float density : {1.0f, 0.5f, 0.37f}) {
        Mesh* mesh = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, density);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->GetVertexCount(), DetailDatabase::kMaxPatchVertices) << density;
        EXPECT_GT(mesh->GetVertexCount(), 40000) << density;
        DestroySingleObject(mesh);
    }
    Mesh* full = Details().CreatePatchMesh(0, 0, m_Size, kDetailBillboard, 1.0f);
    // The cap is reached exactly because it is a multiple of four: 50,000 vertices are 12,500
    // whole quads.
    EXPECT_EQ(full->GetVertexCount(), DetailDatabase::kMaxPatchVertices);
    DestroySingleObject(full);
}

TEST_F(DetailDatabaseTest, PrototypesAreRejectedSilentlyAndTexturesShareTheAtlas) {
    Texture2D* small = Texture(4);
    Texture2D* large = Texture(8);
    AddBillboard(small);
    AddBillboard(nullptr);              // no texture: rejected
    // The returned reference is used before the next push_back, while it is still valid.
    AddBillboard(large).renderMode = 1; // a texture prototype may be drawn as a mesh too
    // A mesh prototype whose renderer holds two materials: rejected.
    auto* mesh = CreateObjectOfClass<Mesh>(ClassID_Mesh);
    // The triangle gets positions and uvs but no colours or normals, so the defaults for both
    // channels can be checked further down.
    const Vector3f v[3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Vector2f uv[3] = {{0, 0}, {0, 1}, {1, 0}};
    mesh->SetVertices(v, 3);
    mesh->SetUV(0, uv, 3);
    const uint32_t tri[3] = {0, 1, 2};
    mesh->SetTriangles(tri, 3, 0, kMeshTopologyTriangles);
    GameObject* go = CreateGameObject("Fern", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
        ->SetSharedMesh(mesh->GetInstanceID());
    auto* renderer =
        static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    auto* material = CreateObjectOfClass<Material>(Material::kClassID);
    // Both slots get the same material, so what rejects the prototype is the number of slots and
    // not the number of different materials.
    renderer->SetMaterialCount(2);
    renderer->SetMaterial(material->GetInstanceID(), 0);
    renderer->SetMaterial(material->GetInstanceID(), 1);
    DetailPrototype fern;
    fern.prototype = PPtr<GameObject>(go);
    // Makes the prototype take its geometry from the game object's mesh instead of from a texture.
    fern.usePrototypeMesh = 1;
    fern.renderMode = kDetailMeshLit;
    Details().m_DetailPrototypes.push_back(fern);
    Details().UpdatePrototypes();
    // Bound after the last push_back, so the reference and the indices 0 to 3 hold for the rest of
    // the test. Rejected prototypes keep their place in the list, which keeps the patches' layer
    // indices meaningful.
    std::vector<DetailPrototype>& p = Details().m_DetailPrototypes;
    EXPECT_EQ(p[0].vertices.size(), 4u);
    EXPECT_TRUE(p[1].vertices.empty());
    EXPECT_TRUE(p[1].triangles.empty());
    EXPECT_TRUE(p[3].vertices.empty()) << "two materials";
    // One material: the mesh is taken, with white colours and upward normals for the
    // channels it lacks.
    renderer->SetMaterialCount(1);
    // The database has to be told that the renderer changed; UpdatePrototypesIfDirty relies on
    // this mark.
    Details().MarkPrototypesDirty();
    Details().UpdatePrototypesIfDirty();
    ASSERT_EQ(p[3].vertices.size(), 3u);
    EXPECT_EQ(p[3].colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(p[3].normals[0], Vector3f(0, 1, 0));
    EXPECT_EQ(p[3].triangles.size(), 3u);
    // The atlas: hidden, holding both textures; each billboard's uvs lie in its own rectangle,
    // and the two rectangles do not overlap.
    Texture2D* atlas = Details().GetAtlasTexture();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetHideFlags(), unsigned(kHideAndDontSave));
    EXPECT_GE(atlas->GetDataWidth(), 8);
    auto range = [](const DetailPrototype& d) {
        // Starting with lo above hi means a prototype without uvs yields an inverted range, which
        // the two EXPECT_LT checks below would report.
        float lo = 1, hi = 0;
        for (const Vector2f& u : d.uvs) {
            lo = std::min(lo, u.x);
            hi = std::max(hi, u.x);
        }
        return std::make_pair(lo, hi);
    };
    const auto a = range(p[0]);
    const auto b = range(p[2]);
    EXPECT_GE(a.first, 0.0f);
    EXPECT_LE(b.second, 1.0f);
    EXPECT_LT(a.first, a.second);
    EXPECT_LT(b.first, b.second);
    // The atlas width cancels out of the ratio: 8 / W over 4 / W is 2 for whatever width W the
    // packing chose.
    EXPECT_NEAR((b.second - b.first) / (a.second - a.first), 2.0f, 1e-4f) << "8 against 4 texels";
    const Texture2D* before = atlas;
    Details().UpdatePrototypes();
    // Materials refer to the atlas object itself, so a rebuild has to refill that object; a new
    // one would leave them with the old texture.
    EXPECT_EQ(Details().GetAtlasTexture(), before) << "repacked in place";
}

TEST_F(DetailDatabaseTest, MeshDetailsAreTurnedScaledAndStandOnTheGround) {
    Heightmap& map = m_Data->GetHeightmap();
    map.SetScale(Vector3f(1, 10, 1));
    // Half the largest sample times the vertical scale of 10 gives 5 units. The integer division
    // may round, which the tolerance of 1e-3 below absorbs.
    map.GetHeights().assign(289, int16_t(Heightmap::kMaxSample / 2)); // 5 units high
    // The same textured quad drawn as grass has its real corners in the vertex positions, so the
    // shape can be measured there instead of in the tangents.
    AddBillboard(Texture(4)).renderMode = kDetailMeshGrass;
    FillPatches(1, {0}, 1);
    // Replaces the count of 1 everywhere, so that the single instance at sample 0 supplies all
    // four vertices.
    Details().m_Patches[0].numberOfObjects.assign(64, 0);
    Details().m_Patches[0].numberOfObjects[0] = 1;
    Details().UpdatePrototypes();
    Mesh* grass = Details().CreatePatchMesh(0, 0, m_Size, kDetailMeshGrass, 1.0f);
    ASSERT_NE(grass, nullptr);
    const std::vector<Vector3f> v = Positions(*grass);
    ASSERT_EQ(v.size(), 4u);
    // The quad's feet stand at 5, its top 2 above (height 2 from min = max = 2).
    EXPECT_NEAR(v[0].y, 5.0f, 1e-3f);
    // Vertex order is as for billboards: 0 and 3 are the feet, 1 and 2 the top.
    EXPECT_NEAR(v[1].y, 7.0f, 1e-3f);
    // Turned about the vertical: foot to foot stays 1 unit wide (width 1).
    EXPECT_NEAR(std::hypot(v[3].x - v[0].x, v[3].z - v[0].z), 1.0f, 1e-4f);
    std::vector<Vector3f> normals(4);
    grass->GetNormals(normals.data());
    // The normal follows the ground below and not the face of the quad, which stands upright and
    // would have a horizontal one.
    EXPECT_NEAR(normals[0].y, 1.0f, 1e-5f) << "flat ground";
    DestroySingleObject(grass);
}

} // namespace TARNWICK_TEST_UNIT
