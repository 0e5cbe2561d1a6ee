// Bodies of OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform and GcLeaderboard: each
// only starts the game centre's work (ScriptGameCenter, the application's); the answers reach
// scripts later as calls of GameCenterPlatform's static methods. A script GcLeaderboard keeps
// its leaderboard handle in its first field, m_InternalLeaderboard.

#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ferrox::ObjectRef;

// Looked up on every call with no reference kept here, so a call goes to whatever implementation
// the slot holds at that moment.
ScriptGameCenter& GameCenter() {
    return ScriptGameCenterSlot().Get();
}

// A script string array as texts, in order (a null element is empty text, a null array none).
std::vector<std::string> Texts(ScriptingObjectPtr array) {
    std::vector<std::string> texts;
    if (array == nullptr)
        return texts;
    // The cast is unchecked: callers must pass a script string array, since the elements are read
    // as strings below.
    auto* list = reinterpret_cast<ScriptingArrayPtr>(array);
    const std::int32_t count = GetScriptingArrayLength(list);
    texts.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        texts.push_back(ScriptingStringArgument(GetScriptingArrayElement(list, i)));
    // The result is as long as the array, so positions still match: {"a", null, "b"} gives three
    // texts with an empty one in the middle.
    return texts;
}

// ---- GameCenterPlatform ----

void Internal_Authenticate() {
    ferrox::CallBody([] { GameCenter().Authenticate(); });
}
bool Internal_Authenticated() {
    return ferrox::CallBody([] { return GameCenter().IsAuthenticated(); });
}
ObjectRef Internal_UserName() {
    // The temporary std::string lives until the end of the full expression, so its c_str() stays
    // valid while the script string is made. Splitting this into a stored pointer and a later call
    // would leave the pointer dangling.
    return ferrox::CallBody(
        [] { return NewScriptString(GameCenter().GetLocalUserName().c_str()); });
}
ObjectRef Internal_UserID() {
    return ferrox::CallBody([] { return NewScriptString(GameCenter().GetLocalUserID().c_str()); });
}
bool Internal_Underage() {
    return ferrox::CallBody([] { return GameCenter().IsLocalUserUnderage(); });
}
// The texture the game centre gives, unchanged.
ObjectRef Internal_UserImage() {
    return ferrox::CallBody([] { return ObjectRef(GameCenter().GetLocalUserImage()); });
}
void Internal_LoadFriends() {
    ferrox::CallBody([] { GameCenter().LoadFriends(); });
}
void Internal_LoadAchievementDescriptions() {
    ferrox::CallBody([] { GameCenter().LoadAchievementDescriptions(); });
}
void Internal_LoadAchievements() {
    ferrox::CallBody([] { GameCenter().LoadAchievements(); });
}
// The value is handed on unscaled to the service's percent parameter; no conversion from a 0 to 1
// fraction happens here.
void Internal_ReportProgress(ScriptingObjectPtr identifier, double progress) {
    ferrox::CallBody(
        [&] { GameCenter().ReportProgress(ScriptingStringArgument(identifier), progress); });
}
// The leaderboard text is what the service calls category, as it is in LoadScores and
// ShowSpecificLeaderboardUI.
void Internal_ReportScore(std::int64_t score, ScriptingObjectPtr leaderboard) {
    ferrox::CallBody(
        [&] { GameCenter().ReportScore(score, ScriptingStringArgument(leaderboard)); });
}
void Internal_LoadScores(ScriptingObjectPtr leaderboard) {
    ferrox::CallBody([&] { GameCenter().LoadScores(ScriptingStringArgument(leaderboard)); });
}
void Internal_ShowAchievementsUI() {
    ferrox::CallBody([] { GameCenter().ShowAchievementsUI(); });
}
void Internal_ShowLeaderboardUI() {
    ferrox::CallBody([] { GameCenter().ShowLeaderboardUI(); });
}
void Internal_LoadUsers(ScriptingObjectPtr userIds) {
    // Texts builds a temporary vector that is gone once LoadUsers returns, so an implementation
    // that loads in the background has to copy the IDs.
    ferrox::CallBody([&] { GameCenter().LoadUsers(Texts(userIds)); });
}
void Internal_ResetAllAchievements() {
    ferrox::CallBody([] { GameCenter().ResetAllAchievements(); });
}
// The script's bool arrives as a 32-bit integer, and every non-zero value counts as true.
void Internal_ShowDefaultAchievementBanner(std::int32_t show) {
    ferrox::CallBody([&] { GameCenter().ShowDefaultAchievementBanner(show != 0); });
}
void Internal_ShowSpecificLeaderboardUI(ScriptingObjectPtr leaderboard, std::int32_t timeScope) {
    ferrox::CallBody([&] {
        // timeScope is passed through as the script gave it; its meaning is settled between the
        // script side and the application.
        GameCenter().ShowSpecificLeaderboardUI(ScriptingStringArgument(leaderboard), timeScope);
    });
}

// ---- GcLeaderboard ----

// Stores a new handle in the script object; one it held already is freed, never leaked.
void StoreHandle(ScriptingObjectPtr self, void* handle) {
    // The old handle is read before the field is overwritten, and disposed only after the new one
    // is in place, so the field never names a freed leaderboard. With A stored and B new, the
    // field becomes B and A is disposed; with A stored and null new, the field becomes null and A
    // is disposed.
    void* previous = GetNativeRecordField(self);
    SetNativeRecordField(self, handle);
    // When the service returns the handle already stored, disposing it would free the one the
    // script object still uses.
    if (previous != nullptr && previous != handle)
        GameCenter().DisposeLeaderboard(previous);
}

void GcLeaderboard_Internal_LoadScores(ScriptingObjectPtr self, ScriptingObjectPtr category,
                                       std::int32_t from, std::int32_t count,
                                       std::int32_t playerScope, std::int32_t timeScope) {
    // self is checked before its first field is touched or it is handed to the service as the
    // owner of the results.
    ScriptingEnsureNotNull(self);
    ferrox::CallBody([&] {
        // The new query is started before StoreHandle runs, since it is an argument of that call.
        // A handle from an earlier load therefore stays in the field until the new one exists, and
        // if starting the query raises, the object keeps what it had.
        StoreHandle(self,
                    GameCenter().LoadLeaderboardScores(self, ScriptingStringArgument(category),
                                                       from, count, playerScope, timeScope));
    });
}
void GcLeaderboard_Internal_LoadScoresWithUsers(ScriptingObjectPtr self,
                                                ScriptingObjectPtr category, std::int32_t timeScope,
                                                ScriptingObjectPtr userIds) {
    ScriptingEnsureNotNull(self);
    ferrox::CallBody([&] {
        // Shares the one handle field with GcLeaderboard_Internal_LoadScores, so either kind of
        // load replaces the result of the other.
        StoreHandle(self, GameCenter().LoadLeaderboardScoresOfUsers(
                              self, ScriptingStringArgument(category), timeScope, Texts(userIds)));
    });
}
// A leaderboard that never loaded is not loading.
bool GcLeaderboard_Loading(ScriptingObjectPtr self) {
    ScriptingEnsureNotNull(self);
    return ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        // The null test comes first, so the service is asked only about a handle it gave out. The
        // same path answers false after Dispose, which clears the field.
        return handle != nullptr && GameCenter().IsLeaderboardLoading(handle);
    });
}
void GcLeaderboard_Dispose(ScriptingObjectPtr self) {
    ScriptingEnsureNotNull(self);
    ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        if (handle == nullptr)
            return;
        // Cleared before the handle is freed, so a second Dispose finds null and returns, and
        // Loading cannot pass on a freed handle.
        SetNativeRecordField(self, nullptr);
        GameCenter().DisposeLeaderboard(handle);
    });
}

// Adjacent string literals join, so the first entry's name becomes
// "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::Internal_Authenticate". Both
// prefixes are undefined after the table, as nothing else needs them.
#define ONDRA_GC_PLATFORM "OndraEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
#define ONDRA_GC_LEADERBOARD "OndraEngine.SocialPlatforms.GameCenter.GcLeaderboard::"
// Both script classes have an Internal_LoadScores. The class prefix keeps the entries apart here,
// and the GcLeaderboard_ prefix does so for the functions.
const InternalCallEntry kSocialCalls[] = {
    {ONDRA_GC_PLATFORM "Internal_Authenticate", &Internal_Authenticate},
    {ONDRA_GC_PLATFORM "Internal_Authenticated", &Internal_Authenticated},
    {ONDRA_GC_PLATFORM "Internal_UserName", &Internal_UserName},
    {ONDRA_GC_PLATFORM "Internal_UserID", &Internal_UserID},
    {ONDRA_GC_PLATFORM "Internal_Underage", &Internal_Underage},
    {ONDRA_GC_PLATFORM "Internal_UserImage", &Internal_UserImage},
    {ONDRA_GC_PLATFORM "Internal_LoadFriends", &Internal_LoadFriends},
    {ONDRA_GC_PLATFORM "Internal_LoadAchievementDescriptions",
     &Internal_LoadAchievementDescriptions},
    {ONDRA_GC_PLATFORM "Internal_LoadAchievements", &Internal_LoadAchievements},
    {ONDRA_GC_PLATFORM "Internal_ReportProgress", &Internal_ReportProgress},
    {ONDRA_GC_PLATFORM "Internal_ReportScore", &Internal_ReportScore},
    {ONDRA_GC_PLATFORM "Internal_LoadScores", &Internal_LoadScores},
    {ONDRA_GC_PLATFORM "Internal_ShowAchievementsUI", &Internal_ShowAchievementsUI},
    {ONDRA_GC_PLATFORM "Internal_ShowLeaderboardUI", &Internal_ShowLeaderboardUI},
    {ONDRA_GC_PLATFORM "Internal_LoadUsers", &Internal_LoadUsers},
    {ONDRA_GC_PLATFORM "Internal_ResetAllAchievements", &Internal_ResetAllAchievements},
    {ONDRA_GC_PLATFORM "Internal_ShowDefaultAchievementBanner",
     &Internal_ShowDefaultAchievementBanner},
    {ONDRA_GC_PLATFORM "Internal_ShowSpecificLeaderboardUI", &Internal_ShowSpecificLeaderboardUI},
    {ONDRA_GC_LEADERBOARD "Internal_LoadScores", &GcLeaderboard_Internal_LoadScores},
    {ONDRA_GC_LEADERBOARD "Internal_LoadScoresWithUsers",
     &GcLeaderboard_Internal_LoadScoresWithUsers},
    {ONDRA_GC_LEADERBOARD "Loading", &GcLeaderboard_Loading},
    {ONDRA_GC_LEADERBOARD "Dispose", &GcLeaderboard_Dispose},
};
#undef ONDRA_GC_PLATFORM
#undef ONDRA_GC_LEADERBOARD
// Eighteen platform entries and four leaderboard entries; adding or removing a call means changing
// this number as well.
static_assert(sizeof kSocialCalls / sizeof kSocialCalls[0] == 22,
              "the social platform module has twenty-two calls");

} // namespace

// The span views the constant table without copying it, so it remains valid for as long as the
// program runs.
std::span<const InternalCallEntry> SocialBindingCalls() {
    return kSocialCalls;
}
