// The validation codes, the warfare reference records loaded from the configuration, and the
// warfare state records' constructors, clones and wire form.
#include "StateTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Effects/EffectRefs.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

using Terms::ValidationResult;
namespace W = Warfare;

class WarfareRecordTest : public StateTest {};

TEST_F(WarfareRecordTest, SeventyCodesInOrderTravelByName) {
    struct Case {
        int number;
        const char* name;
    };
    // A sample that includes both ends of the range, 0 and 69. A code inserted or removed in the
    // middle shifts the numbers behind it and breaks the later rows.
    const Case cases[] = {{0, "Passed"},
                          {1, "InvalidArgs"},
                          {6, "NewRankIsInvalid"},
                          {16, "RequesterIsNotInAlliance"},
                          {33, "GuildStructureNotBuilt"},
                          {50, "StructureRowAlreadyHasKeycard"},
                          {65, "PacketHitCountZero"},
                          {69, "KeycardsCountRequirementNotMet"}};
    for (const Case& c : cases) {
        const auto code = static_cast<ValidationResult>(c.number);
        EXPECT_STREQ(Terms::ValidationResultName(code), c.name);
        // The code is boxed as an object first, so the serializer sees only a System::Object and
        // must find the enum type in the box to write the name instead of the number.
        EXPECT_EQ(ToJson(ferrox::Ref<System::Object>(ferrox::corlib::ToObject(code))),
                  std::string("\"") + c.name + "\"");
    }
    int named = 0;
    // The loop goes past the last code on purpose: 70 to 79 must give a null name, so that exactly
    // 70 of the 80 numbers are counted.
    for (int i = 0; i < 80; ++i)
        named += Terms::ValidationResultName(static_cast<ValidationResult>(i)) != nullptr;
    EXPECT_EQ(named, Terms::kValidationResultCount);
    EXPECT_EQ(Terms::kValidationResultCount, 70);
}

TEST_F(WarfareRecordTest, ReferenceRecordsLoadDefaultsAndLink) {
    // Declared outside the try block because the checks after it use the result. On a script
    // exception, FAIL prints the message with that of its inner exception and leaves the test.
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    try {
        // The records vary in what they leave out: g0 has no effects and r2 has no duration, so
        // each can be compared with a sibling that sets the value.
        reference = LoadRecords(R"(<r refClass="EffectRef" id="e1" values="1:10"/>
        <r refClass="StructureRef" id="s" category="Specialized" countCap="2" hp="900"/>
        <r refClass="StructureUpgradeRef" id="g" parentId="s" effectIds="e1"/>
        <r refClass="StructureUpgradeRef" id="g0" parentId="s"/>
        <r refClass="StructureUpgradeRankRef" id="r1" gradeId="g" rank="1" duration="60"/>
        <r refClass="StructureUpgradeRankRef" id="r2" gradeId="g" rank="2"/>
        <r refClass="TimeSlotRef" id="t" hour="18" minute="30"/>
        <r refClass="PlayerSpecRef" id="spec"/>)");
    } catch (const ferrox::ScriptException& e) {
        FAIL() << ferrox::ExceptionMessage(e.Get()) << " | "
               << ferrox::ExceptionMessage(e.Get()->m_innerException.Get());
    }
    auto structure = reference->Get<W::StructureRef>(S("s"));
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->category, W::StructureCategory::Specialized);
    EXPECT_EQ(structure->countCap, 2);
    // The record gives no duration, so this is the default. The rank records below behave alike:
    // r1 keeps its own 60 while r2 falls back to 120.
    EXPECT_EQ(structure->duration, 120);
    EXPECT_EQ(U(structure->listIcon), "");
    auto grade = reference->Get<W::StructureUpgradeRef>(S("g"));
    // Compares addresses: parentId is resolved to the very object that the lookup by id returns,
    // not to a copy.
    EXPECT_EQ(grade->parent.Get(), structure.Get());
    ASSERT_EQ(grade->effects->Count(), 1);
    EXPECT_EQ(U(grade->effects->get_Item(0)->id), "e1");
    // Without effectIds the list is empty but not null, so callers can count or walk it directly.
    EXPECT_EQ(reference->Get<W::StructureUpgradeRef>(S("g0"))->effects->Count(), 0);
    auto r1 = reference->Get<W::StructureUpgradeRankRef>(S("r1"));
    auto r2 = reference->Get<W::StructureUpgradeRankRef>(S("r2"));
    EXPECT_EQ(r1->duration, 60);
    EXPECT_EQ(r2->duration, 120);
    EXPECT_EQ(r2->grade.Get(), grade.Get());
    auto slot = reference->Get<W::TimeSlotRef>(S("t"));
    EXPECT_EQ(slot->hour, 18);
    EXPECT_EQ(slot->minute, 30);
    EXPECT_TRUE(reference->Get<Specs::PlayerSpecRef>(S("spec")));
}

TEST_F(WarfareRecordTest, ConstructorsAndClones) {
    EXPECT_EQ(W::SoldierInfo::New()->teamLeaderTrainingLevel, -1);
    EXPECT_EQ(W::HitSoldierResult::New()->numAttacks, 1);
    // Without arguments the values map stays null, whereas the constructor with three arguments
    // creates it empty, along with the other two collections. Code that receives such a result has
    // to allow for both.
    EXPECT_FALSE(W::HitSoldierResult::New()->values);
    auto hit = W::HitSoldierResult::New(true, S("a"), S("b"));
    EXPECT_TRUE(hit->isOpponent);
    EXPECT_EQ(hit->numAttacks, 1);
    EXPECT_EQ(hit->additionalInfo->Count(), 0);
    EXPECT_EQ(hit->values->Count(), 0);
    EXPECT_EQ(hit->dbgValues->Count(), 0);
    EXPECT_EQ(W::StructureState::New()->soldiers->Count(), 0);
    EXPECT_EQ(W::BastionState::New()->structures->Count(), 0);

    // The fields get values that differ from their defaults, so one that Clone leaves out shows up
    // below.
    auto war = ferrox::New<W::WarState>();
    war->opponentId = S("enemy");
    war->opponentDisplayName = S("Enemy");
    war->warResult = W::AllianceWarResult::Pending;
    war->opponentBattleRank = 4;
    war->E_opponent = 7;
    war->launchedWar = ferrox::New<W::TimeSlotState>();
    war->launchedWar->grid = W::TimeGrid::Debug_Mode;
    war->launchedWar->timeSlotIndex = 3;
    war->launchedWar->starting =
        System::DateTime::Create(2026, 1, 2, 18, 0, 0, 0, System::DateTimeKind::Utc);
    auto copy = war->Clone();
    EXPECT_EQ(U(copy->opponentId), "enemy");
    // The display name is not carried over: the source has "Enemy", the copy has null. Code that
    // works on a clone must not count on it.
    EXPECT_FALSE(copy->opponentDisplayName);
    EXPECT_EQ(copy->warResult, W::AllianceWarResult::Pending);
    EXPECT_EQ(copy->opponentBattleRank, 4);
    EXPECT_EQ(copy->E_opponent, 7);
    ASSERT_TRUE(copy->launchedWar);
    // The slot state is cloned too, so a change to the copy's slot does not reach the original.
    // The checks that follow compare its contents field by field.
    EXPECT_NE(copy->launchedWar.Get(), war->launchedWar.Get());
    EXPECT_EQ(copy->launchedWar->timeSlotIndex, 3);
    EXPECT_EQ(copy->launchedWar->grid, W::TimeGrid::Debug_Mode);
    EXPECT_EQ(copy->launchedWar->starting, war->launchedWar->starting);
    // Clone must also cope with a war that has no launched slot, and then leaves the copy's field
    // null.
    war->launchedWar = {};
    EXPECT_FALSE(war->Clone()->launchedWar);
}

TEST_F(WarfareRecordTest, WarStateWireForm) {
    auto reference = LoadRecords(R"(<r refClass="TimeSlotRef" id="slot18" hour="18"/>)");
    auto war = ferrox::New<W::WarState>();
    war->opponentId = S("enemy");
    war->warResult = W::AllianceWarResult::Pending;
    war->launchedWar = ferrox::New<W::TimeSlotState>();
    // The slot refers to a loaded record, which appears in the text only as "@slot18".
    war->launchedWar->timeSlotRef = reference->Get<W::TimeSlotRef>(S("slot18"));
    war->launchedWar->starting =
        System::DateTime::Create(2026, 1, 2, 18, 0, 0, 0, System::DateTimeKind::Utc);
    const std::string text = ToJson(war);
    // Unset fields are still written: the name as null, the numbers as 0 and unset times as the
    // first day of year 1. The field order is part of the expected text, so reordering the fields
    // breaks this check.
    EXPECT_EQ(text,
              "{\"opponentId\":\"enemy\",\"opponentDisplayName\":null,\"warResult\":\"Pending\","
              "\"launchedWar\":{\"grid\":\"Configured\",\"timeSlotRef\":\"@slot18\","
              "\"timeSlotIndex\":0,\"timeStamp\":\"0001-01-01 00:00:00\","
              "\"starting\":\"2026-01-02 18:00:00\",\"ending\":\"0001-01-01 00:00:00\"},"
              "\"opponentBattleRank\":0,\"E_opponent\":0}");
    EXPECT_TRUE(PythonAcceptsJson(text));
    auto back = FromJson<W::WarState>(text);
    EXPECT_EQ(U(back->opponentId), "enemy");
    EXPECT_EQ(back->warResult, W::AllianceWarResult::Pending);
    // The text carries no zone mark, so this checks that the time reads back equal to the UTC
    // value it was written from.
    EXPECT_EQ(back->launchedWar->starting, war->launchedWar->starting);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::State::Tests

namespace Vorn::Tarnwick::Game::Model::State::Tests {
namespace {

TEST_F(WarfareRecordTest, ManifestListsTheRecordBasesInPlace) {
    std::vector<std::string> names;
    for (const ferrox::Class* cls : PolymorphicBases())
        names.push_back(cls->name);
    // The vectors are compared in order, so adding, renaming or moving a base in the manifest
    // means changing this list as well. The names are the short ones, without namespace.
    EXPECT_EQ(names, (std::vector<std::string>{"Durable", "StatePatch", "Order", "OrderResponse",
                                               "Mail", "MailAttachment", "ClientPush",
                                               "ChatMessage", "Notification", "IObjective",
                                               "ObjectiveState", "PendingPush"}));
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::State::Tests
