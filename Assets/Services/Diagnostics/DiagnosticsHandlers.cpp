/*
 * Decides what happens when an assertion fails: the stack's first frame is reduced to a file and
 * line, that pair is looked up in a process-wide set of silenced places, and if it isn't there the
 * user is asked through a blocking native alert. The set sits behind a mutex and is shared by the
 * filter and the test reset. FilterAssertion just returns the decision; ending the process is left
 * to FailAssertion.
 */
#include "Services/Diagnostics/DiagnosticsHandlers.h"

#include "Diagnostics/FileDescriptorDetector.h"
#include "Platform/NativeMessage/NativeMessage.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <charconv>
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace Vorn::Tarnwick::DiagnosticsHooks {

namespace {

struct IdentifierHash {
    std::size_t operator()(const DiagnosticsHandlers::AssertionIdentifier& id) const {
        return id.Hash();
    }
};

// Only grows during a run; the filter may run on any thread that asserts.
struct Ignored {
    std::mutex mutex;
    std::unordered_set<DiagnosticsHandlers::AssertionIdentifier, IdentifierHash> set;
};
// Allocated once and not deleted, so a thread that asserts while static objects are being
// destroyed still finds a usable mutex and set.
Ignored& IgnoredAssertions() {
    static Ignored* ignored = new Ignored;
    return *ignored;
}

} // namespace

FERROX_DESCRIBE(DiagnosticsHandlers) {
    FERROX_METHOD(builder, FilterAssertion, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetMessageText, ferrox::kMethodStatic);
    FERROX_METHOD(builder, FailAssertion, ferrox::kMethodStatic);
}

// Equal identifiers give equal hashes; two places whose hashes collide are still told apart by
// operator==.
std::size_t DiagnosticsHandlers::AssertionIdentifier::Hash() const {
    return std::hash<std::string>()(fileName) ^ static_cast<std::size_t>(lineNumber);
}

DiagnosticsHandlers::AssertionIdentifier
DiagnosticsHandlers::IdentifierOf(ferrox::ArrayRef<ferrox::StringRef> frames) {
    AssertionIdentifier id;
    if (!frames || frames.Length() == 0 || !frames[0])
        return id;
    // "... (at file:line)\n": the file may hold colons itself, the line is after the last one.
    std::string line = ferrox::ToUtf8(frames[0].Get());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const std::size_t at = line.rfind(" (at ");
    if (at == std::string::npos || line.empty() || line.back() != ')')
        return id;
    // Skips the five characters of " (at " and drops the closing bracket: for "A.B (at f:1)", at
    // is 3 and the size is 12, so this takes 3 characters from index 8, "f:1".
    const std::string where = line.substr(at + 5, line.size() - at - 6);
    const std::size_t colon = where.rfind(':');
    if (colon == std::string::npos)
        return id;
    std::int32_t number = 0;
    const char* first = where.data() + colon + 1;
    const char* last = where.data() + where.size();
    if (std::from_chars(first, last, number).ptr != last)
        number = 0;
    id.fileName = where.substr(0, colon);
    id.lineNumber = number;
    return id;
}

ferrox::StringRef DiagnosticsHandlers::GetMessageText(ferrox::StringRef message,
                                                      ferrox::ArrayRef<ferrox::StringRef> frames) {
    std::string text = message ? ferrox::ToUtf8(message.Get()) : std::string();
    if (!text.empty())
        text += "\n\n";
    // No separator is added, since the frames bring their own line ends; null frames are skipped.
    for (std::int32_t i = 0; frames && i < frames.Length(); ++i)
        if (frames[i])
            text += "-" + ferrox::ToUtf8(frames[i].Get());
    return ferrox::NewString(text);
}

bool DiagnosticsHandlers::FilterAssertion(ferrox::StringRef message,
                                          ferrox::ArrayRef<ferrox::StringRef> frames) {
    const AssertionIdentifier id = IdentifierOf(frames);
    {
        // The lock covers just the lookup, so other asserting threads aren't held up by it while
        // the alert waits for an answer.
        Ignored& ignored = IgnoredAssertions();
        std::lock_guard lock(ignored.mutex);
        if (ignored.set.count(id))
            return false;
    }
    const std::string text = ferrox::ToUtf8(GetMessageText(message, frames).Get());
    std::vector<std::string> buttons{"Break", "Ignore"};
    if (!id.fileName.empty())
        buttons.push_back("Ignore always");
    // The answer is an index into buttons: 0 is Break, 1 Ignore, 2 Ignore always.
    const int answer = NativeMessage::ShowAlertSync("Assertion!", text, buttons);
    if (answer == 0)
        return true;
    // The name is tested again because 2 may come back without that button being offered; storing
    // an empty name would silence other places that have no file.
    if (answer == 2 && !id.fileName.empty()) {
        Ignored& ignored = IgnoredAssertions();
        std::lock_guard lock(ignored.mutex);
        ignored.set.insert(id);
    }
    return false;
}

void DiagnosticsHandlers::FailAssertion() {
    Diagnostics::Internal::NativeAPI::Vorn_Diagnostics_Abort();
}

void DiagnosticsHandlers::ResetForTests() {
    Ignored& ignored = IgnoredAssertions();
    std::lock_guard lock(ignored.mutex);
    ignored.set.clear();
}

void RegisterDiagnosticsHandlersClasses(ferrox::Image& image) {
    ferrox::RegisterClass<DiagnosticsHandlers>(image, "Diagnostics");
}

} // namespace Vorn::Tarnwick::DiagnosticsHooks
