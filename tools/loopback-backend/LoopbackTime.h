// The game server's time provider over the backend's clock (BackendClock): the rules of every
// player and alliance the backend makes read it, and so does each answer that tells the player
// the server's time. Without a clock it reads the machine's.
#pragma once

#include "BackendClock.h"

#include "ClientKit/Operations/TimeProvider.h"

#include <memory>

namespace ferrox {
class Image;
}

namespace Tarnwick::LoopbackBackend {

class LoopbackTime final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(LoopbackTime, System::Object)
public:
    LoopbackTime() = default;
    static ferrox::Ref<LoopbackTime> New(std::shared_ptr<const BackendClock> clock);

    System::DateTime GetUtcTime() override;
    bool HasValidUtcTime() override { return true; }
    // The game server's time needs no request: nothing to do, nothing returned.
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    // Only the backend's clock control moves the game server's time.
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}

private:
    std::shared_ptr<const BackendClock> m_Clock;
};

void RegisterLoopbackTimeClasses(ferrox::Image& image);

} // namespace Tarnwick::LoopbackBackend
