// The player state's wire form through the "JSON_1_0_0" serializer.
#include "RulesTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

class PlayStateWireTest : public RulesTest {};

TEST_F(PlayStateWireTest, FreshStateEncodes) {
    auto state = PlayState::New();
    const std::string text = ToJson(state);
    EXPECT_TRUE(PythonAcceptsJson(text)) << text;
    EXPECT_NE(text.find("\"softResyncPatches\":null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"lastPassportIndex\":1"), std::string::npos) << text;
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
