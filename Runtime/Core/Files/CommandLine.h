#pragma once

// The process's command line as process entry received it, and the flags read from it.
// Options are given as '-' and the name. The engine knows the options of its rows of the
// option table (CommandLineOptions.h): "batchmode", "automated", "fmoddebuglevel" <value>,
// "fmodprofiler", and the application folder options of ApplicationFolders.h; the getters
// answer false or empty for any other name.

#include <string>
#include <vector>

// Called once by process entry, before other threads exist. Keeps copies of the arguments.
void ParseCommandLine(int argc, const char* const* argv);

// True when name is an engine option of the table and any argument (the program path
// included) equals "-" + name ignoring ASCII case.
bool HasCommandLineArgument(const char* name);
// The arguments after the first "-" + name, up to the next argument that begins with '-'.
std::vector<std::string> GetCommandLineArgumentValues(const char* name);
// The first of those, or empty.
std::string GetFirstCommandLineArgumentValue(const char* name);

// Neither "-batchmode" nor "-automated" was given.
bool IsInteractiveRun();
bool IsBatchmode();
bool IsAutomated();

int GetArgumentCount();
// The stored arguments (null-terminated array, as the scripting run time expects).
const char* const* GetArguments();
