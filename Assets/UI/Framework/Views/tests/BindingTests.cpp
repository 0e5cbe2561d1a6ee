#include "EngineApiTest.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Bindings/DisposablesContainer.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/ValueMapper.h"
#include "ViewsTestClasses.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {
namespace TARNWICK_TEST_UNIT {

using Strings = std::vector<std::string>;
using Bindings::ReadableBindingFactory::Create;
using IntHolder = ViewModels::ValueHolder<std::int32_t>;

class BindingTest : public EngineApiTest {};

TEST_F(BindingTest, PushesAtOnceAndOnEverySignalUntilDisposed) {
    auto first = IntHolder::New(1);
    auto second = ViewModels::ValueHolder<ferrox::StringRef>::New(S("x"));
    auto binding = Create(first, second,
                          System::Action<std::int32_t, ferrox::StringRef>::Static(
                              [](std::int32_t n, ferrox::StringRef s) {
                                  Log().push_back(std::to_string(n) + Text(s));
                              }));
    EXPECT_EQ(Log(), (Strings{"1x"}));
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
                       Log().push_back(std::to_string(a * 1000 + b * 100 + c * 10 + d));
                   }));
    v3->set_value(9);
    EXPECT_EQ(Log().back(), "1294");
    four->Dispose();
}

TEST_F(BindingTest, MissingPartsRaiseScriptErrors) {
    ferrox::Ref<IntHolder> none;
    EXPECT_EQ(Raised([&] {
                  Create(none, System::Action<std::int32_t>::Static([](std::int32_t) {}));
              }).rfind("System.NullReferenceException", 0),
              0u);
    auto value = IntHolder::New(1);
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
    items[2] = b1;
    auto container = Bindings::DisposablesContainer::New(items);
    EXPECT_EQ(container->Count(), 2);
    EXPECT_EQ(Raised([&] { container->Add(b2); }),
              "System.ArgumentException: Item has already been added");
    container->Remove(b2.Get());
    EXPECT_EQ(Raised([&] { container->Remove(b2.Get()); }),
              "System.ArgumentException: Item is not present in the collection");
    Log().clear();
    container->Dispose();
    v->set_value(5);
    EXPECT_EQ(Log(), (Strings{"push 5"})); // b2 was removed undisposed, b1 disposed
    EXPECT_EQ(container->Count(), 0);
    b2->Dispose();
}

TEST_F(BindingTest, MapperFollowsTheInnerValueOfTheCurrentViewModel) {
    auto a = ItemViewModel::New("A"), b = ItemViewModel::New("B");
    a->count->set_value(1);
    b->count->set_value(2);
    auto outer = ViewModels::ValueHolder<ferrox::Ref<ItemViewModel>>::New(a);
    using Mapper = Bindings::ValueMapper<ferrox::Ref<ItemViewModel>, std::int32_t>;
    auto mapper = Mapper::Create(outer, Mapper::Mapper::Static([](ferrox::Ref<ItemViewModel> vm) {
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
    EXPECT_EQ(Log(), (Strings{"1", "5", "2", "7", "0", "6"}));
    mapper->Dispose();
    a->count->set_value(8);
    outer->set_value(b);
    EXPECT_EQ(Log().size(), 6u);
    EXPECT_EQ(mapper->get_value(), 8); // still the last inner value
    binding->Dispose();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests
