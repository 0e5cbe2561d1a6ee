/*
 * Checks the analytics code lists and the item record that is built from a source record or a sink
 * record. The item is made both directly in C++ and through the runtime's method table, as a
 * script would make it. Both routes end in the same check, which flattens the item into a row of
 * text and compares it with an expected row, so a field that is copied by mistake shows up as well
 * as one that is missed.
 */
#include "EffectsTestSupport.h"

#include "Game/Model/Enums/AnalyticCodes.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Invoke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Enums::Tests {
namespace {

// A failed assertion in SetUp keeps the test body from running, so no test creates runtime objects
// without a started runtime.
class AnalyticCodesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Effects::Tests::StartRuntime()); }
};

// Null gets its own marker, so an unset string and an empty one give different rows.
std::string Text(const RString& s) {
    return s ? ferrox::ToUtf8(s.Get()) : std::string("<null>");
}

template <std::size_t N>
std::vector<std::string> Names(const std::array<std::string_view, N>& codes) {
    return std::vector<std::string>(codes.begin(), codes.end());
}

// The vectors are compared element by element, so both the spelling and the position of each code
// are pinned. Adding, removing or moving a code in a kAll list means changing the expected list
// here too.
TEST_F(AnalyticCodesTest, CodesAreTheirOwnNamesInDeclarationOrder) {
    EXPECT_EQ(Names(ItemCategory::kAll),
              (std::vector<std::string>{"AGENT", "FACILITY", "REWARD", "BASE_UPGRADE",
                                        "CONSUMABLES", "PACK", "IAP", "CURRENCY", "DONATE",
                                        "REGION", "BOSS", "ALLIANCE", "FINISHING", "CLASS",
                                        "ATTRIBUTE", "MB", "MB_FREE", "STEAL", "REQ_PACK"}));
    EXPECT_EQ(Names(ItemSource::kAll),
              (std::vector<std::string>{
                  "FACILITY",  "CLASS",         "AGENT",        "GEAR",     "MB",    "IAP",
                  "FLURRY",    "PLAYHAVEN",     "MOPUB",        "ALLIANCE", "BOSS",  "TS",
                  "PVE",       "PVP",           "LEADERBOARD",  "AW",       "CHEAT", "FUSION",
                  "EVOLUTION", "HC_CONVERSION", "SC_CONVERSION"}));
    EXPECT_EQ(Names(ItemSourceType::kAll),
              (std::vector<std::string>{"IAP", "STORE", "AD", "REWARD", "MB", "GAME", "CHEAT",
                                        "GOALS", "CRAFT", "CONVERSION"}));
    EXPECT_EQ(ItemSource::HC_CONVERSION, "HC_CONVERSION");
    EXPECT_EQ(ItemCategory::MB_FREE, "MB_FREE");
    EXPECT_EQ(ferrox::corlib::EnumName(ItemCurrency::CC), "CC");
    // The currency is an enumeration, unlike the string codes above, so its number is pinned as
    // well as its name. A new value inserted before AF would shift it from 5 and fail here.
    EXPECT_EQ(static_cast<int>(ItemCurrency::AF), 5);
}

// Every field of AnalyticItemInfo as text, in declaration order.
std::vector<std::string> Fields(const ferrox::Ref<AnalyticItemInfo>& i) {
    // The position in this list is the column in the expected rows. The two craft levels are
    // columns 8 and 9, and a field added to the record needs a new entry here and in each row.
    return {Text(i->source),
            Text(i->sourceType),
            std::to_string(i->sourceLevel),
            ferrox::corlib::EnumName(i->itemCurrency),
            std::to_string(i->currencyAmount),
            Text(i->itemName),
            Text(i->itemCategory),
            std::to_string(i->itemLevelBeforeCraft),
            std::to_string(i->itemLevelAfterCraft),
            std::to_string(i->quantity),
            std::to_string(i->region_number),
            i->isScConversion ? "true" : "false"};
}

TEST_F(AnalyticCodesTest, RecordDefaultsAndCopyingConstructors) {
    // Both records are checked before anything is written to them. Levels that start at -1 are
    // told apart from a real level 0.
    auto source = AnalyticSourceInfo::New();
    EXPECT_EQ(source->sourceLevelAfterCraft, -1);
    EXPECT_EQ(source->itemCurrency, ItemCurrency::NONE);
    EXPECT_FALSE(source->source);
    EXPECT_FALSE(source->isFreeMB);
    auto sink = AnalyticSinkInfo::New();
    EXPECT_EQ(sink->sourceLevel, -1);
    EXPECT_EQ(sink->itemLevelBeforeCraft, -1);
    EXPECT_FALSE(sink->isCurrencyConversion);
    EXPECT_FALSE(sink->currencyName);

    // From here on the fields are given values that differ from their defaults, so a field that
    // the copying constructor takes over can be seen in the row.
    source->source = ferrox::NewString(std::string(ItemSource::PVE));
    source->sourceType = ferrox::NewString(std::string(ItemSourceType::REWARD));
    source->sourceLevelAfterCraft = 4;
    source->itemCurrency = ItemCurrency::HC;
    source->currencyAmount = 250;
    source->isFreeMB = true;

    sink->source = ferrox::NewString("STORE_SRC");
    sink->sourceType = ferrox::NewString(std::string(ItemSourceType::STORE));
    sink->sourceLevel = 12;
    sink->itemName = ferrox::NewString("gear_7");
    sink->itemCategory = ferrox::NewString(std::string(ItemCategory::CONSUMABLES));
    sink->itemLevelBeforeCraft = 3;
    sink->isCurrencyConversion = true;
    sink->currencyName = ferrox::NewString("HC");

    using Row = std::vector<std::string>;
    // The source level defaults to 0 while both craft levels default to -1. An item built from an
    // empty source or sink has to give this same row.
    const Row defaults{"<null>", "<null>", "0",  "NONE", "0", "<null>",
                       "<null>", "-1",     "-1", "0",    "0", "false"};
    struct Case {
        const char* name;
        ferrox::Ref<AnalyticItemInfo> info;
        Row expected;
    };
    // The typed empty references select the constructor, since a null alone would not say which
    // record is meant. In the source row, sourceLevelAfterCraft 4 lands in the item's after-craft
    // level and its source level stays 0. In the sink row, level 12 and before-craft level 3 are
    // copied, while isCurrencyConversion and currencyName leave isScConversion false and the
    // currency NONE.
    const Case cases[] = {
        {"defaults", AnalyticItemInfo::New(), defaults},
        {"empty source", AnalyticItemInfo::New(ferrox::Ref<AnalyticSourceInfo>()), defaults},
        {"empty sink", AnalyticItemInfo::New(ferrox::Ref<AnalyticSinkInfo>()), defaults},
        {"from source",
         AnalyticItemInfo::New(source),
         {"PVE", "REWARD", "0", "HC", "250", "<null>", "<null>", "-1", "4", "0", "0", "false"}},
        {"from sink",
         AnalyticItemInfo::New(sink),
         {"STORE_SRC", "STORE", "12", "NONE", "0", "gear_7", "CONSUMABLES", "3", "-1", "0", "0",
          "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fields(c.info), c.expected);
    }
}

// Builds an AnalyticItemInfo the way a script does: a new object and the one-argument
// constructor whose parameter is the record's class.
ferrox::Ref<AnalyticItemInfo> ConstructFromScript(const ferrox::Class* recordClass,
                                                  System::Object* record) {
    const ferrox::Class* cls = ferrox::ClassOf<AnalyticItemInfo>();
    const ferrox::Method* ctor = nullptr;
    // Counting parameters is not enough, because the source and the sink constructor both take
    // one. The class of that parameter decides between them.
    for (const ferrox::Method& m : cls->methods)
        if (m.name == ".ctor" && m.ParamCount() == 1 &&
            ferrox::ClassFromType(m.params[0]) == recordClass)
            ctor = &m;
    if (!ctor)
        return {};
    ferrox::ObjectRef obj = ferrox::NewObject(cls);
    ferrox::ExceptionRef error;
    System::Object* args[] = {record};
    // A script exception comes back through error instead of being thrown. It is turned into an
    // empty reference, as is a missing constructor, and the callers catch both with ASSERT_TRUE.
    ferrox::InvokeConverted(ctor, obj.Get(), args, &error);
    if (error)
        return {};
    return ferrox::Ref<AnalyticItemInfo>(static_cast<AnalyticItemInfo*>(obj.Get()));
}

TEST_F(AnalyticCodesTest, ScriptsReachTheCopyingConstructors) {
    auto source = AnalyticSourceInfo::New();
    source->source = ferrox::NewString(std::string(ItemSource::BOSS));
    source->itemCurrency = ItemCurrency::SC;
    source->currencyAmount = 40;
    source->sourceLevelAfterCraft = 2;
    auto sink = AnalyticSinkInfo::New();
    sink->itemName = ferrox::NewString("agent_3");
    sink->sourceLevel = 9;
    sink->itemLevelBeforeCraft = 5;

    // Only some source fields are set, so the row mixes copied values with defaults: amount 40 and
    // after-craft level 2 come across, and the unset source type stays null.
    auto fromSource = ConstructFromScript(ferrox::ClassOf<AnalyticSourceInfo>(), source.Get());
    ASSERT_TRUE(fromSource);
    EXPECT_EQ(Fields(fromSource),
              (std::vector<std::string>{"BOSS", "<null>", "0", "SC", "40", "<null>", "<null>", "-1",
                                        "2", "0", "0", "false"}));
    auto fromSink = ConstructFromScript(ferrox::ClassOf<AnalyticSinkInfo>(), sink.Get());
    ASSERT_TRUE(fromSink);
    EXPECT_EQ(Fields(fromSink),
              (std::vector<std::string>{"<null>", "<null>", "9", "NONE", "0", "agent_3", "<null>",
                                        "5", "-1", "0", "0", "false"}));
    // A null argument has no class of its own, so the sink class is passed separately to find the
    // constructor. The call must succeed and leave both craft levels at -1.
    auto fromNone = ConstructFromScript(ferrox::ClassOf<AnalyticSinkInfo>(), nullptr);
    ASSERT_TRUE(fromNone);
    EXPECT_EQ(fromNone->itemLevelBeforeCraft, -1);
    EXPECT_EQ(fromNone->itemLevelAfterCraft, -1);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Enums::Tests
