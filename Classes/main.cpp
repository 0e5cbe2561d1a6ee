// tarnwick: the player, headless or in a desktop window (-window). Its options, the host's and
// the engine's, are the rows of one table (Runtime/Core/Files/CommandLineOptions.cpp); --help
// prints it.
#include "Classes/ProcessEntry.h"
#include "Classes/WindowHost.h"

int main(int argc, char** argv) {
    SetHostWindowFactory(&MakeDesktopHostWindow);
    return TarnwickMain(argc, argv);
}
