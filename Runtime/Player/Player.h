#pragma once
// The player: the engine's top-level driver. The application layer calls these entry points
// at fixed moments: process start, launch (engine without graphics), first activation
// (graphics, first level), pause and focus changes, and quit with clean-up. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct EngineModule;

// The engine version text printed at graphics start-up.
inline constexpr const char* kPlayerEngineVersion = "4.6.6p1";
inline constexpr int kRuntimePlatform = 8;

enum PlayerPauseState : int32_t {
    kPlayerRunning = 0,
    kPlayerPausedSilently = 1,
    kPlayerPaused = 2,
};

void PlayerRuntimeInitialize();
void RunStaticCleanup();
bool IsPlayerRuntimeInitialized();

bool PlayerInitEngineNoGraphics(const std::string& dataFolder,
                                const std::string& applicationFolder);
void SetupBuiltinResourceFiles(const std::string& applicationFolder);
bool InitializeEngineNoGraphics();
bool PlayerInitEngineGraphics();
bool InitializeEngineGraphics();
void PlayerLoadFirstLevel();

void SetPlayerPause(int state);
int GetPlayerPause();
void SetPlayerFocus(bool hasFocus);
bool NotifyPlayerQuit(bool force);
bool PlayerCleanup(bool releaseEngine, bool force);
void CleanupEngine();
void CleanupAllObjects(bool keepDontSave);
int GetRuntimePlatform();

// Modules the engine boots together with the player's own (the application's extra modules,
// a test's doubles). Set before InitializeEngineNoGraphics.
void SetPlayerEngineModules(std::vector<const EngineModule*> modules);
// The modules of the one boot call, in the order given to it (start-up list).
std::vector<const EngineModule*> GetPlayerBootModules();
