// Graphics on real game objects under a canvas: one rebuild per frame however often marked,
// geometry before material; nothing marked while inactive; the default quad's corners, uvs
// and colour, seen by a vertex modifier, and an empty list for a negative size; material
// modifiers in component order; the graphic registry's sets and its shared empty list; the
// raycast filters with a group that ignores its parents; colour fades on the renderer only.
#include "EngineApiTest.h"

#include "Ferrox/InternalCallConventions.h"
#include "UI/CanvasGroup.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/RectTransform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <string>
#include <vector>

namespace uitest {

// QuadGraphic and TestFilter both append here and the tests compare the whole list, so a test has
// to clear it before each step it wants to check alone. Entries left over from an earlier step
// would fail the comparison.
std::vector<std::string> g_GraphicLog;

// The default quad, with its updates recorded.
class QuadGraphic : public OndraEngine::UI::Graphic {
    FERROX_CLASS(QuadGraphic, OndraEngine::UI::Graphic)
public:
    QuadGraphic() = default;
    // The entry is written before the base call, so an update that throws in the base is still
    // recorded.
    void UpdateGeometry() override {
        g_GraphicLog.push_back("geometry");
        Graphic::UpdateGeometry();
    }
    void UpdateMaterial() override {
        g_GraphicLog.push_back("material");
        Graphic::UpdateMaterial();
    }
};

// Keeps a copy of the vertices it is shown.
class VertexSpy : public OndraEngine::EventSystems::UIBehaviour,
                  public OndraEngine::UI::IVertexModifier {
    FERROX_CLASS(VertexSpy, OndraEngine::EventSystems::UIBehaviour)
public:
    VertexSpy() = default;
    // Each call replaces the copy, so it holds the last rebuild's vertices alone. The call count
    // is kept beside it because an empty copy could otherwise mean either an empty list or a
    // modifier that never ran.
    void ModifyVertices(OndraEngine::UI::VertexList* verts) override {
        seen.clear();
        for (std::int32_t i = 0; i < verts->Count(); ++i)
            seen.push_back(verts->get_Item(i));
        ++calls;
    }
    std::vector<OndraEngine::UIVertex> seen;
    int calls = 0;
};

// Answers raycasts as told and records that it was asked.
class TestFilter : public OndraEngine::EventSystems::UIBehaviour,
                   public OndraEngine::ICanvasRaycastFilter {
    FERROX_CLASS(TestFilter, OndraEngine::EventSystems::UIBehaviour)
public:
    TestFilter() = default;
    // The location and the camera are ignored. The object's name goes into the log, which shows
    // which level of the hierarchy was asked.
    bool IsRaycastLocationValid(OndraEngine::Vector2, OndraEngine::Camera*) override {
        g_GraphicLog.push_back("filter " + ferrox::ToUtf8(get_gameObject()->get_name().Get()));
        return valid;
    }
    bool valid = true;
};

FERROX_DESCRIBE(QuadGraphic) {
    static_cast<void>(builder);
}
// The C++ base and this entry state the same interface twice, once for the compiler and once for
// the class description. Change them together.
FERROX_DESCRIBE(VertexSpy) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::UI::IVertexModifier>());
}
FERROX_DESCRIBE(TestFilter) {
    builder.AddInterface(ferrox::ClassOf<OndraEngine::ICanvasRaycastFilter>());
}

} // namespace uitest

// A test component class needs a line here besides its FERROX_CLASS and FERROX_DESCRIBE.
void RegisterUIGraphicTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<uitest::QuadGraphic>(image, "ApiTest");
    ferrox::RegisterClass<uitest::VertexSpy>(image, "ApiTest");
    ferrox::RegisterClass<uitest::TestFilter>(image, "ApiTest");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ferrox::Ref;
using OndraEngine::Canvas;
using OndraEngine::CanvasGroup;
using OndraEngine::CanvasRenderer;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::UI::CanvasUpdateRegistry;
using OndraEngine::UI::Graphic;
using OndraEngine::UI::GraphicRegistry;
using uitest::g_GraphicLog;
using uitest::QuadGraphic;
using uitest::TestFilter;
using uitest::VertexSpy;

using Lines = std::vector<std::string>;

// This program boots no texture module: enabled graphics find no white texture.
System::Object* NoWhiteTexture() {
    return nullptr;
}

class UIGraphicTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // Bound by its full name, and before any graphic is added, because an enabled graphic may
        // ask for the texture.
        ferrox::AddInternalCall("OndraEngine.Texture2D::get_whiteTexture()", &NoWhiteTexture);
        CanvasUpdateRegistry::get_instance();
        // Empties the queues of whatever was marked before this test, so that the update at the
        // end of this method deals with these objects alone.
        Canvas::ForceUpdateCanvases();
        rootObject = GameObject::New(S("root").Get());
        root = rootObject->AddComponent<RectTransform>();
        canvas = rootObject->AddComponent<Canvas>();
        itemObject = GameObject::New(S("item").Get());
        item = itemObject->AddComponent<RectTransform>();
        item->SetParent(root.Get(), false);
        // With the centred pivot set next, this size puts the quad's corners at x -50 and 50 and y
        // -25 and 25, the numbers the quad test expects.
        item->set_sizeDelta(Vector2{100.0f, 50.0f});
        item->set_pivot(Vector2{0.5f, 0.5f});
        // The renderer and the spy come before the graphic, so both are already there when it is
        // enabled and first rebuilt.
        renderer = itemObject->AddComponent<CanvasRenderer>();
        spy = itemObject->AddComponent<VertexSpy>();
        graphic = itemObject->AddComponent<QuadGraphic>();
        // A fatal failure here makes the test framework skip the test body, while TearDown still
        // runs.
        ASSERT_NE(graphic, nullptr);
        // Adding the graphic marks it. This update does that first rebuild, and the log is cleared
        // only afterwards, so every test starts with a clean graphic and no entries.
        Canvas::ForceUpdateCanvases();
        g_GraphicLog.clear();
    }
    void TearDown() override {
        // The item is destroyed by itself, not through the root, because a test may have moved it
        // out of the root's hierarchy. The update that follows works off what the destruction left
        // queued.
        Object::DestroyImmediate(itemObject.Get());
        Object::DestroyImmediate(rootObject.Get());
        Canvas::ForceUpdateCanvases();
        EngineApiTest::TearDown();
    }
    Ref<GameObject> rootObject, itemObject;
    Ref<RectTransform> root, item;
    Ref<Canvas> canvas;
    Ref<CanvasRenderer> renderer;
    Ref<VertexSpy> spy;
    Ref<QuadGraphic> graphic;
};

TEST_F(UIGraphicTest, MarkedManyTimesRebuiltOnceGeometryFirst) {
    EXPECT_EQ(graphic->get_color().a, 1.0f); // white by default
    graphic->set_color(Color{1.0f, 0.0f, 0.0f, 0.5f});
    graphic->SetMaterialDirty();
    graphic->SetVerticesDirty();
    graphic->set_color(Color{1.0f, 0.0f, 0.0f, 0.5f}); // unchanged
    Canvas::ForceUpdateCanvases();
    // Comparing the whole list checks two things at once: the four calls above led to one update
    // of each kind, and geometry came first.
    EXPECT_EQ(g_GraphicLog, (Lines{"geometry", "material"}));
    g_GraphicLog.clear();
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(g_GraphicLog.empty());

    // Static so that the lambda can reach it without a capture. It is set to zero separately
    // because the initialiser runs just once per process, even if the test is repeated.
    static int callbacks = 0;
    callbacks = 0;
    auto counter = OndraEngine::Events::OndraAction::Static([] { ++callbacks; });
    graphic->RegisterDirtyVerticesCallback(counter.Get());
    graphic->SetVerticesDirty();
    // The callback runs inside SetVerticesDirty, before any canvas update.
    EXPECT_EQ(callbacks, 1);
    callbacks = 0;
    Canvas::ForceUpdateCanvases();
    // The update above has worked off the last mark. From here on, an entry or a callback can come
    // only from the disabled graphic.
    g_GraphicLog.clear();
    graphic->set_enabled(false);
    graphic->SetVerticesDirty(); // inactive: no flag, no queue entry
    graphic->set_color(Color{0.0f, 0.0f, 1.0f, 1.0f});
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(g_GraphicLog.empty());
    EXPECT_EQ(callbacks, 0);
    graphic->set_enabled(true); // everything dirty again
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g_GraphicLog, (Lines{"geometry", "material"}));
}

TEST_F(UIGraphicTest, DefaultQuadCornersAndAnEmptyListForANegativeSize) {
    graphic->set_color(Color{1.0f, 0.2f, 0.0f, 1.0f});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(spy->seen.size(), 4u);
    // Each row is x, y, u, v. The order starts at the lower left and goes up, right and down. For
    // the third corner, half of 100 and half of 50 give 50 and 25, with uv 1, 1.
    const float expected[4][4] = {{-50.0f, -25.0f, 0.0f, 0.0f},
                                  {-50.0f, 25.0f, 0.0f, 1.0f},
                                  {50.0f, 25.0f, 1.0f, 1.0f},
                                  {50.0f, -25.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const OndraEngine::UIVertex& v = spy->seen[static_cast<std::size_t>(i)];
        EXPECT_EQ(v.position.x, expected[i][0]);
        EXPECT_EQ(v.position.y, expected[i][1]);
        EXPECT_EQ(v.position.z, 0.0f);
        EXPECT_EQ(v.uv0.x, expected[i][2]);
        EXPECT_EQ(v.uv0.y, expected[i][3]);
        EXPECT_EQ(v.color.r, 255);
        // The float channels become bytes: 0.2 times 255 is 51.
        EXPECT_EQ(v.color.g, 51);
        EXPECT_EQ(v.color.b, 0);
        EXPECT_EQ(v.normal.z, -1.0f);
    }
    const int calls = spy->calls;
    // One negative side is enough: the height is still 50.
    item->set_sizeDelta(Vector2{-10.0f, 50.0f});
    graphic->SetVerticesDirty();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(spy->calls, calls + 1); // the modifier still runs
    EXPECT_TRUE(spy->seen.empty());
}

TEST_F(UIGraphicTest, RegistryHoldsEnabledGraphicsPerCanvas) {
    // This one reference is kept for the whole test. The later counts change through it, so the
    // registry must hand out its live list and not a copy.
    Ref<GraphicRegistry::GraphicList> list = GraphicRegistry::GetGraphicsForCanvas(canvas.Get());
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->get_Item(0).Get(), static_cast<Graphic*>(graphic.Get()));
    EXPECT_EQ(graphic->get_canvas(), canvas);
    GraphicRegistry::RegisterGraphicForCanvas(canvas.Get(), graphic.Get()); // held once
    EXPECT_EQ(list->Count(), 1);
    GraphicRegistry::RegisterGraphicForCanvas(nullptr, graphic.Get()); // ignored

    graphic->set_enabled(false);
    // Disabling takes the graphic out at once, with no canvas update in between.
    EXPECT_EQ(list->Count(), 0);
    graphic->set_enabled(true);
    EXPECT_EQ(list->Count(), 1);

    Ref<GraphicRegistry::GraphicList> empty = GraphicRegistry::GetGraphicsForCanvas(nullptr);
    EXPECT_EQ(empty->Count(), 0);
    // Since callers share this object, anything added to it would turn up for the others that are
    // given the empty list.
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(nullptr), empty); // the same list

    // Moved out of every canvas it keeps the canvas it had, and with it its place in that
    // canvas's set.
    item->SetParent(nullptr, false);
    EXPECT_EQ(graphic->get_canvas(), canvas);
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(UIGraphicTest, RaycastFiltersAndAGroupThatIgnoresItsParents) {
    // The filter sits on the root and the item has none, so a "filter root" entry proves that the
    // raycast climbs from the graphic to its parents.
    Ref<TestFilter> rootFilter = rootObject->AddComponent<TestFilter>();
    Ref<CanvasGroup> rootGroup = rootObject->AddComponent<CanvasGroup>();
    Ref<CanvasGroup> itemGroup = itemObject->AddComponent<CanvasGroup>();
    EXPECT_TRUE(graphic->Raycast(Vector2{0.0f, 0.0f}, nullptr));
    EXPECT_EQ(g_GraphicLog, Lines{"filter root"});

    g_GraphicLog.clear();
    rootFilter->valid = false;
    EXPECT_FALSE(graphic->Raycast(Vector2{0.0f, 0.0f}, nullptr));
    // Restored so that the next refusal can come only from the group.
    rootFilter->valid = true;

    // The leading colons choose the engine's native class over the scripting class of the same
    // name that the using declaration brings in. The group's flags are set on that native object.
    auto native = [](CanvasGroup* group) -> ::CanvasGroup& {
        return *static_cast<::CanvasGroup*>(
            ScriptingObjectToObjectOrRaise(group, ::CanvasGroup::kClassID));
    };
    native(rootGroup.Get()).SetBlocksRaycasts(false); // a parent group that refuses
    EXPECT_FALSE(graphic->Raycast(Vector2{0.0f, 0.0f}, nullptr));
    native(itemGroup.Get()).SetIgnoreParentGroups(true); // ignores the groups above, not the filter
    // Drops whatever the two refused raycasts logged. The root group still blocks at this point,
    // so the success below is due to the item group's flag.
    g_GraphicLog.clear();
    EXPECT_TRUE(graphic->Raycast(Vector2{0.0f, 0.0f}, nullptr));
    EXPECT_EQ(g_GraphicLog, Lines{"filter root"});
}

TEST_F(UIGraphicTest, FadesWriteTheRendererColourOnly) {
    itemObject->SetActive(false); // the runner applies the end at once on an inactive object
    // Three different channels, so that a fade which should change alpha alone cannot overwrite or
    // swap them unnoticed.
    renderer->SetColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
    graphic->CrossFadeAlpha(0.25f, 1.0f, true);
    Color shown = renderer->GetColor();
    EXPECT_FLOAT_EQ(shown.r, 0.2f);
    EXPECT_FLOAT_EQ(shown.g, 0.4f);
    EXPECT_FLOAT_EQ(shown.b, 0.6f);
    EXPECT_FLOAT_EQ(shown.a, 0.25f);
    // The target's alpha is 0 but the alpha flag is off, so the 0.25 from the fade before must
    // survive.
    graphic->CrossFadeColor(Color{1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, true, false); // RGB only
    shown = renderer->GetColor();
    EXPECT_FLOAT_EQ(shown.r, 1.0f);
    EXPECT_FLOAT_EQ(shown.g, 0.0f);
    EXPECT_FLOAT_EQ(shown.a, 0.25f);
    // Both channel flags are off. The target's green is 1, so a green still at 0 shows that
    // nothing was written.
    graphic->CrossFadeColor(Color{0.0f, 1.0f, 0.0f, 1.0f}, 1.0f, true, false, false); // nothing
    EXPECT_FLOAT_EQ(renderer->GetColor().g, 0.0f);
    EXPECT_EQ(graphic->get_color().r, 1.0f); // the graphic's own colour is untouched
    // The renderer's green is 0 by now, so a 1 here shows that the two colours are stored apart.
    EXPECT_EQ(graphic->get_color().g, 1.0f);
    itemObject->SetActive(true);
}

// Script code (a selectable's transitions, the game's widgets) reaches these by name.
TEST_F(UIGraphicTest, ScriptsSeeTheFadesAndTheSharedDefaults) {
    const ferrox::Class* cls = ferrox::ClassOf<OndraEngine::UI::Graphic>();
    ASSERT_NE(cls, nullptr);
    // The two CrossFadeColor overloads share a name and are told apart by their parameter count,
    // so each needs its own row.
    const struct {
        const char* name;
        int params;
    } methods[] = {{"CrossFadeColor", 4}, {"CrossFadeColor", 5}, {"CrossFadeAlpha", 3}};
    for (const auto& m : methods)
        EXPECT_NE(ferrox::FindMethod(cls, m.name, m.params), nullptr) << m.name << "/" << m.params;
    for (const char* field : {"s_DefaultUI", "s_WhiteTexture"})
        EXPECT_NE(ferrox::FindField(cls, field), nullptr) << field;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {
namespace {

TEST_F(UIGraphicTest, AGraphicWithoutACanvasRendererIsLoggedNotFatal) {
    Ref<GameObject> bare = GameObject::New(S("bare").Get());
    Ref<RectTransform> rect = bare->AddComponent<RectTransform>();
    rect->SetParent(root.Get(), false);
    Ref<QuadGraphic> lonely = bare->AddComponent<QuadGraphic>();
    // The new graphic was marked when it was added, and no update has run since. Both graphics
    // therefore wait for the same update.
    graphic->SetVerticesDirty();
    Canvas::ForceUpdateCanvases();
    // The registry logs the failure and goes on with the next graphic.
    EXPECT_NE(Logged().find("NullReferenceException"), std::string::npos);
    EXPECT_EQ(spy->seen.size(), 4u);
    // A direct call passes the exception on to its caller, unlike the canvas update, which logs
    // it.
    EXPECT_THROW(lonely->get_depth(), ferrox::ScriptException);
    // The fixture knows nothing of this object, so the test destroys it itself.
    Object::DestroyImmediate(bare.Get());
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
