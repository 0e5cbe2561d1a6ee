// The game-event hub: which events start with a do-nothing callback, the field record the
// script side sees, multicast listening and removal, and raising with and without listeners.
#include "Services/Events/GameEvents.h"

#include "Game/Model/Chat/ChatMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics {
namespace TARNWICK_TEST_UNIT {

// Initialising this constant adds the runtime environment during static initialisation, ahead of
// the tests, with the callback that registers the GameEvents classes. Without that registration
// the class lookups further down would have nothing to find.
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Tarnwick.Services", &RegisterGameEventsClasses}});

using namespace GameEventTypes;

// One event field as a test sees it: the name it is declared under and whether it holds a callback
// at that moment.
struct FieldState {
    std::string name;
    bool set;
};

// Expands the shared field list, so each listed event becomes one push_back in list order. An
// event added to the list is picked up here by itself, but the expected count of 70 then has to
// change with it.
std::vector<FieldState> States(const GameEvents& e) {
    std::vector<FieldState> out;
// The type and flags are ignored and the name is used twice, as text and as member: OnIntroShown
// gives {"OnIntroShown", static_cast<bool>(e.OnIntroShown)}.
#define VORN_TEST_STATE(type_, name_, flags_) out.push_back({#name_, static_cast<bool>(e.name_)});
    VORN_GAMEEVENTS_FIELDS(VORN_TEST_STATE)
#undef VORN_TEST_STATE
    return out;
}

// The events expected to hold a callback straight after New. The names must match the field names
// letter for letter, because they are compared with the text made from the field list.
const std::set<std::string> kPreset = {"OnClientLoaded",
                                       "OnForceUpdateProcessed",
                                       "OnConfigLoadStarted",
                                       "OnConfigLoadFinished",
                                       "OnConfigLoadFinishedWithError",
                                       "OnABTestingResolutionStarted",
                                       "OnABTestingResolutionFinished",
                                       "OnABTestingResolutionFinishedWithError",
                                       "OnRequestStarted",
                                       "OnRequestFinished",
                                       "OnRequestFinishedWithError",
                                       "OnIntroShown"};

// With 70 fields and 12 names in kPreset, the other 58 must start empty.
TEST(GameEvents, TwelvePresetEventsTheRestEmpty) {
    auto events = GameEvents::New();
    auto states = States(*events);
    ASSERT_EQ(states.size(), 70u);
    std::set<std::string> names;
    for (const auto& s : states) {
        names.insert(s.name);
        // Fails in both directions: for a preset event without a callback and for any other event
        // that starts with one.
        EXPECT_EQ(s.set, kPreset.count(s.name) == 1) << s.name;
    }
    // The set drops duplicates, so 70 distinct names out of 70 states means no event is listed
    // twice.
    EXPECT_EQ(names.size(), 70u);
}

// Calls each of the twelve preset events directly through its field, without the Raise helper that
// copes with an empty one. There is no result to compare; reaching the end is the success.
TEST(GameEvents, PresetEventsRaiseWithoutListenerOrCheck) {
    auto e = GameEvents::New();
    auto error = ferrox::New<System::Exception>();
    auto id = ferrox::NewString("op-1");
    auto url = ferrox::NewString("https://cdn.example/config.json");
    e->OnClientLoaded->Invoke();
    e->OnIntroShown->Invoke();
    e->OnForceUpdateProcessed->Invoke(true);
    e->OnConfigLoadStarted->Invoke(id, url);
    e->OnConfigLoadFinished->Invoke(id, url);
    e->OnConfigLoadFinishedWithError->Invoke(id, url, error);
    e->OnABTestingResolutionStarted->Invoke(id);
    e->OnABTestingResolutionFinished->Invoke(id, ferrox::NewString("B"));
    e->OnABTestingResolutionFinishedWithError->Invoke(id, error);
    e->OnRequestStarted->Invoke(id, ferrox::NewString("pack"));
    e->OnRequestFinished->Invoke(id, ferrox::NewString("pack"), 3);
    e->OnRequestFinishedWithError->Invoke(id, ferrox::NewString("pack"), error, 4);
    SUCCEED();
}

// Ties the recorded class description to the field list: same names, same order, same number.
TEST(GameEvents, ScriptClassRecordsEveryEventInFieldOrder) {
    const ferrox::Class* cls = ferrox::ClassOf<GameEvents>();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->name, "GameEvents");
    EXPECT_EQ(cls->namespaze, "Vorn.Tarnwick.Services.Analytics");
    auto states = States(*GameEvents::New());
    std::vector<std::string> recorded;
    for (const auto& f : cls->fields)
        if (!f.IsStatic())
            recorded.push_back(f.name);
    std::vector<std::string> declared;
    for (const auto& s : states)
        declared.push_back(s.name);
    // Comparing the vectors checks order as well as content, so two swapped fields fail just as a
    // missing one does.
    EXPECT_EQ(recorded, declared);
    // The lookup uses the names exactly as recorded, including the spelling "Recieved".
    for (const char* name : {"OnAllianceInfoRecieved", "OnAWMatchmakingFailed", "OnIAPFail",
                             "OnRequestFinishedWithError"}) {
        const ferrox::Field* f = ferrox::FindField(cls, name);
        ASSERT_NE(f, nullptr) << name;
        // Masking first lets other flags be set too; only the bits of kFieldPublic have to be
        // present.
        EXPECT_EQ(f->flags & ferrox::kFieldPublic, ferrox::kFieldPublic) << name;
    }
}

// The callbacks given to Static capture nothing, so they report through globals. Each test resets
// what it uses, since the values outlive a single test.
int g_Calls[3];
// One entry per call received: the listener's number, then the argument it was given.
std::vector<std::tuple<int, bool>> g_Left;

TEST(GameEvents, ListenersAreMulticastInOrderAndRemovedByTheSameObject) {
    g_Left.clear();
    auto e = GameEvents::New();
    // Nobody listens: the raise is skipped.
    Raise(e->OnAllianceLeft, true);
    auto first = OnBool::Static([](bool left) { g_Left.emplace_back(1, left); });
    auto second = OnBool::Static([](bool left) { g_Left.emplace_back(2, left); });
    // The result of Combine has to be assigned back to the field. The first call starts from an
    // empty field, the second appends to the list.
    e->OnAllianceLeft = ferrox::corlib::Combine(e->OnAllianceLeft, first);
    e->OnAllianceLeft = ferrox::corlib::Combine(e->OnAllianceLeft, second);
    Raise(e->OnAllianceLeft, true);  // left on their own
    Raise(e->OnAllianceLeft, false); // removed
    // Two raises with two listeners give four entries: both listeners hear true before either
    // hears false, and first runs ahead of second each time.
    const std::vector<std::tuple<int, bool>> both = {{1, true}, {2, true}, {1, false}, {2, false}};
    EXPECT_EQ(g_Left, both);
    e->OnAllianceLeft = ferrox::corlib::Remove(e->OnAllianceLeft, first);
    g_Left.clear();
    Raise(e->OnAllianceLeft, true);
    EXPECT_EQ(g_Left, (std::vector<std::tuple<int, bool>>{{2, true}}));
    e->OnAllianceLeft = ferrox::corlib::Remove(e->OnAllianceLeft, second);
    // Taking out the last listener leaves the field empty again, not holding an empty list, so the
    // raise below is skipped like the very first one.
    EXPECT_FALSE(e->OnAllianceLeft);
    g_Left.clear();
    Raise(e->OnAllianceLeft, true);
    EXPECT_TRUE(g_Left.empty());
}

// The counter sees only the added listener: the first Invoke brings it to 1, and after the removal
// the second Invoke leaves it at 1.
TEST(GameEvents, ListenerAddedToPresetEventRunsAfterTheDefault) {
    g_Calls[0] = 0;
    auto e = GameEvents::New();
    auto listener = None::Static([] { ++g_Calls[0]; });
    e->OnIntroShown = ferrox::corlib::Combine(e->OnIntroShown, listener);
    e->OnIntroShown->Invoke();
    EXPECT_EQ(g_Calls[0], 1);
    // A listener that removes itself (the start-up chain's one-shot) leaves the default.
    e->OnIntroShown = ferrox::corlib::Remove(e->OnIntroShown, listener);
    // An assertion that stops the test, because the next line calls through the field without a
    // check.
    ASSERT_TRUE(e->OnIntroShown);
    e->OnIntroShown->Invoke();
    EXPECT_EQ(g_Calls[0], 1);
}

// The starting values for feature, origin, room and code differ from the ones raised below, so an
// argument that never arrived would show.
GameFeature g_Feature = GameFeature::Other;
IAPOrigin g_Origin = IAPOrigin::GAME;
Game::Model::Chat::RoomType g_Room = Game::Model::Chat::RoomType::General;
Vornon::ErrorType g_ErrorType{};
std::int32_t g_Code = 0;

// The listeners are assigned rather than combined. None of these four events is in kPreset, so no
// default callback is lost.
TEST(GameEvents, EnumArgumentsArriveUnchanged) {
    auto e = GameEvents::New();
    e->OnFeatureStarted = OnFeature::Static([](GameFeature f) { g_Feature = f; });
    e->OnAddCurrencyButtonClicked = OnOrigin::Static([](IAPOrigin o) { g_Origin = o; });
    e->OnChatSent = OnRoom::Static([](Game::Model::Chat::RoomType r) { g_Room = r; });
    // The two text arguments are accepted but not compared; only the code and the error type are
    // recorded.
    e->OnIAPFail = OnIAPFailed::Static([](Text, Text, std::int32_t code, Vornon::ErrorType t) {
        g_Code = code;
        g_ErrorType = t;
    });
    Raise(e->OnFeatureStarted, GameFeature::IAP_Shop);
    Raise(e->OnAddCurrencyButtonClicked, IAPOrigin::STORE);
    Raise(e->OnChatSent, Game::Model::Chat::RoomType::AllianceNotifications);
    Raise(e->OnIAPFail, ferrox::NewString("pack"), ferrox::NewString("t1"), -1,
          Vornon::ErrorType::CGS_ERROR);
    EXPECT_EQ(g_Feature, GameFeature::IAP_Shop);
    // Pins the number behind IAP_Shop, so inserting or reordering enumerators ahead of it fails
    // here.
    EXPECT_EQ(static_cast<int>(g_Feature), 10);
    EXPECT_EQ(g_Origin, IAPOrigin::STORE);
    EXPECT_EQ(g_Room, Game::Model::Chat::RoomType::AllianceNotifications);
    EXPECT_EQ(g_Code, -1);
    EXPECT_EQ(g_ErrorType, Vornon::ErrorType::CGS_ERROR);
}

TEST(GameEvents, EnumerationsAreRegistered) {
    const ferrox::Class* feature = ferrox::ClassOf<GameFeature>();
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(feature->name, "GameFeature");
    EXPECT_EQ(feature->namespaze, "Vorn.Tarnwick.Services.Analytics");
    const ferrox::Class* origin = ferrox::ClassOf<IAPOrigin>();
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->name, "IAPOrigin");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Services::Analytics
