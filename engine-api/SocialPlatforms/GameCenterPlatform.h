// OndraEngine.SocialPlatforms.GameCenter: the game centre as the scripts' social platform.
// Requests go down through internal calls; the game-centre bridge answers later by calling the
// static methods of GameCenterPlatform (and the methods of GcLeaderboard) by name with the
// records below, which become the data classes of SocialPlatforms.h.
#pragma once

#include "engine-api/SocialPlatforms/SocialPlatforms.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine::SocialPlatforms::GameCenter {

// The bridge's records. Their texts and textures are borrowed: the bridge keeps them alive for
// the call that hands the record over, and the conversions below take their own references.
struct GcUserProfileData {
    System::String* userName;
    System::String* userID;
    std::int32_t isFriend;
    OndraEngine::Texture2D* image;
};
FERROX_VALUE_TYPE(GcUserProfileData);

struct GcAchievementDescriptionData {
    System::String* m_Identifier;
    System::String* m_Title;
    OndraEngine::Texture2D* m_Image;
    System::String* m_AchievedDescription;
    System::String* m_UnachievedDescription;
    std::int32_t m_Hidden;
    std::int32_t m_Points;
};
FERROX_VALUE_TYPE(GcAchievementDescriptionData);

struct GcAchievementData {
    System::String* m_Identifier;
    double m_PercentCompleted;
    std::int32_t m_Completed;
    std::int32_t m_Hidden;
    std::int32_t m_LastReportedDate;
};
FERROX_VALUE_TYPE(GcAchievementData);

struct GcScoreData {
    System::String* m_Category;
    std::int32_t m_ValueLow;
    std::int32_t m_ValueHigh;
    std::int32_t m_Date;
    System::String* m_FormattedValue;
    System::String* m_PlayerID;
    std::int32_t m_Rank;
};
FERROX_VALUE_TYPE(GcScoreData);

ferrox::Ref<Impl::UserProfile> ToUserProfile(const GcUserProfileData& data);
ferrox::Ref<Impl::AchievementDescription>
ToAchievementDescription(const GcAchievementDescriptionData& data);
ferrox::Ref<Impl::Achievement> ToAchievement(const GcAchievementData& data);
// value = m_ValueHigh * 2^32 + m_ValueLow taken as unsigned.
ferrox::Ref<Impl::Score> ToScore(const GcScoreData& data);

// One leaderboard query of the scripts: the native handle (m_InternalLeaderboard, 0 until a
// load) and the board that receives the results.
class GcLeaderboard : public System::Object {
    FERROX_CLASS(GcLeaderboard, System::Object)
public:
#define ONDRA_GC_LEADERBOARD_FIELDS(F)                                                             \
    F(void*, m_InternalLeaderboard, ::ferrox::kFieldPrivate)                                       \
    F(ferrox::Ref<Impl::Leaderboard>, m_GenericLeaderboard, ::ferrox::kFieldPrivate)
    ONDRA_GC_LEADERBOARD_FIELDS(FERROX_DECLARE_FIELD)

    GcLeaderboard() = default;
    // The finaliser disposes the handle; off the main thread through the main-thread release
    // queue.
    ~GcLeaderboard() override;
    void Ctor(Impl::Leaderboard* board);
    bool Contains(Impl::Leaderboard* board);
    void SetScores(ferrox::ArrayRef<GcScoreData> scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(std::uint32_t maxRange);
    void SetTitle(System::String* title);
    void Internal_LoadScores(System::String* category, std::int32_t from, std::int32_t count,
                             std::int32_t playerScope, std::int32_t timeScope);
    void Internal_LoadScoresWithUsers(System::String* category, std::int32_t timeScope,
                                      ferrox::ArrayRef<ferrox::Ref<System::String>> userIDs);
    bool Loading();
    void Dispose();
};

class GameCenterPlatform : public System::Object, public ISocialPlatform {
    FERROX_CLASS(GameCenterPlatform, System::Object)
public:
    GameCenterPlatform() = default;

    // Requests.
    void Authenticate(System::Object* user, Impl::BoolCallback* callback) override;
    void LoadFriends(System::Object* user, Impl::BoolCallback* callback) override;
    // Made on first read; populated when the platform says authenticated and the id is "0".
    ferrox::Ref<Impl::LocalUser> get_localUser();
    void LoadAchievementDescriptions(Impl::AchievementDescriptionsCallback* callback);
    void LoadAchievements(Impl::AchievementsCallback* callback);
    void ReportProgress(System::String* id, double progress, Impl::BoolCallback* callback);
    void ReportScore(std::int64_t score, System::String* board, Impl::BoolCallback* callback);
    void LoadScores(System::String* category, Impl::ScoresCallback* callback);
    void LoadScores(Impl::Leaderboard* board, Impl::BoolCallback* callback);
    bool GetLoading(Impl::Leaderboard* board);
    void LoadUsers(ferrox::ArrayRef<ferrox::Ref<System::String>> userIds,
                   Impl::UserProfilesCallback* callback);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    ferrox::Ref<Impl::Leaderboard> CreateLeaderboard();
    ferrox::Ref<Impl::Achievement> CreateAchievement();
    static void ResetAllAchievements(Impl::BoolCallback* callback);
    static void ShowDefaultAchievementCompletionBanner(bool value);
    static void ShowLeaderboardUI(System::String* leaderboardID, TimeScope timeScope);

    // Answers of the bridge.
    static void AuthenticateCallbackWrapper(std::int32_t result);
    static void PopulateLocalUser();
    static void ClearFriends(std::int32_t size);
    static void ClearUsers(std::int32_t size);
    static void SetFriends(GcUserProfileData data, std::int32_t number);
    static void SetUser(GcUserProfileData data, std::int32_t number);
    static void SetFriendImage(OndraEngine::Texture2D* texture, std::int32_t number);
    static void SetUserImage(OndraEngine::Texture2D* texture, std::int32_t number);
    static void TriggerFriendsCallbackWrapper(std::int32_t result);
    static void TriggerUsersCallbackWrapper();
    static void ClearAchievementDescriptions(std::int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, std::int32_t number);
    static void SetAchievementDescriptionImage(OndraEngine::Texture2D* texture,
                                               std::int32_t number);
    static void TriggerAchievementDescriptionCallback();
    static void AchievementCallbackWrapper(ferrox::ArrayRef<GcAchievementData> result);
    static void ProgressCallbackWrapper(bool success);
    static void ScoreCallbackWrapper(bool success);
    static void LeaderboardCallbackWrapper(bool success);
    static void TriggerResetAchievementCallback(bool result);
    static void ScoreLoaderCallbackWrapper(ferrox::ArrayRef<GcScoreData> result);

    // Logs "Must authenticate first" and answers false before authentication.
    bool VerifyAuthentication();

    static inline ferrox::Ref<Impl::BoolCallback> s_AuthenticateCallback;
    static inline ferrox::Ref<Impl::BoolCallback> s_FriendsCallback;
    static inline ferrox::Ref<Impl::AchievementDescriptionsCallback>
        s_AchievementDescriptionLoaderCallback;
    static inline ferrox::Ref<Impl::AchievementsCallback> s_AchievementLoaderCallback;
    static inline ferrox::Ref<Impl::BoolCallback> s_ProgressCallback;
    static inline ferrox::Ref<Impl::BoolCallback> s_ScoreCallback;
    static inline ferrox::Ref<Impl::ScoresCallback> s_ScoreLoaderCallback;
    static inline ferrox::Ref<Impl::BoolCallback> s_LeaderboardCallback;
    static inline ferrox::Ref<Impl::UserProfilesCallback> s_UsersCallback;
    static inline ferrox::Ref<Impl::BoolCallback> s_ResetAchievements;
    static inline Impl::AchievementDescriptions s_adCache;
    static inline Impl::UserProfiles s_friends;
    static inline Impl::UserProfiles s_users;
    static inline ferrox::Ref<Impl::LocalUser> m_LocalUser;
    static inline ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<GcLeaderboard>>>
        m_GcBoards;
};

} // namespace OndraEngine::SocialPlatforms::GameCenter

namespace OndraEngine::SocialPlatforms::GameCenter {
// The four records, GcLeaderboard and GameCenterPlatform.
void RegisterGameCenterClasses(ferrox::Image& image);
} // namespace OndraEngine::SocialPlatforms::GameCenter
