/*
 * Shows or hides a blocking layer to follow a resource blocker. When the view starts, the
 * injection registered below gives it a view model, which listens to the blocker's change event
 * and signals its own readers. The view's binding then passes the blocked flag to ShowBlocked,
 * which switches the layer's game object.
 */
#include "UI/Shell/Views/ScreenBlockerView.h"

#include "Foundation/DI/Injector.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Shell/Common/Blockers.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::ScreenBlocker {

using Common::IResourceBlocker;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {
// Casts on each use because the blocker is stored as a plain object; a null or foreign object
// raises the null reference error.
IResourceBlocker& BlockerOf(const ObjectRef& blocker) {
    auto* face = dynamic_cast<IResourceBlocker*>(blocker.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}
} // namespace

FERROX_DESCRIBE(IScreenBlockerViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ScreenBlockerViewModel) {
    VORN_SCREENBLOCKERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleBlockChanged);
}

ferrox::Ref<ScreenBlockerViewModel> ScreenBlockerViewModel::New(ObjectRef blocker) {
    // The cast gives null both for a null blocker and for an object of another type, so either one
    // is refused as a missing argument.
    if (!dynamic_cast<IResourceBlocker*>(blocker.Get()))
        ferrox::corlib::ThrowArgumentNull("blocker");
    ferrox::Ref<ScreenBlockerViewModel> vm = ferrox::New<ScreenBlockerViewModel>();
    vm->_blocker = std::move(blocker);
    // Subscribes through the stored field, as the parameter has been moved from by now.
    BlockerOf(vm->_blocker).add_OnBlockChanged(vm->BlockHandler());
    return vm;
}

// Target and method are the same on each call, so OnDestroyed can remove with a new delegate what
// New added with another.
ferrox::Ref<System::Action<>> ScreenBlockerViewModel::BlockHandler() {
    return System::Action<>::Create<&ScreenBlockerViewModel::HandleBlockChanged>(
        ferrox::Ref<ScreenBlockerViewModel>(this));
}

void ScreenBlockerViewModel::OnDestroyed() {
    // Keeps the view model alive to the end of the method even if the removed handler held the
    // last other reference.
    ferrox::Ref<ScreenBlockerViewModel> keep(this);
    // The blocker is null in an instance that was not made through New; there is nothing to
    // unsubscribe then.
    if (_blocker)
        BlockerOf(_blocker).remove_OnBlockChanged(BlockHandler());
    IScreenBlockerViewModel::OnDestroyed();
}

// Asks the blocker each time and keeps no copy, which is why the change event needs to carry no
// value.
bool ScreenBlockerViewModel::ReadIsBlocked() {
    return BlockerOf(_blocker).get_IsBlocked();
}

UIIoC::Common::ViewModels::ReadableRef<bool> ScreenBlockerViewModel::isBlocked() {
    return Cache<bool>(System::Func<bool>::Create<&ScreenBlockerViewModel::ReadIsBlocked>(
        ferrox::Ref<ScreenBlockerViewModel>(this)));
}

FERROX_DESCRIBE(ScreenBlockerView) {
    VORN_SCREENBLOCKERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, ShowBlocked);
}

void ScreenBlockerView::Start() {
    DI::Injector::Inject<ScreenBlockerView>(ferrox::Ref<ScreenBlockerView>(this));
}

// Needs the view model to be set already, as it reads isBlocked from it for the binding.
void ScreenBlockerView::Wire() {
    AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&ScreenBlockerView::ShowBlocked>(
            ferrox::Ref<ScreenBlockerView>(this)),
        get_viewModel()->isBlocked()));
}

void ScreenBlockerView::ShowBlocked(bool blocked) {
    if (!VisibilityRoot)
        ferrox::RaiseNullReference();
    VisibilityRoot->get_gameObject()->SetActive(blocked);
}

namespace ScreenBlockerRegistration {

void Register(const CRef& c) {
    // Both lambdas resolve when they run, not when they are registered, so the named blocker need
    // not be registered before this call, only before the first view is injected.
    c->Register<IScreenBlockerViewModel>([](CRef c) -> ferrox::Ref<IScreenBlockerViewModel> {
        return ScreenBlockerViewModel::New(
            c->Resolve<IResourceBlocker>(ferrox::NewString(kScreenBlockerName)));
    });
    c->RegisterInjection<ScreenBlockerView>({}, [](CRef c, ferrox::Ref<ScreenBlockerView> view) {
        if (!view)
            ferrox::RaiseNullReference();
        view->set_viewModel(c->Resolve<IScreenBlockerViewModel>());
    });
}

} // namespace ScreenBlockerRegistration

void RegisterScreenBlockerViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IScreenBlockerViewModel>(image, kScreenBlockerNamespace);
    ferrox::RegisterClass<ScreenBlockerViewModel>(image, kScreenBlockerNamespace);
    ferrox::RegisterClass<ScreenBlockerView>(image, kScreenBlockerNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenBlocker
