// The widget kit's behaviour that the framework's bindings and appearances rely on: callback
// lists, controls, tweens on the stepped clock.
#include "EngineApiTest.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Attributes/FieldAttributes.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace WidgetKitTests {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder final : public System::Object {
    FERROX_CLASS(Recorder, System::Object)
public:
    std::string tag;
    static ferrox::Ref<Recorder> New(std::string t) {
        auto r = ferrox::New<Recorder>();
        r->tag = std::move(t);
        return r;
    }
    void Run() { Calls().push_back(tag); }
    void State(ferrox::Ref<UIButtonColor> button) {
        Calls().push_back(tag + " " + std::to_string(static_cast<int>(button->get_state())));
    }
    ferrox::Ref<EventCallback> Callback() {
        return EventCallback::Create<&Recorder::Run>(ferrox::Ref<Recorder>(this));
    }
};
FERROX_DESCRIBE(Recorder) {}

class WidgetKitTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Calls().clear();
        go = OndraEngine::GameObject::New(S("Widget").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
};

TEST_F(WidgetKitTest, CallbackListsRunInOrderDropOneShotsAndRemoveByMatch) {
    auto list = EventDelegate::List::New();
    auto a = Recorder::New("a");
    auto b = Recorder::New("b");
    EventDelegate::Add(list.Get(), a->Callback());
    EventDelegate::Add(list.Get(), a->Callback()); // an equal callback is not added twice
    EventDelegate::Add(list.Get(), b->Callback(), true);
    EXPECT_EQ(list->Count(), 2);
    EventDelegate::Execute(list.Get());
    EventDelegate::Execute(list.Get());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_TRUE(EventDelegate::Remove(list.Get(), a->Callback())); // a fresh but equal callback
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(EventDelegate::Remove(list.Get(), a->Callback()));
    EventDelegate::Execute(nullptr);
}

TEST_F(WidgetKitTest, ASavedDelegateCallsItsMethodByNameAndReportsAMissingOne) {
    auto button = go->AddComponent<UIButton>();
    auto del = EventDelegate::New(button, S("OnClick"));
    EXPECT_TRUE(del->get_isValid());
    EXPECT_TRUE(del->Execute()); // an empty onClick: runs nothing, raises nothing
    auto bad = EventDelegate::New(button, S("NoSuchMethod"));
    EXPECT_EQ(Raised([&] { bad->Execute(); }), "System.MissingMethodException: NoSuchMethod");
    EXPECT_FALSE(EventDelegate::New(nullptr, S("OnClick"))->Execute());
}

TEST_F(WidgetKitTest, ADisabledButtonIgnoresClicks) {
    auto button = go->AddComponent<UIButton>();
    auto r = Recorder::New("click");
    EventDelegate::Add(button->OnClickList().Get(), r->Callback());
    button->OnClick();
    button->set_isEnabled(false);
    EXPECT_FALSE(button->get_isEnabled());
    button->OnClick();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"click"}));
}

TEST_F(WidgetKitTest, AButtonsStateFollowsTouchesAndTheEnabledSwitch) {
    auto button = go->AddComponent<UIButton>();
    auto r = Recorder::New("state");
    auto handler = UIButtonColorStateChanged::Create<&Recorder::State>(r);
    button->add_OnStateChanged(handler);
    EXPECT_EQ(button->get_state(), UIButtonColor::State::Normal);
    // Touches reach the button by message, as the event camera sends them.
    go->SendMessage(S("OnPress").Get(), ferrox::Box<bool>(true).Get(),
                    OndraEngine::SendMessageOptions::DontRequireReceiver);
    button->OnPress(true); // no change: no event
    button->OnPress(false);
    button->OnHover(true);
    button->set_isEnabled(false);
    button->OnPress(true); // a disabled button keeps its state
    button->set_isEnabled(true);
    button->remove_OnStateChanged(UIButtonColorStateChanged::Create<&Recorder::State>(r));
    button->set_state(UIButtonColor::State::Pressed);
    EXPECT_EQ(button->get_state(), UIButtonColor::State::Pressed);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"state 2", "state 0", "state 1", "state 3", "state 0"}));
}

// Disabled, a button dims its target's widgets (the target's own and those below it) by its
// disabled colour, keeping their alpha; enabled again, each gets its own colour back.
TEST_F(WidgetKitTest, ADisabledButtonDimsItsTargetAndEnabledGivesItsColoursBack) {
    auto face = go->AddComponent<UISprite>();
    face->set_color(OndraEngine::Color(1.0f, 0.8f, 0.6f, 0.9f));
    auto caption = NGUITools::AddChild(go.Get())->AddComponent<UILabel>();
    caption->set_color(OndraEngine::Color(0.4f, 0.4f, 0.4f, 1.0f));
    auto beside = OndraEngine::GameObject::New(S("Beside").Get())->AddComponent<UISprite>();
    auto button = go->AddComponent<UIButton>();
    button->disabledColor = OndraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    const auto near = [](OndraEngine::Color c, float r, float g, float b, float a) {
        return std::fabs(c.r - r) < 1e-5f && std::fabs(c.g - g) < 1e-5f &&
               std::fabs(c.b - b) < 1e-5f && std::fabs(c.a - a) < 1e-5f;
    };
    button->set_isEnabled(false);
    EXPECT_TRUE(near(face->get_color(), 0.5f, 0.4f, 0.3f, 0.9f));
    EXPECT_TRUE(near(caption->get_color(), 0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_TRUE(near(beside->get_color(), 1.0f, 1.0f, 1.0f, 1.0f));
    button->set_isEnabled(false); // no second dimming
    EXPECT_TRUE(near(face->get_color(), 0.5f, 0.4f, 0.3f, 0.9f));
    button->set_isEnabled(true);
    EXPECT_TRUE(near(face->get_color(), 1.0f, 0.8f, 0.6f, 0.9f));
    EXPECT_TRUE(near(caption->get_color(), 0.4f, 0.4f, 0.4f, 1.0f));
    // A target set: its widgets are dimmed, the button's own are not.
    button->tweenTarget = beside->get_gameObject();
    button->set_isEnabled(false);
    EXPECT_TRUE(near(beside->get_color(), 0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(near(face->get_color(), 1.0f, 0.8f, 0.6f, 0.9f));
    button->set_isEnabled(true);
    EXPECT_TRUE(near(beside->get_color(), 1.0f, 1.0f, 1.0f, 1.0f));
    // A widget coloured anew while dimmed (a main-bar caption turning gold as its screen shows)
    // keeps that colour when the button is enabled, not the one it had before.
    button->set_isEnabled(false);
    beside->set_color(OndraEngine::Color(1.0f, 0.8f, 0.0f, 1.0f));
    button->set_isEnabled(true);
    EXPECT_TRUE(near(beside->get_color(), 1.0f, 0.8f, 0.0f, 1.0f));
    OndraEngine::Object::DestroyImmediate(beside->get_gameObject().Get());
}

TEST_F(WidgetKitTest, AProgressBarSnapsToItsStepsAndReportsOnlyShownChanges) {
    auto slider = go->AddComponent<UISlider>();
    auto r = Recorder::New("change");
    EventDelegate::Add(slider->OnChangeList().Get(), r->Callback());
    slider->numberOfSteps = 5;
    struct Case {
        float set, shown;
        std::size_t calls;
    };
    const Case cases[] = {
        {0.5f, 0.5f, 1}, {0.55f, 0.5f, 1}, {0.7f, 0.75f, 2}, {2.0f, 1.0f, 3}, {-1.0f, 0.0f, 4}};
    for (const Case& c : cases) {
        slider->set_value(c.set);
        EXPECT_FLOAT_EQ(slider->get_value(), c.shown) << c.set;
        EXPECT_EQ(Calls().size(), c.calls) << c.set;
    }
}

TEST_F(WidgetKitTest, AProgressBarStoresItsForegroundBackgroundValueAndDirection) {
    for (const char* name : {"mFG", "mBG", "mValue", "mFill"}) {
        const ferrox::Field* field = ferrox::FindField(ferrox::ClassOf<UISlider>(), name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_TRUE(
            ferrox::HasAttribute(field->attributes, ferrox::ClassOf<OndraEngine::SerializeField>()))
            << name;
    }
}

// A foreground 200 x 40 laid out from x = -100 to 100 and y = -20 to 20 under the bar, with the
// thumb on the bar: the value sets the foreground's length from the fill's start edge.
TEST_F(WidgetKitTest, TheForegroundsLengthAndTheThumbFollowTheValue) {
    using Fill = UIProgressBar::FillDirection;
    struct Case {
        Fill fill;
        UIWidgetPivot pivot;
        float value;
        bool shown;
        float low, high; // the foreground's edges along the fill's axis
        float thumb;
    };
    const Case cases[] = {
        {Fill::LeftToRight, UIWidgetPivot::Left, 0.25f, true, -100, -50, -50},
        {Fill::LeftToRight, UIWidgetPivot::Center, 0.5f, true, -100, 0, 0},
        {Fill::LeftToRight, UIWidgetPivot::Right, 1.0f, true, -100, 100, 100},
        {Fill::LeftToRight, UIWidgetPivot::Center, 0.0f, false, -100, -98, -100},
        {Fill::RightToLeft, UIWidgetPivot::TopLeft, 0.25f, true, 50, 100, 50},
        {Fill::BottomToTop, UIWidgetPivot::Bottom, 0.75f, true, -20, 10, 10},
        {Fill::TopToBottom, UIWidgetPivot::Center, 0.5f, true, 0, 20, 0},
    };
    for (const Case& c : cases) {
        auto bar = OndraEngine::GameObject::New(S("Bar").Get());
        auto progress = bar->AddComponent<UIProgressBar>();
        auto fgObject = NGUITools::AddChild(bar.Get());
        auto fg = fgObject->AddComponent<UIWidget>();
        fg->SetDimensions(200, 40);
        fg->set_pivot(c.pivot);
        const OndraEngine::Vector2 p = fg->get_pivotOffset();
        fgObject->get_transform()->set_localPosition({-100.0f + p.x * 200, -20.0f + p.y * 40, 0});
        auto thumb = NGUITools::AddChild(bar.Get())->get_transform();
        thumb->set_localPosition({0, 30, 0});
        progress->thumb = thumb;
        progress->set_fillDirection(c.fill);
        progress->set_foregroundWidget(fg);
        progress->set_value(c.value);
        progress->ForceUpdate(); // a value of 1 is the starting one: no change to show
        const bool vertical = c.fill == Fill::BottomToTop || c.fill == Fill::TopToBottom;
        auto corners = fg->get_localCorners();
        const OndraEngine::Vector3 at = fgObject->get_transform()->get_localPosition();
        const float low = (vertical ? corners[0].y + at.y : corners[0].x + at.x);
        const float high = (vertical ? corners[2].y + at.y : corners[2].x + at.x);
        const std::string what = std::to_string(static_cast<int>(c.fill)) + " " +
                                 std::to_string(static_cast<int>(c.pivot)) + " " +
                                 std::to_string(c.value);
        EXPECT_EQ(fg->get_enabled(), c.shown) << what;
        EXPECT_NEAR(low, c.low, 0.5f) << what;
        EXPECT_NEAR(high, c.high, 0.5f) << what;
        // The other side keeps its place and size.
        EXPECT_EQ(vertical ? fg->get_width() : fg->get_height(), vertical ? 200 : 40) << what;
        const OndraEngine::Vector3 t = thumb->get_localPosition();
        EXPECT_NEAR(vertical ? t.y : t.x, c.thumb, 0.5f) << what;
        EXPECT_FLOAT_EQ(vertical ? t.x : t.y, vertical ? 0.0f : 30.0f) << what;
        OndraEngine::Object::DestroyImmediate(bar.Get());
    }
}

TEST_F(WidgetKitTest, AFilledForegroundShowsTheValueByItsFillAndAScrollBarByItsPlace) {
    auto fg = NGUITools::AddChild(go.Get())->AddComponent<UISprite>();
    fg->set_type(UIBasicSprite::Type::Filled);
    fg->SetDimensions(200, 40);
    auto bar = go->AddComponent<UIProgressBar>();
    bar->set_foregroundWidget(fg);
    bar->set_value(0.3f);
    EXPECT_FLOAT_EQ(fg->get_fillAmount(), 0.3f);
    EXPECT_EQ(fg->get_width(), 200);

    auto other = OndraEngine::GameObject::New(S("Scroll").Get());
    auto track = NGUITools::AddChild(other.Get())->AddComponent<UIWidget>();
    track->SetDimensions(200, 40); // centred: x from -100 to 100
    auto scroll = other->AddComponent<UIScrollBar>();
    scroll->set_foregroundWidget(track);
    scroll->set_barSize(0.4f);
    scroll->set_value(0.5f); // the 80 long foreground in the middle of the 120 it moves along
    auto corners = track->get_localCorners();
    const float x = track->get_transform()->get_localPosition().x;
    EXPECT_EQ(track->get_width(), 80);
    EXPECT_NEAR(corners[0].x + x, -40.0f, 0.5f);
    scroll->set_value(1.0f);
    corners = track->get_localCorners();
    EXPECT_NEAR(corners[2].x + track->get_transform()->get_localPosition().x, 100.0f, 0.5f);
    OndraEngine::Object::DestroyImmediate(other.Get());
}

// A screen with a list panel drawing after its own widgets, and a dialog opened over it whose
// panel asks for the screen's first queue: brought forward, the dialog draws over the list too.
TEST_F(WidgetKitTest, ADialogBroughtForwardDrawsOverEveryPanelOfTheScreenBehind) {
    auto screen = go->AddComponent<UIPanel>();
    auto list = NGUITools::AddChild(go.Get())->AddComponent<UIPanel>();
    list->startingRenderQueue = 3100;
    auto dialogObject = OndraEngine::GameObject::New(S("Dialog").Get());
    auto dialog = dialogObject->AddComponent<UIPanel>();
    auto dialogList = NGUITools::AddChild(dialogObject.Get())->AddComponent<UIPanel>();
    dialogList->startingRenderQueue = 3100;
    auto order = [] {
        std::vector<UIPanel*> panels;
        for (const ferrox::Ref<UIPanel>& p : UIPanel::DrawingOrder())
            panels.push_back(p.Get());
        return panels;
    };
    ASSERT_EQ(order(),
              (std::vector<UIPanel*>{screen.Get(), dialog.Get(), list.Get(), dialogList.Get()}));
    NGUITools::BringForward(dialogObject.Get());
    EXPECT_EQ(order(),
              (std::vector<UIPanel*>{screen.Get(), list.Get(), dialog.Get(), dialogList.Get()}));
    EXPECT_EQ(dialog->get_depth(), 1);
    EXPECT_EQ(dialogList->get_depth(), 1);
    // Already in front: nothing changes; the screen brought forward goes over the dialog.
    NGUITools::BringForward(dialogObject.Get());
    EXPECT_EQ(dialog->get_depth(), 1);
    NGUITools::BringForward(go.Get());
    EXPECT_EQ(screen->get_depth(), 2);
    EXPECT_EQ(list->get_depth(), 2);
    EXPECT_EQ(order().front(), dialog.Get());
    OndraEngine::Object::DestroyImmediate(dialogObject.Get());
}

// A backdrop behind the dialogs (the click blocker): switched on after a dialog came forward, it
// goes under that dialog and over the screen with its lists; a later dialog comes over it. The
// panels are listed in drawing order after each step.
TEST_F(WidgetKitTest, ABackdropSwitchedOnGoesUnderTheDialogOnTopAndOverEverythingElse) {
    auto root = OndraEngine::GameObject::New(S("UI").Get());
    const auto child = [&](const char* name, OndraEngine::GameObject* parent, std::int32_t depth) {
        auto made = NGUITools::AddChild(parent);
        made->set_name(S(name).Get());
        made->AddComponent<UIPanel>()->set_depth(depth);
        return made;
    };
    auto screen = child("Screen", root.Get(), 3);
    child("List", screen.Get(), 4);
    auto backdrop = child("Backdrop", root.Get(), 0);
    backdrop->AddComponent<UIUnderTop>();
    backdrop->SetActive(false);
    auto first = child("First", root.Get(), 0);
    child("FirstList", first.Get(), 1);
    auto second = child("Second", root.Get(), 0);
    second->SetActive(false);
    // Outside the backdrop's parent, a panel of its own.
    auto loose = OndraEngine::GameObject::New(S("Loose").Get());
    loose->AddComponent<UIPanel>()->set_depth(-1);
    loose->SetActive(false);
    const auto order = [] {
        std::string names;
        for (const ferrox::Ref<UIPanel>& p : UIPanel::DrawingOrder())
            if (Text(p->get_gameObject()->get_name()) != "Widget")
                names += (names.empty() ? "" : " ") + Text(p->get_gameObject()->get_name());
        return names;
    };
    struct Step {
        const char* what;
        std::function<void()> run;
        const char* drawn;
    };
    const Step steps[] = {
        {"the first dialog opens", [&] { NGUITools::BringForward(first.Get()); },
         "Screen List First FirstList"},
        {"the backdrop comes on", [&] { backdrop->SetActive(true); },
         "Screen List Backdrop First FirstList"},
        {"a second dialog opens over both",
         [&] {
             second->SetActive(true);
             NGUITools::BringForward(second.Get());
         },
         "Screen List Backdrop First FirstList Second"},
        {"the backdrop comes on again over the first dialog alone",
         [&] {
             second->SetActive(false);
             backdrop->SetActive(false);
             screen->GetComponent<UIPanel>()->set_depth(100);
             NGUITools::BringForward(first.Get());
             backdrop->SetActive(true);
         },
         "List Screen Backdrop First FirstList"},
        {"a panel on top outside the backdrop's parent comes over it by itself",
         [&] {
             backdrop->SetActive(false);
             loose->SetActive(true);
             NGUITools::BringForward(loose.Get());
             backdrop->SetActive(true);
         },
         "List Screen First FirstList Backdrop Loose"},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(order(), step.drawn) << step.what;
    }
    OndraEngine::Object::DestroyImmediate(loose.Get());
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(WidgetKitTest, TogglesOfAGroupAreExclusiveAndPassiveOnesOnlyReportClicks) {
    auto go2 = OndraEngine::GameObject::New(S("Second").Get());
    auto a = go->AddComponent<UIToggle>();
    auto b = go2->AddComponent<UIToggle>();
    a->group = b->group = 3;
    a->OnClick();
    EXPECT_TRUE(a->get_value());
    b->OnClick();
    EXPECT_FALSE(a->get_value());
    EXPECT_TRUE(b->get_value());
    b->OnClick(); // the only one on in its group stays on
    EXPECT_TRUE(b->get_value());

    std::vector<bool> clicked;
    a->passive = true;
    a->add_onClicked(
        UIToggleClicked::Bind(ferrox::Ref<UIToggle>(a), [](UIToggle*, ferrox::Ref<UIToggle> t) {
            Calls().push_back(t ? "clicked" : "null");
        }));
    a->OnClick();
    EXPECT_FALSE(a->get_value());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"clicked"}));
    OndraEngine::Object::DestroyImmediate(go2.Get());
}

TEST_F(WidgetKitTest, AnInputCutsAndValidatesItsTextAndReportsEditsSubmitsAndLeaving) {
    auto input = go->AddComponent<UIInput>();
    auto change = Recorder::New("change");
    auto submit = Recorder::New("submit");
    EventDelegate::Add(input->OnChangeList().Get(), change->Callback());
    EventDelegate::Add(input->OnSubmitList().Get(), submit->Callback());
    input->add_OnDeselected(
        UIInputDeselected::Bind(ferrox::Ref<UIInput>(input),
                                [](UIInput*, ferrox::Ref<UIInput>) { Calls().push_back("left"); }));
    input->add_OnSelected(
        UIInputSelected::Bind(ferrox::Ref<UIInput>(input),
                              [](UIInput*, ferrox::Ref<UIInput>) { Calls().push_back("taken"); }));
    EXPECT_EQ(Text(input->get_value()), "");
    input->validation = UIInputValidation::Integer;
    input->characterLimit = 4;
    input->set_value(S("-12a34x5"));
    EXPECT_EQ(Text(input->get_value()), "-123");
    input->set_value(S("-123")); // unchanged: no report
    input->Submit();
    input->set_isSelected(true);
    input->set_isSelected(true); // already the selection: no second report
    input->set_isSelected(false);
    input->set_isSelected(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"change", "submit", "taken", "left"}));
}

TEST_F(WidgetKitTest, APlayTweenFinishesWhenTheLastTweenOfItsGroupHasFinished) {
    auto fast = go->AddComponent<TweenPosition>();
    auto slow = go->AddComponent<TweenAlpha>();
    auto other = go->AddComponent<TweenScale>();
    fast->to = {10.0f, 0.0f, 0.0f};
    fast->duration = 0.05f;
    slow->duration = 0.1f;
    other->tweenGroup = 1;
    other->duration = 10.0f;
    fast->set_enabled(false);
    slow->set_enabled(false);
    other->set_enabled(false);
    auto player = go->AddComponent<UIPlayTween>();
    auto done = Recorder::New("done");
    EventDelegate::Add(player->OnFinishedList().Get(), done->Callback());
    player->Play(true);
    EXPECT_FALSE(other->get_enabled());
    int frames = 0;
    while (Calls().empty() && frames < 50) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{"done"}));
    EXPECT_GE(frames, 4); // 0.1 s on a 0.02 s clock; Play steps once at once
    EXPECT_LE(frames, 7);
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().x, 10.0f);
    EXPECT_FALSE(fast->get_enabled());

    Calls().clear();
    player->Play(false); // backwards, to the start
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"done"}));
    EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().x, 0.0f);
}

TEST_F(WidgetKitTest, ToolsMakeChildrenInTheParentsLayerAndFindUpwards) {
    go->set_layer(5);
    go->get_transform()->set_localScale({2, 2, 2});
    auto child = NGUITools::AddChild(go.Get());
    EXPECT_EQ(child->get_layer(), 5);
    EXPECT_EQ(child->get_transform()->get_localScale().x, 1.0f);
    auto widget = child->AddComponent<UISprite>();
    widget->set_depth(7);
    EXPECT_EQ(NGUITools::CalculateNextDepth(child.Get()), 8);
    auto button = go->AddComponent<UIButton>();
    EXPECT_EQ(NGUITools::FindInParents<UIButton>(child.Get()).Get(), button.Get());
    NGUITools::SetLayer(go.Get(), 9);
    EXPECT_EQ(child->get_layer(), 9);
    EXPECT_TRUE(NGUITools::GetActive(widget.Get()));
    NGUITools::SetActive(child.Get(), false);
    EXPECT_FALSE(NGUITools::GetActive(child.Get()));
    EXPECT_FALSE(NGUITools::GetActive(static_cast<OndraEngine::GameObject*>(nullptr)));
    struct Case {
        UIWidgetPivot pivot;
        float x, y;
    };
    for (const Case& c :
         {Case{UIWidgetPivot::TopLeft, 0, 1}, Case{UIWidgetPivot::Center, 0.5f, 0.5f},
          Case{UIWidgetPivot::BottomRight, 1, 0}}) {
        EXPECT_EQ(NGUIMath::GetPivotOffset(c.pivot).x, c.x);
        EXPECT_EQ(NGUIMath::GetPivotOffset(c.pivot).y, c.y);
    }
    EXPECT_EQ(NGUIMath::SpringLerp(10.0f, 2.0f), 1.0f);
    EXPECT_EQ(NGUIMath::SpringLerp(10.0f, 0.0f), 0.0f);
    EXPECT_NEAR(NGUIMath::SpringLerp(0.0f, 10.0f, 10.0f, 0.001f), 0.1f, 1e-5f);
    OndraEngine::Vector3 velocity{100, 0, 0};
    const auto moved = NGUIMath::SpringDampen(&velocity, 9.0f, 0.02f);
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_LT(velocity.x, 100.0f);
}

// A widget drawn by no panel gives the top of its hierarchy one; one under a panel changes
// nothing.
TEST_F(WidgetKitTest, AWidgetWithoutAPanelGivesTheTopOfItsHierarchyOne) {
    auto middle = NGUITools::AddChild(go.Get());
    auto leaf = NGUITools::AddChild(middle.Get());
    auto sprite = leaf->AddComponent<UISprite>();
    sprite->Start();
    EXPECT_TRUE(OndraEngine::IsAlive(go->GetComponent<UIPanel>()));
    EXPECT_FALSE(OndraEngine::IsAlive(middle->GetComponent<UIPanel>()));
    EXPECT_FALSE(OndraEngine::IsAlive(leaf->GetComponent<UIPanel>()));
    // A second widget finds that panel: still one.
    auto label = NGUITools::AddChild(middle.Get())->AddComponent<UILabel>();
    label->Start();
    EXPECT_EQ(go->GetComponents<UIPanel>().Length(), 1);
}

// An anchored widget takes its target's rectangle at once and again each frame: a target that
// moves, grows or lies under a scaled parent is followed; a bare object gives its position; a
// null target leaves the widget where it is, and a destroyed one ends the anchoring.
TEST_F(WidgetKitTest, ALockedWidgetKeepsItsAspectRatioWhicheverSideIsSet) {
    using Lock = UIWidget::AspectRatioSource;
    auto widget = NGUITools::AddChild(go.Get())->AddComponent<UISprite>();
    widget->SetDimensions(200, 100);
    // Free: the sides are independent.
    widget->set_width(300);
    EXPECT_EQ(widget->get_height(), 100);
    // Locking takes the present ratio (3); either side then sets the other.
    widget->set_keepAspectRatio(Lock::BasedOnWidth);
    EXPECT_FLOAT_EQ(widget->get_aspectRatio(), 3.0f);
    struct Case {
        Lock lock;
        float ratio;
        bool setWidth;
        std::int32_t value, width, height;
    };
    for (const Case& c : {Case{Lock::BasedOnWidth, 3.0f, true, 90, 90, 30},
                          Case{Lock::BasedOnWidth, 3.0f, false, 40, 120, 40},
                          Case{Lock::BasedOnHeight, 0.5f, false, 41, 21, 41},
                          Case{Lock::BasedOnHeight, 0.5f, true, 50, 50, 100},
                          Case{Lock::BasedOnWidth, 100.0f, true, 10, 10, 2}}) {
        SCOPED_TRACE(std::to_string(int(c.lock)) + " " + std::to_string(c.value));
        widget->set_keepAspectRatio(c.lock);
        widget->set_aspectRatio(c.ratio);
        if (c.setWidth)
            widget->set_width(c.value);
        else
            widget->set_height(c.value);
        EXPECT_EQ(widget->get_width(), c.width);
        EXPECT_EQ(widget->get_height(), c.height);
    }
    // A new ratio resizes from the base side; a ratio that is no positive number is ignored.
    widget->set_keepAspectRatio(Lock::BasedOnHeight);
    widget->SetDimensions(10, 60);
    widget->set_aspectRatio(2.0f);
    EXPECT_EQ(widget->get_width(), 120);
    EXPECT_EQ(widget->get_height(), 60);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        widget->set_aspectRatio(bad);
        EXPECT_FLOAT_EQ(widget->get_aspectRatio(), 2.0f);
    }
    // Free again: the sides are independent, the widget keeps its size.
    widget->set_keepAspectRatio(Lock::Free);
    widget->set_height(10);
    EXPECT_EQ(widget->get_width(), 120);

    // Anchored, the base side follows the target and the other keeps the ratio around the
    // pivot the anchors place.
    auto target = NGUITools::AddChild(go.Get())->AddComponent<UISprite>();
    target->SetDimensions(200, 100);
    for (const Case& c : {Case{Lock::BasedOnWidth, 4.0f, true, 0, 200, 50},
                          Case{Lock::BasedOnHeight, 0.5f, true, 0, 50, 100}}) {
        widget->set_keepAspectRatio(Lock::Free);
        widget->set_keepAspectRatio(c.lock);
        widget->set_aspectRatio(c.ratio);
        widget->SetAnchor(target->get_transform());
        EXPECT_EQ(widget->get_width(), c.width);
        EXPECT_EQ(widget->get_height(), c.height);
        const auto p = widget->get_transform()->get_position();
        EXPECT_NEAR(p.x, 0.0f, 0.01f); // centred on the target's centre
        EXPECT_NEAR(p.y, 0.0f, 0.01f);
        widget->SetAnchor(nullptr);
    }
}

TEST_F(WidgetKitTest, AnAnchoredWidgetFollowsItsTargetsRectangle) {
    auto holder = NGUITools::AddChild(go.Get());
    holder->get_transform()->set_localScale({2.0f, 2.0f, 1.0f});
    auto target = NGUITools::AddChild(holder.Get())->AddComponent<UISprite>();
    target->set_pivot(UIWidget::Pivot::TopLeft);
    target->SetDimensions(100, 50);
    target->get_transform()->set_localPosition({10.0f, 20.0f, 0.0f});
    auto area = NGUITools::AddChild(go.Get())->AddComponent<UISprite>();
    area->set_pivot(UIWidget::Pivot::Center);
    const auto worldCorners = [](UIWidget& widget) {
        std::vector<OndraEngine::Vector3> corners;
        auto local = widget.get_localCorners();
        for (std::int32_t i = 0; i < 4; ++i)
            corners.push_back(widget.get_transform()->TransformPoint(local[i]));
        return corners;
    };
    const auto expectOver = [&](const char* when) {
        SCOPED_TRACE(when);
        const auto want = worldCorners(*target), got = worldCorners(*area);
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 0.01f) << "corner " << i;
            EXPECT_NEAR(got[i].y, want[i].y, 0.01f) << "corner " << i;
        }
    };
    EXPECT_FALSE(area->get_isAnchored());
    area->SetAnchor(target->get_transform());
    EXPECT_TRUE(area->get_isAnchored());
    // Twice the target's size: the target's parent scales it, the area's does not.
    EXPECT_EQ(area->get_width(), 200);
    EXPECT_EQ(area->get_height(), 100);
    expectOver("anchored");
    target->get_transform()->set_localPosition({-40.0f, 5.0f, 0.0f});
    target->SetDimensions(160, 30);
    Frame();
    expectOver("moved and resized");

    auto point = NGUITools::AddChild(go.Get());
    point->get_transform()->set_localPosition({70.0f, -30.0f, 0.0f});
    area->SetAnchor(point->get_transform());
    EXPECT_NEAR(area->get_transform()->get_localPosition().x, 70.0f, 0.01f);
    EXPECT_NEAR(area->get_transform()->get_localPosition().y, -30.0f, 0.01f);
    EXPECT_EQ(area->get_width(), 2); // a widget's least size

    area->SetAnchor(target->get_transform());
    area->SetAnchor(nullptr);
    EXPECT_FALSE(area->get_isAnchored());
    const OndraEngine::Vector3 kept = area->get_transform()->get_localPosition();
    target->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(area->get_transform()->get_localPosition().x, kept.x);

    area->SetAnchor(target->get_transform());
    OndraEngine::Object::DestroyImmediate(target->get_gameObject().Get());
    Frame();
    EXPECT_FALSE(area->get_isAnchored());
    area->UpdateAnchors(); // nothing to follow: no effect, no fault
}

// Children named `names` under `parent`, each at depth z = its index.
std::vector<ferrox::Ref<OndraEngine::Transform>> AddNamedChildren(OndraEngine::GameObject* parent,
                                                                  std::vector<const char*> names) {
    std::vector<ferrox::Ref<OndraEngine::Transform>> made;
    for (const char* name : names) {
        auto child = NGUITools::AddChild(parent);
        child->set_name(S(name).Get());
        child->get_transform()->set_localPosition({0, 0, static_cast<float>(made.size())});
        made.push_back(child->get_transform());
    }
    return made;
}

TEST_F(WidgetKitTest, GridsPlaceChildrenInCellsAroundTheirPivot) {
    auto grid = go->AddComponent<UIGrid>();
    grid->cellWidth = 10.0f;
    grid->cellHeight = 20.0f;
    grid->maxPerLine = 2;
    const auto kids = AddNamedChildren(go.Get(), {"c", "a", "b", "hidden", "d"});
    kids[3]->get_gameObject()->SetActive(false);
    struct Case {
        UIGridArrangement arrangement;
        UIGridSorting sorting;
        UIWidgetPivot pivot;
        // Positions of c, a, b, d (x, y).
        float at[4][2];
    };
    using A = UIGridArrangement;
    using S_ = UIGridSorting;
    const Case cases[] = {
        {A::Horizontal, S_::None, UIWidgetPivot::TopLeft, {{0, 0}, {10, 0}, {0, -20}, {10, -20}}},
        {A::Horizontal,
         S_::Alphabetic,
         UIWidgetPivot::TopLeft,
         {{0, -20}, {0, 0}, {10, 0}, {10, -20}}},
        {A::Vertical, S_::None, UIWidgetPivot::TopLeft, {{0, 0}, {0, -20}, {10, 0}, {10, -20}}},
        // The block (two cells each way) around its centre, and its bottom right.
        {A::Horizontal, S_::None, UIWidgetPivot::Center, {{-5, 10}, {5, 10}, {-5, -10}, {5, -10}}},
        {A::Horizontal,
         S_::None,
         UIWidgetPivot::BottomRight,
         {{-10, 20}, {0, 20}, {-10, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        grid->arrangement = c.arrangement;
        grid->sorting = c.sorting;
        grid->pivot = c.pivot;
        grid->Reposition();
        const ferrox::Ref<OndraEngine::Transform> shown[] = {kids[0], kids[1], kids[2], kids[4]};
        for (int i = 0; i < 4; ++i) {
            const auto p = shown[i]->get_localPosition();
            EXPECT_FLOAT_EQ(p.x, c.at[i][0])
                << int(c.arrangement) << int(c.sorting) << int(c.pivot) << " " << i;
            EXPECT_FLOAT_EQ(p.y, c.at[i][1])
                << int(c.arrangement) << int(c.sorting) << int(c.pivot) << " " << i;
        }
    }
    // Children keep their depth; the hidden one is not placed; no line limit means one line.
    EXPECT_FLOAT_EQ(kids[4]->get_localPosition().z, 4.0f);
    grid->hideInactive = false;
    grid->maxPerLine = 0;
    grid->pivot = UIWidgetPivot::TopLeft;
    grid->sorting = S_::None;
    grid->arrangement = A::Horizontal;
    grid->Reposition();
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(kids[size_t(i)]->get_localPosition().x, 10.0f * float(i));
        EXPECT_FLOAT_EQ(kids[size_t(i)]->get_localPosition().y, 0.0f);
    }
}

TEST_F(WidgetKitTest, TablesSizeColumnsAndRowsByTheirContent) {
    auto table = go->AddComponent<UITable>();
    table->columns = 2;
    table->padding = {1.0f, 2.0f};
    // Sizes (w x h) of one centred widget under each child.
    const int sizes[4][2] = {{10, 4}, {6, 8}, {20, 2}, {4, 4}};
    const auto kids = AddNamedChildren(go.Get(), {"a", "b", "c", "d"});
    for (int i = 0; i < 4; ++i) {
        auto w = kids[size_t(i)]->get_gameObject()->AddComponent<UISprite>();
        w->set_width(sizes[i][0]);
        w->set_height(sizes[i][1]);
    }
    table->Reposition();
    // Column widths 20 and 6, row heights 8 and 4; each cell framed by (1, 2). A child's
    // position puts its content's left edge at the cell's left plus 1 and its top 2 below.
    const float want[4][2] = {{1 + 5, -2 - 2},
                              {1 + 20 + 2 + 3, -2 - 4},
                              {1 + 10, -(8 + 4) - 2 - 1},
                              {1 + 20 + 2 + 2, -(8 + 4) - 2 - 2}};
    for (int i = 0; i < 4; ++i) {
        const auto p = kids[size_t(i)]->get_localPosition();
        EXPECT_FLOAT_EQ(p.x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(p.y, want[i][1]) << i;
        EXPECT_FLOAT_EQ(p.z, float(i)) << i;
    }
    // Going up, the first row's bottom sits 2 above the origin.
    table->direction = UITableDirection::Up;
    table->Reposition();
    EXPECT_FLOAT_EQ(kids[0]->get_localPosition().y, 2 + 2);
    EXPECT_FLOAT_EQ(kids[2]->get_localPosition().y, 8 + 4 + 2 + 1);
}

TEST_F(WidgetKitTest, AScrollViewMovesItsContentUnderAFixedRegionAndKeepsItCovered) {
    auto panel = go->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, 100, 100}); // y -50..50
    auto view = go->AddComponent<UIScrollView>();
    view->movement = UIScrollViewMovement::Vertical;
    view->dragEffect = UIScrollViewDragEffect::None;
    // Content 100 x 300 from y 50 down to -250, its top at the region's.
    auto content = NGUITools::AddChild(go.Get());
    content->get_transform()->set_localPosition({0, -100, 0});
    auto sprite = content->AddComponent<UISprite>();
    sprite->set_width(100);
    sprite->set_height(300);
    const auto b = view->get_bounds();
    EXPECT_FLOAT_EQ(b.y, -250.0f);
    EXPECT_FLOAT_EQ(b.w, 50.0f);
    const auto at = [&] { return go->get_transform()->get_localPosition(); };

    // Up by 20 (sideways ignored): the content moves, the region stays on the screen.
    view->Drag({15, 20});
    EXPECT_FLOAT_EQ(at().x, 0.0f);
    EXPECT_FLOAT_EQ(at().y, 20.0f);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -20.0f);
    // Down past the top: pulled back at once (no drag effect) to the top.
    view->Drag({0, -50});
    EXPECT_FLOAT_EQ(at().y, 0.0f);
    EXPECT_FLOAT_EQ(panel->get_clipOffset().y, 0.0f);
    // Past the bottom (region below -250) with a spring: released, it springs to the bottom.
    view->restrictWithinPanel = false;
    view->Drag({0, 260});
    EXPECT_FLOAT_EQ(at().y, 260.0f);
    view->restrictWithinPanel = true;
    view->dragEffect = UIScrollViewDragEffect::MomentumAndSpring;
    view->Press(false);
    auto spring = go->GetComponent<SpringPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(spring));
    EXPECT_FLOAT_EQ(spring->target.y, 200.0f);
    // Content that fits does not drag when asked; a small one lies at the top.
    sprite->set_height(40);
    view->disableDragIfFits = true;
    const float before = at().y;
    view->Drag({0, 30});
    EXPECT_FLOAT_EQ(at().y, before);
    EXPECT_TRUE(view->RestrictWithinBounds(true));
    // The 40-high content (top at -80 + y) now has its top at the region's top (50 - offset).
    const auto after = view->get_bounds();
    const auto region = panel->get_finalClipRegion();
    EXPECT_NEAR(after.w, region.y + region.w * 0.5f, 1e-4f);
    EXPECT_FALSE(view->RestrictWithinBounds(true));
}

// A 400 x 400 region over a 1000 x 1000 content centred on the panel.
class ScrollViewBarsTest : public WidgetKitTest {
protected:
    void SetUp() override {
        WidgetKitTest::SetUp();
        panel = go->AddComponent<UIPanel>();
        panel->set_clipping(UIPanel::Clipping::ConstrainButDontClip);
        panel->set_baseClipRegion({0, 0, 400, 400});
        view = go->AddComponent<UIScrollView>();
        view->restrictWithinPanel = false;
        auto content = NGUITools::AddChild(go.Get());
        sprite = content->AddComponent<UISprite>();
        sprite->set_width(1000);
        sprite->set_height(1000);
    }
    OndraEngine::Vector3 At() { return go->get_transform()->get_localPosition(); }
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UIScrollView> view;
    ferrox::Ref<UISprite> sprite;
};

TEST_F(ScrollViewBarsTest, ResetShowsTheContentPivotCornerAlongTheAllowedAxes) {
    using P = UIWidgetPivot;
    using M = UIScrollViewMovement;
    struct Case {
        M movement;
        P pivot;
        int height; // of the content
        float x, y; // where the panel's object ends up
    };
    for (const Case& c :
         {Case{M::Vertical, P::TopLeft, 1000, 0, -300}, Case{M::Vertical, P::Bottom, 1000, 0, 300},
          Case{M::Horizontal, P::TopLeft, 1000, 300, 0},
          Case{M::Horizontal, P::Right, 1000, -300, 0},
          Case{M::Unrestricted, P::Center, 1000, 0, 0},
          Case{M::Unrestricted, P::TopRight, 1000, -300, -300},
          // Shorter than the region: its top lies at the region's top.
          Case{M::Vertical, P::Top, 100, 0, 150}}) {
        go->get_transform()->set_localPosition({40, -70, 0});
        panel->set_clipOffset({-40, 70});
        sprite->set_height(c.height);
        view->movement = c.movement;
        view->contentPivot = c.pivot;
        view->ResetPosition();
        const float x = c.movement == M::Vertical ? 40.0f : c.x;
        const float y = c.movement == M::Horizontal ? -70.0f : c.y;
        EXPECT_FLOAT_EQ(At().x, x) << static_cast<int>(c.pivot);
        EXPECT_FLOAT_EQ(At().y, y) << static_cast<int>(c.pivot);
        // The region stays on the screen.
        EXPECT_FLOAT_EQ(panel->get_clipOffset().x, -x);
        EXPECT_FLOAT_EQ(panel->get_clipOffset().y, -y);
    }
    // A running spring stops; a disabled view is left alone.
    view->movement = M::Vertical;
    view->contentPivot = P::TopLeft;
    sprite->set_height(1000);
    auto spring = SpringPanel::Begin(go.Get(), {0, 100, 0}, 8.0f);
    view->ResetPosition();
    EXPECT_FALSE(spring->get_enabled());
    EXPECT_FLOAT_EQ(At().y, -300.0f);
    view->MoveRelative({0, 50, 0});
    view->set_enabled(false);
    view->ResetPosition();
    EXPECT_FLOAT_EQ(At().y, -250.0f);
}

TEST_F(ScrollViewBarsTest, BarsShowWhereTheRegionLiesOverTheContentAndHowMuchOfItIsInView) {
    auto vertical = NGUITools::AddChild(go.Get())->AddComponent<UIScrollBar>();
    auto horizontal = NGUITools::AddChild(go.Get())->AddComponent<UIScrollBar>();
    view->verticalScrollBar = vertical;
    view->horizontalScrollBar = horizontal;
    view->movement = UIScrollViewMovement::Vertical;
    view->contentPivot = UIWidgetPivot::TopLeft;
    view->ResetPosition(); // region at the top, still centred across
    EXPECT_FLOAT_EQ(vertical->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(vertical->get_barSize(), 0.4f);
    EXPECT_FLOAT_EQ(horizontal->get_value(), 0.5f);
    EXPECT_FLOAT_EQ(horizontal->get_barSize(), 0.4f);
    view->movement = UIScrollViewMovement::Unrestricted;
    view->ResetPosition(); // the top left corner: the horizontal bar is not inverted
    EXPECT_FLOAT_EQ(horizontal->get_value(), 0.0f);
    EXPECT_FLOAT_EQ(vertical->get_value(), 0.0f);
    view->movement = UIScrollViewMovement::Vertical;
    // Drags refresh the bar: the middle, the bottom, then 100 past it (the bar shrinks).
    struct Step {
        float by, value, size;
    };
    for (const Step& s : {Step{300, 0.5f, 0.4f}, Step{300, 1.0f, 0.4f}, Step{100, 1.0f, 0.3f}}) {
        view->Drag({0, s.by});
        EXPECT_NEAR(vertical->get_value(), s.value, 1e-5f) << At().y;
        EXPECT_NEAR(vertical->get_barSize(), s.size, 1e-5f) << At().y;
    }
    // An odd region is made even (401 shows as 400); soft clipping takes its softness off.
    view->MoveRelative({0, -400, 0}); // region centred again
    panel->set_baseClipRegion({0, 0, 401, 401});
    view->UpdateScrollbars();
    EXPECT_NEAR(vertical->get_value(), 0.5f, 1e-5f);
    EXPECT_NEAR(vertical->get_barSize(), 0.4f, 1e-5f);
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_clipSoftness({4, 4});
    view->UpdateScrollbars(false);
    EXPECT_NEAR(vertical->get_barSize(), 0.392f, 1e-5f);
    // Content shorter than the view: the bar sits in the middle, nearly full.
    sprite->set_height(100);
    view->UpdateScrollbars(true);
    EXPECT_NEAR(vertical->get_value(), 0.5f, 1e-5f);
    EXPECT_NEAR(vertical->get_barSize(), 0.98f, 1e-5f);
    // No panel: nothing happens.
    vertical->set_barSize(0.5f);
    OndraEngine::Object::DestroyImmediate(panel.Get());
    view->UpdateScrollbars();
    EXPECT_FLOAT_EQ(vertical->get_barSize(), 0.5f);
}

} // namespace WidgetKitTests

void RegisterWidgetKitTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<WidgetKitTests::Recorder>(image, "WidgetTests");
}
