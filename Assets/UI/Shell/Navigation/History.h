// The navigation back stack. A place is recorded as the navigation event that led there, with
// a command that navigates there again (false when the place can no longer be shown) and a
// test of whether another recorded event denotes the same place. Going back drops the current
// place and walks down to the first entry that is another place and whose command succeeds;
// the bottom entry is never dropped. No size limit, no de-duplication; never cleared.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kNavigationNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";

using HistoryCommand = System::Func<bool>;
using HistoryEqualityComparer = System::Func<bool, ferrox::Ref<System::Object>>;

class IHistory {
    FERROX_INTERFACE(IHistory)
public:
    virtual ~IHistory() = default;
    virtual void Insert(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                        ferrox::Ref<HistoryEqualityComparer> equalityComparer) = 0;
    // Inserts (through this interface), then runs the command once.
    virtual void Commit(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                        ferrox::Ref<HistoryEqualityComparer> equalityComparer) = 0;
    virtual void GoBack() = 0;
    // Places behind the current one: entries minus one (-1 when empty).
    virtual std::int32_t get_RecordCount() = 0;
    virtual bool get_isEmpty() = 0;
};

#define VORN_HISTORYENTRY_FIELDS(F)                                                                \
    F(ferrox::Ref<System::Object>, tag, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::HistoryCommand>, command,                 \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::HistoryEqualityComparer>,                 \
      equalityComparer, ferrox::kFieldPublic)

class HistoryEntry final : public System::Object {
    FERROX_CLASS(HistoryEntry, System::Object)
public:
    VORN_HISTORYENTRY_FIELDS(FERROX_DECLARE_FIELD)
    HistoryEntry() = default;
};

#define VORN_HISTORY_FIELDS(F)                                                                     \
    F(ferrox::Ref<System::Collections::Generic::List<                                              \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::HistoryEntry>>>,                      \
      _commands, ferrox::kFieldPrivate)

class History : public System::Object, public IHistory {
    FERROX_CLASS(History, System::Object)
public:
    VORN_HISTORY_FIELDS(FERROX_DECLARE_FIELD)
    History() = default;
    static ferrox::Ref<History> New();
    void Insert(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                ferrox::Ref<HistoryEqualityComparer> equalityComparer) override;
    void Commit(ferrox::Ref<System::Object> tag, ferrox::Ref<HistoryCommand> command,
                ferrox::Ref<HistoryEqualityComparer> equalityComparer) override;
    void GoBack() override;
    std::int32_t get_RecordCount() override { return _commands->Count() - 1; }
    bool get_isEmpty() override { return _commands->Count() == 0; }
    // The recorded event of entry i, oldest first.
    ferrox::Ref<System::Object> TagAt(std::int32_t i) { return (*_commands)[i]->tag; }
};

// Whether `other` denotes the same place as the recorded event: the event's own Equals when
// its class itself declares one (an inherited one does not count), else whether both are of
// exactly the same class.
bool SamePlace(System::Object* recorded, System::Object* other);

void RegisterHistoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
