// Vorn.Tarnwick.Services.PackCachingOperation: the content layer's pack cacher as an operation of
// the client kit, so that the start-up can queue it in the main operations queue and watch it in
// its operation set. Executing it runs the cacher; its status and progress are the cacher's.
#pragma once

#include "ClientKit/Operations/IOperation.h"

#include <memory>

namespace Vorn::ClientKit::DLC {
class PackCacher;
}

namespace Vorn::Tarnwick::Services {

#define VORN_PACKCACHINGOPERATION_FIELDS(F)                                                        \
    F(ferrox::Ref<System::Object>, _queue, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Operations::StatusChangedHandler>, OnStatusChanged,           \
      ferrox::kFieldPublic)

class PackCachingOperation final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(PackCachingOperation, System::Object)
public:
    VORN_PACKCACHINGOPERATION_FIELDS(FERROX_DECLARE_FIELD)
    PackCachingOperation() = default;
    ~PackCachingOperation() override;
    static ferrox::Ref<PackCachingOperation>
    New(std::shared_ptr<ClientKit::DLC::PackCacher> cacher);

    void
    add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) override;
    void
    remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> value) override;
    void Execute() override;
    // The cacher cannot be stopped: raises System.InvalidOperationException, as the cacher does.
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler> onTerminated) override;
    void Assign(ferrox::Ref<System::Object> queue) override { _queue = std::move(queue); }
    ClientKit::Operations::OperationStatus Status() override;
    ferrox::StringRef Name() override;
    ferrox::StringRef Code() override;
    ferrox::Ref<System::Object> Queue() override { return _queue; }
    std::int64_t TotalSize() override;
    float Progress() override;
    ferrox::StringRef ProgressLabelLocalized() override;

private:
    void Relay(ClientKit::Operations::OperationStatus status);
    std::shared_ptr<ClientKit::DLC::PackCacher> _cacher;
    int _statusHandle = 0;
};

} // namespace Vorn::Tarnwick::Services
