/*
 * Moves the scene's occlusion blob and its two reference lists between a stream and memory, and
 * owns the kit's handle made from the blob. Transfer serves both directions: writing asks the kit
 * to serialize the handle, reading passes the bytes to LoadOcclusionBytes, which swaps the old
 * handle for a new one. The renderer scene may hold the same pointer, so AwakeFromLoad and the
 * destructor reset its occlusion; the destructor must do so before the release.
 */
#include "Camera/SceneSettings.h"

#include "Camera/CullingScene.h"
#include "Camera/RendererCulling.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

#include <type_traits>

namespace {

// The branch is picked at compile time. A transfer with EndArrayTransfer gets the nested array
// layout described with one sample element, the PPtr remapper visits the IDs in place, and the
// rest stream a count and then each ID.
template <class T>
void TransferReferenceArray(T& transfer, std::vector<std::int32_t>& ids, const char* name,
                            const char* typeName) {
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        std::int32_t id = 0;
        transfer.BeginTransfer(name, "vector", &ids, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, typeName, "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        for (std::int32_t& id : ids)
            transfer.TransferPPtr(id, typeName, "data", 0);
    } else {
        std::int32_t count = static_cast<std::int32_t>(ids.size());
        transfer.TransferTypeless(&count, name, 0);
        // Reading sizes the list before the loop fills it: a count of 3 gives three zeros to
        // overwrite, a count of -1 gives an empty list.
        if constexpr (T::IsReading())
            ids.assign(std::size_t(count < 0 ? 0 : count), 0);
        for (std::int32_t& id : ids)
            transfer.TransferPPtr(id, typeName, "data", 0);
    }
}

} // namespace

SceneSettings::~SceneSettings() {
    CullingRendererScene* scene = GetRendererScene();
    // Reset only a scene that uses this very data; one already switched to other data keeps it.
    if (scene != nullptr && m_OcclusionData != nullptr &&
        scene->GetOcclusionData() == m_OcclusionData)
        scene->ResetOcclusion();
    ReleaseOcclusion();
}

void SceneSettings::ReleaseOcclusion() {
    if (m_OcclusionData != nullptr)
        OcclusionKitSlot().Get().ReleaseData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::LoadOcclusionBytes(const std::vector<std::uint8_t>& bytes) {
    ReleaseOcclusion();
    if (bytes.empty())
        return;
    bool deprecated = false;
    void* data = OcclusionKitSlot().Get().LoadData(bytes.data(), bytes.size(), deprecated);
    // The kit can return data and still flag it as deprecated; that handle is owned here and would
    // leak unless released.
    if (deprecated || data == nullptr) {
        if (data != nullptr)
            OcclusionKitSlot().Get().ReleaseData(data);
        LogMessage("Loading deprecated Occlusion Culling is not supported. Please rebake the "
                   "occlusion culling data.",
                   0, "", 0, kLogModeWarning, GetInstanceID());
        m_OcclusionData = nullptr;
    } else {
        m_OcclusionData = data;
    }
    m_OcclusionDataSize = 0;
}

template <class TransferFunction> void SceneSettings::Transfer(TransferFunction& transfer) {
    LevelGameManager::Transfer(transfer);
    std::vector<std::uint8_t> bytes;
    // With no handle the array is written empty, which reads back as no data.
    if constexpr (TransferFunction::IsWriting())
        if (m_OcclusionData != nullptr)
            bytes = OcclusionKitSlot().Get().SerializeData(m_OcclusionData);
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        LoadOcclusionBytes(bytes);
    TransferReferenceArray(transfer, m_PVSObjectsArray, "m_PVSObjectsArray", "PPtr<Renderer>");
    TransferReferenceArray(transfer, m_PVSPortalsArray, "m_PVSPortalsArray",
                           "PPtr<OcclusionPortal>");
}

IMPLEMENT_OBJECT_SERIALIZE(SceneSettings)

void SceneSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    LevelGameManager::AwakeFromLoad(mode);
    if (CullingRendererScene* scene = GetRendererScene())
        scene->ResetOcclusion();
}

void SceneSettings::RegisterClass() {
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_LevelGameManager, "SceneSettings", sizeof(SceneSettings),
                    &ProduceObject<SceneSettings>, false);
}

SceneSettings* GetSceneSettings() {
    // Null when the slot is empty or holds another type.
    return dynamic_cast<SceneSettings*>(GetManagerFromContext(kSceneSettings));
}

void RegisterSceneSettingsClasses() {
    RegisterClassCallbacks(SceneSettings::kClassID, &SceneSettings::RegisterClass, nullptr, nullptr,
                           nullptr);
}
