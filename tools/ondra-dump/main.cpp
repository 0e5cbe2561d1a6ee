// ondra-dump: prints the engine's reflection data as deterministic text.
//   ondra-dump classes    every registered engine class with its type tree
#include "EngineClasses.h"

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fputs("usage: ondra-dump classes\n"
               "  classes   every registered engine class in class-ID order: ID, name, base,\n"
               "            size, abstract flag and the type tree of a new object\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return Usage();
    if (std::strcmp(argv[1], "classes") == 0) {
        RegisterEveryEngineClass();
        const std::string text = DumpEngineClasses();
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return Usage();
}
