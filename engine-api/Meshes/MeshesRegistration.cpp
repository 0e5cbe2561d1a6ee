/*
 * Adds the mesh value types and then the mesh, renderer and light classes to the given image under
 * one namespace. The value types get their fields from lambdas here, while the classes are
 * registered without one.
 */
#include "engine-api/Meshes/MeshesRegistration.h"

#include "engine-api/Meshes/Light.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Meshes/Renderers.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine {

void RegisterMeshClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterValueType<CombineInstance>(image, ns, [](ClassBuilder& b) {
        // The three fields fill the 72 bytes the struct is asserted to have: two 4-byte integers
        // and a 64-byte matrix.
        FERROX_VALUE_FIELD(b, CombineInstance, m_MeshInstanceID)
        FERROX_VALUE_FIELD(b, CombineInstance, m_SubMeshIndex)
        FERROX_VALUE_FIELD(b, CombineInstance, m_Transform)
    });
    ferrox::RegisterValueType<BoneWeight>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, BoneWeight, m_Weight0)
        FERROX_VALUE_FIELD(b, BoneWeight, m_Weight1)
        FERROX_VALUE_FIELD(b, BoneWeight, m_Weight2)
        FERROX_VALUE_FIELD(b, BoneWeight, m_Weight3)
        FERROX_VALUE_FIELD(b, BoneWeight, m_BoneIndex0)
        FERROX_VALUE_FIELD(b, BoneWeight, m_BoneIndex1)
        FERROX_VALUE_FIELD(b, BoneWeight, m_BoneIndex2)
        FERROX_VALUE_FIELD(b, BoneWeight, m_BoneIndex3)
    });
    // Mesh follows CombineInstance, which its CombineMeshes methods take as an array.
    ferrox::RegisterClass<Mesh>(image, ns);
    ferrox::RegisterClass<MeshFilter>(image, ns);
    ferrox::RegisterClass<Renderer>(image, ns);
    ferrox::RegisterClass<MeshRenderer>(image, ns);
    ferrox::RegisterClass<SkinnedMeshRenderer>(image, ns);
    // Light derives from Behaviour, which this function does not register and which therefore has
    // to come from elsewhere.
    ferrox::RegisterClass<Light>(image, ns);
}

} // namespace OndraEngine
