// The trees' run-time prototypes: each serialized prototype's prefab gives its mesh, copies of
// its renderer's materials for mesh trees and copies on the "BillboardShader" dependency for
// imposters, and the tree's size from the mesh bounds.
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypes.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix4x4.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Scene/Renderer/Renderer.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Terrain/TerrainData.h"

#include <algorithm>
#include <cmath>
#include <string>

using Ondra::Material;

namespace {

int PropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

// Resolved anew at each use because only ids are stored. An id with no live object behind it, or
// one whose object is not a Material or a subclass, gives null, which makes the downcast valid.
Material* ResolveMaterial(int32_t id) {
    Object* object = ResolveInstanceID(id);
    return object != nullptr && object->IsDerivedFrom(Material::kClassID)
               ? static_cast<Material*>(object)
               : nullptr;
}

// Zeroes the id whether or not it still resolves, so a second call on the same slot finds nothing
// to destroy.
void DestroyCopy(int32_t& id) {
    if (Material* copy = ResolveMaterial(id))
        DestroySingleObject(copy);
    id = 0;
}

int32_t InstanceIDOf(const Object* object) {
    return object != nullptr ? object->GetInstanceID() : 0;
}

// Copies the material, then moves the billboard copy onto the shader's billboard form; false
// when the shader has none (the billboard copy keeps the material's own shader).
bool SetMaterial(TreeRuntimePrototype& r, size_t i, Material& m) {
    // An index outside the arrays counts as success and changes nothing. SetPrototype sizes all
    // four arrays to the material count before it calls this.
    if (i >= r.materials.size())
        return true;
    const int color = PropertyID("_Color");
    const int cutoff = PropertyID("_Cutoff");
    // The colour is read from the source material because the mesh draw later overrides _Color
    // with this value times the tree's tint. White leaves the tint as it is.
    r.sourceColors[i] = m.HasProperty(color) ? m.GetColor(color) : ColorRGBAf(1, 1, 1, 1);
    r.inverseAlphaCutoffs[i] = 1.0f;
    // Stored as half over the cutoff: a _Cutoff of 0.25 becomes 2.0, and the mesh draw gets 0.25
    // back as 0.5 / 2.0. A material without _Cutoff keeps 1.0, which reads back as 0.5.
    if (m.HasProperty(cutoff))
        r.inverseAlphaCutoffs[i] = 0.5f / m.GetFloat(cutoff);
    // The slot owns its copy, so the old one is destroyed before its id is overwritten; otherwise
    // nothing would refer to it any more.
    DestroyCopy(r.materials[i]);
    r.materials[i] = InstanceIDOf(Material::CreateCopy(m, kHideAndDontSave));
    DestroyCopy(r.billboardMaterials[i]);
    Material* billboard = Material::CreateCopy(m, kHideAndDontSave);
    r.billboardMaterials[i] = InstanceIDOf(billboard);
    Shader* shader = billboard != nullptr ? billboard->GetShader() : nullptr;
    Shader* billboardShader =
        shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
    // This also covers a failed copy: with no billboard material there is no shader and so no
    // dependency, which means billboard is not null past this point.
    if (billboardShader == nullptr)
        return false;
    billboard->SetShader(billboardShader);
    billboard->SetColor(color, r.sourceColors[i]);
    billboard->SetFloat(PropertyID("_HalfOverCutoff"), r.inverseAlphaCutoffs[i]);
    Matrix4x4f identity;
    identity.SetIdentity();
    // Imposters get a fixed identity bend, whereas mesh trees receive their own bend matrix with
    // each draw.
    billboard->SetMatrix(PropertyID("_TerrainEngineBendTree"), identity.m_Data);
    return true;
}

void SetPrototype(TreeRuntimePrototype& r, const TreePrototype& s, TerrainData& data) {
    r.prefab = s.prefab;
    Object* object = ResolveInstanceID(s.prefab.GetInstanceID());
    GameObject* prefab = object != nullptr && object->GetClassID() == ClassID_GameObject
                             ? static_cast<GameObject*>(object)
                             : nullptr;
    // The early returns leave the slot in place with empty material arrays. Prototype indices
    // therefore still match the serialized list, and trees of this kind get a renderer count of 0.
    if (prefab == nullptr) {
        LogMessage(std::string("A tree couldn't be loaded because the prefab is missing.\nPlease "
                               "select any instance of the ") +
                       data.GetName() +
                       " asset in a scene and make it reference only tree prefabs that exist.",
                   0, "", __LINE__, kLogModeError, data.GetInstanceID());
        return;
    }
    auto* filter = static_cast<MeshFilter*>(prefab->QueryComponentOfClass(MeshFilter::kClassID));
    auto* renderer = static_cast<Renderer*>(prefab->QueryComponentOfClass(Renderer::kClassID));
    Mesh* mesh = filter != nullptr ? filter->GetSharedMeshPointer() : nullptr;
    const std::string name = prefab->GetName();
    if (mesh == nullptr || renderer == nullptr) {
        LogMessage("The tree " + name +
                       " couldn't be instanced because the prefab contains no valid mesh renderer",
                   0, "", __LINE__, kLogModeWarning, prefab->GetInstanceID());
        return;
    }
    r.mesh = mesh->GetInstanceID();
    const int count = renderer->GetMaterialCount();
    // All materials are checked before the first is copied, so the arrays end up either full or
    // empty. It also lets the copying loop below dereference the resolved material without a test.
    for (int i = 0; i < count; ++i) {
        if (ResolveMaterial(renderer->GetMaterial(i)) == nullptr) {
            LogMessage("The tree " + name +
                           " couldn't be instanced because one of the materials is missing",
                       0, "", __LINE__, kLogModeWarning, prefab->GetInstanceID());
            return;
        }
    }
    r.inverseAlphaCutoffs.assign(size_t(count), 1.0f);
    r.materials.assign(size_t(count), 0);
    r.sourceColors.assign(size_t(count), ColorRGBAf(1, 1, 1, 1));
    r.billboardMaterials.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        // A missing billboard shader only logs a warning; the prototype stays usable with the
        // copies made so far.
        if (!SetMaterial(r, size_t(i), *ResolveMaterial(renderer->GetMaterial(i))))
            LogMessage("The tree " + name +
                           " must use the Nature/Soft Occlusion shader. Otherwise "
                           "billboarding/lighting will not work correctly.",
                       0, "", __LINE__, kLogModeWarning, prefab->GetInstanceID());
    }
    const AABB& bounds = mesh->GetBounds();
    const Vector3f& c = bounds.center;
    const Vector3f& e = bounds.extent;
    r.boundsCenter = c;
    r.boundsExtent = e;
    r.height = 2.0f * e.y;
    r.top = c.y + e.y;
    // Takes the farthest horizontal reach from the mesh's origin, not from the bounds' centre, so
    // an off-centre crown counts in full. With c.x = 0.5, e.x = 2, c.z = 0 and e.z = 1 the reach
    // is 2.5 and the width 4.75.
    r.width = 1.9f * std::max({std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z),
                               std::fabs(c.z + e.z)});
    r.aspectRatio = r.width / r.height;
    r.bendFactor = s.bendFactor;
}

} // namespace

// Both arrays hold owned copies, never the prefab's own materials, so destroying them leaves the
// assets alone.
TreeRuntimePrototype::~TreeRuntimePrototype() {
    for (int32_t& id : materials)
        DestroyCopy(id);
    for (int32_t& id : billboardMaterials)
        DestroyCopy(id);
}

// Ownership of the material copies moves along with the ids. Being noexcept, it lets std::vector
// move elements when it reallocates.
TreeRuntimePrototype::TreeRuntimePrototype(TreeRuntimePrototype&& o) noexcept
    : prefab(o.prefab), mesh(o.mesh), inverseAlphaCutoffs(std::move(o.inverseAlphaCutoffs)),
      materials(std::move(o.materials)), sourceColors(std::move(o.sourceColors)),
      billboardMaterials(std::move(o.billboardMaterials)), height(o.height), top(o.top),
      width(o.width), aspectRatio(o.aspectRatio), boundsCenter(o.boundsCenter),
      boundsExtent(o.boundsExtent), bendFactor(o.bendFactor) {
    // The source must be left without ids, or its destructor would destroy copies that now belong
    // to this object.
    o.materials.clear();
    o.billboardMaterials.clear();
}

void TreeDatabase::RefreshPrototypes() {
    // Clearing first runs the destructors, which free the old material copies, and makes resize
    // start each slot from its defaults. Users are notified only after every slot is filled, so
    // they can't read a half-built list.
    m_Prototypes.clear();
    m_Prototypes.resize(m_TreePrototypes.size());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
        SetPrototype(m_Prototypes[i], m_TreePrototypes[i], *owner);
    owner->NotifyUsers(kTerrainFlushEverythingImmediately);
}
