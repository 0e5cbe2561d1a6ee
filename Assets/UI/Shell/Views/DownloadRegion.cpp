/*
 * Runs a region's download for its view: the view model holds the state and the progress, and the
 * view shows both through bindings. New subscribes the model to the timer, Download switches it to
 * BeingDownloaded, and from then on HandleTick raises the progress until it reaches 1 and the
 * state becomes PresentLocally. The view's buttons call Download and Close through the view
 * model's interface. OnDestroyed ends the subscription made in New.
 */
#include "UI/Shell/Views/DownloadRegion.h"

#include "ClientKit/Timer/ITimer.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Common::DownloadRegion {

using ClientKit::Common::ITimer;
using UIIoC::Common::ViewModels::ValueHolder;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {
// The timer is handled as a plain object, so each use casts it to its interface; null, or an
// object that is no ITimer, raises the null reference error here.
ITimer& TimerOf(const ObjectRef& timer) {
    auto* face = dynamic_cast<ITimer*>(timer.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

void Show(const ferrox::Ref<OndraEngine::Transform>& group, bool shown) {
    if (!group)
        ferrox::RaiseNullReference();
    group->get_gameObject()->SetActive(shown);
}
} // namespace

FERROX_DESCRIBE(IDownloadRegionViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(DownloadRegionViewModel) {
    VORN_DOWNLOADREGIONVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Download);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, HandleTick);
}

ferrox::Ref<DownloadRegionViewModel>
DownloadRegionViewModel::New(ObjectRef timer, ferrox::Ref<System::Action<>> close) {
    if (!timer)
        ferrox::corlib::ThrowArgumentNull("timer");
    ferrox::Ref<DownloadRegionViewModel> vm = ferrox::New<DownloadRegionViewModel>();
    vm->_state = BundleState::AbsentLocally;
    vm->_close = std::move(close);
    vm->_packName = ValueHolder<ferrox::StringRef>::New(ferrox::NewString(""));
    vm->Setup(timer);
    // The handler is added last, so the first tick finds the state, the callback and the pack name
    // already set.
    TimerOf(timer).add_OnTick(vm->TickHandler());
    return vm;
}

// Makes a new delegate on each call, with the same target and method each time, so the one
// OnDestroyed removes matches the one New added.
ferrox::Ref<System::Action<float>> DownloadRegionViewModel::TickHandler() {
    return System::Action<float>::Create<&DownloadRegionViewModel::HandleTick>(
        ferrox::Ref<DownloadRegionViewModel>(this));
}

void DownloadRegionViewModel::OnDestroyed() {
    // Holds a reference until the method ends, since the handler being removed has one too and it
    // may be the last.
    ferrox::Ref<DownloadRegionViewModel> keep(this);
    if (timer())
        TimerOf(timer()).remove_OnTick(TickHandler());
    IDownloadRegionViewModel::OnDestroyed();
}

Readable<ferrox::StringRef> DownloadRegionViewModel::packName() {
    // The field is typed as a plain object; the cast holds because New stores a ValueHolder of
    // StringRef there.
    return ferrox::Ref<ValueHolder<ferrox::StringRef>>(
        static_cast<ValueHolder<ferrox::StringRef>*>(_packName.Get()));
}

Readable<BundleState> DownloadRegionViewModel::state() {
    return Cache<BundleState>(
        System::Func<BundleState>::Create<&DownloadRegionViewModel::ReadState>(
            ferrox::Ref<DownloadRegionViewModel>(this)));
}

Readable<float> DownloadRegionViewModel::progress() {
    return Cache<float>(System::Func<float>::Create<&DownloadRegionViewModel::ReadProgress>(
        ferrox::Ref<DownloadRegionViewModel>(this)));
}

void DownloadRegionViewModel::Download() {
    // The state changes before the signal, so that whoever reads on the signal gets the new one.
    _state = BundleState::BeingDownloaded;
    SignalStuffThatChanged();
}

void DownloadRegionViewModel::Close() {
    if (_close)
        _close->Invoke();
}

void DownloadRegionViewModel::HandleTick(float dt) {
    // Ticks that come before Download or after the end change nothing.
    if (_state != BundleState::BeingDownloaded)
        return;
    // A tick of 0.5 s adds 0.05, so the whole takes about 10 s. A step from 0.98 would give 1.03
    // and is cut to 1, which ends the download below.
    _progress = std::min(_progress + 0.1f * dt, 1.0f);
    if (_progress >= 1.0f) {
        _state = BundleState::PresentLocally;
        SignalStuffThatChanged();
    }
}

FERROX_DESCRIBE(DownloadRegionView) {
    VORN_DOWNLOADREGIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowState);
    FERROX_METHOD(builder, ShowProgress);
}

void DownloadRegionView::Wire() {
    const ferrox::Ref<DownloadRegionView> self(this);
    const ferrox::Ref<IDownloadRegionViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<BundleState>::New(
        System::Action<BundleState>::Create<&DownloadRegionView::ShowState>(self), vm->state()));
    AddBinding(ReadableBinding<float>::New(
        System::Action<float>::Create<&DownloadRegionView::ShowProgress>(self), vm->progress()));
    AddBinding(UIButtonBinding::Create(
        DownloadButton, System::Action<>::Create<&IDownloadRegionViewModel::Download>(vm)));
    AddBinding(UIButtonBinding::Create(
        CloseButton, System::Action<>::Create<&IDownloadRegionViewModel::Close>(vm)));
    // Same action as the close button: both call Close on the view model.
    AddBinding(UIButtonBinding::Create(
        ReturnToMapButton, System::Action<>::Create<&IDownloadRegionViewModel::Close>(vm)));
}

void DownloadRegionView::ShowState(BundleState state) {
    // PresentLocally matches neither test, so both groups are hidden then.
    Show(PropositionVisibilityGroup, state == BundleState::AbsentLocally);
    Show(DownloadingVisibilityGroup, state == BundleState::BeingDownloaded);
}

void DownloadRegionView::ShowProgress(float progress) {
    if (!PercentageLabel)
        ferrox::RaiseNullReference();
    PercentageLabel->set_text(Startup::FormatPercent(progress));
}

void RegisterDownloadRegionClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<BundleState>(image, kDownloadRegionNamespace);
    ferrox::RegisterClass<IDownloadRegionViewModel>(image, kDownloadRegionNamespace);
    ferrox::RegisterClass<DownloadRegionViewModel>(image, kDownloadRegionNamespace);
    ferrox::RegisterClass<DownloadRegionView>(image, kDownloadRegionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::DownloadRegion
