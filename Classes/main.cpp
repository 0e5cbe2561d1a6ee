// tarnwick: the player on the headless host. Options: -datafolder FOLDER (the application
// folder holding "Data"), -frames N (quit after N frames), -screenshot PATH[@FRAME], the
// engine's own options and -h/--help (HostUsage in HeadlessHost.cpp).
#include "Classes/ProcessEntry.h"

int main(int argc, char** argv) {
    return TarnwickMain(argc, argv);
}
