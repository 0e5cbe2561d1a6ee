/*
 * Builds chat room names and reads the room kind back from them, makes quoted copies of messages,
 * and registers the chat's types with the runtime. A room name is a kind, an '@' and an id or
 * locale; since the kind is resolved from the text before the '@', the generators have to keep
 * using the enum's member names. The name functions are static, while GetCopyString works on an
 * object made by New and reads its length limit from the play rules given there.
 */
#include "Game/Model/Chat/ChatRules.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Chat {

namespace {
// Null is read as empty text, so a null locale gives "General@[]" instead of an error.
std::u16string Text(const System::String* text) {
    return text ? std::u16string(text->View()) : std::u16string();
}
// Widens each char to one UTF-16 unit, which is correct only for ASCII such as the enum member
// names.
std::u16string Utf16(const char* ascii) {
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}
} // namespace

FERROX_DESCRIBE(ChatRules) {
    VORN_CHATRULES_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&ChatRules::GenerateGeneralRoomName>("GenerateGeneralRoomName",
                                                     ferrox::kMethodStatic);
    builder.Def<&ChatRules::GenerateAllianceRoomName>("GenerateAllianceRoomName",
                                                      ferrox::kMethodStatic);
    builder.Def<&ChatRules::GenerateAllianceNotificationsRoomName>(
        "GenerateAllianceNotificationsRoomName", ferrox::kMethodStatic);
    builder.Def<&ChatRules::GeneratePrivateRoomName>("GeneratePrivateRoomName",
                                                     ferrox::kMethodStatic);
    builder.Def<&ChatRules::ResolveRoomTypeByName>("ResolveRoomTypeByName", ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetCopyString);
}

ferrox::Ref<ChatRules> ChatRules::New(ferrox::Ref<ChatPlayInfo> playInfo) {
    ferrox::Ref<ChatRules> rules = ferrox::New<ChatRules>();
    rules->_playInfo = std::move(playInfo);
    return rules;
}

ferrox::StringRef ChatRules::GenerateGeneralRoomName(const System::String* locale) {
    return ferrox::NewStringUtf16(Utf16(RoomTypeName(RoomType::General)) + u"@[" + Text(locale) +
                                  u"]");
}

ferrox::StringRef ChatRules::GenerateAllianceRoomName(const System::String* allianceGroupId) {
    return ferrox::NewStringUtf16(Utf16(RoomTypeName(RoomType::Alliance)) + u"@" +
                                  Text(allianceGroupId));
}

ferrox::StringRef
ChatRules::GenerateAllianceNotificationsRoomName(const System::String* allianceGroupId) {
    // No '@' is added here, unlike in the other generators, so the separator has to come with the
    // constant.
    return ferrox::NewStringUtf16(Utf16(Alliances::Rules::AllianceRules::ALLIANCE_NOTIFICIATIONS) +
                                  Text(allianceGroupId));
}

ferrox::StringRef ChatRules::GeneratePrivateRoomName(const System::String* playerId) {
    return ferrox::NewStringUtf16(Utf16(RoomTypeName(RoomType::Private)) + u"@" + Text(playerId));
}

RoomType ChatRules::ResolveRoomTypeByName(const System::String* roomName) {
    if (!roomName)
        ferrox::corlib::ThrowArgumentNull("roomName");
    const std::u16string_view name = roomName->View();
    // Without an '@', find gives npos and the whole name is taken as the kind. Only the first '@'
    // counts: "Private@a@b" still yields "Private".
    const std::u16string_view first = name.substr(0, name.find(u'@'));
    return ferrox::corlib::EnumParse<RoomType>(ferrox::ToUtf8(ferrox::NewStringUtf16(first).Get()));
}

ferrox::StringRef ChatRules::GetCopyString(const System::String* nickname,
                                           const System::String* text) {
    std::u16string copy = Text(nickname) + u" wrote '" + Text(text) + u"'";
    const std::int32_t maxLength = _playInfo->GetMaxMessageLength();
    // Lengths are in UTF-16 units. The size is compared as a signed 64-bit number, so a negative
    // limit counts as too small instead of turning into a huge unsigned one.
    if (static_cast<std::int64_t>(copy.size()) > maxLength) {
        // The ending "...'" takes 4 units; a smaller limit would make the new size below negative.
        // A copy that already fits never gets here.
        if (maxLength < 4)
            ferrox::corlib::ThrowArgumentOutOfRange(
                "length", "The maximum message length leaves no room for the quoted copy.");
        // With a limit of 20, "Bob wrote 'hello world'" has 23 units: it is cut to 16, "Bob wrote
        // 'hello", and the ending brings it to exactly 20.
        copy.resize(static_cast<std::size_t>(maxLength - 4));
        copy += u"...'";
    }
    return ferrox::NewStringUtf16(copy);
}

void RegisterChatClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Chat";
// Turns each entry of an enum list into a name and value pair, so scripts see the same members as
// the C++ code.
#define VORN_CHAT_CONSTANT(name_, value_) {#name_, value_},
    ferrox::RegisterEnum<RoomType>(image, ns);
    // The constants are attached to the class object of the enum, right after the enum itself is
    // registered.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<RoomType>(),
                                     {VORN_CHAT_ENUM_RoomType(VORN_CHAT_CONSTANT)});
    ferrox::RegisterEnum<ChatLocale>(image, ns);
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<ChatLocale>(),
                                     {VORN_CHAT_ENUM_ChatLocale(VORN_CHAT_CONSTANT)});
#undef VORN_CHAT_CONSTANT
    ferrox::RegisterClass<SystemMessage>(image, ns);
    ferrox::RegisterClass<AllianceNotificationMessage>(image, ns);
    // GeneralMessage is registered ahead of the four message classes that derive from it; a new
    // derived class belongs below it too.
    ferrox::RegisterClass<GeneralMessage>(image, ns);
    ferrox::RegisterClass<ChatChannelMessage>(image, ns);
    ferrox::RegisterClass<IgnoreMessage>(image, ns);
    ferrox::RegisterClass<PlayerBlockedMessage>(image, ns);
    ferrox::RegisterClass<TextMessage>(image, ns);
    ferrox::RegisterClass<ChatRules>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Chat
