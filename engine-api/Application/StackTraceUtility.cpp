/*
 * Builds readable stack traces for scripts and tidies existing ones. CaptureFrames copies the run
 * time's shadow stack, ExtractFormattedStackTrace turns the copies into text, and the exception
 * methods join that text with the traces stored in a chain of exceptions. PostprocessStacktrace
 * works on finished text alone, dropping or rewriting it line by line. The formatting and the
 * postprocessing share projectFolder, which SetProjectFolder should set first if paths are to be
 * shortened.
 */
#include "engine-api/Application/StackTraceUtility.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Threads.h"

#include <sstream>
#include <string_view>

namespace OndraEngine {

namespace {
namespace StackTraceCalls {

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares as unequal
    // instead of failing.
    return text.substr(0, prefix.size()) == prefix;
}

bool IsSystemType(std::string_view name) {
    // The dot at the end of each prefix matters: "OndraEngine.Debug:Log" matches,
    // "OndraEngineTools.Menu" does not.
    return StartsWith(name, "OndraEditor.") || StartsWith(name, "OndraEngine.") ||
           StartsWith(name, "System.") || StartsWith(name, "OndraScript.Lang.") ||
           StartsWith(name, "Boo.Lang.");
}

// Blanks as the class library's Trim removes them.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text is found at every position, and with an empty replacement the loop
    // would never move on. This happens when no project folder is set.
    if (from.empty())
        return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the search text is not
        // replaced again.
        at += to.size();
    }
}

std::string ParameterTypeName(const ferrox::Type& type) {
    // For an array this is the class of the elements, so an array of String gives "String" and
    // then "[]".
    const ferrox::Class* cls = type.GetClassOrElementClass();
    std::string name = cls != nullptr ? cls->name : std::string("?");
    if (type.code == ferrox::TypeCode::SzArray)
        name += "[]";
    return name;
}

std::string Utf8(const ferrox::StringRef& text) {
    return text == nullptr ? std::string() : ferrox::ToUtf8(text.Get());
}

// The part of the trace for one exception: "Type" or "Type: message".
std::string Describe(System::Exception* exception) {
    std::string description = exception->GetClass()->name;
    const std::string message = Utf8(exception->get_Message());
    // A message of blanks alone counts as none; any other is added untrimmed.
    if (!Trim(message).empty())
        description += ": " + message;
    return description;
}

} // namespace StackTraceCalls
} // namespace

void StackTraceUtility::SetProjectFolder(System::String* folder) {
    // The folder is removed from paths exactly as given: with "/proj" the path "/proj/A.cs"
    // becomes "/A.cs", with "/proj/" it becomes "A.cs".
    projectFolder = ferrox::StringRef(folder);
}

std::vector<StackTraceFrame> StackTraceUtility::CaptureFrames(int skipFrames) {
    const ferrox::ShadowStack& stack = ferrox::t_shadowStack;
    // The depth can exceed the number of frames the array holds, so it is capped before it is used
    // as an index.
    const int kept =
        stack.depth < ferrox::kShadowStackCapacity ? stack.depth : ferrox::kShadowStackCapacity;
    std::vector<StackTraceFrame> frames;
    // The newest frame is stored last, so walking backwards lists the innermost call first, and
    // skipFrames drops frames from that end.
    for (int i = kept - 1; i >= 0; --i) {
        if (skipFrames > 0) {
            --skipFrames;
            continue;
        }
        const ferrox::StackFrame& frame = stack.frames[i];
        StackTraceFrame out;
        out.method = frame.method;
        // A null name becomes an empty string, which the formatter can test.
        out.function = frame.function != nullptr ? frame.function : "";
        out.file = frame.file != nullptr ? frame.file : "";
        out.line = frame.line;
        frames.push_back(std::move(out));
    }
    return frames;
}

ferrox::StringRef StackTraceUtility::ExtractStackTrace() {
    // Called through the run time, the innermost frame is this method's own: skip it.
    const ferrox::ShadowStack& stack = ferrox::t_shadowStack;
    int skip = 0;
    // The bounds make sure the top frame lies inside the array before it is read.
    if (stack.depth > 0 && stack.depth <= ferrox::kShadowStackCapacity) {
        const ferrox::Method* top = stack.frames[stack.depth - 1].method;
        if (top != nullptr && top->name == "ExtractStackTrace" &&
            top->parent == ferrox::ClassOf<StackTraceUtility>())
            skip = 1;
    }
    return ferrox::NewString(ExtractFormattedStackTrace(CaptureFrames(skip)));
}

std::string
StackTraceUtility::ExtractFormattedStackTrace(const std::vector<StackTraceFrame>& frames) {
    using namespace StackTraceCalls;
    const std::string folder = Utf8(projectFolder);
    std::string text;
    text.reserve(255);
    for (const StackTraceFrame& frame : frames) {
        bool engineDebug = false;
        if (frame.method != nullptr) {
            const ferrox::Class* type = frame.method->parent;
            if (type == nullptr)
                continue;
            if (!type->namespaze.empty())
                text += type->namespaze + ".";
            // A method Hit of a class Player without namespace, taking an Int32 and a String
            // array, gives "Player:Hit(Int32, String[])".
            text += type->name + ":" + frame.method->name + "(";
            for (int p = 0; p < frame.method->ParamCount(); ++p) {
                if (p > 0)
                    text += ", ";
                text += ParameterTypeName(frame.method->params[static_cast<std::size_t>(p)]);
            }
            text += ")";
            // Frames of the engine's own Debug class are listed without file and line.
            engineDebug = type->name == "Debug" && type->namespaze == "OndraEngine";
        } else {
            // A frame pushed by script code names its function and carries its place.
            if (frame.function.empty())
                continue;
            text += frame.function + "()";
        }
        if (!frame.file.empty() && !engineDebug) {
            std::string file = frame.file;
            // Only a leading folder is cut here, whereas PostprocessStacktrace removes it wherever
            // it occurs in a line.
            if (!folder.empty() && StartsWith(file, folder))
                file = file.substr(folder.size());
            text += " (at " + file + ":" + std::to_string(frame.line) + ")";
        }
        text += "\n";
    }
    return text;
}

bool StackTraceUtility::IsSystemStacktraceType(System::Object* name) {
    if (name == nullptr)
        ferrox::RaiseNullReference();
    if (!ferrox::IsInstanceOf(name, ferrox::ClassOf<System::String>()))
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return StackTraceCalls::IsSystemType(ferrox::ToUtf8(static_cast<System::String*>(name)));
}

ferrox::StringRef StackTraceUtility::ExtractStringFromException(System::Object* exception) {
    ferrox::ObjectRef message;
    ferrox::ObjectRef stackTrace;
    ExtractStringFromExceptionInternal(exception, &message, &stackTrace);
    return ferrox::NewString(
        StackTraceCalls::Utf8(ferrox::StringRef(static_cast<System::String*>(message.Get()))) +
        "\n" +
        StackTraceCalls::Utf8(ferrox::StringRef(static_cast<System::String*>(stackTrace.Get()))));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptiono,
                                                           ferrox::ObjectRef* message,
                                                           ferrox::ObjectRef* stackTrace) {
    using namespace StackTraceCalls;
    if (exceptiono == nullptr)
        ferrox::RaiseArgument("ExtractStringFromExceptionInternal called with null exception");
    if (!ferrox::IsInstanceOf(exceptiono, ferrox::ClassOf<System::Exception>()))
        ferrox::RaiseArgument("ExtractStringFromExceptionInternal called with an exceptoin that "
                              "was not of type System.Exception");
    std::string description;
    std::string trace;
    for (ferrox::ExceptionRef current(static_cast<System::Exception*>(exceptiono));
         current != nullptr; current = ferrox::corlib::GetInnerException(current.Get())) {
        const std::string own = Utf8(current->get_StackTrace());
        // The loop runs from the outer exception to the innermost and puts each trace in front. An
        // outer A around B ends as B's trace, then "Rethrow as A", then A's trace.
        trace = trace.empty() ? own : own + "\n" + trace;
        // Overwritten on each pass, so the message returned describes the innermost exception.
        description = Describe(current.Get());
        if (ferrox::corlib::GetInnerException(current.Get()) != nullptr)
            trace = "Rethrow as " + description + "\n" + trace;
    }
    std::string text = trace + "\n";
    // The stack at the time of this call follows the exception traces, without its innermost
    // recorded frame.
    text += ExtractFormattedStackTrace(CaptureFrames(1));
    // Either output may be null if the caller doesn't need it.
    if (message != nullptr)
        *message = ferrox::ObjectRef(ferrox::NewString(description).Get());
    if (stackTrace != nullptr)
        *stackTrace = ferrox::ObjectRef(ferrox::NewString(text).Get());
}

ferrox::StringRef StackTraceUtility::PostprocessStacktrace(System::String* oldString,
                                                           bool stripEngineInternalInformation) {
    using namespace StackTraceCalls;
    if (oldString == nullptr)
        return ferrox::EmptyString();
    const std::string source = ferrox::ToUtf8(oldString);
    const std::string folder = Utf8(projectFolder);
    std::vector<std::string> lines;
    {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = source.find('\n', start);
            // A text that ends in a newline yields a last empty line, which the loop below skips.
            lines.push_back(Trim(std::string_view(source).substr(
                start, end == std::string::npos ? std::string::npos : end - start)));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (line.empty() || line[0] == '\n' || StartsWith(line, "in (unmanaged)"))
            continue;
        if (stripEngineInternalInformation) {
            // Stops altogether, so this line and all that follow it are left out.
            if (StartsWith(line, "OndraEditor.EditorGUIUtility:RenderGameViewCameras"))
                break;
            // Of a run of system lines only the last is kept, and it loses its place from " (at"
            // on. The final line of the text has no successor to compare with and is left as it
            // is.
            if (i + 1 < lines.size() && IsSystemType(line)) {
                if (IsSystemType(lines[i + 1]))
                    continue;
                const std::size_t at = line.find(" (at");
                if (at != std::string::npos)
                    line = line.substr(0, at);
            }
        }
        if (line.find("(wrapper managed-to-native)") != std::string::npos ||
            line.find("(wrapper delegate-invoke)") != std::string::npos ||
            line.find("at <0x00000> <unknown method>") != std::string::npos)
            continue;
        if (stripEngineInternalInformation && StartsWith(line, "[") && line.back() == ']')
            continue;
        if (StartsWith(line, "at "))
            line = line.substr(3);
        const std::size_t bracket = line.find("[0x");
        // Erasing "[0x00012]" from "Run () [0x00012] in A.cs:7" leaves two blanks before "in",
        // which the search for "  in " below depends on.
        if (bracket != std::string::npos) {
            const std::size_t close = line.find(']', bracket);
            if (close != std::string::npos)
                line.erase(bracket, close - bracket + 1);
        }
        ReplaceAll(line, "  in <filename unknown>:0", "");
        // The folder is removed before backslashes become slashes, so it has to use the same
        // separators as the incoming trace.
        ReplaceAll(line, folder, "");
        ReplaceAll(line, "\\", "/");
        const std::size_t in = line.rfind("  in ");
        // The last match is taken and its five characters replaced: "Run ()  in A.cs:7" becomes
        // "Run () (at A.cs:7)".
        if (in != std::string::npos) {
            line.replace(in, 5, " (at ");
            line += ")";
        }
        out += line + "\n";
    }
    return ferrox::NewString(out);
}

FERROX_DESCRIBE(StackTraceUtility) {
    // Records the address of the static field, so the run time and the methods above use the same
    // folder.
    builder.AddStaticField("projectFolder", &projectFolder,
                           ferrox::kFieldPrivate | ferrox::kFieldStatic);
    FERROX_METHOD(builder, SetProjectFolder, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ExtractStackTrace, ferrox::kMethodStatic);
    FERROX_METHOD(builder, IsSystemStacktraceType, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ExtractStringFromException, ferrox::kMethodStatic);
    FERROX_METHOD(builder, ExtractStringFromExceptionInternal, ferrox::kMethodStatic);
    FERROX_METHOD(builder, PostprocessStacktrace, ferrox::kMethodStatic);
}

} // namespace OndraEngine
