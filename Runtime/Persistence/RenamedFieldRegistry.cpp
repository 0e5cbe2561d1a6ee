#include "Persistence/RenamedFieldRegistry.h"

#include "Core/Log/InitCallbacks.h"
#include "Core/Memory/MemoryManager.h"

namespace {
RenamedFieldRegistry* g_Registry = nullptr;

// Created at engine start-up before the classes register their renames, destroyed at exit.
const int32_t s_RegistryCallbacks = RegisterInitAndCleanupCallbacks(
    0, &InitializeRenamedFieldRegistry, &CleanupRenamedFieldRegistry, 0);

struct RenamedField {
    const char* className;
    const char* oldName;
    const char* newName;
};

constexpr RenamedField kBuiltinRenames[] = {
    {"Camera", "is ortho graphic", "orthographic"},
    {"RenderSettings", "m_Ambient", "m_AmbientLight"},
    {"SkinnedMeshRenderer", "m_LodMesh", "m_Mesh"},
    {"SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen"},
    {"MeshFilter", "m_LodMesh", "m_Mesh"},
    {"PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb"},
    {"PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb"},
    {"GUISkin", "customStyles", "m_CustomStyles"},
    {"FerroxBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier"},
    {"RectTransform", "m_Position", "m_AnchoredPosition"},
    {"Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics"},
    {"Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible"},
    {"AnimationClip", "m_UseCompression", "m_Compressed"},
    {"AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings"},
    {"AvatarConstant", "m_Skeleton", "m_AvatarSkeleton"},
    {"AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose"},
    {"ControllerConstant", "m_HumanLayerCount", "m_LayerCount"},
    {"ControllerConstant", "m_HumanLayerArray", "m_LayerArray"},
    {"StateConstant", "m_ID", "m_PathID"},
    {"Physics2DSettings", "m_DeleteStopsCallbacks", "m_ChangeStopsCallbacks"},
    {"PhysicMaterial", "bouncyness", "bounciness"},
    {"PhysicsManager", "m_BounceTreshold", "m_BounceThreshold"},
};
static_assert(sizeof(kBuiltinRenames) / sizeof(kBuiltinRenames[0]) == 22);
} // namespace

void RenamedFieldRegistry::Add(const char* className, const char* oldName, const char* newName) {
    m_Map[{className, newName}].insert(oldName);
}

const RenamedFieldRegistry::OldNames* RenamedFieldRegistry::Find(const char* className,
                                                                 const char* newName) const {
    auto found = m_Map.find({className, newName});
    return found == m_Map.end() ? nullptr : &found->second;
}

void InitializeRenamedFieldRegistry() {
    if (g_Registry == nullptr)
        g_Registry = ONDRA_NEW(RenamedFieldRegistry, kMemSerialization)();
}

void CleanupRenamedFieldRegistry() {
    ONDRA_DELETE(g_Registry, kMemSerialization);
    g_Registry = nullptr;
}

RenamedFieldRegistry* GetRenamedFieldRegistry() {
    return g_Registry;
}

void RegisterRenamedField(const char* className, const char* oldName, const char* newName) {
    InitializeRenamedFieldRegistry();
    g_Registry->Add(className, oldName, newName);
}

void RegisterBuiltinRenamedFields() {
    for (const RenamedField& rename : kBuiltinRenames)
        RegisterRenamedField(rename.className, rename.oldName, rename.newName);
}
