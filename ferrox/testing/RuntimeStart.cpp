/*
 * Turns a process-wide, one-time start into a call that can be repeated. StartRuntime reduces its
 * arguments to a Request and compares it with the one stored by the first attempt: an equal
 * request gets the stored result, a different one is refused with both described. State keeps the
 * first failure apart from the latest one, so that a refused request does not overwrite the reason
 * a repeated first request must report. One mutex guards all of it, and StartError reads the text
 * under the same lock.
 */
#include "ferrox/testing/RuntimeStart.h"

#include "ferrox/corlib/ClassLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace ferrox::harness {

namespace {

// An owned copy of what was asked, so later calls can be compared after the caller's images are
// gone. Order matters: the same images in another order make a different request.
struct Request {
    ClassLibrary classLibrary = ClassLibrary::None;
    std::vector<std::string> names;
    // Compared by address, so two functions that do the same thing still count as different.
    std::vector<void (*)(Image&)> registrations;

    bool operator==(const Request&) const = default;
};

struct State {
    std::mutex mutex;
    std::optional<Request> first; // set by the call that started (or tried to start) the run time
    bool started = false;
    std::string firstError; // why that first start failed
    std::string lastError;  // why the last call failed
};

// A function-local static is built on first use, which also makes a start from another file's
// static initialiser work.
State& GetState() {
    static State state;
    return state;
}

Request MakeRequest(std::span<const ImageDefinition> images, ClassLibrary classLibrary) {
    Request request;
    request.classLibrary = classLibrary;
    for (const ImageDefinition& image : images) {
        // A null name becomes an empty one, since a std::string must not be built from a null
        // pointer.
        request.names.emplace_back(image.name ? image.name : "");
        request.registrations.push_back(image.registerClasses);
    }
    return request;
}

const char* Describe(ClassLibrary classLibrary) {
    switch (classLibrary) {
    case ClassLibrary::None:
        return "no class library";
    case ClassLibrary::Core:
        return "the class library core";
    case ClassLibrary::CoreAndServices:
        return "the class library core and services";
    }
    return "?";
}

// Gives, for example, "the class library core and images [A, B]"; without images the brackets stay
// empty.
std::string Describe(const Request& request) {
    std::string text = Describe(request.classLibrary);
    text += " and images [";
    for (std::size_t i = 0; i < request.names.size(); ++i) {
        if (i)
            text += ", ";
        text += request.names[i];
    }
    return text + "]";
}

std::string InitializeError() {
    std::string text = "ferrox::Initialize failed";
    const std::vector<std::string> errors = RegistrationErrors();
    if (errors.empty())
        return text + " (no registration error recorded)";
    text += ":";
    for (const std::string& error : errors)
        text += "\n  " + error;
    return text;
}

} // namespace

bool StartRuntime(std::span<const ImageDefinition> images, ClassLibrary classLibrary) {
    State& state = GetState();
    // Held across Initialize, so a second thread waits for the outcome. The mutex is not
    // recursive: code that runs during the start must not call StartRuntime or StartError.
    std::lock_guard lock(state.mutex);
    Request request = MakeRequest(images, classLibrary);
    if (state.first) {
        if (!(*state.first == request)) {
            state.lastError = "the run time runs once per process and was already started with " +
                              Describe(*state.first) + "; this start asked for " +
                              Describe(request);
            // Both descriptions read the same here, as they show only names and library, so the
            // text has to say what differs.
            if (state.first->names == request.names &&
                state.first->classLibrary == request.classLibrary)
                state.lastError += " (same names, other registration functions)";
            return false;
        }
        // A failed first start is not tried again; the same request gets the same reason back.
        state.lastError = state.firstError;
        return state.started;
    }
    // Reached only while no request is stored, so a run time that already runs was started by
    // other code and its images cannot be compared.
    if (IsInitialized()) {
        state.lastError = "the run time was already started without ferrox::harness::StartRuntime";
        return false;
    }
    // The class library has to be registered before Initialize. With None, nothing is added.
    if (classLibrary == ClassLibrary::Core)
        AddCorlibRegistration(&corlib::RegisterCoreClasses);
    else if (classLibrary == ClassLibrary::CoreAndServices)
        corlib::AddClassLibraryRegistrations();
    state.started = Initialize(kRootDomainName, images);
    state.firstError = state.started ? std::string() : InitializeError();
    // Stored after a failure as well, which is what blocks a second attempt. The request is moved
    // from here and must not be used below.
    state.first = std::move(request);
    state.lastError = state.firstError;
    return state.started;
}

std::string StartError() {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    return state.lastError;
}

void StartRuntimeOrAbort(std::span<const ImageDefinition> images, ClassLibrary classLibrary) {
    if (StartRuntime(images, classLibrary))
        return;
    std::fprintf(stderr, "Ferrox run time did not start: %s\n", StartError().c_str());
    std::abort();
}

} // namespace ferrox::harness
