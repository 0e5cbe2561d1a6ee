/*
 * Passes game service requests from the engine to the kit and brings the answers back to script
 * code. A request hands the kit a closure through Answer, and the closure gives records to scripts
 * at once through Scripts(), while the short notices that end a load or report success go into
 * g_Queue. ProcessCallbackQueue later takes these notices in order, so in the loads of users,
 * descriptions and leaderboards the records reach the scripts before the notice that announces
 * them. Achievement lists and top scores have no separate notice, because their one callback
 * carries the whole array. Platform calls go to static methods of GameCenterPlatform, and
 * leaderboard results go to methods of the script object that owns the leaderboard.
 */
#include "Classes/GameCenter.h"

#include "Classes/OndraPlayerControl.h"
#include "Classes/PlatformServices.h"

#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "GameKit/GameKitFake.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "UI/ScriptingThreads.h"
#include "engine-api/SocialPlatforms/GameCenterPlatform.h"
#include "ferrox/runtime/Object.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/ScriptWork.h"
#include "ferrox/runtime/Threads.h"

#include <atomic>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

namespace {

using Tarnwick::Platform::GetGameKit;

struct QueuedCallback {
    // Borrowed, not copied: the name must outlive its stay in the queue. The names queued here are
    // string literals, which do. Text built at run time would need an owning string instead.
    const char* method;
    // The one integer argument, or kNoArgument when the script method is to be called without any.
    int32_t value;
};

// Held for every access to g_Queue, since answers may be queued on a framework thread while
// another thread takes them out.
std::recursive_mutex g_QueueMutex;
std::deque<QueuedCallback> g_Queue;
GameCenterScripts g_DefaultScripts;
// Not owned. Null selects g_DefaultScripts, so an object set here has to stay alive until it is
// replaced.
GameCenterScripts* g_Scripts = nullptr;
// Without a value, the achievements have not been fetched yet; an empty map means they were
// fetched and there were none. ReportProgress depends on the difference to decide whether it must
// fetch first.
std::optional<std::map<std::string, Tarnwick::Platform::GKAchievementInfo>> g_AchievementCache;
// The screens on display (the kept view controllers of the two wrapper instances).
bool g_AchievementsView = false;
bool g_LeaderboardController = false;
// Copied into an achievement when it is first reported and not yet in the cache, so a later change
// of the switch does not alter entries made before.
bool g_CompletionBanner = false;
// Photo answers received so far in a load of users or friends. It returns to zero with the last
// answer, ready for the next load.
int g_PhotoCounter = 0;
// The description images answered so far in the load in progress.
int g_DescriptionImageCounter = 0;
Texture2D* g_LocalPlayerImage = nullptr;

// Decides how photos arrive: from 5.0 on they come in later answers of their own, while below it a
// placeholder texture goes out with the record.
bool AtLeast50() {
    return IsSystemVersionInRange("5.0", "999");
}

// Looked up at the time of each call, so an answer that arrives after SetGameCenterScripts already
// uses the new object.
GameCenterScripts& Scripts() {
    return g_Scripts != nullptr ? *g_Scripts : g_DefaultScripts;
}

// May be called from any thread. It never runs script code itself; the entry waits until
// ProcessCallbackQueue reaches it.
void Queue(const char* method, int32_t value) {
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    g_Queue.push_back({method, value});
}

GcAchievementData AchievementData(const Tarnwick::Platform::GKAchievementInfo& a) {
    GcAchievementData data;
    data.identifier = a.identifier;
    data.percentCompleted = a.percentComplete;
    data.completed = a.completed ? 1 : 0;
    data.hidden = a.hidden ? 1 : 0;
    data.lastReportedDate = static_cast<int32_t>(a.lastReportedDate);
    return data;
}

// A date as the platform describes it: "1970-01-02 00:00:00 +0000".
std::string DateDescription(int64_t secondsSince1970) {
    // The trailing "+0000" in the format is fixed text, which holds because gmtime_r yields UTC
    // whatever the local zone is. For example, 86400 seconds give "1970-01-02 00:00:00 +0000".
    const auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm parts{};
    // Fails when the year does not fit the tm structure; formatting would then print the zeroed
    // parts as if they were a date.
    if (gmtime_r(&seconds, &parts) == nullptr)
        return "(invalid date)";
    // A four-digit year needs 25 characters and the terminator, so 26 of the 40 bytes; the rest
    // leaves room for longer years.
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

void LogLoadedScore(size_t index, const Tarnwick::Platform::GKScoreInfo& score) {
    // The string returned by DateDescription is a temporary that lives until the end of this
    // statement, so its c_str() stays valid throughout the call.
    PrintConsole("Nr %d: %s - %s - %s\n", static_cast<int>(index), score.playerID.c_str(),
                 score.formattedValue.c_str(), DateDescription(score.date).c_str());
}

// The friends notice carries a 1 from here even when no friend was found; the 0 comes from
// LoadFriends, when nobody is signed in. The users notice takes no argument.
void FinishUsers(bool friends) {
    if (friends)
        Queue("TriggerFriendsCallbackWrapper", 1);
    else
        Queue("TriggerUsersCallbackWrapper", GameCenterScripts::kNoArgument);
}

// Turns player ids into records for scripts, for both friends and plain users. Every path has to
// end in exactly one FinishUsers, since that notice is what tells the scripts that the load is
// over.
void LoadUsersStep(std::vector<std::string> ids, bool friends) {
    auto& kit = GetGameKit();
    // With no ids the kit is not asked at all, so a failure pending there is left for another
    // request to take.
    if (ids.empty()) {
        FinishUsers(friends);
        return;
    }
    // The ids are captured by value because the closure may run after this function has returned.
    kit.Answer([ids, friends] {
        auto& kit = GetGameKit();
        if (kit.TakeFailure()) {
            FinishUsers(friends);
            return;
        }
        std::vector<Tarnwick::Platform::GKPlayerInfo> players;
        // Unknown ids are skipped and the order of the rest is kept, so the index passed to
        // scripts counts the players found and not the ids asked for. With ids A, B and C and B
        // unknown, n is 2 and C gets index 1.
        for (const std::string& id : ids) {
            auto found = kit.players.find(id);
            if (found != kit.players.end())
                players.push_back(found->second);
        }
        const int n = static_cast<int>(players.size());
        // Must end the load here: with no players there would be no photo answer to do it. The
        // list the scripts hold is not cleared on this path.
        if (n == 0) {
            FinishUsers(friends);
            return;
        }
        // Gives scripts the count before the records, which then follow with indices 0 to n - 1.
        Scripts().Call(friends ? "ClearFriends" : "ClearUsers", n);
        for (int i = 0; i < n; ++i) {
            GcUserProfileData user{players[size_t(i)].alias, players[size_t(i)].playerID,
                                   players[size_t(i)].isFriend ? 1 : 0,
                                   AtLeast50() ? nullptr : CreateGameCenterPlaceholderTexture()};
            Scripts().SetUser(friends ? "SetFriends" : "SetUser", user, i);
        }
        // Below 5.0 the placeholders have already gone out with the records, so nothing more is
        // awaited.
        if (!AtLeast50()) {
            FinishUsers(friends);
            return;
        }
        // Each photo answer (the host has no photos: no image, no error) counts; the last ends
        // the load.
        for (int i = 0; i < n; ++i)
            kit.Answer([i, n, friends] {
                // Uses the index under which SetUser passed the record, so the picture joins the
                // right player.
                Scripts().SetImage(friends ? "SetFriendImage" : "SetUserImage",
                                   GameCenterImageTexture(false, 0, 0), i);
                // With n = 3 the answers bring the counter to 1, 2 and 3; the third sets it back
                // to 0 and queues the notice. An answer that skipped the count would leave the
                // load without an end.
                if (++g_PhotoCounter == n) {
                    g_PhotoCounter = 0;
                    FinishUsers(friends);
                }
            });
    });
}

// Takes the achievement by value, so the closure sends the state at the time of the report even if
// the cache entry changes before the kit answers.
void SendAchievement(Tarnwick::Platform::GKAchievementInfo achievement) {
    GetGameKit().Answer([achievement] {
        auto& kit = GetGameKit();
        if (kit.TakeFailure()) {
            Queue("ProgressCallbackWrapper", 0);
            return;
        }
        kit.reportedAchievements.push_back(achievement);
        Queue("ProgressCallbackWrapper", 1);
    });
}

// Needs g_AchievementCache to hold a value, as it is dereferenced unchecked; ReportProgress sees
// to that before calling.
void ReportThroughCache(const std::string& identifier, double percent) {
    auto& cache = *g_AchievementCache;
    auto found = cache.find(identifier);
    if (found != cache.end()) {
        // Progress only goes up. With 40 percent cached, a report of 30 or 40 is answered with 0
        // and not sent, while 60 is stored and sent. Once an entry has reached 100, any further
        // report is refused.
        if (found->second.percentComplete >= 100.0 || percent <= found->second.percentComplete) {
            Queue("ProgressCallbackWrapper", 0);
            return;
        }
        found->second.percentComplete = percent;
        SendAchievement(found->second);
        return;
    }
    Tarnwick::Platform::GKAchievementInfo achievement;
    achievement.identifier = identifier;
    achievement.percentComplete = percent;
    // The completion banner exists from system 5.0 on.
    if (AtLeast50())
        achievement.showsCompletionBanner = g_CompletionBanner;
    // An identifier the cache does not know is stored and sent whatever its percentage, even 0,
    // because there is no earlier value to compare it with.
    cache[identifier] = achievement;
    SendAchievement(achievement);
}

} // namespace

namespace {

namespace Records = OndraEngine::SocialPlatforms::GameCenter;

// A call made from a framework thread is script work of that thread: attached to the run time
// through the engine's thread table and inside a work scope for the call. With the table full
// the call is dropped (Attached() is false).
class ScriptCallScope {
public:
    // On the main thread no work scope is opened. Elsewhere it is opened only after the attachment
    // has succeeded, since it belongs to an attached thread.
    ScriptCallScope() {
        if (!ferrox::IsMainThread() && m_Thread.Attached())
            m_Scope.emplace();
    }
    ~ScriptCallScope() { m_Scope.reset(); }
    ScriptCallScope(const ScriptCallScope&) = delete;
    ScriptCallScope& operator=(const ScriptCallScope&) = delete;
    bool Attached() const { return m_Thread.Attached(); }

private:
    // Declared before m_Scope on purpose: members are destroyed in reverse order, so the work
    // scope always ends while the thread is still attached.
    ScriptingThreadAttachment m_Thread;
    std::optional<ferrox::ScriptWorkScope> m_Scope;
};

ScriptingClassPtr SocialClass(const char* name) {
    return GetEngineScriptingClassInNamespace(name, "OndraEngine.SocialPlatforms.GameCenter", true);
}

// A static method of GameCenterPlatform with the arguments the caller adds; script exceptions
// are dropped.
template <class AddArguments> void CallPlatform(const char* method, AddArguments add) {
    // The call is given up silently when the run time is not up, the thread cannot be attached, or
    // the class or method is missing. Callers get no sign of it, so nothing may depend on the
    // script having run.
    if (!ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    ScriptingClassPtr klass = SocialClass("GameCenterPlatform");
    if (klass == nullptr)
        return;
    ScriptingInvocation invocation;
    invocation.InitByName(klass, method);
    if (invocation.method == nullptr)
        return;
    // Runs only once the method is known and inside the scope, since adding arguments can create
    // script objects such as texture wrappers.
    add(invocation.arguments);
    // An exception thrown by the script goes into the ignored reference below and is not logged,
    // so it does not disturb the kit's answer that made the call.
    invocation.logException = false;
    ferrox::ExceptionRef ignored;
    invocation.Invoke(&ignored);
}

// A method of the owner's class (or its bases) called on the owner.
template <class AddArguments>
void CallOnOwner(ScriptingObjectPtr owner, const char* method, AddArguments add) {
    // A null owner is an expected case: Dispose clears the owner of a leaderboard whose answer may
    // still be on its way.
    if (owner == nullptr || !ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    ScriptingInvocation invocation;
    // The lookup starts from the owner's actual class, so a method of a derived script class is
    // found as well.
    invocation.InitByName(owner->GetClass(), method);
    if (invocation.method == nullptr)
        return;
    // Makes this an instance call; CallPlatform leaves the object unset because its methods are
    // static.
    invocation.object = owner;
    add(invocation.arguments);
    invocation.logException = false;
    ferrox::ExceptionRef ignored;
    invocation.Invoke(&ignored);
}

// The texts and textures of the records handed to scripts, kept alive for the call: the records
// borrow them.
class RecordTexts {
public:
    System::String* Text(const std::string& text) {
        // The reference keeps the new string alive. The pointer returned leads to the string
        // itself and not to the vector's slot, so it stays good when the vector grows.
        m_Held.push_back(ferrox::NewString(text));
        return static_cast<System::String*>(m_Held.back().Get());
    }
    OndraEngine::Texture2D* Image(Texture2D* texture) {
        if (texture == nullptr)
            return nullptr;
        m_Held.emplace_back(GetScriptingWrapperForObject(texture));
        // Gives null when the wrapper is not a Texture2D, so the record then simply has no image.
        return dynamic_cast<OndraEngine::Texture2D*>(m_Held.back().Get());
    }

private:
    // Released when the RecordTexts object goes out of scope. It therefore has to be declared
    // outside the script call and outlive every record built with it.
    std::vector<ferrox::ObjectRef> m_Held;
};

// The record's string pointers are borrowed from texts, so the record must not be used after texts
// is gone.
Records::GcScoreData ScoreRecord(const GcScoreData& score, RecordTexts& texts) {
    return Records::GcScoreData{texts.Text(score.category),
                                score.valueLow,
                                score.valueHigh,
                                score.date,
                                texts.Text(score.formattedValue),
                                texts.Text(score.playerID),
                                score.rank};
}

// A new script array of the record class, element i made by fill(i); null when the class is
// not there.
template <class Record, class Fill>
ScriptingArrayPtr RecordArray(const char* className, size_t count, Fill fill) {
    ScriptingClassPtr klass = SocialClass(className);
    if (klass == nullptr)
        return nullptr;
    // A count of 0 gives an empty array, not null, so callers still make the callback when there
    // are no results. Null is left to mean that the class is missing.
    ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int32_t>(count));
    // The records are written straight into the array's memory with sizeof(Record) as the element
    // size, so Record must have the same layout as the script class named by className. No
    // conversion takes place.
    for (size_t i = 0; i < count; ++i)
        *static_cast<Record*>(
            GetScriptingArrayElementPtr(array, static_cast<int32_t>(i), sizeof(Record))) = fill(i);
    return array;
}

} // namespace

void GameCenterScripts::Call(const char* method, int32_t value) {
    // kNoArgument is a marker, so it cannot be sent as a real value: passing it calls the method
    // with an empty argument list.
    CallPlatform(method, [&](ScriptingArguments& arguments) {
        if (value != kNoArgument)
            arguments.AddInt(value);
    });
}

void GameCenterScripts::SetUser(const char* method, const GcUserProfileData& user, int32_t index) {
    // Tested here as well as in CallPlatform, because the strings below are created before
    // CallPlatform gets to run its own test.
    if (!ferrox::IsInitialized())
        return;
    // Held across both the creation of the strings and the call. CallPlatform opens a second scope
    // inside this one.
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    Records::GcUserProfileData record{texts.Text(user.userName), texts.Text(user.userID),
                                      user.isFriend, texts.Image(user.image)};
    CallPlatform(method, [&](ScriptingArguments& arguments) {
        // Passes the address of a local record. That is enough because the invocation finishes
        // before CallPlatform returns, while record and texts are still alive.
        arguments.AddStruct(&record);
        arguments.AddInt(index);
    });
}

void GameCenterScripts::SetImage(const char* method, Texture2D* texture, int32_t index) {
    if (!ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    CallPlatform(method, [&](ScriptingArguments& arguments) {
        // A missing texture is passed as a null object, so the script is still called for this
        // index.
        arguments.AddObject(texture != nullptr ? GetScriptingWrapperForObject(texture) : nullptr);
        arguments.AddInt(index);
    });
}

void GameCenterScripts::SetAchievementDescription(const GcAchievementDescriptionData& data,
                                                  int32_t index) {
    if (!ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    // The image is left null here. It follows by itself through SetImage, with the same index.
    Records::GcAchievementDescriptionData record{texts.Text(data.identifier),
                                                 texts.Text(data.title),
                                                 nullptr,
                                                 texts.Text(data.achievedDescription),
                                                 texts.Text(data.unachievedDescription),
                                                 data.hidden,
                                                 data.points};
    CallPlatform("SetAchievementDescription", [&](ScriptingArguments& arguments) {
        arguments.AddStruct(&record);
        arguments.AddInt(index);
    });
}

void GameCenterScripts::AchievementCallback(const std::vector<GcAchievementData>& achievements) {
    if (!ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    ScriptingArrayPtr array = RecordArray<Records::GcAchievementData>(
        "GcAchievementData", achievements.size(), [&](size_t i) {
            const GcAchievementData& a = achievements[i];
            return Records::GcAchievementData{texts.Text(a.identifier), a.percentCompleted,
                                              a.completed, a.hidden, a.lastReportedDate};
        });
    // Without the record class the callback is not made at all, which differs from an empty list.
    if (array == nullptr)
        return;
    // Keeps the array alive until the script call has returned, then lets it go at the end of the
    // function.
    ferrox::ObjectRef held = ferrox::ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
    CallPlatform("AchievementCallbackWrapper",
                 [&](ScriptingArguments& arguments) { arguments.AddArray(array); });
}

void GameCenterScripts::ScoreLoaderCallback(const std::vector<GcScoreData>& scores) {
    if (!ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    ScriptingArrayPtr array = RecordArray<Records::GcScoreData>(
        "GcScoreData", scores.size(), [&](size_t i) { return ScoreRecord(scores[i], texts); });
    if (array == nullptr)
        return;
    ferrox::ObjectRef held = ferrox::ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
    CallPlatform("ScoreLoaderCallbackWrapper",
                 [&](ScriptingArguments& arguments) { arguments.AddArray(array); });
}

void GameCenterScripts::SetScores(ScriptingObjectPtr owner,
                                  const std::vector<GcScoreData>& scores) {
    if (owner == nullptr || !ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    ScriptingArrayPtr array = RecordArray<Records::GcScoreData>(
        "GcScoreData", scores.size(), [&](size_t i) { return ScoreRecord(scores[i], texts); });
    if (array == nullptr)
        return;
    ferrox::ObjectRef held = ferrox::ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
    // The scores go to the script object that asked for them, unlike ScoreLoaderCallback, which
    // uses the static platform class.
    CallOnOwner(owner, "SetScores",
                [&](ScriptingArguments& arguments) { arguments.AddArray(array); });
}

void GameCenterScripts::SetLocalScore(ScriptingObjectPtr owner, const GcScoreData& score) {
    if (owner == nullptr || !ferrox::IsInitialized())
        return;
    ScriptCallScope scope;
    if (!scope.Attached())
        return;
    RecordTexts texts;
    Records::GcScoreData record = ScoreRecord(score, texts);
    CallOnOwner(owner, "SetLocalScore",
                [&](ScriptingArguments& arguments) { arguments.AddStruct(&record); });
}

// Creates a texture object and takes it through Reset and AwakeFromLoad, in that order, before
// anyone uses it. It has no size yet: callers that want pixels call InitTexture afterwards. Null
// when the object could not be created.
Texture2D* CreateTexture2DFromCode(int loadMode, MemLabelId label) {
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(static_cast<AwakeFromLoadMode>(loadMode));
    return texture;
}

// Makes a new texture of 76 by 76 at every call, so callers never share one. Only its size and
// format are set here, not its pixels.
Texture2D* CreateGameCenterPlaceholderTexture() {
    Texture2D* texture = CreateTexture2DFromCode(4, kMemBaseObject);
    if (texture != nullptr)
        texture->InitTexture(76, 76, kTexFormatARGB32, 0);
    return texture;
}

// Has three results: the 76 by 76 placeholder after a failure, a texture of the given size, or,
// with a size of 0 by 0 as for a player without a photo, a texture object on which InitTexture was
// never called.
Texture2D* GameCenterImageTexture(bool failed, int widthPoints, int heightPoints) {
    if (failed)
        return CreateGameCenterPlaceholderTexture();
    Texture2D* texture = CreateTexture2DFromCode(4, kMemBaseObject);
    // The host's photos carry no pixels to decode: the texture keeps the image's size only.
    if (texture != nullptr && widthPoints > 0 && heightPoints > 0)
        texture->InitTexture(widthPoints, heightPoints, kTexFormatARGB32, 0);
    return texture;
}

void GameCenterScripts::SetMaxRange(ScriptingObjectPtr owner, uint32_t maxRange) {
    CallOnOwner(owner, "SetMaxRange",
                [&](ScriptingArguments& arguments) { arguments.AddInt(int32_t(maxRange)); });
}
void GameCenterScripts::SetTitle(ScriptingObjectPtr owner, const std::string& title) {
    CallOnOwner(owner, "SetTitle",
                [&](ScriptingArguments& arguments) { arguments.AddString(title.c_str()); });
}

// Shared by the handle (main thread) and the framework's answer (any thread): the disposal and
// the owner are atomic, so an answer sees a disposal that came first.
struct GameCenterLeaderboardLoad {
    Tarnwick::Platform::GKLeaderboardQuery query;
    // A borrowed pointer to the script object, set to null by Dispose.
    std::atomic<ScriptingObjectPtr> owner{nullptr};
    std::atomic<bool> disposed{false};
};

GameCenterLeaderboard::GameCenterLeaderboard(std::shared_ptr<GameCenterLeaderboardLoad> load)
    : m_Load(std::move(load)) {}

// The caller owns the result and gives it back through Dispose, which also tells a load still
// under way to stay quiet.
GameCenterLeaderboard* GameCenterLeaderboard::CreateNative(ScriptingObjectPtr owner,
                                                           const std::string& category,
                                                           int timeScope, int playerScope, int from,
                                                           int count) {
    auto load = std::make_shared<GameCenterLeaderboardLoad>();
    load->owner = owner;
    load->query.category = category;
    load->query.timeScope = timeScope;
    load->query.playerScope = playerScope;
    load->query.rangeLocation = from;
    load->query.rangeLength = count;
    return new GameCenterLeaderboard(std::move(load));
}

GameCenterLeaderboard*
GameCenterLeaderboard::CreateNativeWithPlayers(ScriptingObjectPtr owner,
                                               const std::string& category, int timeScope,
                                               const std::vector<std::string>& players) {
    // A list of players replaces the player scope and the range, so these get fixed values: scope
    // 0 and ranks 1 to 10.
    GameCenterLeaderboard* leaderboard = CreateNative(owner, category, timeScope, 0, 1, 10);
    leaderboard->m_Load->query.playerIDs = players;
    return leaderboard;
}

void GameCenterLeaderboard::LoadScores() {
    // Set before the request goes out, so IsLoading is already true when this method returns. The
    // answer clears it before anything else, even when the leaderboard has been disposed of.
    m_Load->query.loading = true;
    // The closure shares the load and does not capture this: the handle may be deleted before the
    // answer comes, and the load lives on until the closure is gone.
    std::shared_ptr<GameCenterLeaderboardLoad> load = m_Load;
    GetGameKit().Answer([load] {
        auto& kit = GetGameKit();
        load->query.loading = false;
        if (load->disposed)
            return; // the script object let it go: nothing to tell
        const ScriptingObjectPtr owner = load->owner;
        if (kit.TakeFailure()) {
            PrintConsole("Failed to load scores %s\n", "request failed");
            Queue("LeaderboardCallbackWrapper", 0);
            return;
        }
        std::vector<GcScoreData> result;
        // Has to come before the local score, range and title are read, since they are taken from
        // the same query after this call.
        for (const auto& s : kit.LoadLeaderboardScores(load->query)) {
            LogLoadedScore(result.size(), s);
            result.push_back(GameCenter::ScoreData(s.category, s.value, s.date, s.formattedValue,
                                                   s.playerID, s.rank));
        }
        Scripts().SetScores(owner, result);
        if (load->query.hasLocalPlayerScore) {
            const auto& s = load->query.localPlayerScore;
            Scripts().SetLocalScore(owner,
                                    GameCenter::ScoreData(s.category, s.value, s.date,
                                                          s.formattedValue, s.playerID, s.rank));
        }
        Scripts().SetMaxRange(owner, load->query.maxRange);
        Scripts().SetTitle(owner, load->query.title);
        // Queued last, so the owner already has its scores, range and title when the script hears
        // of success.
        Queue("LeaderboardCallbackWrapper", 1);
    });
}

bool GameCenterLeaderboard::IsLoading() const {
    return m_Load->query.loading;
}

void GameCenterLeaderboard::Dispose(GameCenterLeaderboard* leaderboard) {
    if (leaderboard == nullptr)
        return;
    // An answer that comes after this flag is set only clears the loading mark. The null owner
    // covers an answer that had passed the flag but not yet read the owner, as CallOnOwner skips
    // null.
    leaderboard->m_Load->disposed = true;
    leaderboard->m_Load->owner = nullptr;
    delete leaderboard;
}

GameCenterLeaderboard* GameCenterLeaderboard::Replace(GameCenterLeaderboard* previous,
                                                      GameCenterLeaderboard* fresh) {
    // Passing the same object twice must not dispose of it, or the returned pointer would be
    // dangling. A null previous is fine, since Dispose ignores it.
    if (previous != fresh)
        Dispose(previous);
    return fresh;
}

void SetGameCenterScripts(GameCenterScripts* scripts) {
    // Null brings the default object back.
    g_Scripts = scripts;
}

namespace GameCenter {

bool IsSupported() {
    return GetGameKit().frameworkPresent && IsSystemVersionInRange("4.1", "999");
}

void Authenticate() {
    auto& kit = GetGameKit();
    // The two outcomes known at once are told to scripts directly, within this call. Only the
    // outcomes that wait for the kit go through the queue.
    if (!IsSupported()) {
        Scripts().Call("AuthenticateCallbackWrapper", 0);
        return;
    }
    if (kit.authenticated) {
        Scripts().Call("AuthenticateCallbackWrapper", 1);
        return;
    }
    kit.Answer([] {
        auto& kit = GetGameKit();
        kit.authenticated = kit.authenticationSucceeds;
        if (!kit.authenticated) {
            Queue("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (!AtLeast50()) {
            // The image is stored before the notice is queued, so a script that asks for it in its
            // callback finds it.
            g_LocalPlayerImage = CreateGameCenterPlaceholderTexture();
            Queue("AuthenticateCallbackWrapper", 1);
            return;
        }
        // The photo answer comes later; the host's player has no photo.
        kit.Answer([] {
            // From 5.0 on the success notice waits for this second answer, so kit.authenticated
            // can already be true while the scripts have not been told yet.
            g_LocalPlayerImage = GameCenterImageTexture(false, 0, 0);
            Queue("AuthenticateCallbackWrapper", 1);
        });
    });
}

Texture2D* StoredLocalUserImage() {
    // Only reads the pointer, which may be null; GetLocalUserImage creates a texture when there is
    // none.
    return g_LocalPlayerImage;
}

Texture2D* GetLocalUserImage() {
    if (IsAuthenticated() && g_LocalPlayerImage != nullptr)
        return g_LocalPlayerImage;
    // Reached when nobody is signed in or no image has been stored. The placeholder takes the
    // stored place, so after signing in later calls return it until the photo answer sets another.
    g_LocalPlayerImage = CreateGameCenterPlaceholderTexture();
    return g_LocalPlayerImage;
}

bool IsAuthenticated() {
    return IsSupported() && GetGameKit().authenticated;
}

std::string GetLocalUserName() {
    // Needs only support, not a signed-in player.
    return IsSupported() ? GetGameKit().localPlayer.alias : std::string();
}

std::string GetLocalUserID() {
    return IsSupported() ? GetGameKit().localPlayer.playerID : std::string();
}

bool IsLocalUserUnderage() {
    return IsSupported() && GetGameKit().underage;
}

void LoadFriends() {
    if (!IsAuthenticated()) {
        Scripts().Call("TriggerFriendsCallbackWrapper", 0);
        return;
    }
    // Works in two steps: this answer brings the friends' ids, and LoadUsersStep then asks for
    // their details. A failure of the first step goes on with an empty list, which ends the load
    // at once.
    GetGameKit().Answer([] {
        auto& kit = GetGameKit();
        std::vector<std::string> ids;
        if (!kit.TakeFailure())
            ids = kit.friendIDs;
        LoadUsersStep(ids, true);
    });
}

void LoadUsers(const std::vector<std::string>& userIDs) {
    LoadUsersStep(userIDs, false);
}

void LoadAchievementDescriptions() {
    GetGameKit().Answer([] {
        auto& kit = GetGameKit();
        if (kit.TakeFailure()) {
            PrintConsole("Failed to load achievement descriptions %s\n", "request failed");
            // Both entries are queued, so that the clearing comes before the trigger.
            // ProcessCallbackQueue handles one entry a call, so the pair takes two calls.
            Queue("ClearAchievementDescriptions", 0);
            Queue("TriggerAchievementDescriptionCallback", GameCenterScripts::kNoArgument);
            return;
        }
        const int n = static_cast<int>(kit.descriptions.size());
        // Called directly and not queued, because the descriptions that follow are also passed
        // directly and must come after it.
        Scripts().Call("ClearAchievementDescriptions", n);
        // Without descriptions there are no image answers to end the load, so the notice has to be
        // queued here.
        if (n == 0) {
            Queue("TriggerAchievementDescriptionCallback", GameCenterScripts::kNoArgument);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const auto& d = kit.descriptions[size_t(i)];
            Scripts().SetAchievementDescription({d.identifier, d.title, d.achievedDescription,
                                                 d.unachievedDescription, d.hidden ? 1 : 0,
                                                 d.maximumPoints},
                                                i);
            // Each image answer counts, failed or not; the last one ends the load.
            kit.Answer([i, n] {
                // A failed image is left out but still counted below. With 4 descriptions and one
                // failure, 3 images are set and the notice still follows the fourth answer.
                if (!GetGameKit().TakeFailure())
                    Scripts().SetImage("SetAchievementDescriptionImage",
                                       GameCenterImageTexture(false, 0, 0), i);
                if (++g_DescriptionImageCounter == n) {
                    g_DescriptionImageCounter = 0;
                    Queue("TriggerAchievementDescriptionCallback", GameCenterScripts::kNoArgument);
                }
            });
        }
    });
}

void LoadAchievements() {
    GetGameKit().Answer([] {
        auto& kit = GetGameKit();
        std::vector<GcAchievementData> result;
        if (kit.TakeFailure()) {
            PrintConsole("Failed to load achievements %s\n", "request failed");
        } else {
            // Starts from an empty map even if a cache exists, so entries the kit no longer
            // reports do not stay behind. After a failure the old cache is kept as it was.
            g_AchievementCache.emplace();
            for (const auto& achievement : kit.achievements) {
                PrintConsole("Nr %d: %s - %d - %s\n", static_cast<int>(result.size()),
                             achievement.identifier.c_str(), achievement.completed ? 1 : 0,
                             DateDescription(achievement.lastReportedDate).c_str());
                (*g_AchievementCache)[achievement.identifier] = achievement;
                result.push_back(AchievementData(achievement));
            }
        }
        // Called after a failure too, with an empty list, so the script always gets its answer.
        Scripts().AchievementCallback(result);
    });
}

void ReportProgress(const std::string& identifier, double percent) {
    // Once the achievements are cached, the report is compared right away; otherwise they are
    // fetched first and the comparison is made in the answer.
    if (g_AchievementCache) {
        ReportThroughCache(identifier, percent);
        return;
    }
    GetGameKit().Answer([identifier, percent] {
        auto& kit = GetGameKit();
        if (kit.TakeFailure())
            return;
        // Tested again because the cache may have been filled since the request. Of two reports
        // made before the first answer, the first fills it and stores its progress; filling it
        // again for the second would overwrite that progress.
        if (!g_AchievementCache) {
            g_AchievementCache.emplace();
            for (const auto& achievement : kit.achievements)
                (*g_AchievementCache)[achievement.identifier] = achievement;
        }
        ReportThroughCache(identifier, percent);
    });
}

void ResetAllAchievements() {
    GetGameKit().Answer([] {
        auto& kit = GetGameKit();
        // Kept in a variable because TakeFailure is asked once for a request and the result is
        // needed twice below.
        const bool failed = kit.TakeFailure();
        if (!failed)
            ++kit.resets;
        Queue("TriggerResetAchievementCallback", failed ? 0 : 1);
    });
}

void ShowDefaultAchievementBanner(bool show) {
    g_CompletionBanner = show;
}

void ReportScore(int64_t score, const std::string& category) {
    GetGameKit().Answer([score, category] {
        auto& kit = GetGameKit();
        if (kit.TakeFailure()) {
            Queue("ScoreCallbackWrapper", 0);
            return;
        }
        // Only the category and the value are filled in; the other fields keep their defaults.
        Tarnwick::Platform::GKScoreInfo info;
        info.category = category;
        info.value = score;
        kit.reportedScores.push_back(info);
        Queue("ScoreCallbackWrapper", 1);
    });
}

void LoadScores(const std::string& category) {
    GetGameKit().Answer([category] {
        auto& kit = GetGameKit();
        std::vector<GcScoreData> result;
        if (kit.TakeFailure()) {
            PrintConsole("Failed to load scores %s\n", "request failed");
        } else {
            // The top score only: an all-time query of ranks 1 to 1.
            Tarnwick::Platform::GKLeaderboardQuery query;
            query.category = category;
            query.timeScope = 2;
            query.rangeLocation = 1;
            query.rangeLength = 1;
            for (const auto& s : kit.LoadLeaderboardScores(query)) {
                LogLoadedScore(result.size(), s);
                result.push_back(
                    ScoreData(s.category, s.value, s.date, s.formattedValue, s.playerID, s.rank));
            }
        }
        Scripts().ScoreLoaderCallback(result);
    });
}

void ShowAchievementsUI() {
    Tarnwick::Platform::GKPresentedScreen screen;
    screen.kind = "achievements";
    screen.animated = true;
    screen.withCompletion = GetSystemVersionFlags().gameCenterUI;
    // Set before the screen is presented, so a finish event that arrives during Present is not
    // ignored.
    g_AchievementsView = true;
    GetGameKit().Present(screen);
}

void ShowSpecificLeaderboardUI(const std::string& category, int timeScope) {
    Tarnwick::Platform::GKPresentedScreen screen;
    screen.kind = "leaderboard";
    // Category and time scope only when a category is given.
    if (!category.empty()) {
        screen.category = category;
        screen.timeScope = timeScope;
    }
    screen.animated = true;
    screen.withCompletion = GetSystemVersionFlags().gameCenterUI;
    g_LeaderboardController = true;
    GetGameKit().Present(screen);
}

void ShowLeaderboardUI() {
    // With an empty category the time scope given here does not reach the screen.
    ShowSpecificLeaderboardUI(std::string(), 2);
}

void AchievementViewControllerDidFinish() {
    // A finish event with no screen on display is ignored, so a repeated event does not dismiss
    // something else.
    if (!g_AchievementsView)
        return;
    g_AchievementsView = false;
    GetGameKit().Dismiss(true);
}

void LeaderboardViewControllerDidFinish() {
    if (!g_LeaderboardController)
        return;
    GetGameKit().Dismiss(true);
    g_LeaderboardController = false;
}

bool IsAchievementsUIShown() {
    return g_AchievementsView;
}

bool IsLeaderboardUIShown() {
    return g_LeaderboardController;
}

// Runs at most one queued callback a call, so three waiting notices need three calls. An empty
// queue does nothing.
void ProcessCallbackQueue() {
    QueuedCallback entry{nullptr, 0};
    {
        std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
        if (g_Queue.empty())
            return;
        // Copied out before the pop, which destroys the front entry.
        entry = g_Queue.front();
        g_Queue.pop_front();
    }
    // Called without the lock: a framework thread queueing an answer never waits for a script.
    if (entry.method != nullptr)
        Scripts().Call(entry.method, entry.value);
}

size_t QueuedCallbackCount() {
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    return g_Queue.size();
}

void Reset() {
    // Holding the queue's lock keeps a framework thread from adding a notice while the state is
    // being cleared. The scripts object set by SetGameCenterScripts stays in place.
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    g_Queue.clear();
    g_AchievementCache.reset();
    g_CompletionBanner = false;
    g_PhotoCounter = 0;
    g_DescriptionImageCounter = 0;
    g_AchievementsView = false;
    g_LeaderboardController = false;
    // Only the pointer is forgotten; the texture itself is not destroyed here.
    g_LocalPlayerImage = nullptr;
}

GcScoreData ScoreData(const std::string& category, int64_t value, int64_t date,
                      const std::string& formatted, const std::string& player, int32_t rank) {
    GcScoreData data;
    data.category = category;
    // Scripts get the 64-bit score as two 32-bit halves. The value 4294967301 becomes low 5 and
    // high 1, and -1 becomes -1 in both. The low half may look negative: 3000000000 gives low
    // -1294967296 and high 0, so it must be read as unsigned when the halves are joined.
    data.valueLow = static_cast<int32_t>(static_cast<uint32_t>(uint64_t(value) & 0xffffffffu));
    // The shift is done on the unsigned value, so the upper bits of a negative score move down
    // unchanged.
    data.valueHigh = static_cast<int32_t>(static_cast<uint32_t>(uint64_t(value) >> 32));
    data.date = static_cast<int32_t>(date);
    data.formattedValue = formatted;
    data.playerID = player;
    data.rank = rank;
    return data;
}

} // namespace GameCenter
