#include "Vornon/Protocol/Messages.h"

#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <array>
#include <set>
#include <shared_mutex>

namespace Vorn::Vornon {

namespace {

// Members whose values never reach the log.
// Besides passwords, tokens and session keys: the login identifier and what stands for it (the
// device identifier a push token is registered under, a player's external credential), push
// tokens and purchase receipts.
bool IsCredential(std::u16string_view name) {
    static constexpr std::array<std::u16string_view, 15> kMasked = {
        u"password",    u"accessToken", u"clientSecret",
        u"s",           u"sessionId",   u"session",
        u"p",           u"loginId",     u"oldPassword",
        u"newPassword", u"deviceUDID",  u"pushNotificationDeviceToken",
        u"receipt",     u"receiptData", u"credentialId"};
    for (std::u16string_view masked : kMasked)
        if (name == masked)
            return true;
    return false;
}

bool IsBaseMember(std::u16string_view name) {
    return name == u"passthrough" || name == u"status" || name == u"errorType" ||
           name == u"description" || name == u"action";
}

std::string ValueText(const ferrox::Class* cls, System::Object* value, int depth = 0);

// A value record (no message, text, number or collection): each member on a line of its own,
// four blanks, its name, ": " and its value (credentials masked as in messages).
std::string RecordText(System::Object* record, int depth) {
    std::string text;
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(record->GetClass());
    for (const Vorn::JsonSupport::Member& m : info.fields) {
        if (m.isStatic)
            continue;
        ferrox::ObjectRef value = Vorn::JsonSupport::GetMemberValue(m, record);
        text += "\n    " + Vorn::JsonSupport::Narrow(m.name) + ": ";
        if (IsCredential(m.name))
            text += value ? "****" : "";
        else
            text += ValueText(m.type, value.Get(), depth + 1);
    }
    return text;
}

bool IsRecord(System::Object* value) {
    const ferrox::Class* cls = value->GetClass();
    return !cls->valueType && cls != ferrox::ClassOf<System::String>() && !cls->IsArray() &&
           !ferrox::IsInstanceOf(value, ferrox::ClassOf<AbstractVornonMessage>()) &&
           !System::Collections::As<System::Collections::IList>(value) &&
           !System::Collections::As<System::Collections::IDictionary>(value);
}

// The text of a member's value in the log: numbers in decimal, booleans "True"/"False",
// enumerations by member name, null as nothing; a list as its elements, each followed by a
// blank (records each on lines of their own); a dictionary as "[key, value]" entries, each
// followed by a blank; a value record as its member lines. Deep nesting stops at a marker.
std::string ValueText(const ferrox::Class* cls, System::Object* value, int depth) {
    (void)cls;
    if (!value)
        return {};
    if (depth > 8)
        return "...";
    const ferrox::Class* actual = value->GetClass();
    if (actual == ferrox::ClassOf<bool>())
        return ferrox::UnboxAs<bool>(value) ? "True" : "False";
    if (actual == ferrox::ClassOf<System::DateTime>())
        return ferrox::UnboxAs<System::DateTime>(value).Format();
    if (actual->isEnum)
        return Vorn::JsonSupport::EnumText(actual, ferrox::Unbox(value));
    if (auto* list = System::Collections::As<System::Collections::IList>(value)) {
        std::string text;
        const std::int32_t count = list->get_Count();
        for (std::int32_t i = 0; i < count; ++i) {
            ferrox::ObjectRef item = list->GetItemObject(i);
            if (item && IsRecord(item.Get()))
                text += RecordText(item.Get(), depth + 1) + "\n";
            else
                text += ValueText(nullptr, item.Get(), depth + 1) + " ";
        }
        return text;
    }
    if (auto* map = System::Collections::As<System::Collections::IDictionary>(value)) {
        std::string text;
        ferrox::ObjectRef enumerator = map->GetDictionaryEnumerator();
        auto* e =
            System::Collections::As<System::Collections::IDictionaryEnumerator>(enumerator.Get());
        while (e && e->MoveNext())
            text += "[" + ValueText(nullptr, e->get_Key().Get(), depth + 1) + ", " +
                    ValueText(nullptr, e->get_Value().Get(), depth + 1) + "] ";
        return text;
    }
    if (!actual->IsArray() && IsRecord(value))
        return RecordText(value, depth);
    ferrox::StringRef text = ferrox::corlib::ObjectToString(value);
    return text ? text->ToUtf8() : std::string();
}

} // namespace

std::set<const ferrox::Class*>& ClassesWithoutPassthroughText() {
    static std::set<const ferrox::Class*> classes;
    return classes;
}

std::shared_mutex& ClassesWithoutPassthroughTextLock() {
    static std::shared_mutex lock;
    return lock;
}

void AbstractVornonMessage::OmitPassthroughInText(const ferrox::Class* cls) {
    std::unique_lock guard(ClassesWithoutPassthroughTextLock());
    ClassesWithoutPassthroughText().insert(cls);
}

ferrox::StringRef AbstractVornonMessage::ToString() {
    const ferrox::Class* cls = GetClass();
    std::string text = cls->name + ": ";
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(cls);
    for (const Vorn::JsonSupport::Member& m : info.fields) {
        if (m.isStatic || IsBaseMember(m.name))
            continue;
        ferrox::ObjectRef value = Vorn::JsonSupport::GetMemberValue(m, this);
        text += "\n  " + Vorn::JsonSupport::Narrow(m.name) + ": ";
        if (IsCredential(m.name)) {
            text += value ? "****" : "";
            continue;
        }
        std::string valueText = ValueText(m.type, value.Get());
        // The game server's command and answer put their payload on a line of its own (its
        // push keeps it on the label's line).
        if (m.name == u"payload" && cls != ferrox::ClassOf<CustomGameServerNotification>() &&
            !valueText.starts_with('\n'))
            text += '\n';
        text += valueText;
    }
    if (ferrox::IsInstanceOf(this, ferrox::ClassOf<AbstractVornonResponseMessage>())) {
        text += "\n  " + static_cast<AbstractVornonResponseMessage*>(this)->StatusToString();
    } else {
        std::shared_lock guard(ClassesWithoutPassthroughTextLock());
        if (!ClassesWithoutPassthroughText().contains(cls))
            text += "\n  passthrough: " + (passthrough ? passthrough->ToUtf8() : std::string());
    }
    return ferrox::NewString(text);
}

std::string AbstractVornonResponseMessage::StatusToString() const {
    if (status == VornonResponseStatus::SUCCESS)
        return "Status: Success";
    return "Status: Failure\n    errorType: " + ferrox::corlib::EnumName(errorType) +
           "\n    description: " + (description ? description->ToUtf8() : std::string()) +
           "\n    action: " + ferrox::corlib::EnumName(action);
}

void AbstractVornonResponseMessage::SetFailure(ErrorType type, std::string_view text,
                                               ErrorAction failureAction) {
    status = VornonResponseStatus::FAILURE;
    errorType = type;
    description = ferrox::NewString(text);
    action = failureAction;
}

FERROX_DESCRIBE(AbstractVornonMessage) {
    VORN_ABSTRACT_MESSAGE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToString);
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AbstractVornonResponseMessage) {
    VORN_RESPONSE_MESSAGE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(PlayerInfo) {
    VORN_PLAYERINFO_FIELDS(FERROX_RECORD_FIELD)
}

#define VORN_DESCRIBE_MESSAGE(Name_, Base_, Fields_)                                               \
    FERROX_DESCRIBE(Name_) {                                                                       \
        Fields_(FERROX_RECORD_FIELD)(void) builder;                                                \
    }
// One list of every message of this library: class, base, fields, type code.
#define VORN_MESSAGES(X)                                                                           \
    X(AuthenticatePlayerRequest, AbstractVornonMessage, VORN_AUTHENTICATEPLAYERREQUEST_FIELDS,     \
      "aprq")                                                                                      \
    X(AuthenticatePlayerResponse, AbstractVornonResponseMessage,                                   \
      VORN_AUTHENTICATEPLAYERRESPONSE_FIELDS, "aprp")                                              \
    X(CreatePlayerRequest, AbstractVornonMessage, VORN_CREATEPLAYERREQUEST_FIELDS, "cprq")         \
    X(CreatePlayerResponse, AbstractVornonResponseMessage, VORN_CREATEPLAYERRESPONSE_FIELDS,       \
      "cprp")                                                                                      \
    X(AuthenticateFacebookPlayerRequest, AbstractVornonMessage,                                    \
      VORN_AUTHENTICATEFACEBOOKPLAYERREQUEST_FIELDS, "afpq")                                       \
    X(AuthenticateFacebookPlayerResponse, AbstractVornonResponseMessage,                           \
      VORN_LOGIN_RESPONSE_FIELDS, "afpp")                                                          \
    X(RegisterFacebookPlayerRequest, AbstractVornonMessage,                                        \
      VORN_REGISTERFACEBOOKPLAYERREQUEST_FIELDS, "rfpq")                                           \
    X(RegisterFacebookPlayerResponse, AbstractVornonResponseMessage, VORN_LOGIN_RESPONSE_FIELDS,   \
      "rfpp")                                                                                      \
    X(AuthenticateEmailPlayerRequest, AbstractVornonMessage,                                       \
      VORN_AUTHENTICATEEMAILPLAYERREQUEST_FIELDS, "aepq")                                          \
    X(AuthenticateEmailPlayerResponse, AbstractVornonResponseMessage, VORN_LOGIN_RESPONSE_FIELDS,  \
      "aepp")                                                                                      \
    X(AuthenticateSessionRequest, AbstractVornonMessage, VORN_AUTHENTICATESESSIONREQUEST_FIELDS,   \
      "aspq")                                                                                      \
    X(AuthenticateSessionResponse, AbstractVornonResponseMessage, VORN_LOGIN_RESPONSE_FIELDS,      \
      "aspp")                                                                                      \
    X(RegisterEmailPlayerRequest, AbstractVornonMessage, VORN_REGISTEREMAILPLAYERREQUEST_FIELDS,   \
      "repq")                                                                                      \
    X(RegisterEmailPlayerResponse, AbstractVornonResponseMessage, VORN_LOGIN_RESPONSE_FIELDS,      \
      "repp")                                                                                      \
    X(ServiceAttached, AbstractVornonMessage, VORN_SERVICEATTACHED_FIELDS, "ssa")                  \
    X(SessionNotification, AbstractVornonMessage, VORN_SESSIONNOTIFICATION_FIELDS, "snot")         \
    X(PlayerAuthorized, AbstractVornonMessage, VORN_PLAYERAUTHORIZED_FIELDS, "usau")               \
    X(DisconnectionNotification, AbstractVornonMessage, VORN_DISCONNECTIONNOTIFICATION_FIELDS,     \
      "deth")                                                                                      \
    X(AssociateEmailToAdditionalPlayerRequest, AbstractVornonMessage,                              \
      VORN_ASSOCIATEEMAILREQUEST_FIELDS, "aapq")                                                   \
    X(AssociateEmailToAdditionalPlayerResponse, AbstractVornonResponseMessage,                     \
      VORN_LOGIN_RESPONSE_FIELDS, "aapp")                                                          \
    X(AssociateFacebookToAdditionalPlayerRequest, AbstractVornonMessage,                           \
      VORN_ASSOCIATEFACEBOOKREQUEST_FIELDS, "abpq")                                                \
    X(AssociateFacebookToAdditionalPlayerResponse, AbstractVornonResponseMessage,                  \
      VORN_LOGIN_RESPONSE_FIELDS, "abpp")                                                          \
    X(GetCurrentUTCTimeRequest, AbstractVornonMessage, VORN_NO_FIELDS, "timr")                     \
    X(GetCurrentUTCTimeResponse, AbstractVornonResponseMessage,                                    \
      VORN_GETCURRENTUTCTIMERESPONSE_FIELDS, "timp")                                               \
    X(NewSessionRequest, AbstractVornonMessage, VORN_NEWSESSIONREQUEST_FIELDS, "gnsq")             \
    X(NewSessionResponse, AbstractVornonResponseMessage, VORN_NEWSESSIONRESPONSE_FIELDS, "gnsp")   \
    X(GetPublicKeyRequest, AbstractVornonMessage, VORN_GETPUBLICKEYREQUEST_FIELDS, "pubq")         \
    X(GetPublicKeyResponse, AbstractVornonResponseMessage, VORN_GETPUBLICKEYRESPONSE_FIELDS,       \
      "pubr")                                                                                      \
    X(ChangeNickNameRequest, AbstractVornonMessage, VORN_CHANGENICKNAMEREQUEST_FIELDS, "cpnq")     \
    X(ChangeNickNameResponse, AbstractVornonResponseMessage, VORN_CHANGENICKNAMERESPONSE_FIELDS,   \
      "cpnr")                                                                                      \
    X(ErrorResponse, AbstractVornonResponseMessage, VORN_NO_FIELDS, "ersp")                        \
    X(CustomGameServerMessageRequest, AbstractVornonMessage, VORN_CGSREQUEST_FIELDS, "cgsq")       \
    X(CustomGameServerMessageResponse, AbstractVornonResponseMessage, VORN_CGSPAYLOAD_FIELDS,      \
      "cgsp")                                                                                      \
    X(CustomGameServerNotification, AbstractVornonResponseMessage, VORN_CGSPAYLOAD_FIELDS, "cgnc")

#define VORN_DESCRIBE_ROW(Name_, Base_, Fields_, Code_) VORN_DESCRIBE_MESSAGE(Name_, Base_, Fields_)
VORN_MESSAGES(VORN_DESCRIBE_ROW)
#undef VORN_DESCRIBE_ROW

void RegisterVornonMessageClasses(ferrox::Image& image) {
    const ferrox::Class& status = ferrox::RegisterEnum<VornonResponseStatus>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(&status, {{"SUCCESS", 0}, {"FAILURE", 1}});
    const ferrox::Class& action = ferrox::RegisterEnum<ErrorAction>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(
        &action, {{"DISCARD", 0}, {"HOLD_AND_RESEND", 1}, {"FIX_AND_RESEND", 2}});
    const ferrox::Class& errorType = ferrox::RegisterEnum<ErrorType>(image, "vorn.Vornon");
#define VORN_ERROR_TYPE_CONSTANT(Name_) {#Name_, static_cast<std::int64_t>(ErrorType::Name_)},
    ferrox::corlib::SetEnumConstants(&errorType, {VORN_ERROR_TYPES(VORN_ERROR_TYPE_CONSTANT)});
#undef VORN_ERROR_TYPE_CONSTANT
    const ferrox::Class& service = ferrox::RegisterEnum<ServiceType>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(&service, {{"BUS_SERVER", 0},
                                                {"EDGE_SERVER", 1},
                                                {"CHAT_SERVICE", 2},
                                                {"MAIL_SERVICE", 3},
                                                {"GROUP_SERVICE", 4},
                                                {"PLAYER_SERVICE", 5},
                                                {"PLAYER_SERVICE_RDBMS", 6},
                                                {"LEADERBOARD_SERVICE", 7},
                                                {"METRICS_SERVICE", 8},
                                                {"STORE_SERVICE", 9},
                                                {"UNKNOWN", 10}});
    ferrox::RegisterClass<AbstractVornonMessage>(image, "vorn.Vornon");
    ferrox::RegisterClass<AbstractVornonResponseMessage>(image, "vorn.Vornon");
    ferrox::RegisterClass<PlayerInfo>(image, "vorn.Vornon");
#define VORN_REGISTER_ROW(Name_, Base_, Fields_, Code_)                                            \
    ferrox::RegisterClass<Name_>(image, "vorn.Vornon");
    VORN_MESSAGES(VORN_REGISTER_ROW)
#undef VORN_REGISTER_ROW
}

// The code table and the "@customType" allowance need the finished class records, so they are
// entered once the image is registered (first use of the table in a started run time).
void RegisterVornonMessageCodes() {
    static const bool done = [] {
#define VORN_CODE_ROW(Name_, Base_, Fields_, Code_)                                                \
    EdgeMessageTypes::Register(EdgeMessageType(std::string_view(Code_)),                           \
                               ferrox::ClassOf<Name_>());                                          \
    CoreLib::Serialization::RegisterCustomType(ferrox::ClassOf<Name_>());
        VORN_MESSAGES(VORN_CODE_ROW)
#undef VORN_CODE_ROW
        return true;
    }();
    (void)done;
}

} // namespace Vorn::Vornon
