// The composer's graph on frames of scaled time: roots, delays, a child of two parents, chains,
// duplicates, repeated plays, stopping, nodes added while running and bad graphs.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimationComposer.h"

#include <functional>

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using State = UIAnimationComposerNodeState;

// Composers sit on objects of their own, while the players of all nodes sit on the shared object
// and write to one log.
class ComposerTest : public AnimationTest {
protected:
    // Each call adds a new player, so nodes never share one. A duration of 0 gives a node that
    // ends as soon as it starts.
    AnimationArray Players(float duration) {
        auto a = go->AddComponent<RecordingAnimation>();
        a->duration = duration;
        auto array = AnimationArray::New(1);
        array[0] = a;
        return array;
    }
    NodeIds Ids(std::initializer_list<const char*> names) {
        auto ids = NodeIds::New(static_cast<std::int32_t>(names.size()));
        std::int32_t i = 0;
        for (const char* n : names)
            ids[i++] = S(n);
        return ids;
    }
    ferrox::Ref<UIAnimationComposer> composer;
    void SetUp() override {
        AnimationTest::SetUp();
        auto holder = OndraEngine::GameObject::New(S("Composer").Get());
        composer = holder->AddComponent<UIAnimationComposer>();
        holders.push_back(holder);
    }
    void TearDown() override {
        // The composers go before the base class destroys the object that carries their players.
        for (auto& h : holders)
            OndraEngine::Object::DestroyImmediate(h.Get());
        AnimationTest::TearDown();
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> holders;
};

// A child may start only when both parents are complete, and a delay must be used up before a root
// starts.
TEST_F(ComposerTest, TwoRootsAndAChildStartByParentsAndDelays) {
    auto a = composer->AddNode(S("A"), Players(0.3f));
    auto b = composer->AddNode(S("B"), 0.5f, NodeIds(), Players(0.3f));
    auto c = composer->AddNode(S("C"), Ids({"A", "B"}), Players(0.3f));
    c->onNodeComplete = NodeCompleted::Static(
        [](ferrox::Ref<System::String> id) { Log().push_back("done " + Text(id)); });
    StepFrame(0.25);
    composer->Play();
    // Zero means not seen yet, which is why the frames are counted from 1.
    int aStart = 0, bStart = 0, cStart = 0, bothDone = 0;
    // The limit of 20 frames ends the test even if the graph never completes.
    for (int frame = 1; frame <= 20 && composer->get_isPlaying(); ++frame) {
        StepFrame(0.25);
        // Compared with >= because a node can pass through Playing within one frame and be seen
        // only in a later state.
        if (!aStart && a->state() >= State::Playing)
            aStart = frame;
        if (!bStart && b->state() >= State::Playing)
            bStart = frame;
        if (!cStart && c->state() >= State::Playing)
            cStart = frame;
        if (!bothDone && a->IsCompleted() && b->IsCompleted())
            bothDone = frame;
    }
    EXPECT_EQ(aStart, 1);
    // The delay of 0.5 is 0.25 after frame 1, exactly 0 after frame 2 and below 0 in frame 3,
    // where B starts.
    EXPECT_EQ(bStart, 3); // 0.5 s of scaled time: the frame reaching exactly 0 waits on
    // The child starts in the very frame in which the second parent is found complete, with no
    // idle frame between.
    EXPECT_EQ(cStart, bothDone);
    EXPECT_FALSE(composer->get_isPlaying());
    // The node reports its completion after its player has logged its own stop.
    EXPECT_EQ(Log().back(), "done C");
}

TEST_F(ComposerTest, ADuplicateIdKeepsTheFirstNodeAndNextNodesChain) {
    auto first = composer->AddNode(S("A"), 0.25f, NodeIds(), Players(0.1f));
    auto again = composer->AddNode(S("A"), 3.0f, NodeIds(), Players(0.1f));
    // Adding a known id returns the existing node, and the new delay of 3.0 is dropped.
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_FLOAT_EQ(again->delay, 0.25f);
    EXPECT_EQ(composer->nodes().size(), 1u);

    auto chain = go->AddComponent<UIAnimationComposer>();
    auto n1 = chain->AddNextNode(S("1"), Players(0.1f));
    auto n2 = chain->AddNextNode(S("2"), Players(0.1f));
    auto n3 = chain->AddNextNode(S("3"), Players(0.1f));
    ASSERT_EQ(n1->parentNodes->Count(), 1);
    // The parent list of the first chained node holds one empty entry; it is not an empty list.
    EXPECT_FALSE((*n1->parentNodes)[0]); // the first is a root
    EXPECT_EQ(ferrox::Ref<UIAnimationComposerNode>((*n3->parentNodes)[0]).Get(), n2.Get());
    // A parent id that is not found becomes an empty entry too, without an error.
    auto orphan = chain->AddNode(S("4"), S("not yet there"), Players(0.1f));
    EXPECT_FALSE((*orphan->parentNodes)[0]);
}

TEST_F(ComposerTest, AnEmptyNodeCompletesInTheUpdateThatStartsItAndARepeatedPlayStartsNothing) {
    auto node = composer->AddNode(S("empty"), Players(0.0f));
    StepFrame(0.25);
    composer->Play();
    StepFrame(0.25);
    EXPECT_TRUE(node->IsCompleted());
    EXPECT_FALSE(composer->get_isPlaying());
    // Emptied so that anything the second play logs would show; the node is still complete from
    // the first run.
    Log().clear();
    composer->Play();
    StepFrame(0.25);
    EXPECT_FALSE(composer->get_isPlaying());
    EXPECT_TRUE(Log().empty());
}

TEST_F(ComposerTest, NodesListedTwiceUnderOneIdAreAnError) {
    for (int i = 0; i < 2; ++i) {
        auto node = ferrox::New<UIAnimationComposerNode>();
        node->id = S("same");
        // Added straight to the list, past AddNode and its handling of duplicates, so the clash
        // appears only when nodes() is called.
        composer->nodesList->Add(node);
    }
    EXPECT_EQ(Raised([&] { composer->nodes(); }),
              "System.ArgumentException: An item with the same key has already been added.");
}

// The engine's frames always move the clock a little: the node's own update shows a still one.
TEST_F(ComposerTest, ANodeWithoutDelayWaitsForAnUpdateThatMovesTheClock) {
    auto node = composer->AddNode(S("A"), Players(0.3f));
    for (int i = 0; i < 3; ++i) {
        // With no delay the remaining time is exactly 0, and as with B's delay above, 0 is not
        // enough: it must fall below.
        node->Update(0.0f);
        EXPECT_EQ(node->state(), State::Delaying) << "update " << i;
    }
    EXPECT_TRUE(Log().empty());
    node->Update(0.25f);
    EXPECT_EQ(node->state(), State::Playing);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "play");
}

TEST_F(ComposerTest, StopEndsRunningPlayersAndKeepsNodeStatesUntilTheNextRun) {
    auto node = composer->AddNode(S("A"), Players(1.0f));
    StepFrame(0.25);
    composer->Play();
    StepFrame(0.25);
    ASSERT_EQ(node->state(), State::Playing);
    Log().clear();
    composer->Stop();
    EXPECT_EQ(Log(), (std::vector<std::string>{"1.00", "stop"})); // the player's end state
    EXPECT_FALSE(composer->get_isPlaying());
    EXPECT_EQ(node->state(), State::Playing);
    composer->Stop(); // nothing left to end
    // The second stop logs nothing, so the count stays at the two entries from the first.
    EXPECT_EQ(Log().size(), 2u);
    // The node enters the new run still marked Playing, but its player has already ended, so one
    // frame completes it.
    composer->Play();
    StepFrame(0.25);
    EXPECT_TRUE(node->IsCompleted());
    EXPECT_FALSE(composer->get_isPlaying());
    EXPECT_EQ(Log().size(), 2u); // completed without playing again
}

// A completion callback that extends the graph: the new node keeps the run going and starts in
// the next frame.
TEST_F(ComposerTest, ANodeAddedByACompletionCallbackKeepsTheRunGoing) {
    auto first = composer->AddNode(S("A"), Players(0.0f));
    // The composer is bound as the callback's target and arrives as its first argument, so the
    // lambda needs no capture.
    first->onNodeComplete =
        NodeCompleted::Bind(composer, [](UIAnimationComposer* c, ferrox::Ref<System::String> id) {
            Log().push_back("done " + Text(id));
            // An array of length 0: B has no players at all and completes in the frame that starts
            // it.
            auto array = AnimationArray::New(0);
            c->AddNextNode(S("B"), array)->onNodeComplete = NodeCompleted::Static(
                [](ferrox::Ref<System::String> done) { Log().push_back("done " + Text(done)); });
        });
    StepFrame(0.25);
    composer->Play();
    StepFrame(0.25);
    // B was added during this frame, yet A's message is still the last: the new node waits for the
    // next frame.
    EXPECT_EQ(Log().back(), "done A");
    ASSERT_EQ(composer->nodes().size(), 2u);
    EXPECT_TRUE(composer->get_isPlaying());
    StepFrame(0.25);
    EXPECT_EQ(Log().back(), "done B");
    EXPECT_FALSE(composer->get_isPlaying());
}

TEST_F(ComposerTest, AMissingPlayerOrIdIsAClearError) {
    // One slot that is never filled. AddNode accepts it, and the error comes only when the player
    // is needed, at stop or at the node's start.
    auto holes = AnimationArray::New(1); // an unset player
    struct Case {
        const char* what;
        std::function<void(UIAnimationComposer&)> run;
        const char* error;
    } const cases[] = {
        {"an unset player, at stop",
         [&](UIAnimationComposer& c) {
             c.AddNode(S("A"), holes);
             c.Stop();
         },
         "System.NullReferenceException"},
        {"an unset player, when its node plays",
         [&](UIAnimationComposer& c) { c.AddNode(S("A"), holes)->Update(0.25f); },
         "System.NullReferenceException"},
        {"a node without id",
         [](UIAnimationComposer& c) { c.AddNode(nullptr, AnimationArray::New(0)); },
         "System.ArgumentNullException"},
        {"a laid-out node without id",
         [](UIAnimationComposer& c) {
             c.nodesList->Add(ferrox::New<UIAnimationComposerNode>());
             c.nodes();
         },
         "System.ArgumentNullException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto holder = OndraEngine::GameObject::New(S("Bad").Get());
        // Recorded before the failing call, so TearDown destroys the object whatever the case
        // raises.
        holders.push_back(holder);
        auto bad = holder->AddComponent<UIAnimationComposer>();
        // rfind with position 0 tests for a prefix: the exception type must match, and the message
        // after it is left open.
        EXPECT_EQ(Raised([&] { c.run(*bad); }).rfind(c.error, 0), 0u);
    }
}

} // namespace
} // namespace AnimationTests
