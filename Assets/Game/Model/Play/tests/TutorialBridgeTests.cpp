// The tutorial bridge over real play rules (their exclusions are the request source) and alliance
// rules: each request kind reaches its UI command or order, the text box anchor is looked up by
// name, and the sticky alliance requests are answered on the digests' events.
#include "AllianceTestSupport.h"
#include "FakeEngineDevice.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Play/QualityManager.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "engine-api/Behaviours/BehavioursRegistration.h"
#include "engine-api/Objects/ObjectsRegistration.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {

using Model::Alliances::Tests::AllianceWorld;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;
namespace Ex = ::Vorn::Tarnwick::Game::Model::Tutorial::Exclusions;
using Model::Rules::DialogAgent;
using Model::Tutorial::Enums::TutorialStep;
using Model::Tutorial::Enums::UIElement;

// Records every UI command and order the bridge gives.
class Recorder final : public System::Object, public NullPlayOrdersMembers {
    FERROX_CLASS(Recorder, System::Object)
public:
    Recorder() = default;
    // One entry per call in order of arrival: the command's name, then a colon and its arguments
    // parted by bars if it has any. Comparing the whole list checks order and count together.
    std::vector<std::string> calls;
    // One entry per text box, empty anchors included, so the index matches the order of the
    // textbox entries in calls.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> anchors;
    // One entry per war callback, started or ended, also when the information is null.
    std::vector<ferrox::ObjectRef> warInfos;

    void Dialog(ferrox::StringRef label, ferrox::StringRef text, DialogAgent agent, bool isBlock,
                ferrox::Ref<System::Action<>> onClose) {
        // The agent is written as its number, and the callback only as present or not, since it is
        // never invoked here. A blocking dialog with agent 1 and a callback ends in
        // |1|block|close.
        calls.push_back("dialog:" + U(label) + "|" + U(text) + "|" +
                        std::to_string(static_cast<int>(agent)) + "|" +
                        (isBlock ? "block" : "free") + "|" + (onClose ? "close" : "none"));
    }
    void Arrow(UIElement element, ferrox::StringRef id) {
        calls.push_back("arrow:" + std::to_string(static_cast<int>(element)) + "|" + U(id));
    }
    void Blink(UIElement element, ferrox::StringRef id) {
        calls.push_back("blink:" + std::to_string(static_cast<int>(element)) + "|" + U(id));
    }
    void Textbox(ferrox::StringRef text, ferrox::Ref<OndraEngine::GameObject> anchor) {
        // The anchor is an object and is kept apart, so that the tests can compare its identity
        // rather than a text.
        calls.push_back("textbox:" + U(text));
        anchors.push_back(anchor);
    }
    void Hide() { calls.push_back("hide"); }
    void Nickname() { calls.push_back("nickname"); }
    void Synced() { calls.push_back("synced"); }
    void WarStarted(ferrox::ObjectRef info) {
        // Called by the sticky request and not by the bridge directly; the information is stored
        // unread so that a test can see exactly what was handed over.
        calls.push_back("war-started");
        warInfos.push_back(info);
    }
    void WarEnded(ferrox::ObjectRef info) {
        calls.push_back("war-ended");
        warInfos.push_back(info);
    }
    // The one order the bridge gives. The other members of the orders interface come from
    // NullPlayOrdersMembers.
    void SetNextTutorialStep(TutorialStep step) override {
        calls.push_back("step:" + std::to_string(static_cast<int>(step)));
    }
};
FERROX_DESCRIBE(Recorder) {
    // The bridge finds the orders by a C++ cast, which the base class above satisfies; this states
    // the same interface in the runtime's description of the class.
    builder.AddInterface(ferrox::ClassOf<IPlayOrders>());
}

// The player's alliance digest over real alliance rules, and the war digest: both keep their
// handlers so the test raises the events.
class FakeDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(FakeDigest, System::Object)
public:
    FakeDigest() = default;
    // Set by the test. Null plays the player without an alliance, for whom the bridge must answer
    // nothing.
    ferrox::Ref<Services::AllianceInfo> info;
    // A list and not a single handler, so that a test can check how many times the bridge
    // subscribed.
    std::vector<ferrox::Ref<System::Action<>>> summaryHandlers;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        summaryHandlers.push_back(h);
    }
    // Removal does nothing, which is enough because the bridge never unsubscribes.
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return false; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return false; }
};
FERROX_DESCRIBE(FakeDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

// War information as the tutorial's requests receive it: nothing in it is read here.
class FakeWarInfo final : public System::Object, public Model::Warfare::IWarfareInfo {
    FERROX_CLASS(FakeWarInfo, System::Object)
public:
    FakeWarInfo() = default;
    ferrox::Ref<Model::Warfare::WarState> GetWarState() override { return {}; }
    // The bridge does not ask this: whether there is a war is taken from the alliance information,
    // so this answer has no influence on the tests.
    bool InWar() override { return true; }
    ferrox::StringRef GetOpponentId() override { return {}; }
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> GetAllianceInfo() override { return {}; }
    ferrox::Ref<Model::Alliances::Rules::AllianceRules> GetOpponentAllianceInfo() override {
        return {};
    }
    ::Vorn::ClientKit::Reference::StringList GetStructureIds(bool, bool) override { return {}; }
    ferrox::Ref<Model::Warfare::StructureInfo> GetStructureInfo(bool, ferrox::StringRef) override {
        return {};
    }
    ::Vorn::ClientKit::Reference::StringList GetSoldierIds(bool, ferrox::StringRef) override {
        return {};
    }
    ferrox::Ref<Model::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef,
                                                        ferrox::StringRef) override {
        return {};
    }
    ferrox::Ref<Model::Warfare::SoldierInfo> GetSoldier(bool, ferrox::StringRef) override {
        return {};
    }
    std::int32_t GetAWPoints(bool) override { return 0; }
    std::int32_t GetKeycardsLeft(bool) override { return 0; }
    std::pair<Model::Warfare::PlayerClassRefHandle, bool>
    GetTargetSoldierVisiblePlayerClass(Model::Warfare::SoldierInfo*,
                                       Model::Warfare::SoldierInfo*) override {
        return {};
    }
    Model::Warfare::PlayerClassRefHandle GetOurSoldierPlayerClass(ferrox::StringRef) override {
        return {};
    }
};
FERROX_DESCRIBE(FakeWarInfo) {
    builder.AddInterface(ferrox::ClassOf<Model::Warfare::IWarfareInfo>());
}

// Only the war-state subscription and GetInfo do real work here. The remaining members exist
// because the interface demands them, and they answer empty, false or nothing.
class FakeWarDigest final : public System::Object, public Operators::IWarfareDigest {
    FERROX_CLASS(FakeWarDigest, System::Object)
public:
    FakeWarDigest() = default;
    std::vector<ferrox::Ref<System::Action<>>> warHandlers;
    // Null until a test sets it, which lets the same digest show both the case without war
    // information and the case with it.
    ferrox::Ref<FakeWarInfo> info;
    void add_OnWarStateChanged(ferrox::Ref<System::Action<>> h) override {
        warHandlers.push_back(h);
    }
    void remove_OnWarStateChanged(ferrox::Ref<System::Action<>>) override {}
    // The rest of the war digest: nothing the tutorial uses.
    using Event = ferrox::Ref<Operators::WarDigestEvent>;
    void add_OnSyncStarted(Event) override {}
    void remove_OnSyncStarted(Event) override {}
    void add_OnSyncStopped(Event) override {}
    void remove_OnSyncStopped(Event) override {}
    void add_OnBastionChanged(Event) override {}
    void remove_OnBastionChanged(Event) override {}
    void add_OnAllianceChanged(Event) override {}
    void remove_OnAllianceChanged(Event) override {}
    void add_OnNotificationCreated(ferrox::Ref<Operators::NotificationCreated>) override {}
    void remove_OnNotificationCreated(ferrox::Ref<Operators::NotificationCreated>) override {}
    void add_OnPacketHitsStarted(Event) override {}
    void remove_OnPacketHitsStarted(Event) override {}
    void
    add_OnPacketHitsResponseReceived(ferrox::Ref<Operators::PacketHitsResponseReceived>) override {}
    void remove_OnPacketHitsResponseReceived(
        ferrox::Ref<Operators::PacketHitsResponseReceived>) override {}
    void add_OnOpponentDigestSynced(Event) override {}
    void remove_OnOpponentDigestSynced(Event) override {}
    ferrox::Ref<System::Object> StartWarfareWatch() override { return {}; }
    void StopWarfareWatch() override {}
    ferrox::Ref<Operators::WarDigestTypes::HitSoldierResult>
    HitSoldier(bool, ferrox::StringRef, Operators::WarDigestTypes::ClassPowerRef) override {
        return {};
    }
    // Gives a bare pointer while info keeps the object alive. FakeWarInfo is both a System::Object
    // and an IWarfareInfo, so the bridge can cast this pointer back to an object.
    Operators::WarDigestTypes::IWarfareInfo* GetInfo() override { return info.Get(); }
    // Left empty: the bridge gets the alliance digest from its own factory and not through the war
    // digest.
    ferrox::Ref<System::Object> GetPlayerAllianceDigest() override { return {}; }
    ferrox::Ref<System::Object> GetOpponentAllianceDigest() override { return {}; }
    std::optional<System::TimeSpan> GetTimeTillNextWarStateCheck() override { return {}; }
    bool isSyncingWarState() override { return false; }
    bool HasValidBastion(bool) override { return false; }
};
FERROX_DESCRIBE(FakeWarDigest) {
    builder.AddInterface(ferrox::ClassOf<Operators::IWarfareDigest>());
}

namespace {

class TutorialBridgeTest : public Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, before any runtime object is created below.
        RulesTest::SetUp();
        world = std::make_unique<AllianceWorld>();
        recorder = ferrox::New<Recorder>();
        digest = ferrox::New<FakeDigest>();
        // The digest shares the world's alliance, so a war put into the world by a test is what
        // the bridge reads at the next event.
        digest->info = world->alliance;
        warDigest = ferrox::New<FakeWarDigest>();
        // Both factories return the same digest at every call. The handlers are thus stored in the
        // very object the test raises events on, and later reads see what the test has changed
        // there.
        auto allianceFactory = DigestFactory::Bind(
            digest, [](FakeDigest* d) { return ferrox::Ref<System::Object>(d); });
        auto warFactory = DigestFactory::Bind(
            warDigest, [](FakeWarDigest* d) { return ferrox::Ref<System::Object>(d); });
        // The player's rules are passed twice, as the play information and as the source of
        // requests, so adding an exclusion to the rules is enough to drive the bridge. The
        // recorder stands behind the orders and every UI command, which gives a single call list
        // across all of them.
        tutorial = Tutorial::New(world->player.rules, world->player.rules, recorder,
                                 allianceFactory, warFactory,
                                 ShowTutorialDialogCommand::Create<&Recorder::Dialog>(recorder),
                                 ShowTutorialArrowCommand::Create<&Recorder::Arrow>(recorder),
                                 ShowTutorialBlinkCommand::Create<&Recorder::Blink>(recorder),
                                 ShowTutorialTextboxCommand::Create<&Recorder::Textbox>(recorder),
                                 HideTutorialTextboxCommand::Create<&Recorder::Hide>(recorder),
                                 System::Action<>::Create<&Recorder::Nickname>(recorder));
    }
    void TearDown() override {
        // The fixture gives up the tutorial before the world whose rules it follows.
        tutorial = nullptr;
        world.reset();
    }
    Model::Rules::PlayRules& Rules() { return *world->player.rules; }

    std::unique_ptr<AllianceWorld> world;
    ferrox::Ref<Recorder> recorder;
    ferrox::Ref<FakeDigest> digest;
    ferrox::Ref<FakeWarDigest> warDigest;
    ferrox::Ref<Tutorial> tutorial;
};

// Adding an exclusion reaches the bridge before AddExclusion returns, so the calls can be compared
// without waiting or pumping anything.
TEST_F(TutorialBridgeTest, EachRequestKindReachesItsCommandOrOrder) {
    // The double must be installed before the text box requests are added, since the anchor is
    // looked up while the request is being handled.
    Testing::FakeEngineDevice device;
    auto anchor = ferrox::New<OndraEngine::GameObject>();
    // The only object in the scene, so any other name gives an empty anchor.
    device.sceneObjects["HomeAnchor"] = anchor;

    // The close callback is an empty function: it is there to be non-null, which the recorder
    // shows as close.
    Rules().AddExclusion(Ex::UI_ShowDialog::Create(S("Agent M"), S("Welcome"), DialogAgent::M, true,
                                                   System::Action<>::Static([] {})));
    Rules().AddExclusion(Ex::UI_ShowArrow::Create(UIElement::HomeButton, S("a1")));
    Rules().AddExclusion(Ex::UI_ShowBlink::Create(UIElement::MainBar, S("b1")));
    Rules().AddExclusion(Ex::UI_ShowTextbox::Create(S("Look here"), S("HomeAnchor")));
    // Three text boxes for three paths: a name that is found, a name that is not, and no name at
    // all. Each of them must still show its text.
    Rules().AddExclusion(Ex::UI_ShowTextbox::Create(S("Nowhere"), S("NoSuchObject")));
    Rules().AddExclusion(Ex::UI_ShowTextbox::Create(S("No name"), nullptr));
    Rules().AddExclusion(ferrox::New<Ex::UI_HideTextbox>());
    Rules().AddExclusion(ferrox::New<Ex::UI_ShowChangeNickname>());
    Rules().AddExclusion(Ex::Game_NextTutorialStep::Create(TutorialStep::NavigateToPve));
    // A kind the bridge has no branch for. It must leave no entry, so the list below ends with the
    // step.
    Rules().AddExclusion(ferrox::New<Ex::UI_HideChat>()); // no action

    // Ten requests were added and nine entries are expected, in the order of adding.
    const std::vector<std::string> expected = {
        "dialog:Agent M|Welcome|1|block|close",
        "arrow:" + std::to_string(static_cast<int>(UIElement::HomeButton)) + "|a1",
        "blink:" + std::to_string(static_cast<int>(UIElement::MainBar)) + "|b1",
        "textbox:Look here",
        "textbox:Nowhere",
        "textbox:No name",
        "hide",
        "nickname",
        "step:" + std::to_string(static_cast<int>(TutorialStep::NavigateToPve)),
    };
    EXPECT_EQ(recorder->calls, expected);
    // Asserted and not merely expected, because the lines below index into the list.
    ASSERT_EQ(recorder->anchors.size(), 3u);
    EXPECT_EQ(recorder->anchors[0].Get(), anchor.Get());
    EXPECT_FALSE(recorder->anchors[1]);
    EXPECT_FALSE(recorder->anchors[2]);
    // The scene is searched by name; a request without a name searches nothing.
    EXPECT_EQ(device.findCalls, (std::vector<std::string>{"HomeAnchor", "NoSuchObject"}));
}

TEST_F(TutorialBridgeTest, StickyRequestsAnswerTheAllianceEvents) {
    // Creating the tutorial does not follow the digests; without this call both handler lists
    // would stay empty.
    tutorial->OnAllianceInfoRecieved();
    // Exactly one handler each, and asserted because the events are raised below by invoking
    // element 0.
    ASSERT_EQ(digest->summaryHandlers.size(), 1u);
    ASSERT_EQ(warDigest->warHandlers.size(), 1u);

    // No pending request: nothing happens.
    digest->summaryHandlers[0]->Invoke();
    // The alliance is present but no sticky request is stored, so the event goes through the
    // bridge without a callback.
    warDigest->warHandlers[0]->Invoke();
    EXPECT_TRUE(recorder->calls.empty());

    // These are added after the subscription, which shows that the bridge looks for them when the
    // event comes. The same event is answered differently below depending on the war state alone.
    Rules().AddStickyExclusion(Ex::Sticky_OnAllianceSummarySynced::Create(
        System::Action<>::Create<&Recorder::Synced>(recorder)));
    Rules().AddStickyExclusion(Ex::Sticky_OnAllianceWarStarted::Create(
        System::Action<ferrox::ObjectRef>::Create<&Recorder::WarStarted>(recorder)));
    Rules().AddStickyExclusion(Ex::Sticky_OnAllianceWarEnded::Create(
        System::Action<ferrox::ObjectRef>::Create<&Recorder::WarEnded>(recorder)));

    digest->summaryHandlers[0]->Invoke();
    // The world has no current war yet, so the bridge takes the ended branch although no war was
    // started before.
    warDigest->warHandlers[0]->Invoke(); // not at war: ended
    // A current war whose result is still pending is what makes the alliance count as at war. Only
    // the world is changed; the digest and its handler stay the same.
    world->A().currentWar = ferrox::New<Model::Warfare::WarState>();
    world->A().currentWar->warResult = Model::Warfare::AllianceWarResult::Pending;
    warDigest->warHandlers[0]->Invoke(); // at war: started
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"synced", "war-ended", "war-started"}));
    // The ended and the started callback each stored one entry. The summary callback takes no
    // argument and adds none.
    ASSERT_EQ(recorder->warInfos.size(), 2u);
    // The callbacks get the digest's war information (what the tutorial's bastion queries read),
    // none while the digest has none.
    EXPECT_EQ(recorder->warInfos[0].Get(), nullptr);
    // From here the war digest has information to give; the tutorial is not told, as it asks for
    // the digest anew at each event.
    warDigest->info = ferrox::New<FakeWarInfo>();
    // The started request has been answered once already and is answered again, so answering does
    // not use a sticky request up.
    warDigest->warHandlers[0]->Invoke(); // at war again, now with information
    ASSERT_EQ(recorder->warInfos.size(), 3u);
    // Both sides are compared as System::Object, which shows that the callback received the
    // information object itself and not the digest holding it.
    EXPECT_EQ(recorder->warInfos[2].Get(), static_cast<System::Object*>(warDigest->info.Get()));
    // The receiver can get from the plain object back to the war interface, as a callback that
    // reads the information has to.
    EXPECT_NE(dynamic_cast<Model::Warfare::IWarfareInfo*>(recorder->warInfos[2].Get()), nullptr);

    // Without alliance information nothing is answered.
    digest->info = nullptr;
    // The war and the sticky requests are all still there; only the alliance information is
    // missing, and that alone makes the bridge return early.
    warDigest->warHandlers[0]->Invoke();
    // The count stays at four: synced, war-ended and war-started twice.
    EXPECT_EQ(recorder->calls.size(), 4u);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests

void RegisterPlayTestClasses(ferrox::Image& image) {
    using namespace Vorn::Tarnwick::Game;
    // The engine classes the behaviour and the text box anchor need.
    OndraEngine::RegisterEngineValueTypes(image);
    // The engine's classes come before the game's, because QualityManager derives from an engine
    // behaviour.
    OndraEngine::RegisterObjectClasses(image);
    OndraEngine::RegisterBehaviourClasses(image);
    Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Model::Mailing::RegisterMailClasses(image);
    Play::RegisterQualityClasses(image);
    Play::RegisterValidationTextClasses(image);
    // This also registers the play orders interface, which the Recorder registered on the next
    // line names in its description.
    Play::RegisterTutorialBridgeClasses(image);
    ferrox::RegisterClass<Play::Tests::Recorder>(image, "Vorn.Tarnwick.Game.Play.Tests");
    // The two war interfaces are registered ahead of the fakes below that declare them.
    ferrox::RegisterInterface<Operators::IWarfareDigest>(image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterInterface<Model::Warfare::IWarfareInfo>(image,
                                                            "Vorn.Tarnwick.Game.Model.Warfare");
    ferrox::RegisterClass<Play::Tests::FakeDigest>(image, "Vorn.Tarnwick.Game.Play.Tests");
    ferrox::RegisterClass<Play::Tests::FakeWarDigest>(image, "Vorn.Tarnwick.Game.Play.Tests");
    ferrox::RegisterClass<Play::Tests::FakeWarInfo>(image, "Vorn.Tarnwick.Game.Play.Tests");
}
