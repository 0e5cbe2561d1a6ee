// A component running registered calls a number of frame updates after Restart, once per
// arming: an entry with delay N >= 1 runs in the N-th update after Restart; 0 or less never.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Common::Views {

using DelegateCall = System::Action<>;

#define VORN_DELAYCALL_FIELDS(F)                                                                   \
    F(std::int32_t, FramesDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelegateCall>, Call,                     \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, _framesRemaining, ferrox::kFieldPrivate)

class DelayCall final : public System::Object {
    FERROX_CLASS(DelayCall, System::Object)
public:
    VORN_DELAYCALL_FIELDS(FERROX_DECLARE_FIELD)
    DelayCall() = default;
    void Arm() { _framesRemaining = FramesDelay; }
    // One frame's step: the call runs when the countdown reaches zero with this step.
    void Step();
};

#define VORN_DELAYDELEGATECALL_FIELDS(F)                                                           \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayCall>>>,                        \
      _items, ferrox::kFieldPrivate)

class DelayDelegateCall final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(DelayDelegateCall, OndraEngine::FerroxBehaviour)
public:
    // The nested names (script classes of their own here).
    using DelayCall = Views::DelayCall;
    using DelegateCall = Views::DelegateCall;

    VORN_DELAYDELEGATECALL_FIELDS(FERROX_DECLARE_FIELD)
    DelayDelegateCall() = default;
    // Appends an unarmed entry.
    void Add(std::int32_t frames, ferrox::Ref<DelegateCall> call);
    void Restart();
    void Clear();
    void Update();

private:
    System::Collections::Generic::List<ferrox::Ref<DelayCall>>& Items();
};

} // namespace Vorn::Tarnwick::UIIoC::Common::Views
