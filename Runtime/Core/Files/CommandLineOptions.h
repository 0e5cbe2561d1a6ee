#pragma once

// The player's command line, declared once: every option the process accepts, the form of its
// argument, its help text and the layer that reads it. The engine's getters (CommandLine.h)
// answer only for the engine's rows; the host's parser (Classes/HeadlessHost.cpp) takes each
// row, hands the host's rows to their readers and refuses anything not in the table; --help
// prints the table, a section a layer.

#include <span>
#include <string>
#include <string_view>

enum class CommandLineLayer {
    kHost,   // the player program's host: how the run is driven (frames, steps, the window)
    kEngine, // the engine, from the stored command line (CommandLine.h), in any letter case
};

struct CommandLineOption {
    const char* name;  // as typed, dash included: "-frames", "--help"
    const char* alias; // another spelling of the same option ("-h"), or null
    const char*
        argument;     // the form of the one argument that follows it ("N", "STATE:X,Y"), or null
    const char* help; // one paragraph; --help wraps it
    CommandLineLayer layer;
};

// Every option, the host's first, each layer's in the order --help shows them.
std::span<const CommandLineOption> GetCommandLineOptions();

// The row an argument as typed names: the engine's rows ignoring ASCII case (as the engine
// compares), the host's exactly. Null when the argument is no option of the table.
const CommandLineOption* FindCommandLineOption(std::string_view argument);

// The engine's row of an option name given without its dash ("batchmode"), ignoring ASCII
// case; null when the engine has no such option.
const CommandLineOption* FindEngineCommandLineOption(std::string_view name);

// "usage: PROGRAM [options]", then the table a layer a section: each option with its
// argument, its help text wrapped beside it.
std::string FormatCommandLineHelp(std::string_view program);
