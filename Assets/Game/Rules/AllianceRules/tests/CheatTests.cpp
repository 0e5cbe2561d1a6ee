// The alliance cheats, built only with the debug cheats on (the cheats preset).
#include "AllianceTestSupport.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

class CheatTest : public Model::Rules::Tests::RulesTest {};

#ifdef TARNWICK_CHEATS
TEST_F(CheatTest, AllianceCheatsChangeTheStateWithinBounds) {
    AllianceWorld w;
    w.A().funds = 300;
    EXPECT_EQ(w.alliance->CheatFunds(-1000), 0);
    EXPECT_EQ(w.alliance->CheatFunds(25), 25);
    EXPECT_EQ(w.alliance->CheatZeroFunds(), 0);
    EXPECT_EQ(w.alliance->CheatBattlePoints(150), 150);
    EXPECT_EQ(w.alliance->CheatBattlePoints(-200), 0);
    EXPECT_EQ(w.alliance->CheatBattlePoints(40), 40);
    EXPECT_EQ(w.alliance->CheatZeroBattlePoints(), 0);
    EXPECT_EQ(w.alliance->CheatELO(-5000), 0);
    EXPECT_EQ(w.alliance->CheatELO(800), 800);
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
TEST_F(CheatTest, CheatsAreNotBuiltWithoutTheOption) {
    SUCCEED() << "built without TARNWICK_CHEATS: the cheat methods do not exist";
}
#endif

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
