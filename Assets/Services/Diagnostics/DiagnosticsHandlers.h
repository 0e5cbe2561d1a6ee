// Diagnostics.DiagnosticsHandlers: the game's hooks into the assertion facility, which finds
// this class and its FilterAssertion and FailAssertion by name. A failed assertion shows a
// native alert with the message and the call stack: "Break" stops the process, "Ignore"
// continues, "Ignore always" (offered when the stack names a file) silences that file and line
// for the rest of the run.
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::DiagnosticsHooks {

class DiagnosticsHandlers final : public System::Object {
    FERROX_CLASS(DiagnosticsHandlers, System::Object)
public:
    // Where an assertion is: the file and line of its stack's first frame ("" and 0 without a
    // frame; "" when the frame names no file).
    struct AssertionIdentifier {
        std::string fileName;
        std::int32_t lineNumber = 0;
        bool operator==(const AssertionIdentifier& other) const = default;
        std::size_t Hash() const;
    };

    DiagnosticsHandlers() = default;

    // frames: the stack's lines as the facility hands them, innermost first, each
    // "Type.Method (at file:line)\n". True: the process must stop here.
    static bool FilterAssertion(ferrox::StringRef message,
                                ferrox::ArrayRef<ferrox::StringRef> frames);
    static ferrox::StringRef GetMessageText(ferrox::StringRef message,
                                            ferrox::ArrayRef<ferrox::StringRef> frames);
    // Ends the process at once through the platform's abort.
    [[noreturn]] static void FailAssertion();

    static AssertionIdentifier IdentifierOf(ferrox::ArrayRef<ferrox::StringRef> frames);
    // Forgets the assertions ignored always (tests).
    static void ResetForTests();
};

// Into the game's image, as "Diagnostics.DiagnosticsHandlers".
void RegisterDiagnosticsHandlersClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::DiagnosticsHooks
