// The composer's graph on frames of scaled time: roots, delays, a child of two parents, chains,
// duplicates and repeated plays.
#include "AnimationTestSupport.h"
#include "UI/Animation/UIAnimationComposer.h"

namespace AnimationTests {
namespace {

using namespace Vorn::UIAnimation;
using State = UIAnimationComposerNodeState;

class ComposerTest : public AnimationTest {
protected:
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
        for (auto& h : holders)
            OndraEngine::Object::DestroyImmediate(h.Get());
        AnimationTest::TearDown();
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> holders;
};

TEST_F(ComposerTest, TwoRootsAndAChildStartByParentsAndDelays) {
    auto a = composer->AddNode(S("A"), Players(0.3f));
    auto b = composer->AddNode(S("B"), 0.5f, NodeIds(), Players(0.3f));
    auto c = composer->AddNode(S("C"), Ids({"A", "B"}), Players(0.3f));
    c->onNodeComplete = NodeCompleted::Static(
        [](ferrox::Ref<System::String> id) { Log().push_back("done " + Text(id)); });
    StepFrame(0.25);
    composer->Play();
    int aStart = 0, bStart = 0, cStart = 0, bothDone = 0;
    for (int frame = 1; frame <= 20 && composer->get_isPlaying(); ++frame) {
        StepFrame(0.25);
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
    EXPECT_EQ(bStart, 3); // 0.5 s of scaled time: the frame reaching exactly 0 waits on
    EXPECT_EQ(cStart, bothDone);
    EXPECT_FALSE(composer->get_isPlaying());
    EXPECT_EQ(Log().back(), "done C");
}

TEST_F(ComposerTest, ADuplicateIdKeepsTheFirstNodeAndNextNodesChain) {
    auto first = composer->AddNode(S("A"), 0.25f, NodeIds(), Players(0.1f));
    auto again = composer->AddNode(S("A"), 3.0f, NodeIds(), Players(0.1f));
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_FLOAT_EQ(again->delay, 0.25f);
    EXPECT_EQ(composer->nodes().size(), 1u);

    auto chain = go->AddComponent<UIAnimationComposer>();
    auto n1 = chain->AddNextNode(S("1"), Players(0.1f));
    auto n2 = chain->AddNextNode(S("2"), Players(0.1f));
    auto n3 = chain->AddNextNode(S("3"), Players(0.1f));
    ASSERT_EQ(n1->parentNodes->Count(), 1);
    EXPECT_FALSE((*n1->parentNodes)[0]); // the first is a root
    EXPECT_EQ(ferrox::Ref<UIAnimationComposerNode>((*n3->parentNodes)[0]).Get(), n2.Get());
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
        composer->nodesList->Add(node);
    }
    EXPECT_EQ(Raised([&] { composer->nodes(); }),
              "System.ArgumentException: An item with the same key has already been added.");
}

} // namespace
} // namespace AnimationTests
