// Type codes, the code table, the outcome block and the text forms of the messages.
#include "Vornon/Protocol/EdgeMessageTypes.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"

#include <gtest/gtest.h>

namespace Vorn::Vornon {
namespace {

TEST(EdgeMessageTypeTest, PacksBigEndianAndRightAligned) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    for (const Case& c : {Case{"aprq", 1634759281}, Case{"ssa", 7566177}, Case{"ms", 28019}}) {
        EXPECT_EQ(EdgeMessageType(c.text).Value(), c.value) << c.text;
        EXPECT_EQ(EdgeMessageType(c.value).GetStringValue(), c.text);
    }
    EXPECT_EQ(EdgeMessageType("\xC3").GetStringValue(), "?");
    EXPECT_THROW(EdgeMessageType(""), ferrox::ScriptException);
    EXPECT_THROW(EdgeMessageType("abcde"), ferrox::ScriptException);
    EXPECT_EQ(EdgeMessageType(static_cast<std::int32_t>(0x80616263)).GetStringValue(), "?abc");
}

TEST(EdgeMessageTypesTest, TableHoldsTheSessionAndLoginMessages) {
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("pubq")),
              ferrox::ClassOf<GetPublicKeyRequest>());
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("ersp")),
              ferrox::ClassOf<ErrorResponse>());
    EXPECT_EQ(EdgeMessageTypes::GetTypeByCode(EdgeMessageType("zzzz")), nullptr);
    EdgeMessageType code(0);
    ASSERT_TRUE(
        EdgeMessageTypes::TryGetCodeByType(ferrox::ClassOf<AuthenticateSessionResponse>(), code));
    EXPECT_EQ(code.ToString(), "aspp");
    EXPECT_FALSE(EdgeMessageTypes::TryGetCodeByType(ferrox::ClassOf<PlayerInfo>(), code));
    EXPECT_THROW(EdgeMessageTypes::Register(EdgeMessageType("pubq"), ferrox::ClassOf<PlayerInfo>()),
                 ferrox::ScriptException);
}

TEST(ResponseMessageTest, StatusTextAndOutcomeBlockOnTheWire) {
    auto response = ferrox::New<ErrorResponse>();
    EXPECT_EQ(response->StatusToString(), "Status: Success");
    response->SetFailure(ErrorType::TIMEOUT, "", ErrorAction::HOLD_AND_RESEND);
    response->description = {};
    EXPECT_EQ(response->StatusToString(), "Status: Failure\n    errorType: TIMEOUT\n    "
                                          "description: \n    action: HOLD_AND_RESEND");
    auto time = ferrox::New<GetCurrentUTCTimeResponse>();
    time->errorType = ErrorType::UNKNOWN_MAIL_RECEIPENT;
    const auto bytes = CoreLib::Serialization::Bson::SerializeToByteArray(time.Get());
    auto back = CoreLib::Serialization::Bson::DeserializeFromBson(
        bytes, ferrox::ClassOf<GetCurrentUTCTimeResponse>());
    EXPECT_EQ(static_cast<GetCurrentUTCTimeResponse*>(back.Get())->errorType,
              ErrorType::UNKNOWN_MAIL_RECEIPENT);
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
    EXPECT_NE(text.find("  sessionId: ****"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("\n  passthrough: p-1")) << text;
    auto login = ferrox::New<AuthenticatePlayerRequest>();
    login->password = ferrox::NewString("hunter22");
    EXPECT_EQ(login->ToString()->ToUtf8().find("hunter22"), std::string::npos);
}

TEST(MessageTextTest, TheGameServersPayloadLines) {
    auto request = ferrox::New<CustomGameServerMessageRequest>();
    request->payload = ferrox::NewString("{\"order\":1}");
    request->cgsId = ferrox::NewString("cgs-1");
    request->passthrough = ferrox::NewString("p-2");
    EXPECT_EQ(request->ToString()->ToUtf8(),
              "CustomGameServerMessageRequest: \n  payload: \n{\"order\":1}\n  cgsId: cgs-1\n"
              "  passthrough: p-2");
    auto push = ferrox::New<CustomGameServerNotification>();
    push->payload = ferrox::NewString("tick");
    EXPECT_EQ(push->ToString()->ToUtf8(),
              "CustomGameServerNotification: \n  payload: tick\n  Status: Success");
}

} // namespace
} // namespace Vorn::Vornon
