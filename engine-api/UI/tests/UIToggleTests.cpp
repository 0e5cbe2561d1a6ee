// Toggles and groups: unchanged values send nothing; a group without switch-off keeps its last
// toggle on (and still reports true), hands "on" over with the old toggle told first; turning
// all off; disabling leaves the group; a foreign toggle is refused; the check mark's alpha.
#include "UIDrawingTest.h"

#include "engine-api/UI/Button.h"
#include "engine-api/UI/Image.h"
#include "engine-api/UI/Toggle.h"

#include <functional>
#include <string>
#include <vector>

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

using ferrox::Ref;
using OndraEngine::GameObject;
using OndraEngine::EventSystems::PointerEventData;
using OndraEngine::UI::Toggle;
using OndraEngine::UI::ToggleGroup;

std::vector<std::string> g_Log;

template <int N> void Record(bool value) {
    g_Log.push_back(std::to_string(N) + (value ? ":on" : ":off"));
}

class UIToggleTest : public UIDrawingTest {
protected:
    void SetUp() override {
        UIDrawingTest::SetUp();
        g_Log.clear();
        groupObject = Child(root.Get(), "group");
        group = groupObject->AddComponent<ToggleGroup>();
        toggles.push_back(Make<0>());
        toggles.push_back(Make<1>());
        toggles.push_back(Make<2>());
    }
    template <int N> Ref<Toggle> Make() {
        Ref<GameObject> go = Child(root.Get(), "toggle");
        Ref<GameObject> check = Child(go->get_transform().Get(), "check");
        Ref<Toggle> toggle = go->AddComponent<Toggle>();
        toggle->graphic = check->AddComponent<OndraEngine::UI::Image>();
        toggle->onValueChanged->AddListener(Toggle::ToggleEvent::Action::Static(&Record<N>).Get());
        return toggle;
    }
    float CheckAlpha(Toggle* toggle) { return toggle->graphic->get_canvasRenderer()->GetColor().a; }
    Ref<GameObject> groupObject;
    Ref<ToggleGroup> group;
    std::vector<Ref<Toggle>> toggles;
};

TEST_F(UIToggleTest, ValueCallbacksAndClicks) {
    Ref<Toggle> t = toggles[0];
    t->set_isOn(false);
    EXPECT_TRUE(g_Log.empty());
    auto click = ferrox::New<PointerEventData>();
    click->Ctor(nullptr);
    click->button = PointerEventData::InputButton::Right;
    t->OnPointerClick(click.Get());
    EXPECT_FALSE(t->get_isOn());
    click->button = PointerEventData::InputButton::Left;
    t->OnPointerClick(click.Get());
    EXPECT_TRUE(t->get_isOn());
    t->Set(false, false);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"0:on"}));
    // The group setter shows the check mark at once.
    t->Set(true, false);
    t->set_group(nullptr);
    EXPECT_FLOAT_EQ(CheckAlpha(t.Get()), 1.0f);
    t->Set(false, false);
    t->set_group(nullptr);
    EXPECT_FLOAT_EQ(CheckAlpha(t.Get()), 0.0f);
    t->set_interactable(false);
    t->OnSubmit(click.Get());
    EXPECT_FALSE(t->get_isOn());
}

TEST_F(UIToggleTest, GroupWithoutSwitchOff) {
    for (auto& t : toggles)
        t->set_group(group.Get());
    EXPECT_EQ(group->ToggleCount(), 3);
    toggles[0]->set_isOn(true);
    g_Log.clear();
    toggles[1]->set_isOn(true);
    // The one that was on hears first, then the new one.
    EXPECT_FALSE(toggles[0]->get_isOn());
    EXPECT_TRUE(toggles[1]->get_isOn());
    ASSERT_GE(g_Log.size(), 2u);
    EXPECT_EQ(g_Log.front(), "0:off");
    EXPECT_EQ(g_Log.back(), "1:on");
    g_Log.clear();
    // Turning off the last one that is on keeps it on and reports true.
    toggles[1]->set_isOn(false);
    EXPECT_TRUE(toggles[1]->get_isOn());
    EXPECT_EQ(g_Log, (std::vector<std::string>{"1:on"}));
    EXPECT_EQ(group->ActiveToggles()->Count(), 1);

    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_FALSE(group->get_allowSwitchOff());

    // A disabled toggle leaves the group and keeps its value.
    toggles[2]->set_isOn(true);
    toggles[2]->set_enabled(false);
    EXPECT_EQ(group->ToggleCount(), 2);
    toggles[0]->set_isOn(true);
    EXPECT_TRUE(toggles[2]->get_isOn());
    EXPECT_EQ(group->ActiveToggles()->Count(), 1);
}

// A toggle that is on and joins a group switches the group's other toggles off (the one that
// was on hears false); joining the group it is already in changes nothing.
TEST_F(UIToggleTest, AToggleThatIsOnJoiningAGroupSwitchesTheOthersOff) {
    toggles[0]->set_group(group.Get());
    toggles[0]->set_isOn(true);
    toggles[1]->set_isOn(true);
    g_Log.clear();
    toggles[1]->set_group(group.Get());
    EXPECT_FALSE(toggles[0]->get_isOn());
    EXPECT_TRUE(toggles[1]->get_isOn());
    EXPECT_EQ(g_Log, (std::vector<std::string>{"0:off"}));
    EXPECT_EQ(group->ToggleCount(), 2);
    g_Log.clear();
    toggles[1]->set_group(group.Get());
    EXPECT_TRUE(g_Log.empty());
    EXPECT_EQ(group->ToggleCount(), 2);
}

// A click without event data is the run time's null-reference error, for toggles and buttons.
TEST_F(UIToggleTest, AClickWithoutEventDataIsANullReference) {
    const std::string raised = Raised([&] { toggles[0]->OnPointerClick(nullptr); });
    EXPECT_EQ(raised.rfind("System.NullReferenceException", 0), 0u) << raised;
    EXPECT_FALSE(toggles[0]->get_isOn());
    Ref<OndraEngine::UI::Button> button =
        Child(root.Get(), "button")->AddComponent<OndraEngine::UI::Button>();
    const std::string fromButton = Raised([&] { button->OnPointerClick(nullptr); });
    EXPECT_EQ(fromButton.rfind("System.NullReferenceException", 0), 0u) << fromButton;
    // The selectable's own handlers that read the event.
    const std::function<void()> handlers[] = {
        [&] { button->OnPointerDown(nullptr); },
        [&] { button->OnPointerUp(nullptr); },
        [&] { button->OnMove(nullptr); },
    };
    for (const auto& handler : handlers) {
        const std::string raised = Raised(handler);
        EXPECT_EQ(raised.rfind("System.NullReferenceException", 0), 0u) << raised;
    }
}

TEST_F(UIToggleTest, AForeignToggleIsRefused) {
    toggles[0]->set_group(group.Get());
    EXPECT_EQ(Raised([&] {
                  group->NotifyToggleOn(toggles[1].Get());
              }).rfind("System.ArgumentException: Toggle toggle", 0),
              0u);
    EXPECT_NE(Raised([&] { group->NotifyToggleOn(nullptr); }), "");
    EXPECT_EQ(Raised([&] { group->NotifyToggleOn(toggles[0].Get()); }), "");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
