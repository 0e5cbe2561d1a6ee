#pragma once
// SceneSettings (class 29, a level manager in slot 17): the scene's baked occlusion-culling
// data (the occlusion kit's blob) and, in the kit's object order, the renderers and
// occlusion portals it refers to. Loading turns the blob into the kit's form; the renderer
// scene rebuilds its static occlusion layout from it. Main thread only.

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class SceneSettings : public LevelGameManager {
public:
    static constexpr int kClassID = 29;
    SceneSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~SceneSettings() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();

    const void* GetOcclusionData() const { return m_OcclusionData; }
    int GetOcclusionDataSize() const { return m_OcclusionDataSize; }
    const std::vector<std::int32_t>& GetPVSObjects() const { return m_PVSObjectsArray; }
    const std::vector<std::int32_t>& GetPVSPortals() const { return m_PVSPortalsArray; }
    std::vector<std::int32_t>& GetPVSObjects() { return m_PVSObjectsArray; }
    std::vector<std::int32_t>& GetPVSPortals() { return m_PVSPortalsArray; }
    // Releases the loaded data, then loads the kit's data from the bytes as reading does
    // (empty bytes: no data; bytes the kit does not read: the deprecated-data warning).
    void LoadOcclusionBytes(const std::vector<std::uint8_t>& bytes);

    static void RegisterClass();

private:
    void ReleaseOcclusion();

    void* m_OcclusionData = nullptr;
    std::int32_t m_OcclusionDataSize = 0;
    std::vector<std::int32_t> m_PVSObjectsArray; // renderer instance IDs
    std::vector<std::int32_t> m_PVSPortalsArray; // occlusion portal instance IDs
};
SceneSettings* GetSceneSettings();
void RegisterSceneSettingsClasses();
