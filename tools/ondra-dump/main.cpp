// ondra-dump: prints the engine's reflection data as deterministic text.
//   ondra-dump classes          every registered engine class with its type tree
//   ondra-dump script-classes   every script class of every compiled-in image
#include "Core/Modules/EngineModule.h"
#include "EngineClasses.h"
#include "ScriptClasses.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Usage() {
    // Goes to stderr, so a redirected stdout never holds help text in place of a dump.
    std::fputs("usage: ondra-dump classes | script-classes\n"
               "  classes          every registered engine class in class-ID order: ID, name,\n"
               "                   base, size, abstract flag and the type tree of a new object\n"
               "  script-classes   every script class of every compiled-in image, by image and\n"
               "                   registration order: name, parent, size, flags, interfaces,\n"
               "                   fields, methods and static fields\n",
               stderr);
    // Exit status 2 marks a wrong command line; 1 is kept for failures to start or write.
    return 2;
}

int PrintScriptClasses() {
    std::string error;
    if (!StartScriptRuntime(error)) {
        std::fprintf(stderr, "ondra-dump: %s\n", error.c_str());
        return 1;
    }
    const std::string text = DumpScriptClasses();
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Output may still sit in the stdio buffer after fwrite, so a write error such as a full disk
    // can first show up in the flush.
    const int status = std::fflush(stdout) == 0 ? 0 : 1;
    StopScriptRuntime();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // argv[0] counts too, so exactly one argument makes argc 2.
    if (argc != 2)
        return Usage();
    if (std::strcmp(argv[1], "classes") == 0) {
        if (!BootEveryEngineModule()) {
            std::fputs("ondra-dump: the engine did not start\n", stderr);
            return 1;
        }
        const std::string text = DumpEngineClasses();
        // The text is an independent string by now, so the engine can go down before anything is
        // written.
        ShutdownEngine();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "script-classes") == 0)
        return PrintScriptClasses();
    return Usage();
}
