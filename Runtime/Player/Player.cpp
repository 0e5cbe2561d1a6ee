/*
 * Takes the player from start to exit. The start runs through PlayerRuntimeInitialize,
 * PlayerInitEngineNoGraphics, PlayerInitEngineGraphics and PlayerLoadFirstLevel, in that order:
 * the engine boots and preloads the global managers before graphics exist, then loads them fully
 * and reads the first level. While it runs, pause and focus changes are passed on to scripts as
 * messages. PlayerCleanup asks scripts whether to quit and releases the engine's objects, and
 * RunStaticCleanup shuts the modules down at exit. The shared state is in g_Player.
 */
#include "Player/Player.h"

#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Jobs/JobScheduler.h"
#include "Core/Log/LogMessage.h"
#include "Core/Log/StringUtilities.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Modules/EngineModule.h"
#include "Core/Threads/CurrentThread.h"
#include "Input/InputManager.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuildSettings.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/EngineCallbacks.h"
#include "Player/LevelLoading.h"
#include "Player/PlayerMemoryReport.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSeams.h"
#include "Player/PreloadManager.h"
#include "Scene/DestroyObject.h"
#include "Scene/SceneQueries.h"
#include "Textures/BuiltinTextures.h"
#include "Textures/TexturesModule.h"
#include "Time/TimeManager.h"
#include "Utilities/ScreenCapture.h"

#include <algorithm>

#include <cstdlib>

namespace {

constexpr const char* kFocusNotificationVersion = "2.6.1f3";
constexpr int kScriptAssetClassID = 115;
constexpr int kAssetBundleClassID = 142;

struct PlayerState {
    int pauseState = kPlayerRunning;
    void* hardwareReportRequest = nullptr;
    int focusNotification = -1; // -1 not computed yet
    bool runtimeInitialized = false;
    bool graphicsInitialized = false;
};

PlayerState g_Player;
// Kept apart from g_Player.runtimeInitialized, which RunStaticCleanup resets: a second start must
// not register the exit handler again.
bool g_ExitHandlerRegistered = false;
// Borrowed pointers: the modules have to outlive the engine.
std::vector<const EngineModule*> g_ExtraModules;

bool IsDontSave(const Object& object) {
    return (object.GetHideFlags() & kDontSave) != 0;
}

// One pass over every object of the ID map, collected afresh; gone objects are skipped.
template <class Action> void ForEachObject(Action action) {
    // IDs are collected first and looked up one by one, because the action may delete objects that
    // come later in the list.
    std::vector<int> ids;
    FindInstanceIDsOfClass(ClassID_Object, &ids, false);
    for (int id : ids)
        if (Object* object = FindObjectByInstanceIDNoLock(id))
            action(*object);
}

void SendToEveryone(const MessageIdentifier& message, MessageData data) {
    SendMessageToEveryone(message, data);
}

} // namespace

// Must be called on the main thread, whose ID it records. Further calls do nothing until
// RunStaticCleanup has run.
void PlayerRuntimeInitialize() {
    if (g_Player.runtimeInitialized)
        return;
    RecordMainThreadID();
    g_Player.runtimeInitialized = true;
    MemoryManagerThreadInitialize();
    // The per-file init callbacks run with the engine's one boot (InitializeEngineNoGraphics).
    if (!g_ExitHandlerRegistered) {
        g_ExitHandlerRegistered = true;
        std::atexit(&RunStaticCleanup);
    }
}

void RunStaticCleanup() {
    if (!g_Player.runtimeInitialized)
        return;
    // Cleared before the shutdown, so a nested call returns at once, and the call at exit does
    // nothing after a direct one.
    g_Player.runtimeInitialized = false;
    ShutdownEngine(); // module shutdowns, then the clean-up callbacks in reverse order
    ClearCurrentDirectory();
    MemoryManagerFrameMaintenance(true);
}

bool IsPlayerRuntimeInitialized() {
    return g_Player.runtimeInitialized;
}

// Each failure prints its reason and returns false. The check for mainData comes first, so a wrong
// folder is noticed before the current directory changes or the engine boots.
bool PlayerInitEngineNoGraphics(const std::string& dataFolder,
                                const std::string& applicationFolder) {
    if (!IsFile(AppendPathName(dataFolder, "mainData"))) {
        PrintConsole("No mainData file was found, quitting player!\n");
        return false;
    }
    // Relative paths are the data folder's from here on, the boot's included.
    SetCurrentDirectory(dataFolder);
    // The persistent manager is made by the persistence module during the boot.
    if (!InitializeEngineNoGraphics()) {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    if (PersistentManager* persistent = GetPersistentManager()) {
        persistent->AddAllowedRoot(dataFolder);
        persistent->AddAllowedRoot(AppendPathName(applicationFolder, "Data"));
    }
    // The remaps are in place before mainData is read, so paths to the built-in files already lead
    // to the application folder. The relative "mainData" works because of the current directory
    // set above.
    SetupBuiltinResourceFiles(applicationFolder);
    std::string error;
    PreloadGlobalManagers(error, "mainData");
    if (!error.empty()) {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

void SetupBuiltinResourceFiles(const std::string& applicationFolder) {
    PersistentManager* persistent = GetPersistentManager();
    if (persistent == nullptr)
        return;
    // The key is in lower case, although the resource manager spells the path "Library/ondra
    // default resources".
    persistent->SetPathRemap("library/ondra default resources",
                             AppendPathName(applicationFolder, "Data/ondra default resources"));
    std::string extra = "Resources/ondra_builtin_extra";
    std::string lowered = extra;
    // Only A to Z are changed, whatever the locale. The key becomes
    // "resources/ondra_builtin_extra" and maps back to the spelling with the capital, which
    // matters where file names are case-sensitive.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    persistent->SetPathRemap(lowered, extra);
}

// Absent player modules are only reported; just a failed boot makes this return false.
bool InitializeEngineNoGraphics() {
    RecordMainThreadID();
    if (!BootEngine(GetPlayerBootModules()))
        return false;
    const std::string absent = DescribeAbsentPlayerModules();
    if (!absent.empty())
        PrintConsole("Player: modules not present: %s\n", absent.c_str());
    return true;
}

// Graphics come first, then the check of the GPU, and only then the full load of the global
// managers, which PlayerInitEngineNoGraphics has merely preloaded.
bool PlayerInitEngineGraphics() {
    if (!InitializeEngineGraphics()) {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const std::string gpuError = PlayerShaderModuleSlot().Get().GetGPUSupportError();
    if (!gpuError.empty()) {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", gpuError.c_str());
        return false;
    }
    // Kept so that PlayerCleanup can release the request.
    g_Player.hardwareReportRequest = PlayerPlatformSlot().Get().SendHardwareStatistics();
    std::string error;
    LoadGlobalManagers(error, "mainData");
    if (!error.empty()) {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    PlayerGUIModuleSlot().Get().SetDefaultFont();
    return true;
}

// Runs once; later calls return true until ResetPlayerState clears the flag.
bool InitializeEngineGraphics() {
    if (g_Player.graphicsInitialized)
        return true;
    PrintConsole("Initialize engine version: %s\n", kPlayerEngineVersion);
    // The workers of the engine's parallel jobs (particles, skinning, animators, batching);
    // the jobs module's shutdown stops them.
    CreateJobScheduler();
    PlayerShaderModule& shaders = PlayerShaderModuleSlot().Get();
    shaders.CreateGlobalProperties();
    // The render settings' class start-up: it needs the device, which the engine's boot
    // (where the other class callbacks run) does not have yet. Only when the textures module is
    // part of the boot.
    const std::vector<const EngineModule*>& booted = BootedEngineModules();
    if (std::find(booted.begin(), booted.end(), &TexturesModule()) != booted.end())
        CreateBuiltinTextures();
    // Filled before the callbacks at the end run, so they can already look up built-in resources.
    GetBuiltinResourceManager().RegisterBuiltinResources();
    shaders.LoadDefaultShader();
    // Set before the callbacks, so that one which calls this function again returns at once and
    // does not start over.
    g_Player.graphicsInitialized = true;
    GetGlobalEngineCallbacks().afterGraphicsInitialized.Invoke();
    return true;
}

void PlayerLoadFirstLevel() {
    {
        // The scope ends the empty queue before the level load begins.
        AwakeFromLoadQueue queue;
        RegisterLoadedManagers(queue);
    }
    PlayerLoadLevelSynchronous();
    if (TimeManager* time = GetTimeManagerPtr())
        time->ResetTime();
}

// Scripts hear only of a full pause and of the return to running. Any other state silences the
// audio and flags the clock, but is recorded without a message.
void SetPlayerPause(int state) {
    // A request for state 1 does not weaken a full pause; the player stays paused.
    if (state == g_Player.pauseState || (g_Player.pauseState == kPlayerPaused && state == 1))
        return;
    // Without build settings nothing changes, the recorded state included.
    if (GetBuildSettingsPtr() == nullptr)
        return;
    PlayerAudioModuleSlot().Get().SetPaused(state != kPlayerRunning);
    if (TimeManager* time = GetTimeManagerPtr())
        time->SetPauseResetFlag();
    if (state == kPlayerPaused) {
        PlayerScreenModuleSlot().Get().ResetCursorInsideWindow();
        g_Player.pauseState = kPlayerPaused;
    } else if (state != kPlayerRunning) {
        g_Player.pauseState = state;
        return;
    } else {
        g_Player.pauseState = kPlayerRunning;
    }
    SendToEveryone(EngineMessages::kOnApplicationPause,
                   MessageData::FromBool(state == kPlayerPaused));
}

int GetPlayerPause() {
    return g_Player.pauseState;
}

void SetPlayerFocus(bool hasFocus) {
    BuildSettings* build = GetBuildSettingsPtr();
    if (build == nullptr)
        return;
    // Decided on the first focus change and remembered until ResetPlayerState. Only builds newer
    // than kFocusNotificationVersion get the message; an equal version gives 0.
    if (g_Player.focusNotification == -1)
        g_Player.focusNotification =
            build->GetBuildVersionNumber() > VersionStringToNumber(kFocusNotificationVersion) ? 1
                                                                                              : 0;
    if (g_Player.focusNotification == 1)
        SendToEveryone(EngineMessages::kOnApplicationFocus, MessageData::FromBool(hasFocus));
}

// Returns whether the player may quit. When the player settings slot is empty, it agrees without
// asking scripts.
bool NotifyPlayerQuit(bool force) {
    if (!IsManagerSlotFilled(kPlayerSettings))
        return true;
    InputManager* input = GetInputManagerPtr();
    // Set before the message, so that a script can refuse by clearing it while the message is
    // handled. A forced quit ignores the refusal, and without an input manager there is no way to
    // refuse.
    if (input != nullptr)
        input->m_ShouldQuit = true;
    SendToEveryone(EngineMessages::kOnApplicationQuit, MessageData());
    if (!force && input != nullptr && !input->m_ShouldQuit)
        return false;
    // Reached only when the quit goes ahead, so a refusal leaves videos, cursor and preloading
    // untouched.
    PlayerAudioModuleSlot().Get().StopVideoTextures();
    PlayerScreenModuleSlot().Get().ResetCursorState();
    StopPreloadManager();
    return true;
}

// The player counts as paused while scripts are asked and returns to running if they refuse, with
// nothing released.
bool PlayerCleanup(bool releaseEngine, bool force) {
    g_Player.pauseState = kPlayerPaused;
    if (!NotifyPlayerQuit(force)) {
        g_Player.pauseState = kPlayerRunning;
        return false;
    }
    // Before anything is released: the memory the run ended with.
    MemoryReportAtExit();
    ReleasePreloadManager();
    SyncPreferences();
    PlayerPlatformSlot().Get().CleanupInputState();
    if (releaseEngine)
        CleanupEngine();
    // Comes after CleanupEngine, because CleanupAllObjects locks the persistent manager and uses
    // it to detach the managers.
    DestroyPersistentManager();
    PlayerPlatformSlot().Get().ReleaseHardwareReportRequest(g_Player.hardwareReportRequest);
    g_Player.hardwareReportRequest = nullptr;
    return true;
}

void CleanupEngine() {
    // Lets the device finish its work before the objects it may be drawing with are deleted.
    if (IsGfxDevice())
        GetGfxDevice().FinishRendering();
    PlayerGUIModuleSlot().Get().DeleteAllTextMeshGenerators();
    CleanupAllObjects(false);
    // The class clean-up callbacks and the job scheduler go with the engine's shutdown
    // (RunStaticCleanup).
    PlayerShaderModuleSlot().Get().ReleaseGlobalData();
    PlayerScreenModule& screen = PlayerScreenModuleSlot().Get();
    screen.DestroyRenderTexturePool();
    PlayerGUIModuleSlot().Get().ReleaseGUIManager();
    screen.ReleaseCursorState();
    screen.ReleaseScreenManager();
    // Drops every registered callback, so modules have to register again if the engine is started
    // once more.
    GetGlobalEngineCallbacks() = GlobalEngineCallbacks();
}

// Deletes in stages, from scene objects to managers, so that managers outlive the objects that may
// use them. The keepDontSave flag does not spare game objects: the second pass destroys every one
// that is not persistent, DontSave or not.
void CleanupAllObjects(bool keepDontSave) {
    // 1-2. Scene objects as scripts destroy them, hierarchy included.
    ForEachObject([](Object& object) {
        if (object.IsDerivedFrom(ClassID_GameObject) && !object.IsPersistent() &&
            !IsDontSave(object))
            DestroyObjectHighLevel(&object);
    });
    ForEachObject([](Object& object) {
        if (object.IsDerivedFrom(ClassID_GameObject) && !object.IsPersistent())
            DestroyObjectHighLevel(&object);
    });
    // 3. From here to the end under the persistent manager's lock.
    PersistentManager* persistent = GetPersistentManager();
    // Held up to the Unlock at the end, so a return added in between would leave it locked.
    if (persistent != nullptr)
        persistent->Lock();
    PlayerGUIModuleSlot().Get().DeleteAllTextMeshGenerators();
    PlayerScreenModuleSlot().Get().DestroyAllPooledRenderTextures();
    // 4-5.
    ForEachObject([](Object& object) {
        // DontSave objects and managers wait, so they are still there while the ordinary objects
        // go.
        if (!IsDontSave(object) && !object.IsDerivedFrom(ClassID_GameManager))
            DeleteObjectInternal(&object);
    });
    ForEachObject([keepDontSave](Object& object) {
        if (object.IsDerivedFrom(ClassID_GameManager))
            return;
        const int classID = object.GetClassID();
        // Behaviours, scripts and asset bundles go even when DontSave objects are to be kept.
        if (keepDontSave && IsDontSave(object) && classID != ClassID_FerroxBehaviour &&
            classID != kScriptAssetClassID && classID != kAssetBundleClassID)
            return;
        DeleteObjectInternal(&object);
    });
    // 6. The managers of slots 21 to 1; slot 0 stays.
    for (int slot = kManagerCount - 1; slot >= 1; --slot) {
        Object* manager = GetManagerFromContext(slot);
        if (manager == nullptr)
            continue;
        // Detached from its file before the deletion, while its instance ID can still be read.
        if (persistent != nullptr)
            persistent->MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObjectInternal(manager);
        // Emptied at once, so that later code finds null and not a pointer to a deleted manager.
        SetManagerInContext(slot, nullptr);
    }
    // 7-9.
    ForEachObject([keepDontSave](Object& object) {
        if (!(keepDontSave && IsDontSave(object)))
            DeleteObjectInternal(&object);
    });
    PlayerShaderModuleSlot().Get().UnloadAllMaterialsFromDevice();
    WaitForScreenCaptureThread();
    if (persistent != nullptr)
        persistent->Unlock();
}

int GetRuntimePlatform() {
    return kRuntimePlatform;
}

// Has to be called before InitializeEngineNoGraphics, which reads the list for the boot.
void SetPlayerEngineModules(std::vector<const EngineModule*> modules) {
    g_ExtraModules = std::move(modules);
}

// The player's own module comes first, then the extra ones in the order they were given.
std::vector<const EngineModule*> GetPlayerBootModules() {
    std::vector<const EngineModule*> modules{&PlayerModule()};
    modules.insert(modules.end(), g_ExtraModules.begin(), g_ExtraModules.end());
    return modules;
}

// Lets the start be run again. The runtime flag is left alone, as RunStaticCleanup relies on it,
// and the report request is only forgotten here; PlayerCleanup is what releases it.
void ResetPlayerState() {
    g_Player.pauseState = kPlayerRunning;
    g_Player.hardwareReportRequest = nullptr;
    g_Player.focusNotification = -1;
    g_Player.graphicsInitialized = false;
}
