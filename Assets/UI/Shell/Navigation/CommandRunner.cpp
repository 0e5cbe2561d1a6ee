#include "UI/Shell/Navigation/CommandRunner.h"

#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner {

namespace {

struct State {
    bool enabled = false;
    ferrox::Ref<DI::Container> container;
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

} // namespace

void SetEnabled(bool enabled) {
    Current().enabled = enabled;
    if (!enabled)
        Current().container = nullptr;
}

void Offer(const ferrox::Ref<DI::Container>& container) {
    if (Current().enabled)
        Current().container = container;
}

RunResult Run(std::string_view name) {
    const ferrox::Ref<DI::Container> container = Current().container;
    if (!container)
        return RunResult::NoContainer;
    for (const Entry& entry : kCommands) {
        if (entry.name != name)
            continue;
        if (!entry.invoke)
            return RunResult::UnknownCommand;
        try {
            return entry.invoke(container.Get()) ? RunResult::Ran : RunResult::NotRegistered;
        } catch (const ferrox::ScriptException& e) {
            std::fprintf(stderr, "%s: %s: %s\n", std::string(name).c_str(),
                         e.Get()->GetClass()->FullName().c_str(),
                         ferrox::ExceptionMessage(e.Get()).c_str());
            return RunResult::Failed;
        }
    }
    return RunResult::UnknownCommand;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::CommandRunner
