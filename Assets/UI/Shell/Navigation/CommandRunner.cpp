/*
 * Finds a command by name and runs it against the container last offered. Run searches the tables
 * in a fixed order: argument commands, record commands, plain shell commands, dialog events, then
 * the screen commands that libraries added. One process-wide State carries the enabled flag, the
 * container and the callbacks the setters store, so SetEnabled(true) has to come before Offer or
 * the offer is dropped. A found command goes through Guarded, which turns a script exception into
 * Failed, while a refused argument or an unset runner is answered before that.
 */
#include "UI/Shell/Navigation/CommandRunner.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Game/ScreenRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner {

namespace {

struct State {
    bool enabled = false;
    // Null until an Offer arrives while enabled, and null again after disabling; Run answers
    // NoContainer from this alone.
    ferrox::Ref<DI::Container> container;
    // Names are stored as own strings because the view given to AddScreenCommand need not outlive
    // the call. Order is the order of adding.
    std::vector<std::pair<std::string, ScreenCommand>> screenCommands;
    StructureCheck structureCheck = nullptr;
    // The record commands of the libraries above the shell, by name (fixed), runner (set late).
    std::pair<std::string_view, RecordCommand> recordCommands[1] = {{"ShowRewardDetails", nullptr}};
};

State& Current() {
    // A function-local static is built at the first call, so a setter may run at any point of
    // start-up without depending on the initialisation order of other source files.
    static State state;
    return state;
}

using Invoker = bool (*)(DI::Container*);

// Commands that take arguments cannot be run by name: they have no invoker.
template <class Command> constexpr Invoker InvokerOf() {
    // The requires expression asks whether Invoke() compiles with no arguments. If it does not,
    // the entry keeps a null invoker and Run answers UnknownCommand for it.
    if constexpr (requires(Command & command) { command.Invoke(); })
        return [](DI::Container* c) {
            // Resolved anew on each run, so nothing of the command is held between runs. A null
            // result becomes NotRegistered in Run.
            ferrox::Ref<Command> command = c->TryResolve<Command>();
            if (!command)
                return false;
            command->Invoke();
            return true;
        };
    else
        return nullptr;
}

struct Entry {
    std::string_view name;
    Invoker invoke;
};

// The name is the class identifier turned into text, so renaming a command class also renames what
// a caller must type. NavigateBack, for example, becomes Entry{"NavigateBack",
// InvokerOf<NavigateBack>()}. The trailing comma separates the rows when the lists are joined
// below.
#define VORN_RUNNABLE_COMMAND(Name_, ...) Entry{#Name_, InvokerOf<Name_>()},
constexpr Entry kCommands[] = {VORN_SCREEN_COMMANDS(VORN_RUNNABLE_COMMAND) VORN_DIALOG_COMMANDS(
    VORN_RUNNABLE_COMMAND) VORN_RUNNABLE_COMMAND(NavigateBack)};
#undef VORN_RUNNABLE_COMMAND

// The dialogs the screens open with an event, raised as they raise them. Each answers whether
// its argument was good (then the event went to the navigation).
using EventRaiser = bool (*)(DI::Container*, std::string_view argument);

bool RaiseAgentsCheck(DI::Container* c, std::string_view argument) {
    // Tested before the event is built, so a false answer means nothing was dispatched.
    if (!argument.empty())
        return false;
    Dispatch(ferrox::Ref<DI::Container>(c), ferrox::New<EvtShowAgentsCheck>());
    return true;
}

struct EventEntry {
    std::string_view name;
    EventRaiser raise;
};
constexpr EventEntry kEvents[] = {{"ShowAgentsCheck", &RaiseAgentsCheck}};

// ---- Commands with one argument: the argument is a key, looked up; the record found is what
// the command gets. Each answers Ran, BadArgument (no record under the key) or NotRegistered.

ClientKit::Reference::IReference* ReferenceOf(DI::Container* c, ferrox::Ref<System::Object>& keep) {
    // The caller's keep holds the reference object. The raw pointer returned is good only while
    // keep lives, which is why callers declare both side by side. If nothing resolves, the cast of
    // null gives null.
    keep = c->TryResolve<ClientKit::Reference::IReference>();
    return dynamic_cast<ClientKit::Reference::IReference*>(keep.Get());
}

template <class Record> ferrox::Ref<Record> RecordOf(DI::Container* c, std::string_view id) {
    ferrox::Ref<System::Object> keep;
    ClientKit::Reference::IReference* reference = ReferenceOf(c, keep);
    if (!reference)
        return nullptr;
    // A string_view need not end in a zero byte, so the id is copied to a std::string before
    // c_str() is taken. A null result covers both a missing reference and, at the callers, an
    // unknown key.
    return reference->Get<Record>(ferrox::NewString(std::string(id).c_str()));
}

RunResult RaiseMysteryBox(DI::Container* c, std::string_view argument) {
    using Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef;
    ferrox::Ref<MysteryBoxRef> box = RecordOf<MysteryBoxRef>(c, argument);
    if (!box)
        return RunResult::BadArgument;
    auto evt = ferrox::New<EvtShowMysteryBox>();
    evt->mysteryBox = box;
    evt->justOpen = false;
    Dispatch(ferrox::Ref<DI::Container>(c), evt);
    return RunResult::Ran;
}

// Resolves and invokes in one step for commands that take arguments. The argument types are
// deduced from the call, so callers convert to the parameter type themselves, as HelpAt and MapOf
// do with System::Object.
template <class Command, class... Args> RunResult InvokeResolved(DI::Container* c, Args... args) {
    ferrox::Ref<Command> command = c->TryResolve<Command>();
    if (!command)
        return RunResult::NotRegistered;
    command->Invoke(std::move(args)...);
    return RunResult::Ran;
}

struct FocusName {
    std::string_view name;
    StoreFocusItem item;
};
constexpr FocusName kFocusItems[] = {{"None", StoreFocusItem::None},
                                     {"EnergyRefill", StoreFocusItem::EnergyRefill},
                                     {"MoneyRefill", StoreFocusItem::MoneyRefill},
                                     {"IntelRefill", StoreFocusItem::IntelRefill}};

// The store opened on its command's tab, focused on the item named.
template <class Command> RunResult StoreAt(DI::Container* c, std::string_view focus) {
    // The match is exact and case-sensitive: "EnergyRefill" opens the tab focused on that item,
    // "energyrefill" falls through to BadArgument. To open a tab without focus the caller must
    // write "None", since Run refuses an empty argument earlier.
    for (const FocusName& known : kFocusItems)
        if (known.name == focus)
            return InvokeResolved<Command>(c, known.item);
    return RunResult::BadArgument;
}

using Tarnwick::Game::Model::Enums::HelpTextLink;
struct HelpName {
    std::string_view name;
    HelpTextLink link;
};
// The enum list hands over name and value; only the name is used, so the table follows the enum
// when links are added.
#define VORN_HELP_NAME(Name_, Value_) HelpName{#Name_, HelpTextLink::Name_},
constexpr HelpName kHelpLinks[] = {VORN_ENUM_HelpTextLink(VORN_HELP_NAME)};
#undef VORN_HELP_NAME

// The help at a topic: a link (not None) that a help text of the reference carries.
RunResult HelpAt(DI::Container* c, std::string_view topic) {
    const HelpName* found = nullptr;
    for (const HelpName& known : kHelpLinks)
        if (known.name == topic && known.link != HelpTextLink::None)
            found = &known;
    if (!found)
        return RunResult::BadArgument;
    ferrox::Ref<System::Object> keep;
    ClientKit::Reference::IReference* reference = ReferenceOf(c, keep);
    if (!reference)
        return RunResult::BadArgument;
    using Tarnwick::Game::Model::Reference::Game::HelpTextRef;
    // A link can exist in the enum without a help text that carries it. Such a topic ends in
    // BadArgument here instead of opening the help with nothing to show.
    bool written = false;
    for (HelpTextRef* help : ClientKit::Reference::AllOf<HelpTextRef>(reference))
        written = written || help->link == found->link;
    if (!written)
        return RunResult::BadArgument;
    // ShowHelp is given an object, so the enum value is boxed first.
    return InvokeResolved<ShowHelp>(c, ferrox::Ref<System::Object>(ferrox::Box(found->link)));
}

// The mission map of a location record.
RunResult MapOf(DI::Container* c, std::string_view locationId) {
    using Tarnwick::Game::Model::Reference::World::LocationRef;
    ferrox::Ref<LocationRef> location = RecordOf<LocationRef>(c, locationId);
    if (!location)
        return RunResult::BadArgument;
    return InvokeResolved<NavigateToDownloadedMapCommand>(c, ferrox::Ref<System::Object>(location));
}

// A deployment screen of a structure the player's bastion holds.
template <class Command, bool HQ> RunResult DeploymentOf(DI::Container* c, std::string_view id) {
    // A missing check is answered before the id is looked at, so any id gives NotRegistered until
    // SetStructureCheck has been called.
    const StructureCheck check = Current().structureCheck;
    if (!check)
        return RunResult::NotRegistered;
    // HQ is fixed by the table row: NavigateToHQDeployment asks with true,
    // NavigateToStructureDeployment with false. The id goes on to the command only after the check
    // accepts it.
    if (!check(c, id, HQ))
        return RunResult::BadArgument;
    return InvokeResolved<Command>(c, ferrox::NewString(std::string(id).c_str()));
}

using ArgumentRunner = RunResult (*)(DI::Container*, std::string_view argument);
struct ArgumentEntry {
    std::string_view name;
    ArgumentRunner run;
};
// A row here also makes TakesArgument true for the name and takes precedence over a plain command
// of the same name, because Run searches this table first.
constexpr ArgumentEntry kArgumentCommands[] = {
    {"ShowMysteryBox", &RaiseMysteryBox},
    {"NavigateToStore", &StoreAt<NavigateToStore>},
    {"NavigateToShopBank", &StoreAt<NavigateToShopBank>},
    {"NavigateToShopMysteryBox", &StoreAt<NavigateToShopMysteryBox>},
    {"ShowHelp", &HelpAt},
    {"NavigateToDownloadedMapCommand", &MapOf},
    {"NavigateToStructureDeployment", &DeploymentOf<NavigateToStructureDeployment, false>},
    {"NavigateToHQDeployment", &DeploymentOf<NavigateToHQDeployment, true>}};

const ArgumentEntry* ArgumentCommand(std::string_view name) {
    for (const ArgumentEntry& entry : kArgumentCommands)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The pointer leads into the fixed array in State, so it stays valid and SetRecordCommand can
// write the runner through it.
std::pair<std::string_view, RecordCommand>* RecordCommandOf(std::string_view name) {
    for (auto& entry : Current().recordCommands)
        if (entry.first == name)
            return &entry;
    return nullptr;
}

// Catches script exceptions only; any other C++ exception passes on to the caller of Run. The line
// printed reads command name, exception class, message.
RunResult Guarded(std::string_view name, auto run) {
    try {
        return run();
    } catch (const ferrox::ScriptException& e) {
        std::fprintf(stderr, "%s: %s: %s\n", std::string(name).c_str(),
                     e.Get()->GetClass()->FullName().c_str(),
                     ferrox::ExceptionMessage(e.Get()).c_str());
        return RunResult::Failed;
    }
}

} // namespace

bool TakesArgument(std::string_view name) {
    // Tests whether the entry exists, not whether its runner is set, so "ShowRewardDetails" is
    // true even before its library has registered.
    return ArgumentCommand(name) != nullptr || RecordCommandOf(name) != nullptr;
}

bool IsRecordKey(std::string_view key) {
    if (key.empty() || key.size() > 64)
        return false;
    // The ranges are spelled out so that the answer does not depend on the locale. "gear_12"
    // passes, "gear-12" fails at the hyphen.
    for (const char ch : key)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
              ch == '_'))
            return false;
    return true;
}

// The last check set wins, and null takes it away again. Screen commands differ: there the first
// one wins.
void SetStructureCheck(StructureCheck check) {
    Current().structureCheck = check;
}

void SetRecordCommand(std::string_view name, RecordCommand run) {
    // Fills an existing row only. A name outside the fixed set is ignored without a report.
    if (auto* entry = RecordCommandOf(name))
        entry->second = run;
}

void AddScreenCommand(std::string_view name, ScreenCommand run) {
    auto& known = Current().screenCommands;
    if (name.empty() || !run)
        return;
    // A linear search keeps names unique, so registering a library twice does no harm and adds no
    // second row.
    for (const auto& entry : known)
        if (entry.first == name)
            return;
    known.emplace_back(std::string(name), run);
}

void SetEnabled(bool enabled) {
    Current().enabled = enabled;
    // Releases the reference at once. Enabling again does not bring the container back; a new
    // Offer is needed.
    if (!enabled)
        Current().container = nullptr;
}

void Offer(const ferrox::Ref<DI::Container>& container) {
    if (Current().enabled)
        Current().container = container;
}

RunResult Run(std::string_view name, std::string_view argument) {
    // A copy of the reference, not a view of the state: it keeps the container alive through the
    // run even if the command itself leads to another Offer or to disabling.
    const ferrox::Ref<DI::Container> container = Current().container;
    if (!container)
        return RunResult::NoContainer;
    if (const ArgumentEntry* entry = ArgumentCommand(name)) {
        // An empty argument fails this test too, so a command that needs its key answers
        // BadArgument without being resolved.
        if (!IsRecordKey(argument))
            return RunResult::BadArgument;
        return Guarded(name, [&] { return entry->run(container.Get(), argument); });
    }
    if (const auto* entry = RecordCommandOf(name)) {
        if (!IsRecordKey(argument))
            return RunResult::BadArgument;
        // Tested after the key, so a malformed key gives BadArgument even while the runner is
        // unset.
        if (!entry->second)
            return RunResult::NotRegistered;
        return Guarded(name, [&, run = entry->second] { return run(container.Get(), argument); });
    }
    for (const Entry& entry : kCommands) {
        if (entry.name != name)
            continue;
        // Reached by a listed command whose Invoke needs arguments and which has no row in the
        // argument table; those with a row have returned above.
        if (!entry.invoke)
            return RunResult::UnknownCommand;
        if (!argument.empty())
            return RunResult::BadArgument;
        return Guarded(name, [&] {
            return entry.invoke(container.Get()) ? RunResult::Ran : RunResult::NotRegistered;
        });
    }
    for (const EventEntry& entry : kEvents)
        if (entry.name == name)
            return Guarded(name, [&] {
                // The event has no command to resolve, so false can only mean that the argument
                // was refused.
                return entry.raise(container.Get(), argument) ? RunResult::Ran
                                                              : RunResult::BadArgument;
            });
    for (const auto& [known, run] : Current().screenCommands) {
        if (known != name)
            continue;
        if (!argument.empty())
            return RunResult::BadArgument;
        // The function pointer is copied into the lambda. A command that adds a screen command may
        // make the vector reallocate, and the call must not depend on the element after that.
        return Guarded(name, [&, run = run] {
            return run(container.Get()) ? RunResult::Ran : RunResult::NotRegistered;
        });
    }
    return RunResult::UnknownCommand;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
