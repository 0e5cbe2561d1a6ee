/*
 * Holds the data objects that scripts see when they use the social platform (profiles,
 * achievements, scores and leaderboards) and describes them to the ferrox runtime. Objects are
 * built in two steps: ferrox::New makes the instance, then a Ctor method fills its fields, so an
 * instance is not ready until one of its Ctor methods has run. After that they are plain holders:
 * setters replace a field without checks, getters hand it back, and nothing here starts a request.
 * The ToString methods share the small text helpers at the top. RegisterSocialPlatformClasses ties
 * it together by entering the enums, the Range value type, the interfaces and the classes into an
 * image under two namespaces.
 */
#include "engine-api/SocialPlatforms/SocialPlatforms.h"

#include "ferrox/corlib/System/Number.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace OndraEngine::SocialPlatforms {

namespace {

// Accepts null so that the ToString methods can print an object whose text was never supplied. A
// profile with id "7" and a null name prints as "7 -  - False - Offline" instead of failing in
// ToUtf8.
std::string Text(const System::String* text) {
    return text != nullptr ? ferrox::ToUtf8(text) : std::string();
}
// Spelled with a capital, as .NET prints a Boolean. Take care with this overload: a C string
// literal converts to bool but not to System::String*, so Text("abc") would compile and give
// "True".
std::string Text(bool value) {
    return value ? "True" : "False";
}
// Returns a C string, which works in UserProfile::ToString because the left side of that + is
// already a std::string. The final return is reached only by a number cast to the enum that
// matches no case.
const char* Name(UserState state) {
    switch (state) {
    case UserState::Online:
        return "Online";
    case UserState::OnlineAndAway:
        return "OnlineAndAway";
    case UserState::OnlineAndBusy:
        return "OnlineAndBusy";
    case UserState::Offline:
        return "Offline";
    case UserState::Playing:
        return "Playing";
    }
    return "";
}
// A number that matches neither name is printed in decimal, so an undefined value cast to the enum
// stays visible in the board's text.
std::string Name(UserScope scope) {
    return scope == UserScope::Global        ? "Global"
           : scope == UserScope::FriendsOnly ? "FriendsOnly"
                                             : std::to_string(static_cast<std::int32_t>(scope));
}
std::string Name(TimeScope scope) {
    switch (scope) {
    case TimeScope::Today:
        return "Today";
    case TimeScope::Week:
        return "Week";
    case TimeScope::AllTime:
        return "AllTime";
    }
    // Reached only when no case matched; prints the raw number, as the UserScope overload does.
    return std::to_string(static_cast<std::int32_t>(scope));
}
// V is deduced from the argument and passed on explicitly, so each caller gets the conversion for
// its own type: double for a percentage, 64-bit for a score value, unsigned for m_MaxRange.
// Changing a field's type therefore changes the conversion used.
template <class V> std::string Number(V value) {
    return ferrox::corlib::NumberToString<V>(value);
}
std::string Date(const System::DateTime& date) {
    // The string made by date.ToString() is a temporary that lives to the end of this statement,
    // long enough for ToUtf8 to copy its characters into the result.
    return ferrox::ToUtf8(date.ToString().Get());
}
// Runs both construction steps, so the caller gets a texture whose size is already set.
ferrox::Ref<OndraEngine::Texture2D> NewTexture(std::int32_t width, std::int32_t height) {
    auto texture = ferrox::New<OndraEngine::Texture2D>();
    texture->Ctor(width, height);
    return texture;
}
} // namespace

namespace Impl {

// ---- UserProfile ----

void UserProfile::Ctor() {
    m_UserName = ferrox::NewString("Uninitialized");
    // The id "0" marks a profile nobody has filled yet. GameCenterPlatform::get_localUser is
    // documented as populating the user while its id is "0", so this text and that test have to
    // agree.
    m_ID = ferrox::NewString("0");
    m_IsFriend = false;
    m_State = UserState::Offline;
    // Each profile built this way gets a texture of its own, so scripts can read an image before a
    // real one arrives through SetImage.
    m_Image = NewTexture(32, 32);
}
// Fills the fields from raw pointers, wrapping each in a reference that the profile holds. There
// is no placeholder here: a null image is stored as null, unlike in Ctor, which makes a 32 by 32
// texture.
void UserProfile::CtorWith(System::String* name, System::String* id, bool isFriend, UserState state,
                           OndraEngine::Texture2D* image) {
    m_UserName = ferrox::StringRef(name);
    m_ID = ferrox::StringRef(id);
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = ferrox::Ref<OndraEngine::Texture2D>(image);
}
// Puts the id before the name, the reverse of the order of CtorWith's arguments. A profile fresh
// from Ctor gives "0 - Uninitialized - False - Offline". The image is left out.
ferrox::StringRef UserProfile::ToString() {
    return ferrox::NewString(Text(m_ID.Get()) + " - " + Text(m_UserName.Get()) + " - " +
                             Text(m_IsFriend) + " - " + Name(m_State));
}
void UserProfile::SetUserName(System::String* name) {
    m_UserName = ferrox::StringRef(name);
}
void UserProfile::SetUserID(System::String* id) {
    m_ID = ferrox::StringRef(id);
}
void UserProfile::SetImage(OndraEngine::Texture2D* image) {
    m_Image = ferrox::Ref<OndraEngine::Texture2D>(image);
}
ferrox::StringRef UserProfile::get_userName() {
    return m_UserName;
}
ferrox::StringRef UserProfile::get_id() {
    return m_ID;
}
bool UserProfile::get_isFriend() {
    return m_IsFriend;
}
UserState UserProfile::get_state() {
    return m_State;
}
// Hands out the texture the profile holds, not a duplicate, so drawing into the result changes the
// profile's picture as well.
ferrox::Ref<OndraEngine::Texture2D> UserProfile::get_image() {
    return m_Image;
}

// ---- LocalUser ----

void LocalUser::Ctor() {
    // The base part has to be filled explicitly, since a Ctor method is an ordinary call and not a
    // C++ constructor. Without it the local user would have no "0" id, name or image.
    UserProfile::Ctor();
    // An empty array rather than null, so that scripts can loop over the friends before a list has
    // been loaded.
    m_Friends = ferrox::ArrayRef<ferrox::Ref<UserProfile>>::New(0);
    m_Authenticated = false;
    m_Underage = false;
}
// Replaces the whole list and does not merge with the earlier one. The parameter is this method's
// own handle, so it can be moved into the field.
void LocalUser::SetFriends(ferrox::ArrayRef<ferrox::Ref<UserProfile>> friends) {
    m_Friends = std::move(friends);
}
// Changes the flag alone. The id, name and friends keep their values, so whoever signs a user in
// or out has to update those separately.
void LocalUser::SetAuthenticated(bool value) {
    m_Authenticated = value;
}
void LocalUser::SetUnderage(bool value) {
    m_Underage = value;
}
bool LocalUser::get_authenticated() {
    return m_Authenticated;
}
bool LocalUser::get_underage() {
    return m_Underage;
}
ferrox::ArrayRef<ferrox::Ref<UserProfile>> LocalUser::get_friends() {
    return m_Friends;
}

// ---- Achievement ----

void Achievement::Ctor() {
    // The temporary string lives until the whole call has finished, by which time CtorWith has
    // stored its own reference. MinValue stands for an achievement that has not been reported yet.
    CtorWith(ferrox::NewString("unknown").Get(), 0.0, false, false, System::DateTime::MinValue());
}
// The percentage and the completed flag are stored independently, and the percentage is not
// limited to a range. Neither is worked out from the other.
void Achievement::CtorWith(System::String* identifier, double percent, bool completed, bool hidden,
                           System::DateTime lastReportedDate) {
    id = ferrox::StringRef(identifier);
    percentCompleted = percent;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = lastReportedDate;
}
// For achievements that a script makes in order to report progress. Even CtorWithPercent(id,
// 100.0) leaves completed false and the date at MinValue.
void Achievement::CtorWithPercent(System::String* identifier, double percent) {
    CtorWith(identifier, percent, false, false, System::DateTime::MinValue());
}
ferrox::StringRef Achievement::ToString() {
    return ferrox::NewString(Text(id.Get()) + " - " + Number(percentCompleted) + " - " +
                             Text(m_Completed) + " - " + Text(m_Hidden) + " - " +
                             Date(m_LastReportedDate));
}
ferrox::StringRef Achievement::get_id() {
    return id;
}
void Achievement::set_id(System::String* value) {
    id = ferrox::StringRef(value);
}
double Achievement::get_percentCompleted() {
    return percentCompleted;
}
// Does not touch m_Completed: moving from 40 to 100 here leaves get_completed with its earlier
// answer.
void Achievement::set_percentCompleted(double value) {
    percentCompleted = value;
}
bool Achievement::get_completed() {
    return m_Completed;
}
bool Achievement::get_hidden() {
    return m_Hidden;
}
System::DateTime Achievement::get_lastReportedDate() {
    return m_LastReportedDate;
}

// ---- AchievementDescription ----

void AchievementDescription::Ctor(System::String* identifier, System::String* title,
                                  OndraEngine::Texture2D* image,
                                  System::String* achievedDescription,
                                  System::String* unachievedDescription, bool hidden,
                                  std::int32_t points) {
    // Image and texts may be null and are stored as given. After construction the methods offer a
    // change of the id and the image only; the title, both descriptions, hidden and points have no
    // setter.
    id = ferrox::StringRef(identifier);
    m_Title = ferrox::StringRef(title);
    m_Image = ferrox::Ref<OndraEngine::Texture2D>(image);
    m_AchievedDescription = ferrox::StringRef(achievedDescription);
    m_UnachievedDescription = ferrox::StringRef(unachievedDescription);
    m_Hidden = hidden;
    m_Points = points;
}
// Points are printed before the hidden flag, although the constructor takes hidden first. For
// example: "win1 - First Win - Well done - Win a match - 10 - False".
ferrox::StringRef AchievementDescription::ToString() {
    return ferrox::NewString(Text(id.Get()) + " - " + Text(m_Title.Get()) + " - " +
                             Text(m_AchievedDescription.Get()) + " - " +
                             Text(m_UnachievedDescription.Get()) + " - " + Number(m_Points) +
                             " - " + Text(m_Hidden));
}
// Lets the picture arrive after the description itself, which matches the bridge's separate
// SetAchievementDescriptionImage call.
void AchievementDescription::SetImage(OndraEngine::Texture2D* image) {
    m_Image = ferrox::Ref<OndraEngine::Texture2D>(image);
}
ferrox::StringRef AchievementDescription::get_id() {
    return id;
}
void AchievementDescription::set_id(System::String* value) {
    id = ferrox::StringRef(value);
}
ferrox::StringRef AchievementDescription::get_title() {
    return m_Title;
}
ferrox::Ref<OndraEngine::Texture2D> AchievementDescription::get_image() {
    return m_Image;
}
ferrox::StringRef AchievementDescription::get_achievedDescription() {
    return m_AchievedDescription;
}
ferrox::StringRef AchievementDescription::get_unachievedDescription() {
    return m_UnachievedDescription;
}
bool AchievementDescription::get_hidden() {
    return m_Hidden;
}
std::int32_t AchievementDescription::get_points() {
    return m_Points;
}

// ---- Score ----

void Score::Ctor(System::String* board, std::int64_t score) {
    // A score made by a script has no player or rank yet, so it gets the same "0" id as an
    // unfilled profile and the rank -1. Its date is the moment of construction. The temporary
    // strings outlive the call, and CtorWith keeps references to them.
    CtorWith(board, score, ferrox::NewString("0").Get(), System::DateTime::Now(),
             ferrox::NewString("").Get(), -1);
}
// The number and its formatted text come in separately and are not compared, so the caller has to
// supply a matching pair.
void Score::CtorWith(System::String* board, std::int64_t score, System::String* userID,
                     System::DateTime date, System::String* formattedValue, std::int32_t rank) {
    leaderboardID = ferrox::StringRef(board);
    value = score;
    m_UserID = ferrox::StringRef(userID);
    m_Date = date;
    m_FormattedValue = ferrox::StringRef(formattedValue);
    m_Rank = rank;
}
// Prints the raw number, not m_FormattedValue, so the output does not depend on how the platform
// formats scores.
ferrox::StringRef Score::ToString() {
    return ferrox::NewString("Rank: '" + Number(m_Rank) + "' Value: '" + Number(value) +
                             "' Category: '" + Text(leaderboardID.Get()) + "' PlayerID: '" +
                             Text(m_UserID.Get()) + "' Date: '" + Date(m_Date));
}
ferrox::StringRef Score::get_leaderboardID() {
    return leaderboardID;
}
void Score::set_leaderboardID(System::String* text) {
    leaderboardID = ferrox::StringRef(text);
}
std::int64_t Score::get_value() {
    return value;
}
// The parameter is called score because the field is itself called value; a parameter named value
// would hide it and turn the line into a self-assignment. The formatted text is not refreshed: a
// score built with 1500 and "1,500" still answers "1,500" after set_value(2000).
void Score::set_value(std::int64_t score) {
    value = score;
}
System::DateTime Score::get_date() {
    return m_Date;
}
ferrox::StringRef Score::get_formattedValue() {
    return m_FormattedValue;
}
ferrox::StringRef Score::get_userID() {
    return m_UserID;
}
std::int32_t Score::get_rank() {
    return m_Rank;
}

// ---- Leaderboard ----

void Leaderboard::Ctor() {
    // "Invalid" is a placeholder until set_id names a real board, and the title and the local
    // score's board id start with the same word.
    id = ferrox::NewString("Invalid");
    // The pair is a start and a count, not a start and an end: {1, 10} asks for ten entries
    // beginning with the first, and {11, 10} for the ten after those.
    range = Range{1, 10};
    userScope = UserScope::Global;
    timeScope = TimeScope::AllTime;
    m_Loading = false;
    // A real Score object and not null, so get_localUserScore can be read before a load. It needs
    // its own Ctor call right after New, which gives it value 0 and rank -1.
    m_LocalUserScore = ferrox::New<Score>();
    m_LocalUserScore->Ctor(ferrox::NewString("Invalid").Get(), 0);
    m_MaxRange = 0;
    // Scores and user filter start as empty arrays, so both lengths can be read before anything is
    // set.
    m_Scores = ferrox::ArrayRef<ferrox::Ref<Score>>::New(0);
    m_Title = ferrox::NewString("Invalid");
    m_UserIDs = ferrox::ArrayRef<ferrox::Ref<System::String>>::New(0);
}
ferrox::StringRef Leaderboard::ToString() {
    // SetScores and SetUserFilter accept a null array, so the handle is tested before its length
    // is read, and null counts as 0 here.
    const std::int32_t scores = m_Scores ? m_Scores.Length() : 0;
    const std::int32_t users = m_UserIDs ? m_UserIDs.Length() : 0;
    // Shows the sizes of the score list and the user filter, not their contents. A board fresh
    // from Ctor reads "Range: [1,10] MaxRange: '0' Scores: '0'" in the middle; the second number
    // in the brackets is the count.
    return ferrox::NewString(
        "ID: '" + Text(id.Get()) + "' Title: '" + Text(m_Title.Get()) + "' Loading: '" +
        Text(m_Loading) + "' Range: [" + Number(range.from) + "," + Number(range.count) +
        "] MaxRange: '" + Number(m_MaxRange) + "' Scores: '" + Number(scores) + "' UserScope: '" +
        Name(userScope) + "' TimeScope: '" + Name(timeScope) + "' UserFilter: '" + Number(users));
}
// Kept apart from m_Scores: setting it neither adds an entry to the list nor looks for one there.
void Leaderboard::SetLocalUserScore(Score* score) {
    m_LocalUserScore = ferrox::Ref<Score>(score);
}
void Leaderboard::SetMaxRange(std::uint32_t maxRange) {
    m_MaxRange = maxRange;
}
// Replaces the previous results entirely. m_MaxRange and the local user's score are not
// recomputed, so code that stores a new result has to set those as well.
void Leaderboard::SetScores(ferrox::ArrayRef<ferrox::Ref<Score>> scores) {
    m_Scores = std::move(scores);
}
void Leaderboard::SetTitle(System::String* title) {
    m_Title = ferrox::StringRef(title);
}
ferrox::ArrayRef<ferrox::Ref<System::String>> Leaderboard::GetUserFilter() {
    return m_UserIDs;
}
void Leaderboard::SetUserFilter(ferrox::ArrayRef<ferrox::Ref<System::String>> userIDs) {
    m_UserIDs = std::move(userIDs);
}
bool Leaderboard::get_loading() {
    return m_Loading;
}
// Returns the Score object the board holds, so calling set_value on the result also changes what
// the board reports.
ferrox::Ref<Score> Leaderboard::get_localUserScore() {
    return m_LocalUserScore;
}
std::uint32_t Leaderboard::get_maxRange() {
    return m_MaxRange;
}
ferrox::ArrayRef<ferrox::Ref<Score>> Leaderboard::get_scores() {
    return m_Scores;
}
ferrox::StringRef Leaderboard::get_title() {
    return m_Title;
}
ferrox::StringRef Leaderboard::get_id() {
    return id;
}
void Leaderboard::set_id(System::String* value) {
    id = ferrox::StringRef(value);
}
UserScope Leaderboard::get_userScope() {
    return userScope;
}
void Leaderboard::set_userScope(UserScope value) {
    userScope = value;
}
// Range is returned by value. Changing the count of the result leaves the board as it was; the
// altered Range has to go back through set_range.
Range Leaderboard::get_range() {
    return range;
}
void Leaderboard::set_range(Range value) {
    range = value;
}
TimeScope Leaderboard::get_timeScope() {
    return timeScope;
}
void Leaderboard::set_timeScope(TimeScope value) {
    timeScope = value;
}

// The field list is a macro that takes another macro, the pattern GcLeaderboard uses to declare
// its fields. Here it is expanded with the recorder, so the runtime learns the fields from that
// one list.
FERROX_DESCRIBE(UserProfile) {
    ONDRA_USER_PROFILE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IUserProfile>());
    builder.Constructor<&UserProfile::Ctor>();
    // Scripts see one constructor name with several signatures, hence the explicit ".ctor". In C++
    // the methods have different names, so that &UserProfile::CtorWith names exactly one function.
    builder.Def<&UserProfile::CtorWith>(".ctor");
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, SetUserName);
    FERROX_METHOD(builder, SetUserID);
    FERROX_METHOD(builder, SetImage);
    FERROX_METHOD(builder, get_userName);
    FERROX_METHOD(builder, get_id);
    FERROX_METHOD(builder, get_isFriend);
    FERROX_METHOD(builder, get_state);
    FERROX_METHOD(builder, get_image);
}

// Describes only what LocalUser adds. Names, id and image are recorded with UserProfile, whose
// methods this class builds on.
FERROX_DESCRIBE(LocalUser) {
    ONDRA_LOCAL_USER_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ILocalUser>());
    builder.Constructor<&LocalUser::Ctor>();
    FERROX_METHOD(builder, SetFriends);
    FERROX_METHOD(builder, SetAuthenticated);
    FERROX_METHOD(builder, SetUnderage);
    FERROX_METHOD(builder, get_authenticated);
    FERROX_METHOD(builder, get_underage);
    FERROX_METHOD(builder, get_friends);
}

FERROX_DESCRIBE(Achievement) {
    ONDRA_ACHIEVEMENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAchievement>());
    builder.Constructor<&Achievement::Ctor>();
    builder.Def<&Achievement::CtorWith>(".ctor");
    // The three constructors take zero, five and two arguments, so a script's call is told apart
    // by its argument count.
    builder.Def<&Achievement::CtorWithPercent>(".ctor");
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, get_id);
    FERROX_METHOD(builder, set_id);
    FERROX_METHOD(builder, get_percentCompleted);
    FERROX_METHOD(builder, set_percentCompleted);
    FERROX_METHOD(builder, get_completed);
    FERROX_METHOD(builder, get_hidden);
    FERROX_METHOD(builder, get_lastReportedDate);
}

FERROX_DESCRIBE(AchievementDescription) {
    ONDRA_ACHIEVEMENT_DESCRIPTION_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IAchievementDescription>());
    // The seven-argument form is the only constructor recorded here, so this class offers scripts
    // no parameterless one.
    builder.Constructor<&AchievementDescription::Ctor>();
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, SetImage);
    FERROX_METHOD(builder, get_id);
    FERROX_METHOD(builder, set_id);
    FERROX_METHOD(builder, get_title);
    FERROX_METHOD(builder, get_image);
    FERROX_METHOD(builder, get_achievedDescription);
    FERROX_METHOD(builder, get_unachievedDescription);
    FERROX_METHOD(builder, get_hidden);
    FERROX_METHOD(builder, get_points);
}

FERROX_DESCRIBE(Score) {
    ONDRA_SCORE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IScore>());
    // The shorter constructor takes the board and the value, the longer one all six values; there
    // is no parameterless form, so a score always starts with both given.
    builder.Constructor<&Score::Ctor>();
    builder.Def<&Score::CtorWith>(".ctor");
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, get_leaderboardID);
    FERROX_METHOD(builder, set_leaderboardID);
    FERROX_METHOD(builder, get_value);
    FERROX_METHOD(builder, set_value);
    FERROX_METHOD(builder, get_date);
    FERROX_METHOD(builder, get_formattedValue);
    FERROX_METHOD(builder, get_userID);
    FERROX_METHOD(builder, get_rank);
}

FERROX_DESCRIBE(Leaderboard) {
    ONDRA_LEADERBOARD_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ILeaderboard>());
    // The only constructor takes no arguments. A script therefore makes a board with the
    // placeholder settings first, then applies id, scopes, range and filter through the setters
    // before loading.
    builder.Constructor<&Leaderboard::Ctor>();
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, SetLocalUserScore);
    FERROX_METHOD(builder, SetMaxRange);
    FERROX_METHOD(builder, SetScores);
    FERROX_METHOD(builder, SetTitle);
    FERROX_METHOD(builder, GetUserFilter);
    FERROX_METHOD(builder, SetUserFilter);
    FERROX_METHOD(builder, get_loading);
    FERROX_METHOD(builder, get_localUserScore);
    FERROX_METHOD(builder, get_maxRange);
    FERROX_METHOD(builder, get_scores);
    FERROX_METHOD(builder, get_title);
    FERROX_METHOD(builder, get_id);
    FERROX_METHOD(builder, set_id);
    FERROX_METHOD(builder, get_userScope);
    FERROX_METHOD(builder, set_userScope);
    FERROX_METHOD(builder, get_range);
    FERROX_METHOD(builder, set_range);
    FERROX_METHOD(builder, get_timeScope);
    FERROX_METHOD(builder, set_timeScope);
}

} // namespace Impl

} // namespace OndraEngine::SocialPlatforms

// The interface descriptions list methods only, flagged virtual because the implementing class
// supplies the body. This one leaves out get_image, which is recorded on the concrete UserProfile.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::IUserProfile) {
    FERROX_METHOD(builder, get_userName, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_id, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_isFriend, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_state, ferrox::kMethodVirtual);
}
// Offers only the authentication state. Friends and the underage flag are recorded on LocalUser
// itself.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::ILocalUser) {
    FERROX_METHOD(builder, get_authenticated, ferrox::kMethodVirtual);
}
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::IAchievement) {
    FERROX_METHOD(builder, get_id, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_percentCompleted, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_completed, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_hidden, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_lastReportedDate, ferrox::kMethodVirtual);
}
// The image and the two description texts are not part of the interface; a script needs the
// concrete class for them.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::IAchievementDescription) {
    FERROX_METHOD(builder, get_id, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_title, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_points, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_hidden, ferrox::kMethodVirtual);
}
// Only the board id and the value are reachable through the interface. Date, rank, user and
// formatted text belong to the concrete Score.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::IScore) {
    FERROX_METHOD(builder, get_leaderboardID, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_value, ferrox::kMethodVirtual);
}
// Covers the settings of a query and not its results: scores, title and the loading flag are
// recorded on the concrete Leaderboard.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::ILeaderboard) {
    FERROX_METHOD(builder, get_id, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_userScope, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_range, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_timeScope, ferrox::kMethodVirtual);
}
// GameCenterPlatform overrides these two methods; its other requests are its own and not part of
// the interface.
FERROX_DESCRIBE(OndraEngine::SocialPlatforms::ISocialPlatform) {
    FERROX_METHOD(builder, Authenticate, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, LoadFriends, ferrox::kMethodVirtual);
}

namespace OndraEngine::SocialPlatforms {

// Goes from the simple types to those that mention them: enums and Range, then the interfaces,
// then the classes whose descriptions look up those interfaces with ClassOf. Each new type needs a
// line here as well as its description.
void RegisterSocialPlatformClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine.SocialPlatforms";
    ferrox::RegisterEnum<UserState>(image, ns);
    ferrox::RegisterEnum<UserScope>(image, ns);
    ferrox::RegisterEnum<TimeScope>(image, ns);
    // Range has no separate description block, so its fields are given in this lambda, in the same
    // order as in Range{1, 10}: from, then count.
    ferrox::RegisterValueType<Range>(image, ns, [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Range, from)
        FERROX_VALUE_FIELD(b, Range, count)
    });
    ferrox::RegisterInterface<ISocialPlatform>(image, ns);
    ferrox::RegisterInterface<ILocalUser>(image, ns);
    ferrox::RegisterInterface<ILeaderboard>(image, ns);
    ferrox::RegisterInterface<IUserProfile>(image, ns);
    ferrox::RegisterInterface<IAchievement>(image, ns);
    ferrox::RegisterInterface<IAchievementDescription>(image, ns);
    ferrox::RegisterInterface<IScore>(image, ns);
    // The classes go under a second namespace that mirrors the C++ namespace Impl, while the
    // interfaces and enums stay in the outer one. Lookups by full name depend on both strings.
    const char* impl = "OndraEngine.SocialPlatforms.Impl";
    // UserProfile is registered before LocalUser, which builds on it.
    ferrox::RegisterClass<Impl::UserProfile>(image, impl);
    ferrox::RegisterClass<Impl::LocalUser>(image, impl);
    ferrox::RegisterClass<Impl::Achievement>(image, impl);
    ferrox::RegisterClass<Impl::AchievementDescription>(image, impl);
    ferrox::RegisterClass<Impl::Score>(image, impl);
    ferrox::RegisterClass<Impl::Leaderboard>(image, impl);
}

} // namespace OndraEngine::SocialPlatforms
