// The active-boss and join entries of the boss screen over real digests, the real lobby and the
// play rules: the creator's name by scope, the taps by status, the reloads, the end of the
// entry's requests.
#include "BossHostSupport.h"
#include "BossTestSupport.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "UI/Screens/Boss/BossRunningItems.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests {

// An alliance cache that counts the summary asks; it knows `info` (none at first).
class SilentAlliance final : public System::Object, public Services::IAllianceDigest {
    FERROX_CLASS(SilentAlliance, System::Object)
public:
    SilentAlliance() = default;
    int asks = 0;
    // The combined handlers of the subscribers. It is null before the first subscription and again
    // once the last handler is removed, which is what the tests read as "unsubscribed".
    ferrox::Ref<System::Action<>> synced;
    // One request object serves all calls of RequestSummary, so a test can read its status after
    // the entry that asked for it has been destroyed.
    ferrox::Ref<Op> request = ferrox::New<Op>();
    ferrox::Ref<Services::AllianceInfo> info;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        // Combine returns the joined delegate instead of changing its argument, so the result has
        // to be stored back. The same holds for Remove below.
        synced = ferrox::corlib::Combine(synced, h);
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        synced = ferrox::corlib::Remove(synced, h);
    }
    ferrox::Ref<System::Object> RequestSummary() override {
        ++asks;
        return request;
    }
};
FERROX_DESCRIBE(SilentAlliance) {}

// Kept out of the anonymous namespace so that another source file can call it.
void RegisterBossRunningItemTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SilentAlliance>(image, "BossTests");
}

namespace {

using Tarnwick::Game::Model::Rules::Tests::EnsureRuntime;
using Status = Services::BossTypes::InfusionStatus;

class BossRunningItemTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

// Counters for the two callbacks an entry takes. Fight counts the openings of the fight; Other is
// whatever the second callback means for the entry: the reward for an active boss, the failed join
// for a join entry.
struct Taps {
    ferrox::Ref<ScreenCounter> fight = ferrox::New<ScreenCounter>();
    ferrox::Ref<ScreenCounter> other = ferrox::New<ScreenCounter>();
    ferrox::Ref<System::Action<>> Fight() {
        return System::Action<>::Bind(fight, [](ScreenCounter* c) { ++c->taken; });
    }
    ferrox::Ref<System::Action<>> Other() {
        return System::Action<>::Bind(other, [](ScreenCounter* c) { ++c->taken; });
    }
};

// Wraps the cache in the factory the entries expect. The lambda ignores the string it gets and
// returns the same cache each time. The outer Ref takes hold of the delegate before the temporary
// that Bind returned is released at the end of the expression.
ferrox::Ref<System::Object> Factory(const ferrox::Ref<SilentAlliance>& alliance) {
    return ferrox::Ref<System::Object>(
        Services::AllianceDigestFactory::Bind(alliance, [](SilentAlliance* a, ferrox::StringRef) {
            return ferrox::Ref<System::Object>(a);
        }).Get());
}

TEST_F(BossRunningItemTest, TheCreatorIsThePlayerTheAllianceOrTheNicknameTheBackendGives) {
    BossScene scene;
    auto lobby = scene.Lobby();
    auto alliance = ferrox::New<SilentAlliance>();
    Taps taps;
    // The creator is "creator" in each call, so the differences in the shown name come from the
    // scope alone.
    auto item = [&](SI::InfusionScope scope) {
        auto digest = scene.Digest(scene.Info(scope, "boss", scene.Now(), -1, "creator"));
        return BossItemViewModel::New(digest, lobby, Factory(alliance), scene.requests,
                                      taps.Fight(), taps.Other(), scene.events, scene.world.rules,
                                      nullptr);
    };
    EXPECT_EQ(U(item(SI::InfusionScope::Personal)->creatorName()->get_value()), "Me");
    EXPECT_TRUE(scene.requests->asks.empty());

    auto shared = item(SI::InfusionScope::Alliance);
    EXPECT_EQ(U(shared->creatorName()->get_value()), "");
    EXPECT_EQ(alliance->asks, 1);
    // Fatal, because the next line invokes it: a null here means the entry did not subscribe.
    ASSERT_TRUE(alliance->synced);
    alliance->synced->Invoke(); // an alliance the cache does not know keeps the name empty
    EXPECT_EQ(U(shared->ReadCreatorName()), "");
    shared->Destroy();
    EXPECT_FALSE(alliance->synced) << "unsubscribed at the end";
    EXPECT_EQ(alliance->request->status, OperationStatus::Finalized) << "its request ended";

    auto open = item(SI::InfusionScope::Public);
    // Neither the personal nor the alliance entry asked for a player, so the public one's request
    // is the first, at index 0.
    ASSERT_EQ(scene.requests->asks.size(), 1u);
    EXPECT_EQ(scene.requests->asks[0].players, (std::vector<std::string>{"creator"}));
    EXPECT_EQ(scene.requests->asks[0].keys, (std::vector<std::string>{"nickname"}));
    // The answer is nested: player id, then attribute key, then the value as an object. The keys
    // have to match the "creator" and "nickname" of the request checked above.
    auto answer = Q::PlayersAttributes::New();
    auto values = Q::AttributeDictionary::New();
    values->Add(S("nickname"), ferrox::ObjectRef(S("[ff0000]Rival").Get()));
    answer->Add(S("creator"), values);
    scene.requests->asks[0].onResponse->Invoke(answer);
    EXPECT_EQ(U(open->ReadCreatorName()), "[ff0000]Rival") << "raw: the view escapes it";
    // An answer without the nickname keeps it.
    scene.requests->asks[0].onResponse->Invoke(Q::PlayersAttributes::New());
    EXPECT_EQ(U(open->ReadCreatorName()), "[ff0000]Rival");
}

// An alliance boss names the alliance once its summary arrives, and shows it on the next tick
// without a signal; the join entry does the same.
TEST_F(BossRunningItemTest, AnAllianceBossShowsTheAlliancesDisplayNameOnceItsSummaryArrives) {
    BossScene scene;
    auto lobby = scene.Lobby();
    // A real alliance model, renamed here, so the text expected below comes through the alliance's
    // own data and not from a string set on the entry.
    Tarnwick::Game::Model::Alliances::Tests::AllianceWorld guild;
    guild.alliance->ChangeSummary(S("Night Owls"), nullptr, nullptr);
    auto timer = ferrox::New<SteppedTimer>();
    // Both kinds of entry go through the same steps. The cache is new in each round, so it starts
    // without handlers and without an alliance.
    for (bool join : {false, true}) {
        SCOPED_TRACE(join ? "join" : "active");
        auto alliance = ferrox::New<SilentAlliance>();
        auto digest = scene.Digest(
            scene.Info(SI::InfusionScope::Alliance, "boss", scene.Now(), -1, "creator"));
        ferrox::Ref<BossRunningItemViewModel> vm;
        if (join)
            vm = BossJoinItemViewModel::New(digest, lobby, Factory(alliance), scene.requests,
                                            nullptr, nullptr, scene.world.rules, timer);
        else
            vm = BossItemViewModel::New(digest, lobby, Factory(alliance), scene.requests, nullptr,
                                        nullptr, scene.events, scene.world.rules, timer);
        // The property is fetched once and read before and after. The first read caches the empty
        // name, so the later one shows that the timer's step refreshes the cached value.
        auto shown = vm->creatorName();
        EXPECT_EQ(U(shown->get_value()), "");
        // Set before the handlers run, so an entry that reads the cache from its handler finds the
        // alliance. Without it the name would stay empty, as in the test above.
        alliance->info = guild.alliance;
        alliance->synced->Invoke();
        timer->Step();
        EXPECT_EQ(U(shown->get_value()), "Night Owls");
        EXPECT_TRUE(scene.requests->asks.empty()) << "no player is asked for";
        vm->Destroy();
    }
}

// Destroying an entry while the creator's nickname is still asked for ends that request.
TEST_F(BossRunningItemTest, DestroyingAnEntryEndsTheNicknameRequestStillRunning) {
    BossScene scene;
    auto lobby = scene.Lobby();
    for (bool join : {false, true}) {
        SCOPED_TRACE(join ? "join" : "active");
        auto digest =
            scene.Digest(scene.Info(SI::InfusionScope::Public, "boss", scene.Now(), -1, "x"));
        ferrox::Ref<BossRunningItemViewModel> vm;
        if (join)
            vm = BossJoinItemViewModel::New(digest, lobby, nullptr, scene.requests, nullptr,
                                            nullptr, scene.world.rules, nullptr);
        else
            vm = BossItemViewModel::New(digest, lobby, nullptr, scene.requests, nullptr, nullptr,
                                        scene.events, scene.world.rules, nullptr);
        ASSERT_FALSE(scene.requests->asks.empty());
        // The asks pile up over both rounds, so back() is the one of the entry just made. The
        // reference is taken before Destroy so that the status can still be read afterwards.
        auto request = scene.requests->asks.back().request;
        ASSERT_TRUE(request);
        // Pins the state before the entry goes away: only a request that was still executing shows
        // that Destroy is what finalized it.
        EXPECT_EQ(request->status, OperationStatus::Executing);
        vm->Destroy();
        EXPECT_EQ(request->status, OperationStatus::Finalized);
    }
}

TEST_F(BossRunningItemTest, ATapOpensTheFightOfARunningBossAndTheRewardOfABeatenOne) {
    BossScene scene;
    auto lobby = scene.Lobby();
    const std::int64_t now = scene.Now();
    // Times are in milliseconds and -1 means not set. Started 1 s ago the boss is active, started
    // 4,000 s ago it is spoiled; beaten 1 s ago it still has its reward, beaten 27.5 hours ago it
    // is due for removal. The last two numbers are the expected taps on fight and reward, and both
    // are 0 once the boss is spoiled or to be removed.
    struct Case {
        std::int64_t started, beaten;
        Status status;
        int fights, rewards;
    } cases[] = {{now - 1000, -1, Status::Active, 1, 0},
                 {-1, now - 1000, Status::Beaten, 0, 1},
                 {now - 4000'000, -1, Status::Spoiled, 0, 0},
                 {-1, now - 99'000'000, Status::ToBeRemoved, 0, 0}};
    for (const Case& c : cases) {
        // New counters for each case, so the expected numbers are those of a single tap.
        Taps taps;
        auto digest =
            scene.Digest(scene.Info(SI::InfusionScope::Personal, "boss", c.started, c.beaten));
        auto vm = BossItemViewModel::New(digest, lobby, nullptr, scene.requests, taps.Fight(),
                                         taps.Other(), scene.events, scene.world.rules, nullptr);
        // Fatal, so that the tap is judged only when the times have led to the status the case is
        // about.
        ASSERT_EQ(vm->ReadStatus(), c.status);
        vm->Click();
        EXPECT_EQ(taps.fight->taken, c.fights);
        EXPECT_EQ(taps.other->taken, c.rewards);
    }
}

TEST_F(BossRunningItemTest, AGoneBossReportsItsTimeoutAndReloadsTheActiveBosses) {
    BossScene scene;
    auto lobby = scene.Lobby();
    // The beaten time lies 99,000,000 ms back, the same age that gives ToBeRemoved in the test
    // above.
    auto info = scene.Info(SI::InfusionScope::Personal, "boss", -1, scene.Now() - 99'000'000);
    scene.world.rules->AddInfusionStateToActiveList(info->state);
    auto timeouts = ferrox::New<ScreenCounter>();
    // Adds 1 for a call with a state and 100 for a call with null. A total of 1 therefore means
    // exactly one report with a real state; two reports would give 2 and a null one at least 100.
    scene.events->OnBossTimeout = Services::Analytics::GameEventTypes::OnInfusionState::Bind(
        timeouts,
        [](ScreenCounter* c, ferrox::Ref<SI::InfusionState> s) { c->taken += s ? 1 : 100; });
    auto vm = BossItemViewModel::New(scene.Digest(info), lobby, nullptr, scene.requests, nullptr,
                                     nullptr, scene.events, scene.world.rules, nullptr);
    // Called directly, as the entry was made without a timer that could bring it about.
    vm->OnSpoiled();
    EXPECT_EQ(timeouts->taken, 1);
    EXPECT_EQ(scene.journal->Count("FetchActiveBossesOrder"), 1u);
}

TEST_F(BossRunningItemTest, AFailedJoinReportsAndReloadsTheJoinList) {
    BossScene scene;
    auto lobby = scene.Lobby();
    Taps taps;
    auto digest = scene.Digest(scene.Info(SI::InfusionScope::Public, "boss", scene.Now(), -1, "x"));
    auto vm = BossJoinItemViewModel::New(digest, lobby, nullptr, scene.requests, taps.Fight(),
                                         taps.Other(), scene.world.rules, nullptr);
    vm->Click();
    auto joins = scene.journal->Of("JoinInfusionOrder");
    ASSERT_EQ(joins.size(), 1u);
    // The response leaves wasJoined unset, so this is a refusal: the second callback runs, the
    // fight stays closed and the join list is asked for once.
    joins[0]->onResponse->Invoke(ferrox::New<MI::JoinInfusionOrderResponse>());
    EXPECT_EQ(taps.other->taken, 1);
    EXPECT_EQ(taps.fight->taken, 0);
    EXPECT_EQ(scene.journal->Count("FindBossOrder"), 1u);

    // The same entry can be tapped again after a refusal and sends a second order, found at index
    // 1.
    vm->Click();
    auto joined = ferrox::New<MI::JoinInfusionOrderResponse>();
    joined->wasJoined = true;
    scene.journal->Of("JoinInfusionOrder")[1]->onResponse->Invoke(joined);
    EXPECT_EQ(taps.fight->taken, 1);
    // Still 1, from the refusal: a successful join opens the fight without reloading the list.
    EXPECT_EQ(scene.journal->Count("FindBossOrder"), 1u);
    // A join entry whose boss is gone reloads the join list, where the active entry above reloads
    // the active bosses. This raises the count from 1 to 2.
    vm->OnSpoiled();
    EXPECT_EQ(scene.journal->Count("FindBossOrder"), 2u);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Boss::Tests
