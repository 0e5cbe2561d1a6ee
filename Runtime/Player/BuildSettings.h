#pragma once
// The build settings (class 141, manager slot 10): the levels of the build and their files,
// capability flags read by the renderers and the player loop, the engine version that made
// the data and the layout hash of each engine class. Read from "mainData", never changed.

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <string>
#include <vector>

class CachedReader;

class BuildSettings : public GlobalGameManager {
public:
    static constexpr int kClassID = 141;
    static constexpr int kVersion = 2;

    struct ClassHash {
        int32_t first = 0;
        uint32_t second = 0;
        static const char* GetTypeString() { return "pair"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer) {
            transfer.Transfer(first, "first");
            transfer.Transfer(second, "second");
        }
    };

    BuildSettings(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    std::string GetLevelPath(int index) const;
    std::string GetLevelName(int index) const;
    int GetLevelIndexByName(const std::string& name) const;
    uint32_t GetRuntimeClassHash(int classID) const;
    uint32_t GetBuildVersionNumber() const { return buildVersionNumber; }

    // Serialized fields, in stream order.
    std::vector<std::string> levels;
    bool reservedFlags[7] = {false, false, false, false, false, false, false};
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool reservedFlags2[2] = {false, false};
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    std::string m_Version = "1.6.0";
    std::string reservedText;
    std::vector<ClassHash> runtimeClassHashes; // ascending class IDs

private:
    void ReadClassHashesFromResourceImage(CachedReader& reader);

    std::vector<std::string> levelFilePaths;
    uint32_t buildVersionNumber = 0;
};

// The manager in slot 10 (GetBuildSettings assumes it is loaded).
BuildSettings* GetBuildSettingsPtr();
BuildSettings& GetBuildSettings();
