// tarnwick: the player, headless or in a desktop window (-window). Options: -datafolder FOLDER
// (the application folder holding "Data"), -frames N (quit after N frames), -screenshot
// PATH[@FRAME], -window and -size WxH, the engine's own options and -h/--help (HostUsage in
// HeadlessHost.cpp).
#include "Classes/ProcessEntry.h"
#include "Classes/WindowHost.h"

int main(int argc, char** argv) {
    SetHostWindowFactory(&MakeDesktopHostWindow);
    return TarnwickMain(argc, argv);
}
