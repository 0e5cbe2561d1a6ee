/*
 * Defines script classes shared by the view tests, and the image that makes them known to the test
 * engine. The classes report to one Log(), which the tests compare entry by entry. ItemView is the
 * centre: Wire logs and binds the count, the binding calls ShowCount when the count changes, and
 * Unwire changes the count once more to show that the binding still works. RegisterClasses adds
 * the framework's classes before the test classes, and EngineApiTestGameImage hands that function
 * to the engine.
 */
#include "ViewsTestClasses.h"

#include "Animation/AnimationModule.h"
#include "Animation/ScriptBindings/AnimationBindings.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "EngineApiTest.h"
#include "Foundation/DI/DIRegistration.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests {

// A function-local static is built at its first use, so callers in other source files do not
// depend on the order of static initialization.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

FERROX_DESCRIBE(ItemViewModel) {}

ferrox::Ref<ItemViewModel> ItemViewModel::New(const std::string& name) {
    ferrox::Ref<ItemViewModel> vm = ferrox::New<ItemViewModel>();
    vm->name = name;
    vm->count = ViewModels::ValueHolder<std::int32_t>::New();
    return vm;
}

FERROX_DESCRIBE(ItemView) {}

// The name comes from the view model assigned at that moment, so a push during Unwire still
// carries the old name.
void ItemView::ShowCount(std::int32_t value) {
    Log().push_back("show " + get_viewModel()->name + " " + std::to_string(value));
}

void ItemView::Wire() {
    // Logged before binding, because the new binding pushes the current value at once: "Wire A"
    // comes before "show A 0".
    Log().push_back("Wire " + get_viewModel()->name);
    AddBinding(Bindings::ReadableBindingFactory::Create(
        get_viewModel()->count,
        System::Action<std::int32_t>::Create<&ItemView::ShowCount>(ferrox::Ref<ItemView>(this))));
    // Both failures come after the binding is added, so the tests can check that a half-done
    // wiring gives its binding back.
    if (onWire == OnWire::Throw)
        ferrox::corlib::ThrowInvalidOperation("wire failed");
    if (onWire == OnWire::Reassign)
        set_viewModel(nullptr);
}

void ItemView::Unwire() {
    // The departing view model is still assigned and its bindings still push.
    get_viewModel()->count->set_value(get_viewModel()->count->get_value() + 100);
    // Comes after the write, so a working binding puts its entry first: a count of 0 gives "show A
    // 100", then "Unwire A".
    Log().push_back("Unwire " + get_viewModel()->name);
    if (reassignInUnwire)
        set_viewModel(nullptr);
}

FERROX_DESCRIBE(ClockView) {}

FERROX_DESCRIBE(NamedDisposable) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
}

ferrox::Ref<NamedDisposable> NamedDisposable::New(const std::string& name, bool fails) {
    ferrox::Ref<NamedDisposable> item = ferrox::New<NamedDisposable>();
    item->name = name;
    item->fails = fails;
    return item;
}

void NamedDisposable::Dispose() {
    // Raises before logging, so a failed disposal leaves no entry.
    if (fails)
        ferrox::corlib::ThrowInvalidOperation(name + " cannot be disposed");
    Log().push_back("dispose " + name);
}

// Defined by the appearance tests.
void RegisterAppearanceTestClasses(ferrox::Image& image);
// Defined by the collection binding tests.
void RegisterCollectionTestClasses(ferrox::Image& image);
void RegisterVirtualBindingTestClasses(ferrox::Image& image);
// Defined by the row pool tests.
void RegisterRowPoolTestClasses(ferrox::Image& image);

namespace {
void RegisterClasses(ferrox::Image& image) {
    DI::RegisterDIClasses(image);
    ClientKit::Common::RegisterTimerClasses(image);
    ViewModels::RegisterViewModelClasses(image);
    RegisterWidgetKitClasses(image);
    RegisterViewClasses(image);
    ferrox::RegisterClass<ItemViewModel>(image, "Vorn.Tests");
    ferrox::RegisterClass<ItemView>(image, "Vorn.Tests");
    ferrox::RegisterClass<ClockView>(image, "Vorn.Tests");
    ferrox::RegisterClass<NamedDisposable>(image, "Vorn.Tests");
    RegisterAppearanceTestClasses(image);
    RegisterCollectionTestClasses(image);
    RegisterVirtualBindingTestClasses(image);
    RegisterRowPoolTestClasses(image);
}
} // namespace

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Tests

// The image is built on the first call, and later calls return the same one. Its second callback
// empties the log.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiViewsTests",
        &Vorn::Tarnwick::UIIoC::Common::Views::Tests::RegisterClasses,
        [] { Vorn::Tarnwick::UIIoC::Common::Views::Tests::Log().clear(); },
        // The animated appearance's clips; the slider binding's collider.
        {&AnimationModule(), &AnimationBindingsModule(), &PhysicsModule(),
         &PhysicsBindingsModule()}};
    return image;
}
