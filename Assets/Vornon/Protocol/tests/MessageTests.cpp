// Type codes, the code table, the outcome block, the session messages' constructors and the
// text forms of the messages.
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/ObjectOps.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace Vorn::Vornon {
namespace {

TEST(EdgeMessageTypeTest, PacksBigEndianAndRightAligned) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // The first character lands in the highest used byte: "ms" is 0x6d * 256 + 0x73 = 27904 + 115
    // = 28019. Shorter codes leave the upper bytes zero, so the integer alone is enough to recover
    // the text, and it also serves as the hash code.
    for (const Case& c :
         {Case{"aprq", 1634759281}, Case{"ssa", 7566177}, Case{"ms", 28019}, Case{"um", 30061}}) {
        EXPECT_EQ(EdgeMessageType(c.text).GetIntValue(), c.value) << c.text;
        EXPECT_EQ(EdgeMessageType(c.value).GetStringValue(), c.text);
        EXPECT_EQ(EdgeMessageType(c.value).GetHashCode(), c.value);
        EXPECT_TRUE(EdgeMessageType(c.text).Equals(EdgeMessageType(c.value)));
    }
    EXPECT_FALSE(EdgeMessageType("ms").Equals(EdgeMessageType("sm")));
    // A byte outside ASCII reads back as '?', so such a code does not survive the trip through
    // text. In the next value the top byte 0x80 becomes '?' and the other three stay "abc".
    EXPECT_EQ(EdgeMessageType("\xC3").GetStringValue(), "?");
    EXPECT_EQ(EdgeMessageType(static_cast<std::int32_t>(0x80616263)).GetStringValue(), "?abc");
    // Zero has no used byte and gives an empty text, although the constructor refuses an empty
    // text: this value can be made only from the integer.
    EXPECT_EQ(EdgeMessageType(0).GetStringValue(), "");
    // The bytes above the first zero one are not part of the code.
    EXPECT_EQ(EdgeMessageType(static_cast<std::int32_t>(0x61006263)).GetStringValue(), "bc");
}

// A text of no byte or of more than four is refused with the byte count.
TEST(EdgeMessageTypeTest, RefusesCodesOfTheWrongLength) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The two rows lie just outside the accepted range of 1 to 4, one on each side, and the
    // message must name the length that was given.
    for (const Case& c :
         {Case{"", "The string value must be between 1 and 4 ASCII characters but was: 0"},
          Case{"abcde", "The string value must be between 1 and 4 ASCII characters but was: 5"}}) {
        try {
            EdgeMessageType code{std::string_view(c.text)};
            // Reached only if the constructor accepted the text; without this line a missing
            // exception would let the test pass.
            ADD_FAILURE() << "accepted \"" << c.text << "\" as " << code.GetIntValue();
        } catch (const ferrox::ScriptException& e) {
            EXPECT_TRUE(ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<VornonException>()));
            EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), c.message);
        }
    }
}

TEST(EdgeMessageTypesTest, TableHoldsTheSessionAndLoginMessages) {
    // The table is read in both directions: a received code selects the class to decode into, and
    // a message's class selects the code to send. An unknown code gives null and a class without a
    // code gives an empty optional, so callers test the result instead of catching an exception.
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("pubq")),
              ferrox::ClassOf<GetPublicKeyRequest>());
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("ersp")),
              ferrox::ClassOf<ErrorResponse>());
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("zzzz")), nullptr);
    EXPECT_TRUE(EdgeMessageTypes::hasCode(EdgeMessageType("pubq")));
    EXPECT_FALSE(EdgeMessageTypes::hasCode(EdgeMessageType("zzzz")));
    const std::optional<EdgeMessageType> code =
        EdgeMessageTypes::GetCodeByType(ferrox::ClassOf<AuthenticateSessionResponse>());
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(code->ToString(), "aspp");
    EXPECT_FALSE(EdgeMessageTypes::GetCodeByType(ferrox::ClassOf<PlayerInfo>()).has_value());
}

// A code already in the table is refused and changes nothing; a second code for a class
// becomes that class's code.
TEST(EdgeMessageTypesTest, AddTypeRefusesATakenCode) {
    try {
        // VornonHeader serves here because it has no code of its own at the start, so any entry
        // found for it must come from these calls.
        EdgeMessageTypes::AddType(EdgeMessageType("pubq"), ferrox::ClassOf<VornonHeader>());
        ADD_FAILURE() << "a taken code was accepted";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_TRUE(ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<VornonException>()));
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Code already exists: pubq");
    }
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("pubq")),
              ferrox::ClassOf<GetPublicKeyRequest>());
    // AddType fills two directions. The refused call must leave no trace in the class-to-code
    // direction either, or headers would from then on be sent under the code of
    // GetPublicKeyRequest.
    EXPECT_FALSE(EdgeMessageTypes::GetCodeByType(ferrox::ClassOf<VornonHeader>()).has_value());

    // The table is shared through static calls and nothing here takes the entries out again, so
    // once this test has run "zzvh" and "zzvi" are taken for the rest of the process. Tests that
    // need a free code must pick others.
    EdgeMessageTypes::AddType(EdgeMessageType("zzvh"), ferrox::ClassOf<VornonHeader>());
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("zzvh")),
              ferrox::ClassOf<VornonHeader>());
    EdgeMessageTypes::AddType(EdgeMessageType("zzvi"), ferrox::ClassOf<VornonHeader>());
    EXPECT_EQ(EdgeMessageTypes::GetCodeByType(ferrox::ClassOf<VornonHeader>())->ToString(), "zzvi");
    // Only the class-to-code direction moved on to "zzvi". The older code still finds the class,
    // so frames carrying either code can be decoded.
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("zzvh")),
              ferrox::ClassOf<VornonHeader>());
}

TEST(ResponseMessageTest, StatusTextAndOutcomeBlockOnTheWire) {
    auto response = ferrox::New<ErrorResponse>();
    EXPECT_EQ(response->StatusToString(), "Status: Success");
    response->SetFailure(ErrorType::TIMEOUT, "", ErrorAction::HOLD_AND_RESEND);
    // SetFailure was given an empty text; this makes the member null instead. The expected text
    // keeps the "description: " label with nothing after it, so a null description must not break
    // the log line.
    response->description = {};
    EXPECT_EQ(response->StatusToString(), "Status: Failure\n    errorType: TIMEOUT\n    "
                                          "description: \n    action: HOLD_AND_RESEND");
    auto time = ferrox::New<GetCurrentUTCTimeResponse>();
    // The status is left at success on purpose: the error type is written whatever the status
    // says, as the search in the bytes below shows.
    time->errorType = ErrorType::UNKNOWN_MAIL_RECEIPENT;
    const auto bytes = CoreLib::Serialization::Bson::SerializeToByteArray(time.Get());
    // The member travels by its name, spelled as the backend spells it.
    const std::string wire(bytes.begin(), bytes.end());
    // The added zero is the end of the BSON string. With it, a longer name that merely starts with
    // these letters would not match.
    EXPECT_NE(wire.find(std::string("UNKNOWN_MAIL_RECEIPENT") + '\0'), std::string::npos);
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        bytes, ferrox::ClassOf<GetCurrentUTCTimeResponse>());
    EXPECT_EQ(static_cast<GetCurrentUTCTimeResponse*>(back.Get())->errorType,
              ErrorType::UNKNOWN_MAIL_RECEIPENT);
    // The number matters inside the program only, since the wire carries the name. Renaming the
    // member to correct its spelling would therefore change the protocol, while this line pins its
    // numeric value.
    EXPECT_EQ(static_cast<int>(ErrorType::UNKNOWN_MAIL_RECEIPENT), 55);
}

TEST(MessageTextTest, CredentialsAreMaskedInTheLogText) {
    auto request = ferrox::New<AuthenticateSessionRequest>();
    request->loginId = ferrox::NewString("device-1");
    request->sessionId = ferrox::NewString("secret-session");
    request->passthrough = ferrox::NewString("p-1");
    const std::string text = request->ToString()->ToUtf8();
    EXPECT_EQ(text.find("secret-session"), std::string::npos) << text;
    EXPECT_EQ(text.find("device-1"), std::string::npos) << text;
    // The label has to stay and be followed at once by the line's end: the log shows that the
    // field exists but not what it holds. Looking only for the missing value would also pass if
    // the whole line were gone.
    EXPECT_NE(text.find("\n  sessionId: \n"), std::string::npos) << text;
    // The passthrough is no credential, so its value is printed, and it closes the text.
    EXPECT_TRUE(text.ends_with("\n  passthrough: p-1")) << text;
    auto login = ferrox::New<AuthenticatePlayerRequest>();
    login->password = ferrox::NewString("hunter22");
    EXPECT_EQ(login->ToString()->ToUtf8().find("hunter22"), std::string::npos);
}

// The login requests as their constructors leave them: the e-mail password held as its hash,
// the device password as given, the versions set, no passthrough; no credential in the text.
TEST(MessageTextTest, LoginRequestsAsConstructed) {
    // Shortens the calls below; each use makes a new managed string from the literal.
    auto S = [](const char* text) { return ferrox::NewString(text); };
    auto email = ferrox::New<AuthenticateEmailPlayerRequest>(S("l-1"), S("a@b.c"), S("secret-pw"),
                                                             S("g"), S("IOS"), S("APP_STORE"));
    ASSERT_TRUE(email->password);
    // An MD5 digest has 16 bytes: 16 pairs of hexadecimal digits make 32 characters and the 15
    // dashes between them bring it to 47.
    EXPECT_EQ(email->password->ToUtf8().size(), 47u);
    EXPECT_NE(email->password->ToUtf8(), "secret-pw");
    auto device = ferrox::New<AuthenticatePlayerRequest>(S("l-1"), S("secret-pw"), S("g"), S("IOS"),
                                                         S("APP_STORE"));
    // Unlike the e-mail request, the device request does not hash: what the caller passes is what
    // is stored. A change that hashed in both would alter what the device login sends.
    EXPECT_EQ(device->password->ToUtf8(), "secret-pw");
    auto session = ferrox::New<AuthenticateSessionRequest>(S("l-1"), S("s-old"), S("g"));
    auto facebook = ferrox::New<AuthenticateFacebookPlayerRequest>(
        S("l-1"), S("token-1"), S("app-1"), S("shh-1"), S("g"), S("ANDROID"), S("GOOGLE_PLAY"),
        S("tx-9"));
    // The message pointer does not own its object. The references declared above keep the four
    // requests alive until the loop is done, so they must stay in the enclosing scope.
    struct Case {
        const char* what;
        AbstractVornonMessage* message;
        std::int32_t protocolVersion;
        std::string clientSdkVersion;
        const char* passthrough;
        const char* text;
    };
    // Each text names its fields in a fixed order and leaves the value off for the login
    // identifier, password, session, access token and client secret. The e-mail address and the
    // client identifier are printed, so they do reach the log.
    const Case cases[] = {
        {"e-mail login", email.Get(), email->protocolVersion, email->clientSdkVersion->ToUtf8(),
         nullptr,
         "AuthenticateEmailPlayerRequest: \n  loginId: \n  email: a@b.c\n  password: \n  gameId: "
         "g\n  platform: IOS\n  store: APP_STORE\n  protocolVersion: 1\n  clientSdkVersion: "
         "2.1.9\n  passthrough: "},
        {"device login", device.Get(), device->protocolVersion, device->clientSdkVersion->ToUtf8(),
         nullptr,
         "AuthenticatePlayerRequest: \n  loginId: \n  password: \n  gameId: g\n  platform: "
         "IOS\n  store: APP_STORE\n  protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  "
         "passthrough: "},
        {"session login", session.Get(), session->protocolVersion,
         session->clientSdkVersion->ToUtf8(), nullptr,
         "AuthenticateSessionRequest: \n  loginId: \n  sessionId: \n  gameId: g\n  "
         "protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  passthrough: "},
        {"Facebook login with its passthrough", facebook.Get(), facebook->protocolVersion,
         facebook->clientSdkVersion->ToUtf8(), "tx-9",
         "AuthenticateFacebookPlayerRequest: \n  loginId: \n  accessToken: \n  clientId: app-1\n  "
         "clientSecret: \n  gameId: g\n  platform: ANDROID\n  store: GOOGLE_PLAY\n  "
         "protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  passthrough: tx-9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.protocolVersion, 1) << c.what;
        EXPECT_EQ(c.clientSdkVersion, "2.1.9") << c.what;
        // A null expectation means that the member itself must be unset. The text cannot tell this
        // apart, because it ends in "passthrough: " for an unset member and would do so for an
        // empty string too.
        if (c.passthrough)
            EXPECT_EQ(c.message->passthrough->ToUtf8(), c.passthrough) << c.what;
        else
            EXPECT_FALSE(c.message->passthrough) << c.what;
        EXPECT_EQ(ferrox::corlib::ObjectToString(c.message)->ToUtf8(), c.text) << c.what;
    }
}

// The device login's answer has no account identifier: a reply carrying one decodes with the
// key skipped and every other field read.
TEST(ResponseMessageTest, DeviceLoginAnswerSkipsAnAccountIdentifier) {
    // The session login's answer is used as the sender because it has the extra vornId besides the
    // fields that the device login's answer reads.
    auto full = ferrox::New<AuthenticateSessionResponse>();
    full->vornId = ferrox::NewString("vorn-1");
    full->session = ferrox::NewString("s-1");
    full->loginId = ferrox::NewString("l-1");
    full->playerInfo = ferrox::New<PlayerInfo>(ferrox::NewString("p-1"), ferrox::NewString("Ann"));
    const auto bytes = CoreLib::Serialization::Bson::SerializeToByteArray(full.Get());
    // The class given here decides what is built, not the class that was serialized. Fields are
    // matched by key, so the unknown vornId is passed over and must not shift or stop the reading
    // of those after it.
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        bytes, ferrox::ClassOf<AuthenticatePlayerResponse>());
    ASSERT_TRUE(back);
    auto* answer = static_cast<AuthenticatePlayerResponse*>(back.Get());
    EXPECT_EQ(answer->session->ToUtf8(), "s-1");
    EXPECT_EQ(answer->loginId->ToUtf8(), "l-1");
    // Asserted before the nested fields are read, since a null playerInfo would otherwise be
    // dereferenced. It also shows that nested documents are decoded into their own class.
    ASSERT_TRUE(answer->playerInfo);
    EXPECT_EQ(answer->playerInfo->playerId->ToUtf8(), "p-1");
    EXPECT_EQ(answer->playerInfo->nickName->ToUtf8(), "Ann");
    EXPECT_EQ(answer->status, VornonResponseStatus::SUCCESS);
}

TEST(MessageTextTest, LoginAndHandshakeTexts) {
    struct Case {
        const char* what;
        // A function and not an object, so each message is made only when its row is checked, and
        // the table can hold different message classes under one return type.
        std::function<ferrox::ObjectRef()> make;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"fields in the constructor's order, password left out",
         [] {
             // The members are set in another order than the text prints them, platform and store
             // before gameId, so the order must come from the class. The client version and
             // passthrough stay unset: their labels remain, with nothing behind them.
             auto r = ferrox::New<AssociateEmailToAdditionalPlayerRequest>();
             r->email = ferrox::NewString("a@b.c");
             r->password = ferrox::NewString("hash");
             r->platform = ferrox::NewString("IOS");
             r->store = ferrox::NewString("APP_STORE");
             r->gameId = ferrox::NewString("g");
             r->protocolVersion = 1;
             return ferrox::ObjectRef(r.Get());
         },
         "AssociateEmailToAdditionalPlayerRequest: \n  loginId: \n  email: a@b.c\n  password: "
         "\n  gameId: g\n  platform: IOS\n  store: APP_STORE\n  protocolVersion: 1\n  "
         "clientSdkVersion: \n  passthrough: "},
        {"labels naming the short keys",
         [] {
             // Only e is set. The unset time prints as the lowest DateTime, 01/01/0001 00:00:00,
             // and the unset c as False, so a log line alone does not show whether the server sent
             // those values.
             auto r = ferrox::New<NewSessionResponse>();
             r->e = true;
             return ferrox::ObjectRef(r.Get());
         },
         "NewSessionResponse: \n  t (serverTime): 01/01/0001 00:00:00\n  e (allowEncryption): "
         "True\n  c (allowCompression): False\n  Status: Success"},
        {"login answer with the player below its label",
         [] {
             // The player has an identifier but no nickname, and its lines are indented by four
             // spaces, two more than the fields around them. The session is set to "s-1" and must
             // still be missing from the text.
             auto r = ferrox::New<AuthenticatePlayerResponse>();
             r->playerInfo = ferrox::New<PlayerInfo>(ferrox::NewString("p-1"));
             r->session = ferrox::NewString("s-1");
             return ferrox::ObjectRef(r.Get());
         },
         "AuthenticatePlayerResponse: \n  loginId: \n  playerInfo: \n    playerId: p-1\n    "
         "nickName: \n  session: \n  expireTime: 01/01/0001 00:00:00\n  Status: Success"},
        {"no text form of its own",
         [] { return ferrox::ObjectRef(ferrox::New<ErrorResponse>().Get()); },
         "vorn.Vornon.ErrorResponse"},
    };
    // The reference returned by make is a temporary that lives until the end of the full
    // expression, long enough for the text to be built from the pointer it gives out.
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::corlib::ObjectToString(c.make().Get())->ToUtf8(), c.text) << c.what;
}

// The registration, association and creation requests: what each constructor stores, the keys
// each sends, and their texts without the credentials' values.
TEST(MessageTextTest, RegistrationAndCreationRequests) {
    auto S = [](const char* text) { return ferrox::NewString(text); };
    // The MD5 digest of "password" in the form EncodeMD5 gives: 16 upper-case pairs joined by
    // dashes, 5F first. A fixed value also catches a change of letter case or separator, which a
    // length check would miss.
    const std::string hash = "5F-4D-CC-3B-5A-A7-65-D6-1D-83-27-DE-B8-82-CF-99";
    auto email =
        ferrox::New<RegisterEmailPlayerRequest>(S("l-1"), S("a@b.c"), S("password"), S("g"));
    EXPECT_EQ(email->password->ToUtf8(), hash);
    EXPECT_FALSE(email->passthrough);
    // Two constructors are compared: the shorter one must store the same seven values as the
    // longer one and leave the passthrough null.
    auto facebook = ferrox::New<AssociateFacebookToAdditionalPlayerRequest>(
        S("l-1"), S("token-1"), S("app-1"), S("secret-1"), S("g"), S("ANDROID"), S("GOOGLE_PLAY"));
    auto facebookSent = ferrox::New<AssociateFacebookToAdditionalPlayerRequest>(
        S("l-1"), S("token-1"), S("app-1"), S("secret-1"), S("g"), S("ANDROID"), S("GOOGLE_PLAY"),
        S("tx-1"));
    // The access token and client secret are blanked in the text form, so the members are read
    // directly; a swap of two neighbouring string arguments would otherwise go unseen.
    for (const auto* r : {facebook.Get(), facebookSent.Get()}) {
        EXPECT_EQ(r->accessToken->ToUtf8(), "token-1");
        EXPECT_EQ(r->clientId->ToUtf8(), "app-1");
        EXPECT_EQ(r->clientSecret->ToUtf8(), "secret-1");
        EXPECT_EQ(r->platform->ToUtf8(), "ANDROID");
        EXPECT_EQ(r->store->ToUtf8(), "GOOGLE_PLAY");
    }
    EXPECT_FALSE(facebook->passthrough);
    EXPECT_EQ(facebookSent->passthrough->ToUtf8(), "tx-1");
    auto created =
        ferrox::New<CreatePlayerRequest>(S("l-1"), S("pw-1"), S("g"), S("IOS"), S("APP_STORE"));
    // Creation keeps the password as given, like the device login, while the e-mail registration
    // above stores the hash.
    EXPECT_EQ(created->password->ToUtf8(), "pw-1");
    EXPECT_EQ(created->protocolVersion, 1);

    // Here the message is held by an owning reference, because some rows create their message
    // inside the table and nothing else would keep it alive until the loop.
    struct Case {
        const char* what;
        ferrox::ObjectRef message;
        // The names are separated by single spaces and stand in the order of writing, so moving a
        // member fails the test just as adding or dropping one does.
        const char* keys; // the keys on the wire besides the passthrough
        const char* text;
    };
    // The player is left unset. Its key is still expected on the wire, and the text shows its
    // label followed by an empty line.
    auto response = ferrox::New<CreatePlayerResponse>();
    response->session = S("s-1");
    // Wire order and text order are independent. The Facebook association sends platform and store
    // before gameId, but its text prints gameId first, so both columns have to be kept up when a
    // field is added.
    const Case cases[] = {
        {"e-mail registration: no platform, no store", ferrox::ObjectRef(email.Get()),
         "loginId email password gameId protocolVersion clientSdkVersion",
         "RegisterEmailPlayerRequest: \n  loginId: \n  email: a@b.c\n  password: \n  gameId: g\n  "
         "protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  passthrough: "},
        {"Facebook registration: no platform, no store",
         ferrox::ObjectRef(ferrox::New<RegisterFacebookPlayerRequest>(
                               S("l-1"), S("token-1"), S("app-1"), S("secret-1"), S("g"))
                               .Get()),
         "loginId accessToken clientId clientSecret gameId protocolVersion clientSdkVersion",
         "RegisterFacebookPlayerRequest: \n  loginId: \n  accessToken: \n  clientId: app-1\n  "
         "clientSecret: \n  gameId: g\n  protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  "
         "passthrough: "},
        {"Facebook association: the game before the platform and store in the text",
         ferrox::ObjectRef(facebookSent.Get()),
         "loginId accessToken clientId clientSecret platform store gameId protocolVersion "
         "clientSdkVersion",
         "AssociateFacebookToAdditionalPlayerRequest: \n  loginId: \n  accessToken: \n  "
         "clientId: app-1\n  clientSecret: \n  gameId: g\n  platform: ANDROID\n  store: "
         "GOOGLE_PLAY\n  protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  passthrough: tx-1"},
        {"creation: the password's label alone", ferrox::ObjectRef(created.Get()),
         "loginId password gameId platform store protocolVersion clientSdkVersion",
         "CreatePlayerRequest: \n  loginId: \n  password: \n  gameId: g\n  platform: IOS\n  "
         "store: APP_STORE\n  protocolVersion: 1\n  clientSdkVersion: 2.1.9\n  passthrough: "},
        {"a nickname change: no client fields",
         ferrox::ObjectRef(ferrox::New<ChangeNickNameRequest>(S("Rook"), S("Ada")).Get()),
         "currentName proposedName",
         "ChangeNickNameRequest: \n  currentName: Rook\n  proposedName: Ada\n  passthrough: "},
        {"creation's answer: no player identifier of the backend, no login identifier",
         ferrox::ObjectRef(response.Get()),
         "session playerInfo expireTime status errorType description action",
         "CreatePlayerResponse: \n  session: \n  playerInfo: \n\n  expireTime: 01/01/0001 "
         "00:00:00\n  Status: Success"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ferrox::corlib::ObjectToString(c.message.Get())->ToUtf8(), c.text) << c.what;
        const std::vector<std::uint8_t> bytes =
            CoreLib::Serialization::Bson::SerializeToByteArray(c.message.Get());
        bson_t doc;
        // This makes a read-only view and copies nothing: the byte array has to outlive doc, and
        // doc needs no destroy call. It fails if the document's length field does not match the
        // size given.
        ASSERT_TRUE(bson_init_static(&doc, bytes.data(), bytes.size()));
        bson_iter_t it;
        ASSERT_TRUE(bson_iter_init(&it, &doc));
        std::string keys;
        // The walk covers the top level only, so the fields of a nested player would not be
        // listed. The separator is added before every name but the first, which leaves no trailing
        // space in the comparison.
        while (bson_iter_next(&it)) {
            const std::string key = bson_iter_key(&it);
            if (key != "passthrough")
                keys += (keys.empty() ? "" : " ") + key;
        }
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(MessageTextTest, TheGameServersPayloadLines) {
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    // In the request the payload starts on a line of its own below the label, while the
    // notification further down prints it on the label's line. The two forms differ, and both are
    // pinned here.
    request->payload = ferrox::NewString("{\"order\":1}");
    request->cgsId = ferrox::NewString("cgs-1");
    request->passthrough = ferrox::NewString("p-2");
    EXPECT_EQ(request->ToString()->ToUtf8(),
              "CustomGameServerMessageRequest: \n  payload: \n{\"order\":1}\n  cgsId: cgs-1\n"
              "  passthrough: p-2");
    // A notification ends with the status line that responses have, where the request ends with
    // its passthrough.
    auto push = ferrox::New<CustomGameServerNotification>();
    push->payload = ferrox::NewString("tick");
    EXPECT_EQ(push->ToString()->ToUtf8(),
              "CustomGameServerNotification: \n  payload: tick\n  Status: Success");
}

// The session, time and game-server requests: the passthrough only where it is given; the
// connection notifications made from their members, without a text form of their own.
TEST(SessionMessageTest, ConstructorsSetWhatTheyAreGiven) {
    auto S = [](const char* text) { return ferrox::NewString(text); };
    // Without an argument the member has to be null and not an empty string; the one-argument form
    // stores what it is given.
    EXPECT_FALSE(ferrox::New<GetCurrentUTCTimeRequest>()->passthrough);
    EXPECT_EQ(ferrox::New<GetCurrentUTCTimeRequest>(S("hb-1"))->passthrough->ToUtf8(), "hb-1");
    auto key = ferrox::New<GetPublicKeyRequest>(S("2.1.9"));
    EXPECT_EQ(key->clientSdkVersion->ToUtf8(), "2.1.9");
    EXPECT_FALSE(key->passthrough);
    // The second argument goes to s, the short name under which the session key travels.
    auto session = ferrox::New<NewSessionRequest>(S("2.1.9"), S("key"), S("p-3"));
    EXPECT_EQ(session->s->ToUtf8(), "key");
    EXPECT_EQ(session->passthrough->ToUtf8(), "p-3");
    // The payload parameter is an object and not a string, so the string is wrapped in an object
    // reference first. The identifier "c" is a separate string argument, and the passthrough is
    // left out.
    auto command = ferrox::New<CustomGameServerMessageRequest>(ferrox::ObjectRef(S("{}")), S("c"));
    EXPECT_EQ(command->cgsId->ToUtf8(), "c");
    EXPECT_FALSE(command->passthrough);

    auto attached = ferrox::New<ServiceAttached>(ServiceType::MAIL_SERVICE);
    auto notified = ferrox::New<SessionNotification>(S("s-9"));
    auto authorized = ferrox::New<PlayerAuthorized>(S("p-1"), S("edge:9000"));
    auto gone = ferrox::New<DisconnectionNotification>(S("kicked"));
    EXPECT_EQ(attached->serviceType, ServiceType::MAIL_SERVICE);
    EXPECT_EQ(notified->session->ToUtf8(), "s-9");
    EXPECT_EQ(authorized->playerId->ToUtf8(), "p-1");
    EXPECT_EQ(authorized->edgeServerAddress->ToUtf8(), "edge:9000");
    EXPECT_EQ(gone->reason->ToUtf8(), "kicked");
    // This class has a passthrough member of its own, which the constructor with only a reason
    // must leave unset.
    EXPECT_FALSE(gone->passthrough);
    // These four print only their class name, with the namespace in front and none of their
    // values. A text form added to one of them would show up here, and with it the session "s-9"
    // or the player "p-1" could reach the log.
    const std::vector<std::pair<ferrox::ObjectRef, const char*>> plain = {
        {ferrox::ObjectRef(attached.Get()), "vorn.Vornon.ServiceAttached"},
        {ferrox::ObjectRef(notified.Get()), "vorn.Vornon.SessionNotification"},
        {ferrox::ObjectRef(authorized.Get()), "vorn.Vornon.PlayerAuthorized"},
        {ferrox::ObjectRef(gone.Get()), "vorn.Vornon.DisconnectionNotification"},
    };
    for (const auto& [message, name] : plain)
        EXPECT_EQ(ferrox::corlib::ObjectToString(message.Get())->ToUtf8(), name);

    // The service travels as its member's name and comes back from it.
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        CoreLib::Serialization::Bson::SerializeToByteArray(attached.Get()),
        ferrox::ClassOf<ServiceAttached>());
    // MAIL_SERVICE has to come back as the same member, so each service name must be readable by
    // the decoder as well as written by the encoder.
    EXPECT_EQ(static_cast<ServiceAttached*>(back.Get())->serviceType, ServiceType::MAIL_SERVICE);
}

TEST(SessionMessageTest, HandshakeAndTimeTexts) {
    auto S = [](const char* text) { return ferrox::NewString(text); };
    auto publicKey = ferrox::New<GetPublicKeyResponse>();
    publicKey->p = S("MIIBIjAN");
    auto time = ferrox::New<GetCurrentUTCTimeResponse>();
    // The one failed answer of this table: its three extra lines are indented below the status,
    // and the time keeps its unset value because SetFailure touches the outcome only.
    time->SetFailure(ErrorType::TIMEOUT, "late", ErrorAction::HOLD_AND_RESEND);
    auto answer = ferrox::New<CustomGameServerMessageResponse>();
    answer->payload = S("done");
    auto session = ferrox::New<NewSessionResponse>();
    // Only the encryption permission is switched on, so True and False both appear and a mix-up of
    // e and c would be noticed.
    session->e = true;
    // The owning references keep the requests made inside the list alive until the loop has
    // printed them. The key "key" and the public key text are set, so a leak of either into its
    // line would fail the comparison.
    const std::vector<std::pair<ferrox::ObjectRef, const char*>> cases = {
        {ferrox::ObjectRef(ferrox::New<GetPublicKeyRequest>(S("2.1.9"), S("p-1")).Get()),
         "GetPublicKeyRequest: \n  clientSdkVersion: 2.1.9\n  passthrough: p-1"},
        // The keys of the handshake stay out of the log: their labels stand alone.
        {ferrox::ObjectRef(publicKey.Get()),
         "GetPublicKeyResponse: \n  p (publicKey): \n  Status: Success"},
        {ferrox::ObjectRef(ferrox::New<NewSessionRequest>(S("2.1.9"), S("key"), S("p-2")).Get()),
         "NewSessionRequest: \n  clientSdkVersion: 2.1.9\n  s (sessionKey): \n  passthrough: p-2"},
        {ferrox::ObjectRef(session.Get()),
         "NewSessionResponse: \n  t (serverTime): 01/01/0001 00:00:00\n  e (allowEncryption): "
         "True\n  c (allowCompression): False\n  Status: Success"},
        {ferrox::ObjectRef(ferrox::New<GetCurrentUTCTimeRequest>(S("hb")).Get()),
         "GetCurrentUTCTimeRequest: \n  passthrough: hb"},
        {ferrox::ObjectRef(time.Get()),
         "GetCurrentUTCTimeResponse: \n  time: 01/01/0001 00:00:00\n  Status: Failure\n    "
         "errorType: TIMEOUT\n    description: late\n    action: HOLD_AND_RESEND"},
        {ferrox::ObjectRef(answer.Get()),
         "CustomGameServerMessageResponse: \n  payload: \ndone\n  Status: Success"},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(ferrox::corlib::ObjectToString(message.Get())->ToUtf8(), text);

    // A game-server push carries the outcome block of a response on the wire.
    auto push = ferrox::New<CustomGameServerNotification>();
    push->payload = S("tick");
    // The three values differ from those of a fresh message: the status starts as success and the
    // description is unset. Equal values after reading back therefore prove that they travelled.
    push->SetFailure(ErrorType::CGS_ERROR, "boom", ErrorAction::FIX_AND_RESEND);
    // The byte array is a temporary that is gone after this statement, yet the fields are read
    // below. The decoded message must therefore hold its own copies of the texts.
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        CoreLib::Serialization::Bson::SerializeToByteArray(push.Get()),
        ferrox::ClassOf<CustomGameServerNotification>());
    // A plain pointer into the object that back owns, valid only as long as back is.
    auto* read = static_cast<CustomGameServerNotification*>(back.Get());
    EXPECT_EQ(read->status, VornonResponseStatus::FAILURE);
    EXPECT_EQ(read->errorType, ErrorType::CGS_ERROR);
    EXPECT_EQ(read->description->ToUtf8(), "boom");
    EXPECT_EQ(read->action, ErrorAction::FIX_AND_RESEND);
}

} // namespace
} // namespace Vorn::Vornon
