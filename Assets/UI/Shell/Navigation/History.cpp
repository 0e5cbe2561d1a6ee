/*
 * Keeps the back stack as one growing list of entries, newest last, and walks it backwards. Commit
 * appends an entry through Insert and then runs its command, while GoBack pops entries and reruns
 * an older entry's command. SamePlace is a free function that compares two recorded events.
 */
#include "UI/Shell/Navigation/History.h"

#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common {

FERROX_DESCRIBE(IHistory) {}

// The same field list macro declares the members in the class, so a field added there is also
// recorded here.
FERROX_DESCRIBE(HistoryEntry){VORN_HISTORYENTRY_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(History) {
    VORN_HISTORY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IHistory>());
    FERROX_METHOD(builder, GoBack);
}

ferrox::Ref<History> History::New() {
    ferrox::Ref<History> h = ferrox::New<History>();
    // Insert, GoBack and the getters use the list without a null test, so a History has to come
    // from here and not from its bare constructor.
    h->_commands = ferrox::New<System::Collections::Generic::List<ferrox::Ref<HistoryEntry>>>();
    return h;
}

void History::Insert(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                     ferrox::Ref<HistoryEqualityComparer> equalityComparer) {
    ferrox::Ref<HistoryEntry> entry = ferrox::New<HistoryEntry>();
    entry->tag = std::move(tag);
    entry->command = std::move(command);
    entry->equalityComparer = std::move(equalityComparer);
    _commands->Add(std::move(entry));
}

void History::Commit(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                     ferrox::Ref<HistoryEqualityComparer> equalityComparer) {
    // The entry goes in before the command runs, so the new place is already the top entry while
    // the command executes. The command's result is ignored: a false return leaves the entry in
    // place.
    static_cast<IHistory*>(this)->Insert(tag, command, equalityComparer);
    if (!command)
        ferrox::RaiseNullReference();
    command->Invoke();
}

void History::GoBack() {
    // With two or more entries, one always remains after the first removal, so the index below is
    // valid.
    if (_commands->Count() < 2)
        return;
    const ferrox::Ref<HistoryEntry> current = (*_commands)[_commands->Count() - 1];
    // Each candidate is compared with the place being left, not with the entry just popped. With
    // entries A, B, B and the last current, the first pass pops a B and finds B, the same place;
    // the second pops that B and runs A's command. If that returns false, the loop still ends with
    // A kept.
    do {
        _commands->RemoveAt(_commands->Count() - 1);
        const ferrox::Ref<HistoryEntry> previous = (*_commands)[_commands->Count() - 1];
        if (!current->equalityComparer->Invoke(previous->tag) && previous->command->Invoke())
            return;
    } while (_commands->Count() > 1);
}

bool SamePlace(System::Object* recorded, System::Object* other) {
    if (!recorded)
        ferrox::RaiseNullReference();
    const ferrox::Class* cls = recorded->GetClass();
    // Only an Equals the event's own class declares counts: a subclass of an event with its own
    // equality is the same place as any other of that subclass.
    const ferrox::Method* equals = ferrox::FindMethod(
        cls, "Equals", 1, ferrox::kFindInstanceOnly | ferrox::kFindThisClassOnly);
    if (equals)
        return ferrox::corlib::ObjectEquals(recorded, other);
    // Field values play no part here: two events of one class match even with different contents.
    // A null other gives false.
    return other && other->GetClass() == cls;
}

void RegisterHistoryClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IHistory>(image, kNavigationNamespace);
    ferrox::RegisterClass<HistoryEntry>(image, kNavigationNamespace);
    ferrox::RegisterClass<History>(image, kNavigationNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
