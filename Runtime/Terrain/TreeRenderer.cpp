/*
 * Culls a terrain's trees for a camera and queues them as meshes, as billboard batches kept per
 * leaf, or as near billboards that are sorted and rebuilt on each draw. The constructor builds the
 * node tree and one record per instance; ReloadTrees and InjectTree bring both back in step with
 * the database, whose instance indices link them. Render fixes the distances first, lets CullNode
 * fill the lists in m_Pass, updates the imposters, then queues billboards before meshes.
 * visibleLeaves points into nodes owned by m_Root, so it must be emptied when those nodes go.
 */
#include "Terrain/TreeRenderer.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/IntermediateRenderer.h"
#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rotation.h"
#include "Core/Math/Vector4.h"
#include "Core/Utilities/ColorSpaceConversion.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/RenderSettings.h"
#include "Meshes/Mesh.h"
#include "RenderTextures/RenderTexture.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Terrain/ImposterRenderTexture.h"
#include "Terrain/TerrainData.h"
#include "Time/TimeManager.h"
#include "Utilities/EngineServices.h"

#include <algorithm>
#include <cmath>

using Ondra::Material;

namespace {

int TreePropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

Material* ResolveTreeMaterial(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(Material::kClassID)
               ? static_cast<Material*>(object)
               : nullptr;
}

Mesh* ResolveTreeMesh(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->GetClassID() == ClassID_Mesh ? static_cast<Mesh*>(object)
                                                                     : nullptr;
}

// Prefers the script mapper's lookup and searches by name only when there is no mapper, not when
// the mapper finds nothing.
Shader* FindTreeShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : FindShaderByName(name);
}

bool UsesLinearColor() {
    return GetActiveColorSpace() == 1;
}

const char* const kLightDirections[4] = {
    "_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1", "_TerrainTreeLightDirections2",
    "_TerrainTreeLightDirections3"};
const char* const kLightColors[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                     "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};

} // namespace

// When no prototype has materials, m_Trees, m_Root and m_Imposter stay null, and the public
// operations return early or find nothing to do. Nothing sets m_Trees later, so such a renderer
// stays empty for life.
TreeRenderer::TreeRenderer(TreeDatabase& trees, const Vector3f& position, int lightmapIndex)
    : m_LightmapIndex(lightmapIndex), m_ColorSpace(GetActiveColorSpace()) {
    bool anyMaterial = false;
    for (const TreeRuntimePrototype& p : trees.GetRuntimePrototypes())
        anyMaterial = anyMaterial || !p.materials.empty();
    if (!anyMaterial)
        return;
    m_Trees = &trees;
    m_TerrainSize =
        trees.owner != nullptr ? trees.owner->GetHeightmap().GetSize() : Vector3f(1, 1, 1);
    m_TerrainPosition = position;
    m_Pass.at.origin = position;
    m_Pass.at.size = m_TerrainSize;
    m_Imposter = std::make_unique<ImposterRenderTexture>(trees);
    Shader* shader = FindTreeShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr) {
        LogMessage("Unable to find shaders used for the terrain engine. Please include "
                   "Nature/Terrain/Diffuse shader in Graphics settings.",
                   0, "", __LINE__, kLogModeError);
        // The error is logged but setup goes on with a plain shader. If that is missing too, the
        // billboard material id stays 0.
        shader = FindTreeShader("Diffuse");
    }
    if (Material* material =
            shader != nullptr ? Material::CreateMaterial(*shader, kHideAndDontSave) : nullptr)
        m_BillboardMaterial = material->GetInstanceID();
    // Needs both the imposter and the billboard material, so it comes after the two are created.
    SetImposterTexture();
    if (!trees.m_TreeInstances.empty() && !trees.GetRuntimePrototypes().empty()) {
        m_Root = BuildTreeNodes(trees, m_Pass.at, kLeafLimit);
        for (size_t i = 0; i < trees.m_TreeInstances.size(); ++i)
            CreateTreeRenderers(int(i));
    }
}

// The leaves' meshes are released while m_Root still owns the nodes that visibleLeaves points to.
TreeRenderer::~TreeRenderer() {
    ReleaseBillboardMeshes();
    if (Material* material = ResolveTreeMaterial(m_BillboardMaterial))
        DestroySingleObject(material);
    m_Root.reset();
    m_Imposter.reset();
}

void TreeRenderer::SetImposterTexture() {
    Material* material = ResolveTreeMaterial(m_BillboardMaterial);
    const int mainTex = TreePropertyID("_MainTex");
    if (material != nullptr && m_Imposter != nullptr && material->HasProperty(mainTex))
        material->SetTexture(mainTex, m_Imposter->GetTarget());
}

// Has to be called in index order with index equal to the current size of m_PerTree, since the
// record is appended and not placed by index.
void TreeRenderer::CreateTreeRenderers(int index) {
    // Appended before any check, so a tree with a bad prototype or no mesh still takes its slot
    // with count 0 and later trees keep matching indices.
    m_PerTree.push_back(PerTreeRenderers());
    const TreeInstance& tree = m_Trees->m_TreeInstances[size_t(index)];
    const std::vector<TreeRuntimePrototype>& prototypes = m_Trees->GetRuntimePrototypes();
    if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        return;
    const TreeRuntimePrototype& p = prototypes[size_t(tree.index)];
    Mesh* mesh = ResolveTreeMesh(p.mesh);
    if (mesh == nullptr)
        return;
    const AABB& b = mesh->GetBounds();
    PerTreeRenderers& record = m_PerTree.back();
    // The tree grows from its unchanged base.
    record.localBounds.center =
        Vector3f(b.center.x, b.center.y + b.extent.y * (tree.heightScale - 1.0f), b.center.z);
    // With a centre height of 2, an extent of 2 and heightScale 1.5, the centre moves to 3 and the
    // extent to 3, so the bottom stays at 0.
    record.localBounds.extent = Vector3f(
        b.extent.x * tree.widthScale, b.extent.y * tree.heightScale, b.extent.z * tree.widthScale);
    // Submesh j is drawn with material j, so the smaller of the two counts keeps both lookups in
    // range.
    record.count = std::min(int(p.materials.size()), mesh->GetSubMeshCount());
}

void TreeRenderer::ReloadTrees() {
    if (m_Trees == nullptr)
        return;
    // Comes before the reset because it walks pointers to leaves that m_Root owns.
    ReleaseBillboardMeshes();
    m_Root.reset();
    if (!m_Trees->m_TreeInstances.empty())
        m_Root = BuildTreeNodes(*m_Trees, m_Pass.at, kLeafLimit);
    m_Pass.visibleLeaves.clear();
    // These are indices into the instance list and may no longer fit it after trees were removed.
    m_Pass.meshTrees.clear();
    m_PerTree.clear();
    for (size_t i = 0; i < m_Trees->m_TreeInstances.size(); ++i)
        CreateTreeRenderers(int(i));
}

// Assumes that the new tree is the last instance. The global function of the same name tries to
// add it to the existing nodes; if it returns false, the whole node tree is rebuilt.
void TreeRenderer::InjectTree() {
    if (m_Trees == nullptr || m_Trees->m_TreeInstances.empty())
        return;
    const int last = int(m_Trees->m_TreeInstances.size()) - 1;
    if (m_Root == nullptr || !::InjectTree(*m_Root, m_Pass.at, kLeafLimit)) {
        // Leaves pointing into the old tree go with it.
        m_Pass.visibleLeaves.clear();
        m_Root = BuildTreeNodes(*m_Trees, m_Pass.at, kLeafLimit);
    }
    // Records of trees added before this one but never given a record catch up too.
    while (int(m_PerTree.size()) <= last)
        CreateTreeRenderers(int(m_PerTree.size()));
}

// Visiting only the visible leaves is enough because Render already frees the batches of leaves
// that drop out of view. State 0 marks a leaf as having no batch.
void TreeRenderer::ReleaseBillboardMeshes() {
    for (TreeNode* leaf : m_Pass.visibleLeaves)
        if (leaf->state != 0) {
            leaf->DestroyBillboardMesh();
            leaf->state = 0;
        }
    m_Pass.visibleLeaves.clear();
    DestroyBillboardMeshes(m_NearBillboardMeshes);
}

// Reads m_Pass.sqrTreeDistance and the imposter's view, so Render calls it after setting the
// distances and updating the imposters. Clearing the flag first keeps DrawBillboardMesh from using
// an earlier camera's values when imposters are unsupported.
void TreeRenderer::SetBillboardCameraProperties(Camera& camera) {
    m_HasBillboardValues = false;
    if (m_Imposter == nullptr || !m_Imposter->IsSupported())
        return;
    float a1 = 0.0f, a2 = 0.0f;
    m_Imposter->GetBillboardAngleFactors(a1, a2);
    const Matrix4x4f& view = m_Imposter->GetViewMatrix();
    GameObject* go = camera.GetGameObjectPtr();
    auto* transform =
        go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
    // The rows follow the order of kNames in DrawBillboardMesh. The two angle factors travel in
    // spare w components: a2 with the up vector and a1 with the camera position.
    const float values[5][4] = {
        {view.Get(0, 0), view.Get(0, 1), view.Get(0, 2), 0.0f},
        {view.Get(1, 0), view.Get(1, 1), view.Get(1, 2), a2},
        {view.Get(2, 0), view.Get(2, 1), view.Get(2, 2), 0.0f},
        {position.x, position.y, position.z, a1},
        {m_Pass.sqrTreeDistance, 0.0f, 0.0f, 0.0f},
    };
    std::copy(&values[0][0], &values[0][0] + 20, &m_BillboardValues[0][0]);
    m_HasBillboardValues = true;
}

void TreeRenderer::DrawBillboardMesh(int32_t meshID, int layer, IntermediateRendererList* list) {
    Mesh* mesh = ResolveTreeMesh(meshID);
    if (mesh == nullptr)
        return;
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* r =
        DrawMeshIntermediate(identity, mesh, m_BillboardMaterial, layer, true, true, 0, list);
    // Without billboard values the mesh is still queued, only without overrides.
    if (r == nullptr || !m_HasBillboardValues)
        return;
    static const char* const kNames[5] = {"_TreeBillboardCameraRight", "_TreeBillboardCameraUp",
                                          "_TreeBillboardCameraFront", "_TreeBillboardCameraPos",
                                          "_TreeBillboardDistances"};
    PropertyBlock& block = r->GetOverrides();
    block.Clear();
    for (int i = 0; i < 5; ++i)
        block.AddVector(TreePropertyID(kNames[i]), m_BillboardValues[i]);
    // The hash has to follow the last change to the block, here and for the mesh trees.
    r->UpdateCustomPropertiesHash();
}

void TreeRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float bd, float td,
                          float cf, int layer, IntermediateRendererList* list) {
    if (m_Root == nullptr || m_Trees == nullptr)
        return;
    // Render texture support can change while the renderer lives. The new imposter has its own
    // target, so the material must be pointed at it, and m_Pass.areas is taken again below.
    if (m_Imposter->IsSupported() != gGraphicsCaps.hasRenderToTexture) {
        m_Imposter = std::make_unique<ImposterRenderTexture>(*m_Trees);
        SetImposterTexture();
    }
    const bool billboards = m_Imposter->IsSupported();
    // Without imposters, meshes run up to the billboard distance with no fade and nothing is drawn
    // beyond it.
    float b = bd, f = 0.0f, t = bd;
    if (billboards) {
        b = std::min(bd, td);
        // The fade band may not reach past the tree distance. With bd = 50, td = 52 and cf = 5, f
        // becomes 2 and meshes end at 52; with td = 2000 the full 5 applies and they end at 55. A
        // negative length means no fade.
        f = cf < 0.0f ? 0.0f : std::min(cf, td - b);
        t = td;
    }
    m_Pass.sqrTreeDistance = t * t;
    m_CrossFade = f;
    m_Pass.sqrBillboardDistance = (b + f) * (b + f);
    m_Pass.areas = &m_Imposter->GetAreas();
    GameObject* go = camera.GetGameObjectPtr();
    auto* transform =
        go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
    const Vector3f q = transform != nullptr ? transform->GetPosition() : camera.GetPosition();
    const Vector3f front =
        transform != nullptr ? transform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    // Billboard batches are built for one colour space, so a switch discards them. This comes
    // before visibleLeaves is copied, so no released leaf enters the list of previous ones.
    if (GetActiveColorSpace() != m_ColorSpace) {
        m_ColorSpace = GetActiveColorSpace();
        ReleaseBillboardMeshes();
    }
    m_Pass.linearColorSpace = UsesLinearColor();
    std::vector<TreeNode*>& previous = m_PreviousLeaves;
    previous.assign(m_Pass.visibleLeaves.begin(), m_Pass.visibleLeaves.end());
    // Marks last frame's batches as unclaimed. A leaf still at -1 after CullNode was not taken up
    // again and loses its mesh below, while the others keep theirs without a rebuild.
    for (TreeNode* leaf : previous)
        if (leaf->state == 1)
            leaf->state = -1;
    m_Pass.visibleLeaves.clear();
    m_Pass.meshTrees.clear();
    m_Pass.nearBillboards.clear();
    CullNode(m_Root.get(), planes, q, m_Pass);
    for (TreeNode* leaf : previous)
        if (leaf->state == -1) {
            leaf->DestroyBillboardMesh();
            leaf->state = 0;
        }
    previous.clear();
    std::vector<TreeInstance>& instances = m_Trees->m_TreeInstances;
    // Sorted from far to near so that nearer billboards come later in the batches.
    // temporaryDistance is a squared distance, which gives the same order without a square root.
    std::sort(m_Pass.nearBillboards.begin(), m_Pass.nearBillboards.end(), [&](int a, int c) {
        return instances[size_t(a)].temporaryDistance > instances[size_t(c)].temporaryDistance;
    });

    PropertySheet& globals = PropertySheet::Global();
    const size_t lightCount = std::min<size_t>(lights.size(), 4);
    for (size_t i = 0; i < 4; ++i) {
        // The globals outlive this call, so an unused slot gets a zero direction to replace that
        // of a light from an earlier draw.
        if (i >= lightCount) {
            globals.SetVectorByValue(TreePropertyID(kLightDirections[i]), 0, 0, 0, 0);
            continue;
        }
        const Light& light = *lights[i];
        GameObject* lightObject = light.GetGameObjectPtr();
        auto* lt = lightObject != nullptr
                       ? static_cast<Transform*>(lightObject->GetTransformComponent())
                       : nullptr;
        const Vector3f d =
            lt != nullptr ? lt->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
        // Negated because the shader value points towards the light, while the transform's forward
        // axis points along its rays.
        globals.SetVectorByValue(TreePropertyID(kLightDirections[i]), -d.x, -d.y, -d.z, 0.0f);
        ColorRGBAf c = light.GetFinalColor();
        if (m_Pass.linearColorSpace)
            c = ColorRGBAf(GammaToLinearSpace(c.r), GammaToLinearSpace(c.g),
                           GammaToLinearSpace(c.b), c.a);
        globals.SetVectorByValue(TreePropertyID(kLightColors[i]), c.r, c.g, c.b, c.a);
    }
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetupAmbient();
    // UpdateImposters returning true means that the billboard material has to be given the target
    // again.
    if (billboards && m_Imposter->UpdateImposters(camera))
        SetImposterTexture();
    SetBillboardCameraProperties(camera);
    for (TreeNode* leaf : m_Pass.visibleLeaves)
        for (int32_t mesh : leaf->billboardMeshes)
            DrawBillboardMesh(mesh, layer, list);
    // When there are no near billboards, the old meshes are kept but not queued. Otherwise they
    // are rebuilt on every draw, since the sort order depends on the camera.
    if (billboards && !m_Pass.nearBillboards.empty()) {
        BuildBillboardMeshes(m_NearBillboardMeshes, BillboardMeshKind{nullptr, true}, *m_Trees,
                             m_Pass.nearBillboards, m_Pass.at, m_Imposter->GetAreas(), true,
                             m_Pass.linearColorSpace);
        for (int32_t mesh : m_NearBillboardMeshes)
            DrawBillboardMesh(mesh, layer, list);
    }

    TimeManager* time = GetTimeManagerPtr();
    const float T = time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f;
    float a1 = 0.0f, a2 = 1.0f;
    if (billboards)
        m_Imposter->GetBillboardAngleFactors(a1, a2);
    const float limit = m_Pass.sqrBillboardDistance;
    // Drops mesh trees at or beyond the end of the fade band. The negated comparison also removes
    // a distance that is not a number.
    m_Pass.meshTrees.erase(
        std::remove_if(m_Pass.meshTrees.begin(), m_Pass.meshTrees.end(),
                       [&](int i) { return !(instances[size_t(i)].temporaryDistance < limit); }),
        m_Pass.meshTrees.end());
    const std::vector<TreeRuntimePrototype>& prototypes = m_Trees->GetRuntimePrototypes();
    const int bendID = TreePropertyID("_TerrainEngineBendTree");
    const int colorID = TreePropertyID("_Color");
    const int cutoffID = TreePropertyID("_Cutoff");
    const int scaleID = TreePropertyID("_Scale");
    const int squashNormalID = TreePropertyID("_SquashPlaneNormal");
    const int squashAmountID = TreePropertyID("_SquashAmount");
    const int windID = TreePropertyID("_Wind");
    for (int i : m_Pass.meshTrees) {
        const TreeInstance& I = instances[size_t(i)];
        // An instance may be newer than the records, or have a record with count 0; both are
        // passed over, as is a prototype index out of range.
        if (size_t(i) >= m_PerTree.size() || m_PerTree[size_t(i)].count <= 0 || I.index < 0 ||
            size_t(I.index) >= prototypes.size())
            continue;
        const PerTreeRenderers& R = m_PerTree[size_t(i)];
        const TreeRuntimePrototype& P = prototypes[size_t(I.index)];
        Mesh* mesh = ResolveTreeMesh(P.mesh);
        if (mesh == nullptr)
            continue;
        float fade = 1.0f;
        // Without a fade band the division by f is skipped and each mesh tree stays at full fade.
        if (std::fabs(f) >= 1e-6f) {
            // Runs from 1 at distance b to 0 at b + f, then is smoothed at both ends. With b = 50
            // and f = 5, a tree at 53.75 has s = 0.25 and fade = 0.1875 - 0.03125 = 0.15625.
            const float s = std::clamp(((b + f) - std::sqrt(I.temporaryDistance)) / f, 0.0f, 1.0f);
            fade = 3.0f * s * s - 2.0f * s * s * s;
        }
        // Keeps 4% of the depth at the far end, so the mesh never becomes completely flat: fade 0
        // gives 0.04, 0.5 gives 0.52 and 1 gives 1.
        const float squash = fade + 0.04f * (1.0f - fade);
        const Vector3f w = TreeWorldPosition(*m_Trees, i, m_Pass.at);
        Vector4f wind(0, 0, 0, 0);
        const AABB windBox{w, Vector3f(P.boundsExtent.x * I.widthScale,
                                       P.boundsExtent.y * I.heightScale,
                                       P.boundsExtent.z * I.widthScale)};
        WindZones::ComputeWindAt(wind, GetWindZones(), windBox);
        Quaternionf bend = Quaternionf::identity();
        const float m = std::sqrt(wind.x * wind.x + wind.z * wind.z);
        // Skips the division by m in still air and leaves the bend at identity.
        if (m > 1e-5f) {
            // The horizontal axis at right angles to the wind, signed so that the top tips
            // downwind: wind along +x gives the axis (0, 0, -1).
            const Vector3f axis(wind.z / m, 0.0f, -wind.x / m);
            // Seven degrees at full fade, bend factor 1 and wind strength 1; a strength of 0.5
            // gives 3.5 degrees. Scaling by fade straightens the tree before the unbent billboard
            // takes over.
            const float angle = 7.0f * (3.1415927f / 180.0f) * fade * P.bendFactor * m;
            const float sh = std::sin(angle * 0.5f);
            bend = Quaternionf(axis.x * sh, axis.y * sh, axis.z * sh, std::cos(angle * 0.5f));
        }
        const float k = fade * P.bendFactor * (3.1415927f / 180.0f) * wind.w;
        // Time scrolls the noise, and the tree's world position offsets it so that neighbours
        // don't sway in step.
        const float nx = PerlinNoise2D(w.x * 0.22f - T * 4.7f, w.x * 9.005f);
        const float nz = PerlinNoise2D(w.z * 0.22f - T * 4.3f, w.z * 9.005f);
        Quaternionf flutter;
        // The offset and divisor map noise from -0.69 to 0.793 onto 0 to 1. The flutter then
        // swings up to 0.7 degrees about x and 0.5 about z, scaled by fade, bend factor and
        // wind.w.
        EulerToQuaternion(
            Vector3f((nx + 0.69f) / 1.483f * 0.7f * k, 0.0f, (nz + 0.69f) / 1.483f * 0.5f * k),
            flutter);
        Matrix4x4f bendMatrix;
        QuaternionToMatrix(bend * flutter, bendMatrix);
        float tint[4];
        for (int ch = 0; ch < 4; ++ch) {
            const uint32_t a = (I.color >> (8 * ch)) & 0xFFu;
            const uint32_t l = (I.lightmapColor >> (8 * ch)) & 0xFFu;
            // Multiplies two bytes without a division by 255: 255 with 255 stays 255, 128 with 127
            // gives 16384 >> 8 = 64, and a lightmap byte of 0 gives 0. Channels are taken from the
            // lowest byte up, in the order r, g, b, a.
            tint[ch] = float((a * (l + 1u)) >> 8) / 255.0f;
        }
        Matrix4x4f placement;
        // The matrix only moves the tree. Its scale goes through _Scale, which is why localBounds
        // is already scaled.
        placement.SetTranslate(w);
        // Taken again from the live prototype and mesh, because the stored count dates from when
        // the record was made.
        const int q = std::min({R.count, int(P.materials.size()), mesh->GetSubMeshCount()});
        // A tree inside the fade band is partly flattened, so it neither casts nor receives
        // shadows until fade reaches 1.
        const bool shadows = fade >= 1.0f;
        for (int j = 0; j < q; ++j) {
            MeshIntermediateRenderer* r = MeshIntermediateRenderer::Create();
            r->Initialize(placement, mesh, R.localBounds, P.materials[size_t(j)], layer, shadows,
                          shadows, j);
            PropertyBlock& block = r->GetOverrides();
            block.Clear();
            block.AddMatrix(bendID, bendMatrix.m_Data);
            const ColorRGBAf& source = P.sourceColors[size_t(j)];
            // The override replaces the material's _Color, so the source colour has to be
            // multiplied in here.
            block.AddColor(colorID, ColorRGBAf(source.r * tint[0], source.g * tint[1],
                                               source.b * tint[2], source.a * tint[3]));
            block.AddFloat(cutoffID, 0.5f / P.inverseAlphaCutoffs[size_t(j)]);
            const float scale[4] = {I.widthScale, I.heightScale, I.widthScale, 1.0f};
            block.AddVector(scaleID, scale);
            // The plane faces along the camera's view direction. Its w is half the scaled tree
            // width times a2, which stays 1 when there are no imposters.
            const float squashNormal[4] = {front.x, front.y, front.z,
                                           0.5f * P.width * I.widthScale * a2};
            block.AddVector(squashNormalID, squashNormal);
            block.AddFloat(squashAmountID, squash);
            const float windValue[4] = {wind.x, wind.y, wind.z, wind.w};
            block.AddVector(windID, windValue);
            r->SetLightmapIndex(m_LightmapIndex != -1 ? 254 : -1);
            r->UpdateCustomPropertiesHash();
            (list != nullptr ? *list : GetSceneIntermediateRenderers()).Add(*r, layer);
        }
    }
}
