// The UI library's base classes: UIBehaviour's activity test and destroyed test on real
// components, the order of its virtual notifications, the handler interfaces and the vertex
// defaults.
#include "EngineApiTest.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/EventInterfaces.h"
#include "engine-api/UI/Graphic.h"
#include "engine-api/UI/UIBehaviour.h"
#include "ferrox/runtime/Class.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::Object;
using OndraEngine::EventSystems::UIBehaviour;
namespace ev = OndraEngine::EventSystems;

// One component may implement many handlers and is still one IEventSystemHandler.
class TwoHandlers : public ev::IPointerClickHandler, public ev::ISelectHandler {
public:
    void OnPointerClick(ev::PointerEventData*) override {}
    void OnSelect(ev::BaseEventData*) override {}
};
static_assert(std::is_convertible_v<TwoHandlers*, ev::IEventSystemHandler*>);

class UIBaseTest : public EngineApiTest {};

TEST_F(UIBaseTest, IsActiveNeedsEnabledAndAnActiveObject) {
    Ref<GameObject> go = GameObject::New(S("Panel").Get());
    Ref<UIBehaviour> ui = go->AddComponent<UIBehaviour>();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsActive());
    ui->set_enabled(false);
    EXPECT_FALSE(ui->IsActive());
    ui->set_enabled(true);
    go->SetActive(false);
    EXPECT_FALSE(ui->IsActive());
    go->SetActive(true);
    EXPECT_TRUE(ui->IsActive());
    EXPECT_FALSE(ui->IsDestroyed());
    Object::DestroyImmediate(ui.Get());
    EXPECT_TRUE(ui->IsDestroyed());
    Object::DestroyImmediate(go.Get());
}

TEST_F(UIBaseTest, NotificationsAreVirtualInSlotOrder) {
    const ferrox::Class* cls = ferrox::ClassOf<UIBehaviour>();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->FullName(), "OndraEngine.EventSystems.UIBehaviour");
    EXPECT_EQ(cls->parent->FullName(), "OndraEngine.FerroxBehaviour");
    std::vector<std::string> virtuals;
    for (const ferrox::Method& m : cls->methods)
        if ((m.flags & ferrox::kMethodVirtual) != 0)
            virtuals.push_back(m.name);
    const std::vector<std::string> expected = {"Awake",
                                               "OnEnable",
                                               "Start",
                                               "OnDisable",
                                               "OnDestroy",
                                               "IsActive",
                                               "OnRectTransformDimensionsChange",
                                               "OnBeforeTransformParentChanged",
                                               "OnTransformParentChanged",
                                               "OnDidApplyAnimationProperties",
                                               "OnCanvasGroupChanged",
                                               "OnCanvasHierarchyChanged"};
    EXPECT_EQ(virtuals, expected);
}

TEST_F(UIBaseTest, HandlerInterfacesDeriveFromTheMarker) {
    const ferrox::Class* marker = ferrox::ClassOf<ev::IEventSystemHandler>();
    ASSERT_NE(marker, nullptr);
    struct Row {
        const ferrox::Class* cls;
        const char* name;
        const char* operation;
    };
    const Row rows[] = {
        {ferrox::ClassOf<ev::IPointerEnterHandler>(), "IPointerEnterHandler", "OnPointerEnter"},
        {ferrox::ClassOf<ev::IInitializePotentialDragHandler>(), "IInitializePotentialDragHandler",
         "OnInitializePotentialDrag"},
        {ferrox::ClassOf<ev::IScrollHandler>(), "IScrollHandler", "OnScroll"},
        {ferrox::ClassOf<ev::IMoveHandler>(), "IMoveHandler", "OnMove"},
        {ferrox::ClassOf<ev::ICancelHandler>(), "ICancelHandler", "OnCancel"},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.cls, nullptr) << row.name;
        EXPECT_EQ(row.cls->FullName(), std::string("OndraEngine.EventSystems.") + row.name);
        EXPECT_TRUE(row.cls->IsInterface());
        EXPECT_TRUE(ferrox::IsSubclassOf(row.cls, marker)) << row.name;
        EXPECT_NE(ferrox::FindMethod(row.cls, row.operation, 1), nullptr) << row.name;
    }
    const ferrox::Class* element = ferrox::ClassOf<OndraEngine::UI::ICanvasElement>();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->FullName(), "OndraEngine.UI.ICanvasElement");
}

TEST_F(UIBaseTest, SimpleVertexFacesBackwardsInOpaqueWhite) {
    const OndraEngine::UIVertex& v = OndraEngine::UIVertex::simpleVert;
    EXPECT_EQ(v.normal.z, -1.0f);
    EXPECT_EQ(v.tangent.x, 1.0f);
    EXPECT_EQ(v.tangent.w, -1.0f);
    EXPECT_EQ(v.color.r, 255);
    EXPECT_EQ(v.color.a, 255);
    EXPECT_EQ(v.position.x, 0.0f);
    const ferrox::Field* field =
        ferrox::FindField(ferrox::ClassOf<OndraEngine::UIVertex>(), "simpleVert");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->staticAddress, &OndraEngine::UIVertex::simpleVert);
    EXPECT_NE(ferrox::FindField(ferrox::ClassOf<OndraEngine::UIVertex>(), "s_DefaultTangent"),
              nullptr);
}

} // namespace
