// Layout rebuilding on real game objects: the climb to the layout root through enabled groups,
// one rebuild per root however often it is marked, the four passes in order (widths before
// heights, children before parents when calculating, self controllers before groups and
// parents before children when controlling), the descent ending at objects without elements
// or controllers; the layout property query's priorities, ties and unanswered properties; the
// layout element's marking; the rect transforms' driven-property notification.
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>
#include <string>
#include <vector>

namespace uitest {

// The components below append here in the order they are called. The pass test compares the whole
// list, so the sequence matters as much as the entries.
std::vector<std::string> g_Layout;

// Log lines and queue checks identify objects by this name alone, so the objects within one test
// need different names.
inline std::string NameOf(OndraEngine::Component* c) {
    return ferrox::ToUtf8(c->get_gameObject()->get_name().Get());
}

// A layout element with settable answers that records its calculations.
class SizedElement : public OndraEngine::EventSystems::UIBehaviour,
                     public OndraEngine::UI::ILayoutElement {
    FERROX_CLASS(SizedElement, OndraEngine::EventSystems::UIBehaviour)
public:
    SizedElement() = default;
    void CalculateLayoutInputHorizontal() override { g_Layout.push_back("calcH " + NameOf(this)); }
    void CalculateLayoutInputVertical() override { g_Layout.push_back("calcV " + NameOf(this)); }
    float get_minWidth() override { return minWidth; }
    float get_preferredWidth() override { return preferredWidth; }
    // A negative value means "no answer" to the property query. The other sizes start at -1 too,
    // so a new element is visited by the calculation passes but contributes nothing until a test
    // sets a size.
    float get_flexibleWidth() override { return -1.0f; }
    float get_minHeight() override { return -1.0f; }
    float get_preferredHeight() override { return -1.0f; }
    float get_flexibleHeight() override { return -1.0f; }
    std::int32_t get_layoutPriority() override { return priority; }
    float minWidth = -1.0f;
    float preferredWidth = -1.0f;
    std::int32_t priority = 0;
};

// A layout group: an element and a controller of its children.
class TestGroup : public SizedElement, public OndraEngine::UI::ILayoutGroup {
    // Calculations are inherited from SizedElement, so a group logs "calcH list" like any plain
    // element. Only its set calls carry the word group.
    FERROX_CLASS(TestGroup, SizedElement)
public:
    TestGroup() = default;
    void SetLayoutHorizontal() override { g_Layout.push_back("setH group " + NameOf(this)); }
    void SetLayoutVertical() override { g_Layout.push_back("setV group " + NameOf(this)); }
};

// A controller of its own rect.
class TestFitter : public OndraEngine::EventSystems::UIBehaviour,
                   public OndraEngine::UI::ILayoutSelfController {
    FERROX_CLASS(TestFitter, OndraEngine::EventSystems::UIBehaviour)
public:
    TestFitter() = default;
    // The word fitter separates this entry from the group's when both components sit on one
    // object, as on the root in the pass test.
    void SetLayoutHorizontal() override { g_Layout.push_back("setH fitter " + NameOf(this)); }
    void SetLayoutVertical() override { g_Layout.push_back("setV fitter " + NameOf(this)); }
};

FERROX_DESCRIBE(SizedElement) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ILayoutElement>());
}
// ILayoutElement is not repeated here, because the description of the base class SizedElement adds
// it.
FERROX_DESCRIBE(TestGroup) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ILayoutGroup>());
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ILayoutController>());
}
// Both the self controller interface and the general controller interface are listed, just as the
// group lists its own and the general one.
FERROX_DESCRIBE(TestFitter) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ILayoutSelfController>());
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::ILayoutController>());
}

} // namespace uitest

// Like its FERROX_DESCRIBE, a line here is needed for each component class these tests add.
void RegisterUILayoutTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<uitest::SizedElement>(image, "ApiTest");
    ferrox::RegisterClass<uitest::TestGroup>(image, "ApiTest");
    ferrox::RegisterClass<uitest::TestFitter>(image, "ApiTest");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::Canvas;
using OndraEngine::Component;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::RectTransform;
using OndraEngine::UI::CanvasUpdate;
using OndraEngine::UI::CanvasUpdateRegistry;
using OndraEngine::UI::LayoutElement;
using OndraEngine::UI::LayoutRebuilder;
using OndraEngine::UI::LayoutUtility;
using uitest::g_Layout;
using uitest::SizedElement;
using uitest::TestFitter;
using uitest::TestGroup;

using Lines = std::vector<std::string>;

class UILayoutTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // Fetched first so that the registry exists before anything is marked or updated.
        CanvasUpdateRegistry::get_instance();
        Canvas::ForceUpdateCanvases(); // empty queues
        g_Layout.clear();
    }
    void TearDown() override {
        // Runs backwards because Make is given an existing parent, so children are made later and
        // go first. The list also still holds objects that a test has destroyed itself.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            Object::DestroyImmediate(it->Get());
        // Destroying groups and elements can mark layouts again. Working the queue off here keeps
        // those marks out of the next test.
        Canvas::ForceUpdateCanvases();
        EngineApiTest::TearDown();
    }
    // Returns the rect transform, while the game object is kept in the fixture's list for
    // TearDown. Without a parent the object stays at the top level.
    Ref<RectTransform> Make(const char* name, RectTransform* parent = nullptr) {
        Ref<GameObject> go = GameObject::New(S(name).Get());
        // Recorded before anything is added to it, so TearDown destroys it even if a later step
        // throws.
        made.push_back(go);
        Ref<RectTransform> rect = go->AddComponent<RectTransform>();
        if (parent != nullptr)
            rect->SetParent(parent, false);
        return rect;
    }
    // Reads the registry's own queue, so a test can see what was marked before an update consumes
    // it.
    static std::int32_t Queued() {
        return CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Count();
    }
    // The queued layout roots' names.
    static Lines QueuedRoots() {
        Lines roots;
        auto& queue = *CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue;
        for (std::int32_t i = 0; i < queue.get_Count(); ++i) {
            // The queue's element type is wider than LayoutRebuilder. Any other entry becomes "?",
            // which makes the comparison fail with a readable list instead of dereferencing null.
            auto* rebuilder = dynamic_cast<LayoutRebuilder*>(queue.get_Item(i).Get());
            roots.push_back(rebuilder != nullptr ? uitest::NameOf(rebuilder->get_transform().Get())
                                                 : "?");
        }
        return roots;
    }
    std::vector<Ref<GameObject>> made;
};

// The chain is a, b, c, leaf from top to bottom, with a group on each of the first three.
TEST_F(UILayoutTest, MarkingClimbsThroughEnabledGroupsOnly) {
    Ref<RectTransform> a = Make("a");
    Ref<RectTransform> b = Make("b", a.Get());
    Ref<RectTransform> c = Make("c", b.Get());
    Ref<RectTransform> leaf = Make("leaf", c.Get());
    Ref<RectTransform> loose = Make("loose");
    a->get_gameObject()->AddComponent<TestGroup>();
    Ref<TestGroup> middle = b->get_gameObject()->AddComponent<TestGroup>();
    c->get_gameObject()->AddComponent<TestGroup>();

    LayoutRebuilder::MarkLayoutForRebuild(loose.Get()); // no group above, no controller
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_EQ(Queued(), 0);

    // From the leaf the climb passes c and b and ends at a, and from c it ends there too. Three
    // marks therefore leave one entry.
    LayoutRebuilder::MarkLayoutForRebuild(leaf.Get());
    LayoutRebuilder::MarkLayoutForRebuild(c.Get());
    LayoutRebuilder::MarkLayoutForRebuild(leaf.Get()); // the same root once
    EXPECT_EQ(QueuedRoots(), Lines{"a"});
    Canvas::ForceUpdateCanvases();

    // With b disabled, the climb from the leaf gets as far as c, and the enabled group on a is no
    // longer reached.
    middle->set_enabled(false); // the climb stops below the disabled group
    LayoutRebuilder::MarkLayoutForRebuild(leaf.Get());
    EXPECT_EQ(QueuedRoots(), Lines{"c"});
    Canvas::ForceUpdateCanvases();

    // A root that is a controller itself is queued even without a group above it.
    LayoutRebuilder::MarkLayoutForRebuild(a.Get());
    EXPECT_EQ(QueuedRoots(), Lines{"a"});
}

// The root holds list and bare, list holds item, and bare holds hidden. Only bare has no component
// besides its rect transform.
TEST_F(UILayoutTest, PassesRunWidthsFirstAndStopAtObjectsWithoutElementsOrControllers) {
    Ref<RectTransform> root = Make("root");
    Ref<RectTransform> list = Make("list", root.Get());
    Ref<RectTransform> item = Make("item", list.Get());
    Ref<RectTransform> bare = Make("bare", root.Get());
    Ref<RectTransform> hidden = Make("hidden", bare.Get());
    root->get_gameObject()->AddComponent<TestGroup>();
    list->get_gameObject()->AddComponent<TestGroup>();
    item->get_gameObject()->AddComponent<SizedElement>();
    hidden->get_gameObject()->AddComponent<TestGroup>(); // under an object with nothing
    // Added after the group, yet sizes the rect before the group places the children.
    root->get_gameObject()->AddComponent<TestFitter>();

    // Marking the innermost item is enough, since the climb through list ends at the root and the
    // rebuild starts from there.
    LayoutRebuilder::MarkLayoutForRebuild(item.Get());
    Canvas::ForceUpdateCanvases();
    // The first six entries are the horizontal half, complete before any vertical one, so heights
    // can depend on final widths. Calculation goes item, list, root, and control goes root, list.
    // The group on hidden is absent from both because the descent ends at bare.
    EXPECT_EQ(g_Layout,
              (Lines{"calcH item", "calcH list", "calcH root", "setH fitter root",
                     "setH group root", "setH group list", "calcV item", "calcV list", "calcV root",
                     "setV fitter root", "setV group root", "setV group list"}));

    g_Layout.clear();
    // This rebuilder is called directly, without the queue. None of these four stages may do
    // layout work, otherwise one update would lay out the same root several times.
    Ref<LayoutRebuilder> rebuilder = LayoutRebuilder::New(root.Get());
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::PostLayout,
                               CanvasUpdate::PreRender, CanvasUpdate::LatePreRender})
        rebuilder->Rebuild(stage);
    EXPECT_TRUE(g_Layout.empty());
}

// Equality and hash depend on the root, not on the rebuilder object. This is what lets a queue
// recognise a second rebuilder for the same root as a duplicate.
TEST_F(UILayoutTest, RebuildersOfOneRootAreEqual) {
    Ref<RectTransform> root = Make("root");
    Ref<RectTransform> other = Make("other");
    Ref<LayoutRebuilder> first = LayoutRebuilder::New(root.Get());
    Ref<LayoutRebuilder> second = LayoutRebuilder::New(root.Get());
    Ref<LayoutRebuilder> third = LayoutRebuilder::New(other.Get());
    EXPECT_TRUE(ferrox::corlib::ObjectEquals(first.Get(), second.Get()));
    EXPECT_FALSE(ferrox::corlib::ObjectEquals(first.Get(), third.Get()));
    // Equal objects must have equal hashes, or a hashed lookup would miss the duplicate.
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(first.Get()),
              ferrox::corlib::ObjectHashCode(second.Get()));
    EXPECT_EQ(ferrox::corlib::ObjectHashCode(first.Get()), root->GetHashCode());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves open what follows the name.
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(first.Get()).rfind("(Layout Rebuilder for) root", 0),
              0u);
    // Creating a rebuilder without a root throws, while the marking calls ignore null.
    EXPECT_THROW(LayoutRebuilder::New(nullptr), ferrox::ScriptException);

    // A destroyed root is dropped from the queue without a rebuild.
    LayoutRebuilder::MarkLayoutRootForRebuild(other.Get());
    Object::DestroyImmediate(other->get_gameObject().Get());
    // The third rebuilder was made for the same root and is not the one in the queue. It reports
    // the destruction because it looks at its root.
    EXPECT_TRUE(third->IsDestroyed());
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(Queued(), 0);
}

TEST_F(UILayoutTest, PropertyQueryByPriorityThenLargestAnswer) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, float>> elements; // priority, preferred width
        float expected;
        int source; // index of the answering element; -1 for none
    };
    // In the first row 120 is held at priority 0, then 80 at priority 1 replaces it although it is
    // smaller. In the second row the -1 is skipped together with its priority, so 120 stays. In
    // the last row 90 comes later but has the lower priority, so 10 stays.
    const Case cases[] = {
        {"higher priority wins outright", {{0, 120.0f}, {1, 80.0f}}, 80.0f, 1},
        {"unanswered higher priority", {{0, 120.0f}, {1, -1.0f}}, 120.0f, 0},
        {"largest among equals", {{0, 30.0f}, {0, 50.0f}}, 50.0f, 1},
        {"tie keeps the first", {{0, 50.0f}, {0, 50.0f}}, 50.0f, 0},
        {"nobody answers", {{0, -1.0f}, {1, -1.0f}}, 0.0f, -1},
        {"NaN is no answer", {{0, std::numeric_limits<float>::quiet_NaN()}, {0, 30.0f}}, 30.0f, 1},
        {"lower priority after a higher one", {{2, 10.0f}, {1, 90.0f}}, 10.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that elements of earlier cases cannot answer.
        Ref<RectTransform> rect = Make(c.name);
        std::vector<Ref<SizedElement>> elements;
        for (const auto& [priority, width] : c.elements) {
            // Components are added in the order of the row. The tie case relies on this: index 0
            // is the first one found.
            Ref<SizedElement> e = rect->get_gameObject()->AddComponent<SizedElement>();
            e->priority = priority;
            e->preferredWidth = width;
            elements.push_back(e);
        }
        Ref<Component> source;
        // The 0 passed here is the result when no element answers, and source then stays null.
        const float value = LayoutUtility::GetLayoutProperty(
            rect.Get(), [](OndraEngine::UI::ILayoutElement* e) { return e->get_preferredWidth(); },
            0.0f, &source);
        // NaN equals nothing, not even itself, so this would also fail if NaN were returned as the
        // answer.
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(source.Get(),
                  c.source < 0 ? nullptr : static_cast<Component*>(elements[c.source].Get()));
    }
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(nullptr), 0.0f);
}

TEST_F(UILayoutTest, LayoutElementOverridesAndIsIgnoredWhenDisabled) {
    Ref<RectTransform> rect = Make("text");
    Ref<SizedElement> text = rect->get_gameObject()->AddComponent<SizedElement>();
    text->preferredWidth = 120.0f;
    // Its priority of 1 beats the text element's 0, but only for properties it actually answers.
    Ref<LayoutElement> layout = rect->get_gameObject()->AddComponent<LayoutElement>();
    EXPECT_EQ(layout->get_layoutPriority(), 1);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect.Get()), 120.0f); // untouched: -1 everywhere
    text->minWidth = 150.0f;                                         // preferred is never below min
    // Axis 0 is the width. The result is the larger of minimum and preferred, here 150 against
    // 120.
    EXPECT_EQ(LayoutUtility::GetPreferredSize(rect.Get(), 0), 150.0f);
    layout->set_preferredWidth(80.0f);
    // Minimum and preferred are queried separately. The layout element answers 80 for preferred
    // but nothing for minimum, so the text's 150 still applies and is the larger.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect.Get()), 150.0f); // min still from the text
    text->minWidth = -1.0f;
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect.Get()), 80.0f);
    layout->set_flexibleHeight(2.0f);
    // Axis 1 is the height. The width was never given a flexible value, so the next check gets the
    // default of 0.
    EXPECT_EQ(LayoutUtility::GetFlexibleSize(rect.Get(), 1), 2.0f);
    EXPECT_EQ(LayoutUtility::GetFlexibleSize(rect.Get(), 0), 0.0f);
    layout->set_enabled(false);
    // A disabled element is skipped with its priority, so the text's 120 shows through again.
    // Nobody else answers the flexible height, which falls back to 0.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rect.Get()), 120.0f);
    EXPECT_EQ(LayoutUtility::GetFlexibleHeight(rect.Get()), 0.0f);
}

TEST_F(UILayoutTest, LayoutElementMarksOnlyRealChangesWhileActive) {
    Ref<RectTransform> group = Make("group");
    group->get_gameObject()->AddComponent<TestGroup>();
    Ref<RectTransform> child = Make("child", group.Get());
    Ref<LayoutElement> layout = child->get_gameObject()->AddComponent<LayoutElement>();
    // The queue is emptied here and between the later steps, so each check sees the marks of its
    // own step.
    Canvas::ForceUpdateCanvases(); // whatever enabling queued
    layout->set_minWidth(-1.0f);   // unchanged
    EXPECT_EQ(Queued(), 0);
    layout->set_minWidth(10.0f);
    EXPECT_EQ(QueuedRoots(), Lines{"group"});
    Canvas::ForceUpdateCanvases();
    layout->set_enabled(false); // disabling marks: the sizes stop counting
    EXPECT_EQ(QueuedRoots(), Lines{"group"});
    Canvas::ForceUpdateCanvases();
    layout->set_minWidth(20.0f); // inactive: stored, nothing marked
    EXPECT_EQ(layout->get_minWidth(), 20.0f);
    EXPECT_EQ(Queued(), 0);
    layout->set_enabled(true);
    // Enabling marks the group again, so the 20 stored while inactive is taken up by the next
    // rebuild.
    EXPECT_EQ(QueuedRoots(), Lines{"group"});
}

TEST_F(UILayoutTest, DrivenPropertiesNotificationMarksTheLayout) {
    Ref<RectTransform> group = Make("group");
    group->get_gameObject()->AddComponent<TestGroup>();
    Ref<RectTransform> child = Make("child", group.Get());
    LayoutRebuilder::MarkLayoutRootForRebuild(nullptr);
    EXPECT_EQ(Queued(), 0);
    // The notification names the child, but the queued root is its group: the same climb applies
    // as for a direct mark.
    RectTransform::SendReapplyDrivenProperties(child.Get());
    EXPECT_EQ(QueuedRoots(), Lines{"group"});
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
