/*
 * Checks how observable values decide that something changed and whom they tell about it.
 * ValuesEqual is exercised first, since the values treat a new reading as a change only when it
 * differs from the held one. The delegate tests then change a source variable, call
 * SignalIfChanged and compare the shared Log() with the expected calls, while the holder tests
 * write values directly. The mapping tests add a view model derived from the source, which is
 * destroyed and rebuilt with each change. Sources and log outlive a single test, so a test sets
 * its source before building a value and clears the log before the step it measures.
 */
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/ViewModels/ValueEquality.h"
#include "ViewModelsTestSupport.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {
namespace TARNWICK_TEST_UNIT {

using Testing::Listener;
using Testing::Log;
using Strings = std::vector<std::string>;

// Has no operator== of its own, so equality has to come from Fields(). The tuple holds references
// to the members and must not outlive the object.
struct Reward {
    int money, xp, hc;
    auto Fields() const { return std::tie(money, xp, hc); }
};
// Mixes a float with an optional so that the per-kind rules must also hold inside Fields().
// Comparing the tuples with plain == would make two NaN samples differ.
struct Sample {
    float value;
    std::optional<int> count;
    auto Fields() const { return std::tie(value, count); }
};

TEST(ValueEqualityTest, OneRulePerKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    // The built-in == says NaN differs from itself. Here it counts as equal, otherwise a source
    // resting at NaN would look changed at every check.
    EXPECT_TRUE(ValuesEqual(nan, nan));
    EXPECT_TRUE(ValuesEqual(dnan, dnan));
    EXPECT_TRUE(ValuesEqual(0.0f, -0.0f));
    EXPECT_FALSE(ValuesEqual(1.0f, nan));
    // There is no tolerance: the literal rounds to the next float above 1, and that single step
    // already counts as a difference.
    EXPECT_FALSE(ValuesEqual(1.0f, 1.0000001f));
    EXPECT_TRUE(ValuesEqual(7, 7));
    // The low 32 bits of 2^40 are all zero, so a comparison that narrowed to 32 bits would wrongly
    // find these equal.
    EXPECT_FALSE(ValuesEqual(std::int64_t{1} << 40, std::int64_t{0}));
    EXPECT_TRUE(ValuesEqual(std::optional<int>(), std::optional<int>()));
    EXPECT_FALSE(ValuesEqual(std::optional<int>(0), std::optional<int>()));
    EXPECT_TRUE(ValuesEqual(std::optional<int>(3), std::optional<int>(3)));
    EXPECT_FALSE(ValuesEqual(std::optional<int>(3), std::optional<int>(4)));
    EXPECT_TRUE(ValuesEqual(Reward{1, 2, 3}, Reward{1, 2, 3}));
    EXPECT_FALSE(ValuesEqual(Reward{1, 2, 3}, Reward{1, 2, 4}));
    EXPECT_TRUE(ValuesEqual(Sample{nan, std::nullopt}, Sample{nan, std::nullopt}));
    EXPECT_TRUE(ValuesEqual(Sample{-0.0f, 5}, Sample{0.0f, 5}));
    EXPECT_FALSE(ValuesEqual(Sample{0.0f, 5}, Sample{0.0f, std::nullopt}));
    EXPECT_TRUE(ValuesEqual(System::TimeSpan::FromTicks(10), System::TimeSpan::FromTicks(10)));
    EXPECT_FALSE(ValuesEqual(System::TimeSpan::FromTicks(10), System::TimeSpan::FromTicks(11)));
    // Shared objects: texts by characters, absent against present differ, two absent are equal.
    ferrox::StringRef a = ferrox::NewString("abc"), b = ferrox::NewString("abc");
    EXPECT_TRUE(ValuesEqual(a, b));
    EXPECT_FALSE(ValuesEqual(a, ferrox::NewString("ABC")));
    EXPECT_FALSE(ValuesEqual(a, ferrox::StringRef()));
    EXPECT_FALSE(ValuesEqual(ferrox::StringRef(), a));
    EXPECT_TRUE(ValuesEqual(ferrox::StringRef(), ferrox::StringRef()));
    // Objects without an equality of their own compare by identity.
    EXPECT_FALSE(ValuesEqual(ferrox::Ref<Testing::Named>(Testing::Target("x")),
                             ferrox::Ref<Testing::Named>(Testing::Target("y"))));
}

// The getters are lambdas without captures, so what they read must have static storage. Assign it
// before New, which already calls the getter.
int g_source = 0;
float g_floatSource = 0;

TEST(DelegateValueTest, ReadsOnceAndNotifiesRealChangesOnly) {
    g_source = 5;
    int reads = 0;
    static int* readsSlot;
    // Set on every run, because the static pointer would otherwise keep the address of an earlier
    // run's counter.
    readsSlot = &reads;
    auto value = DelegateValue<int>::New(System::Func<int>::Static([] {
        ++*readsSlot;
        return g_source;
    }));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(value->get_value(), 5);
    EXPECT_EQ(reads, 1); // a read never calls the getter
    Log().clear();
    value->add_onValueChanged(Listener("a"));
    // The getter still returns 5, equal to the held value, so neither call reaches the listener.
    value->SignalIfChanged();
    value->SignalIfChanged();
    EXPECT_TRUE(Log().empty());
    g_source = 6;
    value->SignalIfChanged();
    EXPECT_EQ(Log(), Strings{"a"});
    EXPECT_EQ(value->get_value(), 6);
}

TEST(DelegateValueTest, NaNNotifiesOnceAndEqualObjectsKeepTheOldOne) {
    g_floatSource = 1.0f;
    auto value =
        DelegateValue<float>::New(System::Func<float>::Static([] { return g_floatSource; }));
    Log().clear();
    value->add_onValueChanged(Listener("a"));
    // Going from 1 to NaN is a change and is logged. The second signal compares NaN with NaN,
    // finds them equal and stays silent.
    g_floatSource = std::numeric_limits<float>::quiet_NaN();
    value->SignalIfChanged();
    value->SignalIfChanged();
    EXPECT_EQ(Log(), Strings{"a"});

    static ferrox::StringRef text;
    text = ferrox::NewString("same");
    auto texts = DelegateValue<ferrox::StringRef>::New(
        System::Func<ferrox::StringRef>::Static([] { return text; }));
    ferrox::StringRef first = texts->get_value();
    // A separate string object with the same characters. As the texts are equal, the value keeps
    // its first object, which the pointer comparison below confirms.
    text = ferrox::NewString("same");
    texts->SignalIfChanged();
    EXPECT_EQ(texts->get_value().Get(), first.Get());
    // The static would otherwise hold the string until the program ends.
    text = nullptr;
}

TEST(DelegateValueTest, OrderedListenersKeepDuplicatesAndRemoveTheLastOccurrence) {
    g_source = 0;
    auto value = DelegateValue<int>::New(System::Func<int>::Static([] { return g_source; }));
    value->add_onValueChanged(Listener("a"));
    value->add_onValueChanged(Listener("b"));
    value->add_onValueChanged(Listener("a"));
    Log().clear();
    g_source = 1;
    value->SignalIfChanged();
    EXPECT_EQ(Log(), (Strings{"a", "b", "a"}));
    value->remove_onValueChanged(Listener("a"));   // a fresh listener equal to the last one
    value->remove_onValueChanged(Listener("zzz")); // absent: nothing
    Log().clear();
    g_source = 2;
    value->SignalIfChanged();
    // Removal searches from the end: a, b, a becomes a, b. Taking out the first match would leave
    // b, a.
    EXPECT_EQ(Log(), (Strings{"a", "b"}));
}

TEST(DelegateValueTest, ARaiseWorksOnTheListAsItWasWhenItBegan) {
    g_source = 0;
    static ferrox::Ref<DelegateValue<int>> value;
    value = DelegateValue<int>::New(System::Func<int>::Static([] { return g_source; }));
    // The first listener removes the second and adds a third: this raise still calls the second,
    // not the third.
    value->add_onValueChanged(System::Action<>::Bind(Testing::Target("first"), [](Testing::Named*) {
        Log().push_back("first");
        value->remove_onValueChanged(Listener("second"));
        value->add_onValueChanged(Listener("third"));
    }));
    value->add_onValueChanged(Listener("second"));
    Log().clear();
    g_source = 1;
    value->SignalIfChanged();
    // Walking the live list instead would give first, third.
    EXPECT_EQ(Log(), (Strings{"first", "second"}));
    value = nullptr;
}

TEST(DelegateValueTest, MissingGetterAndFailingGetterRaiseScriptErrors) {
    EXPECT_THROW(DelegateValue<int>::New(nullptr), ferrox::ScriptException);
    // Must not be negative yet, or New itself would throw on its first read.
    g_source = 0;
    auto value = DelegateValue<int>::New(System::Func<int>::Static([] {
        if (g_source < 0)
            ferrox::corlib::ThrowInvalidOperation("broken");
        return g_source;
    }));
    g_source = -1;
    EXPECT_THROW(value->SignalIfChanged(), ferrox::ScriptException);
    // The getter threw before a new value could be stored, so the last good one remains.
    EXPECT_EQ(value->get_value(), 0);
}

TEST(ValueHolderTest, ListenerSetCallsOnceAndNestedWritesRaiseAgain) {
    auto holder = ValueHolder<int>::New(3);
    EXPECT_EQ(holder->get_value(), 3);
    holder->add_onValueChanged(Listener("a"));
    // Unlike DelegateValue, the holder keeps an equal listener once, so one change logs a single
    // "a" and one removal silences it.
    holder->add_onValueChanged(Listener("a"));
    Log().clear();
    holder->set_value(3);
    EXPECT_TRUE(Log().empty());
    holder->set_value(4);
    EXPECT_EQ(Log(), Strings{"a"});
    holder->remove_onValueChanged(Listener("a"));
    Log().clear();
    holder->set_value(5);
    EXPECT_TRUE(Log().empty());

    // A listener writing another value raises again, depth first.
    static ferrox::Ref<ValueHolder<int>> nested;
    nested = ValueHolder<int>::New();
    nested->add_onValueChanged(
        System::Action<>::Bind(Testing::Target("writer"), [](Testing::Named*) {
            Log().push_back("writer " + std::to_string(nested->get_value()));
            // Ends the recursion: writing 1 logs "writer 1" and writes 2, whose nested raise logs
            // "writer 2" and writes nothing. The new value is stored before listeners run, so each
            // call reads its own.
            if (nested->get_value() == 1)
                nested->set_value(2);
        }));
    Log().clear();
    nested->set_value(1);
    EXPECT_EQ(Log(), (Strings{"writer 1", "writer 2"}));
    nested = nullptr;

    auto texts = ValueHolder<ferrox::StringRef>::New();
    texts->add_onValueChanged(Listener("t"));
    Log().clear();
    // The holder starts out absent, so writing null is no change.
    texts->set_value(nullptr);
    EXPECT_TRUE(Log().empty());
}

// A view model made by the map: records its making and destruction.
ferrox::StringRef g_model;

TEST(MappingDelegateValueTest, DestroysTheOldViewModelBeforeMappingTheNewOne) {
    g_model = ferrox::NewString("A");
    using Mapping = MappingDelegateValue<ferrox::StringRef, ferrox::Ref<Testing::Named>>;
    auto map = System::Func<ferrox::Ref<Testing::Named>, ferrox::StringRef>::Static(
        [](ferrox::StringRef model) {
            ferrox::Ref<Testing::Named> vm = ferrox::New<Testing::Named>();
            vm->name = "vm " + ferrox::corlib::ObjectToUtf8(model.Get());
            Log().push_back("map " + ferrox::corlib::ObjectToUtf8(model.Get()));
            return vm;
        });
    auto destroy = System::Action<ferrox::Ref<Testing::Named>>::Static(
        [](ferrox::Ref<Testing::Named> vm) { Log().push_back("destroy " + vm->name); });
    Log().clear();
    auto value =
        Mapping::New(System::Func<ferrox::StringRef>::Static([] { return g_model; }), map, destroy);
    value->add_onValueChanged(Listener("changed"));
    // Holding this reference keeps the first view model alive, so its address cannot be reused and
    // the later pointer comparison proves that a new one was made.
    ferrox::Ref<Testing::Named> firstA = value->get_value();
    g_model = ferrox::NewString("B");
    value->SignalIfChanged();
    value->SignalIfChanged();
    g_model = ferrox::NewString("A");
    value->SignalIfChanged();
    // The first "map A" comes from New, before any listener exists. Each real change then logs
    // destroy, map, changed, and the repeated signal with B adds nothing.
    EXPECT_EQ(Log(), (Strings{"map A", "destroy vm A", "map B", "changed", "destroy vm B", "map A",
                              "changed"}));
    EXPECT_NE(value->get_value().Get(), firstA.Get()); // A mapped anew
    Log().clear();
    value->Dispose();
    EXPECT_EQ(Log(), Strings{"destroy vm A"});
    EXPECT_EQ(value->get_value(), nullptr);
    Log().clear();
    value->Dispose();         // nothing current: nothing called
    // Dispose drops the view model but not the remembered model, so an unchanged "A" does not
    // trigger a new mapping.
    value->SignalIfChanged(); // same model: stays absent
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(value->get_value(), nullptr);
    EXPECT_THROW(Mapping::New(System::Func<ferrox::StringRef>::Static([] { return g_model; }),
                              nullptr, destroy),
                 ferrox::ScriptException);
    g_model = nullptr;
}

// A plain value is always a view model: a zero one is destroyed like any other.
int g_count = 0;

TEST(MappingDelegateValueTest, APlainViewModelIsDestroyedEvenWhenZero) {
    using Mapping = MappingDelegateValue<int, int>;
    // Mapped to 1 - 1 = 0, a view model that a check for "empty" could mistake for none.
    g_count = 1;
    auto value = Mapping::New(System::Func<int>::Static([] { return g_count; }),
                              System::Func<int, int>::Static([](int model) { return model - 1; }),
                              System::Action<int>::Static([](int vm) {
                                  Log().push_back("destroy " + std::to_string(vm));
                              }));
    EXPECT_EQ(value->get_value(), 0);
    Log().clear();
    g_count = 2;
    value->SignalIfChanged();
    EXPECT_EQ(value->get_value(), 1);
    value->Dispose();
    // The change to 2 destroys 0 and maps to 1, then Dispose destroys 1 and leaves the default 0.
    EXPECT_EQ(Log(), (Strings{"destroy 0", "destroy 1"}));
    EXPECT_EQ(value->get_value(), 0);
    g_count = 0;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
