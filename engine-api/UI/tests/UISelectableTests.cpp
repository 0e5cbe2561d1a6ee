// Selectables: the state from pointer and selection flags and its tint (pressed 200/255,
// disabled alpha 128/255, multiplier on all four channels); canvas groups gating interaction;
// sprite swaps; navigation along links and by the automatic search, checked against a
// brute-force search over every candidate.
#include "UIDrawingTest.h"

#include "UI/CanvasGroup.h"

#include "engine-api/Objects/Transform.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/EventSystem.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/InputField.h"
#include "engine-api/UI/Selectable.h"
#include "ferrox/runtime/Invoke.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::Color;
using OndraEngine::GameObject;
using OndraEngine::RectTransform;
using OndraEngine::Vector2;
using OndraEngine::Vector3;
using OndraEngine::EventSystems::AxisEventData;
using OndraEngine::EventSystems::EventSystem;
using OndraEngine::EventSystems::MoveDirection;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::UI::ColorBlock;
using OndraEngine::UI::Image;
using OndraEngine::UI::Navigation;
using OndraEngine::UI::NavigationMode;
using OndraEngine::UI::Selectable;
using State = Selectable::SelectionState;

// Fixture that gives each test its own event system, made the current one, plus helpers that build
// a selectable, feed it pointer events by hand and read back the tint. Handlers such as
// OnPointerEnter are called directly, so no input module or raycast takes part.
class UISelectableTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        systemObject = GameObject::New(S("events").Get());
        system = systemObject->AddComponent<EventSystem>();
        // The current event system is static state shared by the process. Selectables reach it
        // through there, so it has to be set before a test presses or selects anything.
        EventSystem::set_current(system.Get());
    }
    void TearDown() override {
        // The event system goes first, while the base fixture's objects still stand. Clearing the
        // static pointer afterwards keeps the next test from finding a destroyed system.
        OndraEngine::Object::DestroyImmediate(systemObject.Get());
        EventSystem::set_current(nullptr);
        UIDrawingTest::TearDown();
    }
    // A selectable over an image at (x, y), its fades instant so tints show at once.
    Ref<Selectable> Make(const char* name, float x = 0.0f, float y = 0.0f,
                         OndraEngine::Transform* parent = nullptr) {
        // The 20 by 10 size matters beyond looks: the brute-force search below starts 10 units
        // sideways or 5 units up or down from a centre, which is half of this size. Change both
        // together.
        Ref<GameObject> go = Child(parent != nullptr ? parent : root.Get(), name, 20.0f, 10.0f);
        go->GetComponent<RectTransform>()->set_anchoredPosition(Vector2{x, y});
        // The image has to be there before the selectable is added, because the selectable looks
        // for its graphic on the same object as it wakes.
        go->AddComponent<Image>();
        Ref<Selectable> sel = go->AddComponent<Selectable>();
        // The block is held by value, so changing this copy does nothing until set_colors hands it
        // back.
        ColorBlock colors = sel->get_colors();
        colors.m_FadeDuration = 0.0f;
        sel->set_colors(colors);
        return sel;
    }
    // Builds a fresh event on the fixture's system. The press argument is the object the pointer
    // went down on; left null, the event describes a pointer that merely hovers.
    Ref<PointerEventData> Pointer(GameObject* press = nullptr) {
        auto data = ferrox::New<PointerEventData>();
        data->Ctor(system.Get());
        data->set_pointerPress(press);
        return data;
    }
    // Reads the colour held by the canvas renderer, which is where the state tint lands, and not
    // the graphic's own colour property. It needs a selectable whose target graphic is set.
    static Color Tint(Selectable* sel) {
        return sel->get_targetGraphic()->get_canvasRenderer()->GetColor();
    }
    // Goes from the script-side canvas group to the engine object behind it. The two classes share
    // a name, so the leading :: is what picks the engine's one.
    static ::CanvasGroup* Native(OndraEngine::CanvasGroup* group) {
        return static_cast<::CanvasGroup*>(GetScriptingObjectCachedPtr(group));
    }
    Ref<GameObject> systemObject;
    Ref<EventSystem> system;
};

TEST_F(UISelectableTest, DefaultsAndTheTargetGraphic) {
    const ColorBlock block = ColorBlock::get_defaultColorBlock();
    EXPECT_FLOAT_EQ(block.m_HighlightedColor.r, 245.0f / 255.0f);
    EXPECT_FLOAT_EQ(block.m_PressedColor.g, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(block.m_DisabledColor.a, 128.0f / 255.0f);
    EXPECT_EQ(block.m_ColorMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(block.m_FadeDuration, 0.1f);
    Ref<Selectable> sel = Make("a");
    EXPECT_EQ(sel->get_navigation().m_Mode, NavigationMode::Automatic);
    EXPECT_EQ(sel->get_transition(), Selectable::Transition::ColorTint);
    EXPECT_EQ(Text(sel->get_animationTriggers()->get_pressedTrigger()), "Pressed");
    EXPECT_EQ(Text(sel->get_animationTriggers()->get_highlightedTrigger()), "Highlighted");
    // Awake found the image on the same object.
    EXPECT_EQ(sel->get_image().Get(), sel->get_gameObject()->GetComponent<Image>().Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Normal);
    // The list of selectables is static, so a count of exactly one also shows that those made by
    // earlier tests have left it.
    ASSERT_EQ(Selectable::get_allSelectables()->Count(), 1);
}

TEST_F(UISelectableTest, PointerFlagsGiveStatesAndTints) {
    Ref<Selectable> sel = Make("a");
    Ref<GameObject> own = sel->get_gameObject();
    sel->OnPointerEnter(Pointer().Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Highlighted);
    EXPECT_FLOAT_EQ(Tint(sel.Get()).r, 245.0f / 255.0f);
    // Pressed needs both the button held and the pointer inside. The steps below take away and
    // restore one of these at a time, so their order matters.
    sel->OnPointerDown(Pointer(own.Get()).Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Pressed);
    EXPECT_FLOAT_EQ(Tint(sel.Get()).r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 1.0f);
    // The press selected it (navigation is automatic): dragged off it stays highlighted.
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), own.Get());
    sel->OnPointerExit(Pointer(own.Get()).Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Highlighted);
    // The button is still down, since no release has been sent, so coming back inside is enough to
    // show Pressed again without a second press.
    sel->OnPointerEnter(Pointer(own.Get()).Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Pressed);
    // A right button changes nothing.
    auto right = Pointer(own.Get());
    right->button = PointerEventData::InputButton::Right;
    sel->OnPointerUp(right.Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Pressed);
    // After the release the pointer is still inside and the object still selected; either one
    // alone would keep it highlighted.
    sel->OnPointerUp(Pointer(own.Get()).Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Highlighted);
    // Both reasons for the highlight must go before the state is Normal: leaving clears the hover,
    // and the null selection on the next line deselects the object.
    sel->OnPointerExit(Pointer().Get());
    system->SetSelectedGameObject(nullptr, Pointer().Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Normal);
    EXPECT_FLOAT_EQ(Tint(sel.Get()).r, 1.0f);
}

TEST_F(UISelectableTest, NavigationNoneIsNotSelectedByAPress) {
    Ref<Selectable> sel = Make("a");
    Navigation nav = sel->get_navigation();
    nav.m_Mode = NavigationMode::None;
    sel->set_navigation(nav);
    Ref<GameObject> own = sel->get_gameObject();
    sel->OnPointerEnter(Pointer().Get());
    sel->OnPointerDown(Pointer(own.Get()).Get());
    EXPECT_EQ(system->get_currentSelectedGameObject(), nullptr);
    // Leaving before the release drops the hover first. As the press selected nothing, no flag
    // remains after the release and the state is Normal, where the automatic mode would have
    // stayed Highlighted.
    sel->OnPointerExit(Pointer(own.Get()).Get());
    sel->OnPointerUp(Pointer().Get());
    EXPECT_EQ(sel->get_currentSelectionState(), State::Normal);
}

TEST_F(UISelectableTest, DisabledByFlagOrCanvasGroups) {
    Ref<GameObject> outer = Child(root.Get(), "outer");
    Ref<GameObject> inner = Child(outer->get_transform().Get(), "inner");
    Ref<Selectable> sel = Make("a", 0.0f, 0.0f, inner->get_transform().Get());
    ColorBlock colors = sel->get_colors();
    colors.m_ColorMultiplier = 2.0f;
    sel->set_colors(colors);
    sel->set_interactable(false);
    // The multiplier doubles every channel of the disabled tint, alpha included.
    EXPECT_FLOAT_EQ(Tint(sel.Get()).r, 2.0f * 200.0f / 255.0f);
    // The sum is 256/255, about 1.004, so this also shows that the multiplied tint is not clamped
    // to 1 on its way to the renderer.
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 2.0f * 128.0f / 255.0f);
    // Back to a multiplier of 1 and interactable, so that in the group cases alpha can only be 1
    // when allowed or 128/255 when blocked.
    colors.m_ColorMultiplier = 1.0f;
    sel->set_colors(colors);
    sel->set_interactable(true);
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 1.0f);

    auto outerGroup = outer->AddComponent<OndraEngine::CanvasGroup>();
    auto innerGroup = inner->AddComponent<OndraEngine::CanvasGroup>();
    // One row sets the flags of both groups and the expected answer. The selectable sits under
    // inner, which sits under outer.
    struct Case {
        bool outerInteractable, innerInteractable, innerIgnoresParents, allowed;
    };
    // In order: both groups allow; the outer one blocks through the inner; the inner ignores its
    // parents, so the outer block no longer counts; the inner blocks by itself, which ignoring
    // parents cannot lift.
    for (const Case c : {Case{true, true, false, true}, Case{false, true, false, false},
                         Case{false, true, true, true}, Case{true, false, true, false}}) {
        Native(outerGroup.Get())->SetInteractable(c.outerInteractable);
        Native(innerGroup.Get())->SetInteractable(c.innerInteractable);
        Native(innerGroup.Get())->SetIgnoreParentGroups(c.innerIgnoresParents);
        // The selectable keeps the groups' answer in a field of its own, so the notification is
        // sent here to have it walk the groups again before the checks. The tint follows without a
        // frame because Make set the fade to zero.
        sel->OnCanvasGroupChanged();
        EXPECT_EQ(sel->IsInteractable(), c.allowed);
        EXPECT_FLOAT_EQ(Tint(sel.Get()).a, c.allowed ? 1.0f : 128.0f / 255.0f);
    }
}

TEST_F(UISelectableTest, DisablingSnapsToWhiteAndLeavesTheList) {
    Ref<Selectable> sel = Make("a");
    ColorBlock colors = sel->get_colors();
    // Make turned fading off; this test needs it back, to tell a gradual change from an instant
    // one.
    colors.m_FadeDuration = 0.1f;
    sel->set_colors(colors);
    sel->set_interactable(false); // fades over 0.1 s
    // The state has already changed, but the fade has had no frame to advance it, so the old alpha
    // still shows.
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 1.0f);
    // Six frames of 0.02 s make 0.12 s, just past the 0.1 s fade, so the tint has reached its end
    // value.
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 128.0f / 255.0f);
    sel->set_enabled(false);
    // No frame runs between the disabling and this check, so the return to white cannot be a fade,
    // even though the duration is still 0.1 s.
    EXPECT_FLOAT_EQ(Tint(sel.Get()).a, 1.0f);
    EXPECT_EQ(Selectable::get_allSelectables()->Count(), 0);
}

TEST_F(UISelectableTest, SpriteSwapShowsTheStateSprite) {
    Ref<Selectable> sel = Make("a");
    OndraEngine::UI::SpriteState sprites;
    // Only the pressed sprite is filled in. The highlighted one stays null, which is why hovering
    // below leaves the image without an override.
    sprites.m_PressedSprite =
        MakeSprite(MakeTexture(4, 4, [](int, int) { return 255; }), Rectf(0, 0, 4, 4), 100.0f);
    sel->set_spriteState(sprites);
    sel->set_transition(Selectable::Transition::SpriteSwap);
    Ref<GameObject> own = sel->get_gameObject();
    sel->OnPointerEnter(Pointer().Get());
    EXPECT_EQ(sel->get_image()->get_overrideSprite(), nullptr);
    sel->OnPointerDown(Pointer(own.Get()).Get());
    EXPECT_EQ(sel->get_image()->get_overrideSprite().Get(), sprites.m_PressedSprite.Get());
    // Disabled while still pressed: the override must be dropped here, or the image would go on
    // showing the pressed sprite.
    sel->set_enabled(false);
    EXPECT_EQ(sel->get_image()->get_overrideSprite(), nullptr);
}

TEST_F(UISelectableTest, ExplicitAndAxisLimitedModes) {
    // With a at the origin, b lies 50 to its right and c 50 above it, so right and up each have
    // one clear answer and left has none.
    Ref<Selectable> a = Make("a", 0.0f, 0.0f);
    Ref<Selectable> b = Make("b", 50.0f, 0.0f);
    Ref<Selectable> c = Make("c", 0.0f, 50.0f);
    EXPECT_EQ(a->FindSelectableOnRight().Get(), b.Get());
    EXPECT_EQ(a->FindSelectableOnUp().Get(), c.Get());
    EXPECT_EQ(a->FindSelectableOnLeft(), nullptr);
    Navigation nav;
    nav.m_Mode = NavigationMode::Horizontal;
    a->set_navigation(nav);
    // c still lies above, so the null comes from the mode and not from a lack of candidates.
    EXPECT_EQ(a->FindSelectableOnUp(), nullptr);
    EXPECT_EQ(a->FindSelectableOnRight().Get(), b.Get());
    nav.m_Mode = NavigationMode::Vertical;
    a->set_navigation(nav);
    EXPECT_EQ(a->FindSelectableOnRight(), nullptr);
    nav.m_Mode = NavigationMode::Explicit;
    // The left link points at c, which is really above a. Getting c back for left therefore proves
    // that the link was followed and no search by position was made.
    nav.m_SelectOnLeft = c;
    a->set_navigation(nav);
    EXPECT_EQ(a->FindSelectableOnLeft().Get(), c.Get());
    // An unset link gives null even though b lies to the right: the explicit mode does not fall
    // back to the search.
    EXPECT_EQ(a->FindSelectableOnRight(), nullptr);

    // A move with a null link leaves the selection; a found one becomes the selection.
    auto move = ferrox::New<AxisEventData>();
    move->Ctor(system.Get());
    // Here a still has the explicit mode with its single link to the left, so the move to the
    // right below finds no target.
    system->SetSelectedGameObject(a->get_gameObject().Get(), move.Get());
    move->moveDir = MoveDirection::Right;
    a->OnMove(move.Get());
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), a->get_gameObject().Get());
    move->moveDir = MoveDirection::Left;
    a->OnMove(move.Get());
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), c->get_gameObject().Get());
}

TEST_F(UISelectableTest, SelectNeedsAnEventSystem) {
    Ref<Selectable> a = Make("a");
    EventSystem::set_current(nullptr);
    a->Select();
    // The system object still exists and is merely not current, so Select went through the static
    // pointer and quietly did nothing.
    EXPECT_EQ(system->get_currentSelectedGameObject(), nullptr);
    EventSystem::set_current(system.Get());
    a->Select();
    EXPECT_EQ(system->get_currentSelectedGameObject().Get(), a->get_gameObject().Get());
    // Selection alone highlights it; no pointer event was sent in this test.
    EXPECT_EQ(a->get_currentSelectionState(), State::Highlighted);
}

// Every candidate scored by hand: start on the edge facing the direction, cosine over distance,
// earliest of equal scores, nothing beside or behind.
TEST_F(UISelectableTest, AutomaticSearchMatchesBruteForce) {
    // The fixed seed makes a run repeatable, though the distribution may give other positions with
    // another standard library, so nothing below relies on particular ones.
    std::mt19937 random(77);
    std::uniform_int_distribution<int> coordinate(-8, 8);
    std::vector<Ref<Selectable>> all;
    std::vector<Vector2> centres;
    for (int i = 0; i < 24; ++i) {
        // Braces evaluate their parts from left to right, so x is drawn before y; with parentheses
        // the order would be up to the compiler. Centres fall on a grid of 15 by 10 units and two
        // may coincide.
        const Vector2 at{coordinate(random) * 15.0f, coordinate(random) * 10.0f};
        all.push_back(Make("s", at.x, at.y));
        centres.push_back(at);
    }
    // Two switched off for the search: one not interactable, one with navigation None.
    all[3]->set_interactable(false);
    Navigation none;
    none.m_Mode = NavigationMode::None;
    all[5]->set_navigation(none);
    // Left, right, up, down. The chain of Find calls further down picks by the same index, so the
    // two orders must stay in step.
    const Vector2 dirs[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    int found = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int d = 0; d < 4; ++d) {
            const Vector2 dir = dirs[d];
            // Half the width or height from the centre, on the edge that faces the direction. For
            // a centre at (0, 0) and a search to the right, the start is (10, 0).
            const double sx = centres[i].x + 10.0 * dir.x;
            const double sy = centres[i].y + 5.0 * dir.y;
            double best = -std::numeric_limits<double>::infinity();
            int pick = -1;
            for (std::size_t j = 0; j < all.size(); ++j) {
                if (j == i || j == 3 || j == 5)
                    continue;
                const double vx = centres[j].x - sx, vy = centres[j].y - sy;
                const double dot = dir.x * vx + dir.y * vy;
                // Zero means exactly beside, negative means behind. A twin at the same centre is
                // behind too, as the start has moved to the edge. The test also keeps a zero
                // distance out of the division below.
                if (dot <= 0.0)
                    continue;
                // Cosine is dot over length, so dividing by the length once more gives dot over
                // length squared, with no root. From (10, 0) to the right, a centre at (30, 0)
                // scores 20/400 = 0.05 and one at (30, 20) scores 20/800 = 0.025, so the straight
                // one wins.
                const double score = dot / (vx * vx + vy * vy);
                // Strictly greater, so the earlier of two equal scores is kept. This matches the
                // searched list only while that holds the selectables in the order they were made.
                if (score > best) {
                    best = score;
                    pick = static_cast<int>(j);
                }
            }
            Ref<Selectable> got = d == 0   ? all[i]->FindSelectableOnLeft()
                                  : d == 1 ? all[i]->FindSelectableOnRight()
                                  : d == 2 ? all[i]->FindSelectableOnUp()
                                           : all[i]->FindSelectableOnDown();
            // A selectable with navigation None answers no direction at all.
            if (i == 5)
                pick = -1;
            ASSERT_EQ(got.Get(), pick < 0 ? nullptr : all[pick].Get()) << i << " dir " << d;
            found += pick >= 0;
        }
    }
    // Guards against a test that passes on nulls alone. There are 96 questions, and the four asked
    // of number 5 always come back empty.
    EXPECT_GT(found, 40);
}

// The script record as a script sees it: the fields in their order, the virtual operations in
// their slots (a subclass's override linked to the base slot), the members a script calls, and
// a colour block set through the script property taking effect.
TEST_F(UISelectableTest, TheScriptRecordCarriesFieldsSlotsAndColors) {
    const ferrox::Class* cls = ferrox::ClassOf<Selectable>();
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> fields;
    // Starts below zero so that the first field passes at whatever offset it has; after that the
    // offsets must strictly rise, which ties the declared order to the order in memory.
    std::int32_t lastOffset = -1;
    for (const ferrox::Field& field : cls->fields) {
        // Static fields are not part of an object's layout, so their offsets say nothing here.
        if (field.IsStatic())
            continue;
        fields.push_back(field.name);
        EXPECT_GT(field.offset, lastOffset) << field.name;
        lastOffset = field.offset;
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Transition", "m_Colors", "m_AnimationTriggers",
                                                "m_Interactable", "m_TargetGraphic",
                                                "m_GroupsAllowInteraction",
                                                "m_CurrentSelectionState", "m_CanvasGroupCache"}));
    const ferrox::Field* colorsField = ferrox::FindField(cls, "m_Colors");
    ASSERT_NE(colorsField, nullptr);
    EXPECT_EQ(colorsField->type.GetClassOrElementClass(), ferrox::ClassOf<ColorBlock>());

    std::vector<std::string> slots;
    // A virtual method with a base method overrides an inherited slot. Leaving those out keeps
    // just the slots this class opens, and the exact comparison below fails if one is added,
    // dropped or moved.
    for (const ferrox::Method& method : cls->methods)
        if ((method.flags & ferrox::kMethodVirtual) != 0 && method.baseMethod == nullptr)
            slots.push_back(method.name);
    EXPECT_EQ(slots, (std::vector<std::string>{
                         "IsInteractable", "InstantClearState", "DoStateTransition",
                         "FindSelectableOnLeft", "FindSelectableOnRight", "FindSelectableOnUp",
                         "FindSelectableOnDown", "OnMove", "OnPointerDown", "OnPointerUp",
                         "OnPointerEnter", "OnPointerExit", "OnSelect", "OnDeselect", "Select"}));
    const ferrox::Method* transition = ferrox::FindMethod(cls, "DoStateTransition", 2);
    ASSERT_NE(transition, nullptr);
    // The lookup is limited to the input field's own class. Otherwise a missing override could be
    // hidden by the inherited method being found instead.
    const ferrox::Method* fieldOverride =
        ferrox::FindMethod(ferrox::ClassOf<OndraEngine::UI::InputField>(), "DoStateTransition", 2,
                           ferrox::kFindThisClassOnly);
    ASSERT_NE(fieldOverride, nullptr);
    EXPECT_EQ(fieldOverride->baseMethod, transition);

    struct Member {
        const char* name;
        int params;
        bool isStatic;
    };
    const Member members[] = {
        {"get_allSelectables", 0, true},
        {"get_colors", 0, false},
        {"set_colors", 1, false},
        {"get_currentSelectionState", 0, false},
        {"IsPressed", 1, false},
        {"EvaluateAndTransitionToSelectionState", 1, false},
        {"InternalEvaluateAndTransitionToSelectionState", 1, false},
        {"Navigate", 2, false},
        {"GetPointOnRectEdge", 2, true},
    };
    for (const Member& member : members) {
        const ferrox::Method* method = ferrox::FindMethod(cls, member.name, member.params);
        ASSERT_NE(method, nullptr) << member.name;
        EXPECT_EQ(!method->IsInstance(), member.isStatic) << member.name;
    }
    const ferrox::Class* block = ferrox::ClassOf<ColorBlock>();
    ASSERT_NE(block, nullptr);
    const ferrox::Method* defaults = ferrox::FindMethod(block, "get_defaultColorBlock", 0);
    ASSERT_NE(defaults, nullptr);
    ColorBlock fromScript{};
    ferrox::ExceptionRef exception;
    // The method is static and takes nothing, hence the null target and arguments. The result is
    // written into the zeroed block, so the equality below shows that the call filled it.
    ASSERT_TRUE(ferrox::InvokeValue(defaults, nullptr, nullptr, &fromScript, &exception));
    EXPECT_TRUE(fromScript == ColorBlock::get_defaultColorBlock());

    // A red normal tint set through the script setter shows at once (no fade).
    Ref<Selectable> sel = Make("a");
    ColorBlock red = fromScript;
    red.m_NormalColor = Color{1.0f, 0.0f, 0.0f, 1.0f};
    // The default block fades over 0.1 s and replaces the instant one from Make, so without this
    // line the red would not show until frames had run.
    red.m_FadeDuration = 0.0f;
    // A value type is passed as the address of the value itself; objects, as in the Navigate test,
    // are passed as their own pointer.
    void* args[] = {&red};
    ferrox::Invoke(ferrox::FindMethod(cls, "set_colors", 1), sel.Get(), args, &exception);
    ASSERT_EQ(exception, nullptr);
    // Green is the telling channel: it was 1 under the white normal tint, while red is 1 before
    // and after.
    EXPECT_EQ(Tint(sel.Get()).g, 0.0f);
    EXPECT_EQ(Tint(sel.Get()).r, 1.0f);
    ColorBlock readBack{};
    ASSERT_TRUE(ferrox::InvokeValue(ferrox::FindMethod(cls, "get_colors", 0), sel.Get(), nullptr,
                                    &readBack, &exception));
    EXPECT_TRUE(readBack == red);
}

// Navigate called by a script: a found, active target becomes the event's selection; without
// an event that is the run time's null-reference error, and a missing target needs no event.
TEST_F(UISelectableTest, NavigateFromAScriptNeedsTheEventOnlyToMove) {
    Ref<Selectable> from = Make("from");
    Ref<Selectable> to = Make("to", 40.0f, 0.0f);
    const ferrox::Method* navigate =
        ferrox::FindMethod(ferrox::ClassOf<Selectable>(), "Navigate", 2);
    ASSERT_NE(navigate, nullptr);
    auto data = ferrox::New<AxisEventData>();
    data->Ctor(system.Get());
    struct Case {
        AxisEventData* data;
        Selectable* target;
        bool raises;
    };
    const Case cases[] = {
        {data.Get(), to.Get(), false}, {nullptr, to.Get(), true}, {nullptr, nullptr, false}};
    for (const Case& c : cases) {
        // The cast to the common object base comes before the pointer loses its type in the void
        // array, because the call reads it back as that base. A null stays null through the cast.
        void* args[] = {static_cast<System::Object*>(c.data),
                        static_cast<System::Object*>(c.target)};
        // A new holder for each case, so the error raised by the second cannot be mistaken for one
        // from the third.
        ferrox::ExceptionRef exception;
        ferrox::Invoke(navigate, from.Get(), args, &exception);
        ASSERT_EQ(exception != nullptr, c.raises) << (c.data != nullptr) << (c.target != nullptr);
        if (c.raises)
            EXPECT_EQ(exception->GetClass(), ferrox::ClassOf<System::NullReferenceException>());
    }
    // Set by the first case, the only one that had both an event and a target.
    EXPECT_EQ(data->get_selectedObject().Get(), to->get_gameObject().Get());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
