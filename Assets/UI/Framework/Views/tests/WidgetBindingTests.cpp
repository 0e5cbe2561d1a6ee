// The bindings between the widget kit's controls and view-model values and commands.
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "EngineApiTest.h"
#include "Physics/PhysicsManager.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Physics/Physics.h"

#include <optional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

using namespace Bindings;
using IntHolder = ViewModels::ValueHolder<std::int32_t>;
using BoolHolder = ViewModels::ValueHolder<bool>;
using TextHolder = ViewModels::ValueHolder<ferrox::Ref<System::String>>;
using OptionalHolder = ViewModels::ValueHolder<std::optional<std::int32_t>>;

// Gives each test one object, go, for its main control, and Add() for controls that need an object
// of their own.
class WidgetBindingTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        go = OndraEngine::GameObject::New(S("Controls").Get());
    }
    void TearDown() override {
        for (auto& o : extra)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        // A derived fixture may have destroyed go already, so it is checked first.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Makes a new object for each part, so several controls of one type do not share one. The
    // object is kept in extra for TearDown to destroy.
    template <class T> ferrox::Ref<T> Add() {
        auto o = OndraEngine::GameObject::New(S("Part").Get());
        extra.push_back(o);
        return o->AddComponent<T>();
    }
    ferrox::Ref<OndraEngine::GameObject> go;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> extra;
};

TEST_F(WidgetBindingTest, AButtonRunsItsActionUntilDisposed) {
    auto button = go->AddComponent<UIButton>();
    int clicks = 0;
    // The action is a lambda without captures, so it reaches the local count through a static
    // pointer, which is set anew on each run.
    static int* counter;
    counter = &clicks;
    auto binding = UIButtonBinding::Create(button, System::Action<>::Static([] { ++*counter; }));
    button->OnClick();
    binding->Dispose();
    button->OnClick();
    // A second disposal is allowed and changes nothing.
    binding->Dispose();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->OnClickList()->Count(), 0);
}

TEST_F(WidgetBindingTest, AButtonFollowsItsCommandsCanExecuteAndASecondDisposeDoesNothing) {
    auto button = go->AddComponent<UIButton>();
    static bool can;
    static int runs;
    // Statics keep their values between runs, so both are set here and not where they are
    // declared.
    can = false;
    runs = 0;
    auto canExecute =
        ViewModels::DelegateValue<bool>::New(System::Func<bool>::Static([] { return can; }));
    auto command =
        ViewModels::DelegateCommand::New(System::Action<>::Static([] { ++runs; }), canExecute);
    auto binding = UIButtonToCommandBinding::New(button, command);
    // The button takes over the command's state at once, here false, and the click that follows
    // runs nothing.
    EXPECT_FALSE(button->get_isEnabled());
    button->OnClick();
    can = true;
    // Nothing can observe a plain bool, so changing it has no effect until this call evaluates the
    // delegate again and reports the difference.
    canExecute->SignalIfChanged();
    EXPECT_TRUE(button->get_isEnabled());
    button->OnClick();
    EXPECT_EQ(runs, 1);
    binding->Dispose();
    binding->Dispose();
    // After disposal the button keeps the state it was last given, and a click no longer reaches
    // the command.
    can = false;
    canExecute->SignalIfChanged();
    EXPECT_TRUE(button->get_isEnabled()); // no longer followed
    button->OnClick();
    EXPECT_EQ(runs, 1);
}

// A view torn down by an earlier click handler disposes the binding while the click still runs
// over its copy of the list: the command's delegate must not run after that.
TEST_F(WidgetBindingTest, AButtonDisposedDuringAClickDoesNotRunItsCommand) {
    auto button = go->AddComponent<UIButton>();
    static int runs;
    static UIButtonToCommandBinding* binding;
    runs = 0;
    // Added before the binding exists, so that this handler stands ahead of the command's in the
    // list. It finds the binding through a static pointer that is filled in below.
    EventDelegate::Add(button->OnClickList().Get(),
                       EventCallback::Static([] { binding->Dispose(); }));
    auto command = ViewModels::DelegateCommand::New(
        System::Action<>::Static([] { ++runs; }),
        ViewModels::DelegateValue<bool>::New(System::Func<bool>::Static([] { return true; })));
    auto made = UIButtonToCommandBinding::New(button, command);
    binding = made.Get();
    button->OnClick();
    EXPECT_EQ(runs, 0);
    // What remains is the test's own handler.
    EXPECT_EQ(button->OnClickList()->Count(), 1);
    // The static would otherwise outlive the binding it points to.
    binding = nullptr;
}

TEST_F(WidgetBindingTest, AnIntegerSliderMapsItsRangeBothWays) {
    auto slider = go->AddComponent<UISlider>();
    auto value = IntHolder::New(5);
    auto min = IntHolder::New(3);
    auto max = IntHolder::New(7);
    auto binding = IntegerUISliderBinding::New(slider, value, min, max);
    // The steps count the values 3 to 7 with both ends: 7 - 3 + 1 = 5. The value 5 sits at (5 - 3)
    // / (7 - 3) = 0.5.
    EXPECT_EQ(slider->numberOfSteps, 5);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.5f);
    slider->set_value(0.75f);
    // 3 + 0.75 * 4 = 6.
    EXPECT_EQ(value->get_value(), 6);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.75f); // the write does not feed back
    value->set_value(3);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.0f);

    // The third case tells where the rounding happens: -4 + 0.375 * 4 = -2.5 gives -3, while
    // rounding the offset 1.5 first would give -2.
    struct Case {
        std::int32_t min, max;
        float position;
        std::int32_t expected;
    };
    // 2.5 rounds away from zero; an empty range reads as its one value.
    const Case cases[] = {{0, 4, 0.625f, 3}, {0, 4, 0.5f, 2}, {-4, 0, 0.375f, -3}, {2, 2, 1.0f, 2}};
    for (const Case& c : cases) {
        min->set_value(c.min);
        max->set_value(c.max);
        // Has to follow the two range writes, because a change of range sets the step count again.
        // With the 5 steps of 0 to 4, the position 0.625 would lie between two of them.
        slider->numberOfSteps = 0; // exact positions
        slider->set_value(c.position);
        EXPECT_EQ(binding->GetSliderValue(), c.expected) << c.min << ".." << c.max;
    }
    binding->Dispose();
    value->set_value(1);
    min->set_value(0);
    // The loop left 0 here; a binding still listening would have written 3 for the range 0 to 2.
    EXPECT_EQ(slider->numberOfSteps, 0);
}

// (The collider switch needs the physics module, which this world leaves out: a slider without
// a collider is bound all the same.)
TEST_F(WidgetBindingTest, ASliderOverAnEmptyRangeShowsFull) {
    auto slider = go->AddComponent<UISlider>();
    auto value = IntHolder::New(4);
    auto min = IntHolder::New(4);
    auto max = IntHolder::New(4);
    auto binding = IntegerUISliderBinding::New(slider, value, min, max);
    // With max equal to min, the position (value - min) / (max - min) has no meaning, so the empty
    // range is a case of its own.
    EXPECT_FLOAT_EQ(slider->get_value(), 1.0f);
    EXPECT_EQ(slider->numberOfSteps, 1);
    // 4 to 8 holds five values and 4 is the first of them, so the slider goes from full to 0.
    max->set_value(8);
    EXPECT_EQ(slider->numberOfSteps, 5);
    EXPECT_FLOAT_EQ(slider->get_value(), 0.0f);
    binding->Dispose();
}

// The slider's collider takes the physics module's bodies.
class WidgetSliderColliderTest : public WidgetBindingTest {
protected:
    // Hides the base function of the same name, so that one has to be called explicitly.
    static void SetUpTestSuite() {
        WidgetBindingTest::SetUpTestSuite();
        RegisterPhysicsBindings();
    }
    void SetUp() override {
        WidgetBindingTest::SetUp();
        // The manager is in the context before a test adds its collider.
        physics = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        physics->Reset();
        SetManagerInContext(kPhysicsManager, physics);
    }
    // The object with the collider goes first, while the physics manager still exists; then the
    // manager leaves the context before it is destroyed. The base finds go dead and skips it.
    // Objects from Add() are destroyed after the manager, so a collider belongs on go.
    void TearDown() override {
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(physics);
        WidgetBindingTest::TearDown();
    }
    PhysicsManager* physics = nullptr;
};

// One possible value cannot be dragged: the collider is off exactly while the range is empty.
TEST_F(WidgetSliderColliderTest, TheColliderIsOffWhileTheRangeHoldsOneValue) {
    auto slider = go->AddComponent<UISlider>();
    auto collider = go->AddComponent<OndraEngine::BoxCollider>();
    // Stops the test here on failure, since the checks below use the collider.
    ASSERT_TRUE(OndraEngine::IsAlive(collider));
    auto value = IntHolder::New(4);
    auto min = IntHolder::New(4);
    auto max = IntHolder::New(4);
    auto binding = IntegerUISliderBinding::New(slider, value, min, max);
    EXPECT_FALSE(collider->get_enabled());
    max->set_value(8);
    EXPECT_TRUE(collider->get_enabled());
    // The value was set to 4 and lies outside the new range 8 to 8; the slider shows full all the
    // same.
    min->set_value(8);
    EXPECT_FALSE(collider->get_enabled());
    EXPECT_FLOAT_EQ(slider->get_value(), 1.0f);
    binding->Dispose();
}

TEST_F(WidgetBindingTest, ACheckBoxShowsItsValueAtOnceAndWritesClicksBack) {
    auto toggle = go->AddComponent<UIToggle>();
    auto value = BoolHolder::New(true);
    auto binding = UIToggleCheckBoxBinding::Create(value, toggle);
    EXPECT_TRUE(toggle->get_value());
    // The click turns the toggle from on to off, and the new state is written to the value.
    toggle->OnClick();
    EXPECT_FALSE(value->get_value());
    value->set_value(true);
    EXPECT_TRUE(toggle->get_value());
    binding->Dispose();
    toggle->OnClick();
    EXPECT_TRUE(value->get_value());
}

enum class Mode : std::int32_t { A, B, C, D };

TEST_F(WidgetBindingTest, AToggleGroupShowsOneValueAndWritesTheClickedKey) {
    using Map = UIToggleBinding<std::int32_t>::Map;
    auto map = Map::New();
    std::vector<ferrox::Ref<UIToggle>> t;
    for (int i = 0; i < 3; ++i) {
        t.push_back(Add<UIToggle>());
        // A group of the toggles' own. The binding has to clear it to 0 and make them passive, so
        // that the value alone decides which one is on.
        t.back()->group = 2;
        map->Add(i, t.back());
    }
    auto value = IntHolder::New(1);
    auto binding = UIToggleBinding<std::int32_t>::Create(value, map);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(t[i]->passive);
        EXPECT_EQ(t[i]->group, 0);
        EXPECT_EQ(t[i]->get_value(), i == 1) << i;
    }
    // The click writes key 2, and afterwards exactly that toggle is on.
    t[2]->OnClick();
    EXPECT_EQ(value->get_value(), 2);
    EXPECT_EQ(std::vector<bool>({t[0]->get_value(), t[1]->get_value(), t[2]->get_value()}),
              std::vector<bool>({false, false, true}));
    t[2]->OnClick(); // the value's own key: nothing written, stays on
    EXPECT_TRUE(t[2]->get_value());
    value->set_value(9); // no key: every toggle off
    EXPECT_FALSE(t[0]->get_value() || t[1]->get_value() || t[2]->get_value());
    // This toggle calls the binding's handler but is not in the map, so the search for its key
    // fails and the value stays 9.
    auto stranger = Add<UIToggle>();
    stranger->add_onClicked(
        UIToggleClicked::Create<&UIToggleBinding<std::int32_t>::HandleToggleChange>(binding));
    EXPECT_EQ(Raised([&] { stranger->OnClick(); }),
              "System.InvalidOperationException: Sequence contains no matching element");
    EXPECT_EQ(value->get_value(), 9);
    binding->Dispose();
    t[0]->OnClick();
    EXPECT_EQ(value->get_value(), 9);
    value->set_value(0);
    // Once the binding is disposed, neither the click nor the value 0, which is this toggle's key,
    // turns it on.
    EXPECT_FALSE(t[0]->get_value());
}

TEST_F(WidgetBindingTest, AnInputWritesBackOnlyOnItsChosenEvent) {
    struct Case {
        UpdateEvent event;
        bool onEdit, onSubmit, onLeave;
    };
    // The columns say whether the text has reached the value by that step, so a true stays true to
    // its right. With OnSubmit the value is still "start" after the edit and "edit" after
    // Submit().
    const Case cases[] = {{UpdateEvent::OnChange, true, true, true},
                          {UpdateEvent::OnSubmit, false, true, true},
                          {UpdateEvent::OnDeselect, false, false, true}};
    for (const Case& c : cases) {
        auto input = Add<UIInput>();
        auto value = TextHolder::New(S("start"));
        auto binding = UIInputBindings::Create(input, value, c.event);
        EXPECT_EQ(Text(input->get_value()), "start");
        input->set_value(S("edit"));
        EXPECT_EQ(Text(value->get_value()), c.onEdit ? "edit" : "start");
        input->Submit();
        EXPECT_EQ(Text(value->get_value()), c.onSubmit ? "edit" : "start");
        // The input is selected first so that there is a selection to lose; OnDeselect writes when
        // it is lost.
        input->set_isSelected(true);
        input->set_isSelected(false);
        EXPECT_EQ(Text(value->get_value()), "edit");
        value->set_value(S("model")); // shown at once whatever the event
        EXPECT_EQ(Text(input->get_value()), "model");
        binding->Dispose();
        // The input goes through all three events again after disposal, and the value set to
        // "later" must not replace its text.
        input->set_value(S("after"));
        input->Submit();
        input->set_isSelected(true);
        input->set_isSelected(false);
        value->set_value(S("later"));
        EXPECT_EQ(Text(value->get_value()), "later");
        EXPECT_EQ(Text(input->get_value()), "after");
    }
}

TEST_F(WidgetBindingTest, IntegerInputsReadTrimmedDecimalTextAndZeroForTheRest) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // 2147483647 is the largest 32-bit value and is read; one more gives 0 and does not wrap. The
    // smallest is written as -2147483647 - 1 because the literal 2147483648 does not fit a 32-bit
    // int. A space between digits, a trailing letter and a lone sign give 0 as well.
    const Case cases[] = {{" 42 ", 42},
                          {"abc", 0},
                          {"", 0},
                          {"-7", -7},
                          {"+8", 8},
                          {"4 2", 0},
                          {"2147483647", 2147483647},
                          {"2147483648", 0},
                          {"-2147483648", -2147483647 - 1},
                          {"12a", 0},
                          {"-", 0}};
    auto input = go->AddComponent<UIInput>();
    auto value = IntHolder::New(5);
    // No event is named, and the edits below arrive without Submit(), so the default is to write
    // on change.
    auto binding = UIInputBindings::Create(input, value);
    EXPECT_EQ(Text(input->get_value()), "5");
    for (const Case& c : cases) {
        // A number that no case expects, so a result of 0 proves a write and is not left over from
        // the case before.
        value->set_value(123456);
        input->set_value(S(c.text));
        EXPECT_EQ(value->get_value(), c.value) << c.text;
    }
    binding->Dispose();
}

TEST_F(WidgetBindingTest, AnOptionalIntegerInputShowsTheDefaultTextWhileThereIsNoValue) {
    auto input = go->AddComponent<UIInput>();
    // Made without a value, which the input shows as the default text and not as 0.
    auto value = OptionalHolder::New();
    auto binding = UIInputBindings::Create(input, value, S("none"), UpdateEvent::OnSubmit);
    EXPECT_EQ(Text(input->get_value()), "none");
    input->set_value(S(" 12 "));
    input->Submit();
    EXPECT_EQ(value->get_value(), std::optional<std::int32_t>(12));
    // Text that is no number clears the value, where the plain integer input gives 0, and the
    // input returns to the default text.
    input->set_value(S("abc"));
    input->Submit();
    EXPECT_EQ(value->get_value(), std::nullopt);
    EXPECT_EQ(Text(input->get_value()), "none");
    binding->Dispose();
}

TEST_F(WidgetBindingTest, AContainerRefusesABindingTwice) {
    auto button = go->AddComponent<UIButton>();
    auto container = DisposablesContainer::New();
    auto binding = UIButtonBinding::Create(button, System::Action<>::Static([] {}));
    container->Add(binding);
    EXPECT_EQ(Raised([&] { container->Add(binding); }),
              "System.ArgumentException: Item has already been added");
    // The refused second Add leaves the first entry in place, and disposing the container disposes
    // that binding, which empties the button's list.
    container->Dispose();
    EXPECT_EQ(button->OnClickList()->Count(), 0);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
