// A price a view writes stands after the icon of its currency: the icon on the price's own
// object (so it shows and hides with it), left of where the price's text begins and clear of it;
// a price's time remaining, always zero, is not shown.
#include "SampleCommonScreensPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SampleScreenLayouts.h"
#include "SampleStorePrefabs.h"
#include "SampleViewPrefab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace {

using namespace sample_content;

ViewPrefabDeclaration LaidOut(const std::string& path) {
    std::vector<ViewPrefabDeclaration> all = SampleStorePrefabDeclarations();
    for (const ViewPrefabDeclaration& declared : SampleGearPrefabDeclarations())
        all.push_back(declared);
    for (const ViewPrefabDeclaration& declared : SampleCommonScreensPrefabDeclarations())
        all.push_back(declared);
    for (const ViewPrefabDeclaration& declared : all)
        if (declared.path == path) {
            ViewPrefabDeclaration copy = declared;
            std::string error;
            EXPECT_TRUE(ApplyScreenLayout(copy, error)) << error;
            return copy;
        }
    ADD_FAILURE() << "no prefab " << path;
    return {};
}

TEST(SamplePriceIcons, EveryPriceStandsAfterItsCurrency) {
    struct Price {
        const char* path;
        const char* field;
        const char* currency;
        // The widest price the label is expected to show.
        const char* widest;
    };
    const Price kPrices[] = {
        {"HPRestorationDialog", "CostLabel", "IconMoney", "99,999"},
        {"RefillEnergyDialog", "HCCostLabel", "IconGold", "999"},
        {"MoneyProtectionView", "RemainingLabel", "IconMoney", "99,999"},
        {"MoneyProtectionView", "HCLabel", "IconGold", "9,999"},
        {"GearDetailsDialog", "PriceLabel", "IconMoney", "99,999"},
        {"GearDetailsDialog", "SpeedupPriceLabel", "IconGold", "999"},
        // On sale the regular price stands struck before the sale price.
        {"MysteryBoxDialog", "Buy1PriceLabel", "IconGold", "100 80"},
        {"MysteryBoxDialog", "Buy3PriceLabel", "IconGold", "270 220"},
    };
    for (const Price& price : kPrices) {
        SCOPED_TRACE(std::string(price.path) + " " + price.field);
        const ViewPrefabDeclaration declared = LaidOut(price.path);
        const PlacedField* label = nullptr;
        for (const PlacedField& placed : declared.placed)
            if (placed.field == price.field)
                label = &placed;
        ASSERT_NE(label, nullptr);
        const FieldIcon* icon = nullptr;
        for (const FieldIcon& candidate : declared.icons)
            if (candidate.field == price.field)
                icon = &candidate;
        ASSERT_NE(icon, nullptr) << "no currency icon";
        EXPECT_EQ(icon->sprite, price.currency);
        // About the label's centre: where its text begins (a digit about 0.6 of the font wide).
        const float text = 0.6f * static_cast<float>(label->fontSize) *
                           static_cast<float>(std::string(price.widest).size());
        const float begins = label->alignment == 1 ? -label->width / 2.0f : -text / 2.0f;
        EXPECT_LE(icon->x + icon->width / 2.0f, begins) << "the icon runs into the price";
        EXPECT_GE(icon->x + icon->width / 2.0f, begins - 16.0f) << "the icon stands apart";
        EXPECT_EQ(icon->y, 0.0f);
    }
}

// A price's time remaining is always zero: the mystery box's sale badge keeps its time left stored
// hidden, so a box on sale does not read "Offer ends in 00:00:00".
TEST(SamplePriceIcons, TheMysteryBoxSaleShowsNoTimeLeft) {
    const ViewPrefabDeclaration declared = LaidOut("MysteryBoxDialog");
    EXPECT_NE(std::find(declared.hidden.begin(), declared.hidden.end(), "TimerLabel"),
              declared.hidden.end());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
