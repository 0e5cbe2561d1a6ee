/*
 * Wraps a shared pack cacher as an operation of the client kit and passes its status changes on to
 * the operation's own handlers. New subscribes to the cacher and the destructor unsubscribes with
 * the handle it got; Relay sits between the two event systems. The other calls go straight to the
 * cacher, so no status or progress is stored here that could fall out of step with it.
 */
#include "Services/Startup/PackCachingOperation.h"

#include "DLC/Packs/PackLoader.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/String.h"

namespace Vorn::Tarnwick::Services {

using ClientKit::Operations::OperationStatus;
using ClientKit::Operations::StatusChangedHandler;

ferrox::Ref<PackCachingOperation>
PackCachingOperation::New(std::shared_ptr<ClientKit::DLC::PackCacher> cacher) {
    if (!cacher)
        ferrox::Throw<System::ArgumentNullException>("cacher");
    ferrox::Ref<PackCachingOperation> operation = ferrox::New<PackCachingOperation>();
    operation->_cacher = std::move(cacher);
    // The cacher may outlive this operation: it holds it weakly.
    ferrox::WeakRef<PackCachingOperation> weak(operation);
    // The handle is kept for the destructor; losing it would leave the relay registered on a
    // cacher that other owners may keep alive.
    operation->_statusHandle = operation->_cacher->add_OnStatusChanged([weak](OperationStatus s) {
        if (ferrox::Ref<PackCachingOperation> self = weak.Lock())
            self->Relay(s);
    });
    return operation;
}

PackCachingOperation::~PackCachingOperation() {
    // Null when the object was made without New.
    if (_cacher)
        _cacher->remove_OnStatusChanged(_statusHandle);
}

void PackCachingOperation::Relay(OperationStatus status) {
    // A local reference keeps the handler list alive if a handler changes OnStatusChanged during
    // the call.
    if (ferrox::Ref<StatusChangedHandler> handlers = OnStatusChanged)
        handlers->Invoke(status);
}

void PackCachingOperation::add_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Combine(OnStatusChanged, value);
}

void PackCachingOperation::remove_OnStatusChanged(ferrox::Ref<StatusChangedHandler> value) {
    OnStatusChanged = ferrox::corlib::Remove(OnStatusChanged, value);
}

void PackCachingOperation::Execute() {
    // Running the cacher may raise status changes, and a handler may drop the last outside
    // reference to this operation.
    ferrox::Ref<PackCachingOperation> keep(this);
    _cacher->Execute();
}

void PackCachingOperation::Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler>) {
    _cacher->Terminate();
}

OperationStatus PackCachingOperation::Status() {
    return _cacher->Status();
}

ferrox::StringRef PackCachingOperation::Name() {
    return ferrox::NewString(_cacher->Name());
}

ferrox::StringRef PackCachingOperation::Code() {
    return ferrox::NewString(_cacher->Code());
}

std::int64_t PackCachingOperation::TotalSize() {
    return _cacher->TotalSize();
}

float PackCachingOperation::Progress() {
    return _cacher->Progress();
}

ferrox::StringRef PackCachingOperation::ProgressLabelLocalized() {
    return ferrox::NewString(_cacher->ProgressLabelLocalized());
}

FERROX_DESCRIBE(PackCachingOperation) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
    VORN_PACKCACHINGOPERATION_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace Vorn::Tarnwick::Services
