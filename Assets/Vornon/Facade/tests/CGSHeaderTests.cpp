// The custom game-server header: the current player's header from the facade, the five-member
// header, its indented text form, and the refusal without player information.
#include "Vornon/Facade/CGSHeader.h"
#include "Vornon/Facade/VornonImpl.h"
#include "ferrox/corlib/System/DateTime.h"
#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Vorn::VornonTests {
namespace {

using namespace Vorn::Vornon;

std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string("<null>");
}

class CGSHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        VornonImpl* facade = VornonImpl::Instance();
        m_SavedGame = facade->gameId;
        m_SavedPlayer = facade->playerInfo;
    }
    void TearDown() override {
        VornonImpl* facade = VornonImpl::Instance();
        facade->gameId = m_SavedGame;
        facade->playerInfo = m_SavedPlayer;
    }
    std::string m_SavedGame;
    ferrox::Ref<PlayerInfo> m_SavedPlayer;
};

TEST_F(CGSHeaderTest, TheCurrentPlayersHeaderNamesPlayerGameAndNowButNoMessage) {
    VornonImpl* facade = VornonImpl::Instance();
    facade->gameId = "com.maker.spyagency.ios";
    facade->playerInfo = ferrox::New<PlayerInfo>(ferrox::NewString("player-7"));
    const std::int64_t before = System::DateTime::UtcNow().Ticks();
    auto header = ferrox::New<CGSHeader>();
    const std::int64_t after = System::DateTime::UtcNow().Ticks();
    EXPECT_GE(header->utc_timestamp, before);
    EXPECT_LE(header->utc_timestamp, after);
    EXPECT_EQ(Utf8(header->playerId), "player-7");
    EXPECT_EQ(Utf8(header->gameId), "com.maker.spyagency.ios");
    EXPECT_FALSE(header->messageId);
    EXPECT_FALSE(header->messageType);
}

TEST_F(CGSHeaderTest, WithoutPlayerInformationTheHeaderIsRefused) {
    VornonImpl::Instance()->playerInfo = nullptr;
    try {
        ferrox::New<CGSHeader>();
        FAIL() << "a header was made without a player";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass()->name, "NullReferenceException");
    }
}

TEST_F(CGSHeaderTest, TextFormIsIndentedForAnEnclosingMessage) {
    auto header = ferrox::New<CGSHeader>(637000000000000000, ferrox::NewString("m-1"),
                                         ferrox::NewString("p-2"), ferrox::NewString("g-3"),
                                         ferrox::NewString("Order"));
    EXPECT_EQ(Utf8(header->ToString()), "        CGSHeader: \n"
                                        "          utc_timestamp: 637000000000000000\n"
                                        "          messageId: m-1\n"
                                        "          playerId: p-2\n"
                                        "          gameId: g-3\n"
                                        "          messageType: Order");
}

} // namespace
} // namespace Vorn::VornonTests
