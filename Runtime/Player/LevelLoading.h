#pragma once
// Levels: resolving names and indices to files, queueing level loads on the preload thread,
// and finishing them on the main thread (replacing, additive, main data); the record of the
// loaded level and the objects scripts keep across loads. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class AwakeFromLoadQueue;
class Object;
class PreloadLevelOperation;

bool GetLevelPathAndAssetsPath(const std::string& levelName, int levelIndex, std::string& levelPath,
                               std::string& assetsPath, int& outLevelIndex);
// The caller holds one reference of the new, queued operation.
PreloadLevelOperation* PreloadLevelAsync(const std::string& levelPath,
                                         const std::string& assetsPath, int levelIndex,
                                         int loadMode, bool mustCompleteNextFrame);
void PlayerLoadLevelSynchronous();
void ResetLoadedLevelState(int levelIndex);
void DontDestroyOnLoad(Object& object);
int GetLoadedLevelIndex();
std::string GetLoadedLevelName();
int GetLevelCount();
const std::vector<int32_t>& GetKeptObjects();

// Main-thread completions by load mode (0, 1, 2).
void PlayerLoadLevelFromThread(int levelIndex, const std::string& levelPath,
                               AwakeFromLoadQueue& queue);
void IntegrateAdditiveLevel(const std::string& levelPath, AwakeFromLoadQueue& queue);
void IntegrateMainData(AwakeFromLoadQueue& queue);
// Instance IDs of the game objects that are neither persistent nor DontSave.
std::vector<int> CollectSceneGameObjects();
void UnloadLevelScene();

// Names of the lightmap modes of LightmapSettings.
const char* GetLightmapsModeName(int mode);
