/*
 * Creates the chat's message objects, describes their fields and methods to the ferrox runtime,
 * and turns a player's text into Base64 and back. The New functions go through Stamped, so a
 * message has its time before its own fields are filled. A text is encoded when its message is
 * made, carried as textBase64 and decoded again on each GetText call, unless a censored text takes
 * its place. The Base64 helpers produce and consume UTF-8 bytes, while the script side sees only
 * ferrox strings.
 */
#include "Game/Model/Chat/ChatMessages.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <array>
#include <string>
#include <string_view>

namespace Vorn::Tarnwick::Game::Model::Chat {

// The cases are generated from the same list that registers the script constants, so a member
// added there is named here too. ChatRules starts its general, alliance and private room names
// with these texts, so renaming a member renames rooms.
const char* RoomTypeName(RoomType type) {
    switch (type) {
#define VORN_ROOMTYPE_CASE(name_, value_)                                                          \
    case RoomType::name_:                                                                          \
        return #name_;
        VORN_CHAT_ENUM_RoomType(VORN_ROOMTYPE_CASE)
#undef VORN_ROOMTYPE_CASE
    }
    return "";
}

namespace {

template <class T> ferrox::Ref<T> Stamped(System::DateTime timeStamp) {
    ferrox::Ref<T> message = ferrox::New<T>();
    message->SetTimeStamp(timeStamp);
    return message;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

[[noreturn]] void ThrowNotBase64() {
    ferrox::corlib::ThrowFormat(
        "The input is not a valid Base-64 string as it contains a non-base 64 character, more "
        "than two padding characters, or an illegal character among the padding characters.");
}

// Takes three bytes as one 24-bit number and writes it as four 6-bit indexes: "Man" is 0x4D616E,
// which gives 19, 22, 5 and 46, so "TWFu".
std::string Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The uint8_t casts keep a byte of 0x80 or above from being sign-extended over its
        // neighbours.
        const std::uint32_t v = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                                std::uint8_t(bytes[i + 2]);
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += kBase64Alphabet[(v >> 6) & 63];
        out += kBase64Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two characters and "==", two give three and "=": "M" becomes "TQ=="
        // and "Ma" becomes "TWE=".
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2)
            v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kBase64Alphabet[(v >> 18) & 63];
        out += kBase64Alphabet[(v >> 12) & 63];
        out += rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

int Base64Value(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard Base64 with padding; white space between characters is skipped, anything else that
// is not of the alphabet, a length that is no multiple of four, or padding other than one or two
// '=' at the very end is refused.
std::string Base64Decode(std::u16string_view text) {
    std::u16string compact;
    compact.reserve(text.size());
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            compact.push_back(c);
    if (compact.size() % 4 != 0)
        ThrowNotBase64();
    std::size_t padding = 0;
    // The size bound ends the count on empty text, which decodes to no bytes, and on text made
    // only of '='.
    while (padding < compact.size() && compact[compact.size() - 1 - padding] == u'=')
        ++padding;
    if (padding > 2)
        ThrowNotBase64();
    std::string out;
    out.reserve(compact.size() / 4 * 3);
    // Only trailing '=' are left out. One further forward reaches Base64Value, gets -1 and is
    // refused.
    const std::size_t dataChars = compact.size() - padding;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const int value = Base64Value(compact[i]);
        if (value < 0)
            ThrowNotBase64();
        // bits counts the unread low bits of buffer, never more than 12, so older bits may fall
        // off the top.
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Bits short of a whole byte are dropped: "TWE=" carries 18 bits, which give two bytes and 2
    // bits left over.
    return out;
}

} // namespace

FERROX_DESCRIBE(SystemMessage) {}

// The field list macro expands once in the class to declare the fields and once here to record
// them, so both stay in step.
FERROX_DESCRIBE(AllianceNotificationMessage){
    VORN_ALLIANCENOTIFICATIONMESSAGE_FIELDS(FERROX_RECORD_FIELD)} ferrox::
    Ref<AllianceNotificationMessage> AllianceNotificationMessage::New(System::DateTime t) {
    return Stamped<AllianceNotificationMessage>(t);
}

FERROX_DESCRIBE(GeneralMessage) {
    VORN_GENERALMESSAGE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetBackendSenderId);
    FERROX_METHOD(builder, GetBackendSenderId);
    FERROX_METHOD(builder, IsSenderConfirmed);
}
ferrox::Ref<GeneralMessage> GeneralMessage::New(System::DateTime t) {
    return Stamped<GeneralMessage>(t);
}
bool GeneralMessage::IsSenderConfirmed() const {
    // Two missing ids must not count as a match, so a null or empty backend id, or a null body id,
    // ends the check before the comparison.
    if (!_backendSenderId || _backendSenderId->GetLength() == 0 || !senderId)
        return false;
    return _backendSenderId->View() == senderId->View();
}

FERROX_DESCRIBE(ChatChannelMessage){VORN_CHATCHANNELMESSAGE_FIELDS(
    FERROX_RECORD_FIELD)} ferrox::Ref<ChatChannelMessage> ChatChannelMessage::New(System::DateTime
                                                                                      t) {
    return Stamped<ChatChannelMessage>(t);
}

FERROX_DESCRIBE(IgnoreMessage) {}
ferrox::Ref<IgnoreMessage> IgnoreMessage::New(System::DateTime t) {
    return Stamped<IgnoreMessage>(t);
}

FERROX_DESCRIBE(PlayerBlockedMessage){
    VORN_PLAYERBLOCKEDMESSAGE_FIELDS(FERROX_RECORD_FIELD)} ferrox::
    Ref<PlayerBlockedMessage> PlayerBlockedMessage::New(System::DateTime t) {
    return Stamped<PlayerBlockedMessage>(t);
}

FERROX_DESCRIBE(TextMessage) {
    VORN_TEXTMESSAGE_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&TextMessage::EncodeMessage>("EncodeMessage", ferrox::kMethodStatic);
    builder.Def<&TextMessage::DecodeMessage>("DecodeMessage", ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetCensoredText);
    FERROX_METHOD(builder, GetText);
}

ferrox::Ref<TextMessage> TextMessage::New(ferrox::StringRef text, ferrox::StringRef leaderRef,
                                          std::int32_t leaderTL, ferrox::StringRef allianceName,
                                          System::DateTime dateTime) {
    ferrox::Ref<TextMessage> message = Stamped<TextMessage>(dateTime);
    // A null text throws here, through EncodeMessage, so no message without a text is returned.
    message->textBase64 = EncodeMessage(text.Get());
    message->leaderRef = std::move(leaderRef);
    message->leaderTL = leaderTL;
    message->allianceName = std::move(allianceName);
    return message;
}

ferrox::StringRef TextMessage::EncodeMessage(const System::String* text) {
    if (!text)
        ferrox::corlib::ThrowArgumentNull("s");
    return ferrox::NewString(Base64Encode(ferrox::ToUtf8(text)));
}

ferrox::StringRef TextMessage::DecodeMessage(const System::String* data) {
    if (!data)
        ferrox::corlib::ThrowArgumentNull("s");
    return ferrox::NewString(Base64Decode(data->View()));
}

ferrox::StringRef TextMessage::GetText() {
    // An empty censored text counts as not set, and the original is shown.
    if (_censoredText && _censoredText->GetLength() > 0)
        return _censoredText;
    // DecodeMessage throws on null, so a message without text has to be answered here. Malformed
    // Base64 in a received message still makes this call throw.
    if (!textBase64 || textBase64->GetLength() == 0)
        return ferrox::NewString("");
    return DecodeMessage(textBase64.Get());
}

} // namespace Vorn::Tarnwick::Game::Model::Chat
