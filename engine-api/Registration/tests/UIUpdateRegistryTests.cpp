// The canvas update registry run by the canvases' will-render event: stages in order, parents
// before children in the layout phase, registrations during a phase, refusals with their
// messages, a throwing element logged without stopping the others, destroyed elements dropped;
// the will-render event's subscribers in order.
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace uitest {

// Shared by all elements of a test, so the entries of different elements land in one sequence and
// their relative order can be compared. The fixture empties it before each test.
std::vector<std::string> g_Rebuilds;

// Records its rebuilds; can run a step inside one and throw.
class Element : public System::Object, public OndraEngine::UI::ICanvasElement {
    FERROX_CLASS(Element, System::Object)
public:
    Element() = default;
    void Rebuild(OndraEngine::UI::CanvasUpdate stage) override {
        // The entry is written before the hook and before the throw, so an element that fails
        // still shows that it was reached. The number is the stage's enum value: "root:0" is root
        // in stage 0.
        g_Rebuilds.push_back(name + ":" + std::to_string(static_cast<int>(stage)));
        if (during)
            during(stage);
        if (throws)
            ferrox::RaiseArgument("rebuild failed");
    }
    ferrox::Ref<OndraEngine::Transform> get_transform() override { return transform; }
    // Only reports the flag. The game object behind the element stays alive, so a test can present
    // a destroyed element to the registry without destroying anything.
    bool IsDestroyed() override { return destroyed; }
    std::string name;
    ferrox::Ref<OndraEngine::Transform> transform;
    std::function<void(OndraEngine::UI::CanvasUpdate)> during;
    bool throws = false;
    bool destroyed = false;
};

FERROX_DESCRIBE(Element) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ICanvasElement>());
}

} // namespace uitest

// Stands outside the unnamed namespace that holds the tests, so that code in other files can call
// it.
void RegisterUIRegistryTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<uitest::Element>(image, "ApiTest");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::Canvas;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::UI::CanvasUpdate;
using OndraEngine::UI::CanvasUpdateRegistry;
using uitest::Element;
using uitest::g_Rebuilds;

class UIUpdateRegistryTest : public EngineApiTest {
protected:
    // The order matters. The registry is obtained before the flush, and the flush rebuilds
    // whatever an earlier test left queued. Such rebuilds may write to the log, so the log is
    // cleared last.
    void SetUp() override {
        EngineApiTest::SetUp();
        CanvasUpdateRegistry::get_instance();
        Canvas::ForceUpdateCanvases(); // empty queues
        g_Rebuilds.clear();
    }
    // The objects go before the base fixture is torn down, in the order they were made, so a
    // parent comes before the children that Make put under it.
    void TearDown() override {
        for (Ref<GameObject>& go : made)
            Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // The element is no component of the game object; the transform is its one link to the
    // hierarchy. The fixture keeps the game object and the caller keeps the element. A parent must
    // itself come from Make, as its transform is read here.
    Ref<Element> Make(const char* name, Element* parent = nullptr) {
        Ref<GameObject> go = GameObject::New(S(name).Get());
        if (parent != nullptr)
            go->get_transform()->set_parent(parent->transform.Get());
        made.push_back(go);
        Ref<Element> element = ferrox::New<Element>();
        element->name = name;
        element->transform = go->get_transform();
        return element;
    }
    std::vector<Ref<GameObject>> made;
};

// The elements are registered as leaf, root, child, so the expected root, child, leaf can come
// only from sorting by depth. The graphics go in as g2, g1 and must stay that way, which rules out
// sorting by name or by creation.
TEST_F(UIUpdateRegistryTest, LayoutParentsFirstThenGraphicsInRegistrationOrder) {
    Ref<Element> root = Make("root");
    Ref<Element> child = Make("child", root.Get());
    Ref<Element> leaf = Make("leaf", child.Get());
    Ref<Element> g1 = Make("g1");
    Ref<Element> g2 = Make("g2");
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(leaf.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(root.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(child.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(root.Get()); // once
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(g2.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(g1.Get());
    Canvas::ForceUpdateCanvases();
    // Every element finishes a stage before the next stage begins: three layout elements over
    // stages 0 to 2 give nine entries, and two graphics over stages 3 and 4 give four.
    EXPECT_EQ(g_Rebuilds, (std::vector<std::string>{"root:0", "child:0", "leaf:0", "root:1",
                                                    "child:1", "leaf:1", "root:2", "child:2",
                                                    "leaf:2", "g2:3", "g1:3", "g2:4", "g1:4"}));
    g_Rebuilds.clear();
    Canvas::ForceUpdateCanvases(); // the queues were emptied
    EXPECT_TRUE(g_Rebuilds.empty());
}

TEST_F(UIUpdateRegistryTest, RegistrationsDuringThePhases) {
    Ref<Element> a = Make("a");
    Ref<Element> late = Make("late");
    Ref<Element> next = Make("next");
    Ref<Element> g = Make("g");
    // Registers `late` while stage 0 is already running. The expected "late:0" directly after
    // "a:0" shows that the stage picks up the newcomer instead of leaving it for stage 1.
    a->during = [&](CanvasUpdate stage) {
        if (stage == CanvasUpdate::Prelayout)
            CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(late.Get());
    };
    g->during = [&](CanvasUpdate stage) {
        // The graphic element is rebuilt in two stages; acting in only one of them makes each of
        // the calls below happen once.
        if (stage != CanvasUpdate::PreRender)
            return;
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(late.Get()); // refused
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(next.Get());  // next update
        CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(g.Get());         // refused: stays
    };
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(a.Get());
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(g.Get());
    Canvas::ForceUpdateCanvases();
    // What is absent counts as well: no "late:3" or "late:4", since the graphic registration was
    // refused, and no "next" entry, since the layout phase was over when it was registered. "g:4"
    // shows that g kept its place.
    EXPECT_EQ(g_Rebuilds, (std::vector<std::string>{"a:0", "late:0", "a:1", "late:1", "a:2",
                                                    "late:2", "g:3", "g:4"}));
    // The two messages end alike, so each search starts at the words that differ, "for graphic
    // rebuild" and "from rebuild list". One refusal cannot satisfy both checks.
    EXPECT_NE(Logged().find("for graphic rebuild while we are already inside a graphic rebuild "
                            "loop. This is not supported."),
              std::string::npos);
    EXPECT_NE(Logged().find("from rebuild list while we are already inside a rebuild loop. This "
                            "is not supported."),
              std::string::npos);
    // The second update proves that `next` was held over rather than lost, and that it passes
    // through all three layout stages. a and g do not return, as their queues were emptied by the
    // first update.
    g_Rebuilds.clear();
    a->during = nullptr;
    g->during = nullptr;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g_Rebuilds, (std::vector<std::string>{"next:0", "next:1", "next:2"}));
}

TEST_F(UIUpdateRegistryTest, ThrowingAndDestroyedElements) {
    Ref<Element> bad = Make("bad");
    Ref<Element> good = Make("good");
    Ref<Element> gone = Make("gone");
    bad->throws = true;
    gone->destroyed = true;
    // The throwing and the destroyed element stand ahead of `good`, so an early end of the loop at
    // either of them would lose "good:3". "bad:4" shows that a throw in one stage does not take
    // the element out of the next.
    for (Element* e : {bad.Get(), gone.Get(), good.Get()})
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(e);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g_Rebuilds, (std::vector<std::string>{"bad:3", "good:3", "bad:4", "good:4"}));
    EXPECT_NE(Logged().find("rebuild failed"), std::string::npos);
}

TEST_F(UIUpdateRegistryTest, WillRenderHandlersRunInSubscriptionOrder) {
    std::vector<std::string> order;
    // The handlers capture nothing; a variable of static storage can be used in a lambda without a
    // capture, so this pointer gives them access to the local vector.
    static std::vector<std::string>* s_Order = nullptr;
    s_Order = &order;
    auto first = Canvas::WillRenderCanvases::Static([] { s_Order->push_back("first"); });
    auto second = Canvas::WillRenderCanvases::Static([] { s_Order->push_back("second"); });
    Canvas::add_willRenderCanvases(first.Get());
    Canvas::add_willRenderCanvases(second.Get());
    Canvas::ForceUpdateCanvases();
    // Both handlers are removed before a second update. A handler still subscribed would add a
    // third entry to `order` and fail the comparison.
    Canvas::remove_willRenderCanvases(first.Get());
    Canvas::remove_willRenderCanvases(second.Get());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    // The vector ends with the test, so the pointer must not outlive it.
    s_Order = nullptr;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
