#pragma once
// Class IDs of classes that this library refers to but other modules (meshes, sprites,
// physics, asset bundles) own. The numbers are serialized-file class numbers and never
// change.

enum ReferencedClassID : int {
    kMeshRendererClassID = 23,
    kMeshFilterClassID = 33,
    kMeshColliderClassID = 64,
    kBoxColliderClassID = 65,
    kAssetBundleClassID = 142,
    kSpriteRendererClassID = 212,
};
