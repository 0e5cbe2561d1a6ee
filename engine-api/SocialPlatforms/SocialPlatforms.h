// The social platform for scripts: the enumerations, the range value, the interfaces
// (OndraEngine.SocialPlatforms) and the plain data classes of users, achievements, scores and
// leaderboards (OndraEngine.SocialPlatforms.Impl).
#pragma once

#include "engine-api/Textures/Texture2D.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine::SocialPlatforms {

// The underlying type is fixed at 32 bits and the values are spelled out, so the order of the
// names can change without changing any number. Zero is Online, so a state field that was merely
// zeroed reads as Online, while UserProfile::Ctor sets Offline (3).
enum class UserState : std::int32_t {
    Online = 0,
    OnlineAndAway = 1,
    OnlineAndBusy = 2,
    Offline = 3,
    Playing = 4
};
FERROX_ENUM(UserState);
// Zero is the wide choice: a zeroed scope means Global, and FriendsOnly has to be asked for.
enum class UserScope : std::int32_t { Global = 0, FriendsOnly = 1 };
FERROX_ENUM(UserScope);
// Runs from the narrowest span to the widest, so a zeroed value means Today, not AllTime.
enum class TimeScope : std::int32_t { Today = 0, Week = 1, AllTime = 2 };
FERROX_ENUM(TimeScope);

// A start and a length, not a start and an end: {11, 10} stands for ten entries, 11 to 20. Both
// numbers are signed and the type does no checking, so a negative or zero count can be stored.
struct Range {
    std::int32_t from;
    std::int32_t count;
};
FERROX_VALUE_TYPE(Range);

// The read-only view of a user. It has no setters and leaves out the image, which needs the
// concrete UserProfile. The interface does not derive from System::Object, so a pointer to it need
// not hold the same address as the object; convert with a proper cast, never by reinterpreting the
// pointer.
class IUserProfile {
    FERROX_INTERFACE(IUserProfile)
public:
    virtual ~IUserProfile() = default;
    virtual ferrox::StringRef get_userName() = 0;
    virtual ferrox::StringRef get_id() = 0;
    virtual bool get_isFriend() = 0;
    virtual UserState get_state() = 0;
};

// Adds the sign-in state alone and does not extend IUserProfile. Code that holds an ILocalUser
// must convert to the other interface, or to LocalUser, to reach the name or identifier.
class ILocalUser {
    FERROX_INTERFACE(ILocalUser)
public:
    virtual ~ILocalUser() = default;
    virtual bool get_authenticated() = 0;
};

// One user's progress on an achievement; its title and points are in IAchievementDescription, and
// both sides carry an identifier to match them by.
class IAchievement {
    FERROX_INTERFACE(IAchievement)
public:
    virtual ~IAchievement() = default;
    virtual ferrox::StringRef get_id() = 0;
    virtual double get_percentCompleted() = 0;
    // Reported apart from the percentage: Achievement stores the two in separate fields, so do not
    // assume that one is worked out from the other.
    virtual bool get_completed() = 0;
    virtual bool get_hidden() = 0;
    virtual System::DateTime get_lastReportedDate() = 0;
};

// The descriptive side of an achievement, with no user or progress in it. The image and the two
// description texts are offered by the concrete class only.
class IAchievementDescription {
    FERROX_INTERFACE(IAchievementDescription)
public:
    virtual ~IAchievementDescription() = default;
    virtual ferrox::StringRef get_id() = 0;
    virtual ferrox::StringRef get_title() = 0;
    virtual std::int32_t get_points() = 0;
    virtual bool get_hidden() = 0;
};

// The least a score must tell: which leaderboard it belongs to and its number. User, date, rank
// and formatted text need the concrete Score.
class IScore {
    FERROX_INTERFACE(IScore)
public:
    virtual ~IScore() = default;
    virtual ferrox::StringRef get_leaderboardID() = 0;
    // 64 bits wide; storing the result in a 32-bit integer would cut off values above 2147483647.
    virtual std::int64_t get_value() = 0;
};

// Exposes what identifies and narrows a leaderboard query: identifier, user scope, range and time
// scope. The loaded scores are read from the concrete Leaderboard.
class ILeaderboard {
    FERROX_INTERFACE(ILeaderboard)
public:
    virtual ~ILeaderboard() = default;
    virtual ferrox::StringRef get_id() = 0;
    virtual UserScope get_userScope() = 0;
    virtual Range get_range() = 0;
    virtual TimeScope get_timeScope() = 0;
};

} // namespace OndraEngine::SocialPlatforms

namespace OndraEngine::SocialPlatforms::Impl {

// Construction has two steps: the C++ constructor is defaulted, and the documented starting values
// come from Ctor or CtorWith, so one of these must run before the object is used.
class UserProfile : public System::Object, public IUserProfile {
    FERROX_CLASS(UserProfile, System::Object)
public:
// The fields are a list that takes a macro F and applies it to each row of type, name and flags.
// The same list can thus declare the members and later describe them, as Terrain.cpp does with its
// own list, and the two cannot drift apart.
#define ONDRA_USER_PROFILE_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, m_UserName, ::ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::String>, m_ID, ::ferrox::kFieldPrivate)                                  \
    F(bool, m_IsFriend, ::ferrox::kFieldPrivate)                                                   \
    F(UserState, m_State, ::ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<OndraEngine::Texture2D>, m_Image, ::ferrox::kFieldPrivate)
    // Expands the list into the actual members, in row order; moving a row moves the member within
    // the object.
    ONDRA_USER_PROFILE_FIELDS(FERROX_DECLARE_FIELD)

    UserProfile() = default;
    // "Uninitialized", "0", no friend, Offline, a new 32 x 32 texture.
    void Ctor();
    // Has a name of its own instead of overloading Ctor, so that &UserProfile::Ctor stays
    // unambiguous where a method's address is a template argument.
    void CtorWith(System::String* name, System::String* id, bool isFriend, UserState state,
                  OndraEngine::Texture2D* image);
    ferrox::StringRef ToString();
    // The setters are not virtual and not part of IUserProfile, so only code that knows the
    // concrete class can change a profile.
    void SetUserName(System::String* name);
    void SetUserID(System::String* id);
    void SetImage(OndraEngine::Texture2D* image);
    ferrox::StringRef get_userName() override;
    ferrox::StringRef get_id() override;
    bool get_isFriend() override;
    UserState get_state() override;
    ferrox::Ref<OndraEngine::Texture2D> get_image();
};

// Gets its IUserProfile side through UserProfile and adds ILocalUser beside it, so one object can
// be handed out as either interface.
class LocalUser : public UserProfile, public ILocalUser {
    FERROX_CLASS(LocalUser, UserProfile)
public:
// Lists only what this class adds; name, identifier, state and image come from the base class's
// list. Friends are plain UserProfile objects, so they carry no sign-in state.
#define ONDRA_LOCAL_USER_FIELDS(F)                                                                 \
    F(ferrox::ArrayRef<ferrox::Ref<UserProfile>>, m_Friends, ::ferrox::kFieldPrivate)              \
    F(bool, m_Authenticated, ::ferrox::kFieldPrivate)                                              \
    F(bool, m_Underage, ::ferrox::kFieldPrivate)
    ONDRA_LOCAL_USER_FIELDS(FERROX_DECLARE_FIELD)

    LocalUser() = default;
    // Hides UserProfile::Ctor and does not override it, since neither is virtual: a call through a
    // UserProfile pointer runs the base version and leaves these added fields out.
    void Ctor();
    void SetFriends(ferrox::ArrayRef<ferrox::Ref<UserProfile>> friends);
    void SetAuthenticated(bool value);
    void SetUnderage(bool value);
    bool get_authenticated() override;
    bool get_underage();
    ferrox::ArrayRef<ferrox::Ref<UserProfile>> get_friends();
};

// Fields with the m_ prefix have getters only, while id and percentCompleted also have setters.
// Completion, visibility and date are therefore given at construction.
class Achievement : public System::Object, public IAchievement {
    FERROX_CLASS(Achievement, System::Object)
public:
#define ONDRA_ACHIEVEMENT_FIELDS(F)                                                                \
    F(bool, m_Completed, ::ferrox::kFieldPrivate)                                                  \
    F(bool, m_Hidden, ::ferrox::kFieldPrivate)                                                     \
    F(System::DateTime, m_LastReportedDate, ::ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::String>, id, ::ferrox::kFieldPrivate)                                    \
    F(double, percentCompleted, ::ferrox::kFieldPrivate)
    ONDRA_ACHIEVEMENT_FIELDS(FERROX_DECLARE_FIELD)

    Achievement() = default;
    // false, false, the minimum date, "unknown", 0.
    void Ctor();
    // The parameters id and percentCompleted have the same names as fields and hide them in the
    // body, so assigning to the fields there needs this->.
    void CtorWith(System::String* id, double percentCompleted, bool completed, bool hidden,
                  System::DateTime lastReportedDate);
    // Takes just the two values that can also be set later; the flags and the date have no
    // argument here.
    void CtorWithPercent(System::String* id, double percent);
    ferrox::StringRef ToString();
    ferrox::StringRef get_id() override;
    void set_id(System::String* value);
    double get_percentCompleted() override;
    void set_percentCompleted(double value);
    bool get_completed() override;
    bool get_hidden() override;
    System::DateTime get_lastReportedDate() override;
};

class AchievementDescription : public System::Object, public IAchievementDescription {
    FERROX_CLASS(AchievementDescription, System::Object)
public:
#define ONDRA_ACHIEVEMENT_DESCRIPTION_FIELDS(F)                                                    \
    F(ferrox::Ref<System::String>, m_Title, ::ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<OndraEngine::Texture2D>, m_Image, ::ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::String>, m_AchievedDescription, ::ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<System::String>, m_UnachievedDescription, ::ferrox::kFieldPrivate)               \
    F(bool, m_Hidden, ::ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, m_Points, ::ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<System::String>, id, ::ferrox::kFieldPrivate)
    ONDRA_ACHIEVEMENT_DESCRIPTION_FIELDS(FERROX_DECLARE_FIELD)

    AchievementDescription() = default;
    // There is no form without arguments: the seven parameters match the seven fields. Four of
    // them are strings, so exchanging the achieved and unachieved texts still compiles.
    void Ctor(System::String* id, System::String* title, OndraEngine::Texture2D* image,
              System::String* achievedDescription, System::String* unachievedDescription,
              bool hidden, std::int32_t points);
    ferrox::StringRef ToString();
    void SetImage(OndraEngine::Texture2D* image);
    ferrox::StringRef get_id() override;
    void set_id(System::String* value);
    ferrox::StringRef get_title() override;
    ferrox::Ref<OndraEngine::Texture2D> get_image();
    ferrox::StringRef get_achievedDescription();
    ferrox::StringRef get_unachievedDescription();
    bool get_hidden() override;
    std::int32_t get_points() override;
};

// Only the leaderboard identifier and the value can be changed after construction; user, date,
// text and rank have getters alone.
class Score : public System::Object, public IScore {
    FERROX_CLASS(Score, System::Object)
public:
#define ONDRA_SCORE_FIELDS(F)                                                                      \
    F(System::DateTime, m_Date, ::ferrox::kFieldPrivate)                                           \
    F(ferrox::Ref<System::String>, m_FormattedValue, ::ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<System::String>, m_UserID, ::ferrox::kFieldPrivate)                              \
    F(std::int32_t, m_Rank, ::ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::String>, leaderboardID, ::ferrox::kFieldPrivate)                         \
    F(std::int64_t, value, ::ferrox::kFieldPrivate)
    ONDRA_SCORE_FIELDS(FERROX_DECLARE_FIELD)

    Score() = default;
    // (leaderboardID, value, "0", the current local time, empty text, -1).
    void Ctor(System::String* leaderboardID, std::int64_t value);
    void CtorWith(System::String* leaderboardID, std::int64_t value, System::String* userID,
                  System::DateTime date, System::String* formattedValue, std::int32_t rank);
    ferrox::StringRef ToString();
    ferrox::StringRef get_leaderboardID() override;
    // The parameter is called text because leaderboardID is already the field's name and would be
    // hidden by it; set_value uses score for the same reason.
    void set_leaderboardID(System::String* text);
    std::int64_t get_value() override;
    void set_value(std::int64_t score);
    System::DateTime get_date();
    ferrox::StringRef get_formattedValue();
    ferrox::StringRef get_userID();
    // Signed, and -1 after the two-argument Ctor, so test for a negative rank before using it as a
    // position.
    std::int32_t get_rank();
};

// Holds both sides of a query in one object: id, userScope, range, timeScope and the user filter
// say what is wanted, while the scores, the local user's score, the title and the maximum range
// describe the result.
class Leaderboard : public System::Object, public ILeaderboard {
    FERROX_CLASS(Leaderboard, System::Object)
public:
#define ONDRA_LEADERBOARD_FIELDS(F)                                                                \
    F(bool, m_Loading, ::ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<Score>, m_LocalUserScore, ::ferrox::kFieldPrivate)                               \
    F(std::uint32_t, m_MaxRange, ::ferrox::kFieldPrivate)                                          \
    F(ferrox::ArrayRef<ferrox::Ref<Score>>, m_Scores, ::ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::String>, m_Title, ::ferrox::kFieldPrivate)                               \
    F(ferrox::ArrayRef<ferrox::Ref<System::String>>, m_UserIDs, ::ferrox::kFieldPrivate)           \
    F(ferrox::Ref<System::String>, id, ::ferrox::kFieldPrivate)                                    \
    F(UserScope, userScope, ::ferrox::kFieldPrivate)                                               \
    F(Range, range, ::ferrox::kFieldPrivate)                                                       \
    F(TimeScope, timeScope, ::ferrox::kFieldPrivate)
    ONDRA_LEADERBOARD_FIELDS(FERROX_DECLARE_FIELD)

    Leaderboard() = default;
    void Ctor();
    ferrox::StringRef ToString();
    // Kept in a field apart from the score array, so the local user's score can be present without
    // being one of the listed entries.
    void SetLocalUserScore(Score* score);
    // Unsigned, whereas Range::count is signed. Comparing them directly converts the count: -1
    // becomes 4294967295 and looks larger than any maximum, so check the sign first.
    void SetMaxRange(std::uint32_t maxRange);
    void SetScores(ferrox::ArrayRef<ferrox::Ref<Score>> scores);
    void SetTitle(System::String* title);
    ferrox::ArrayRef<ferrox::Ref<System::String>> GetUserFilter();
    // Sets the user filter (the identifiers whose scores are loaded).
    void SetUserFilter(ferrox::ArrayRef<ferrox::Ref<System::String>> userIDs);
    bool get_loading();
    ferrox::Ref<Score> get_localUserScore();
    std::uint32_t get_maxRange();
    ferrox::ArrayRef<ferrox::Ref<Score>> get_scores();
    ferrox::StringRef get_title();
    ferrox::StringRef get_id() override;
    void set_id(System::String* value);
    UserScope get_userScope() override;
    void set_userScope(UserScope value);
    // Returns a copy: changing from or count on the result leaves the leaderboard as it was, and
    // set_range is needed to store it.
    Range get_range() override;
    void set_range(Range value);
    TimeScope get_timeScope() override;
    void set_timeScope(TimeScope value);
};

// The callbacks the platform's requests take.
using BoolCallback = System::Action<bool>;
using UserProfiles = ferrox::ArrayRef<ferrox::Ref<UserProfile>>;
using Achievements = ferrox::ArrayRef<ferrox::Ref<Achievement>>;
using AchievementDescriptions = ferrox::ArrayRef<ferrox::Ref<AchievementDescription>>;
using Scores = ferrox::ArrayRef<ferrox::Ref<Score>>;
using UserProfilesCallback = System::Action<UserProfiles>;
using AchievementsCallback = System::Action<Achievements>;
using AchievementDescriptionsCallback = System::Action<AchievementDescriptions>;
using ScoresCallback = System::Action<Scores>;

} // namespace OndraEngine::SocialPlatforms::Impl

namespace OndraEngine::SocialPlatforms {

// Declared after the Impl namespace because its callback type, Impl::BoolCallback, is defined
// there. Both requests return nothing, so success or failure is told through the callback.
class ISocialPlatform {
    FERROX_INTERFACE(ISocialPlatform)
public:
    virtual ~ISocialPlatform() = default;
    // The user is typed as a plain System::Object, so the compiler accepts any object here and an
    // implementation has to find out the real type itself.
    virtual void Authenticate(System::Object* user, Impl::BoolCallback* callback) = 0;
    // The callback carries only a bool, not the friends; LocalUser has the m_Friends field for the
    // list itself.
    virtual void LoadFriends(System::Object* user, Impl::BoolCallback* callback) = 0;
};

} // namespace OndraEngine::SocialPlatforms

namespace ferrox {
// A forward declaration is enough, as the header only names Image by reference; files that use its
// members must include its definition.
class Image;
}

namespace OndraEngine::SocialPlatforms {
// The enumerations, the range, the interfaces and the data classes.
void RegisterSocialPlatformClasses(ferrox::Image& image);
} // namespace OndraEngine::SocialPlatforms
