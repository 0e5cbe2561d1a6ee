/*
 * Turns a navigation event into a back-stack entry that can replay itself, and delivers events to
 * the root state machine. Record puts the event, its kind, the container and an optional predicate
 * into a NavigationRecord and hands the back stack two delegates bound to it, one to replay and
 * one to compare. A replay ends in the same Dispatch that direct navigation uses, which resolves
 * the machine by name on every call, so no entry holds on to a machine.
 */
#include "UI/Shell/Navigation/NavigationOps.h"

#include "ferrox/runtime/ClassBuilder.h"

#include <optional>

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace {

#define VORN_NAVIGATIONRECORD_FIELDS(F)                                                            \
    F(ferrox::Ref<::Vorn::DI::Container>, _container, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<System::Object>, _tag, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::ValidityPredicate>, _isValidPredicate,    \
      ferrox::kFieldPrivate)

// What a back-stack entry replays: the event, dispatched under the kind it was recorded with.
class NavigationRecord final : public System::Object {
    FERROX_CLASS(NavigationRecord, System::Object)
public:
    VORN_NAVIGATIONRECORD_FIELDS(FERROX_DECLARE_FIELD)
    NavigationRecord() = default;
    // The kind comes from the event's static type, which is lost once the event is held as an
    // object, so it is stored beside it. Navigate dereferences it unchecked; Record must set it
    // before handing the record out.
    std::optional<EventKind> kind;

    bool Navigate() {
        // No predicate means always valid. A refusal returns false before anything is dispatched.
        if (_isValidPredicate && !_isValidPredicate->Invoke())
            return false;
        NavigationDetail::Dispatch(_container.Get(), *kind, _tag);
        return true;
    }
    bool IsSamePlace(ferrox::Ref<System::Object> other) {
        return SamePlace(_tag.Get(), other.Get());
    }
};

FERROX_DESCRIBE(NavigationRecord) {
    VORN_NAVIGATIONRECORD_FIELDS(FERROX_RECORD_FIELD)
}

} // namespace

IHistory& HistoryOf(DI::Container* c) {
    if (!c)
        ferrox::RaiseNullReference();
    ferrox::Ref<System::Object> found = c->Resolve<IHistory>();
    // A failed resolve and an object that is not an IHistory both end in the null-reference error,
    // so callers get a usable reference or an exception.
    auto* history = dynamic_cast<IHistory*>(found.Get());
    if (!history)
        ferrox::RaiseNullReference();
    return *history;
}

namespace NavigationDetail {

void Dispatch(DI::Container* c, EventKind kind, const ferrox::Ref<System::Object>& evt) {
    if (!c)
        ferrox::RaiseNullReference();
    ferrox::Ref<System::Object> navigation =
        c->Resolve<UIIoC::Common::Fsm::IState>(ferrox::NewString(kUINavigation));
    UIIoC::Common::Fsm::AsState(navigation.Get()).DispatchEvent(kind, evt);
}

void Record(const ferrox::Ref<DI::Container>& c, EventKind kind,
            const ferrox::Ref<System::Object>& evt, const ferrox::Ref<ValidityPredicate>& predicate,
            bool commit) {
    ferrox::Ref<NavigationRecord> record = ferrox::New<NavigationRecord>();
    record->_container = c;
    record->_tag = evt;
    record->_isValidPredicate = predicate;
    record->kind = kind;
    auto command = HistoryCommand::Create<&NavigationRecord::Navigate>(record);
    auto comparer = HistoryEqualityComparer::Create<&NavigationRecord::IsSamePlace>(record);
    IHistory& history = HistoryOf(c.Get());
    // On the Insert path nothing is dispatched here. When a predicate is given, DispatchToHistory
    // dispatches the event itself right afterwards without asking the predicate, which therefore
    // guards replays only.
    if (commit)
        history.Commit(evt, command, comparer);
    else
        history.Insert(evt, command, comparer);
}

} // namespace NavigationDetail

void RegisterNavigationOpsClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NavigationRecord>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
