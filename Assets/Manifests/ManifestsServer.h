// The manifests of the game server's general, mail, chat, leaderboard, matchmaking, boss,
// dynamic-state, player and requester steps and targets.
#pragma once

#include "Manifests/ManifestTypes.h"

// clang-format off
// AllianceMailManifest: built by orders as a target.
class AllianceMailManifest final : public System::Object {
    // The runtime name must agree with the catalogue: a test compares FullName() with the entry
    // name for each manifest, so a renamed class needs the same new name here and in its catalogue
    // entry.
    FERROX_CLASS(AllianceMailManifest, System::Object)
public:
    // None of the members written out here is an instance field, so an object carries no mail
    // data; the constants and nested structs are reached through the class name.
    AllianceMailManifest() = default;
    // The literal is only the tail of the type. The macro puts the common prefix in front, so this
    // becomes "com.vorn.tarnwick.game.orders.mail.targets.AllianceMailTarget"; writing the prefix
    // here as well would double it.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("mail.targets.AllianceMailTarget");
    // Each constant pairs a C++ name with the key text that travels. Renaming the constant touches
    // only callers, while editing the string changes the contract and must be matched in the
    // golden catalogue text.
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Subject = "subject";
        static constexpr const char* Body = "body";
        static constexpr const char* Tags = "tags";
        static constexpr const char* ExpireDate = "expireDate";
        // This key is "groupName", not the "groupId" that the broadcast and leaderboard manifests
        // use, so the two constants cannot stand in for each other.
        static constexpr const char* GroupName = "groupName";
    };
};

// ApplyDeltaToLeaderboardEntryManifest: built by orders as a target.
class ApplyDeltaToLeaderboardEntryManifest final : public System::Object {
    FERROX_CLASS(ApplyDeltaToLeaderboardEntryManifest, System::Object)
public:
    ApplyDeltaToLeaderboardEntryManifest() = default;
    // The first segment is the plural "leaderboards", in the type strings of steps and targets
    // alike.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.targets.ApplyDeltaToLeaderboardEntryTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        // The key "delta" stands where SetLeaderboardEntryManifest has "score"; the other three
        // keys are the same. Switching an order between the two therefore means changing both the
        // type and this key, or the number travels under a name the other manifest does not list.
        static constexpr const char* Delta = "delta";
        static constexpr const char* GroupId = "groupId";
    };
};

// BossOperationLogManifest: built by orders as a pipeline step.
class BossOperationLogManifest final : public System::Object {
    FERROX_CLASS(BossOperationLogManifest, System::Object)
public:
    BossOperationLogManifest() = default;
    // Step types here have no "targets" segment and end in "Processor"; types of targets carry
    // ".targets." after the area name. The segment, not the ending, is the reliable sign, since
    // some targets lack the "Target" ending.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("bosses.BossOperationLogProcessor");
    struct Parameters {
        static constexpr const char* BossId = "bossId";
    };
    // Parameters holds keys for what goes into a step, and Context reads what it left behind. In
    // this header the classes with a ".targets." type have no Context, because nothing is read
    // back from them here.
    struct Context {
        // The accessor is static and takes the context as an argument, so no manifest object is
        // needed to read a result. A value of the wrong type under its key raises an invalid cast
        // rather than reading as missing.
        static ferrox::Ref<ManifestTypes::StringList> GetLog(const ManifestTypes::ContextRef& context);
    };
};

// BroadcastNotificationManifest: built by orders as a target.
class BroadcastNotificationManifest final : public System::Object {
    FERROX_CLASS(BroadcastNotificationManifest, System::Object)
public:
    BroadcastNotificationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.BroadcastNotificationTarget");
    struct Parameters {
        static constexpr const char* Notification = "notification";
        // The same "groupId" text is declared separately in the join and leave broadcast
        // manifests. Nothing ties the constants together, so a change to the key must be made in
        // each of them.
        static constexpr const char* GroupId = "groupId";
    };
};

// ChatRoomNameGeneratorManifest: built by orders as a pipeline step.
class ChatRoomNameGeneratorManifest final : public System::Object {
    FERROX_CLASS(ChatRoomNameGeneratorManifest, System::Object)
public:
    ChatRoomNameGeneratorManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("chat.ChatRoomNameGeneratorProcessor");
    struct Parameters {
        static constexpr const char* Prefix = "prefix";
    };
    struct Context {
        // A missing name reads as a null string reference, so test the result before using its
        // text.
        static ferrox::StringRef GetName(const ManifestTypes::ContextRef& context);
    };
};

// CreateBossOperationLogManifest: built by orders as a target.
class CreateBossOperationLogManifest final : public System::Object {
    FERROX_CLASS(CreateBossOperationLogManifest, System::Object)
public:
    CreateBossOperationLogManifest() = default;
    // This type ends in "CreateBossOperationLog" with no "Target" suffix. Don't build type strings
    // from class names by rule; this one and LogBossActionManifest would come out wrong.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("bosses.targets.CreateBossOperationLog");
    struct Parameters {
        static constexpr const char* BossId = "bossId";
        // The key is "expirationTime" here, whereas the mail manifests use "expireDate". The two
        // are not interchangeable.
        static constexpr const char* ExpirationTime = "expirationTime";
        static constexpr const char* InitialValues = "initialValues";
    };
};

// DynamicStateManifest: built by no order of this program (the server's catalogue).
class DynamicStateManifest final : public System::Object {
    FERROX_CLASS(DynamicStateManifest, System::Object)
public:
    DynamicStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("dynamic.DynamicStateProcessor");
    struct Parameters {
        // The request names its keys under this parameter, and the answer comes back as a string
        // map through GetKeyValues.
        static constexpr const char* Keys = "keys";
    };
    struct Context {
        // An empty context gives a null reference, not a map with no entries, so callers must
        // check it before iterating or looking up a key.
        static ferrox::Ref<ManifestTypes::StringMap> GetKeyValues(const ManifestTypes::ContextRef& context);
    };
};

// FindBossesManifest: built by orders as a pipeline step.
class FindBossesManifest final : public System::Object {
    FERROX_CLASS(FindBossesManifest, System::Object)
public:
    FindBossesManifest() = default;
    // The area is "matchmaking" although the other boss manifests sit under "bosses", so the first
    // segment can't be inferred from the class name either.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("matchmaking.FindBossesProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        // MatchmakerManifest declares the same "attempts" key for its own step; the constants are
        // separate, and each should be used with its own type.
        static constexpr const char* Attempts = "attempts";
        static constexpr const char* AllianceId = "allianceId";
        static constexpr const char* AllianceCap = "allianceCap";
        static constexpr const char* PublicBossesCount = "publicBossesCount";
    };
    struct Context {
        // This list and the one from GetAllianceBosses are separate results. Check each for null
        // by itself, because having one says nothing about the other.
        static ferrox::Ref<ManifestTypes::StringList> GetBosses(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::StringList> GetAllianceBosses(const ManifestTypes::ContextRef& context);
    };
};

// GetGroupLeaderboardScoreManifest: built by no order of this program (the server's catalogue).
class GetGroupLeaderboardScoreManifest final : public System::Object {
    FERROX_CLASS(GetGroupLeaderboardScoreManifest, System::Object)
public:
    GetGroupLeaderboardScoreManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.GetGroupLeaderboardScoreProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        // The player counterpart, GetPlayerLeaderboardScoreManifest, has no group key; its
        // parameters stop at player and leaderboard.
        static constexpr const char* GroupId = "groupId";
    };
    struct Context {
        // One entry is returned, not a list, and its type is the group entry. The player
        // counterpart has an accessor of the same name with a different return type, so code moved
        // between them must change its variable type.
        static ferrox::Ref<ManifestTypes::GroupLeaderboardEntry> GetEntry(const ManifestTypes::ContextRef& context);
    };
};

// GetPlayerLeaderboardScoreManifest: built by orders as a pipeline step.
class GetPlayerLeaderboardScoreManifest final : public System::Object {
    FERROX_CLASS(GetPlayerLeaderboardScoreManifest, System::Object)
public:
    GetPlayerLeaderboardScoreManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.GetPlayerLeaderboardScoreProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::PlayerLeaderboardEntry> GetEntry(const ManifestTypes::ContextRef& context);
    };
};

// GroupLeaderboardByScoreRangeManifest: built by orders as a pipeline step.
class GroupLeaderboardByScoreRangeManifest final : public System::Object {
    FERROX_CLASS(GroupLeaderboardByScoreRangeManifest, System::Object)
public:
    GroupLeaderboardByScoreRangeManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.GroupLeaderboardByScoreRangeProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        // Bounds here are scores and the result is paged. GroupLeaderboardManifest selects by
        // "minRank" and "maxRank" instead and has no page keys, so switching between them means
        // changing the whole set of bounds.
        static constexpr const char* MinScore = "minScore";
        static constexpr const char* MaxScore = "maxScore";
        static constexpr const char* Page = "page";
        static constexpr const char* PageSize = "pageSize";
        static constexpr const char* Ascending = "ascending";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList> GetEntries(const ManifestTypes::ContextRef& context);
        // This reads the page from the step's results, whereas Parameters::Page is only the key
        // used to ask for one. Reading before the step has filled the context gives 0.
        static std::int32_t GetPage(const ManifestTypes::ContextRef& context);
        // A missing value reads as 0, which cannot be told from a stored 0. Check it before
        // dividing by it, for example when turning an entry index into a page number.
        static std::int32_t GetPageSize(const ManifestTypes::ContextRef& context);
        // With nothing stored this is 0, so a loop that runs while the page is below the total
        // does no passes instead of failing.
        static std::int32_t GetTotalPages(const ManifestTypes::ContextRef& context);
    };
};

// GroupLeaderboardManifest: built by orders as a pipeline step.
class GroupLeaderboardManifest final : public System::Object {
    FERROX_CLASS(GroupLeaderboardManifest, System::Object)
public:
    GroupLeaderboardManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.GroupLeaderboardProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        // These four keys equal those of PlayerLeaderboardManifest. Only the type string and the
        // entry type returned tell the two steps apart, so a wrong Type would not show up in the
        // parameter names.
        static constexpr const char* MinRank = "minRank";
        static constexpr const char* MaxRank = "maxRank";
    };
    struct Context {
        static ferrox::Ref<ManifestTypes::GroupLeaderboardEntryList> GetEntries(const ManifestTypes::ContextRef& context);
    };
};

// JoinBroadcastManifest: built by orders as a target.
class JoinBroadcastManifest final : public System::Object {
    FERROX_CLASS(JoinBroadcastManifest, System::Object)
public:
    JoinBroadcastManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.JoinBroadcastTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        // Joining and leaving use the same two keys, "playerId" and "groupId". The Type alone
        // decides which of the two operations an order asks for.
        static constexpr const char* GroupId = "groupId";
    };
};

// JoinChatManifest: built by orders as a target.
class JoinChatManifest final : public System::Object {
    FERROX_CLASS(JoinChatManifest, System::Object)
public:
    JoinChatManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("chat.targets.JoinChatTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        // The key "chatRoom" is repeated in LeaveChatManifest and SendMessageManifest. Keep the
        // three strings equal so that one room value can be used with each of them.
        static constexpr const char* ChatRoom = "chatRoom";
    };
};

// LeaveBroadcastManifest: built by orders as a target.
class LeaveBroadcastManifest final : public System::Object {
    FERROX_CLASS(LeaveBroadcastManifest, System::Object)
public:
    LeaveBroadcastManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.LeaveBroadcastTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* GroupId = "groupId";
    };
};

// LeaveChatManifest: built by no order of this program (the server's catalogue).
class LeaveChatManifest final : public System::Object {
    FERROX_CLASS(LeaveChatManifest, System::Object)
public:
    LeaveChatManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("chat.targets.LeaveChatTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* ChatRoom = "chatRoom";
    };
};

// LockerManifest: built by no order of this program (the server's catalogue).
class LockerManifest final : public System::Object {
    FERROX_CLASS(LockerManifest, System::Object)
public:
    LockerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.LockerProcessor");
    struct Parameters {
        static constexpr const char* Key = "key";
    };
    // The struct stays although it is empty: a test asks whether LockerManifest::Context is a
    // class, and removing it would stop that test from compiling.
    struct Context {
    };
};

// LogBossActionManifest: built by orders as a target.
class LogBossActionManifest final : public System::Object {
    FERROX_CLASS(LogBossActionManifest, System::Object)
public:
    LogBossActionManifest() = default;
    // Like CreateBossOperationLogManifest, this target has no "Target" at the end of its type, and
    // the string must be kept as it is.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("bosses.targets.LogBossAction");
    struct Parameters {
        static constexpr const char* BossId = "bossId";
        // One entry goes under the singular "value", while creating the log uses "initialValues".
        // Both manifests name the log by "bossId".
        static constexpr const char* Value = "value";
    };
};

// MailManifest: built by orders as a target.
class MailManifest final : public System::Object {
    FERROX_CLASS(MailManifest, System::Object)
public:
    MailManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("mail.targets.MailTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        // This key takes the place that "groupName" has in AllianceMailManifest. The other five
        // keys, from "playerId" to "expireDate", are identical in both.
        static constexpr const char* Recipients = "recipients";
        static constexpr const char* Subject = "subject";
        static constexpr const char* Body = "body";
        static constexpr const char* Tags = "tags";
        static constexpr const char* ExpireDate = "expireDate";
    };
};

// MarkMailMessageAsReadManifest: built by no order of this program (the server's catalogue).
class MarkMailMessageAsReadManifest final : public System::Object {
    FERROX_CLASS(MarkMailMessageAsReadManifest, System::Object)
public:
    MarkMailMessageAsReadManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("mail.targets.MarkMailMessageAsReadTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* MessageId = "messageId";
    };
};

// MatchmakerManifest: built by orders as a pipeline step.
class MatchmakerManifest final : public System::Object {
    FERROX_CLASS(MatchmakerManifest, System::Object)
public:
    MatchmakerManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("matchmaking.MatchmakerProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Attempts = "attempts";
    };
    struct Context {
        // The result is a reference to a list, so a missing result and a list without opponents
        // are different cases: the first is null and the second is an object of size zero.
        static ferrox::Ref<ManifestTypes::PvpOpponentStateList> GetOpponents(const ManifestTypes::ContextRef& context);
    };
};

// NothingManifest: built by no order of this program (the server's catalogue).
class NothingManifest final : public System::Object {
    FERROX_CLASS(NothingManifest, System::Object)
public:
    NothingManifest() = default;
    // The spelling "NothingTaget" is part of the contract, and a test compares the full string.
    // Correcting it here would send a different type and fail that test.
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.NothingTaget");
    // An empty struct keeps the shape common to the manifests, and the catalogue prints "none" for
    // the parameters.
    struct Parameters {};
};

// NotificationManifest: built by orders as a target.
class NotificationManifest final : public System::Object {
    FERROX_CLASS(NotificationManifest, System::Object)
public:
    NotificationManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.NotificationTarget");
    struct Parameters {
        // BroadcastNotificationManifest has this same key plus "groupId"; here the payload is the
        // only parameter.
        static constexpr const char* Notification = "notification";
    };
};

// PlayerLeaderboardManifest: built by orders as a pipeline step.
class PlayerLeaderboardManifest final : public System::Object {
    FERROX_CLASS(PlayerLeaderboardManifest, System::Object)
public:
    PlayerLeaderboardManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.PlayerLeaderboardProcessor");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        static constexpr const char* MinRank = "minRank";
        static constexpr const char* MaxRank = "maxRank";
    };
    struct Context {
        // The entries are player entries, unlike the group entries returned by the accessor of the
        // same name in GroupLeaderboardManifest.
        static ferrox::Ref<ManifestTypes::PlayerLeaderboardEntryList> GetEntries(const ManifestTypes::ContextRef& context);
    };
};

// PlayerStateManifest: built by orders as a pipeline step.
class PlayerStateManifest final : public System::Object {
    FERROX_CLASS(PlayerStateManifest, System::Object)
public:
    PlayerStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("player.PlayerStateProcessor");
    struct Parameters {
        // The player to load is named explicitly. RequesterStateManifest offers the same three
        // context accessors but takes no parameters at all.
        static constexpr const char* PlayerId = "playerId";
    };
    struct Context {
        // A raw pointer is returned, unlike the counted references around it, so holding it does
        // not keep the object alive. Something else, such as the context, must own the object for
        // as long as the pointer is used. It is null when the context has no reference.
        static ManifestTypes::IReference* GetReference(const ManifestTypes::ContextRef& context);
        // The value comes from the "rules" key and is the stored object itself, not a copy: the
        // test gets back the same address it put in. Changes made through it are seen by other
        // holders.
        static ferrox::Ref<ManifestTypes::PlayRules> GetRules(const ManifestTypes::ContextRef& context);
        // The context key is "playerId", the same text as the parameter, but this reads the
        // context. Storing "p-7" under it gives "p-7" back.
        static ferrox::StringRef GetPlayerId(const ManifestTypes::ContextRef& context);
    };
};

// RemoveFromMatchmakingManifest: built by orders as a target.
class RemoveFromMatchmakingManifest final : public System::Object {
    FERROX_CLASS(RemoveFromMatchmakingManifest, System::Object)
public:
    RemoveFromMatchmakingManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("matchmaking.targets.RemoveFromMatchmakingTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Tables = "tables";
        // The exact text "participatorId" also appears in UpdateCustomMatchmakingScoreManifest,
        // and the two should change together. UpdateMatchmakingScoreManifest has no such key.
        static constexpr const char* ParticipatorId = "participatorId";
    };
};

// RemoveLeaderboardEntryManifest: built by orders as a target.
class RemoveLeaderboardEntryManifest final : public System::Object {
    FERROX_CLASS(RemoveLeaderboardEntryManifest, System::Object)
public:
    RemoveLeaderboardEntryManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.targets.RemoveLeaderboardEntryTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        static constexpr const char* GroupId = "groupId";
    };
};

// RequesterStateManifest: built by orders as a pipeline step.
class RequesterStateManifest final : public System::Object {
    FERROX_CLASS(RequesterStateManifest, System::Object)
public:
    RequesterStateManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("requester.RequesterStateProcessor");
    // No player is named because there is no key for one; the id can be read afterwards through
    // Context::GetPlayerId.
    struct Parameters {};
    struct Context {
        // This is null for an empty context, but an object of an unrelated type under "reference"
        // throws. A null check alone therefore does not cover a wrongly filled context.
        static ManifestTypes::IReference* GetReference(const ManifestTypes::ContextRef& context);
        static ferrox::Ref<ManifestTypes::PlayRules> GetRules(const ManifestTypes::ContextRef& context);
        static ferrox::StringRef GetPlayerId(const ManifestTypes::ContextRef& context);
    };
};

// ResponseManifest: built by orders as a target.
class ResponseManifest final : public System::Object {
    FERROX_CLASS(ResponseManifest, System::Object)
public:
    ResponseManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("general.targets.ResponseTarget");
    struct Parameters {
        // A test pins both this key and the full type string, so a change to either needs the
        // expected value there changed as well.
        static constexpr const char* Payload = "payload";
    };
};

// SendMessageManifest: built by no order of this program (the server's catalogue).
class SendMessageManifest final : public System::Object {
    FERROX_CLASS(SendMessageManifest, System::Object)
public:
    SendMessageManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("chat.targets.SendMessageTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* ChatRoom = "chatRoom";
        // This key is separate from "playerId" and "chatRoom"; the manifest lists all of them
        // without saying which may be left out.
        static constexpr const char* TargetId = "targetId";
        static constexpr const char* Message = "message";
    };
};

// SetLeaderboardEntryManifest: built by orders as a target.
class SetLeaderboardEntryManifest final : public System::Object {
    FERROX_CLASS(SetLeaderboardEntryManifest, System::Object)
public:
    SetLeaderboardEntryManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("leaderboards.targets.SetLeaderboardEntryTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Leaderboard = "leaderboard";
        // The key "score" is also used by UpdateMatchmakingScoreManifest, under a different type
        // and without a leaderboard name.
        static constexpr const char* Score = "score";
        static constexpr const char* GroupId = "groupId";
    };
};

// UpdateCustomMatchmakingScoreManifest: built by orders as a target.
class UpdateCustomMatchmakingScoreManifest final : public System::Object {
    FERROX_CLASS(UpdateCustomMatchmakingScoreManifest, System::Object)
public:
    UpdateCustomMatchmakingScoreManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("matchmaking.targets.UpdateCustomMatchmakingScoreTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        // The plural "scores" differs by one letter from the "score" key of
        // UpdateMatchmakingScoreManifest. Using the constants instead of literals keeps the two
        // from being mixed up.
        static constexpr const char* Scores = "scores";
        static constexpr const char* ParticipatorId = "participatorId";
    };
};

// UpdateMatchmakingScoreManifest: built by orders as a target.
class UpdateMatchmakingScoreManifest final : public System::Object {
    FERROX_CLASS(UpdateMatchmakingScoreManifest, System::Object)
public:
    UpdateMatchmakingScoreManifest() = default;
    static constexpr const char* Type = VORN_MANIFEST_TYPE("matchmaking.targets.UpdateMatchmakingScoreTarget");
    struct Parameters {
        static constexpr const char* PlayerId = "playerId";
        static constexpr const char* Score = "score";
    };
};
// clang-format on
