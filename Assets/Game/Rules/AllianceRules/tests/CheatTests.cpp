// The alliance cheats, built only with the debug cheats on (the cheats preset).
#include "AllianceTestSupport.h"
#include "ferrox/runtime/Runtime.h"

#include <cstdint>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

class CheatTest : public Model::Rules::Tests::RulesTest {};

#ifdef TARNWICK_CHEATS
TEST_F(CheatTest, AllianceCheatsChangeTheStateWithinBounds) {
    AllianceWorld w;
    w.A().funds = 300;
    EXPECT_EQ(w.alliance->CheatFunds(-1000), 0);
    EXPECT_EQ(w.alliance->CheatFunds(25), 25);
    w.alliance->CheatZeroFunds();
    EXPECT_EQ(w.A().funds, 0);
    EXPECT_EQ(w.alliance->CheatBattlePoints(150), 150);
    EXPECT_EQ(w.alliance->CheatBattlePoints(-200), 0);
    EXPECT_EQ(w.alliance->CheatBattlePoints(40), 40);
    w.alliance->CheatZeroBattlePoints();
    EXPECT_EQ(w.A().allianceSeasonState->battlePoints, 0);
    EXPECT_EQ(w.alliance->CheatELO(-5000), 0);
    EXPECT_EQ(w.alliance->CheatELO(800), 800);
    // Amounts near the 32-bit limits stop at them.
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(w.alliance->CheatFunds(kMax), kMax);
    EXPECT_EQ(w.alliance->CheatFunds(kMax), kMax);
    EXPECT_EQ(w.alliance->CheatFunds(std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(w.alliance->CheatBattlePoints(kMax), kMax);
    EXPECT_EQ(w.alliance->CheatBattlePoints(1), kMax);
    EXPECT_EQ(w.alliance->CheatELO(kMax), kMax);
    EXPECT_EQ(w.alliance->CheatELO(kMax), kMax);
    // Back to the figures above.
    w.alliance->CheatZeroBattlePoints();
    EXPECT_EQ(w.alliance->CheatELO(std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(w.alliance->CheatELO(800), 800);
    // An amount of 0 leaves a figure that is not negative as it is.
    EXPECT_EQ(w.alliance->CheatELO(0), 800);
    // The season cheat is a one-shot request the next season sync answers.
    w.alliance->CheatSeason();
    EXPECT_TRUE(w.A().allianceSeasonState->cheatReward);
    EXPECT_TRUE(w.alliance->SyncSeasons(w.player.rules.Get(), nullptr, nullptr));
    EXPECT_FALSE(w.A().allianceSeasonState->cheatReward);
    // Outside any season there is nothing to finish.
    w.A().allianceSeasonState->lastActiveSeason = nullptr;
    w.alliance->CheatSeason();
    EXPECT_FALSE(w.A().allianceSeasonState->cheatReward);
}
#else
template <class R>
concept HasCheatMethods = requires(R& rules) {
    rules.CheatFunds(1);
    rules.CheatSeason();
};
static_assert(!HasCheatMethods<AllianceRules>,
              "the alliance cheats exist only with TARNWICK_CHEATS");

// Without the option no cheat class (the play rules' record, the alliance cheat order) is in
// any image, while the alliance rules' own class is.
TEST_F(CheatTest, CheatsAreNotBuiltWithoutTheOption) {
    std::vector<std::string> cheats;
    bool rulesFound = false;
    for (const ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes) {
            rulesFound |= cls.name == "AllianceRules";
            if (cls.name.find("Cheat") != std::string::npos)
                cheats.push_back(cls.FullName());
        }
    EXPECT_TRUE(rulesFound);
    EXPECT_EQ(cheats, std::vector<std::string>{});
}
#endif

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
