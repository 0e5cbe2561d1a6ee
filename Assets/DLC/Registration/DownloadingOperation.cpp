/*
 * Wraps one native download in an object that queues and dialogs can hold as an operation.
 * Commands and queries go inward to the shared download, while its status changes come back
 * through a weak subscription and are raised on this object's own event. Termination is where the
 * two part: a flag makes the wrapper Finalized whatever the download reports, and silences further
 * relaying. Instances have to come from New, because most methods use the download without a null
 * test.
 */
#include "DLC/Registration/DownloadingOperation.h"

#include "DLC/PackListLoader.h"
#include "DLC/Packs/PackLoader.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::DLC {

namespace {
struct Names {
    const char* name;
    const char* code;
    const char* label;
};
// The texts are read from the concrete loader, so each known type is tried in turn. A new loader
// type needs its own branch here, or it shows the generic texts at the end.
Names NamesOf(IAssetsDownloading* downloading) {
    if (auto* one = dynamic_cast<PackLoader*>(downloading))
        return {one->Name(), one->Code(), one->ProgressLabelLocalized()};
    if (auto* list = dynamic_cast<PackListLoader*>(downloading))
        return {list->Name(), list->Code(), list->ProgressLabelLocalized()};
    if (auto* sim = dynamic_cast<PackLoaderSim*>(downloading))
        return {sim->Name(), sim->Code(), sim->ProgressLabelLocalized()};
    // Also reached for a null pointer, since dynamic_cast of null gives null in all three tests.
    return {"AssetsDownloading", "LDPAK", "Loading Content"};
}
} // namespace

ferrox::Ref<DownloadingOperation>
DownloadingOperation::New(std::shared_ptr<IAssetsDownloading> downloading) {
    ferrox::Ref<DownloadingOperation> operation = ferrox::New<DownloadingOperation>();
    operation->_downloading = std::move(downloading);
    // The downloading operation may outlive this one: it holds it weakly.
    ferrox::WeakRef<DownloadingOperation> weak(operation);
    // The handle is kept for the destructor to unsubscribe with. A strong capture would close a
    // cycle: the wrapper owns the download, whose handler would own the wrapper, and neither would
    // be freed.
    operation->_statusHandle =
        operation->_downloading->add_OnStatusChanged([weak](Operations::OperationStatus status) {
            if (ferrox::Ref<DownloadingOperation> self = weak.Lock())
                self->Relay(status);
        });
    return operation;
}

DownloadingOperation::~DownloadingOperation() {
    // The download is empty when the object was default-constructed without New.
    if (_downloading)
        _downloading->remove_OnStatusChanged(_statusHandle);
}

void DownloadingOperation::Relay(Operations::OperationStatus status) {
    // A terminated wrapper has raised its last change (Finalized) itself.
    if (!_terminated)
        RaiseStatusChanged(status);
}

void DownloadingOperation::RaiseStatusChanged(Operations::OperationStatus status) {
    // The local reference keeps the delegate alive while handlers run, even if one of them
    // unsubscribes and replaces the field. With no subscribers it is null and nothing is raised.
    if (ferrox::Ref<Operations::StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(status);
}

void DownloadingOperation::add_OnStatusChanged(
    ferrox::Ref<Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}
void DownloadingOperation::remove_OnStatusChanged(
    ferrox::Ref<Operations::StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

void DownloadingOperation::Execute() {
    // In any status but Pending this does nothing, so a queue may execute a download that is
    // already running.
    if (_downloading->Status() == Operations::OperationStatus::Pending)
        _downloading->StartDownloading();
}

void DownloadingOperation::Terminate(ferrox::Ref<Operations::TerminatedHandler> onTerminated) {
    // Handlers called below may drop the last outside reference; this one keeps the object alive
    // until the method returns.
    ferrox::Ref<DownloadingOperation> keep(this);
    // Must be read before the flag is set, as Status() answers Finalized from then on. A pending
    // download gives false and raises Finalized once below; a finalized one gives true and raises
    // nothing, yet onTerminated is still called.
    const bool wasFinalized = Status() == Operations::OperationStatus::Finalized;
    // Set before the download is terminated, so that changes it raises while ending are stopped in
    // Relay and listeners don't hear Finalized twice.
    _terminated = true;
    try {
        _downloading->Terminate();
    } catch (const ferrox::ScriptException& refused) {
        // The simulated loader cannot be terminated; the wrapper still ends for its queue.
        if (!ferrox::IsInstanceOf(refused.Get(),
                                  ferrox::ClassOf<System::InvalidOperationException>()))
            throw;
    }
    // Finalized first: a queue or set counts its terminated members by their status when the
    // callback comes.
    if (!wasFinalized)
        RaiseStatusChanged(Operations::OperationStatus::Finalized);
    if (onTerminated)
        onTerminated->Invoke(ferrox::Ref<System::Object>(this));
}

ferrox::StringRef DownloadingOperation::Name() {
    return ferrox::NewString(NamesOf(_downloading.get()).name);
}
ferrox::StringRef DownloadingOperation::Code() {
    return ferrox::NewString(NamesOf(_downloading.get()).code);
}
ferrox::StringRef DownloadingOperation::ProgressLabelLocalized() {
    return ferrox::NewString(NamesOf(_downloading.get()).label);
}

FERROX_DESCRIBE(DownloadingOperation) {
    builder.AddInterface(ferrox::ClassOf<Operations::IOperation>());
    VORN_DOWNLOADINGOPERATION_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterDownloadingOperationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DownloadingOperation>(image, "Vorn.ClientKit.DLC");
}

} // namespace Vorn::ClientKit::DLC
