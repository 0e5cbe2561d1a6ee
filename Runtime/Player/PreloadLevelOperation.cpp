/*
 * Carries one level load across two threads. Perform reads the shared assets and the level's
 * objects through the PersistentManager, gathers the objects to awaken in m_AwakeQueue and stops
 * at progress 0.9; IntegrateMainThread then hands that queue to the integration matching the mode
 * and marks the operation done. Without a level path there is nothing to hand over, so Perform
 * itself finishes the operation. Progress reaches 1 before the done flag is set, so whoever sees
 * the flag also sees the full progress.
 */
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerSeams.h"
#include "Player/PreloadData.h"
#include "Player/PreloadManager.h"
#include "Textures/Texture2D.h"

#include <atomic>

namespace {

class PersistentManagerLock {
public:
    explicit PersistentManagerLock(PersistentManager& manager) : m_Manager(manager) {
        m_Manager.Lock();
    }
    ~PersistentManagerLock() { m_Manager.Unlock(); }
    PersistentManagerLock(const PersistentManagerLock&) = delete;
    PersistentManagerLock& operator=(const PersistentManagerLock&) = delete;

private:
    PersistentManager& m_Manager;
};

constexpr int kPreloadLightmapSettingsClassID = 157;
constexpr float kLevelReadProgress = 0.9f;

// Path IDs of the level objects to read: never global managers; level managers only in a
// replacing load, except the lightmap settings, which an additive load merges.
std::vector<int32_t> CollectLevelPathIDs(PersistentManager& persistent, const std::string& path,
                                         LoadMode mode) {
    std::vector<int32_t> kept;
    // Held until return, because the file pointer obtained below is used throughout the loop.
    PersistentManagerLock lock(persistent);
    SerializedFile* file = persistent.GetSerializedFileForPath(path);
    if (file == nullptr)
        return kept;
    std::vector<int32_t> pathIDs;
    file->CollectLoadablePathIDs(pathIDs);
    // The order of the file's IDs is kept. In an additive load an object of class 157 stays in the
    // list while other level managers are dropped; in the other modes only global managers are
    // dropped.
    for (int32_t pathID : pathIDs) {
        const int classID = file->GetClassIDOfObject(pathID);
        if (IsDerivedFromClassID(classID, ClassID_GlobalGameManager))
            continue;
        if (mode == kLoadAdditiveLevel && IsDerivedFromClassID(classID, ClassID_LevelGameManager) &&
            classID != kPreloadLightmapSettingsClassID)
            continue;
        kept.push_back(pathID);
    }
    return kept;
}

} // namespace

PreloadLevelOperation* PreloadLevelOperation::CreateDone() {
    auto* operation = new PreloadLevelOperation();
    operation->m_Progress = 1.0f;
    operation->SetDone();
    return operation;
}

void PreloadLevelOperation::Perform() {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr) {
        m_Progress = 1.0f;
        SetDone();
        return;
    }
    PlayerProceduralModule& procedural = PlayerProceduralModuleSlot().Get();
    procedural.CountLevelLoad();
    // Local ID 1 is looked up in memory first and read from disk only when absent. The class check
    // guards the cast: an object of another type adds nothing, and the caller's own preload
    // entries stay ahead of those appended here.
    if (!m_SharedAssetsPath.empty()) {
        const int32_t id = persistent->InstanceIDFromPathAndLocalID(m_SharedAssetsPath, 1);
        Object* object = FindObjectByInstanceIDLocked(id);
        if (object == nullptr && id != 0)
            object = persistent->ReadObjectThreaded(id);
        if (object != nullptr && object->IsDerivedFrom(PreloadData::kClassID))
            for (const ObjectReference& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadList.push_back(asset.instanceID);
    }
    std::vector<int32_t> levelPathIDs;
    if (!m_LevelPath.empty())
        levelPathIDs = CollectLevelPathIDs(*persistent, m_LevelPath, m_Mode);

    // Both reads below share this one object, so its total must count both lists before the first
    // starts: 30 preload entries and 70 level objects give a total of 100, scaled to end at 0.9
    // rather than 1.
    LoadProgress progress;
    progress.target = &m_Progress;
    progress.scale = kLevelReadProgress;
    progress.total = static_cast<float>(m_PreloadList.size() + levelPathIDs.size());
    if (!m_PreloadList.empty())
        persistent->LoadObjectsThreaded(m_PreloadList.data(),
                                        static_cast<int>(m_PreloadList.size()), &progress);
    if (!m_LevelPath.empty()) {
        persistent->LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false,
                                               nullptr);
        // The shared assets must be integrated before the level's objects, which may refer to
        // them, are read.
        persistent->WaitForIntegrationQueue();
        {
            // One lock spans the level read and the collection, so no other holder of the lock can
            // come between them.
            PersistentManagerLock lock(*persistent);
            if (!levelPathIDs.empty())
                persistent->LoadFileCompletelyThreaded(m_LevelPath, levelPathIDs.data(), nullptr,
                                                       static_cast<int>(levelPathIDs.size()), true,
                                                       &progress);
            persistent->CollectIntegratedObjects(m_AwakeQueue);
        }
        procedural.WaitForAll(&m_Progress, kLevelReadProgress);
        m_Progress = kLevelReadProgress;
        return; // IntegrateMainThread finishes the operation
    }
    persistent->WaitForIntegrationQueue();
    procedural.WaitForAll(&m_Progress, 1.0f);
    m_Progress = 1.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    SetDone();
}

bool PreloadLevelOperation::IntegrateMainThread() {
    Texture2D::UploadPendingTextures();
    switch (m_Mode) {
    case kLoadLevel:
        PlayerLoadLevelFromThread(m_LevelIndex, m_LevelPath, m_AwakeQueue);
        break;
    case kLoadAdditiveLevel:
        IntegrateAdditiveLevel(m_LevelPath, m_AwakeQueue);
        break;
    case kLoadMainData:
        IntegrateMainData(m_AwakeQueue);
        break;
    default:
        break;
    }
    // Swapping with an empty vector releases the memory, which clear() would keep for as long as
    // the operation is referenced.
    std::vector<int32_t>().swap(m_PreloadList);
    m_AwakeQueue.ClearAll();
    m_Progress = 1.0f;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    SetDone();
    return true;
}
