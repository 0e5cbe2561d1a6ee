// Vorn.ClientKit.Common.ITimer: the per-frame clock of the game's logic. Every frame raises, in
// order: OnEarlyTick(dt), OnEarlyUpdate, OnTick(dt), OnUpdate, OnLateTick(dt), OnLateUpdate;
// OnPause follows the engine's application-pause message.
#pragma once

#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::Common {

using TickHandler = System::Action<float>;
using UpdateHandler = System::Action<>;
using PauseHandler = System::Action<bool>;

class ITimer {
    FERROX_INTERFACE(ITimer)
public:
    virtual ~ITimer() = default;
    virtual void add_OnEarlyTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnEarlyTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnLateTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void remove_OnLateTick(ferrox::Ref<TickHandler> value) = 0;
    virtual void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnLateUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void remove_OnLateUpdate(ferrox::Ref<UpdateHandler> value) = 0;
    virtual void add_OnPause(ferrox::Ref<PauseHandler> value) = 0;
    virtual void remove_OnPause(ferrox::Ref<PauseHandler> value) = 0;
};

} // namespace Vorn::ClientKit::Common
