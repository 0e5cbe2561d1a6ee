// The game-centre bridge: the script-side social platform's operations over the platform's
// game-centre service, whose asynchronous answers become calls of the script class
// GameCenterPlatform's static methods, at once or through a queue delivered one entry per
// frame on the main thread.
#pragma once

#include "Core/Memory/MemoryLabels.h"
#include "Core/Seams/ScriptingHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture2D;

struct GcUserProfileData {
    std::string userName, userID;
    int32_t isFriend = 0;
    Texture2D* image = nullptr; // a placeholder below system 5.0, else none
};
struct GcAchievementDescriptionData {
    std::string identifier, title, achievedDescription, unachievedDescription;
    int32_t hidden = 0, points = 0;
};
struct GcAchievementData {
    std::string identifier;
    double percentCompleted = 0.0;
    int32_t completed = 0, hidden = 0, lastReportedDate = 0;
};
struct GcScoreData {
    std::string category;
    int32_t valueLow = 0, valueHigh = 0, date = 0;
    std::string formattedValue, playerID;
    int32_t rank = 0;
};

// The script side the bridge calls (the static methods of GameCenterPlatform by name).
class GameCenterScripts {
public:
    virtual ~GameCenterScripts() = default;
    static constexpr int32_t kNoArgument = -1000;
    // A method with one int32 argument, or none for kNoArgument.
    virtual void Call(const char* method, int32_t value);
    virtual void SetUser(const char* method, const GcUserProfileData& user, int32_t index);
    // "SetFriendImage" / "SetUserImage" / "SetAchievementDescriptionImage" (texture, index).
    virtual void SetImage(const char* method, Texture2D* texture, int32_t index);
    virtual void SetAchievementDescription(const GcAchievementDescriptionData& data, int32_t index);
    virtual void AchievementCallback(const std::vector<GcAchievementData>& achievements);
    virtual void ScoreLoaderCallback(const std::vector<GcScoreData>& scores);
    // The calls on a leaderboard's owner (a script GcLeaderboard).
    virtual void SetScores(ScriptingObjectPtr owner, const std::vector<GcScoreData>& scores);
    virtual void SetLocalScore(ScriptingObjectPtr owner, const GcScoreData& score);
    virtual void SetMaxRange(ScriptingObjectPtr owner, uint32_t maxRange);
    virtual void SetTitle(ScriptingObjectPtr owner, const std::string& title);
};
void SetGameCenterScripts(GameCenterScripts* scripts); // null: the script class's methods

// A 2D texture made in code: created under the memory label with an instance ID, reset and
// finished as loaded in the mode (the game centre and web textures pass 4). Null when the
// texture class is not registered.
Texture2D* CreateTexture2DFromCode(int loadMode, MemLabelId label);
// The 76 x 76 ARGB32 texture without mipmaps, content not set, that stands for a photo.
Texture2D* CreateGameCenterPlaceholderTexture();
// The texture of a photo or image answer: a placeholder after an error without image; else a
// texture of the image's size in points (0 x 0 without image).
Texture2D* GameCenterImageTexture(bool failed, int widthPoints, int heightPoints);

struct GameCenterLeaderboardLoad;

// The native handle a script GcLeaderboard keeps in its m_InternalLeaderboard: one leaderboard
// query and the script object that receives its results. A load still running when the handle
// is disposed delivers nothing.
class GameCenterLeaderboard {
public:
    // A query of the category with the time scope, player scope and rank range (from, count).
    static GameCenterLeaderboard* CreateNative(ScriptingObjectPtr owner,
                                               const std::string& category, int timeScope,
                                               int playerScope, int from, int count);
    // A query of the given players (range 1 to 10, player scope 0).
    static GameCenterLeaderboard* CreateNativeWithPlayers(ScriptingObjectPtr owner,
                                                          const std::string& category,
                                                          int timeScope,
                                                          const std::vector<std::string>& players);
    // Starts loading: the owner receives SetScores, SetLocalScore (when there is a local
    // player score), SetMaxRange and SetTitle at once when the answer arrives, then
    // "LeaderboardCallbackWrapper" (1, or 0 on error) is queued.
    void LoadScores();
    bool IsLoading() const;
    // Releases the query and frees the handle; nothing for null.
    static void Dispose(GameCenterLeaderboard* leaderboard);
    // The handle for a new load on a script object that may hold one already: the old one is
    // disposed rather than leaked.
    static GameCenterLeaderboard* Replace(GameCenterLeaderboard* previous,
                                          GameCenterLeaderboard* fresh);

private:
    explicit GameCenterLeaderboard(std::shared_ptr<GameCenterLeaderboardLoad> load);
    std::shared_ptr<GameCenterLeaderboardLoad> m_Load;
};

namespace GameCenter {

bool IsSupported();
void Authenticate();
bool IsAuthenticated();
std::string GetLocalUserName();
// The local player's photo (or placeholder) once authentication finished; null before.
Texture2D* StoredLocalUserImage();
// What scripts read as the local player's image: the stored photo once authenticated; else a
// new placeholder, which is stored.
Texture2D* GetLocalUserImage();
std::string GetLocalUserID();
bool IsLocalUserUnderage();
void LoadFriends();
void LoadUsers(const std::vector<std::string>& userIDs);
void LoadAchievementDescriptions();
void LoadAchievements();
void ReportProgress(const std::string& identifier, double percent);
void ResetAllAchievements();
void ShowDefaultAchievementBanner(bool show);
void ReportScore(int64_t score, const std::string& category);
void LoadScores(const std::string& category);
// The game-centre screens over the root view controller, animated, with the present-with-
// completion call when the system version flags allow it. No script call is made for them.
void ShowAchievementsUI();
void ShowLeaderboardUI();
void ShowSpecificLeaderboardUI(const std::string& category, int timeScope);
// The screens' delegate calls when the player closes them: dismissed, animated, and released.
void AchievementViewControllerDidFinish();
void LeaderboardViewControllerDidFinish();
bool IsAchievementsUIShown();
bool IsLeaderboardUIShown();
// Delivers the oldest queued answer (main thread, once per frame).
void ProcessCallbackQueue();
size_t QueuedCallbackCount();
// Back to the state at start (tests).
void Reset();

// The two 32-bit halves of a 64-bit score.
GcScoreData ScoreData(const std::string& category, int64_t value, int64_t date,
                      const std::string& formatted, const std::string& player, int32_t rank);

} // namespace GameCenter
