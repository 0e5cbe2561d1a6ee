// The message bases of the backend protocol, the outcome block of every answer, and the
// messages the transport and the login flows use: session set-up, server time, connection
// notifications and the login and registration requests with their responses. A message's
// public fields are its BSON keys, spelled exactly; their order is the declared order.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace Vorn::Vornon {

// The outcome flag of a response, held in the status member of AbstractVornonResponseMessage. Zero
// is SUCCESS, so a value-initialised status reads as success; code that builds a failed response
// has to set FAILURE itself, which is what SetFailure is for. The numbers are written out, so
// adding a member leaves the existing two unchanged.
enum class VornonResponseStatus : std::int32_t { SUCCESS = 0, FAILURE = 1 };
// Each of the four enumerations here is passed to this macro directly after its definition and
// before a field list that uses it is expanded. An enumeration added as the type of a message
// field should follow the same pattern.
FERROX_ENUM(VornonResponseStatus);
// What the sender is told to do with a request that failed. It travels in the action member of a
// response, and SetFailure takes it as its last argument, so a failure raised by the client
// carries the same advice as one sent by the server. Zero is DISCARD: an action that was
// value-initialised asks for no resend, and both resend variants must be chosen explicitly.
enum class ErrorAction : std::int32_t { DISCARD = 0, HOLD_AND_RESEND = 1, FIX_AND_RESEND = 2 };
FERROX_ENUM(ErrorAction);

// The 106 error types, valued 0 to 105 in this order.
#define VORN_ERROR_TYPES(X)                                                                        \
    X(DUPLICATE_TRANSACTION)                                                                       \
    X(DUPLICATE_TRANSACTION_FAILURE)                                                               \
    X(DUPLICATE_TRANSACTION_SUCCESS)                                                               \
    X(DUPLICATE_TRANSACTION_WAITING)                                                               \
    X(UNKNOWN_ERROR)                                                                               \
    X(CANNOT_PROCESS_REQUEST)                                                                      \
    X(INVALID_REQUEST_MESSAGE)                                                                     \
    X(INVALID_GAMEID)                                                                              \
    X(INVALID_PLAYERID)                                                                            \
    X(INVALID_REQUEST_DEPRECATED)                                                                  \
    X(INVALID_REQUEST_PARAMETERS)                                                                  \
    X(INVALID_PLAYERNAME)                                                                          \
    X(MESSAGE_RATE_EXCEEDED)                                                                       \
    X(USER_COUNT_EXCEEDED)                                                                         \
    X(INVALID_SESSION)                                                                             \
    X(SESSION_EXPIRED)                                                                             \
    X(USER_NOT_FOUND)                                                                              \
    X(USER_ALREADY_PRESENT)                                                                        \
    X(PLAYER_ALREADY_EXISTS)                                                                       \
    X(PLAYER_EXISTS_ON_SEPARATE_STORE)                                                             \
    X(PLAYER_EXISTS_ON_SEPARATE_GAME)                                                              \
    X(PLAYER_NOT_FOUND)                                                                            \
    X(ACCOUNT_NAME_TAKEN)                                                                          \
    X(AUTHENTICATION_FAILURE)                                                                      \
    X(REGISTRATION_FAILURE)                                                                        \
    X(CREDENTIAL_NOT_FOUND)                                                                        \
    X(UNSUPPORTED_ACCOUNT_TYPE)                                                                    \
    X(CREATE_PLAYER_ERROR)                                                                         \
    X(RETIRE_PLAYER_ERROR)                                                                         \
    X(INVALID_MATCH_MAKER_NAME)                                                                    \
    X(CREDENTIAL_ALREADY_ATTACHED_TO_SAME_PLAYER)                                                  \
    X(CREDENTIAL_ATTACHED_TO_DIFFERENT_PLAYER)                                                     \
    X(RESOLVE_CONFLICT_ERROR)                                                                      \
    X(FACEBOOK_CREDENTIAL_VALIDATION_ERROR)                                                        \
    X(CURRENT_NICKNAME_INVALID)                                                                    \
    X(PLAYER_ATTACHED_TO_DIFFERENT_CREDENTIAL)                                                     \
    X(INVALID_EMAIL)                                                                               \
    X(INVALID_PASSWORD)                                                                            \
    X(NEED_NEW_PASSWORD)                                                                           \
    X(TEMPORARY_PASSWORD_EXPIRED)                                                                  \
    X(EMAIL_ALREADY_REGISTERED)                                                                    \
    X(FACEBOOK_ALREADY_REGISTERED)                                                                 \
    X(PLAYER_ALREADY_REGISTERED)                                                                   \
    X(AUTH_TOKEN_EXPIRED)                                                                          \
    X(DEVICE_BANNED)                                                                               \
    X(LOCK_EXISTS)                                                                                 \
    X(GROUP_ERROR)                                                                                 \
    X(GROUP_ALREADY_EXISTS)                                                                        \
    X(GROUP_DOES_NOT_EXIST)                                                                        \
    X(CANNOT_UPDATE_ATTRIBUTE)                                                                     \
    X(CANNOT_ADD_MEMBER)                                                                           \
    X(OWNER_CANNOT_LEAVE_GROUP)                                                                    \
    X(DUPLICATE_GROUP_MEMBER)                                                                      \
    X(GROUP_JOIN_REQUEST_ALREADY_EXISTS)                                                           \
    X(GROUP_INVITATION_ALREADY_EXISTS)                                                             \
    X(UNKNOWN_MAIL_RECEIPENT)                                                                      \
    X(INVALID_MAIL_ID)                                                                             \
    X(UNKNOWN_CHAT_RECEIPENT)                                                                      \
    X(PLAYER_MUTED)                                                                                \
    X(PLAYER_NOT_JOINED_ROOM)                                                                      \
    X(LEADERBOARD_SERVER_DOWN)                                                                     \
    X(LEADERBOARD_NO_DATA)                                                                         \
    X(MATCHMAKING_SERVER_DOWN)                                                                     \
    X(ALREADY_CONSUMED)                                                                            \
    X(RECEIPT_NOT_FOUND)                                                                           \
    X(BAD_PLAYER_ID)                                                                               \
    X(UNKNOWN_PRODUCT)                                                                             \
    X(NOT_VALID)                                                                                   \
    X(DECODE_FAILED)                                                                               \
    X(BAD_BID)                                                                                     \
    X(RETRIEVED_BID_MISMATCH)                                                                      \
    X(VERIFY_EXCEPTION)                                                                            \
    X(RETRIEVED_PLAYER_MISMATCH)                                                                   \
    X(INVALID_IAP_RECEIPT_VERIFICATION_URL)                                                        \
    X(IAP_INVALID)                                                                                 \
    X(IAP_GAME_MISMATCH)                                                                           \
    X(IAP_PLAYER_MISMATCH)                                                                         \
    X(IAP_DOES_NOT_EXIST)                                                                          \
    X(IAP_ALREADY_CONSUMED)                                                                        \
    X(IAP_CONSUME_FAILED)                                                                          \
    X(IAP_PARSE_FAILED)                                                                            \
    X(FILE_EXISTS)                                                                                 \
    X(NON_UNIQUE)                                                                                  \
    X(FILE_TRANSFER_ERROR)                                                                         \
    X(FILE_NOT_FOUND)                                                                              \
    X(QUEUE_FULL)                                                                                  \
    X(ITEMS_NOT_AVAILABLE)                                                                         \
    X(EMPTY_TOPOLOGY)                                                                              \
    X(URBAN_AIRSHIP_KEY_OR_SECRET_NOT_AVAILABLE)                                                   \
    X(VORNID_DISABLED)                                                                             \
    X(EMPTY_EDGELB_RESPONSE)                                                                       \
    X(SERVER_MAINTENANCE)                                                                          \
    X(OUT_OF_SERVICE)                                                                              \
    X(UPDATE_REQUIRED)                                                                             \
    X(INVALID_REGION)                                                                              \
    X(UNKNOWN_EDGELB_RESPONSE)                                                                     \
    X(INVALID_PARAMETERS)                                                                          \
    X(TIMEOUT)                                                                                     \
    X(CANCELLED)                                                                                   \
    X(NOT_CONNECTED)                                                                               \
    X(ALREADY_LOGGED_IN)                                                                           \
    X(NOT_LOGGED_IN)                                                                               \
    X(EXCEPTION)                                                                                   \
    X(SEND_ERROR)                                                                                  \
    X(NO_ERROR)                                                                                    \
    X(CGS_ERROR)

// Turns one entry of the list into an enumerator followed by a comma. The comma left after the
// last entry is legal in an enumeration. This helper is undefined again after its single use,
// while VORN_ERROR_TYPES stays defined, so other code can walk the same names in the same order
// with a macro of its own.
#define VORN_ERROR_TYPE_MEMBER(Name_) Name_,
// No value is written out: the first name gets 0 and each later one its predecessor plus 1, so
// position in the list is the number. INVALID_SESSION, for example, is the fifteenth name and
// therefore 14, with SESSION_EXPIRED at 15. A name inserted before INVALID_SESSION would push it
// to 15 and shift everything behind it, changing the meaning of numbers exchanged with a peer that
// kept the old order.
enum class ErrorType : std::int32_t { VORN_ERROR_TYPES(VORN_ERROR_TYPE_MEMBER) };
#undef VORN_ERROR_TYPE_MEMBER
// The text forms write an enumeration by its member name, so the spelling of an error type is
// visible in the log as well as in code. Renaming an entry leaves its number alone but changes
// that text.
FERROX_ENUM(ErrorType);
// Stops the build when the number of names before CGS_ERROR changes: one entry added ahead of it
// gives 106, one removed gives 104. Two names swapped further up still leave the last at 105, so
// the order inside the list has to be kept by hand. A deliberate extension must update this number
// and the count stated above the list.
static_assert(static_cast<int>(ErrorType::CGS_ERROR) == 105, "the error types are 0 to 105");

// Names the kind of backend service that a ServiceAttached notification reports. Unlike ErrorType,
// each value is spelled out, so lines can be reordered here without renumbering; what must stay
// fixed is the number beside each name.
enum class ServiceType : std::int32_t {
    // Being zero, this is what a value-initialised ServiceType holds, so a notification whose
    // member was never filled in cannot be told from one that really names the bus server.
    BUS_SERVER = 0,
    EDGE_SERVER = 1,
    CHAT_SERVICE = 2,
    MAIL_SERVICE = 3,
    GROUP_SERVICE = 4,
    PLAYER_SERVICE = 5,
    // A value of its own beside PLAYER_SERVICE: a comparison with 5 does not match 6, so code that
    // means both has to test for both.
    PLAYER_SERVICE_RDBMS = 6,
    LEADERBOARD_SERVICE = 7,
    METRICS_SERVICE = 8,
    STORE_SERVICE = 9,
    // The unknown kind is the highest number, not zero, so it has to be assigned on purpose and
    // does not arise from default initialisation. A further service would take 11 or above, since
    // moving UNKNOWN would change what an already agreed 10 means.
    UNKNOWN = 10
};
// With this the enumeration can appear by name in the log: a serviceType of 2 is written as
// CHAT_SERVICE by the text forms described below.
FERROX_ENUM(ServiceType);

using StringRef = ferrox::Ref<System::String>;

// Text forms for the log. A class's form is a template: literal text with placeholders in
// braces naming a member by its key:
//   {key}        the value: text unchanged, numbers in decimal, booleans "True"/"False",
//                enumerations by member name, dates in their default form, null as nothing,
//                a record as its own text form, a list as its elements (records each followed
//                by a line feed, other values each by a blank), a map as "[key, value] " entries
//   {key|SEP}    a list, each element followed by SEP
//   {key*SEP}    a list, its elements separated by SEP
//   {key^SEP}    a list, each element preceded by SEP
//   {key:bytes}  the length in bytes of a binary or text value
//   {key:type}   the full class name of the value (its default text form), not its content
//   {passthrough}, {status}  a message's passthrough and a response's status text
// Values of credential members (passwords, tokens, session keys, device and credential
// identifiers, receipts) are never written: their placeholders write nothing.
// Registered while classes are registered, before any text is written.
void RegisterTextForm(const ferrox::Class* cls, std::string form);
// The text form of a record or message: its registered form, else its full class name.
ferrox::StringRef TextFormOf(System::Object* object);

// What the request constructors store for an e-mail password: the MD5 digest of its UTF-8
// bytes as 16 upper-case hexadecimal pairs joined by '-' (47 characters). Null stays null, so
// the request fails its validity test instead of carrying the hash of nothing.
ferrox::StringRef HashEmailPassword(const ferrox::StringRef& password);

// A field list is a macro that applies F to a type, a member name and flags, once per member.
// Writing the members once lets different macros passed as F walk the same list in the same order;
// in this header F is FERROX_DECLARE_FIELD, which declares them. The preprocessor splits arguments
// at commas outside parentheses, so a type with a comma between template arguments cannot be
// written directly in an entry; it needs an alias first.
#define VORN_ABSTRACT_MESSAGE_FIELDS(F)                                                            \
    F(ferrox::Ref<System::String>, passthrough, ferrox::kFieldPublic)

// Root of the messages: requests and the connection notifications derive from it directly,
// responses through AbstractVornonResponseMessage. It contributes the passthrough text, which a
// caller can hand to a request's constructor. Despite the name it has a public default constructor
// and no pure virtual member declared here, so C++ itself does not prevent creating one.
// PlayerInfo is not part of this family and derives from System::Object.
class AbstractVornonMessage : public System::Object {
    // The second argument repeats the C++ base from the line above, and the two have to agree when
    // a class is moved under another base. VORN_DECLARE_MESSAGE passes its Base_ to both places,
    // so for the messages made with it they cannot drift apart; the bases and PlayerInfo are
    // written out by hand.
    FERROX_CLASS(AbstractVornonMessage, System::Object)
public:
    // Because the member is declared in the base, a derived constructor cannot name it in its
    // initialiser list and has to assign it in the body, as GetCurrentUTCTimeRequest does.
    VORN_ABSTRACT_MESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    AbstractVornonMessage() = default;
    // The text form written to the log (RegisterTextForm): by default the class name, then one
    // line per member (credential values left out), a request ending with its passthrough, a
    // response with its status text.
    ferrox::StringRef ToString();
};

// The outcome block. Types are written with their full namespace so that the list also expands
// correctly outside Vorn::Vornon. The zero of errorType is DUPLICATE_TRANSACTION, while NO_ERROR
// is 104, so a block left at zero pairs SUCCESS with a type that sounds like a failure. Look at
// status first, and at errorType, description and action only once it says FAILURE. Since the
// names are keys, renaming one changes the protocol.
#define VORN_RESPONSE_MESSAGE_FIELDS(F)                                                            \
    F(Vorn::Vornon::VornonResponseStatus, status, ferrox::kFieldPublic)                            \
    F(Vorn::Vornon::ErrorType, errorType, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, description, ferrox::kFieldPublic)                              \
    F(Vorn::Vornon::ErrorAction, action, ferrox::kFieldPublic)

// Base of the answers, adding the outcome block to the inherited passthrough so that any response
// can be checked for failure without knowing its concrete class. CustomGameServerNotification
// derives from it as well, so a class having this base does not prove that a request was sent for
// it. The server's values arrive in the members; a failure found by the client itself, such as one
// of type TIMEOUT, is entered through SetFailure.
class AbstractVornonResponseMessage : public AbstractVornonMessage {
    // Names AbstractVornonMessage as the base, which keeps passthrough in the chain: a response
    // has its own four members and the inherited one.
    FERROX_CLASS(AbstractVornonResponseMessage, AbstractVornonMessage)
public:
    // The members are declared here once and inherited by each concrete response, whose own field
    // list therefore must not repeat them. A list that declared a second status would hide this
    // one, and code working through the base would then read a different member from code using
    // the concrete class.
    VORN_RESPONSE_MESSAGE_FIELDS(FERROX_DECLARE_FIELD)
    AbstractVornonResponseMessage() = default;
    // Gives the outcome as text and, being const, leaves the message unchanged. It returns a
    // std::string where ToString returns a run-time string reference, so the two results are not
    // interchangeable without a conversion. In a text form this part is what the {status}
    // placeholder stands for, which is why a template can place the outcome without listing the
    // four members.
    std::string StatusToString() const;
    // Sets the outcome block of a failure the client reports itself.
    void SetFailure(ErrorType type, std::string_view text, ErrorAction failureAction);
};

// A record carried inside messages.
#define VORN_PLAYERINFO_FIELDS(F)                                                                  \
    F(ferrox::Ref<System::String>, playerId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, nickName, ferrox::kFieldPublic)
// Identifies a player inside a response: the login answers and the answer to CreatePlayerRequest
// hold it by reference in their playerInfo member. It derives from System::Object, so it has
// neither a passthrough nor an outcome block. Equality rests on playerId alone, hence changing
// nickName does not affect comparisons but changing playerId does. The class is not final, and
// SamePlayer is protected and takes the class to compare by, so a derived record can reuse the
// comparison with its own class.
class PlayerInfo : public System::Object {
    // The base is System::Object and not a message base, which matches the use as a record: it
    // travels within a message and is not sent as one.
    FERROX_CLASS(PlayerInfo, System::Object)
public:
    // The declaration order, playerId before nickName, is also the order in which C++ initialises
    // the members. The initialiser lists below follow it, and a change of the list should keep
    // them in step.
    VORN_PLAYERINFO_FIELDS(FERROX_DECLARE_FIELD)
    PlayerInfo() = default;
    // Makes a record from an identifier alone and leaves nickName at its default. That is enough
    // for lookups, since equality ignores the nickname. It is explicit so that a bare identifier
    // does not silently become a record when passed where a PlayerInfo is expected. The argument
    // is taken by value and moved, so the reference is handed on without being duplicated.
    explicit PlayerInfo(ferrox::StringRef id) : playerId(std::move(id)) {}
    // Both parameters have the same type, so exchanged arguments compile without complaint and
    // produce a record that compares by the nickname. Keep the identifier first.
    PlayerInfo(ferrox::StringRef id, ferrox::StringRef nick)
        : playerId(std::move(id)), nickName(std::move(nick)) {}
    // Delegates to the shared lookup, so the text depends on whether a form was registered for the
    // class: with one it is the filled-in template, without one just the full class name. It also
    // appears inside other messages, because a {playerInfo} placeholder writes the record as its
    // own text form.
    ferrox::StringRef ToString() { return TextFormOf(this); }
    // The same player: another record with the same identifier (letter case significant,
    // the nickname taking no part), or a text that is the identifier itself. A record
    // without an identifier equals nothing.
    bool Equals(ferrox::ObjectRef other) {
        // Passes PlayerInfo as the class whose instances are compared by identifier; other objects
        // are compared through their text. Take a record with identifier a1 and nickname Ann: it
        // equals a record a1 named Bob and the plain text a1, but neither a record A1, as letter
        // case counts, nor the text Ann. Two records that both lack an identifier are not equal
        // either, so such a record cannot be found again in a collection by equality.
        return SamePlayer(other, ferrox::ClassOf<PlayerInfo>());
    }
    // One bucket for every record: equal records must hash alike, and equality reaches
    // across records and bare identifiers.
    std::int32_t GetHashCode() { return 0; }

protected:
    // Equals with `records` the class whose instances compare by identifier; any other
    // object compares by its text form.
    bool SamePlayer(const ferrox::ObjectRef& other, const ferrox::Class* records);
};

// Declares a message class from its field list (VORN_<NAME>_FIELDS) and any further members
// (its constructors).
#define VORN_DECLARE_MESSAGE(Name_, Base_, Fields_, ...)                                           \
    class Name_ final : public Base_ {                                                             \
        FERROX_CLASS(Name_, Base_)                                                                 \
    public:                                                                                        \
        Fields_(FERROX_DECLARE_FIELD) Name_() = default;                                           \
        __VA_ARGS__                                                                                \
    };

// An empty field list. VORN_DECLARE_MESSAGE applies its Fields_ argument to FERROX_DECLARE_FIELD
// without exception, so a message with no members of its own still has to supply a macro that
// takes F; this one expands to nothing. ErrorResponse and GetCurrentUTCTimeRequest use it and have
// just what their bases give them.
#define VORN_NO_FIELDS(F)

// Not a message's list but a shared tail: nine player login, registration and association requests
// end their own lists with it, handing F through so that both entries expand in place. A member
// added here joins all nine and changes what they send. ChangeNickNameRequest does not use it, and
// the two session set-up requests that carry clientSdkVersion list it themselves without
// protocolVersion. The constructors of the nine have no parameter for either value, so callers do
// not pass them.
#define VORN_SDK_FIELDS(F)                                                                         \
    F(std::int32_t, protocolVersion, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<System::String>, clientSdkVersion, ferrox::kFieldPublic)

// Session set-up and time.
#define VORN_GETPUBLICKEYREQUEST_FIELDS(F)                                                         \
    F(ferrox::Ref<System::String>, clientSdkVersion, ferrox::kFieldPublic)
// The name p is the key in the encoded document, so it has to stay this one letter; a more telling
// name would no longer match what the server sends. The same holds for s, t, e and c in the two
// lists that follow. The outcome block comes from the base, so check status before using the
// value, which is a reference and can be null.
#define VORN_GETPUBLICKEYRESPONSE_FIELDS(F) F(ferrox::Ref<System::String>, p, ferrox::kFieldPublic)
// Both members are texts, and the constructor takes them in the same order, the version first.
// Exchanged arguments would compile and put each text under the other's key.
#define VORN_NEWSESSIONREQUEST_FIELDS(F)                                                           \
    F(ferrox::Ref<System::String>, clientSdkVersion, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<System::String>, s, ferrox::kFieldPublic)
// A DateTime and two booleans, none of which can hold null. A failed answer therefore still shows
// some value in each of them, and the inherited status is what tells whether they mean anything.
// As e and c have the same type, take care not to exchange them when reading.
#define VORN_NEWSESSIONRESPONSE_FIELDS(F)                                                          \
    F(System::DateTime, t, ferrox::kFieldPublic)                                                   \
    F(bool, e, ferrox::kFieldPublic)                                                               \
    F(bool, c, ferrox::kFieldPublic)
// The time is a plain value with no null state, so the member by itself cannot show that the
// request failed. Check status before setting a clock or an offset from it.
#define VORN_GETCURRENTUTCTIMERESPONSE_FIELDS(F) F(System::DateTime, time, ferrox::kFieldPublic)
// A single enumeration member, named with its full namespace like the other types of this header.
// With no outcome block in this message there is nothing else to test; the member's zero is
// BUS_SERVER, so the constructor taking the service is the way to make one with a definite kind.
#define VORN_SERVICEATTACHED_FIELDS(F)                                                             \
    F(Vorn::Vornon::ServiceType, serviceType, ferrox::kFieldPublic)
// The key is session, as in the login responses, whereas AuthenticateSessionRequest sends its text
// under sessionId. The two spellings are separate keys, so code that passes a session from one
// message to another has to copy it member by member, and neither name can be changed to match the
// other.
#define VORN_SESSIONNOTIFICATION_FIELDS(F)                                                         \
    F(ferrox::Ref<System::String>, session, ferrox::kFieldPublic)
// Here the player is a bare identifier, not a PlayerInfo as in the login responses. The two can
// still be compared, because PlayerInfo::Equals accepts a text that is the identifier itself. Both
// members are texts and the constructor takes them in list order, so exchanged arguments would
// compile.
#define VORN_PLAYERAUTHORIZED_FIELDS(F)                                                            \
    F(ferrox::Ref<System::String>, playerId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, edgeServerAddress, ferrox::kFieldPublic)
// The reason is free text and not an ErrorType, and the base is AbstractVornonMessage, so this
// notification has no status, errorType or action to branch on. Code that must react to a kind of
// failure needs one of the responses instead.
#define VORN_DISCONNECTIONNOTIFICATION_FIELDS(F)                                                   \
    F(ferrox::Ref<System::String>, reason, ferrox::kFieldPublic)

// The macro supplies the closing semicolon, so these uses end without one. Whatever follows the
// field list is pasted into the class through __VA_ARGS__, which restores the commas between
// arguments; that is why PlayerAuthorized can pass an initialiser list with two entries. This use
// passes nothing more, leaving a default constructor and the inherited outcome block, which is all
// that an error answer needs. The generated classes are final, so shared members belong in a base
// or in a shared list.
VORN_DECLARE_MESSAGE(ErrorResponse, AbstractVornonResponseMessage, VORN_NO_FIELDS)
VORN_DECLARE_MESSAGE(GetPublicKeyRequest, AbstractVornonMessage, VORN_GETPUBLICKEYREQUEST_FIELDS,
                     GetPublicKeyRequest(ferrox::StringRef clientSdkVersion,
                                         ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(GetPublicKeyResponse, AbstractVornonResponseMessage,
                     VORN_GETPUBLICKEYRESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(NewSessionRequest, AbstractVornonMessage, VORN_NEWSESSIONREQUEST_FIELDS,
                     NewSessionRequest(ferrox::StringRef clientSdkVersion, ferrox::StringRef s,
                                       ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(NewSessionResponse, AbstractVornonResponseMessage,
                     VORN_NEWSESSIONRESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(
    GetCurrentUTCTimeRequest, AbstractVornonMessage, VORN_NO_FIELDS,
    explicit GetCurrentUTCTimeRequest(ferrox::StringRef passthroughText) {
        // Assigned in the body because passthrough belongs to the base class. The parameter has a
        // different name on purpose of lookup: called passthrough, it would hide the member and
        // the line would assign the parameter to itself. It also has no default value, unlike the
        // other request constructors, since with one a call without arguments would be ambiguous
        // with the default constructor that the macro already declares. Being explicit, it keeps a
        // plain text from turning into a request unnoticed.
        passthrough = std::move(passthroughText);
    })
VORN_DECLARE_MESSAGE(GetCurrentUTCTimeResponse, AbstractVornonResponseMessage,
                     VORN_GETCURRENTUTCTIMERESPONSE_FIELDS)
// The connection notifications: each also made from its members in order.
VORN_DECLARE_MESSAGE(ServiceAttached, AbstractVornonMessage, VORN_SERVICEATTACHED_FIELDS,
                     explicit ServiceAttached(ServiceType serviceType_)
                     : serviceType(serviceType_){})
VORN_DECLARE_MESSAGE(SessionNotification, AbstractVornonMessage, VORN_SESSIONNOTIFICATION_FIELDS,
                     explicit SessionNotification(ferrox::StringRef session_)
                     : session(std::move(session_)){})
VORN_DECLARE_MESSAGE(PlayerAuthorized, AbstractVornonMessage, VORN_PLAYERAUTHORIZED_FIELDS,
                     PlayerAuthorized(ferrox::StringRef playerId_,
                                      ferrox::StringRef edgeServerAddress_)
                     : playerId(std::move(playerId_)),
                       edgeServerAddress(std::move(edgeServerAddress_)){})
VORN_DECLARE_MESSAGE(DisconnectionNotification, AbstractVornonMessage,
                     VORN_DISCONNECTIONNOTIFICATION_FIELDS,
                     explicit DisconnectionNotification(ferrox::StringRef reason_)
                     : reason(std::move(reason_)){})

// Custom game server: the game's own commands, answers and pushes; the payload is any value
// (a document that names its class under "@customType").
#define VORN_CGSREQUEST_FIELDS(F)                                                                  \
    F(ferrox::ObjectRef, payload, ferrox::kFieldPublic)                                            \
    F(ferrox::Ref<System::String>, cgsId, ferrox::kFieldPublic)
#define VORN_CGSPAYLOAD_FIELDS(F) F(ferrox::ObjectRef, payload, ferrox::kFieldPublic)

VORN_DECLARE_MESSAGE(CustomGameServerMessageRequest, AbstractVornonMessage, VORN_CGSREQUEST_FIELDS,
                     CustomGameServerMessageRequest(ferrox::ObjectRef payload,
                                                    ferrox::StringRef cgsId,
                                                    ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(CustomGameServerMessageResponse, AbstractVornonResponseMessage,
                     VORN_CGSPAYLOAD_FIELDS)
VORN_DECLARE_MESSAGE(CustomGameServerNotification, AbstractVornonResponseMessage,
                     VORN_CGSPAYLOAD_FIELDS)

// Login and registration.
#define VORN_LOGIN_RESPONSE_FIELDS(F)                                                              \
    F(ferrox::Ref<System::String>, vornId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, session, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<Vorn::Vornon::PlayerInfo>, playerInfo, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(System::DateTime, expireTime, ferrox::kFieldPublic)
#define VORN_AUTHENTICATEPLAYERREQUEST_FIELDS(F)                                                   \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, password, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, platform, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, store, ferrox::kFieldPublic)                                    \
    VORN_SDK_FIELDS(F)
#define VORN_AUTHENTICATEPLAYERRESPONSE_FIELDS(F)                                                  \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<Vorn::Vornon::PlayerInfo>, playerInfo, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<System::String>, session, ferrox::kFieldPublic)                                  \
    F(System::DateTime, expireTime, ferrox::kFieldPublic)
#define VORN_AUTHENTICATESESSIONREQUEST_FIELDS(F)                                                  \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, sessionId, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    VORN_SDK_FIELDS(F)
#define VORN_CREATEPLAYERREQUEST_FIELDS(F) VORN_AUTHENTICATEPLAYERREQUEST_FIELDS(F)
#define VORN_CREATEPLAYERRESPONSE_FIELDS(F)                                                        \
    F(ferrox::Ref<System::String>, session, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<Vorn::Vornon::PlayerInfo>, playerInfo, ferrox::kFieldPublic)                     \
    F(System::DateTime, expireTime, ferrox::kFieldPublic)
#define VORN_CHANGENICKNAMEREQUEST_FIELDS(F)                                                       \
    F(ferrox::Ref<System::String>, currentName, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, proposedName, ferrox::kFieldPublic)
#define VORN_CHANGENICKNAMERESPONSE_FIELDS(F)                                                      \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::String>>>,                \
      suggestedNames, ferrox::kFieldPublic)
#define VORN_AUTHENTICATEEMAILPLAYERREQUEST_FIELDS(F)                                              \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, email, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, password, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, platform, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, store, ferrox::kFieldPublic)                                    \
    VORN_SDK_FIELDS(F)
#define VORN_REGISTEREMAILPLAYERREQUEST_FIELDS(F)                                                  \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, email, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, password, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    VORN_SDK_FIELDS(F)
#define VORN_ASSOCIATEEMAILREQUEST_FIELDS(F)                                                       \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, email, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, password, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, platform, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, store, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    VORN_SDK_FIELDS(F)
#define VORN_AUTHENTICATEFACEBOOKPLAYERREQUEST_FIELDS(F)                                           \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, accessToken, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, clientId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, clientSecret, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::String>, platform, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, store, ferrox::kFieldPublic)                                    \
    VORN_SDK_FIELDS(F)
#define VORN_REGISTERFACEBOOKPLAYERREQUEST_FIELDS(F)                                               \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, accessToken, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, clientId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, clientSecret, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    VORN_SDK_FIELDS(F)
#define VORN_ASSOCIATEFACEBOOKREQUEST_FIELDS(F)                                                    \
    F(ferrox::Ref<System::String>, loginId, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::String>, accessToken, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::String>, clientId, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, clientSecret, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<System::String>, platform, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<System::String>, store, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<System::String>, gameId, ferrox::kFieldPublic)                                   \
    VORN_SDK_FIELDS(F)

VORN_DECLARE_MESSAGE(AuthenticatePlayerRequest, AbstractVornonMessage,
                     VORN_AUTHENTICATEPLAYERREQUEST_FIELDS,
                     AuthenticatePlayerRequest(ferrox::StringRef loginId,
                                               ferrox::StringRef password, ferrox::StringRef gameId,
                                               ferrox::StringRef platform, ferrox::StringRef store,
                                               ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AuthenticatePlayerResponse, AbstractVornonResponseMessage,
                     VORN_AUTHENTICATEPLAYERRESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(
    AuthenticateSessionRequest, AbstractVornonMessage, VORN_AUTHENTICATESESSIONREQUEST_FIELDS,
    AuthenticateSessionRequest(ferrox::StringRef loginId, ferrox::StringRef sessionId,
                               ferrox::StringRef gameId, ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AuthenticateSessionResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(CreatePlayerRequest, AbstractVornonMessage, VORN_CREATEPLAYERREQUEST_FIELDS,
                     CreatePlayerRequest(ferrox::StringRef loginId, ferrox::StringRef password,
                                         ferrox::StringRef gameId, ferrox::StringRef platform,
                                         ferrox::StringRef store,
                                         ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(CreatePlayerResponse, AbstractVornonResponseMessage,
                     VORN_CREATEPLAYERRESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(ChangeNickNameRequest, AbstractVornonMessage,
                     VORN_CHANGENICKNAMEREQUEST_FIELDS,
                     ChangeNickNameRequest(ferrox::StringRef currentName,
                                           ferrox::StringRef proposedName,
                                           ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(ChangeNickNameResponse, AbstractVornonResponseMessage,
                     VORN_CHANGENICKNAMERESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(
    AuthenticateEmailPlayerRequest, AbstractVornonMessage,
    VORN_AUTHENTICATEEMAILPLAYERREQUEST_FIELDS,
    AuthenticateEmailPlayerRequest(ferrox::StringRef loginId, ferrox::StringRef email,
                                   ferrox::StringRef password, ferrox::StringRef gameId,
                                   ferrox::StringRef platform, ferrox::StringRef store,
                                   ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AuthenticateEmailPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(RegisterEmailPlayerRequest, AbstractVornonMessage,
                     VORN_REGISTEREMAILPLAYERREQUEST_FIELDS,
                     RegisterEmailPlayerRequest(ferrox::StringRef loginId, ferrox::StringRef email,
                                                ferrox::StringRef password,
                                                ferrox::StringRef gameId,
                                                ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(RegisterEmailPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(
    AssociateEmailToAdditionalPlayerRequest, AbstractVornonMessage,
    VORN_ASSOCIATEEMAILREQUEST_FIELDS,
    AssociateEmailToAdditionalPlayerRequest(ferrox::StringRef loginId, ferrox::StringRef email,
                                            ferrox::StringRef password, ferrox::StringRef gameId,
                                            ferrox::StringRef platform, ferrox::StringRef store,
                                            ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AssociateEmailToAdditionalPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(AuthenticateFacebookPlayerRequest, AbstractVornonMessage,
                     VORN_AUTHENTICATEFACEBOOKPLAYERREQUEST_FIELDS,
                     AuthenticateFacebookPlayerRequest(
                         ferrox::StringRef loginId, ferrox::StringRef accessToken,
                         ferrox::StringRef clientId, ferrox::StringRef clientSecret,
                         ferrox::StringRef gameId, ferrox::StringRef platform,
                         ferrox::StringRef store, ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AuthenticateFacebookPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(
    RegisterFacebookPlayerRequest, AbstractVornonMessage, VORN_REGISTERFACEBOOKPLAYERREQUEST_FIELDS,
    RegisterFacebookPlayerRequest(ferrox::StringRef loginId, ferrox::StringRef accessToken,
                                  ferrox::StringRef clientId, ferrox::StringRef clientSecret,
                                  ferrox::StringRef gameId,
                                  ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(RegisterFacebookPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)
VORN_DECLARE_MESSAGE(AssociateFacebookToAdditionalPlayerRequest, AbstractVornonMessage,
                     VORN_ASSOCIATEFACEBOOKREQUEST_FIELDS,
                     AssociateFacebookToAdditionalPlayerRequest(
                         ferrox::StringRef loginId, ferrox::StringRef accessToken,
                         ferrox::StringRef clientId, ferrox::StringRef clientSecret,
                         ferrox::StringRef gameId, ferrox::StringRef platform,
                         ferrox::StringRef store, ferrox::StringRef passthroughText = {});)
VORN_DECLARE_MESSAGE(AssociateFacebookToAdditionalPlayerResponse, AbstractVornonResponseMessage,
                     VORN_LOGIN_RESPONSE_FIELDS)

// The client SDK version text sent in the session set-up and the login requests.
inline constexpr const char* kClientSdkVersion = "2.1.9";

// Registers the enumerations, bases, records and messages above in the image (namespace
// "vorn.Vornon").
void RegisterVornonMessageClasses(ferrox::Image& image);
// Enters the messages above in the code table and the "@customType" allowance; idempotent.
// Call once the run time has started (the class records must be complete).
void RegisterVornonMessageCodes();

} // namespace Vorn::Vornon
