// tarnwick: the player on the headless host. Arguments: -datafolder FOLDER (the application
// folder holding "Data"), -frames N (quit after N frames), and the engine's own options.
#include "Classes/ProcessEntry.h"

int main(int argc, char** argv) {
    return TarnwickMain(argc, argv);
}
