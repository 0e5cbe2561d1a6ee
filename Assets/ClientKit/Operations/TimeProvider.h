// Vorn.ClientKit.Common.ITimeProvider, the game's source of UTC time, and PlayTimeOffline, the
// provider of offline emulation (the device clock). They live with the operations because a
// time request answers with a client operation.
#pragma once

#include "ClientKit/Operations/IOperation.h"
#include "ferrox/corlib/System/DateTime.h"

namespace Vorn::ClientKit::Common {

using TimeRequestFinished = System::Action<>;

class ITimeProvider {
    FERROX_INTERFACE(ITimeProvider)
public:
    virtual ~ITimeProvider() = default;
    virtual System::DateTime GetUtcTime() = 0;
    virtual bool HasValidUtcTime() = 0;
    // Returns a client operation (an IOperation object).
    virtual ferrox::Ref<System::Object>
    RequestUtcTime(bool modal, ferrox::Ref<TimeRequestFinished> onFinished) = 0;
    virtual void SetUtcTime(System::DateTime utcTime) = 0;
    virtual void FreezeTimeSync() = 0;
    virtual void UnfreezeTimeSync() = 0;
};

class PlayTimeOffline final : public System::Object, public ITimeProvider {
    FERROX_CLASS(PlayTimeOffline, System::Object)
public:
    PlayTimeOffline() = default;

    System::DateTime GetUtcTime() override { return System::DateTime::UtcNow(); }
    bool HasValidUtcTime() override { return true; }
    // Calls onFinished at once (when given), then returns a finished EmptyOperation without a
    // timer; modal is not used.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool modal, ferrox::Ref<TimeRequestFinished> onFinished) override;
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

} // namespace Vorn::ClientKit::Common
