/*
 * Each Render call works out which detail patches lie near the camera, gets or builds their meshes
 * through GetPatchRenderData, marks them visible or not, and then queues a renderer for each
 * marked record. Records live in one map per render mode and name their mesh by instance ID, so
 * the mesh is looked up again and type-checked before use. A frame counter stamped on each record
 * ties the passes together: with collection on, records not stamped during the current call lose
 * their mesh and leave the map. The reload methods drop records so that a later Render builds them
 * afresh from the terrain data.
 */
#include "Terrain/DetailRenderer.h"

#include "Camera/Camera.h"
#include "Camera/CameraUtils.h"
#include "Camera/IntermediateRenderer.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using Ondra::Material;

namespace {

const char* const kDetailShaders[DetailRenderer::kModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
    "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass",
};

int DetailPropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// The script mapper decides alone when there is one: a null from it is returned as it is, without
// a second try by name.
Shader* FindDetailShader(const char* name) {
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : FindShaderByName(name);
}

// Accepts classes derived from Material too, whereas ResolvePatchMesh insists on the exact mesh
// class. Callers have to handle null, which also covers an ID of some other kind of object.
Material* ResolveDetailMaterial(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(Material::kClassID)
               ? static_cast<Material*>(object)
               : nullptr;
}

Mesh* ResolvePatchMesh(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->GetClassID() == ClassID_Mesh ? static_cast<Mesh*>(object)
                                                                     : nullptr;
}

// Takes the ID by reference and zeroes it, so the record no longer names a mesh that has been
// destroyed.
void DestroyPatchMesh(int32_t& id) {
    if (Mesh* mesh = ResolvePatchMesh(id))
        DestroySingleObject(mesh);
    id = 0;
}

// A patch number clamped to [0, count - 1]; not a number counts as 0.
int ClampPatch(float patch, int count) {
    // The negated test is deliberate: a comparison with NaN is false, so `patch <= 0.0f` would let
    // NaN through to the next line, which would return count - 1.
    if (!(patch > 0.0f))
        return 0;
    // The comparison is made in float, so a huge or infinite value never reaches the conversion to
    // int. With 16 patches, 20.0 gives 15 and 7.0 gives 7.
    return patch < float(count - 1) ? int(patch) : count - 1;
}

Vector3f NormalizedOrZero(const Vector3f& v) {
    const float length = Magnitude(v);
    return length > 0.00001f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

} // namespace

// Makes one material per mode. A mode whose shader is missing falls back to "Diffuse", and if no
// material can be made its ID stays 0. The message waits until after the loop, so several missing
// shaders are reported once.
DetailRenderer::DetailRenderer(int32_t terrainDataID, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainDataID), m_LightmapIndex(lightmapIndex), m_Position(position) {
    bool fellBack = false;
    const int cutoff = DetailPropertyID("_Cutoff");
    for (int mode = 0; mode < kModeCount; ++mode) {
        Shader* shader = FindDetailShader(kDetailShaders[mode]);
        if (shader == nullptr) {
            shader = FindDetailShader("Diffuse");
            fellBack = true;
        }
        Material* material =
            shader != nullptr ? Material::CreateMaterial(*shader, kHideAndDontSave) : nullptr;
        if (material != nullptr) {
            material->SetFloat(cutoff, 0.375f);
            m_Materials[mode] = material->GetInstanceID();
        }
    }
    if (fellBack)
        LogMessage("Unable to find shaders used for the terrain engine. Please include "
                   "Nature/Terrain/Diffuse shader in Graphics settings.",
                   0, "", __LINE__, kLogModeError);
}

// ReleaseResources destroys the meshes but keeps the records, so it has to run before the maps are
// cleared: the records hold the only IDs by which the meshes can be found.
DetailRenderer::~DetailRenderer() {
    ReleaseResources();
    for (auto& cache : m_Caches)
        cache.clear();
}

TerrainData* DetailRenderer::ResolveData() const {
    Object* object = ResolveInstanceID(m_TerrainData);
    return object != nullptr && object->IsDerivedFrom(TerrainData::kClassID)
               ? static_cast<TerrainData*>(object)
               : nullptr;
}

// Invalidates `it`, so callers that are walking the map take the next iterator first.
void DetailRenderer::Erase(int mode, std::map<uint32_t, DetailPatchRenderData>::iterator it) {
    DestroyPatchMesh(it->second.mesh);
    m_Caches[mode].erase(it);
}

// The key numbers patches row by row: with 16 patches a side, patch (3, 2) gets 3 + 2 * 16 = 35.
// The density and m_TerrainSize count only when the record is built, and Render sets that size
// before it calls here. The returned reference survives later insertions, as std::map does not
// move its entries, but not the erasure of its own record.
DetailPatchRenderData& DetailRenderer::GetPatchRenderData(int x, int y, int mode, float density) {
    TerrainData* data = ResolveData();
    const int E = data != nullptr ? data->GetDetailDatabase().m_PatchCount : 0;
    DetailPatchRenderData& record = m_Caches[mode][uint32_t(x + y * E)];
    if (!record.built) {
        Mesh* mesh =
            data != nullptr
                ? data->GetDetailDatabase().CreatePatchMesh(x, y, m_TerrainSize, mode, density)
                : nullptr;
        record.mesh = mesh != nullptr ? mesh->GetInstanceID() : 0;
        // A patch without a mesh for this mode is also recorded as built, so the next frames don't
        // try to create the mesh again.
        record.empty = mesh == nullptr;
        record.x = x;
        record.y = y;
        record.built = true;
    }
    record.lastUsedFrame = m_FrameCounter;
    return record;
}

void DetailRenderer::ReloadAllDetails() {
    for (int mode = 0; mode < kModeCount; ++mode) {
        for (auto& entry : m_Caches[mode])
            DestroyPatchMesh(entry.second.mesh);
        m_Caches[mode].clear();
    }
}

// Dirty patches are only dropped here; the next Render that visits them builds them again. The
// database's dirty marks are read and not reset, so this has to run while they are still set.
void DetailRenderer::ReloadDirtyDetails() {
    TerrainData* data = ResolveData();
    if (data == nullptr)
        return;
    const DetailDatabase& details = data->GetDetailDatabase();
    for (int mode = 0; mode < kModeCount; ++mode)
        for (auto it = m_Caches[mode].begin(); it != m_Caches[mode].end();) {
            auto next = std::next(it);
            if (details.IsPatchDirty(it->second.x, it->second.y) != 0)
                Erase(mode, it);
            it = next;
        }
}

// Clearing `built` makes the next GetPatchRenderData create the mesh again. Materials are
// different: only the constructor creates them.
void DetailRenderer::ReleaseResources() {
    for (int32_t& id : m_Materials) {
        if (Material* material = ResolveDetailMaterial(id))
            DestroySingleObject(material);
        id = 0;
    }
    for (auto& cache : m_Caches)
        for (auto& entry : cache) {
            DestroyPatchMesh(entry.second.mesh);
            entry.second.built = false;
        }
}

void DetailRenderer::Render(Camera& camera, float vd, int layer, float density, bool collect,
                            IntermediateRendererList* list) {
    density = FiniteClamp(density, 0.0f, 1.0f, 1.0f);
    // The phase advances only while the play state flag is set, and by elapsed time, so the speed
    // of the waving does not depend on the frame rate. A delta of 0.02 with strength 0.5 adds 0.02
    // * 0.5 * 0.05 = 0.0005.
    if (GetPlayStateFlag())
        if (TimeManager* time = GetTimeManagerPtr())
            if (TerrainData* data = ResolveData())
                m_WavePhase +=
                    time->GetDeltaTime() * data->GetDetailDatabase().m_WavingGrassStrength * 0.05f;
    // Must come before the patch loop: records touched below are stamped with this new value,
    // which is how the last pass tells them from stale ones.
    ++m_FrameCounter;
    TerrainData* data = ResolveData();
    if (data == nullptr)
        return;
    m_TerrainSize = data->GetHeightmap().GetSize();
    DetailDatabase& details = data->GetDetailDatabase();
    const int E = details.m_PatchCount;
    if (E <= 0)
        return;
    // Done before the atlas is read and before patch meshes are built, since both take their
    // content from this database.
    details.UpdatePrototypesIfDirty();
    const int mainTex = DetailPropertyID("_MainTex");
    for (int32_t id : m_Materials)
        if (Material* material = ResolveDetailMaterial(id))
            if (material->HasProperty(mainTex))
                material->SetTexture(mainTex, details.GetAtlasTexture());

    GameObject* cameraObject = camera.GetGameObjectPtr();
    auto* transform = cameraObject != nullptr
                          ? static_cast<Transform*>(cameraObject->GetTransformComponent())
                          : nullptr;
    const Vector3f cameraPosition =
        transform != nullptr ? transform->GetPosition() : camera.GetPosition();
    // The camera in the terrain's own space. Patch numbers and the distance test use it, because
    // mesh bounds are relative to the terrain's origin.
    const Vector3f L = cameraPosition - m_Position;
    const Vector3f size = m_TerrainSize;
    // Whole patch numbers, kept as floats until clamped: a terrain without extent gives
    // infinite ones, which no int holds.
    const float px = std::floor(L.x * float(E) / size.x + 0.5f);
    const float pz = std::floor(L.z * float(E) / size.z + 0.5f);
    // The radius in patches, with one to spare because px and pz are rounded to the nearest patch
    // border. With a size of 512, 32 patches, the camera at 100 and a distance of 80, px is
    // floor(6.25 + 0.5) = 6 and rx is 5 + 1 = 6, so x runs from 0 to 12.
    const float rx = std::ceil(vd * float(E) / size.x) + 1.0f;
    const float rz = std::ceil(vd * float(E) / size.z) + 1.0f;
    const int minX = ClampPatch(px - rx, E);
    const int maxX = ClampPatch(px + rx, E);
    const int minZ = ClampPatch(pz - rz, E);
    const int maxZ = ClampPatch(pz + rz, E);

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    Material* billboardMaterial = ResolveDetailMaterial(m_Materials[kDetailBillboard]);
    // Without a supported billboard shader the patch loop starts at mode 1, so no billboard meshes
    // are built or refreshed.
    const bool billboards = billboardMaterial != nullptr &&
                            billboardMaterial->GetShader() != nullptr &&
                            billboardMaterial->GetShader()->IsSupported();
    const float vd2 = vd * vd;
    auto test = [&](DetailPatchRenderData& record) {
        Mesh* mesh = ResolvePatchMesh(record.mesh);
        record.visible = mesh != nullptr;
        if (mesh == nullptr)
            return;
        AABB bounds = mesh->GetBounds();
        // Distance is tested first, against the local bounds. Only then are the bounds moved to
        // world space, which is where the frustum planes are.
        if (SqrDistance(bounds, L) > vd2) {
            record.visible = false;
            return;
        }
        bounds.center = bounds.center + m_Position;
        record.visible = IntersectAABBFrustumFull(bounds, planes);
    };
    // With collection on, only the window around the camera is visited. Without it every patch is
    // visited, so meshes are built for the whole terrain and stay cached.
    const int z0 = collect ? minZ : 0;
    const int z1 = collect ? maxZ : E - 1;
    const int x0 = collect ? minX : 0;
    const int x1 = collect ? maxX : E - 1;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if (details.IsPatchEmpty(x, z))
                continue;
            for (int mode = billboards ? 0 : 1; mode < kModeCount; ++mode) {
                DetailPatchRenderData& record = GetPatchRenderData(x, z, mode, density);
                // The flag is written for every record visited, since the drawing pass walks the
                // whole cache and would otherwise see an earlier frame's value. Patches below minX
                // or minZ still take the full test, whose distance check rejects those out of
                // range.
                if (record.empty || (!collect && (z > maxZ || x > maxX)))
                    record.visible = false;
                else
                    test(record);
            }
        }
    }

    Vector3f up(0.0f, 0.0f, 0.0f);
    Vector3f right(0.0f, 0.0f, 0.0f);
    if (transform != nullptr) {
        // Flattens the world's up direction onto the camera's view plane by dropping its depth
        // part in camera space. A level, unrotated camera gives up (0, 1, 0) and right (1, 0, 0).
        // Looking straight up or down leaves nothing to normalise, and both vectors become zero.
        const Vector3f v = transform->InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
        up = NormalizedOrZero(transform->TransformDirection(Vector3f(v.x, v.y, 0.0f)));
        const Vector3f back = transform->TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
        right = NormalizedOrZero(Cross(back, up));
    }
    Matrix4x4f matrix;
    // Translation only, matching the shift applied to the bounds in the visibility test; the two
    // have to stay in step.
    matrix.SetTranslate(m_Position);
    const int maxDistanceSqr = DetailPropertyID("_maxDistanceSqr");
    const int cameraPositionID = DetailPropertyID("_CameraPosition");
    const int waveAndDistance = DetailPropertyID("_WaveAndDistance");
    const int wavingTint = DetailPropertyID("_WavingTint");
    const int cameraRight = DetailPropertyID("_CameraRight");
    const int cameraUp = DetailPropertyID("_CameraUp");
    for (int mode = 0; mode < kModeCount; ++mode) {
        const float cameraValue[4] = {L.x, L.y, L.z, 1.0f / vd2};
        // The mesh-lit mode gets 0 in the third component, where the other modes get the waving
        // amount. The last one carries the squared view distance, whose inverse goes into the
        // camera vector: 80 gives 6400 and 0.00015625.
        const float wave[4] = {m_WavePhase, details.m_WavingGrassSpeed * 0.4f,
                               mode == kDetailMeshLit ? 0.0f : details.m_WavingGrassAmount * 6.0f,
                               vd2};
        const float rightValue[4] = {right.x, right.y, right.z, 0.0f};
        const float upValue[4] = {up.x, up.y, up.z, 0.0f};
        for (auto& entry : m_Caches[mode]) {
            DetailPatchRenderData& record = entry.second;
            if (!record.visible)
                continue;
            Mesh* mesh = ResolvePatchMesh(record.mesh);
            if (mesh == nullptr)
                continue;
            MeshIntermediateRenderer* r =
                DrawMeshIntermediate(matrix, mesh, m_Materials[mode], layer, false, true, 0, list);
            if (r == nullptr)
                continue;
            // The values go into the renderer's own overrides, not into the material, which all
            // patches of the mode share. The hash is updated after the last value is added, so
            // that it covers the complete block.
            PropertyBlock& block = r->GetOverrides();
            block.Clear();
            block.AddFloat(maxDistanceSqr, vd2);
            block.AddVector(cameraPositionID, cameraValue);
            block.AddVector(waveAndDistance, wave);
            block.AddColor(wavingTint, details.m_WavingGrassTint);
            block.AddVector(cameraRight, rightValue);
            block.AddVector(cameraUp, upValue);
            r->UpdateCustomPropertiesHash();
            r->SetLightmapIndex(m_LightmapIndex);
        }
    }
    // Drops records that this call did not stamp: at frame 8, one last used at frame 7 goes.
    // Without collection, records stay until a reload method or the destructor removes them.
    if (collect)
        for (int mode = 0; mode < kModeCount; ++mode)
            for (auto it = m_Caches[mode].begin(); it != m_Caches[mode].end();) {
                auto next = std::next(it);
                if (it->second.lastUsedFrame < m_FrameCounter)
                    Erase(mode, it);
                it = next;
            }
}
