// The manifest catalogue against its documented table (types, parameter keys, context keys and
// their types, the misspellings kept), and the context accessors' reads: an empty context gives
// empty values, a value of another type is an invalid cast.
#include "OrdersTestSupport.h"

#include "ClientKit/Reference/Reference.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Manifests/Manifests.h"
#include "ferrox/runtime/Box.h"

#include <fstream>
#include <sstream>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::DynamicProcessorContext;
using Vorn::Manifests::ManifestCatalogue;
using Vorn::Manifests::ManifestUse;

// Builds one line per catalogue entry with five fields split by " | ": name, use, type, parameters
// and context. The golden file is compared character by character, so any change to spacing or
// punctuation here requires rewriting that file.
std::string CatalogueText() {
    std::ostringstream text;
    for (const auto& entry : ManifestCatalogue()) {
        text << entry.name << " | "
             << (entry.use == ManifestUse::Target ? "target"
                 : entry.use == ManifestUse::Step ? "step"
                                                  : "none")
             << " | " << entry.type << " | ";
        // An empty list prints "none" so that the field is never blank; the loop after it then
        // runs zero times.
        if (entry.parameters.empty())
            text << "none";
        // The separator goes before each item except the first, so pairs (A, a) and (B, b) print
        // as A "a", B "b" with no trailing comma.
        for (std::size_t i = 0; i < entry.parameters.size(); ++i)
            text << (i ? ", " : "") << entry.parameters[i].first << " \""
                 << entry.parameters[i].second << "\"";
        text << " | ";
        if (entry.context.empty())
            text << "none";
        for (std::size_t i = 0; i < entry.context.size(); ++i)
            text << (i ? ", " : "") << entry.context[i].name << " \"" << entry.context[i].key
                 << "\" (" << entry.context[i].type << ")";
        text << "\n";
    }
    return text.str();
}

class ManifestTest : public OrdersTest {};

TEST_F(ManifestTest, CatalogueMatchesTheServerContract) {
    // The path comes from a build macro. The check after it stops the test at once, so an
    // unreadable file is reported as such and not as a large text difference.
    std::ifstream golden(VORN_MANIFEST_GOLDEN);
    ASSERT_TRUE(golden.good());
    std::stringstream expected;
    expected << golden.rdbuf();
    EXPECT_EQ(CatalogueText(), expected.str());
    // The count is fixed apart from the text, so adding or removing a manifest means updating the
    // golden file and this number.
    EXPECT_EQ(ManifestCatalogue().size(), 69u);
}

TEST_F(ManifestTest, EveryManifestIsARootClassOfItsName) {
    std::string previous;
    for (const auto& entry : ManifestCatalogue()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.cls()->FullName(), entry.name);
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // for a type with the prefix and npos otherwise.
        EXPECT_EQ(std::string(entry.type).rfind("com.vorn.tarnwick.game.orders.", 0), 0u);
        // The comparison is strict, so a repeated name fails as well as one out of order. The
        // first entry is compared with an empty string and passes with any non-empty name.
        EXPECT_LT(previous, entry.name); // alphabetical, no duplicates
        previous = entry.name;
    }
}

TEST_F(ManifestTest, OddEntriesTravelAsWritten) {
    struct Case {
        const char* actual;
        const char* expected;
    };
    // These are entries whose text can't be guessed from the constant's name, such as Channel for
    // "groupId" or PageIndex for "historyPage", alongside a few regular ones.
    const Case cases[] = {
        {ChangeGroupOwnerManifest::Parameters::NewOwnerId, "NewOwnerId"},
        {NothingManifest::Type, "com.vorn.tarnwick.game.orders.general.targets.NothingTaget"},
        {ResponseManifest::Type, "com.vorn.tarnwick.game.orders.general.targets.ResponseTarget"},
        {ResponseManifest::Parameters::Payload, "payload"},
        {ChangeGroupNameManifest::Parameters::newName, "newName"},
        {SendAllianceNotificationManifest::Parameters::Channel, "groupId"},
        {MyAllianceStateManifest::Parameters::HistoryPage, "historyPage"},
        {MyAllianceStateManifest::Parameters::PageCount, "pageCount"},
        {AllianceStateManifest::Parameters::PageIndex, "historyPage"},
        {AllianceStateManifest::Parameters::PageSize, "pageCount"},
        {NewGroupManifest::Parameters::GroupState, "state"},
        {WriteAllyStateManifest::Parameters::AllyState, "state"},
        {RequesterStateManifest::Type,
         "com.vorn.tarnwick.game.orders.requester.RequesterStateProcessor"},
    };
    // The text is compared, not the pointers, because equal literals need not share an address.
    for (const Case& c : cases)
        EXPECT_STREQ(c.actual, c.expected);
    // A step with nothing to hand back still has an (empty) context class.
    EXPECT_TRUE(std::is_class_v<LockerManifest::Context>);
    EXPECT_TRUE(std::is_empty_v<RequesterStateManifest::Parameters>);
}

TEST_F(ManifestTest, EmptyContextReadsAsEmptyValues) {
    auto context = DynamicProcessorContext::New();
    // Missing objects and strings read as null, numbers as 0 and flags as false, with no
    // exception. A caller therefore can't tell a stored 0 or false from an absent value.
    EXPECT_FALSE(RequesterStateManifest::Context::GetPlayerId(context));
    EXPECT_FALSE(RequesterStateManifest::Context::GetRules(context));
    EXPECT_EQ(RequesterStateManifest::Context::GetReference(context), nullptr);
    EXPECT_EQ(MyAllianceStateManifest::Context::GetGroupSize(context), 0);
    EXPECT_FALSE(MyAllianceStateManifest::Context::IsSoftLocked(context));
    EXPECT_FALSE(DynamicStateManifest::Context::GetKeyValues(context));
}

TEST_F(ManifestTest, ContextValuesReadBackTyped) {
    // Declared before the context, so it is destroyed after it, and the rules and reference
    // outlive the context variable.
    World world;
    auto context = DynamicProcessorContext::New();
    context->set(S("playerId"), ferrox::ObjectRef(S("p-7").Get()));
    context->set(S("rules"), ferrox::ObjectRef(world.rules.Get()));
    context->set(S("reference"), ferrox::ObjectRef(world.reference.Get()));
    // Flags and numbers are passed as plain C++ values, while objects above are wrapped in an
    // ObjectRef.
    context->set("softLocked", true);
    context->set("groupSize", 12);
    EXPECT_EQ(U(PlayerStateManifest::Context::GetPlayerId(context)), "p-7");
    EXPECT_EQ(PlayerStateManifest::Context::GetRules(context).Get(), world.rules.Get());
    // The cast gives the expected pointer the accessor's interface type, so both sides refer to
    // the same base subobject even if its address differs from the object's.
    EXPECT_EQ(PlayerStateManifest::Context::GetReference(context),
              static_cast<ClientKit::Reference::IReference*>(world.reference.Get()));
    EXPECT_TRUE(AllianceStateManifest::Context::IsSoftLocked(context));
    EXPECT_EQ(AllianceStateManifest::Context::GetGroupSize(context), 12);
}

TEST_F(ManifestTest, ValueOfAnotherTypeIsAnInvalidCast) {
    World world;
    auto context = DynamicProcessorContext::New();
    // Each value is a real object of the wrong type, not a missing one, so the accessors must
    // throw where an empty context would give defaults.
    context->set(S("softLocked"), ferrox::ObjectRef(S("yes").Get()));
    context->set(S("rules"), ferrox::ObjectRef(S("not rules").Get()));
    context->set(S("reference"), ferrox::ObjectRef(world.rules.Get()));
    // Only the start of the message is checked, so the wording after the exception name may change
    // freely.
    const std::string cast = "InvalidCastException";
    EXPECT_EQ(
        MessageOf([&] { MyAllianceStateManifest::Context::IsSoftLocked(context); }).rfind(cast, 0),
        0u);
    EXPECT_EQ(
        MessageOf([&] { MyAllianceStateManifest::Context::GetRules(context); }).rfind(cast, 0), 0u);
    EXPECT_EQ(
        MessageOf([&] { RequesterStateManifest::Context::GetReference(context); }).rfind(cast, 0),
        0u);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
