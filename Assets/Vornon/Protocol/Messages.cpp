/*
 * Fills in request messages, renders messages as log text, and registers the classes, text forms
 * and type codes with the run time. The list VORN_MESSAGES drives the descriptions, forms, class
 * registration and code table, so a new row reaches all four. For the log, ToString goes to
 * TextFormOf, FormOf finds or builds the form of the class, and RenderForm fills its placeholders
 * with member values while leaving credentials out. The table of forms is shared by all threads
 * behind a lock. RegisterVornonMessageClasses has to run first, and RegisterVornonMessageCodes
 * once the class records are finished.
 */
#include "Vornon/Protocol/Messages.h"

#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"
#include "Json/Support/TypeModel.h"
#include "Json/Support/Values.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>

namespace Vorn::Vornon {

namespace {

// Members whose values never reach the log.
// Besides passwords, tokens and session keys: the login identifier and what stands for it (the
// device identifier a push token is registered under, a player's external credential), push
// tokens and purchase receipts.
bool IsCredential(std::u16string_view name) {
    // Names are compared whole and with case, so "password" does not cover "oldPassword", which
    // has an entry of its own. RecordText and Placeholder both ask this list, so a new member with
    // a secret value must be entered here to stay out of the log. The array size has to grow along
    // with the entries.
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

// StandardForm skips these members in its loop because it writes them itself at the end, through
// the passthrough line or the status text. Without the test they could appear twice.
bool IsBaseMember(std::u16string_view name) {
    return name == u"passthrough" || name == u"status" || name == u"errorType" ||
           name == u"description" || name == u"action";
}

// Declared ahead because RecordText and ValueText call each other. The default depth stands here
// and must not be repeated at the definition.
std::string ValueText(const ferrox::Class* cls, System::Object* value, int depth = 0);

// A value record (no message, text, number or collection): each member on a line of its own,
// four blanks, its name, ": " and its value (credentials masked as in messages).
std::string RecordText(System::Object* record, int depth) {
    // Each member begins with a line break and none follows the last, so the caller decides what
    // comes after. Two members could give "\n    playerId: 7\n    nickName: Ann".
    std::string text;
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(record->GetClass());
    for (const Vorn::JsonSupport::Member& m : info.fields) {
        if (m.isStatic)
            continue;
        ferrox::ObjectRef value = Vorn::JsonSupport::GetMemberValue(m, record);
        text += "\n    " + Vorn::JsonSupport::Narrow(m.name) + ": ";
        // Stars show that a credential was set, without its content or its length; a null one
        // leaves the place after the label empty. Placeholder treats the same members differently
        // and writes nothing in either case.
        if (IsCredential(m.name))
            text += value ? "****" : "";
        else
            text += ValueText(m.type, value.Get(), depth + 1);
    }
    return text;
}

// A record is what remains after the exclusions: boxed numbers and enumerations drop out as value
// types, then strings, arrays, messages, lists and dictionaries. The value is dereferenced at
// once, so callers test for null first.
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
    // Depth grows by one for each step into a member, element, key or value. Depths 0 to 8 are
    // written and 9 becomes the marker, which also ends the recursion for a record that refers
    // back to itself.
    if (depth > 8)
        return "...";
    // The object's own class decides the layout, not the declared one in `cls`. That is why
    // callers can pass nullptr for list elements and dictionary entries, whose declared type they
    // do not have.
    const ferrox::Class* actual = value->GetClass();
    if (actual == ferrox::ClassOf<bool>())
        return ferrox::UnboxAs<bool>(value) ? "True" : "False";
    if (actual == ferrox::ClassOf<System::DateTime>())
        return ferrox::UnboxAs<System::DateTime>(value).Format();
    if (actual->isEnum)
        return Vorn::JsonSupport::EnumText(actual, ferrox::Unbox(value));
    // Lists are tested before dictionaries, so an object that is both is written as a list. The
    // numbers 1, 2 and 3 come out as "1 2 3 ", with the last blank kept.
    if (auto* list = System::Collections::As<System::Collections::IList>(value)) {
        std::string text;
        const std::int32_t count = list->get_Count();
        for (std::int32_t i = 0; i < count; ++i) {
            ferrox::ObjectRef item = list->GetItemObject(i);
            // A null element fails the first test and ends up as an empty text plus a blank, so it
            // still leaves a trace in the line.
            if (item && IsRecord(item.Get()))
                text += RecordText(item.Get(), depth + 1) + "\n";
            else
                text += ValueText(nullptr, item.Get(), depth + 1) + " ";
        }
        return text;
    }
    if (auto* map = System::Collections::As<System::Collections::IDictionary>(value)) {
        std::string text;
        // The reference keeps the enumerator alive while the bare pointer `e` walks it. If the
        // enumerator lacks the interface, `e` is null and the loop does not run. One entry with
        // key "a" and value 1 gives "[a, 1] ".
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
    // What arrives here is mostly strings, numbers and nested messages, which supply their own
    // text. A null text counts as empty.
    ferrox::StringRef text = ferrox::corlib::ObjectToString(value);
    return text ? text->ToUtf8() : std::string();
}

// Registered text forms by class. Written while classes are registered, read afterwards
// from any thread that logs.
struct TextForms {
    // Lookups take the lock shared, so threads that log do not hold each other up; changes to the
    // map take it exclusively.
    std::shared_mutex lock;
    std::map<const ferrox::Class*, std::string> forms;
};
TextForms& Forms() {
    // Built on the first call, and the language makes sure this happens once even with several
    // threads. The table therefore exists whenever a registration or a log call first needs it.
    static TextForms forms;
    return forms;
}

// Defined further down in a second unnamed namespace block, which is the same namespace within
// this source file.
std::string StandardForm(const ferrox::Class* cls);

// The class's form; an empty registered form stands for the standard one, made on first use.
std::optional<std::string> FormOf(const ferrox::Class* cls) {
    {
        // The inner block ends the shared lock before the exclusive one is taken below.
        // std::shared_mutex cannot be upgraded, so a thread asking for both at once would block
        // itself.
        std::shared_lock guard(Forms().lock);
        auto it = Forms().forms.find(cls);
        // No entry and an empty entry mean different things: no entry makes TextFormOf write the
        // full class name, an empty one asks for the standard form.
        if (it == Forms().forms.end())
            return std::nullopt;
        // Returned as a copy made under the lock, so a later change to the table cannot touch the
        // text being rendered.
        if (!it->second.empty())
            return it->second;
    }
    // Built with no lock held. Two threads may both do this for the same class, but they produce
    // the same text, so it does not matter whose copy stays in the table.
    std::string form = StandardForm(cls);
    std::unique_lock guard(Forms().lock);
    Forms().forms.insert_or_assign(cls, form);
    return form;
}

// Skips static members and returns null for an unknown name. The pointer leads into the type
// information that InfoOf refers to, not to a copy, so it must not be kept beyond that.
const Vorn::JsonSupport::Member* FindMember(const ferrox::Class* cls, std::string_view key) {
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(cls);
    for (const Vorn::JsonSupport::Member& m : info.fields)
        if (!m.isStatic && Vorn::JsonSupport::Narrow(m.name) == key)
            return &m;
    return nullptr;
}

std::string RenderForm(std::string_view form, System::Object* object, int depth);

// One value in a form: a record by its own text form, everything else as ValueText writes it.
std::string FormValueText(System::Object* value, int depth) {
    if (!value)
        return {};
    if (depth > 8)
        return "...";
    if (IsRecord(value) && !value->GetClass()->IsArray()) {
        // A record writes its own text form; one without writes its full class name.
        ferrox::StringRef text = ferrox::corlib::ObjectToString(value);
        return text ? text->ToUtf8() : std::string();
    }
    // Arrays are kept out here even if they offer the list interface, so that they reach the
    // branch below and appear as their class name. ValueText has no such exception and would write
    // the elements.
    if (auto* list = System::Collections::As<System::Collections::IList>(value);
        list && !value->GetClass()->IsArray()) {
        std::string text;
        const std::int32_t count = list->get_Count();
        for (std::int32_t i = 0; i < count; ++i) {
            ferrox::ObjectRef item = list->GetItemObject(i);
            const bool record = item && IsRecord(item.Get());
            // The separator depends on the element: a record, whose text may run over several
            // lines, ends with a line break, while other elements, null included, end with a
            // blank.
            text += FormValueText(item.Get(), depth + 1) + (record ? "\n" : " ");
        }
        return text;
    }
    if (value->GetClass()->IsArray())
        return value->GetClass()->FullName();
    return ValueText(nullptr, value, depth);
}

// A list placeholder with its own separator: each element followed or preceded by it, or the
// separator between elements.
std::string ListText(System::Object* value, std::string_view separator, bool between, int depth,
                     bool before = false) {
    // A null value or one that is not a list goes through FormValueText, so a separator in the
    // placeholder has no effect on a single value.
    auto* list = value ? System::Collections::As<System::Collections::IList>(value) : nullptr;
    if (!list)
        return FormValueText(value, depth);
    std::string text;
    const std::int32_t count = list->get_Count();
    for (std::int32_t i = 0; i < count; ++i) {
        // Three layouts come from the two flags. For a, b, c and the separator ", " they are "a,
        // b, c, " with neither flag, "a, b, c" with `between`, and ", a, b, c" with `before`. An
        // empty list gives an empty text in each of them.
        if ((between && i) || before)
            text += separator;
        ferrox::ObjectRef item = list->GetItemObject(i);
        text += FormValueText(item.Get(), depth + 1);
        if (!between && !before)
            text += separator;
    }
    return text;
}

// Strings are measured in UTF-8 bytes, so "é" counts as 2. Arrays and lists report their number of
// elements, which equals the byte count only when the elements are bytes. Null and other kinds of
// value give "0".
std::string ByteLength(System::Object* value) {
    if (!value)
        return "0";
    if (value->GetClass() == ferrox::ClassOf<System::String>())
        return std::to_string(static_cast<System::String*>(value)->ToUtf8().size());
    if (value->GetClass()->IsArray())
        return std::to_string(ferrox::ArrayLength(static_cast<System::Array*>(value)));
    if (auto* list = System::Collections::As<System::Collections::IList>(value))
        return std::to_string(list->get_Count());
    return "0";
}

std::string Placeholder(std::string_view spec, System::Object* object, int depth) {
    // The two reserved words are handled before the member lookup. For "status" this matters
    // because the form wants the whole status text with its error lines, while the member of that
    // name holds just the enumeration value.
    if (spec == "passthrough") {
        auto* message = ferrox::IsInstanceOf(object, ferrox::ClassOf<AbstractVornonMessage>())
                            ? static_cast<AbstractVornonMessage*>(object)
                            : nullptr;
        return message && message->passthrough ? message->passthrough->ToUtf8() : std::string();
    }
    if (spec == "status") {
        // The class test has to come before the cast: forms are also rendered for requests and
        // records, which have no status text and get nothing here.
        if (!ferrox::IsInstanceOf(object, ferrox::ClassOf<AbstractVornonResponseMessage>()))
            return {};
        return static_cast<AbstractVornonResponseMessage*>(object)->StatusToString();
    }
    // The first of the four marks splits the member name from its argument. In "suggestedNames|  "
    // the key is "suggestedNames" and the argument is two blanks. Without a mark the whole text is
    // the key.
    const std::size_t mark = spec.find_first_of("|*^:");
    const std::string_view key = spec.substr(0, mark);
    const Vorn::JsonSupport::Member* member = FindMember(object->GetClass(), key);
    // An unknown name leaves an empty place rather than raising an error, so a form keeps working
    // when a member is renamed but loses that value.
    if (!member)
        return {};
    // Stands ahead of reading the value and of the marks, so variants such as ":bytes" or ":type"
    // reveal nothing about a credential either.
    if (IsCredential(member->name))
        return {};
    ferrox::ObjectRef value = Vorn::JsonSupport::GetMemberValue(*member, object);
    if (mark == std::string_view::npos)
        return FormValueText(value.Get(), depth);
    const std::string_view rest = spec.substr(mark + 1);
    // '|' puts the separator after each element, '*' between elements and '^' before each one. The
    // remaining mark, ':', picks a view of the value; a view other than "bytes" and "type" falls
    // back to the plain text.
    switch (spec[mark]) {
    case '|':
        return ListText(value.Get(), rest, false, depth);
    case '*':
        return ListText(value.Get(), rest, true, depth);
    case '^':
        return ListText(value.Get(), rest, false, depth, true);
    default:
        if (rest == "bytes")
            return ByteLength(value.Get());
        if (rest == "type")
            return value ? value->GetClass()->FullName() : std::string();
        return FormValueText(value.Get(), depth);
    }
}

std::string RenderForm(std::string_view form, System::Object* object, int depth) {
    std::string text;
    // A single pass from left to right. In "id: {cgsId}!" the brace opens at 4 and closes at 10,
    // so the key is cut from 5 to 9 and the scan goes on at 11. Inserted values go straight to the
    // output and are not scanned again, so braces inside a value stay as they are.
    std::size_t at = 0;
    while (at < form.size()) {
        const std::size_t open = form.find('{', at);
        if (open == std::string_view::npos) {
            text += form.substr(at);
            break;
        }
        text += form.substr(at, open - at);
        const std::size_t close = form.find('}', open);
        // An opening brace without a closing one is no placeholder; the rest of the form is copied
        // unchanged, brace included.
        if (close == std::string_view::npos) {
            text += form.substr(open);
            break;
        }
        text += Placeholder(form.substr(open + 1, close - open - 1), object, depth);
        at = close + 1;
    }
    return text;
}

} // namespace

// Replaces an entry that already exists, including a standard form FormOf has stored, so the last
// registration counts. An empty `form` selects the standard layout. It takes the exclusive lock
// itself, so the caller must not hold that lock.
void RegisterTextForm(const ferrox::Class* cls, std::string form) {
    std::unique_lock guard(Forms().lock);
    Forms().forms.insert_or_assign(cls, std::move(form));
}

ferrox::StringRef TextFormOf(System::Object* object) {
    // Null gives an empty string object rather than a null reference, so callers can append the
    // result directly.
    if (!object)
        return ferrox::NewString("");
    if (const std::optional<std::string> form = FormOf(object->GetClass()))
        return ferrox::NewString(RenderForm(*form, object, 0));
    return ferrox::NewString(object->GetClass()->FullName());
}

namespace {

// The standard form of a message of this library: "NAME: ", then "\n  KEY: " and the value per
// member (the player record on the line after its label), then the passthrough line of a
// request or the status text of a response.
std::string StandardForm(const ferrox::Class* cls) {
    // The result is a template, not finished text: it depends on the class alone and can be stored
    // and used for all its objects. A member currentName adds "\n  currentName: {currentName}",
    // and RenderForm puts the value in later.
    std::string form = cls->name + ": ";
    const Vorn::JsonSupport::TypeInfo& info = Vorn::JsonSupport::InfoOf(cls);
    for (const Vorn::JsonSupport::Member& m : info.fields) {
        if (m.isStatic || IsBaseMember(m.name))
            continue;
        const std::string key = Vorn::JsonSupport::Narrow(m.name);
        // The brace after the line break opens the placeholder in both variants; it is not
        // printed. A player record gets a line of its own because its form starts with its own
        // indentation.
        form +=
            "\n  " + key + (m.type == ferrox::ClassOf<PlayerInfo>() ? ": \n{" : ": {") + key + "}";
    }
    // A response ends with its status instead of the passthrough, so a logged response in the
    // standard form does not show the passthrough text.
    if (ferrox::IsSubclassOf(cls, ferrox::ClassOf<AbstractVornonResponseMessage>()))
        return form + "\n  {status}";
    return form + "\n  passthrough: {passthrough}";
}

} // namespace

ferrox::StringRef AbstractVornonMessage::ToString() {
    return TextFormOf(this);
}

// Request constructors. The login and registration requests always carry the protocol and SDK
// versions; the e-mail ones store the password's hash, never the password.
namespace {
// A template, so it fits whichever request type has both members. A request that needs the
// versions has to call it in its constructor; nothing else in these constructors sets
// protocolVersion.
template <class R> void SetVersions(R& request) {
    request.protocolVersion = 1;
    request.clientSdkVersion = ferrox::NewString(kClientSdkVersion);
}
} // namespace

ferrox::StringRef HashEmailPassword(const ferrox::StringRef& password) {
    // A null password stays null, so a missing password is not turned into a hash that looks like
    // a real one. An empty but present password is hashed like others, over its UTF-8 bytes.
    if (!password)
        return {};
    return ferrox::NewString(Common::EncodeMD5(password->ToUtf8()));
}

GetPublicKeyRequest::GetPublicKeyRequest(ferrox::StringRef clientSdkVersion_,
                                         ferrox::StringRef passthroughText) {
    // The SDK version comes from the caller here, as in NewSessionRequest, and SetVersions is not
    // used. Throughout these constructors the trailing underscore tells a parameter from the
    // member of the same name.
    clientSdkVersion = std::move(clientSdkVersion_);
    passthrough = std::move(passthroughText);
}

NewSessionRequest::NewSessionRequest(ferrox::StringRef clientSdkVersion_, ferrox::StringRef s_,
                                     ferrox::StringRef passthroughText) {
    clientSdkVersion = std::move(clientSdkVersion_);
    s = std::move(s_);
    passthrough = std::move(passthroughText);
}

AuthenticatePlayerRequest::AuthenticatePlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef password_, ferrox::StringRef gameId_,
    ferrox::StringRef platform_, ferrox::StringRef store_, ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    // Stored as passed in, as in CreatePlayerRequest; the conversion in HashEmailPassword belongs
    // to the e-mail requests.
    password = std::move(password_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

AuthenticateSessionRequest::AuthenticateSessionRequest(ferrox::StringRef loginId_,
                                                       ferrox::StringRef sessionId_,
                                                       ferrox::StringRef gameId_,
                                                       ferrox::StringRef passthroughText) {
    // This request takes a session id where the other login requests take a password or an access
    // token. Both loginId and sessionId are on the credential list, so their values do not show in
    // the log.
    loginId = std::move(loginId_);
    sessionId = std::move(sessionId_);
    gameId = std::move(gameId_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

CreatePlayerRequest::CreatePlayerRequest(ferrox::StringRef loginId_, ferrox::StringRef password_,
                                         ferrox::StringRef gameId_, ferrox::StringRef platform_,
                                         ferrox::StringRef store_,
                                         ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    password = std::move(password_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

ChangeNickNameRequest::ChangeNickNameRequest(ferrox::StringRef currentName_,
                                             ferrox::StringRef proposedName_,
                                             ferrox::StringRef passthroughText) {
    // The current name comes first and the proposed one second. Both have the same type, so the
    // compiler does not notice when a caller swaps them.
    currentName = std::move(currentName_);
    proposedName = std::move(proposedName_);
    passthrough = std::move(passthroughText);
}

AuthenticateEmailPlayerRequest::AuthenticateEmailPlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef email_, ferrox::StringRef password_,
    ferrox::StringRef gameId_, ferrox::StringRef platform_, ferrox::StringRef store_,
    ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    email = std::move(email_);
    // Callers pass the password as the player typed it. Passing a hash would hash it a second time
    // and give a different value.
    password = HashEmailPassword(password_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

RegisterEmailPlayerRequest::RegisterEmailPlayerRequest(ferrox::StringRef loginId_,
                                                       ferrox::StringRef email_,
                                                       ferrox::StringRef password_,
                                                       ferrox::StringRef gameId_,
                                                       ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    email = std::move(email_);
    // Goes through the same helper as the login request, so the same password gives the same
    // stored value in both. A change to the hashing must reach all three e-mail requests together.
    password = HashEmailPassword(password_);
    gameId = std::move(gameId_);
    // Unlike the login and association requests, this constructor takes neither platform nor
    // store; a caller cannot supply them here.
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

AssociateEmailToAdditionalPlayerRequest::AssociateEmailToAdditionalPlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef email_, ferrox::StringRef password_,
    ferrox::StringRef gameId_, ferrox::StringRef platform_, ferrox::StringRef store_,
    ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    email = std::move(email_);
    password = HashEmailPassword(password_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

AuthenticateFacebookPlayerRequest::AuthenticateFacebookPlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef accessToken_, ferrox::StringRef clientId_,
    ferrox::StringRef clientSecret_, ferrox::StringRef gameId_, ferrox::StringRef platform_,
    ferrox::StringRef store_, ferrox::StringRef passthroughText) {
    // All eight parameters are strings of one type, so swapped arguments compile without
    // complaint. Compare the order at the call with the declaration, above all clientId and
    // clientSecret, since only the second of them is masked in the log.
    loginId = std::move(loginId_);
    accessToken = std::move(accessToken_);
    clientId = std::move(clientId_);
    clientSecret = std::move(clientSecret_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

RegisterFacebookPlayerRequest::RegisterFacebookPlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef accessToken_, ferrox::StringRef clientId_,
    ferrox::StringRef clientSecret_, ferrox::StringRef gameId_, ferrox::StringRef passthroughText) {
    // The order matches AuthenticateFacebookPlayerRequest up to gameId, but platform and store are
    // absent, so the passthrough is the sixth argument here and the eighth there.
    loginId = std::move(loginId_);
    accessToken = std::move(accessToken_);
    clientId = std::move(clientId_);
    clientSecret = std::move(clientSecret_);
    gameId = std::move(gameId_);
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

AssociateFacebookToAdditionalPlayerRequest::AssociateFacebookToAdditionalPlayerRequest(
    ferrox::StringRef loginId_, ferrox::StringRef accessToken_, ferrox::StringRef clientId_,
    ferrox::StringRef clientSecret_, ferrox::StringRef gameId_, ferrox::StringRef platform_,
    ferrox::StringRef store_, ferrox::StringRef passthroughText) {
    loginId = std::move(loginId_);
    accessToken = std::move(accessToken_);
    clientId = std::move(clientId_);
    clientSecret = std::move(clientSecret_);
    gameId = std::move(gameId_);
    platform = std::move(platform_);
    store = std::move(store_);
    // Runs after the members are filled and touches only the two version members, so its place
    // among the assignments does not matter.
    SetVersions(*this);
    passthrough = std::move(passthroughText);
}

CustomGameServerMessageRequest::CustomGameServerMessageRequest(ferrox::ObjectRef payload_,
                                                               ferrox::StringRef cgsId_,
                                                               ferrox::StringRef passthroughText) {
    // The payload can be an object of whatever class the game uses, not just a string. In the log
    // it goes through FormValueText, so a record writes its own text form and a list its elements.
    payload = std::move(payload_);
    cgsId = std::move(cgsId_);
    passthrough = std::move(passthroughText);
}

std::string AbstractVornonResponseMessage::StatusToString() const {
    // Success is a single line, and the error members are left out even if they hold something. On
    // failure the extra lines are indented by four blanks, because the forms place the status
    // itself after two. A null description leaves its line empty after the label.
    if (status == VornonResponseStatus::SUCCESS)
        return "Status: Success";
    return "Status: Failure\n    errorType: " + ferrox::corlib::EnumName(errorType) +
           "\n    description: " + (description ? description->ToUtf8() : std::string()) +
           "\n    action: " + ferrox::corlib::EnumName(action);
}

void AbstractVornonResponseMessage::SetFailure(ErrorType type, std::string_view text,
                                               ErrorAction failureAction) {
    // Sets the four members that describe a failure together, so StatusToString never mixes an old
    // error with a new one. The passthrough is left alone.
    status = VornonResponseStatus::FAILURE;
    errorType = type;
    description = ferrox::NewString(text);
    action = failureAction;
}

FERROX_DESCRIBE(AbstractVornonMessage) {
    VORN_ABSTRACT_MESSAGE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToString);
    // Marks the class as abstract in its run time record, like the response base below; both exist
    // to be derived from.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AbstractVornonResponseMessage) {
    VORN_RESPONSE_MESSAGE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassAbstract);
}
// A player without an id equals nothing, not even another player without one. Objects of the class
// `records` are compared by their playerId and others by their text, so the string "42" matches a
// player whose id is "42". The cast relies on `records` being PlayerInfo or a class derived from
// it.
bool PlayerInfo::SamePlayer(const ferrox::ObjectRef& other, const ferrox::Class* records) {
    if (!playerId || !other)
        return false;
    ferrox::StringRef id;
    if (ferrox::IsInstanceOf(other.Get(), records))
        id = static_cast<PlayerInfo*>(other.Get())->playerId;
    else
        id = ferrox::corlib::ObjectToString(other.Get());
    return id && playerId->Equals(id.Get());
}

FERROX_DESCRIBE(PlayerInfo) {
    VORN_PLAYERINFO_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ToString);
    // Recorded next to GetHashCode because hashed collections use the two together: objects that
    // count as equal must also give the same hash. A change to one needs a look at the other.
    FERROX_METHOD(builder, Equals);
    FERROX_METHOD(builder, GetHashCode);
}

// The cast to void after the fields uses `builder` even when the field list is empty, as with
// VORN_NO_FIELDS, and so avoids a warning about an unused parameter.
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

// Each row passes four columns, so an adapter has to accept all four even if it needs one. The
// base column is not expanded into code by the adapters here; changing it alone does not change
// what a class derives from.
#define VORN_DESCRIBE_ROW(Name_, Base_, Fields_, Code_) VORN_DESCRIBE_MESSAGE(Name_, Base_, Fields_)
VORN_MESSAGES(VORN_DESCRIBE_ROW)
#undef VORN_DESCRIBE_ROW

namespace {

// The text forms of this library's classes: the standard layout (an empty form) unless the
// class has its own. The four connection notifications and ErrorResponse have none and write
// their full class names. `p` (the server's key), `s` (the encrypted session key) and the
// session members are credentials: their values are not written.
void RegisterMessageTextForms() {
// The empty braces are an empty form, which FormOf replaces with the standard layout when the
// class is first logged. No type information is walked during registration.
#define VORN_STANDARD_FORM(Name_, Base_, Fields_, Code_)                                           \
    RegisterTextForm(ferrox::ClassOf<Name_>(), {});
    // The order of the three steps matters: standard entries for the whole list, then removal of
    // the five classes without a form, then the special forms on top. With the special forms
    // first, this line would overwrite them.
    VORN_MESSAGES(VORN_STANDARD_FORM)
#undef VORN_STANDARD_FORM
    std::unique_lock guard(Forms().lock);
    // Removing the entry, not emptying it, is what makes these classes print their full names; an
    // empty entry would bring back the standard layout.
    for (const ferrox::Class* none :
         {ferrox::ClassOf<ServiceAttached>(), ferrox::ClassOf<SessionNotification>(),
          ferrox::ClassOf<PlayerAuthorized>(), ferrox::ClassOf<DisconnectionNotification>(),
          ferrox::ClassOf<ErrorResponse>()})
        Forms().forms.erase(none);
    // Has to be released before the loop below: RegisterTextForm takes the same lock, and
    // std::shared_mutex does not allow one thread to lock it twice.
    guard.unlock();
    // Placeholders are matched to members by name at run time, so the compiler does not catch a
    // misspelt one. Credentials such as {password} keep their label with nothing after it. With
    // "Ann" and "Bob", {suggestedNames|  } gives "Ann  Bob  ".
    const std::pair<const ferrox::Class*, const char*> own[] = {
        {ferrox::ClassOf<PlayerInfo>(), "    playerId: {playerId}\n    nickName: {nickName}"},
        {ferrox::ClassOf<GetPublicKeyResponse>(),
         "GetPublicKeyResponse: \n  p (publicKey): {p}\n  {status}"},
        {ferrox::ClassOf<NewSessionRequest>(),
         "NewSessionRequest: \n  clientSdkVersion: {clientSdkVersion}\n  s (sessionKey): "
         "{s}\n  passthrough: {passthrough}"},
        {ferrox::ClassOf<NewSessionResponse>(),
         "NewSessionResponse: \n  t (serverTime): {t}\n  e (allowEncryption): {e}\n  c "
         "(allowCompression): {c}\n  {status}"},
        {ferrox::ClassOf<CustomGameServerMessageRequest>(),
         "CustomGameServerMessageRequest: \n  payload: \n{payload}\n  cgsId: {cgsId}\n  "
         "passthrough: {passthrough}"},
        {ferrox::ClassOf<CustomGameServerMessageResponse>(),
         "CustomGameServerMessageResponse: \n  payload: \n{payload}\n  {status}"},
        {ferrox::ClassOf<CustomGameServerNotification>(),
         "CustomGameServerNotification: \n  payload: {payload}\n  {status}"},
        {ferrox::ClassOf<AssociateEmailToAdditionalPlayerRequest>(),
         "AssociateEmailToAdditionalPlayerRequest: \n  loginId: {loginId}\n  email: "
         "{email}\n  password: {password}\n  gameId: {gameId}\n  platform: {platform}\n  "
         "store: {store}\n  protocolVersion: {protocolVersion}\n  clientSdkVersion: "
         "{clientSdkVersion}\n  passthrough: {passthrough}"},
        {ferrox::ClassOf<AssociateFacebookToAdditionalPlayerRequest>(),
         "AssociateFacebookToAdditionalPlayerRequest: \n  loginId: {loginId}\n  accessToken: "
         "{accessToken}\n  clientId: {clientId}\n  clientSecret: {clientSecret}\n  gameId: "
         "{gameId}\n  platform: {platform}\n  store: {store}\n  protocolVersion: "
         "{protocolVersion}\n  clientSdkVersion: {clientSdkVersion}\n  passthrough: "
         "{passthrough}"},
        {ferrox::ClassOf<ChangeNickNameResponse>(),
         "ChangeNickNameResponse: \n  suggestedNames: {suggestedNames|  }\n  {status}"},
    };
    for (const auto& [cls, form] : own)
        RegisterTextForm(cls, form);
}

} // namespace

void RegisterVornonMessageClasses(ferrox::Image& image) {
    const ferrox::Class& status = ferrox::RegisterEnum<VornonResponseStatus>(image, "vorn.Vornon");
    // The numbers repeat the values of the C++ enumeration and have to be kept in step with it by
    // hand, as do the tables for ErrorAction and ServiceType. The names are what the log shows for
    // a value.
    ferrox::corlib::SetEnumConstants(&status, {{"SUCCESS", 0}, {"FAILURE", 1}});
    const ferrox::Class& action = ferrox::RegisterEnum<ErrorAction>(image, "vorn.Vornon");
    ferrox::corlib::SetEnumConstants(
        &action, {{"DISCARD", 0}, {"HOLD_AND_RESEND", 1}, {"FIX_AND_RESEND", 2}});
    const ferrox::Class& errorType = ferrox::RegisterEnum<ErrorType>(image, "vorn.Vornon");
// Name and number both come from the list VORN_ERROR_TYPES, so this table cannot drift from the
// enumerators it names. The adapter ends in a comma, which a braced list permits after its last
// entry.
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
    // The two bases are entered ahead of the messages that derive from them, and the player record
    // ahead of the responses.
    ferrox::RegisterClass<AbstractVornonMessage>(image, "vorn.Vornon");
    ferrox::RegisterClass<AbstractVornonResponseMessage>(image, "vorn.Vornon");
    ferrox::RegisterClass<PlayerInfo>(image, "vorn.Vornon");
#define VORN_REGISTER_ROW(Name_, Base_, Fields_, Code_)                                            \
    ferrox::RegisterClass<Name_>(image, "vorn.Vornon");
    VORN_MESSAGES(VORN_REGISTER_ROW)
#undef VORN_REGISTER_ROW
    RegisterMessageTextForms();
}

// The code table and the "@customType" allowance need the finished class records, so they are
// entered once the image is registered (first use of the table in a started run time).
void RegisterVornonMessageCodes() {
    // The static variable makes the table fill once, on the first call. Threads that arrive
    // meanwhile wait until it is complete, and later calls do nothing. If filling it throws, the
    // next call tries again.
    static const bool done = [] {
// WriteFrame looks up the code by class and ReadFrameBody the class by code, so a code may appear
// in only one row. The codes travel in the frames, so changing one here changes what the other
// side receives.
#define VORN_CODE_ROW(Name_, Base_, Fields_, Code_)                                                \
    EdgeMessageTypes::AddType(EdgeMessageType(std::string_view(Code_)), ferrox::ClassOf<Name_>()); \
    CoreLib::Serialization::RegisterCustomType(ferrox::ClassOf<Name_>());
        VORN_MESSAGES(VORN_CODE_ROW)
#undef VORN_CODE_ROW
        return true;
    }();
    (void)done;
}

} // namespace Vorn::Vornon
