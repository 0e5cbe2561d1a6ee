/*
 * Turns a list of wanted modules into a start-up order and runs each step over it.
 * OrderEngineModules walks the needs depth first and appends a module only after everything it
 * needs. BootEngine keeps that order in g_Booted, which RunStep walks forwards at start-up and
 * backwards at shutdown. Ordering finishes before either global changes, so a failed boot leaves
 * the engine unbooted with no step run.
 */
#include "Core/Modules/EngineModule.h"

#include "Core/Log/InitCallbacks.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::vector<const EngineModule*> g_Booted;
bool g_IsBooted = false;

// Gives a null or empty name a printable form; two such modules also count as sharing a name in
// Visit's duplicate check.
const char* NameOf(const EngineModule& module) {
    return module.name != nullptr && module.name[0] != '\0' ? module.name : "(unnamed)";
}

enum class Mark { None, Visiting, Done };

struct Orderer {
    std::vector<const EngineModule*> seen;
    std::vector<Mark> marks;
    // The chain of modules being visited, from the root down to the current one; it is kept to
    // spell out a cycle.
    std::vector<const EngineModule*> path;
    std::vector<const EngineModule*>& out;

    explicit Orderer(std::vector<const EngineModule*>& result) : out(result) {}

    // Linear search that adds an unseen module as None. The reference points into marks, so a
    // later call that adds a module may invalidate it.
    Mark& MarkOf(const EngineModule* module) {
        for (std::size_t i = 0; i < seen.size(); ++i)
            if (seen[i] == module)
                return marks[i];
        seen.push_back(module);
        marks.push_back(Mark::None);
        return marks.back();
    }

    // Depth first, needs in their listed order: the result only depends on the lists.
    bool Visit(const EngineModule* module, const EngineModule* neededBy) {
        if (module == nullptr) {
            ONDRA_ERROR(std::string("Engine start-up: a module needed by ") +
                        (neededBy != nullptr ? NameOf(*neededBy) : "the caller") + " is missing");
            return false;
        }
        Mark& mark = MarkOf(module);
        if (mark == Mark::Done)
            return true;
        if (mark == Mark::Visiting) {
            // The path may begin with modules that merely lead to the cycle, so printing starts at
            // the repeated one: with path A, B, C and C needing B, the text is B -> C -> B.
            std::string cycle;
            bool inCycle = false;
            for (const EngineModule* step : path) {
                inCycle = inCycle || step == module;
                if (inCycle)
                    cycle += std::string(NameOf(*step)) + " -> ";
            }
            ONDRA_ERROR("Engine start-up: the modules need each other in a cycle: " + cycle +
                        NameOf(*module));
            return false;
        }
        mark = Mark::Visiting;
        path.push_back(module);
        for (EngineModuleAccessor need : module->needs)
            if (!Visit(need != nullptr ? &need() : nullptr, module))
                return false;
        path.pop_back();
        // Looked up again because visiting the needs may have grown marks and left the earlier
        // reference dangling.
        MarkOf(module) = Mark::Done;
        // Two different descriptors under one name would run one library twice.
        for (const EngineModule* other : out)
            if (std::strcmp(NameOf(*other), NameOf(*module)) == 0) {
                ONDRA_ERROR(std::string("Engine start-up: two modules are named ") +
                            NameOf(*module));
                return false;
            }
        out.push_back(module);
        return true;
    }
};

// The member pointer selects which callback to run, and null callbacks are skipped. With three
// modules, reverse visits indices 2, 1, 0.
void RunStep(EngineModuleStep EngineModule::*step, bool reverse) {
    const std::size_t count = g_Booted.size();
    for (std::size_t i = 0; i < count; ++i) {
        const EngineModule* module = g_Booted[reverse ? count - 1 - i : i];
        if (EngineModuleStep function = module->*step)
            function();
    }
}

} // namespace

bool OrderEngineModules(std::span<const EngineModule* const> roots,
                        std::vector<const EngineModule*>& out) {
    out.clear();
    Orderer orderer(out);
    for (const EngineModule* root : roots)
        if (!orderer.Visit(root, nullptr)) {
            out.clear();
            return false;
        }
    return true;
}

bool BootEngine(std::span<const EngineModule* const> roots) {
    if (g_IsBooted)
        return true;
    std::vector<const EngineModule*> order;
    if (!OrderEngineModules(roots, order))
        return false;
    g_Booted = std::move(order);
    // Set before the first callback, so code called from a step sees the engine as booted and a
    // nested BootEngine returns true at once.
    g_IsBooted = true;
    RunInitCallbacks();
    RunStep(&EngineModule::registerClasses, false);
    RunStep(&EngineModule::installServices, false);
    RunStep(&EngineModule::init, false);
    return true;
}

bool BootEngine(std::initializer_list<const EngineModule*> roots) {
    return BootEngine(std::span<const EngineModule* const>(roots.begin(), roots.size()));
}

void ShutdownEngine() {
    if (!g_IsBooted)
        return;
    RunStep(&EngineModule::shutdown, true);
    RunStep(&EngineModule::uninstallServices, true);
    RunCleanupCallbacks();
    // Emptied after the clean-up callbacks, so BootedEngineModules still lists the modules while
    // shutdown steps run.
    g_Booted.clear();
    g_IsBooted = false;
}

bool IsEngineBooted() {
    return g_IsBooted;
}

const std::vector<const EngineModule*>& BootedEngineModules() {
    return g_Booted;
}
