// What the application layer gives the script bindings through their slots: the platform's
// facts (language, reachability, device names and identifiers, generation, gyroscope, the
// full-screen movie, URL opening), its screen manager and displays, the on-screen keyboard and
// the notifications (local-notification records, the received lists, the device token) and the
// game centre.
// ApplicationModule installs them with the player's services.
#pragma once

#include "Ferrox/Bindings/ScriptPlatformServices.h"

// Declares no fields of its own, so whatever state the answers rest on lives outside the object.
// Every method carries override, so a signature that drifts from ScriptPlatformServices stops
// compiling instead of quietly adding a second method.
class ApplicationScriptPlatformServices final : public ScriptPlatformServices {
public:
    std::int32_t GetSystemLanguage() override;
    std::int32_t GetInternetReachability() override;
    std::string GetOperatingSystem() override;
    std::string GetDeviceUniqueIdentifier() override;
    std::string GetDeviceName() override;
    std::string GetDeviceModel() override;
    bool SupportsGyroscope() override;
    std::int32_t GetDeviceGeneration() override;
    std::string GetAdvertisingIdentifier() override;
    // The color parameter is a plain pointer by the language's rules: the 4 is not enforced and
    // sizeof would give a pointer's size. The caller has to pass at least four readable bytes.
    void PlayFullScreenMovie(const std::string& path, const std::uint8_t color[4], int controlMode,
                             int scalingMode) override;
    void OpenURL(const std::string& url) override;
};

// Displays are named by the handles of OndraScreenHandle (DisplayManager.h).
class ApplicationScriptScreenManager final : public ScriptScreenManager {
public:
    // fullScreen is an int here, while SetFullscreen and GetIsFullscreen deal in bool. Narrowing
    // it to bool would merge all nonzero values.
    void SetRequestedResolution(int width, int height, int fullScreen,
                                int preferredRefreshRate) override;
    float GetDPI() override;
    bool GetIsFullscreen() override;
    void SetFullscreen(bool fullScreen) override;
    // The size comes back only through the two references; there is no return value that could
    // report a failed lookup.
    void GetDisplaySurfaceSize(void* display, int& width, int& height) override;
    // Both results are references to untyped pointers, so the call can replace the caller's
    // pointers, and swapping colour and depth by mistake still compiles.
    void GetDisplayRenderingBuffers(void* display, void*& colorBuffer, void*& depthBuffer) override;
    void SetDisplayRenderingResolution(void* display, int width, int height) override;
    void ActivateDisplay(void* display) override;
};

// Progress is polled through IsActive, IsDone and WasCanceled, which are not exclusive states: in
// KeyboardDelegate a cancelled input is also done.
class ApplicationScriptKeyboard final : public ScriptOnScreenKeyboard {
public:
    // Text and placeholder are counted strings here but zero-terminated ones in OndraKeyboardShow,
    // so a text handed on through c_str() ends at its first embedded zero.
    void Show(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& text, const std::string& placeholder) override;
    void Hide() override;
    std::string GetText() override;
    void SetText(const std::string& text) override;
    bool IsActive() override;
    bool IsDone() override;
    bool WasCanceled() override;
    void SetInputHidden(bool hidden) override;
};

// Local handles are LocalNotificationRecord cells, remote handles RemoteNotificationData
// copies (Classes/Notifications.h).
class ApplicationScriptNotifications final : public ScriptNotifications {
public:
    // Local and remote handles are both void*, so the compiler cannot catch one passed to the
    // other's methods. ReleaseLocalNotification goes with local handles, DestroyRemoteNotification
    // with remote ones.
    void* CreateLocalNotification() override;
    void ReleaseLocalNotification(void* local) override;
    // The bool is separate from the text, which leaves room to tell a missing body from an empty
    // one. GetRemoteAlertBody has only its string and cannot make that distinction.
    bool GetLocalAlertBody(void* local, std::string& text) override;
    bool GetLocalSoundName(void* local, std::string& text) override;
    std::int32_t GetLocalBadgeNumber(void* local) override;
    ScriptingObjectPtr GetLocalUserInfo(void* local) override;
    void SetLocalUserInfo(void* local, ScriptingObjectPtr dictionary) override;
    void ScheduleLocalNotification(void* local) override;
    std::int32_t GetLocalNotificationCount() override;
    // The index belongs with GetLocalNotificationCount. A ClearLocalNotifications between the two
    // calls makes the earlier count stale.
    void* CopyLocalNotification(std::int32_t index) override;
    void ClearLocalNotifications() override;
    std::string GetRemoteAlertBody(void* remote) override;
    std::string GetRemoteSoundName(void* remote) override;
    std::int32_t GetRemoteBadgeNumber(void* remote) override;
    ScriptingObjectPtr GetRemoteUserInfo(void* remote) override;
    void DestroyRemoteNotification(void* remote) override;
    std::int32_t GetRemoteNotificationCount() override;
    void* CopyRemoteNotification(std::int32_t index) override;
    void ClearRemoteNotifications() override;
    // The token is raw bytes in a string, so take its length from size(); a zero byte would cut it
    // short if it were read as C text.
    bool GetDeviceToken(std::string& bytes) override;
};

// The game-centre bridge (Classes/GameCenter.h); leaderboard handles are GameCenterLeaderboard
// records.
class ApplicationScriptGameCenter final : public ScriptGameCenter {
public:
    void Authenticate() override;
    bool IsAuthenticated() override;
    std::string GetLocalUserName() override;
    std::string GetLocalUserID() override;
    bool IsLocalUserUnderage() override;
    ScriptingObjectPtr GetLocalUserImage() override;
    void LoadFriends() override;
    void LoadUsers(const std::vector<std::string>& userIDs) override;
    void LoadAchievementDescriptions() override;
    void LoadAchievements() override;
    void ReportProgress(const std::string& identifier, double percent) override;
    void ReportScore(std::int64_t score, const std::string& category) override;
    void LoadScores(const std::string& category) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void ResetAllAchievements() override;
    void ShowDefaultAchievementBanner(bool show) override;
    void ShowSpecificLeaderboardUI(const std::string& category, int timeScope) override;
    // The returned pointer is the handle that IsLeaderboardLoading and DisposeLeaderboard take, so
    // the caller must keep it. The four ints in a row can be swapped without a compile error;
    // their order is from, count, playerScope, timeScope.
    void* LoadLeaderboardScores(ScriptingObjectPtr owner, const std::string& category, int from,
                                int count, int playerScope, int timeScope) override;
    // The users are named outright, so there is no range or player scope, and timeScope comes
    // before the list.
    void* LoadLeaderboardScoresOfUsers(ScriptingObjectPtr owner, const std::string& category,
                                       int timeScope,
                                       const std::vector<std::string>& userIDs) override;
    bool IsLeaderboardLoading(void* leaderboard) override;
    void DisposeLeaderboard(void* leaderboard) override;
};

// Installs the five into their slots, and takes them out.
void InstallApplicationScriptServices();
void UninstallApplicationScriptServices();
