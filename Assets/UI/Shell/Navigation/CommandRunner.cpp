#include "UI/Shell/Navigation/CommandRunner.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner {

namespace {

struct State {
    bool enabled = false;
    ferrox::Ref<DI::Container> container;
    std::vector<std::pair<std::string, ScreenCommand>> screenCommands;
};

State& Current() {
    static State state;
    return state;
}

using Invoker = bool (*)(DI::Container*);

// Commands that take arguments cannot be run by name: they have no invoker.
template <class Command> constexpr Invoker InvokerOf() {
    if constexpr (requires(Command & command) { command.Invoke(); })
        return [](DI::Container* c) {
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

#define VORN_RUNNABLE_COMMAND(Name_, ...) Entry{#Name_, InvokerOf<Name_>()},
constexpr Entry kCommands[] = {VORN_SCREEN_COMMANDS(VORN_RUNNABLE_COMMAND) VORN_DIALOG_COMMANDS(
    VORN_RUNNABLE_COMMAND) VORN_RUNNABLE_COMMAND(NavigateBack)};
#undef VORN_RUNNABLE_COMMAND

// The dialogs the screens open with an event, raised as they raise them. Each answers whether
// its argument was good (then the event went to the navigation).
using EventRaiser = bool (*)(DI::Container*, std::string_view argument);

bool RaiseAgentsCheck(DI::Container* c, std::string_view argument) {
    if (!argument.empty())
        return false;
    Dispatch(ferrox::Ref<DI::Container>(c), ferrox::New<EvtShowAgentsCheck>());
    return true;
}

// The argument names a record: at most 64 letters, digits and underscores.
bool IsRecordId(std::string_view id) {
    if (id.empty() || id.size() > 64)
        return false;
    for (const char ch : id)
        if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
              ch == '_'))
            return false;
    return true;
}

bool RaiseMysteryBox(DI::Container* c, std::string_view argument) {
    if (!IsRecordId(argument))
        return false;
    const ferrox::Ref<System::Object> found = c->TryResolve<ClientKit::Reference::IReference>();
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(found.Get());
    if (!reference)
        return false;
    using Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef;
    ferrox::Ref<MysteryBoxRef> box =
        reference->Get<MysteryBoxRef>(ferrox::NewString(std::string(argument).c_str()));
    if (!box)
        return false;
    auto evt = ferrox::New<EvtShowMysteryBox>();
    evt->mysteryBox = box;
    evt->justOpen = false;
    Dispatch(ferrox::Ref<DI::Container>(c), evt);
    return true;
}

struct EventEntry {
    std::string_view name;
    EventRaiser raise;
};
constexpr EventEntry kEvents[] = {{"ShowAgentsCheck", &RaiseAgentsCheck},
                                  {"ShowMysteryBox", &RaiseMysteryBox}};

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

void AddScreenCommand(std::string_view name, ScreenCommand run) {
    auto& known = Current().screenCommands;
    if (name.empty() || !run)
        return;
    for (const auto& entry : known)
        if (entry.first == name)
            return;
    known.emplace_back(std::string(name), run);
}

void SetEnabled(bool enabled) {
    Current().enabled = enabled;
    if (!enabled)
        Current().container = nullptr;
}

void Offer(const ferrox::Ref<DI::Container>& container) {
    if (Current().enabled)
        Current().container = container;
}

RunResult Run(std::string_view name, std::string_view argument) {
    const ferrox::Ref<DI::Container> container = Current().container;
    if (!container)
        return RunResult::NoContainer;
    for (const Entry& entry : kCommands) {
        if (entry.name != name)
            continue;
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
                return entry.raise(container.Get(), argument) ? RunResult::Ran
                                                              : RunResult::BadArgument;
            });
    for (const auto& [known, run] : Current().screenCommands) {
        if (known != name)
            continue;
        if (!argument.empty())
            return RunResult::BadArgument;
        return Guarded(name, [&, run = run] {
            return run(container.Get()) ? RunResult::Ran : RunResult::NotRegistered;
        });
    }
    return RunResult::UnknownCommand;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
