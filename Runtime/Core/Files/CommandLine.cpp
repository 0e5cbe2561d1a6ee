/*
 * Keeps a copy of the process arguments in one static state and answers option queries from it.
 * ParseCommandLine fills the state; the getters read it without a lock, which holds as long as
 * parsing is over before other threads start. Option names are first checked against the engine's
 * rows of the option table, so a name without such a row is never found, even when it was typed.
 */
#include "Core/Files/CommandLine.h"

#include "Core/Files/CommandLineOptions.h"

#include "Core/Log/StringUtilities.h"

namespace {

// Written once at start-up, before other threads exist.
struct CommandLineState {
    std::vector<std::string> arguments;
    // Starts with the terminator, so GetArguments returns a valid empty array even before parsing.
    std::vector<const char*> pointers{nullptr};
    bool batchmode = false;
    bool automated = false;
};

CommandLineState& State() {
    static CommandLineState state;
    return state;
}

bool IsOption(const std::string& argument, const char* name) {
    return !argument.empty() && argument[0] == '-' && StrICmp(argument.c_str() + 1, name) == 0;
}

// Only the engine's rows of the option table are options the engine reads.
bool IsEngineOption(const char* name) {
    // The null test comes first because the lookup builds a string_view, which must not be made
    // from null.
    return name != nullptr && FindEngineCommandLineOption(name) != nullptr;
}

} // namespace

void ParseCommandLine(int argc, const char* const* argv) {
    CommandLineState& state = State();
    state.arguments.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        state.arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
    state.pointers.clear();
    // A second loop, since the pointers refer into the stored strings: growing the arguments
    // vector would move them and leave earlier pointers dangling.
    for (const std::string& argument : state.arguments)
        state.pointers.push_back(argument.c_str());
    state.pointers.push_back(nullptr);
    // Has to follow the filling of the arguments, which HasCommandLineArgument searches.
    state.batchmode = HasCommandLineArgument("batchmode");
    state.automated = HasCommandLineArgument("automated");
}

bool HasCommandLineArgument(const char* name) {
    if (!IsEngineOption(name))
        return false;
    for (const std::string& argument : State().arguments)
        if (IsOption(argument, name))
            return true;
    return false;
}

std::vector<std::string> GetCommandLineArgumentValues(const char* name) {
    std::vector<std::string> values;
    if (!IsEngineOption(name))
        return values;
    const std::vector<std::string>& arguments = State().arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!IsOption(arguments[i], name))
            continue;
        // "-datafolder a b -batchmode" gives "a" and "b". A value such as "-1" would end the list
        // too.
        for (size_t j = i + 1; j < arguments.size() && !BeginsWith(arguments[j].c_str(), "-"); ++j)
            values.push_back(arguments[j]);
        // Only the first occurrence counts; a repeated option adds no values.
        break;
    }
    return values;
}

std::string GetFirstCommandLineArgumentValue(const char* name) {
    std::vector<std::string> values = GetCommandLineArgumentValues(name);
    return values.empty() ? std::string() : values.front();
}

bool IsBatchmode() {
    return State().batchmode;
}
bool IsAutomated() {
    return State().automated;
}
bool IsInteractiveRun() {
    return !State().batchmode && !State().automated;
}

int GetArgumentCount() {
    return static_cast<int>(State().arguments.size());
}
// The array and its strings stay valid until the next ParseCommandLine.
const char* const* GetArguments() {
    return State().pointers.data();
}
