/*
 * Implements the services that scripts reach through slots, mostly by passing each call on to the
 * application layer's own functions. InstallApplicationScriptServices puts five objects of this
 * file into their slots and UninstallApplicationScriptServices empties the slots again.
 * Notifications and leaderboards cross the border as untyped handles: a create, copy or load call
 * makes one, the script side holds it, and the matching release, destroy or dispose call ends it.
 * Displays are handles too, but these are looked up as a screen index at each use.
 */
#include "Classes/ScriptServices.h"

#include "Classes/DeviceFacts.h"
#include "Classes/DeviceInput.h"
#include "Classes/FullScreenMovie.h"
#include "Classes/GameCenter.h"
#include "Classes/Notifications.h"
#include "Classes/Ondra/DisplayManager.h"
#include "Classes/PlatformServices.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/ViewHandling.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingExceptions.h"
#include "RenderTextures/ScreenManager.h"
#include "Textures/Texture2D.h"

#include <limits>

namespace {

// The slots receive the addresses of these objects, so they have static storage and outlast any
// install and uninstall.
ApplicationScriptPlatformServices g_ScriptPlatform;
ApplicationScriptScreenManager g_ScriptScreen;
ApplicationScriptKeyboard g_ScriptKeyboard;
ApplicationScriptNotifications g_ScriptNotifications;
ApplicationScriptGameCenter g_ScriptGameCenter;

// The cast is unchecked: the handle must come from CreateLocalNotification or
// CopyLocalNotification. A remote handle passed here would be read as the wrong type. Null stays
// null.
LocalNotificationRecord* Local(void* handle) {
    return static_cast<LocalNotificationRecord*>(handle);
}
RemoteNotificationData* Remote(void* handle) {
    return static_cast<RemoteNotificationData*>(handle);
}

// Script counts are signed 32-bit numbers. A size of 2147483648 would turn negative in a plain
// cast, so it is held at 2147483647.
int32_t CountOf(size_t size) {
    return size > size_t(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                              : static_cast<int32_t>(size);
}

} // namespace

// ---- platform facts ----

std::int32_t ApplicationScriptPlatformServices::GetSystemLanguage() {
    // The answer is cached by DetectSystemLanguage, so scripts see the same language throughout
    // until ResetPlatformServices runs.
    return DetectSystemLanguage();
}
std::int32_t ApplicationScriptPlatformServices::GetInternetReachability() {
    // The leading :: selects the free function. Without it the name would find this method, which
    // would call itself without end. The same holds for the other calls written this way.
    return ::GetInternetReachability();
}
std::string ApplicationScriptPlatformServices::GetOperatingSystem() {
    return GetOperatingSystemText();
}
std::string ApplicationScriptPlatformServices::GetDeviceUniqueIdentifier() {
    return ::GetDeviceUniqueIdentifier();
}
std::string ApplicationScriptPlatformServices::GetDeviceName() {
    return ::GetDeviceName();
}
std::string ApplicationScriptPlatformServices::GetDeviceModel() {
    return ::GetDeviceModel();
}
bool ApplicationScriptPlatformServices::SupportsGyroscope() {
    return ::SupportsGyroscope();
}
std::int32_t ApplicationScriptPlatformServices::GetDeviceGeneration() {
    return ::GetDeviceGeneration();
}
std::string ApplicationScriptPlatformServices::GetAdvertisingIdentifier() {
    return ::GetAdvertisingIdentifier();
}
// The array parameter is really a pointer, so the compiler does not check its length; the caller
// must supply four bytes.
void ApplicationScriptPlatformServices::PlayFullScreenMovie(const std::string& path,
                                                            const std::uint8_t color[4],
                                                            int controlMode, int scalingMode) {
    PlayFullScreenMovieEntry(path.c_str(), color, controlMode, scalingMode);
}
void ApplicationScriptPlatformServices::OpenURL(const std::string& url) {
    ::OpenURL(url.c_str());
}

// ---- screen and displays ----

// Scripts' resolution and full-screen requests go to the engine's screen manager, whose
// pending requests the player loop applies once a frame.
void ApplicationScriptScreenManager::SetRequestedResolution(int width, int height, int fullScreen,
                                                            int preferredRefreshRate) {
    // Scripts send fullScreen as a number, and any value other than 0 means true.
    GetScreenManager().RequestResolution(width, height, fullScreen != 0, preferredRefreshRate);
}
float ApplicationScriptScreenManager::GetDPI() {
    return GetScreenManagerIPhone().GetDPI();
}
bool ApplicationScriptScreenManager::GetIsFullscreen() {
    return GetScreenManagerIPhone().GetIsFullscreen();
}
void ApplicationScriptScreenManager::SetFullscreen(bool fullScreen) {
    GetScreenManager().SetFullscreen(fullScreen);
}
void ApplicationScriptScreenManager::GetDisplaySurfaceSize(void* display, int& width, int& height) {
    // Both sizes are set before the lookup, so an unknown display reports 0 by 0 and not whatever
    // the caller's variables held.
    width = height = 0;
    const int screen = OndraScreenForHandle(display);
    // Index 0 is a valid screen; only a negative index means that the handle matches none.
    if (screen >= 0)
        OndraGetDisplaySystemSize(screen, width, height);
}
void ApplicationScriptScreenManager::GetDisplayRenderingBuffers(void* display, void*& colorBuffer,
                                                                void*& depthBuffer) {
    // Cleared first for the same reason as the sizes: an unknown display yields two null buffers.
    colorBuffer = depthBuffer = nullptr;
    const int screen = OndraScreenForHandle(display);
    if (screen >= 0)
        OndraGetDisplayRenderingBuffers(screen, colorBuffer, depthBuffer);
}
void ApplicationScriptScreenManager::SetDisplayRenderingResolution(void* display, int width,
                                                                   int height) {
    const int screen = OndraScreenForHandle(display);
    // A request for an unknown display is dropped without an error to the script.
    if (screen >= 0)
        OndraSetDisplayRenderingResolution(screen, width, height);
}
void ApplicationScriptScreenManager::ActivateDisplay(void* display) {
    const int screen = OndraScreenForHandle(display);
    if (screen >= 0)
        ::ActivateDisplay(screen);
}

// ---- keyboard ----

void ApplicationScriptKeyboard::Show(int keyboardType, bool autocorrection, bool multiline,
                                     bool secure, bool alert, const std::string& text,
                                     const std::string& placeholder) {
    // Four flags of the same type stand side by side, so the compiler would not notice two of them
    // swapped. Keep their order equal to that of OndraKeyboardShow.
    OndraKeyboardShow(keyboardType, autocorrection, multiline, secure, alert, text.c_str(),
                      placeholder.c_str());
}
void ApplicationScriptKeyboard::Hide() {
    OndraKeyboardHide();
}
std::string ApplicationScriptKeyboard::GetText() {
    return OndraKeyboardGetText();
}
void ApplicationScriptKeyboard::SetText(const std::string& text) {
    // Passed as a C string, so text after an embedded zero character is not seen by a reader that
    // stops at the terminator.
    OndraKeyboardSetText(text.c_str());
}
bool ApplicationScriptKeyboard::IsActive() {
    return OndraKeyboardIsActive();
}
bool ApplicationScriptKeyboard::IsDone() {
    return OndraKeyboardIsDone();
}
bool ApplicationScriptKeyboard::WasCanceled() {
    return OndraKeyboardWasCanceled();
}
void ApplicationScriptKeyboard::SetInputHidden(bool hidden) {
    OndraKeyboardSetInputHidden(hidden);
}

// ---- notifications ----

void* ApplicationScriptNotifications::CreateLocalNotification() {
    // The caller owns the record and must give it back through ReleaseLocalNotification; nothing
    // here keeps a list of them.
    return new LocalNotificationRecord;
}
void ApplicationScriptNotifications::ReleaseLocalNotification(void* local) {
    // The cast back to the record type is what lets its destructor run and free its strings. Null
    // is allowed, as deleting null does nothing.
    delete Local(local);
}
bool ApplicationScriptNotifications::GetLocalAlertBody(void* local, std::string& text) {
    // False means that there is no body, which is different from an empty one. In that case text
    // is left as the caller had it.
    if (local == nullptr || !Local(local)->hasAlertBody)
        return false;
    text = Local(local)->alertBody;
    return true;
}
bool ApplicationScriptNotifications::GetLocalSoundName(void* local, std::string& text) {
    // Follows the same rule as the alert body: a missing sound name gives false, an empty one
    // gives true.
    if (local == nullptr || !Local(local)->hasSoundName)
        return false;
    text = Local(local)->soundName;
    return true;
}
std::int32_t ApplicationScriptNotifications::GetLocalBadgeNumber(void* local) {
    // A badge of 0 and a null handle look the same to the caller.
    return local != nullptr ? Local(local)->badge : 0;
}
ScriptingObjectPtr ApplicationScriptNotifications::GetLocalUserInfo(void* local) {
    // The stored table is converted anew at each call; only a null handle skips the conversion.
    return local != nullptr ? ConvertNativeObjectToScript(Local(local)->userInfo) : nullptr;
}
// Replaces the user information as a whole. The script table is converted into a local value
// first, and the record is written only after the checks, so a refused table cannot leave it half
// changed.
void ApplicationScriptNotifications::SetLocalUserInfo(void* local, ScriptingObjectPtr dictionary) {
    if (local == nullptr)
        return;
    // Counts the entries that could not be converted. One bad entry among ten is enough to refuse
    // the table. The refusal depends on RaiseEngineException not returning, since the assignment
    // follows it directly.
    int skipped = 0;
    PlatformValue converted = ConvertScriptObjectToNative(dictionary, &skipped);
    // A key that is no string or a value the platform cannot hold refuses the whole table;
    // the notification keeps what it had.
    if (skipped != 0 || converted.kind == PlatformValue::kUnsupported)
        RaiseEngineException("%s", "Invalid key/value type.");
    // Null leaves the notification without user information.
    Local(local)->userInfo = converted.kind == PlatformValue::kDictionary
                                 ? std::move(converted)
                                 : PlatformValue::Dictionary();
}
void ApplicationScriptNotifications::ScheduleLocalNotification(void* local) {
    // The record is lent to the scheduler by reference and not deleted here: the script side still
    // owns the handle and has to release it.
    if (local != nullptr)
        ScheduleLocalNotificationRecord(*Local(local));
}
std::int32_t ApplicationScriptNotifications::GetLocalNotificationCount() {
    return CountOf(ReceivedLocalNotifications().size());
}
void* ApplicationScriptNotifications::CopyLocalNotification(std::int32_t index) {
    const auto& received = ReceivedLocalNotifications();
    // With three notifications received, 0 to 2 are accepted, while 3 and -1 give null. The sign
    // is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || size_t(index) >= received.size())
        return nullptr;
    // The received entry holds plain fields, so a record is built from them. It is a separate
    // object that the caller must release, and its handle stays valid after
    // ClearLocalNotifications.
    return new LocalNotificationRecord(LocalNotificationFromFields(received[size_t(index)]));
}
void ApplicationScriptNotifications::ClearLocalNotifications() {
    ClearReceivedLocalNotifications();
}
std::string ApplicationScriptNotifications::GetRemoteAlertBody(void* remote) {
    // Unlike the local getter, this one cannot report a missing body apart from an empty one: a
    // null handle also gives an empty string.
    return remote != nullptr ? Remote(remote)->alertBody : std::string();
}
std::string ApplicationScriptNotifications::GetRemoteSoundName(void* remote) {
    return remote != nullptr ? Remote(remote)->soundName : std::string();
}
std::int32_t ApplicationScriptNotifications::GetRemoteBadgeNumber(void* remote) {
    return remote != nullptr ? Remote(remote)->badge : 0;
}
ScriptingObjectPtr ApplicationScriptNotifications::GetRemoteUserInfo(void* remote) {
    // A null result is kept for a null handle, so scripts can tell it from a notification without
    // user information.
    if (remote == nullptr)
        return nullptr;
    // Without user information the table is empty, not null.
    return ConvertNativeObjectToScript(Remote(remote)->hasUserInfo ? Remote(remote)->userInfo
                                                                   : PlatformValue::Dictionary());
}
void ApplicationScriptNotifications::DestroyRemoteNotification(void* remote) {
    // Ends a handle made by CopyRemoteNotification; local handles have their own release call
    // because the types differ. Null does nothing.
    delete Remote(remote);
}
std::int32_t ApplicationScriptNotifications::GetRemoteNotificationCount() {
    return CountOf(ReceivedRemoteNotifications().size());
}
void* ApplicationScriptNotifications::CopyRemoteNotification(std::int32_t index) {
    const auto& received = ReceivedRemoteNotifications();
    if (index < 0 || size_t(index) >= received.size())
        return nullptr;
    // Unlike the local list, this one already holds the handle's type, so a plain copy is enough.
    // The caller owns it, and clearing the list does not end it.
    return new RemoteNotificationData(received[size_t(index)]);
}
void ApplicationScriptNotifications::ClearRemoteNotifications() {
    ClearReceivedRemoteNotifications();
}
bool ApplicationScriptNotifications::GetDeviceToken(std::string& bytes) {
    // The output is overwritten in either case. An empty token means that none is available and
    // gives false.
    bytes = RemoteNotificationDeviceToken();
    return !bytes.empty();
}

// ---- game centre ----

void ApplicationScriptGameCenter::Authenticate() {
    // The GameCenter qualifier matters in the same way as :: above: the bare name would call this
    // method again.
    GameCenter::Authenticate();
}
bool ApplicationScriptGameCenter::IsAuthenticated() {
    return GameCenter::IsAuthenticated();
}
std::string ApplicationScriptGameCenter::GetLocalUserName() {
    return GameCenter::GetLocalUserName();
}
std::string ApplicationScriptGameCenter::GetLocalUserID() {
    return GameCenter::GetLocalUserID();
}
bool ApplicationScriptGameCenter::IsLocalUserUnderage() {
    return GameCenter::IsLocalUserUnderage();
}
ScriptingObjectPtr ApplicationScriptGameCenter::GetLocalUserImage() {
    Texture2D* image = GameCenter::GetLocalUserImage();
    // Without an image the script gets null, and the wrapper lookup is not made for a null
    // texture.
    return image != nullptr ? GetScriptingWrapperForObject(image) : nullptr;
}
void ApplicationScriptGameCenter::LoadFriends() {
    // This call returns nothing, neither a result nor a failure. The leaderboard loads further
    // down differ: they give a handle that can be asked about its progress.
    GameCenter::LoadFriends();
}
void ApplicationScriptGameCenter::LoadUsers(const std::vector<std::string>& userIDs) {
    GameCenter::LoadUsers(userIDs);
}
void ApplicationScriptGameCenter::LoadAchievementDescriptions() {
    GameCenter::LoadAchievementDescriptions();
}
void ApplicationScriptGameCenter::LoadAchievements() {
    GameCenter::LoadAchievements();
}
void ApplicationScriptGameCenter::ReportProgress(const std::string& identifier, double percent) {
    GameCenter::ReportProgress(identifier, percent);
}
void ApplicationScriptGameCenter::ReportScore(std::int64_t score, const std::string& category) {
    GameCenter::ReportScore(score, category);
}
void ApplicationScriptGameCenter::LoadScores(const std::string& category) {
    GameCenter::LoadScores(category);
}
void ApplicationScriptGameCenter::ShowAchievementsUI() {
    GameCenter::ShowAchievementsUI();
}
void ApplicationScriptGameCenter::ShowLeaderboardUI() {
    GameCenter::ShowLeaderboardUI();
}
void ApplicationScriptGameCenter::ResetAllAchievements() {
    GameCenter::ResetAllAchievements();
}
void ApplicationScriptGameCenter::ShowDefaultAchievementBanner(bool show) {
    GameCenter::ShowDefaultAchievementBanner(show);
}
void ApplicationScriptGameCenter::ShowSpecificLeaderboardUI(const std::string& category,
                                                            int timeScope) {
    GameCenter::ShowSpecificLeaderboardUI(category, timeScope);
}
void* ApplicationScriptGameCenter::LoadLeaderboardScores(ScriptingObjectPtr owner,
                                                         const std::string& category, int from,
                                                         int count, int playerScope,
                                                         int timeScope) {
    // The order of the numbers changes on the way: this method takes from, count, playerScope,
    // timeScope, while CreateNative takes timeScope, playerScope, from, count. All are ints, so a
    // mix-up would still compile. For example 1, 10, 0, 2 is passed on as 2, 0, 1, 10.
    GameCenterLeaderboard* leaderboard =
        GameCenterLeaderboard::CreateNative(owner, category, timeScope, playerScope, from, count);
    // Loading starts before the handle is returned. The script side then asks IsLeaderboardLoading
    // and ends the handle with DisposeLeaderboard.
    leaderboard->LoadScores();
    return leaderboard;
}
void* ApplicationScriptGameCenter::LoadLeaderboardScoresOfUsers(
    ScriptingObjectPtr owner, const std::string& category, int timeScope,
    const std::vector<std::string>& userIDs) {
    // The list of users takes the place of the player scope and the range, so neither is passed
    // here.
    GameCenterLeaderboard* leaderboard =
        GameCenterLeaderboard::CreateNativeWithPlayers(owner, category, timeScope, userIDs);
    leaderboard->LoadScores();
    return leaderboard;
}
bool ApplicationScriptGameCenter::IsLeaderboardLoading(void* leaderboard) {
    // Null answers false, the same as a finished load; the test comes first so that IsLoading is
    // not called on null.
    return leaderboard != nullptr && static_cast<GameCenterLeaderboard*>(leaderboard)->IsLoading();
}
void ApplicationScriptGameCenter::DisposeLeaderboard(void* leaderboard) {
    // Goes through the class's own Dispose and is not deleted here as the notification handles
    // are.
    GameCenterLeaderboard::Dispose(static_cast<GameCenterLeaderboard*>(leaderboard));
}

// Has to run before scripts use these services. Each slot filled here needs its Reset in
// UninstallApplicationScriptServices, so a new service takes a line in both.
void InstallApplicationScriptServices() {
    ScriptPlatformServicesSlot().Install(&g_ScriptPlatform);
    ScriptScreenManagerSlot().Install(&g_ScriptScreen);
    ScriptOnScreenKeyboardSlot().Install(&g_ScriptKeyboard);
    ScriptNotificationsSlot().Install(&g_ScriptNotifications);
    ScriptGameCenterSlot().Install(&g_ScriptGameCenter);
}

// Empties the slots only. The objects are not destroyed, so a later install can use them again.
void UninstallApplicationScriptServices() {
    ScriptPlatformServicesSlot().Reset();
    ScriptScreenManagerSlot().Reset();
    ScriptOnScreenKeyboardSlot().Reset();
    ScriptNotificationsSlot().Reset();
    ScriptGameCenterSlot().Reset();
}
