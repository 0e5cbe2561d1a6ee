// Start and shutdown of the run time, the domain and the compiled-in images.
#pragma once

#include "ferrox/runtime/Class.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ferrox {

// A compiled-in image: its name and the registration function of its classes.
struct ImageDefinition {
    const char* name;                // "OndraEngine"; the file name adds ".dll"
    void (*registerClasses)(Image&); // registers every class of the image, in declaration order
};

struct Domain {
    std::string name;
    std::string dataFolder;
    std::string configFolder;
    std::vector<std::string> arguments;
};

inline constexpr const char* kCorlibImageName = "Ferrox.Corlib";

// Starts the run time: attaches the calling thread as the main thread, registers the core
// library and then each image in the given order, and creates the root domain. Returns false
// (and does nothing more) when the run time was already started or a registration failed.
bool Initialize(const char* rootDomainName, std::span<const ImageDefinition> images);
// Adds a registration function of further core-library classes (the class library): Initialize
// calls the added functions on the core-library image, in the order added, right after the run
// time's own core classes. Call before Initialize; adding a function twice has no effect.
void AddCorlibRegistration(void (*registerClasses)(Image&));
bool IsInitialized() noexcept;

Domain* GetDomain() noexcept;
void SetDataFolder(std::string_view folder);
void SetConfigFolder(std::string_view folder);
void SetCommandLine(int argc, const char* const* argv);

// An image by file name ("OndraEngine.dll") or name ("OndraEngine"); null when none.
Image* OpenAssembly(std::string_view fileName) noexcept;
Image* CorlibImage() noexcept;
// All images in start order (core library first).
std::vector<Image*> Images();
// Problems found while registering (a parent registered after its child, a duplicate name).
std::vector<std::string> RegistrationErrors();

// The main thread's safe point: the player loop calls it once per frame, at the end of the frame,
// on the main thread (a host without the player loop calls it at its own frame end). It runs the
// queued main-thread releases, then the cycle collection that releases asked for, if any. The
// collection waits a short while for other threads' script work scopes (ScriptWork.h) to end;
// if they do not, it stays wanted for the next safe point. Off the main thread, and inside an
// object's destructor, it does not collect.
struct SafePointResult {
    std::size_t releasesRun = 0;  // main-thread releases drained
    bool collected = false;       // a collection ran (not only was wanted)
    std::size_t garbageFreed = 0; // objects that collection freed as garbage cycles
};
SafePointResult RunSafePoint();

// A class record kept outside its image's class list (array classes, closed generic classes):
// counted by the census and GC::GetTotalMemory, and its static fields cleared by Shutdown.
// Adding a class twice has no effect.
void AddUnlistedClass(const Class* cls);

// Shutdown census: the script objects still alive, by class.
struct CensusEntry {
    const Class* cls;
    std::int64_t count;
};
std::vector<CensusEntry> Census();
// "N script objects alive:\n  Namespace.Class: count\n..." or "No script objects alive.\n".
std::string CensusReport();
// Clears the script classes' static reference fields, releases the run time's own objects
// (reflection type objects, the reserved out-of-memory exception), runs the queued main-thread
// releases and a collection, and returns the census report of what is still alive. Call on the
// main thread, with no other thread running script code.
std::string Shutdown();

} // namespace ferrox
