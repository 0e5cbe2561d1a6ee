// The navigation's recording operations: how a navigation event reaches the root state machine
// "UINavigation" and whether the back stack remembers it. The machine and the back stack are
// resolved from the container when a record is replayed, not when it is made.
//   DispatchToHistory (c, evt):            recorded with Commit (which dispatches it once);
//   DispatchToHistory (c, evt, predicate): recorded with Insert, then dispatched; going back
//                                          replays it only while the predicate holds;
//   PushToHistory (c, evt):                recorded with Insert, not dispatched;
//   Dispatch (c, evt):                     dispatched, not recorded.
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Navigation/History.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kUINavigation = "UINavigation";

using ValidityPredicate = System::Func<bool>;
using UIIoC::Common::Fsm::EventKind;
using UIIoC::Common::Fsm::EventKindOf;

namespace NavigationDetail {
void Dispatch(DI::Container* c, EventKind kind, const ferrox::Ref<System::Object>& evt);
// The back stack's record of the event: its replay (under the predicate, when one is given)
// and its same-place test.
void Record(const ferrox::Ref<DI::Container>& c, EventKind kind,
            const ferrox::Ref<System::Object>& evt, const ferrox::Ref<ValidityPredicate>& predicate,
            bool commit);
} // namespace NavigationDetail

// The back stack of the container (IHistory).
IHistory& HistoryOf(DI::Container* c);

// The navigation's static operations belong to the navigation registration; the shell's own code
// names them unqualified (the using-declarations below).
namespace UINavigationRegistration {

template <class E> void DispatchToHistory(const ferrox::Ref<DI::Container>& c, ferrox::Ref<E> evt) {
    NavigationDetail::Record(c, EventKindOf<E>(), std::move(evt), {}, true);
}

template <class E>
void DispatchToHistory(const ferrox::Ref<DI::Container>& c, ferrox::Ref<E> evt,
                       const ferrox::Ref<ValidityPredicate>& isValidPredicate) {
    ferrox::Ref<System::Object> event(std::move(evt));
    NavigationDetail::Record(c, EventKindOf<E>(), event, isValidPredicate, false);
    NavigationDetail::Dispatch(c.Get(), EventKindOf<E>(), event);
}

template <class E> void PushToHistory(const ferrox::Ref<DI::Container>& c, ferrox::Ref<E> evt) {
    NavigationDetail::Record(c, EventKindOf<E>(), std::move(evt), {}, false);
}

template <class E> void Dispatch(const ferrox::Ref<DI::Container>& c, ferrox::Ref<E> evt) {
    NavigationDetail::Dispatch(c.Get(), EventKindOf<E>(), std::move(evt));
}

} // namespace UINavigationRegistration

using UINavigationRegistration::Dispatch;
using UINavigationRegistration::DispatchToHistory;
using UINavigationRegistration::PushToHistory;

void RegisterNavigationOpsClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
