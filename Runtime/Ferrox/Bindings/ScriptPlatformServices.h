#pragma once
// What the script bindings read from the application layer, which sits above the engine: the
// platform's facts (system language, network reachability, the device's names, identifiers,
// generation and gyroscope, the full-screen movie), its screen manager (requested
// resolution, DPI, full-screen flag, the display surfaces) and its on-screen keyboard. The
// application layer installs its implementations when it starts; without them the facts read as
// unknown and screen requests change nothing. The received notifications and the device token
// are the application's too (ScriptNotifications), and so is the game centre (ScriptGameCenter).

#include "Core/Seams/ScriptingHandles.h"
#include "seams/ServiceSlot.h"

#include <cstdint>
#include <string>
#include <vector>

// The script-side SystemLanguage value of Unknown.
constexpr std::int32_t kUnknownSystemLanguage = 40;

class ScriptPlatformServices {
public:
    virtual ~ScriptPlatformServices() = default;
    // The device's preferred language as a script-side SystemLanguage value.
    virtual std::int32_t GetSystemLanguage() = 0;
    // 0 not reachable, 1 through the carrier's network, 2 through the local network.
    virtual std::int32_t GetInternetReachability() = 0;
    // The system's name and version.
    virtual std::string GetOperatingSystem() = 0;
    virtual std::string GetDeviceUniqueIdentifier() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetDeviceModel() = 0;
    virtual bool SupportsGyroscope() = 0;
    // The script-side iPhoneGeneration value (0 unknown).
    virtual std::int32_t GetDeviceGeneration() = 0;
    virtual std::string GetAdvertisingIdentifier() = 0;
    // Plays the movie at a path of the application, or at a URL when the path holds "://",
    // over a background of colour bytes (r, g, b, a). Control mode: 0 full, 1 minimal,
    // 2 cancelled by a touch, 3 hidden; scaling mode: 0 none, 1 fit, 2 fill, 3 stretch.
    virtual void PlayFullScreenMovie(const std::string& path, const std::uint8_t color[4],
                                     int controlMode, int scalingMode) = 0;
    // Asks the system to open the URL (the application decides which schemes it opens).
    virtual void OpenURL(const std::string& url) = 0;
};

class NullScriptPlatformServices : public ScriptPlatformServices {
public:
    std::int32_t GetSystemLanguage() override { return kUnknownSystemLanguage; }
    std::int32_t GetInternetReachability() override { return 0; }
    std::string GetOperatingSystem() override { return std::string(); }
    std::string GetDeviceUniqueIdentifier() override { return std::string(); }
    std::string GetDeviceName() override { return std::string(); }
    std::string GetDeviceModel() override { return std::string(); }
    bool SupportsGyroscope() override { return false; }
    std::int32_t GetDeviceGeneration() override { return 0; }
    std::string GetAdvertisingIdentifier() override { return std::string(); }
    void PlayFullScreenMovie(const std::string&, const std::uint8_t[4], int, int) override {}
    void OpenURL(const std::string&) override {}
};

ServiceSlot<ScriptPlatformServices>& ScriptPlatformServicesSlot();

class ScriptScreenManager {
public:
    virtual ~ScriptScreenManager() = default;
    virtual void SetRequestedResolution(int width, int height, int fullScreen,
                                        int preferredRefreshRate) = 0;
    virtual float GetDPI() = 0;
    virtual bool GetIsFullscreen() = 0;
    // Stores the requested flag; applied with the next resolution change.
    virtual void SetFullscreen(bool fullScreen) = 0;
    // The surface of a display (the native screen handle a script Display holds), created
    // when missing: its size, and its colour and depth buffer handles.
    virtual void GetDisplaySurfaceSize(void* display, int& width, int& height) = 0;
    virtual void GetDisplayRenderingBuffers(void* display, void*& colorBuffer,
                                            void*& depthBuffer) = 0;
    virtual void SetDisplayRenderingResolution(void* display, int width, int height) = 0;
    virtual void ActivateDisplay(void* display) = 0;
};

class NullScriptScreenManager : public ScriptScreenManager {
public:
    void SetRequestedResolution(int, int, int, int) override {}
    float GetDPI() override { return 0.0f; }
    bool GetIsFullscreen() override { return false; }
    void SetFullscreen(bool) override {}
    void GetDisplaySurfaceSize(void*, int& width, int& height) override { width = height = 0; }
    void GetDisplayRenderingBuffers(void*, void*& colorBuffer, void*& depthBuffer) override {
        colorBuffer = depthBuffer = nullptr;
    }
    void SetDisplayRenderingResolution(void*, int, int) override {}
    void ActivateDisplay(void*) override {}
};

ServiceSlot<ScriptScreenManager>& ScriptScreenManagerSlot();

// The script RenderBuffer value the display calls fill (only the buffer handle is written).
struct ScriptRenderBuffer {
    std::int32_t renderTextureInstanceID;
    void* bufferPtr;
};

// The script keyboard constructor's arguments record, as the script side lays it out.
struct KeyboardArguments {
    std::uint32_t keyboardType;
    std::uint32_t autocorrection;
    std::uint32_t multiline;
    std::uint32_t secure;
    std::uint32_t alert;
};

// The process's one on-screen keyboard.
class ScriptOnScreenKeyboard {
public:
    virtual ~ScriptOnScreenKeyboard() = default;
    // Opens the keyboard: layout (the script TouchScreenKeyboardType), the four switches, the
    // initial text and the placeholder text.
    virtual void Show(int keyboardType, bool autocorrection, bool multiline, bool secure,
                      bool alert, const std::string& text, const std::string& placeholder) = 0;
    virtual void Hide() = 0;
    virtual std::string GetText() = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool IsActive() = 0;
    virtual bool IsDone() = 0;
    virtual bool WasCanceled() = 0;
    // Hides or shows the input field above the keyboard.
    virtual void SetInputHidden(bool hidden) = 0;
};

class NullScriptOnScreenKeyboard : public ScriptOnScreenKeyboard {
public:
    void Show(int, bool, bool, bool, bool, const std::string&, const std::string&) override {}
    void Hide() override {}
    std::string GetText() override { return std::string(); }
    void SetText(const std::string&) override {}
    bool IsActive() override { return false; }
    bool IsDone() override { return false; }
    bool WasCanceled() override { return false; }
    void SetInputHidden(bool) override {}
};

ServiceSlot<ScriptOnScreenKeyboard>& ScriptOnScreenKeyboardSlot();

// The application's notifications for scripts: local-notification records (a script
// LocalNotification's handle: made empty by its constructor or copied from a received one),
// received remote-notification records (copies), the received lists and the push device
// token. Handles are the application's; each belongs to the one script object holding it and
// is freed through the matching release call. A null handle holds nothing.
class ScriptNotifications {
public:
    virtual ~ScriptNotifications() = default;

    // A new, empty local notification (null when the platform has none).
    virtual void* CreateLocalNotification() = 0;
    virtual void ReleaseLocalNotification(void* local) = 0;
    // False when the notification has no such text (scripts read null).
    virtual bool GetLocalAlertBody(void* local, std::string& text) = 0;
    virtual bool GetLocalSoundName(void* local, std::string& text) = 0;
    virtual std::int32_t GetLocalBadgeNumber(void* local) = 0;
    // A new script Hashtable of the user information (the caller owns one count); an unset
    // user information gives an empty table.
    virtual ScriptingObjectPtr GetLocalUserInfo(void* local) = 0;
    // From a script IDictionary (null: no user information).
    virtual void SetLocalUserInfo(void* local, ScriptingObjectPtr dictionary) = 0;
    virtual void ScheduleLocalNotification(void* local) = 0;
    virtual std::int32_t GetLocalNotificationCount() = 0;
    // A new handle holding a copy of the received item (the list keeps its own).
    virtual void* CopyLocalNotification(std::int32_t index) = 0;
    virtual void ClearLocalNotifications() = 0;

    virtual std::string GetRemoteAlertBody(void* remote) = 0;
    virtual std::string GetRemoteSoundName(void* remote) = 0;
    virtual std::int32_t GetRemoteBadgeNumber(void* remote) = 0;
    // A new script Hashtable (the caller owns one count), empty without user information.
    virtual ScriptingObjectPtr GetRemoteUserInfo(void* remote) = 0;
    virtual void DestroyRemoteNotification(void* remote) = 0;
    virtual std::int32_t GetRemoteNotificationCount() = 0;
    virtual void* CopyRemoteNotification(std::int32_t index) = 0;
    virtual void ClearRemoteNotifications() = 0;

    // False before a token has arrived.
    virtual bool GetDeviceToken(std::string& bytes) = 0;
};

class NullScriptNotifications : public ScriptNotifications {
public:
    void* CreateLocalNotification() override { return nullptr; }
    void ReleaseLocalNotification(void*) override {}
    bool GetLocalAlertBody(void*, std::string&) override { return false; }
    bool GetLocalSoundName(void*, std::string&) override { return false; }
    std::int32_t GetLocalBadgeNumber(void*) override { return 0; }
    ScriptingObjectPtr GetLocalUserInfo(void*) override { return nullptr; }
    void SetLocalUserInfo(void*, ScriptingObjectPtr) override {}
    void ScheduleLocalNotification(void*) override {}
    std::int32_t GetLocalNotificationCount() override { return 0; }
    void* CopyLocalNotification(std::int32_t) override { return nullptr; }
    void ClearLocalNotifications() override {}
    std::string GetRemoteAlertBody(void*) override { return std::string(); }
    std::string GetRemoteSoundName(void*) override { return std::string(); }
    std::int32_t GetRemoteBadgeNumber(void*) override { return 0; }
    ScriptingObjectPtr GetRemoteUserInfo(void*) override { return nullptr; }
    void DestroyRemoteNotification(void*) override {}
    std::int32_t GetRemoteNotificationCount() override { return 0; }
    void* CopyRemoteNotification(std::int32_t) override { return nullptr; }
    void ClearRemoteNotifications() override {}
    bool GetDeviceToken(std::string&) override { return false; }
};

ServiceSlot<ScriptNotifications>& ScriptNotificationsSlot();

// The application's game centre for the social platform's bodies. Results reach scripts later,
// as calls of GameCenterPlatform's static methods (and of the owning GcLeaderboard's methods);
// never as return values here. Leaderboard handles belong to one script GcLeaderboard each
// (its m_InternalLeaderboard) and are freed by DisposeLeaderboard.
class ScriptGameCenter {
public:
    virtual ~ScriptGameCenter() = default;
    virtual void Authenticate() = 0;
    virtual bool IsAuthenticated() = 0;
    virtual std::string GetLocalUserName() = 0;
    virtual std::string GetLocalUserID() = 0;
    virtual bool IsLocalUserUnderage() = 0;
    // The local player's photo as a script texture (borrowed; null when there is none).
    virtual ScriptingObjectPtr GetLocalUserImage() = 0;
    virtual void LoadFriends() = 0;
    virtual void LoadUsers(const std::vector<std::string>& userIDs) = 0;
    virtual void LoadAchievementDescriptions() = 0;
    virtual void LoadAchievements() = 0;
    virtual void ReportProgress(const std::string& identifier, double percent) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& category) = 0;
    virtual void LoadScores(const std::string& category) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ResetAllAchievements() = 0;
    virtual void ShowDefaultAchievementBanner(bool show) = 0;
    virtual void ShowSpecificLeaderboardUI(const std::string& category, int timeScope) = 0;
    // A new handle whose query loads at once; its results go to the owner.
    virtual void* LoadLeaderboardScores(ScriptingObjectPtr owner, const std::string& category,
                                        int from, int count, int playerScope, int timeScope) = 0;
    virtual void* LoadLeaderboardScoresOfUsers(ScriptingObjectPtr owner,
                                               const std::string& category, int timeScope,
                                               const std::vector<std::string>& userIDs) = 0;
    virtual bool IsLeaderboardLoading(void* leaderboard) = 0;
    // Nothing for null.
    virtual void DisposeLeaderboard(void* leaderboard) = 0;
};

// Without a game centre: never authenticated, empty texts, no answers.
class NullScriptGameCenter : public ScriptGameCenter {
public:
    void Authenticate() override {}
    bool IsAuthenticated() override { return false; }
    std::string GetLocalUserName() override { return std::string(); }
    std::string GetLocalUserID() override { return std::string(); }
    bool IsLocalUserUnderage() override { return false; }
    ScriptingObjectPtr GetLocalUserImage() override { return nullptr; }
    void LoadFriends() override {}
    void LoadUsers(const std::vector<std::string>&) override {}
    void LoadAchievementDescriptions() override {}
    void LoadAchievements() override {}
    void ReportProgress(const std::string&, double) override {}
    void ReportScore(std::int64_t, const std::string&) override {}
    void LoadScores(const std::string&) override {}
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
    void ResetAllAchievements() override {}
    void ShowDefaultAchievementBanner(bool) override {}
    void ShowSpecificLeaderboardUI(const std::string&, int) override {}
    void* LoadLeaderboardScores(ScriptingObjectPtr, const std::string&, int, int, int,
                                int) override {
        return nullptr;
    }
    void* LoadLeaderboardScoresOfUsers(ScriptingObjectPtr, const std::string&, int,
                                       const std::vector<std::string>&) override {
        return nullptr;
    }
    bool IsLeaderboardLoading(void*) override { return false; }
    void DisposeLeaderboard(void*) override {}
};

ServiceSlot<ScriptGameCenter>& ScriptGameCenterSlot();
