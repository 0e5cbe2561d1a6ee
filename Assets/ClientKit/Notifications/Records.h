// The plain records that the client kit declares for the game model: leaderboard entries, mail
// and its attachments, the root of a state tree and the local client configuration. Their
// constructors set nothing: fields start empty, zero or false.
#pragma once

#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace Vorn::ClientKit::Leaderboards {

// The field list is written once and expanded twice: with FERROX_DECLARE_FIELD in the class body
// and with FERROX_RECORD_FIELD in Notifications.cpp. A field added here therefore reaches both the
// C++ class and its runtime description; one declared directly in the class would miss the second.
#define VORN_LEADERBOARDENTRY_FIELDS(F)                                                            \
    F(std::int64_t, score, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, rank, ferrox::kFieldPublic)                                                    \
    F(ferrox::StringRef, leaderboard, ferrox::kFieldPublic)

// Holds what group and player entries share. It is not in the manifest's list of polymorphic
// bases.
class LeaderboardEntry : public System::Object {
    FERROX_CLASS(LeaderboardEntry, System::Object)
public:
    VORN_LEADERBOARDENTRY_FIELDS(FERROX_DECLARE_FIELD)
    LeaderboardEntry() = default;
};

// Lists only the added field. Repeating score, rank or leaderboard here would declare a second
// member that hides the inherited one.
#define VORN_GROUPLEADERBOARDENTRY_FIELDS(F) F(ferrox::StringRef, groupName, ferrox::kFieldPublic)

class GroupLeaderboardEntry : public LeaderboardEntry {
    FERROX_CLASS(GroupLeaderboardEntry, LeaderboardEntry)
public:
    VORN_GROUPLEADERBOARDENTRY_FIELDS(FERROX_DECLARE_FIELD)
    GroupLeaderboardEntry() = default;
};

#define VORN_PLAYERLEADERBOARDENTRY_FIELDS(F)                                                      \
    F(ferrox::StringRef, nickname, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, playerId, ferrox::kFieldPublic)

// Neither this class nor its base is a listed polymorphic base, so its JSON carries no "@type";
// the manifest tests check this.
class PlayerLeaderboardEntry : public LeaderboardEntry {
    FERROX_CLASS(PlayerLeaderboardEntry, LeaderboardEntry)
public:
    VORN_PLAYERLEADERBOARDENTRY_FIELDS(FERROX_DECLARE_FIELD)
    PlayerLeaderboardEntry() = default;
};

} // namespace Vorn::ClientKit::Leaderboards

namespace Vorn::ClientKit::Mail {

// Has no data itself and is left open for derivation. It is in the manifest's polymorphic list, so
// the JSON of an attachment names its concrete class.
class MailAttachment : public System::Object {
    FERROX_CLASS(MailAttachment, System::Object)
public:
    MailAttachment() = default;
};

// The attachment type is spelled from the global namespace because the list is expanded inside
// class Mail, where the plain name Mail means the class and not the namespace.
#define VORN_MAIL_FIELDS(F)                                                                        \
    F(ferrox::StringRef, messageId, ferrox::kFieldPublic)                                          \
    F(ferrox::StringRef, titleId, ferrox::kFieldPublic)                                            \
    F(bool, isRead, ferrox::kFieldPublic)                                                          \
    F(System::DateTime, timestamp, ferrox::kFieldPublic)                                           \
    F(ferrox::ArrayRef<ferrox::StringRef>, titleParams, ferrox::kFieldPublic)                      \
    F(ferrox::ArrayRef<ferrox::Ref<::Vorn::ClientKit::Mail::MailAttachment>>, attachments,         \
      ferrox::kFieldPublic)

// Also a listed polymorphic base, and not final, so a mail may be of a derived class.
class Mail : public System::Object {
    FERROX_CLASS(Mail, System::Object)
public:
    VORN_MAIL_FIELDS(FERROX_DECLARE_FIELD)
    Mail() = default;
};

} // namespace Vorn::ClientKit::Mail

namespace Vorn::ClientKit::State {

// The root of a state tree (the player's state, an opponent's, an alliance summary).
class RootState : public System::Object {
    // There is no field list: this class adds nothing to System::Object, and derived states bring
    // their own fields.
    FERROX_CLASS(RootState, System::Object)
public:
    RootState() = default;
};

} // namespace Vorn::ClientKit::State

namespace Vorn::ClientKit::Common {

// Both switches start false and the strings start unset, so a reader has to handle a configuration
// in which nothing was filled in.
#define VORN_CLIENTLOCALCONFIGURATION_FIELDS(F)                                                    \
    F(bool, useOfflineSimulation, ferrox::kFieldPublic)                                            \
    F(bool, forceLocalReference, ferrox::kFieldPublic)                                             \
    F(ferrox::StringRef, buildTag, ferrox::kFieldPublic)                                           \
    F(ferrox::StringRef, pathToReferenceFolder, ferrox::kFieldPublic)                              \
    F(ferrox::StringRef, pathToDeploymentFolder, ferrox::kFieldPublic)                             \
    F(ferrox::StringRef, serverSlot, ferrox::kFieldPublic)

// Final, unlike the other records here, so a new setting goes into the field list above and not
// into a derived class.
class ClientLocalConfiguration final : public System::Object {
    FERROX_CLASS(ClientLocalConfiguration, System::Object)
public:
    VORN_CLIENTLOCALCONFIGURATION_FIELDS(FERROX_DECLARE_FIELD)
    ClientLocalConfiguration() = default;
};

} // namespace Vorn::ClientKit::Common
