// The preferences wrapper over the engine's PlayerPrefs calls (answered by an in-memory store):
// reads of absent keys, AddDelta, one change event per write, and the default inventory of a
// real player state marked once per installation (again only after DeleteAll).
#include "Services/Prefs/PlayerPrefsWrapper.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>

// Has external linkage, unlike the helpers below in the unnamed namespace, so another translation
// unit can call it.
void RegisterPrefsTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Services::RegisterPlayOrdersSeamClasses(image);
    Vorn::Tarnwick::Services::RegisterPlayerPrefsWrapperClasses(image);
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

using Game::Model::Rules::Tests::S;
using Game::Model::Rules::Tests::U;
using Value = std::variant<std::int32_t, float, std::string>;

// Keys are UTF-8 text, and the variant remembers which type was written, so a key holds one value
// of one type at a time.
std::map<std::string, Value> g_Store;
// Makes integer writes fail; the float and string writes don't consult it.
bool g_RefuseWrites = false;

// The cast is unchecked, so callers must pass a System::String. SetString also uses it for the
// value.
std::string K(System::Object* key) {
    return ferrox::ToUtf8(static_cast<System::String*>(key));
}
// Returning false is how a refusal is reported. The engine wrapper turns it into the exception the
// first test expects.
bool SetInt(System::Object* key, std::int32_t v) {
    if (g_RefuseWrites)
        return false;
    g_Store[K(key)] = v;
    return true;
}
bool SetFloat(System::Object* key, float v) {
    g_Store[K(key)] = v;
    return true;
}
bool SetString(System::Object* key, System::Object* v) {
    g_Store[K(key)] = K(v);
    return true;
}
// A key holding another type gives the fallback, just as a missing one does, so a float stored
// under a key is not converted to an integer.
std::int32_t GetInt(System::Object* key, std::int32_t fallback) {
    auto it = g_Store.find(K(key));
    return it != g_Store.end() && std::holds_alternative<std::int32_t>(it->second)
               ? std::get<std::int32_t>(it->second)
               : fallback;
}
float GetFloat(System::Object* key, float fallback) {
    auto it = g_Store.find(K(key));
    return it != g_Store.end() && std::holds_alternative<float>(it->second)
               ? std::get<float>(it->second)
               : fallback;
}
// The fallback may be null and is handed back as it came, which is how an absent string reads as
// null through the wrapper.
ferrox::ObjectRef GetString(System::Object* key, System::Object* fallback) {
    auto it = g_Store.find(K(key));
    if (it != g_Store.end() && std::holds_alternative<std::string>(it->second))
        return ferrox::ObjectRef(ferrox::NewString(std::get<std::string>(it->second)).Get());
    return ferrox::ObjectRef(fallback);
}
bool HasKey(System::Object* key) {
    return g_Store.count(K(key)) != 0;
}
void DeleteKey(System::Object* key) {
    g_Store.erase(K(key));
}
void DeleteAll() {
    g_Store.clear();
}
// Nothing to flush, since the store lives in memory.
void Save() {}

int g_Changes = 0;

class PlayerPrefsWrapperTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        using ferrox::AddInternalCall;
        AddInternalCall("OndraEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)",
                        &Tests::SetInt);
        AddInternalCall("OndraEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)",
                        &Tests::SetFloat);
        AddInternalCall("OndraEngine.PlayerPrefs::TrySetSetString(System.String,System.String)",
                        &Tests::SetString);
        AddInternalCall("OndraEngine.PlayerPrefs::GetInt(System.String,System.Int32)",
                        &Tests::GetInt);
        AddInternalCall("OndraEngine.PlayerPrefs::GetFloat(System.String,System.Single)",
                        &Tests::GetFloat);
        AddInternalCall("OndraEngine.PlayerPrefs::GetString(System.String,System.String)",
                        &Tests::GetString);
        AddInternalCall("OndraEngine.PlayerPrefs::HasKey(System.String)", &Tests::HasKey);
        AddInternalCall("OndraEngine.PlayerPrefs::DeleteKey(System.String)", &Tests::DeleteKey);
        AddInternalCall("OndraEngine.PlayerPrefs::DeleteAll()", &Tests::DeleteAll);
        AddInternalCall("OndraEngine.PlayerPrefs::Save()", &Tests::Save);
        // The store and counters are globals shared by the tests, so each test starts from an
        // empty store, with writes allowed and no changes counted.
        g_Store.clear();
        g_RefuseWrites = false;
        g_Changes = 0;
        prefs = PlayerPrefsWrapper::New();
        // Subscribed last, so g_Changes counts just what the test itself causes.
        prefs->add_OnChanged(PrefsChangedHandler::Static([] { ++g_Changes; }));
    }
    ferrox::Ref<PlayerPrefsWrapper> prefs;
};

TEST_F(PlayerPrefsWrapperTest, ReadsWritesAndOneChangeEventPerWrite) {
    EXPECT_EQ(prefs->GetInt(S("absent")), 0);
    EXPECT_EQ(prefs->GetFloat(S("absent")), 0.0f);
    EXPECT_EQ(prefs->GetString(S("absent")), nullptr);
    // Reading three absent keys raised no event.
    EXPECT_EQ(g_Changes, 0);

    EXPECT_EQ(prefs->AddDelta(S("MoPubService.CounterPerDay"), 3), 3); // a missing key: delta
    EXPECT_EQ(prefs->AddDelta(S("MoPubService.CounterPerDay"), -1), 2);
    prefs->SetFloat(S("volume"), 0.25f);
    prefs->SetString(S("MoPubService.LastOpenTime"), S("2026-03-01"));
    // The engine's own call bodies turn "@" into "_"; these stand-ins keep the key as it came.
    prefs->SetInt(S("item@a"), 1);
    // Five writes: two AddDelta calls, one float, one string and one integer.
    EXPECT_EQ(g_Changes, 5);
    EXPECT_EQ(prefs->GetInt(S("MoPubService.CounterPerDay")), 2);
    EXPECT_EQ(prefs->GetFloat(S("volume")), 0.25f);
    EXPECT_EQ(U(prefs->GetString(S("MoPubService.LastOpenTime"))), "2026-03-01");
    EXPECT_EQ(prefs->GetInt(S("item@a")), 1);
    EXPECT_EQ(g_Store.count("item@a"), 1u);

    prefs->DeleteAll();
    // One event for the whole call, although it removed four keys.
    EXPECT_EQ(g_Changes, 6);
    EXPECT_TRUE(g_Store.empty());

    // A write the store refuses raises and tells no one of a change.
    g_RefuseWrites = true;
    // The exception leaves SetInt before it gets to raise the event, so the count stays at 6.
    EXPECT_THROW(prefs->SetInt(S("x"), 1), ferrox::ScriptException);
    EXPECT_EQ(g_Changes, 6);
}

TEST_F(PlayerPrefsWrapperTest, TheDefaultInventoryIsMarkedOncePerInstallation) {
    Game::Model::Rules::Tests::World world(
        R"(<r refClass="AgentRarityRef" id="common" rarity="Common" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
           <r refClass="AgentRef" id="agent_a" nameId="Ann" tDelta_O="1:0" tDelta_D="1:0"/>)");
    // Gives this player state an owned agent, so at least one entity is certain to be marked.
    world.AddAgent("agent_a");
    prefs->MarkDefaultPlayerInventoryAsShown(ferrox::ObjectRef(world.rules.Get()));
    EXPECT_EQ(g_Store.count(PlayerPrefsWrapper::kDefaultInventoryMarked), 1u);
    EXPECT_EQ(prefs->GetInt(S("agent_a")), 1); // the owned agent
    // Every key written is the marker or the id of an entity the rules list as available.
    std::set<std::string> available{PlayerPrefsWrapper::kDefaultInventoryMarked};
    auto& rules = *world.rules;
    // The loops repeat the rules' own queries, so the set follows the reference data instead of a
    // fixed list of ids.
    for (const auto& item : rules.GetAllCraftableItems(false))
        if (!rules.IsItemLockedForCrafting(item.Get()))
            available.insert(U(item->id));
    for (const auto& gear : rules.GetGear())
        if (!rules.GearIsLocked(gear.Get()))
            available.insert(U(gear->id));
    for (const auto& gear : rules.GetOwnedGear())
        available.insert(U(gear->id));
    for (const auto& agent : rules.GetAgentsForPurchase())
        if (rules.AgentIsUnlocked(agent.Get()))
            available.insert(U(agent->id));
    for (const auto& agent : *rules.GetAgents())
        available.insert(U(agent->agentRef->id));
    for (const auto& facility : rules.GetAllFacilities())
        available.insert(U(facility->id)); // built or not: checked loosely
    for (const auto& box : rules.GetAllMysteryBoxesInStore())
        if (!rules.IsMysteryBoxLockedForPurchase(box.Get()))
            available.insert(U(box->id));
    // Checked in one direction only: each stored key must be available, but an available entity
    // left unmarked would not be noticed here, apart from agent_a above.
    for (const auto& [key, value] : g_Store) {
        EXPECT_EQ(available.count(key), 1u) << key;
        // A value of another type would make std::get throw and fail the test as well.
        EXPECT_EQ(std::get<std::int32_t>(value), 1) << key;
    }
    const int changes = g_Changes;
    // As many events as keys means that no key was written twice. With just the marker and
    // agent_a, for example, both would be 2.
    EXPECT_EQ(changes, static_cast<int>(g_Store.size()));

    // A second time nothing happens, even for another player state...
    g_Store.erase("agent_a");
    Game::Model::Rules::Tests::World other;
    prefs->MarkDefaultPlayerInventoryAsShown(ferrox::ObjectRef(other.rules.Get()));
    // The original state, whose owned agent would be marked again if the marker were ignored.
    prefs->MarkDefaultPlayerInventoryAsShown(ferrox::ObjectRef(world.rules.Get()));
    EXPECT_EQ(g_Changes, changes);
    EXPECT_EQ(g_Store.count("agent_a"), 0u);
    // ...until the preferences are deleted.
    prefs->DeleteAll();
    prefs->MarkDefaultPlayerInventoryAsShown(ferrox::ObjectRef(world.rules.Get()));
    // The id erased by hand above is back, so the pass really ran again.
    EXPECT_EQ(prefs->GetInt(S("agent_a")), 1);

    // Anything but the play rules is refused with a clear error.
    EXPECT_THROW(prefs->MarkDefaultPlayerInventoryAsShown(ferrox::ObjectRef(prefs.Get())),
                 ferrox::ScriptException);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
