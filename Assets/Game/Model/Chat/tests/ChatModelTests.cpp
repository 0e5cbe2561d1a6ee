// The chat model: every message class through the game's JSON form and back, room names and
// kinds, Base64 text against the RFC 4648 vectors, the quoted copy, and the backend's sender kept
// beside the body's.
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "RulesTestSupport.h"

#include "ferrox/runtime/Exception.h"

#include <string>
#include <vector>

// The alliance classes go in together with the chat classes because one chat message carries an
// alliance push: the notification case below nests an AllianceKickPush, whose own "@type" must
// resolve as well.
void RegisterChatTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Chat::Tests {
namespace {

using Model::Rules::Tests::At;
using Model::Rules::Tests::FromJson;
using Model::Rules::Tests::S;
using Model::Rules::Tests::ToJson;
using Model::Rules::Tests::U;
using Model::Rules::Tests::World;

class ChatModelTest : public Model::Rules::Tests::RulesTest {};

// Gives the exact class name, so a test that expects ArgumentException fails on a derived class
// such as ArgumentNullException.
std::string ExceptionClass(const ferrox::ScriptException& e) {
    return e.Get()->GetClass()->name;
}

// One fixed time for all messages here. In JSON it appears as timeData 5250765668577387904, which
// is 639079650150000000 ticks plus 2^62, the bit that marks UTC in DateTime's binary form.
const System::DateTime kStamp = At(2026, 3, 1, 12, 30, 15);

// Each message is written, compared with a literal, read back and written again. The literals pin
// field names, field order and default values, so adding or moving a serialized field of these
// classes has to be matched here.
TEST_F(ChatModelTest, EveryMessageClassTravelsThroughJsonWithItsType) {
    auto system = ferrox::New<SystemMessage>();
    system->senderId = S("p1");
    system->SetTimeStamp(kStamp);

    // Only allianceId is set, so the expected text also pins how the untouched fields of a nested
    // object are written: nulls, revision 0 and the earliest date.
    auto push = ferrox::New<Alliances::Pushes::AllianceKickPush>();
    push->allianceId = S("al1");
    auto notification = AllianceNotificationMessage::New(kStamp);
    notification->senderId = S("p2");
    notification->clientPush = push;
    // The one case that sets this flag; in the others the expected value is false, so a writer or
    // reader that ignores the field is noticed here.
    notification->isDeliveredToServer = true;

    auto general = GeneralMessage::New(kStamp);
    general->senderId = S("p3");
    general->senderNickname = S("Nick");

    auto channel = ChatChannelMessage::New(kStamp);
    channel->senderId = S("p4");
    channel->senderNickname = S("Chan");
    // A negative number shows that the sign survives the trip.
    channel->channelNumber = -17;

    auto ignore = IgnoreMessage::New(kStamp);
    ignore->senderId = S("p5");
    ignore->senderNickname = S("Ign");

    auto blocked = PlayerBlockedMessage::New(kStamp);
    blocked->senderId = S("p6");
    blocked->senderNickname = S("Blk");
    blocked->blockedPlayerNickname = S("Other");
    blocked->blockedStatus = true;

    // The constructor takes plain text and the message stores it encoded: "hi" is expected as
    // "aGk=" in textBase64.
    auto text = TextMessage::New(S("hi"), S("agent_1"), 4, S("Wolves"), kStamp);
    text->senderId = S("p7");
    text->senderNickname = S("Txt");
    // Set so that the exact comparison below fails if the censored text ever reaches the JSON.
    text->SetCensoredText(S("local only"));

    const std::vector<std::pair<ferrox::Ref<ClientKit::Chat::ChatMessage>, std::string>> cases = {
        {system,
         R"({"@type":"SystemMessage","senderId":"p1","timeData":5250765668577387904,"isDeliveredToServer":false})"},
        {notification,
         R"({"@type":"AllianceNotificationMessage","clientPush":{"@type":"AllianceKickPush","historyEntry":null,"allianceId":"al1","revision":0,"timestamp":"0001-01-01 00:00:00","playerId":null,"statePatches":null},"senderId":"p2","timeData":5250765668577387904,"isDeliveredToServer":true})"},
        {general,
         R"({"@type":"GeneralMessage","senderNickname":"Nick","senderId":"p3","timeData":5250765668577387904,"isDeliveredToServer":false})"},
        {channel,
         R"({"@type":"ChatChannelMessage","channelNumber":-17,"senderNickname":"Chan","senderId":"p4","timeData":5250765668577387904,"isDeliveredToServer":false})"},
        {ignore,
         R"({"@type":"IgnoreMessage","senderNickname":"Ign","senderId":"p5","timeData":5250765668577387904,"isDeliveredToServer":false})"},
        {blocked,
         R"({"@type":"PlayerBlockedMessage","blockedPlayerNickname":"Other","blockedStatus":true,"senderNickname":"Blk","senderId":"p6","timeData":5250765668577387904,"isDeliveredToServer":false})"},
        {text,
         R"({"@type":"TextMessage","textBase64":"aGk=","leaderRef":"agent_1","leaderTL":4,"allianceName":"Wolves","senderNickname":"Txt","senderId":"p7","timeData":5250765668577387904,"isDeliveredToServer":false})"},
    };
    // "@type" first; then the class's own fields before its bases', each in declaration order;
    // the local fields (the censored text, the backend's sender) never travel.
    for (const auto& [message, expected] : cases) {
        const std::string json = ToJson(message);
        EXPECT_EQ(json, expected);
        // Read through the base class, so the concrete class can come only from "@type"; the class
        // comparison below depends on that.
        auto back = FromJson<ClientKit::Chat::ChatMessage>(json);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetClass(), message->GetClass());
        // The second writing catches a field that is written correctly but lost or altered while
        // reading.
        EXPECT_EQ(ToJson(back), json);
        EXPECT_EQ(back->GetTimeStamp().Ticks(), kStamp.Ticks());
    }
}

// The general room puts its argument in square brackets while the other kinds append theirs bare
// after the "@". The second half goes from name back to kind.
TEST_F(ChatModelTest, GeneratedRoomNamesResolveToTheirKinds) {
    EXPECT_EQ(U(ChatRules::GenerateGeneralRoomName(S("en").Get())), "General@[en]");
    EXPECT_EQ(U(ChatRules::GenerateAllianceRoomName(S("wolves").Get())), "Alliance@wolves");
    EXPECT_EQ(U(ChatRules::GenerateAllianceNotificationsRoomName(S("wolves").Get())),
              "AllianceNotifications@wolves");
    EXPECT_EQ(U(ChatRules::GeneratePrivateRoomName(S("p42").Get())), "Private@p42");

    // The edge cases are a further "@" part, an empty part after "@" and no "@" at all.
    // AllianceNotifications must not be taken for Alliance, although it begins with the same
    // letters.
    const struct {
        const char* name;
        RoomType type;
    } rooms[] = {
        {"General@[en]", RoomType::General},
        {"General@[de]@extra", RoomType::General},
        {"Alliance@id", RoomType::Alliance},
        {"AllianceNotifications@", RoomType::AllianceNotifications},
        {"AllianceNotifications@id", RoomType::AllianceNotifications},
        {"Private@id", RoomType::Private},
        {"Private", RoomType::Private},
    };
    for (const auto& room : rooms)
        EXPECT_EQ(ChatRules::ResolveRoomTypeByName(S(room.name).Get()), room.type) << room.name;
}

TEST_F(ChatModelTest, RoomNamesOfNoKindAreRefused) {
    // The kind is case-sensitive and must come first: "general" and "PRIVATE" are refused, and so
    // is "@Alliance", where nothing precedes the "@".
    for (const char* name : {"general@[en]", "Lobby@x", "@Alliance", "", "PRIVATE@p"}) {
        try {
            ChatRules::ResolveRoomTypeByName(S(name).Get());
            // Reached only when no exception was raised; without it a name accepted by mistake
            // would pass unnoticed.
            ADD_FAILURE() << name;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ExceptionClass(e), "ArgumentException") << name;
        }
    }
    // A null name is told apart from an unknown one by its exception class.
    try {
        ChatRules::ResolveRoomTypeByName(nullptr);
        ADD_FAILURE();
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(ExceptionClass(e), "ArgumentNullException");
    }
}

TEST_F(ChatModelTest, TextIsBase64OfItsUtf8Bytes) {
    // RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    // Both directions are checked for lengths 0 to 6, which covers two, one and no padding
    // characters.
    for (const auto& [text, base64] : vectors) {
        EXPECT_EQ(U(TextMessage::EncodeMessage(S(text).Get())), base64) << text;
        EXPECT_EQ(U(TextMessage::DecodeMessage(S(base64).Get())), text) << base64;
    }
    // The literal is split before "e" because a hexadecimal escape takes every hex digit that
    // follows, so "\x9fe" would be read as one escape. The text mixes characters of one, two and
    // four UTF-8 bytes.
    const char* international =
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82, Gr\xc3\xbc\xc3\x9f"
        "e \xf0\x9f\x99\x82";
    ferrox::StringRef encoded = TextMessage::EncodeMessage(S(international).Get());
    // The 26 bytes give 36 characters with one "=", and the "/" shows that the standard alphabet
    // is used, not the URL variant.
    EXPECT_EQ(U(encoded), "0J/RgNC40LLQtdGCLCBHcsO8w59lIPCfmYI=");
    EXPECT_EQ(U(TextMessage::DecodeMessage(encoded.Get())), international);
    // White space between the characters is skipped, as the platform's decoder does.
    EXPECT_EQ(U(TextMessage::DecodeMessage(S("Zm9v\r\nYmFy").Get())), "foobar");
}

TEST_F(ChatModelTest, TextThatIsNoBase64IsRefused) {
    // In order: a character outside the alphabet, too little padding, too much padding, data after
    // the padding, a stray fifth character, and padding in front.
    for (const char* bad : {"Zm9v!", "Zg=", "Z===", "Zg==Zg==", "Zm9vY", "=Zm9"}) {
        try {
            TextMessage::DecodeMessage(S(bad).Get());
            ADD_FAILURE() << bad;
        } catch (const ferrox::ScriptException& e) {
            EXPECT_EQ(ExceptionClass(e), "FormatException") << bad;
        }
    }
}

TEST_F(ChatModelTest, GetTextPrefersTheCensoredText) {
    auto message = TextMessage::New(S("bad word"), S("a"), 1, S("w"), kStamp);
    EXPECT_EQ(U(message->GetText()), "bad word");
    message->SetCensoredText(S("*** word"));
    EXPECT_EQ(U(message->GetText()), "*** word");
    // Neither a message whose text was never assigned nor one with empty text raises; both read as
    // empty.
    auto empty = ferrox::New<TextMessage>();
    EXPECT_EQ(U(empty->GetText()), "");
    empty->textBase64 = S("");
    EXPECT_EQ(U(empty->GetText()), "");
    // The censored text is local: it never travels.
    EXPECT_EQ(ToJson(message).find("***"), std::string::npos);
}

TEST_F(ChatModelTest, CopyStringIsCutToTheMaximumLength) {
    World world("", R"(maxMessageLength="20")");
    auto rules = ChatRules::New(world.rules);
    // 11 characters around the text.
    EXPECT_EQ(U(rules->GetCopyString(S("ab").Get(), S("cdefghi").Get())), "ab wrote 'cdefghi'");
    // Nine characters of text plus the 11 around them make exactly 20, so nothing is cut at the
    // limit itself.
    EXPECT_EQ(U(rules->GetCopyString(S("ab").Get(), S("cdefghijk").Get())), "ab wrote 'cdefghijk'");
    // Ten characters would make 21. The text shrinks to six and three dots follow, 11 + 6 + 3 =
    // 20, so the dots count towards the limit and the closing quote stays.
    const std::string cut = U(rules->GetCopyString(S("ab").Get(), S("cdefghijkl").Get()));
    EXPECT_EQ(cut, "ab wrote 'cdefgh...'");
    EXPECT_EQ(cut.size(), 20u);
}

TEST_F(ChatModelTest, BackendSenderIsKeptBesideTheBodysSenderId) {
    auto message = TextMessage::New(S("hi"), S("a"), 1, S("w"), kStamp);
    message->senderId = S("victim");
    const std::string json = ToJson(message);
    EXPECT_EQ(json.find("_backendSenderId"), std::string::npos);

    // The JSON names TextMessage but is read as GeneralMessage, the level at which the backend
    // sender is used here.
    auto received = FromJson<GeneralMessage>(json);
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->GetBackendSenderId());
    // Without a backend sender the message counts as unconfirmed, even though the body names a
    // sender.
    EXPECT_FALSE(received->IsSenderConfirmed());
    received->SetBackendSenderId(S("forger"));
    // Setting the backend sender leaves the body's senderId alone; confirmation needs the two to
    // be equal.
    EXPECT_EQ(U(received->senderId), "victim");
    EXPECT_EQ(U(received->GetBackendSenderId()), "forger");
    EXPECT_FALSE(received->IsSenderConfirmed());
    received->SetBackendSenderId(S("victim"));
    EXPECT_TRUE(received->IsSenderConfirmed());

    // A body that names the local field does not set it.
    std::string forged = json;
    // Inserts the member just before the closing brace, the last character of the JSON, so the
    // text stays well formed.
    forged.insert(forged.size() - 1, R"(,"_backendSenderId":"victim")");
    try {
        auto parsed = FromJson<GeneralMessage>(forged);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(parsed->GetBackendSenderId());
    } catch (const ferrox::ScriptException&) {
        // Refusing the unknown member is as good.
    }
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Chat::Tests
