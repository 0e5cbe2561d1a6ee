/*
 * Connects the script social API to Game Center through an asynchronous bridge. A request stores
 * the script's callback in a static slot and then makes an internal call; the answer comes back
 * through a static wrapper method, which converts the data and invokes the stored callback.
 * Friends, users and achievement descriptions arrive piecemeal: a Clear method sizes a static
 * cache, Set methods fill it by index, and a Trigger method delivers it. Leaderboard loads each
 * get a GcLeaderboard, which passes results on to the script's board and releases its native
 * handle on the main thread.
 */
#include "engine-api/SocialPlatforms/GameCenterPlatform.h"

#include "engine-api/Application/Debug.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Threads.h"

namespace OndraEngine::SocialPlatforms::GameCenter {

namespace {
namespace GameCenterCalls {
using ferrox::InternalCall;
using ferrox::ObjectRef;
using Self = System::Object*;
// The platform's own calls are static and take no instance. The GcLeaderboard slots further down
// begin with Self, the query object.
constinit InternalCall<void()> s_Authenticate{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate()"};
constinit InternalCall<bool()> s_Authenticated{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticated()"};
constinit InternalCall<ObjectRef()> s_UserName{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserName()"};
constinit InternalCall<ObjectRef()> s_UserID{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserID()"};
constinit InternalCall<bool()> s_Underage{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Underage()"};
constinit InternalCall<ObjectRef()> s_UserImage{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_UserImage()"};
constinit InternalCall<void()> s_LoadFriends{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadFriends()"};
constinit InternalCall<void()> s_LoadAchievementDescriptions{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_"
    "LoadAchievementDescriptions()"};
constinit InternalCall<void()> s_LoadAchievements{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadAchievements()"};
constinit InternalCall<void(System::Object*, double)> s_ReportProgress{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportProgress(System."
    "String,System.Double)"};
constinit InternalCall<void(std::int64_t, System::Object*)> s_ReportScore{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ReportScore(System.Int64,"
    "System.String)"};
constinit InternalCall<void(System::Object*)> s_LoadScores{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadScores(System."
    "String)"};
constinit InternalCall<void()> s_ShowAchievementsUI{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowAchievementsUI()"};
constinit InternalCall<void()> s_ShowLeaderboardUI{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowLeaderboardUI()"};
constinit InternalCall<void(System::Object*)> s_LoadUsers{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_LoadUsers(System.String[]"
    ")"};
constinit InternalCall<void()> s_ResetAllAchievements{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ResetAllAchievements()"};
// The script signature says Boolean but the slot passes an int32, so the caller converts the flag
// to 1 or 0.
constinit InternalCall<void(std::int32_t)> s_ShowDefaultAchievementBanner{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_"
    "ShowDefaultAchievementBanner(System.Boolean)"};
constinit InternalCall<void(System::Object*, std::int32_t)> s_ShowSpecificLeaderboardUI{
    "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_ShowSpecificLeaderboardUI("
    "System.String,System.Int32)"};
// After the query and the category come from, count, player scope and time scope. All four are
// int32, so swapping two of them would compile without complaint; the order must stay that of
// Internal_LoadScores.
constinit InternalCall<void(Self, System::Object*, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t)>
    s_BoardLoadScores{"OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores("
                      "System.String,System.Int32,"
                      "System.Int32,System.Int32,System.Int32)"};
constinit InternalCall<void(Self, System::Object*, std::int32_t, System::Object*)>
    s_BoardLoadScoresWithUsers{"OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_"
                               "LoadScoresWithUsers(System.String,System.Int32,System.String[])"};
constinit InternalCall<bool(Self)> s_BoardLoading{
    "OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()"};
constinit InternalCall<void(Self)> s_BoardDispose{
    "OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()"};
} // namespace GameCenterCalls

using Platform = GameCenterPlatform;

void Log(const char* message) {
    OndraEngine::Debug::Log(ferrox::NewString(message).Get());
}

// Converts seconds since the start of 1970 to a DateTime: 0 gives the epoch itself and 86400 gives
// midnight on 2 January 1970. Negative values count back from the epoch.
System::DateTime UnixSeconds(std::int32_t seconds) {
    return System::DateTime::FromTicks(System::DateTime::UnixEpochTicks)
        .AddSeconds(static_cast<double>(seconds));
}

// The class initialiser: the caches start empty and the board list exists.
void EnsureStatics() {
    // The board list doubles as the "already done" mark and is assigned last. If an allocation
    // before it throws, the mark stays unset and the next call runs all the steps again.
    if (Platform::m_GcBoards)
        return;
    Platform::s_adCache = Impl::AchievementDescriptions::New(0);
    Platform::s_friends = Impl::UserProfiles::New(0);
    Platform::s_users = Impl::UserProfiles::New(0);
    Platform::m_GcBoards =
        ferrox::New<System::Collections::Generic::List<ferrox::Ref<GcLeaderboard>>>();
}

// The local user made when first needed: the bridge's answers may come before any script read
// localUser.
Impl::LocalUser& LocalUserMade() {
    if (!Platform::m_LocalUser) {
        Platform::m_LocalUser = ferrox::New<Impl::LocalUser>();
        // ferrox::New does not run the script constructor, so Ctor is called by hand before anyone
        // uses the user.
        Platform::m_LocalUser->Ctor();
    }
    return *Platform::m_LocalUser;
}

// A callback the script may have passed as null is skipped.
template <class Callback, class Value>
void Answer(const ferrox::Ref<Callback>& callback, Value value) {
    if (callback)
        callback->Invoke(std::move(value));
}
// Overload for the raw pointer a request method receives. It lets a request that is refused at
// once answer its caller without touching the stored callback slot, which may belong to an earlier
// request.
template <class Callback, class Value> void Answer(Callback* callback, Value value) {
    if (callback != nullptr)
        callback->Invoke(std::move(value));
}

// Makes the array exactly size entries long. An array that already has that length is kept with
// its entries, to be overwritten by index; any other length gets a new array. A negative size
// gives an empty array.
void SafeClearArray(Impl::UserProfiles& array, std::int32_t size) {
    if (!array || array.Length() != size)
        array = Impl::UserProfiles::New(size < 0 ? 0 : size);
}

// Stores one converted profile at its index. Valid indices run from 0 to Length() - 1, so with
// three entries number 3 is logged and dropped, and the array does not grow.
void AddToArray(const GcUserProfileData& data, Impl::UserProfiles& array, std::int32_t number) {
    if (!array || number < 0 || number >= array.Length()) {
        Log("Index number out of bounds when setting user data");
        return;
    }
    array[number] = ToUserProfile(data);
}

void SafeSetUserImage(Impl::UserProfiles& array, OndraEngine::Texture2D* texture,
                      std::int32_t number) {
    // Holding the texture in a Ref lets the null case below swap in a placeholder that is owned
    // the same way.
    ferrox::Ref<OndraEngine::Texture2D> image(texture);
    if (!image) {
        Log("Invalid texture when setting user image");
        image = ferrox::New<OndraEngine::Texture2D>();
        // A missing image is replaced by a fresh 76 by 76 texture, so the profile still receives a
        // texture object.
        image->Ctor(76, 76);
    }
    // This check follows the placeholder step, so a null texture with a bad index logs both
    // messages.
    if (!array || number < 0 || number >= array.Length()) {
        Log("User number out of bounds when setting image");
        return;
    }
    // A slot whose profile has not been set yet is passed over silently, so the profile has to
    // arrive before its image.
    if (array[number])
        array[number]->SetImage(image.Get());
}

// Converts the bridge's records one for one, keeping their order. A null input counts as zero
// records, and the caller receives an empty array, not null.
Impl::Scores ConvertScores(const ferrox::ArrayRef<GcScoreData>& datas) {
    const std::int32_t count = datas ? datas.Length() : 0;
    auto scores = Impl::Scores::New(count);
    for (std::int32_t i = 0; i < count; ++i)
        scores[i] = ToScore(datas[i]);
    return scores;
}

// The finaliser's release on the main thread: a bare script object carries the handle to the
// native body.
void DisposeOnMainThread(void* handle) {
    // The original object is already gone when this runs, yet the internal Dispose call needs an
    // object to work on. The carrier supplies one; it gets no Ctor and so has no script board.
    auto carrier = ferrox::New<GcLeaderboard>();
    carrier->m_InternalLeaderboard = handle;
    // A script exception from the release ends here and does not travel on into the code that runs
    // the queue.
    try {
        carrier->Dispose();
    } catch (const ferrox::ScriptException&) {
    }
}

} // namespace

// ---- conversions ----

ferrox::Ref<Impl::UserProfile> ToUserProfile(const GcUserProfileData& data) {
    auto profile = ferrox::New<Impl::UserProfile>();
    // Only an isFriend value of exactly 1 counts as a friend. The bridge data has no presence
    // field, so the state is set to Offline for every profile made here.
    profile->CtorWith(data.userName, data.userID, data.isFriend == 1, UserState::Offline,
                      data.image);
    return profile;
}

ferrox::Ref<Impl::AchievementDescription>
ToAchievementDescription(const GcAchievementDescriptionData& data) {
    auto description = ferrox::New<Impl::AchievementDescription>();
    // The Hidden flag is an integer in the bridge data, and any value other than zero means true.
    description->Ctor(data.m_Identifier, data.m_Title, data.m_Image, data.m_AchievedDescription,
                      data.m_UnachievedDescription, data.m_Hidden != 0, data.m_Points);
    return description;
}

ferrox::Ref<Impl::Achievement> ToAchievement(const GcAchievementData& data) {
    auto achievement = ferrox::New<Impl::Achievement>();
    // Completed and hidden are taken as given: completion is not worked out from the percentage.
    // The last report date goes from Unix seconds to a DateTime.
    achievement->CtorWith(data.m_Identifier, data.m_PercentCompleted, data.m_Completed != 0,
                          data.m_Hidden != 0, UnixSeconds(data.m_LastReportedDate));
    return achievement;
}

ferrox::Ref<Impl::Score> ToScore(const GcScoreData& data) {
    // Joins the two 32-bit halves into the 64-bit score. Both go through uint32 first, because a
    // negative low half would otherwise be sign-extended and overwrite the high half. With high 1
    // and low -1 the result is 4294967296 + 4294967295 = 8589934591; with both at -1 it is -1.
    const auto value = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(data.m_ValueHigh)) << 32) |
        static_cast<std::uint32_t>(data.m_ValueLow));
    auto score = ferrox::New<Impl::Score>();
    score->CtorWith(data.m_Category, value, data.m_PlayerID, UnixSeconds(data.m_Date),
                    data.m_FormattedValue, data.m_Rank);
    return score;
}

// ---- GcLeaderboard ----

GcLeaderboard::~GcLeaderboard() {
    // A query without a native handle has nothing to release.
    if (m_InternalLeaderboard == nullptr)
        return;
    // The finaliser may run on another thread, but the release has to happen on the main one. Only
    // the raw handle is queued, since this object will no longer exist when the queue gets to it.
    if (!ferrox::IsMainThread()) {
        void* handle = m_InternalLeaderboard;
        // Clearing the field hands the handle over to the queue, so this object no longer refers
        // to it.
        m_InternalLeaderboard = nullptr;
        ferrox::PostMainThreadRelease(&DisposeOnMainThread, handle);
        return;
    }
    // Destructors are noexcept by default, so a script exception leaving this one would end the
    // process.
    try {
        Dispose();
    } catch (const ferrox::ScriptException&) {
    }
}

// Ties the query to the script's board. The result setters below pass their data to this board and
// do nothing while it is null.
void GcLeaderboard::Ctor(Impl::Leaderboard* board) {
    m_GenericLeaderboard = ferrox::Ref<Impl::Leaderboard>(board);
}
bool GcLeaderboard::Contains(Impl::Leaderboard* board) {
    // Compares object identity, not board IDs: two separate boards with the same ID do not match.
    return m_GenericLeaderboard.Get() == board;
}
void GcLeaderboard::SetScores(ferrox::ArrayRef<GcScoreData> scoreDatas) {
    // Converts the native records first, so the script's board sees only Score objects.
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetScores(ConvertScores(scoreDatas));
}
void GcLeaderboard::SetLocalScore(GcScoreData scoreData) {
    // The Score returned by ToScore is a temporary that lives until the statement ends, which
    // covers the whole call that receives its raw pointer.
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetLocalUserScore(ToScore(scoreData).Get());
}
void GcLeaderboard::SetMaxRange(std::uint32_t maxRange) {
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetMaxRange(maxRange);
}
void GcLeaderboard::SetTitle(System::String* title) {
    if (m_GenericLeaderboard)
        m_GenericLeaderboard->SetTitle(title);
}
void GcLeaderboard::Internal_LoadScores(System::String* category, std::int32_t from,
                                        std::int32_t count, std::int32_t playerScope,
                                        std::int32_t timeScope) {
    GameCenterCalls::s_BoardLoadScores(this, category, from, count, playerScope, timeScope);
}
void GcLeaderboard::Internal_LoadScoresWithUsers(
    System::String* category, std::int32_t timeScope,
    ferrox::ArrayRef<ferrox::Ref<System::String>> userIDs) {
    // This variant sends a list of user IDs in place of a range and a player scope; the time scope
    // is passed in both.
    GameCenterCalls::s_BoardLoadScoresWithUsers(this, category, timeScope, userIDs.Get());
}
bool GcLeaderboard::Loading() {
    return GameCenterCalls::s_BoardLoading(this);
}
void GcLeaderboard::Dispose() {
    GameCenterCalls::s_BoardDispose(this);
}

// ---- GameCenterPlatform: requests ----

void GameCenterPlatform::Authenticate(System::Object*, Impl::BoolCallback* callback) {
    // The callback is stored before the call, so it is in place even if the bridge answers during
    // the call. The other requests keep the same order. Each kind of request has one slot, and a
    // new request replaces the callback in it.
    s_AuthenticateCallback = ferrox::Ref<Impl::BoolCallback>(callback);
    GameCenterCalls::s_Authenticate();
}

void GameCenterPlatform::LoadFriends(System::Object*, Impl::BoolCallback* callback) {
    // The unnamed first argument, the user, is ignored: the friends loaded are those of the local
    // user. No authentication check is made here.
    s_FriendsCallback = ferrox::Ref<Impl::BoolCallback>(callback);
    GameCenterCalls::s_LoadFriends();
}

ferrox::Ref<Impl::LocalUser> GameCenterPlatform::get_localUser() {
    Impl::LocalUser& user = LocalUserMade();
    // The cached user is refreshed when the bridge reports a signed-in player while the user's ID
    // still reads "0". With any other ID, or none, the cached user is returned unchanged.
    if (GameCenterCalls::s_Authenticated()) {
        ferrox::StringRef id = user.get_id();
        if (id && ferrox::ToUtf8(id.Get()) == "0")
            PopulateLocalUser();
    }
    return m_LocalUser;
}

bool GameCenterPlatform::VerifyAuthentication() {
    // Reads the flag on the local user, not the bridge directly. Going through get_localUser gives
    // that user a chance to be filled first. A refusal is logged here, so callers need not log it
    // themselves.
    if (get_localUser()->get_authenticated())
        return true;
    Log("Must authenticate first");
    return false;
}

void GameCenterPlatform::LoadAchievementDescriptions(
    Impl::AchievementDescriptionsCallback* callback) {
    // A refused request is answered at once, before the method returns, with an empty array and
    // not null. The stored callback and the bridge are left alone. The requests below refuse in
    // the same way with an empty array or false.
    if (!VerifyAuthentication()) {
        Answer(callback, Impl::AchievementDescriptions::New(0));
        return;
    }
    s_AchievementDescriptionLoaderCallback =
        ferrox::Ref<Impl::AchievementDescriptionsCallback>(callback);
    GameCenterCalls::s_LoadAchievementDescriptions();
}

void GameCenterPlatform::LoadAchievements(Impl::AchievementsCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, Impl::Achievements::New(0));
        return;
    }
    s_AchievementLoaderCallback = ferrox::Ref<Impl::AchievementsCallback>(callback);
    GameCenterCalls::s_LoadAchievements();
}

void GameCenterPlatform::ReportProgress(System::String* id, double progress,
                                        Impl::BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, false);
        return;
    }
    s_ProgressCallback = ferrox::Ref<Impl::BoolCallback>(callback);
    // The progress goes to the bridge exactly as given, with no clamping or scaling here.
    GameCenterCalls::s_ReportProgress(id, progress);
}

void GameCenterPlatform::ReportScore(std::int64_t score, System::String* board,
                                     Impl::BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, false);
        return;
    }
    s_ScoreCallback = ferrox::Ref<Impl::BoolCallback>(callback);
    // The internal call takes the score first and the board second, as this method does.
    GameCenterCalls::s_ReportScore(score, board);
}

void GameCenterPlatform::LoadScores(System::String* category, Impl::ScoresCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, Impl::Scores::New(0));
        return;
    }
    s_ScoreLoaderCallback = ferrox::Ref<Impl::ScoresCallback>(callback);
    // This overload hands the scores to the callback through ScoreLoaderCallbackWrapper. The one
    // below fills the board it is given, and its callback receives only success or failure.
    GameCenterCalls::s_LoadScores(category);
}

void GameCenterPlatform::LoadScores(Impl::Leaderboard* board, Impl::BoolCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, false);
        return;
    }
    EnsureStatics();
    s_LeaderboardCallback = ferrox::Ref<Impl::BoolCallback>(callback);
    // A null board raises only once the user is authenticated; before that, the call has already
    // been answered with false.
    if (board == nullptr)
        ferrox::RaiseNullReference();
    auto query = ferrox::New<GcLeaderboard>();
    query->Ctor(board);
    // Added before the load starts, so GetLoading can find the query straight away. The list also
    // keeps the query alive after this method returns, while results are still to come.
    m_GcBoards->Add(query);
    auto filter = board->GetUserFilter();
    // A non-empty user filter takes priority, and then the board's range and user scope are not
    // sent. With two IDs in the filter, just those IDs and the time scope go out; with a null or
    // empty filter, the range and both scopes do.
    if (filter && filter.Length() > 0) {
        query->Internal_LoadScoresWithUsers(
            board->get_id().Get(), static_cast<std::int32_t>(board->get_timeScope()), filter);
    } else {
        const Range range = board->get_range();
        query->Internal_LoadScores(board->get_id().Get(), range.from, range.count,
                                   static_cast<std::int32_t>(board->get_userScope()),
                                   static_cast<std::int32_t>(board->get_timeScope()));
    }
}

bool GameCenterPlatform::GetLoading(Impl::Leaderboard* board) {
    if (!VerifyAuthentication())
        return false;
    EnsureStatics();
    for (std::int32_t i = 0; i < m_GcBoards->Count(); ++i) {
        // The local Ref keeps the query alive during the calls on it, whatever happens to the
        // list.
        ferrox::Ref<GcLeaderboard> query = m_GcBoards->get_Item(i);
        if (query && query->Contains(board))
            return query->Loading();
    }
    // A board for which no load was started through LoadScores is reported as not loading.
    return false;
}

void GameCenterPlatform::LoadUsers(ferrox::ArrayRef<ferrox::Ref<System::String>> userIds,
                                   Impl::UserProfilesCallback* callback) {
    if (!VerifyAuthentication()) {
        Answer(callback, Impl::UserProfiles::New(0));
        return;
    }
    s_UsersCallback = ferrox::Ref<Impl::UserProfilesCallback>(callback);
    // The IDs are passed on as an array. The profiles come back through ClearUsers, SetUser and
    // SetUserImage, and TriggerUsersCallbackWrapper then delivers them.
    GameCenterCalls::s_LoadUsers(userIds.Get());
}

void GameCenterPlatform::ShowAchievementsUI() {
    GameCenterCalls::s_ShowAchievementsUI();
}
void GameCenterPlatform::ShowLeaderboardUI() {
    GameCenterCalls::s_ShowLeaderboardUI();
}

// Allocates and runs the script constructor, with no request to the bridge. A board reaches the
// bridge once it is passed to LoadScores.
ferrox::Ref<Impl::Leaderboard> GameCenterPlatform::CreateLeaderboard() {
    auto board = ferrox::New<Impl::Leaderboard>();
    board->Ctor();
    return board;
}
ferrox::Ref<Impl::Achievement> GameCenterPlatform::CreateAchievement() {
    auto achievement = ferrox::New<Impl::Achievement>();
    achievement->Ctor();
    return achievement;
}

void GameCenterPlatform::ResetAllAchievements(Impl::BoolCallback* callback) {
    s_ResetAchievements = ferrox::Ref<Impl::BoolCallback>(callback);
    GameCenterCalls::s_ResetAllAchievements();
}
void GameCenterPlatform::ShowDefaultAchievementCompletionBanner(bool value) {
    GameCenterCalls::s_ShowDefaultAchievementBanner(value ? 1 : 0);
}
void GameCenterPlatform::ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope) {
    // The bridge takes the time scope as a number, so the numeric values of TimeScope are part of
    // the contract with it.
    GameCenterCalls::s_ShowSpecificLeaderboardUI(leaderboardID,
                                                 static_cast<std::int32_t>(timeScope));
}

// ---- GameCenterPlatform: answers ----

void GameCenterPlatform::AuthenticateCallbackWrapper(std::int32_t result) {
    // With no stored callback the answer is ignored, and the local user is not refreshed from
    // here.
    if (!s_AuthenticateCallback)
        return;
    // The user is filled before the callback runs, so a script that reads localUser inside its
    // callback sees the new name, ID and authentication flag. This happens for a failed result
    // too.
    PopulateLocalUser();
    s_AuthenticateCallback->Invoke(result == 1);
}

void GameCenterPlatform::PopulateLocalUser() {
    Impl::LocalUser& user = LocalUserMade();
    // The flag comes from the bridge at this moment, not from the result code passed to the
    // wrapper.
    user.SetAuthenticated(GameCenterCalls::s_Authenticated());
    // The static_cast is unchecked and relies on the bridge returning a string object here and for
    // the ID.
    user.SetUserName(static_cast<System::String*>(GameCenterCalls::s_UserName().Get()));
    user.SetUserID(static_cast<System::String*>(GameCenterCalls::s_UserID().Get()));
    user.SetUnderage(GameCenterCalls::s_Underage());
    // The local reference keeps the picture alive until SetImage has taken it. The dynamic_cast
    // yields null when there is no image or the object is not a Texture2D.
    ferrox::ObjectRef image = GameCenterCalls::s_UserImage();
    user.SetImage(dynamic_cast<OndraEngine::Texture2D*>(image.Get()));
}

// First step of a friends delivery: size the cache, fill it by index with SetFriends, add pictures
// with SetFriendImage, then hand it over with TriggerFriendsCallbackWrapper. A Set call beyond the
// size given here is logged and dropped. ClearUsers begins the same sequence for users.
void GameCenterPlatform::ClearFriends(std::int32_t size) {
    // The bridge may call in before any script has touched the platform, so each method that uses
    // the caches makes sure they exist.
    EnsureStatics();
    SafeClearArray(s_friends, size);
}
void GameCenterPlatform::ClearUsers(std::int32_t size) {
    EnsureStatics();
    SafeClearArray(s_users, size);
}
void GameCenterPlatform::SetFriends(GcUserProfileData data, std::int32_t number) {
    EnsureStatics();
    AddToArray(data, s_friends, number);
}
void GameCenterPlatform::SetUser(GcUserProfileData data, std::int32_t number) {
    EnsureStatics();
    AddToArray(data, s_users, number);
}
void GameCenterPlatform::SetFriendImage(OndraEngine::Texture2D* texture, std::int32_t number) {
    EnsureStatics();
    SafeSetUserImage(s_friends, texture, number);
}
void GameCenterPlatform::SetUserImage(OndraEngine::Texture2D* texture, std::int32_t number) {
    EnsureStatics();
    SafeSetUserImage(s_users, texture, number);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(std::int32_t result) {
    EnsureStatics();
    // The friends are attached to the local user before the callback runs, so the script can read
    // them there. This does not depend on the result, which reaches the callback as true only when
    // it is 1.
    if (s_friends)
        LocalUserMade().SetFriends(s_friends);
    Answer(s_FriendsCallback, result == 1);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper() {
    EnsureStatics();
    // There is no result code for users: the callback gets whatever the cache holds, possibly an
    // empty array.
    Answer(s_UsersCallback, s_users);
}

void GameCenterPlatform::ClearAchievementDescriptions(std::int32_t size) {
    EnsureStatics();
    // Follows the rule of SafeClearArray, written out here because that helper takes only user
    // profiles. A cache of the right length is kept, and a negative size gives an empty one.
    if (!s_adCache || s_adCache.Length() != size)
        s_adCache = Impl::AchievementDescriptions::New(size < 0 ? 0 : size);
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data,
                                                   std::int32_t number) {
    EnsureStatics();
    // An index outside the cache is logged and dropped, as the other setters do.
    if (number < 0 || number >= s_adCache.Length()) {
        Log("Achievement description number out of bounds when setting description");
        return;
    }
    s_adCache[number] = ToAchievementDescription(data);
}

void GameCenterPlatform::SetAchievementDescriptionImage(OndraEngine::Texture2D* texture,
                                                        std::int32_t number) {
    EnsureStatics();
    // The index tests come first, so the element is read only when the index is valid. An entry
    // that has no description yet is reported the same way as a bad index.
    if (number < 0 || number >= s_adCache.Length() || !s_adCache[number]) {
        Log("Achievement description number out of bounds when setting image");
        return;
    }
    s_adCache[number]->SetImage(texture);
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback() {
    EnsureStatics();
    // Without a callback nothing is delivered, and the message about an empty result is not logged
    // either.
    if (!s_AchievementDescriptionLoaderCallback || !s_adCache)
        return;
    if (s_adCache.Length() == 0)
        Log("No achivevement descriptions returned");
    // An empty cache is still delivered, so the script's callback runs even when there are no
    // descriptions.
    s_AchievementDescriptionLoaderCallback->Invoke(s_adCache);
}

void GameCenterPlatform::AchievementCallbackWrapper(ferrox::ArrayRef<GcAchievementData> result) {
    if (!s_AchievementLoaderCallback)
        return;
    // A null array from the bridge counts as no achievements. The script then gets an empty array
    // and need not test for null.
    const std::int32_t count = result ? result.Length() : 0;
    if (count == 0)
        Log("No achivevements returned");
    auto achievements = Impl::Achievements::New(count);
    for (std::int32_t i = 0; i < count; ++i)
        achievements[i] = ToAchievement(result[i]);
    s_AchievementLoaderCallback->Invoke(achievements);
}

void GameCenterPlatform::ProgressCallbackWrapper(bool success) {
    // This bridge answer is already a bool, so no comparison with 1 is needed, unlike the
    // authentication and friends results. Answer skips a null callback.
    Answer(s_ProgressCallback, success);
}
void GameCenterPlatform::ScoreCallbackWrapper(bool success) {
    Answer(s_ScoreCallback, success);
}
void GameCenterPlatform::LeaderboardCallbackWrapper(bool success) {
    Answer(s_LeaderboardCallback, success);
}
void GameCenterPlatform::TriggerResetAchievementCallback(bool result) {
    Answer(s_ResetAchievements, result);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(ferrox::ArrayRef<GcScoreData> result) {
    if (!s_ScoreLoaderCallback)
        return;
    // ConvertScores turns a null result into an empty array, so the callback receives an array in
    // every case.
    s_ScoreLoaderCallback->Invoke(ConvertScores(result));
}

FERROX_DESCRIBE(GcLeaderboard) {
    ONDRA_GC_LEADERBOARD_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&GcLeaderboard::Ctor>();
    FERROX_METHOD(builder, Contains);
    FERROX_METHOD(builder, SetScores);
    FERROX_METHOD(builder, SetLocalScore);
    FERROX_METHOD(builder, SetMaxRange);
    FERROX_METHOD(builder, SetTitle);
    FERROX_METHOD(builder, Internal_LoadScores);
    FERROX_METHOD(builder, Internal_LoadScoresWithUsers);
    FERROX_METHOD(builder, Loading);
    FERROX_METHOD(builder, Dispose);
}

FERROX_DESCRIBE(GameCenterPlatform) {
    using ferrox::kMethodStatic;
    // Declares the interface to the runtime, so scripts can hold this platform as an
    // ISocialPlatform.
    builder.AddInterface(ferrox::ClassOf<ISocialPlatform>());
    FERROX_METHOD(builder, Authenticate);
    FERROX_METHOD(builder, LoadFriends);
    FERROX_METHOD(builder, get_localUser);
    FERROX_METHOD(builder, LoadAchievementDescriptions);
    FERROX_METHOD(builder, LoadAchievements);
    FERROX_METHOD(builder, ReportProgress);
    FERROX_METHOD(builder, ReportScore);
    // LoadScores is overloaded, so its plain address would be ambiguous. The cast to an exact
    // member pointer type picks one overload, and both are published under the same script name.
    builder.Def<static_cast<void (GameCenterPlatform::*)(System::String*, Impl::ScoresCallback*)>(
        &GameCenterPlatform::LoadScores)>("LoadScores");
    builder.Def<static_cast<void (GameCenterPlatform::*)(Impl::Leaderboard*, Impl::BoolCallback*)>(
        &GameCenterPlatform::LoadScores)>("LoadScores");
    FERROX_METHOD(builder, GetLoading);
    FERROX_METHOD(builder, LoadUsers);
    FERROX_METHOD(builder, ShowAchievementsUI);
    builder
        .Def<static_cast<void (GameCenterPlatform::*)()>(&GameCenterPlatform::ShowLeaderboardUI)>(
            "ShowLeaderboardUI");
    FERROX_METHOD(builder, CreateLeaderboard);
    FERROX_METHOD(builder, CreateAchievement);
    FERROX_METHOD(builder, VerifyAuthentication);
    FERROX_METHOD(builder, ResetAllAchievements, kMethodStatic);
    FERROX_METHOD(builder, ShowDefaultAchievementCompletionBanner, kMethodStatic);
    // The static overload needs an ordinary function pointer type in the cast and kMethodStatic,
    // whereas the parameterless one above is an instance method.
    builder.Def<static_cast<void (*)(System::String*, TimeScope)>(
        &GameCenterPlatform::ShowLeaderboardUI)>("ShowLeaderboardUI", kMethodStatic);
    // From here on come the static methods through which answers arrive. They are published by
    // name, so renaming one in C++ also changes the name the runtime knows it by.
    FERROX_METHOD(builder, AuthenticateCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, PopulateLocalUser, kMethodStatic);
    FERROX_METHOD(builder, ClearFriends, kMethodStatic);
    FERROX_METHOD(builder, ClearUsers, kMethodStatic);
    FERROX_METHOD(builder, SetFriends, kMethodStatic);
    FERROX_METHOD(builder, SetUser, kMethodStatic);
    FERROX_METHOD(builder, SetFriendImage, kMethodStatic);
    FERROX_METHOD(builder, SetUserImage, kMethodStatic);
    FERROX_METHOD(builder, TriggerFriendsCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, TriggerUsersCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, ClearAchievementDescriptions, kMethodStatic);
    FERROX_METHOD(builder, SetAchievementDescription, kMethodStatic);
    FERROX_METHOD(builder, SetAchievementDescriptionImage, kMethodStatic);
    FERROX_METHOD(builder, TriggerAchievementDescriptionCallback, kMethodStatic);
    FERROX_METHOD(builder, AchievementCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, ProgressCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, ScoreCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, LeaderboardCallbackWrapper, kMethodStatic);
    FERROX_METHOD(builder, TriggerResetAchievementCallback, kMethodStatic);
    FERROX_METHOD(builder, ScoreLoaderCallbackWrapper, kMethodStatic);
    // The address of each variable is registered, not its current value, so callbacks and caches
    // assigned later are seen through the same entry.
    builder.AddStaticField("s_AuthenticateCallback", &s_AuthenticateCallback);
    builder.AddStaticField("s_FriendsCallback", &s_FriendsCallback);
    builder.AddStaticField("s_AchievementDescriptionLoaderCallback",
                           &s_AchievementDescriptionLoaderCallback);
    builder.AddStaticField("s_AchievementLoaderCallback", &s_AchievementLoaderCallback);
    builder.AddStaticField("s_ProgressCallback", &s_ProgressCallback);
    builder.AddStaticField("s_ScoreCallback", &s_ScoreCallback);
    builder.AddStaticField("s_ScoreLoaderCallback", &s_ScoreLoaderCallback);
    builder.AddStaticField("s_LeaderboardCallback", &s_LeaderboardCallback);
    builder.AddStaticField("s_UsersCallback", &s_UsersCallback);
    builder.AddStaticField("s_ResetAchievements", &s_ResetAchievements);
    builder.AddStaticField("s_adCache", &s_adCache);
    builder.AddStaticField("s_friends", &s_friends);
    builder.AddStaticField("s_users", &s_users);
    builder.AddStaticField("m_LocalUser", &m_LocalUser);
    builder.AddStaticField("m_GcBoards", &m_GcBoards);
}

void RegisterGameCenterClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine.SocialPlatforms.GameCenter";
    // Data structs that cross the bridge are registered as value types with their fields listed by
    // name. A field added to a struct needs its own line here to be known to the runtime.
    ferrox::RegisterValueType<GcUserProfileData>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GcUserProfileData, userName)
        FERROX_VALUE_FIELD(b, GcUserProfileData, userID)
        FERROX_VALUE_FIELD(b, GcUserProfileData, isFriend)
        FERROX_VALUE_FIELD(b, GcUserProfileData, image)
    });
    ferrox::RegisterValueType<GcAchievementDescriptionData>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_Identifier)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_Title)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_Image)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_AchievedDescription)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_UnachievedDescription)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_Hidden)
        FERROX_VALUE_FIELD(b, GcAchievementDescriptionData, m_Points)
    });
    ferrox::RegisterValueType<GcAchievementData>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GcAchievementData, m_Identifier)
        FERROX_VALUE_FIELD(b, GcAchievementData, m_PercentCompleted)
        FERROX_VALUE_FIELD(b, GcAchievementData, m_Completed)
        FERROX_VALUE_FIELD(b, GcAchievementData, m_Hidden)
        FERROX_VALUE_FIELD(b, GcAchievementData, m_LastReportedDate)
    });
    // The score value is published as its two 32-bit halves; ToScore joins them.
    ferrox::RegisterValueType<GcScoreData>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, GcScoreData, m_Category)
        FERROX_VALUE_FIELD(b, GcScoreData, m_ValueLow)
        FERROX_VALUE_FIELD(b, GcScoreData, m_ValueHigh)
        FERROX_VALUE_FIELD(b, GcScoreData, m_Date)
        FERROX_VALUE_FIELD(b, GcScoreData, m_FormattedValue)
        FERROX_VALUE_FIELD(b, GcScoreData, m_PlayerID)
        FERROX_VALUE_FIELD(b, GcScoreData, m_Rank)
    });
    ferrox::RegisterClass<GcLeaderboard>(image, ns);
    ferrox::RegisterClass<GameCenterPlatform>(image, ns);
}

} // namespace OndraEngine::SocialPlatforms::GameCenter
