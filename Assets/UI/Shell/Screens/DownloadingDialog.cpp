/*
 * Shows the progress of a content download and answers the caller once, through either the close
 * or the cancel action. A registered state factory builds the view model around an operation, and
 * New then watches that operation's status, or goes straight to the timer if the operation has
 * already finished. The finished status leads to a timer subscription, the next timer update to
 * Close, and Close to the caller's action. The view binds the readables in Wire and sends button
 * presses back to Cancel. Both exits share m_Answered and Detach, so whichever comes first
 * silences the other.
 */
#include "UI/Shell/Screens/DownloadingDialog.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "engine-api/Application/Application.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::DownloadingDialog {

using ClientKit::Common::ITimer;
using ClientKit::Operations::AsOperation;
using ClientKit::Operations::OperationStatus;
using ClientKit::Operations::StatusChangedHandler;
using System::Runtime::CompilerServices::Closure;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ActionRef = ferrox::Ref<System::Action<>>;
namespace Tools = Common::RegistrationTools;

namespace {

// The timer is held as a plain object, so each use casts it to ITimer. A dynamic_cast gives null
// both for a missing object and for one of another type, so both end in the same null-reference
// error.
ITimer& TimerOf(const ObjectRef& timer) {
    auto* face = dynamic_cast<ITimer*>(timer.Get());
    if (!face)
        ferrox::RaiseNullReference();
    return *face;
}

// A caller's action that must be there: the run time's null-reference error when it is not.
void InvokeRequired(const ActionRef& action) {
    if (!action)
        ferrox::RaiseNullReference();
    action->Invoke();
}

// Turns the concrete reference into the interface reference that the view model factories must
// return.
ferrox::Ref<IDownloadingDialogViewModel> Made(ferrox::Ref<DownloadingDialogViewModel> vm) {
    return vm;
}

// The start-up form: the initial download, no cancel; closing runs the caller's close (when
// given) and then, outside the editor, sets up the background download of the rest.
ferrox::Ref<IDownloadingDialogViewModel> StartupViewModel(Closure* captured) {
    // The slots follow the order of the Capture call in Register: 0 is the container, 1 the close
    // action, which may be null here.
    DI::Container* c = captured->Get<DI::Container>(0);
    const ActionRef close(captured->Get<System::Action<>>(1));
    // The wrapper exists even when close is null, so the check for a close action in New passes
    // and the null test moves to the moment of closing.
    auto onClosed = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), close), [](Closure* captured) {
            if (auto* close = captured->Get<System::Action<>>(1))
                close->Invoke();
            // The resolved operation is not kept: resolving it by name is the whole step. It comes
            // after close, so the caller's action has already run by then.
            if (!OndraEngine::Application::get_isEditor())
                captured->Get<DI::Container>(0)->Resolve<ClientKit::Operations::IOperation>(
                    ferrox::NewString("InitialBackgroundDownloading"));
        });
    // The null cancel makes ReadCanCancel false, which hides the button through ShowCancel.
    return Made(DownloadingDialogViewModel::New(
        c->Resolve<ClientKit::Operations::IOperation>(ferrox::NewString("InitialDownloading")),
        std::move(onClosed), nullptr, c->Resolve<ITimer>(), c->Resolve<Services::ISettings>()));
}

// The in-game form, for the event that started it: closing calls close and then the event's
// success, cancelling close and then the event's cancel.
ferrox::Ref<IDownloadingDialogViewModel>
GateViewModel(Closure* captured, ferrox::Ref<Common::EvtStartDownloadingDialog> evt) {
    // Checked first because the event's operation, success and cancel are all read below.
    if (!evt)
        ferrox::RaiseNullReference();
    DI::Container* c = captured->Get<DI::Container>(0);
    const ActionRef close(captured->Get<System::Action<>>(1));
    // Both actions share this one capture: slot 0 is close, 1 the event's success, 2 the event's
    // cancel. Success uses slots 0 and 1, cancel uses 0 and 2, so reordering the arguments would
    // swap the answers without a compile error.
    auto captures = System::Runtime::CompilerServices::Capture(close, evt->success, evt->cancel);
    auto onSuccess = System::Action<>::Bind(captures, [](Closure* k) {
        // A missing action is noticed only when the dialog answers, not when it opens. If close is
        // missing, the error comes before success is called.
        InvokeRequired(ActionRef(k->Get<System::Action<>>(0)));
        InvokeRequired(ActionRef(k->Get<System::Action<>>(1)));
    });
    auto onCancel = System::Action<>::Bind(captures, [](Closure* k) {
        InvokeRequired(ActionRef(k->Get<System::Action<>>(0)));
        InvokeRequired(ActionRef(k->Get<System::Action<>>(2)));
    });
    // onCancel is a real action even if the event carries no cancel, so the button is shown for
    // this form. A missing operation is rejected by New.
    return Made(DownloadingDialogViewModel::New(evt->operation, std::move(onSuccess),
                                                std::move(onCancel), c->Resolve<ITimer>(),
                                                c->Resolve<Services::ISettings>()));
}

} // namespace

// Divides by 1024 twice, so a megabyte here is 1048576 bytes: 15728640 bytes at 42 percent gives
// "15.0MB - 42%".
ferrox::StringRef FormatProgress(std::int64_t totalBytes, std::int32_t percentage) {
    const float megabytes = static_cast<float>(totalBytes) / 1024.0f / 1024.0f;
    return System::Strings::Format("{0:0.0}MB - {1}%", megabytes, percentage);
}

// --- DownloadingDialogViewModel

FERROX_DESCRIBE(IDownloadingDialogViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(DownloadingDialogViewModel) {
    // The header declares its fields from this same list, so declaration and record stay in step.
    // m_Answered is an ordinary member outside the list.
    VORN_DOWNLOADINGDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Cancel);
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, OnTimerUpdate);
}

// Checks every required argument before the view model is created, so a rejected call leaves no
// subscription behind. A settings object of the wrong type is reported like a missing one, because
// only the result of the cast is tested.
ferrox::Ref<DownloadingDialogViewModel>
DownloadingDialogViewModel::New(ObjectRef downloadingOperation, ActionRef close, ActionRef cancel,
                                ObjectRef timer, ObjectRef settings) {
    if (!downloadingOperation)
        ferrox::corlib::ThrowArgumentNull("downloadingOperation");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    if (!timer)
        ferrox::corlib::ThrowArgumentNull("timer");
    auto* localSettings = dynamic_cast<Services::ISettings*>(settings.Get());
    if (!localSettings)
        ferrox::corlib::ThrowArgumentNull("settings");
    ferrox::Ref<DownloadingDialogViewModel> vm = ferrox::New<DownloadingDialogViewModel>();
    vm->_downloadingOperation = std::move(downloadingOperation);
    vm->_close = std::move(close);
    vm->_cancel = std::move(cancel);
    // Must come before the subscription below, which reads the timer back through timer().
    vm->Setup(std::move(timer));
    localSettings->LoadLocal();
    auto& operation = AsOperation(vm->_downloadingOperation.Get());
    // Takes a first figure at once, so an operation that is already executing at 0.3 starts from
    // 30.
    vm->_shownPercentage = vm->ReadPercentage();
    // An operation that is already finalized is not waited on for a status change: the timer
    // handler is added directly and the dialog closes on the next update. Otherwise
    // OnOperationStatusChanged adds that handler later.
    if (operation.Status() == OperationStatus::Finalized)
        TimerOf(vm->timer()).add_OnUpdate(vm->UpdateHandler());
    else
        operation.add_OnStatusChanged(vm->StatusHandler());
    return vm;
}

// Builds a new delegate for every add and remove. Removal therefore depends on delegates matching
// by target and method, not on being the same object; StatusHandler works the same way.
ActionRef DownloadingDialogViewModel::UpdateHandler() {
    return System::Action<>::Create<&DownloadingDialogViewModel::OnTimerUpdate>(
        ferrox::Ref<DownloadingDialogViewModel>(this));
}

ferrox::Ref<StatusChangedHandler> DownloadingDialogViewModel::StatusHandler() {
    return StatusChangedHandler::Create<&DownloadingDialogViewModel::OnOperationStatusChanged>(
        ferrox::Ref<DownloadingDialogViewModel>(this));
}

// Statuses other than Finalized are ignored. The status handler stays subscribed here and is taken
// off by Detach when the dialog answers or is destroyed.
void DownloadingDialogViewModel::OnOperationStatusChanged(OperationStatus status) {
    // The close waits for the next timer update, outside the operation's notification.
    if (status == OperationStatus::Finalized)
        TimerOf(timer()).add_OnUpdate(UpdateHandler());
}

void DownloadingDialogViewModel::OnTimerUpdate() {
    ferrox::Ref<DownloadingDialogViewModel> keep(this);
    // Removed before Close, so the handler runs once. Close returns early when the dialog has
    // already answered and would then not reach its own Detach.
    TimerOf(timer()).remove_OnUpdate(UpdateHandler());
    Close();
}

// Removes both handlers without tracking which one was added. It can run twice, once when the
// dialog answers and again from OnDestroyed, and it tolerates a timer or operation that is not
// set.
void DownloadingDialogViewModel::Detach() {
    if (timer())
        TimerOf(timer()).remove_OnUpdate(UpdateHandler());
    if (_downloadingOperation)
        AsOperation(_downloadingOperation.Get()).remove_OnStatusChanged(StatusHandler());
}

void DownloadingDialogViewModel::OnDestroyed() {
    // Holds the object for the whole call, since removing the handlers may drop references to it.
    ferrox::Ref<DownloadingDialogViewModel> keep(this);
    // Goes before the base class's teardown because it still needs the timer and the operation.
    Detach();
    IDownloadingDialogViewModel::OnDestroyed();
}

// A dialog answers once: the view model outlives its state while the dialog hides, and a
// download finishing (or a second press) in that time must not call close, success or cancel
// again.
void DownloadingDialogViewModel::Cancel() {
    if (m_Answered)
        return;
    // Tested before anything changes: without a cancel action the error leaves the dialog
    // unanswered and still watching the download, so it can close normally later.
    if (!_cancel)
        ferrox::RaiseNullReference();
    ferrox::Ref<DownloadingDialogViewModel> keep(this);
    // Set before the action is invoked, so a Close or Cancel that the action itself triggers
    // returns at once.
    m_Answered = true;
    Detach();
    _cancel->Invoke();
}

void DownloadingDialogViewModel::Close() {
    if (m_Answered)
        return;
    ferrox::Ref<DownloadingDialogViewModel> keep(this);
    m_Answered = true;
    // The handlers go before the caller's action runs, so nothing that action does to the
    // operation or the timer comes back to this object.
    Detach();
    InvokeRequired(_close);
}

std::int32_t DownloadingDialogViewModel::ReadPercentage() {
    // Re-read only while the download runs: the last figure stays shown once it has left
    // Executing (a guarded volatile value would fall back to 0 there).
    if (_downloadingOperation) {
        // Progress is a fraction scaled to a percentage. In the default rounding mode nearbyint
        // takes halves to the even neighbour: 0.125 becomes 12.5 and then 12, while 0.375 becomes
        // 37.5 and then 38.
        auto& operation = AsOperation(_downloadingOperation.Get());
        if (operation.Status() == OperationStatus::Executing)
            _shownPercentage =
                static_cast<std::int32_t>(std::nearbyint(operation.Progress() * 100.0f));
    }
    return _shownPercentage;
}

std::int64_t DownloadingDialogViewModel::ReadTotalBytes() {
    return AsOperation(_downloadingOperation.Get()).TotalSize();
}

// The guard is ReadAlways, so the value is read in every status, and ReadPercentage itself decides
// whether to refresh the figure or hold the last one.
Readable<std::int32_t> DownloadingDialogViewModel::progressPercentage() {
    const ferrox::Ref<DownloadingDialogViewModel> self(this);
    return CacheVolatile<std::int32_t>(
        System::Func<bool>::Create<&DownloadingDialogViewModel::ReadAlways>(self),
        System::Func<std::int32_t>::Create<&DownloadingDialogViewModel::ReadPercentage>(self));
}

Readable<std::int64_t> DownloadingDialogViewModel::totalBytes() {
    return Cache<std::int64_t>(
        System::Func<std::int64_t>::Create<&DownloadingDialogViewModel::ReadTotalBytes>(
            ferrox::Ref<DownloadingDialogViewModel>(this)));
}

// Whether cancelling is possible depends only on _cancel being set, which New does once.
Readable<bool> DownloadingDialogViewModel::canCancel() {
    return Cache<bool>(System::Func<bool>::Create<&DownloadingDialogViewModel::ReadCanCancel>(
        ferrox::Ref<DownloadingDialogViewModel>(this)));
}

// --- DownloadingDialogView

FERROX_DESCRIBE(DownloadingDialogView) {
    VORN_DOWNLOADINGDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowProgress);
    FERROX_METHOD(builder, ShowCancel);
}

// Connects the view model's readables to the two Show methods and the button to Cancel. The
// readables must be listed in the order of the handler's parameters: percentage first, then bytes.
void DownloadingDialogView::Wire() {
    const ferrox::Ref<DownloadingDialogView> self(this);
    const ferrox::Ref<IDownloadingDialogViewModel> vm = get_viewModel();
    AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<std::int32_t, std::int64_t>::New(
        System::Action<std::int32_t, std::int64_t>::Create<&DownloadingDialogView::ShowProgress>(
            self),
        vm->progressPercentage(), vm->totalBytes()));
    AddBinding(UIIoC::Common::Views::Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&DownloadingDialogView::ShowCancel>(self), vm->canCancel()));
    // Bound through the interface, so the view needs no knowledge of the concrete view model. A
    // second press is harmless because Cancel checks m_Answered.
    AddBinding(UIIoC::Common::Views::Bindings::UIButtonBinding::Create(
        CancelButton, System::Action<>::Create<&IDownloadingDialogViewModel::Cancel>(
                          ferrox::Ref<IDownloadingDialogViewModel>(vm))));
}

void DownloadingDialogView::ShowProgress(std::int32_t percentage, std::int64_t totalBytes) {
    if (!LoadingProgress)
        ferrox::RaiseNullReference();
    // FormatProgress takes the bytes first, the reverse of this method's order. Both are integers,
    // so swapping them would still compile.
    LoadingProgress->set_text(FormatProgress(totalBytes, percentage));
}

void DownloadingDialogView::ShowCancel(bool canCancel) {
    if (!CancelButton)
        ferrox::RaiseNullReference();
    // Switches the button's whole game object, not just its ability to be pressed.
    CancelButton->get_gameObject()->SetActive(canCancel);
}

// --- registration

namespace DownloadingDialogRegistration {

// Registers one factory per form. Each builds its state from a container and a close action, and
// the view model is made later by the nested factory, from what was captured here.
void Register(const CRef& c) {
    c->Register<Common::StartupDownloadingDialogUIStateFactory>([](CRef c) {
        return Common::StartupDownloadingDialogUIStateFactory::Bind(
            c, [](DI::Container* c, ActionRef close) -> Common::StateRef {
                const CRef container(c);
                // The capture order, container then close, is what StartupViewModel reads by
                // index.
                auto viewModels = Tools::Factory<IDownloadingDialogViewModel>::Bind(
                    System::Runtime::CompilerServices::Capture(container, close),
                    [](Closure* captured) { return StartupViewModel(captured); });
                return Tools::CreateDialogUIState<IDownloadingDialogViewModel,
                                                  DownloadingDialogView>(
                    container, ferrox::NewString(kDownloadingDialogPrefab), viewModels);
            });
    });
    c->Register<Common::DownloadingDialogUIStateFactory>([](CRef c) {
        return Common::DownloadingDialogUIStateFactory::Bind(
            c, [](DI::Container* c, ActionRef close) -> Common::StateRef {
                const CRef container(c);
                // Unlike the start-up form, this factory also receives the event that started the
                // state, which supplies the operation and the two answers. The captured slots must
                // match GateViewModel.
                auto viewModels = Tools::StartedFactory<IDownloadingDialogViewModel,
                                                        Common::EvtStartDownloadingDialog>::
                    Bind(System::Runtime::CompilerServices::Capture(container, close),
                         [](Closure* captured, ferrox::Ref<Common::EvtStartDownloadingDialog> evt) {
                             return GateViewModel(captured, std::move(evt));
                         });
                return Tools::CreateDialogStartableUIState<IDownloadingDialogViewModel,
                                                           DownloadingDialogView,
                                                           Common::EvtStartDownloadingDialog>(
                    container, ferrox::NewString(kDownloadingDialogPrefab), viewModels);
            });
    });
}

} // namespace DownloadingDialogRegistration

void RegisterDownloadingDialogClasses(ferrox::Image& image) {
    // The abstract base is registered ahead of the class that derives from it.
    ferrox::RegisterClass<IDownloadingDialogViewModel>(image, kDownloadingDialogNamespace);
    ferrox::RegisterClass<DownloadingDialogViewModel>(image, kDownloadingDialogNamespace);
    ferrox::RegisterClass<DownloadingDialogView>(image, kDownloadingDialogNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::DownloadingDialog
