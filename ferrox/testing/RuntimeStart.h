// Starts the run time once per test, benchmark or fuzzer process: the class library and a
// list of images, with a readable reason when the start fails.
#pragma once

#include "ferrox/runtime/Runtime.h"

#include <span>
#include <string>

namespace ferrox::harness {

// How much of the class library the core-library image gets before the images.
enum class ClassLibrary {
    None,            // only the run time's own core classes
    Core,            // ferrox::corlib::RegisterCoreClasses
    CoreAndServices, // core, then ferrox::corlib::RegisterServiceClasses
};

inline constexpr const char* kRootDomainName = "Ferrox Root Domain";

// Starts the run time with the root domain kRootDomainName: the requested class library, then
// each image in order. Idempotent: the first call starts the run time, a later call with the same
// request returns the first call's result. A later call with a different request, or a call when
// the run time was started some other way, fails: the run time starts once per process.
// Returns true when the run time runs with what was asked; otherwise StartError() says why.
bool StartRuntime(std::span<const ImageDefinition> images,
                  ClassLibrary classLibrary = ClassLibrary::Core);

// Why the last StartRuntime call failed (every registration error, one per line); empty after
// a successful call.
std::string StartError();

// StartRuntime, or prints StartError() to stderr and aborts (benchmarks and fuzzers have no
// other way to report a broken start).
void StartRuntimeOrAbort(std::span<const ImageDefinition> images,
                         ClassLibrary classLibrary = ClassLibrary::Core);

} // namespace ferrox::harness
