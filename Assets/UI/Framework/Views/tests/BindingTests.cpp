/*
 * Exercises the bindings that push observable values into setter callbacks, the container that
 * holds such bindings, the mapper that follows a value nested in another value, and the equality
 * that decides whether a vector or colour has changed. Setters append to the shared Log(), so
 * comparing the log checks both how many pushes took place and their order. A typical test creates
 * its sources, binds them (which pushes at once and writes the first entry), changes a source, and
 * looks at the log again after Dispose. Raised() gives a script exception as text, type first and
 * then message, which is compared whole or by its beginning.
 */
#include "EngineApiTest.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/ValueMapper.h"
#include "UI/Framework/Views/ColorValueEquality.h"
#include "UI/Framework/Views/VectorValueEquality.h"
#include "ViewsTestClasses.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/CycleCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

using Strings = std::vector<std::string>;
using Bindings::ReadableBindingFactory::Create;
using IntHolder = ViewModels::ValueHolder<std::int32_t>;

class BindingTest : public EngineApiTest {};

TEST_F(BindingTest, PushesAtOnceAndOnEverySignalUntilDisposed) {
    auto first = IntHolder::New(1);
    auto second = ViewModels::ValueHolder<ferrox::StringRef>::New(S("x"));
    // The log already holds "1x" when Create returns, so a setter has to be ready to run before
    // the caller has the binding in hand.
    auto binding = Create(first, second,
                          System::Action<std::int32_t, ferrox::StringRef>::Static(
                              [](std::int32_t n, ferrox::StringRef s) {
                                  Log().push_back(std::to_string(n) + Text(s));
                              }));
    EXPECT_EQ(Log(), (Strings{"1x"}));
    // A signal from either source passes the current values of both: after 2 the setter gets (2,
    // "x"), after "y" it gets (2, "y"), and ForceRead repeats "2y" although nothing changed.
    first->set_value(2);
    second->set_value(S("y"));
    binding->ForceRead();
    EXPECT_EQ(Log(), (Strings{"1x", "2x", "2y", "2y"}));
    binding->Dispose();
    binding->Dispose(); // twice: nothing more
    first->set_value(3);
    EXPECT_EQ(Log().size(), 4u);

    auto v1 = IntHolder::New(1), v2 = IntHolder::New(2), v3 = IntHolder::New(3),
         v4 = IntHolder::New(4);
    auto four =
        Create(v1, v2, v3, v4,
               System::Action<std::int32_t, std::int32_t, std::int32_t, std::int32_t>::Static(
                   [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
                       // Packs the four arguments into one decimal number so that a swapped pair
                       // shows. With v3 at 9 it is 1*1000 + 2*100 + 9*10 + 4 = 1294. This holds
                       // only while each value is a single digit.
                       Log().push_back(std::to_string(a * 1000 + b * 100 + c * 10 + d));
                   }));
    v3->set_value(9);
    EXPECT_EQ(Log().back(), "1294");
    four->Dispose();
}

// Read by the getter of the computed value, which captures nothing and so needs a variable it can
// name directly. It outlives a case, hence the reset to 1 at the start of the loop below.
std::int32_t g_source = 1;

// A value bound twice: an ordered listener list (a delegate value) holds both subscriptions, a
// listener set (a value holder) only the first; Dispose takes out what is there either way.
TEST_F(BindingTest, AValueBoundTwiceFollowsItsListenerListAndADisposedBindingStillForceReads) {
    using Setter = System::Action<std::int32_t, std::int32_t>;
    auto setter = Setter::Static([](std::int32_t a, std::int32_t b) {
        Log().push_back(std::to_string(a) + std::to_string(b));
    });
    // Assigning g_source raises nothing by itself. The change step has to call SignalIfChanged
    // afterwards, or the binding would not hear of the new number.
    auto computed = ViewModels::DelegateValue<std::int32_t>::New(
        System::Func<std::int32_t>::Static([] { return g_source; }));
    auto held = IntHolder::New(1);
    struct Case {
        const char* kind;
        std::function<ferrox::Ref<Bindings::ReadableBinding<std::int32_t, std::int32_t>>()> bind;
        std::function<void(std::int32_t)> change;
        // Comes on top of the single push made by Create: after one change the log holds 1 + 2 = 3
        // entries for the ordered list and 1 + 1 = 2 for the listener set.
        std::size_t pushesPerSignal;
    } cases[] = {
        {"ordered list", [&] { return Create(computed, computed, setter); },
         [&](std::int32_t v) {
             g_source = v;
             computed->SignalIfChanged();
         },
         2},
        {"listener set", [&] { return Create(held, held, setter); },
         [&](std::int32_t v) { held->set_value(v); }, 1},
    };
    for (const Case& c : cases) {
        // The case before leaves its source at 3, so both go back to 1 before the new binding
        // exists. The log is cleared last, so that it holds this binding's pushes and nothing
        // else.
        g_source = 1;
        computed->SignalIfChanged();
        held->set_value(1);
        Log().clear();
        auto binding = c.bind();
        // One entry, not two: the push at creation happens once per binding, however many of its
        // sources are the same object.
        EXPECT_EQ(Log(), (Strings{"11"})) << c.kind;
        c.change(2);
        EXPECT_EQ(Log().size(), 1 + c.pushesPerSignal) << c.kind;
        EXPECT_EQ(Log().back(), "22") << c.kind;
        binding->Dispose();
        c.change(3);
        EXPECT_EQ(Log().size(), 1 + c.pushesPerSignal) << c.kind << ": disposed, still pushed";
        // The source moved to 3 while nobody was listening. ForceRead reads it afresh and logs
        // "33" rather than repeating the "22" pushed last.
        binding->ForceRead(); // keeps its values after Dispose
        EXPECT_EQ(Log().back(), "33") << c.kind;
    }
}

TEST_F(BindingTest, ASetterFailingAtTheFirstPushFailsCreate) {
    auto value = IntHolder::New(7);
    // The setter runs inside Create, so its exception passes straight through to the caller and no
    // binding is returned.
    EXPECT_EQ(Raised([&] {
                  Create(value, System::Action<std::int32_t>::Static([](std::int32_t) {
                             ferrox::corlib::ThrowInvalidOperation("setter failed");
                         }));
              }),
              "System.InvalidOperationException: setter failed");
}

TEST_F(BindingTest, MissingPartsRaiseScriptErrors) {
    ferrox::Ref<IntHolder> none;
    // Only the beginning of the text is compared: rfind with position 0 can match at the start
    // alone, so 0 means that the text starts with this type name.
    EXPECT_EQ(Raised([&] {
                  Create(none, System::Action<std::int32_t>::Static([](std::int32_t) {}));
              }).rfind("System.NullReferenceException", 0),
              0u);
    auto value = IntHolder::New(1);
    // For a missing setter the test asks only that some error is raised; its type and message are
    // left open.
    EXPECT_NE(Raised([&] { Create(value, ferrox::Ref<System::Action<std::int32_t>>()); }), "");
}

TEST_F(BindingTest, ContainerHoldsEachItemOnceAndDisposesInOrder) {
    auto v = IntHolder::New(1);
    auto setter = System::Action<std::int32_t>::Static(
        [](std::int32_t n) { Log().push_back("push " + std::to_string(n)); });
    auto b1 = Create(v, setter);
    auto b2 = Create(v, setter);
    auto items = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(3);
    items[0] = b1;
    items[1] = b2;
    // The second b1 is dropped without an error, which is why the count is 2. Add is stricter and
    // raises for an item it already holds.
    items[2] = b1;
    auto container = Bindings::DisposablesContainer::New(items);
    EXPECT_EQ(container->Count(), 2);
    EXPECT_EQ(Raised([&] { container->Add(b2); }),
              "System.ArgumentException: Item has already been added");
    // Remove hands the item back to the caller still undisposed. Since a second Remove raises, a
    // caller has to know whether the container still holds the item.
    container->Remove(b2.Get());
    EXPECT_EQ(Raised([&] { container->Remove(b2.Get()); }),
              "System.ArgumentException: Item is not present in the collection");
    Log().clear();
    container->Dispose();
    v->set_value(5);
    EXPECT_EQ(Log(), (Strings{"push 5"})); // b2 was removed undisposed, b1 disposed
    EXPECT_EQ(container->Count(), 0);
    // The container let go of b2 before it was disposed, so ending its subscription to v is up to
    // the test.
    b2->Dispose();
}

// An item that fails to dispose stops the disposal there: its error reaches the caller, the
// items after it stay undisposed and everything stays held.
TEST_F(BindingTest, ContainerDisposalStopsAtAFailingItem) {
    auto container = Bindings::DisposablesContainer::New();
    auto first = container->Add(NamedDisposable::New("first"));
    // The flag makes this item raise from Dispose instead of logging. It sits in the middle so
    // that the test sees both an item disposed before the failure and one never reached.
    auto failing = container->Add(NamedDisposable::New("failing", true));
    auto last = container->Add(NamedDisposable::New("last"));
    Log().clear();
    EXPECT_EQ(Raised([&] { container->Dispose(); }),
              "System.InvalidOperationException: failing cannot be disposed");
    EXPECT_EQ(Log(), (Strings{"dispose first"}));
    // The count of 3 includes the first item, although that one has been disposed by now.
    EXPECT_EQ(container->Count(), 3);
    EXPECT_TRUE(container->Contains(last.Get()));
}

// Past a handful of items the container looks them up in a set: at every size each item is held
// once, found, taken out and disposed, also when removals bring the count back below.
TEST_F(BindingTest, ContainerHoldsEachItemOnceAtEverySize) {
    auto v = IntHolder::New(0);
    auto setter =
        System::Action<std::int32_t>::Static([](std::int32_t) { Log().push_back("push"); });
    for (const int size : {1, 2, 16, 17, 18, 40}) {
        // Adds the size to the message of a failure inside the loop, which otherwise would not
        // tell which round it came from.
        SCOPED_TRACE(size);
        auto container = Bindings::DisposablesContainer::New();
        std::vector<ferrox::Ref<Bindings::ReadableBinding<std::int32_t>>> held;
        for (int i = 0; i < size; ++i)
            held.push_back(container->Add(Create(v, setter)));
        EXPECT_EQ(container->Count(), size);
        for (const auto& binding : held) {
            EXPECT_TRUE(container->Contains(binding.Get()));
            EXPECT_EQ(Raised([&] { container->Add(binding); }),
                      "System.ArgumentException: Item has already been added");
        }
        // Asking for an object that was never added simply gives false, whereas Remove raises for
        // one.
        EXPECT_FALSE(container->Contains(v.Get()));
        // Every other item from the last one out.
        std::vector<bool> removed(static_cast<std::size_t>(size), false);
        // Takes out the indexes size-1, size-3 and so on. For 17 items these are 16, 14 down to 0,
        // nine in total; for a single item it is that item. The last index is removed at each
        // size, which the step that adds held.back() again depends on.
        for (int i = size - 1; i >= 0; i -= 2) {
            container->Remove(held[static_cast<std::size_t>(i)].Get());
            removed[static_cast<std::size_t>(i)] = true;
            // The first Remove has to have cleared the item from the lookup as well, or this
            // second one would pass without an error.
            EXPECT_EQ(Raised([&] { container->Remove(held[static_cast<std::size_t>(i)].Get()); }),
                      "System.ArgumentException: Item is not present in the collection");
        }
        for (int i = 0; i < size; ++i)
            EXPECT_EQ(container->Contains(held[static_cast<std::size_t>(i)].Get()),
                      !removed[static_cast<std::size_t>(i)]);
        // A removed item goes in again, once.
        container->Add(held.back());
        // Keeps the record in step with the container: the last binding is held again, so Dispose
        // reaches it and it must not be counted among those that still push.
        removed.back() = false;
        EXPECT_EQ(Raised([&] { container->Add(held.back()); }),
                  "System.ArgumentException: Item has already been added");
        container->Dispose();
        EXPECT_EQ(container->Count(), 0);
        Log().clear();
        // Going up by one from the current value makes this a real change in each round; a fixed
        // number would be no change the second time, and nothing would be pushed.
        v->set_value(v->get_value() + 1); // only the items taken out still push
        // With 18 items nine are taken out and one goes back in, so eight bindings still push.
        // With one item the answer is 0.
        const auto undisposed =
            static_cast<std::size_t>(std::count(removed.begin(), removed.end(), true));
        EXPECT_EQ(Log().size(), undisposed);
        // v is shared by the rounds, so a binding left listening here would add its push to the
        // count of the next size.
        for (std::size_t i = 0; i < held.size(); ++i)
            if (removed[i])
                held[i]->Dispose();
    }
}

// A binding and its view model's values held only by each other (each value's listener list
// refers back to the binding) are garbage: the collector reaches the values through the binding.
TEST_F(BindingTest, ABindingLeftInACycleWithItsValuesIsCollected) {
    using IntValue = ViewModels::DelegateValue<std::int32_t>;
    using TextValue = ViewModels::DelegateValue<ferrox::StringRef>;
    auto first = IntValue::New(System::Func<std::int32_t>::Static([] { return 1; }));
    auto second = TextValue::New(System::Func<ferrox::StringRef>::Static([] { return S("x"); }));
    auto one = Create(first, System::Action<std::int32_t>::Static([](std::int32_t) {}));
    // Both bindings read first, so the two values and the two bindings hang together in one graph
    // and have to be released together.
    auto two = Create(first, second,
                      System::Action<std::int32_t, ferrox::StringRef>::Static(
                          [](std::int32_t, ferrox::StringRef) {}));
    // Weak references do not keep their objects alive. Lock gives null once the object is gone,
    // which is how the test sees the collection.
    const ferrox::WeakRef<IntValue> weakFirst(first);
    const ferrox::WeakRef<TextValue> weakSecond(second);
    const ferrox::WeakRef<Bindings::ReadableBinding<std::int32_t>> weakOne(one);
    const ferrox::WeakRef<Bindings::ReadableBinding<std::int32_t, ferrox::StringRef>> weakTwo(two);
    // From here on only the references among the four objects remain. Reference counts alone would
    // never reach zero in such a ring, so the collector has to find it.
    first = nullptr;
    second = nullptr;
    one = nullptr;
    two = nullptr;
    ferrox::CollectCycles();
    EXPECT_EQ(weakFirst.Lock(), nullptr);
    EXPECT_EQ(weakSecond.Lock(), nullptr);
    EXPECT_EQ(weakOne.Lock(), nullptr);
    EXPECT_EQ(weakTwo.Lock(), nullptr);
}

TEST_F(BindingTest, MapperFollowsTheInnerValueOfTheCurrentViewModel) {
    auto a = ItemViewModel::New("A"), b = ItemViewModel::New("B");
    a->count->set_value(1);
    b->count->set_value(2);
    auto outer = ViewModels::ValueHolder<ferrox::Ref<ItemViewModel>>::New(a);
    using Mapper = Bindings::ValueMapper<ferrox::Ref<ItemViewModel>, std::int32_t>;
    auto mapper = Mapper::Create(outer, Mapper::Mapper::Static([](ferrox::Ref<ItemViewModel> vm) {
                                     // Returns the inner observable itself, not its number, so
                                     // that the mapper can listen to it. A null view model gives a
                                     // null inner value, for which the mapper reports 0.
                                     return vm ? ferrox::Ref<System::Object>(vm->count.Get())
                                               : ferrox::Ref<System::Object>();
                                 }));
    EXPECT_EQ(mapper->get_value(), 1);
    auto binding = Create(mapper, System::Action<std::int32_t>::Static(
                                      [](std::int32_t n) { Log().push_back(std::to_string(n)); }));
    a->count->set_value(5);
    outer->set_value(b);
    a->count->set_value(6); // replaced: nothing
    b->count->set_value(7);
    outer->set_value(nullptr);
    EXPECT_EQ(mapper->get_value(), 0);
    outer->set_value(a);
    // Step by step: 1 at creation, 5 from a, 2 on the switch to b, 7 from b, 0 for no view model,
    // then 6 on the return to a. That 6 was set while a was not followed, so the switch has to
    // read the current number instead of a remembered one.
    EXPECT_EQ(Log(), (Strings{"1", "5", "2", "7", "0", "6"}));
    // Ends both subscriptions of the mapper, the one on outer and the one on the inner value. The
    // binding is still live here, so the unchanged log size shows that the mapper itself has gone
    // quiet.
    mapper->Dispose();
    a->count->set_value(8);
    outer->set_value(b);
    EXPECT_EQ(Log().size(), 6u);
    EXPECT_EQ(mapper->get_value(), 8); // still the last inner value
    binding->Dispose();
}

// A new view model whose inner value is the one already followed: the mapper takes its listener
// off and puts it on again (so it now hears after a listener added since) and raises once; the
// inner value's next change raises it once, not twice.
TEST_F(BindingTest, MapperGivenTheSameInnerValueAgainFollowsItOnce) {
    auto a = ItemViewModel::New("A"), b = ItemViewModel::New("B");
    auto shared = a->count;
    shared->set_value(1);
    // Puts the counter of a into b as well: the view models differ, so outer does signal a change,
    // while the inner value stays the same object.
    b->count = shared;
    auto outer = ViewModels::ValueHolder<ferrox::Ref<ItemViewModel>>::New(a);
    using Mapper = Bindings::ValueMapper<ferrox::Ref<ItemViewModel>, std::int32_t>;
    auto mapper = Mapper::Create(outer, Mapper::Mapper::Static([](ferrox::Ref<ItemViewModel> vm) {
                                     return ferrox::Ref<System::Object>(vm->count.Get());
                                 }));
    mapper->add_onValueChanged(
        ViewModels::ValueChangedHandler::Static([] { Log().push_back("mapper"); }));
    // Added after the mapper hooked itself onto shared, so for now the mapper is first in line.
    // The switch to b below turns that order round.
    shared->add_onValueChanged(
        ViewModels::ValueChangedHandler::Static([] { Log().push_back("direct"); }));
    // Only the mapper raises: shared kept its number and has nothing to tell its own listeners, so
    // "direct" is absent.
    outer->set_value(b);
    EXPECT_EQ(Log(), (Strings{"mapper"}));
    Log().clear();
    shared->set_value(2);
    EXPECT_EQ(Log(), (Strings{"direct", "mapper"}));
    EXPECT_EQ(mapper->get_value(), 2);
    mapper->Dispose();
}

// Vectors and colours change when any component changes at all (the engine's == on vectors
// would call values a hair apart equal); NaN equals NaN and +0 equals -0.
TEST_F(BindingTest, VectorAndColourValuesCompareExactlyPerComponent) {
    using OndraEngine::Color;
    using OndraEngine::Vector2;
    using OndraEngine::Vector3;
    using ViewModels::ValuesEqual;
    // NaN compares unequal to itself under ==. With a plain comparison a holder containing NaN
    // would count each repeated assignment as a change.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Still a different float from 1: neighbouring floats just above 1 lie about 0.00000012 apart,
    // so this one is several steps away.
    const float hair = 1.000001f;
    struct Case {
        const char* name;
        bool equal;
        bool got;
    };
    const Case cases[] = {
        {"same vector 2", true, ValuesEqual(Vector2{1, 2}, Vector2{1, 2})},
        {"vector 2 a hair apart", false, ValuesEqual(Vector2{1, 2}, Vector2{hair, 2})},
        {"vector 2 with NaN", true, ValuesEqual(Vector2{nan, 2}, Vector2{nan, 2})},
        {"vector 2 signed zero", true, ValuesEqual(Vector2{-0.0f, 0}, Vector2{0, 0})},
        {"same vector 3", true, ValuesEqual(Vector3{1, 2, 3}, Vector3{1, 2, 3})},
        {"vector 3 a hair apart in z", false, ValuesEqual(Vector3{1, 2, 1}, Vector3{1, 2, hair})},
        {"vector 3 with NaN", true, ValuesEqual(Vector3{1, nan, 3}, Vector3{1, nan, 3})},
        {"vector 3 NaN against a number", false, ValuesEqual(Vector3{1, nan, 3}, Vector3{1, 0, 3})},
        {"colour a hair apart", false, ValuesEqual(Color{1, 0.5f, 0, 1}, Color{1, 0.5f, 0, hair})},
        {"same colour", true, ValuesEqual(Color{1, 0.5f, 0, 1}, Color{1, 0.5f, 0, 1})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.equal) << c.name;

    // So a binding over a vector value gets the small move.
    auto position = ViewModels::ValueHolder<Vector3>::New(Vector3{1, 0, 0});
    auto binding = Create(position, System::Action<Vector3>::Static(
                                        [](Vector3 v) { Log().push_back(std::to_string(v.x)); }));
    position->set_value(Vector3{hair, 0, 0});
    // Assigning the same vector again is no change. The 2 entries below are the push at creation
    // and the one move.
    position->set_value(Vector3{hair, 0, 0});
    EXPECT_EQ(Log().size(), 2u);
    binding->Dispose();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
