/*
 * Turns a failed check into a logged report and lets two replaceable hooks decide what follows.
 * TriggerAssertion captures the shadow stack, formats the message, logs both, then asks the filter
 * and, on true, runs the failure handler. The hooks live in one mutex-guarded object; an empty
 * hook is looked up among the script classes when it is fetched, and script exceptions raised
 * inside it travel on to the code that failed the check.
 */
#include "Foundation/Logging/Assertion.h"

#include "Foundation/Logging/Handlers.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace Vorn::Diagnostics {

FERROX_DESCRIBE(AssertionException) {}

namespace {

struct Hooks {
    std::mutex mutex;
    Assertion::AssertionFilter _assertionFilter;
    Assertion::FailHandler _failHandler;
};
// Allocated once and never deleted, so the hooks and their mutex stay usable while static objects
// are being destroyed, for instance after std::exit.
Hooks& H() {
    static Hooks* hooks = new Hooks;
    return *hooks;
}

// The static method of that name of the last class named Diagnostics.DiagnosticsHandlers.
const ferrox::Method* FindHandlerMethod(std::string_view name, int paramCount) {
    const ferrox::Method* found = nullptr;
    // The scan does not stop at the first hit: a match in a later image overwrites an earlier one.
    for (ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes)
            if (cls.FullName() == "Diagnostics.DiagnosticsHandlers")
                if (const ferrox::Method* m =
                        ferrox::FindMethod(&cls, name, paramCount,
                                           ferrox::kFindStaticOnly | ferrox::kFindThisClassOnly))
                    found = m;
    return found;
}

std::string FrameLine(const Assertion::Frame& f) {
    const std::string where = " (at " + f.file + ":" + std::to_string(f.line) + ")\n";
    return f.declaringType.empty() ? f.method + where : f.declaringType + "." + f.method + where;
}

std::vector<Assertion::Frame> CaptureFrames() {
    std::vector<Assertion::Frame> frames;
    const ferrox::ShadowStack& stack = ferrox::t_shadowStack;
    // The depth is capped at the capacity so that the loop stays inside the frame array.
    const int kept = std::min(stack.depth, ferrox::kShadowStackCapacity);
    // Walks from the top of the stack down, which puts the innermost frame first: with 3 kept
    // frames the indexes are 2, 1, 0.
    for (int i = kept - 1; i >= 0; --i) {
        const ferrox::StackFrame& s = stack.frames[i];
        Assertion::Frame f;
        if (s.method) {
            f.declaringType = s.method->parent ? s.method->parent->FullName() : "";
            f.method = s.method->name;
        } else {
            f.method = s.function ? s.function : "";
        }
        f.file = s.file ? s.file : "";
        f.line = s.line;
        frames.push_back(std::move(f));
    }
    return frames;
}

void RaiseIfFailed(ferrox::ExceptionRef& error) {
    if (error)
        ferrox::Raise(std::move(error));
}

} // namespace

void Assertion::TriggerAssertion(const System::Object* context, std::string_view format,
                                 const FormatArgs& args) {
    const std::vector<Frame> frames = CaptureFrames();
    std::string message;
    try {
        message = SimpleFormatter::FormatMessage(format, args);
    } catch (...) {
        message.clear(); // a format the formatter cannot process gives an empty message
    }
    std::string report = message + "\n\n";
    for (const Frame& f : frames)
        report += FrameLine(f);
    Diagnostics::Logger* logger = Logger::Instance();
    // Done on every failure, so another level set on this logger lasts only until the next failed
    // check.
    logger->SetLevel(ERROR);
    // The report is finished text: logged as a format without arguments.
    if (context)
        logger->Log(context, ERROR, report);
    else
        logger->Log(ERROR, report);
    // The report is logged before the hooks run, because the failure handler may end the process
    // or raise. The filter receives the bare message and the frames, not the report text.
    AssertionFilter filter = GetAssertionFilter();
    if (!filter)
        ferrox::RaiseNullReference();
    if (filter(message, frames)) {
        FailHandler fail = GetFailHandler();
        if (!fail)
            ferrox::RaiseNullReference();
        fail();
    }
}

// Returns a copy, so the caller runs the filter after the lock is released and the filter may
// itself call the setters. When no script method is found nothing is stored, and the next call
// searches again.
Assertion::AssertionFilter Assertion::GetAssertionFilter() {
    Hooks& h = H();
    std::lock_guard lock(h.mutex);
    if (!h._assertionFilter) {
        if (const ferrox::Method* m = FindHandlerMethod("FilterAssertion", 2)) {
            h._assertionFilter = [m](const std::string& message, const std::vector<Frame>& frames) {
                ferrox::StringRef text = ferrox::NewString(message);
                auto lines = ferrox::ArrayRef<ferrox::StringRef>::New(
                    static_cast<std::int32_t>(frames.size()));
                for (std::size_t i = 0; i < frames.size(); ++i)
                    lines[static_cast<std::int32_t>(i)] = ferrox::NewString(FrameLine(frames[i]));
                // Reference arguments are passed as the object pointers themselves; text and lines
                // keep them referenced during the call.
                void* argv[] = {text.Get(), lines.GetObject()};
                ferrox::ExceptionRef error;
                ferrox::ObjectRef result = ferrox::Invoke(m, nullptr, argv, &error);
                RaiseIfFailed(error);
                // The script's bool comes back boxed; a null result counts as false, so the
                // failure handler is not run.
                return result && *static_cast<bool*>(ferrox::Unbox(result.Get()));
            };
        }
    }
    return h._assertionFilter;
}

// Setting an empty function drops the current filter and makes the next GetAssertionFilter look
// for the script method again.
void Assertion::SetAssertionFilter(AssertionFilter filter) {
    Hooks& h = H();
    std::lock_guard lock(h.mutex);
    h._assertionFilter = std::move(filter);
}

Assertion::FailHandler Assertion::GetFailHandler() {
    Hooks& h = H();
    std::lock_guard lock(h.mutex);
    if (!h._failHandler) {
        if (const ferrox::Method* m = FindHandlerMethod("FailAssertion", 0)) {
            h._failHandler = [m] {
                ferrox::ExceptionRef error;
                ferrox::Invoke(m, nullptr, nullptr, &error);
                RaiseIfFailed(error);
            };
        }
    }
    return h._failHandler;
}

void Assertion::SetFailHandler(FailHandler handler) {
    Hooks& h = H();
    std::lock_guard lock(h.mutex);
    h._failHandler = std::move(handler);
}

// Asks the platform through the engine seam, so a fill set with SetEngineLog decides which branch
// is taken.
void Assertion::DefaultFailedAssertionHandler() {
    const std::int32_t platform = GetEngineLog().platform();
    if (platform == kPlatformOSXEditor || platform == kPlatformWindowsEditor)
        ferrox::Throw<AssertionException>("Assertion triggered");
    std::exit(1);
}

} // namespace Vorn::Diagnostics
