// Vorn.ClientKit.Orders: the order loggers. An order collects its human-readable log lines in a
// ServerOrderLogger (printf-like patterns: "%d", "%f" and "%s" become {0}, {1}, ... in order of
// appearance); the game server sends them back in the order's response and the client appends
// them to the server-response log. Rules handed the container's IOrderLogger on the client get
// ClientOrderLogger, which drops everything.
#pragma once

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdio>
#include <string>

namespace Vorn::ClientKit::Orders {

using LogArgs = ferrox::ArrayRef<ferrox::Ref<System::Object>>;
using LogEntryList = Plexa::Collections::Generic::LinqList<ferrox::StringRef>;

class IOrderLogger {
    FERROX_INTERFACE(IOrderLogger)
public:
    virtual ~IOrderLogger() = default;
    virtual void AddLogEntry(ferrox::StringRef pattern, LogArgs args) = 0;

    // AddLogEntry with the values boxed into the argument array.
    template <class... A> void Log(const char* pattern, const A&... values) {
        LogArgs args = LogArgs::New(static_cast<std::int32_t>(sizeof...(A)));
        std::int32_t i = 0;
        ((args[i++] = ferrox::corlib::ToObject(values)), ...);
        AddLogEntry(ferrox::NewString(pattern), args);
    }
};

class ClientOrderLogger final : public System::Object, public IOrderLogger {
    FERROX_CLASS(ClientOrderLogger, System::Object)
public:
    ClientOrderLogger() = default;
    void AddLogEntry(ferrox::StringRef, LogArgs) override {}
};

#define VORN_SERVERORDERLOGGER_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::ClientKit::Orders::LogEntryList>, _logEntries, ferrox::kFieldPrivate)

class ServerOrderLogger final : public System::Object, public IOrderLogger {
    FERROX_CLASS(ServerOrderLogger, System::Object)
public:
    VORN_SERVERORDERLOGGER_FIELDS(FERROX_DECLARE_FIELD)
    ServerOrderLogger() = default;
    void Ctor();
    static ferrox::Ref<ServerOrderLogger> New();

    // Converts the pattern, formats it with the arguments and appends the line. A converted
    // pattern that cannot be formatted (other braces, more placeholders than arguments) is
    // appended as it was given, followed by the arguments' texts, rather than failing the rule.
    void AddLogEntry(ferrox::StringRef pattern, LogArgs args) override;
    // The entries list itself: later entries appear in it.
    ferrox::Ref<LogEntryList> GetLogEntries() { return _logEntries; }

    // "%d", "%f" and "%s" replaced by numbered placeholders in order of appearance.
    static std::string ConvertPattern(std::string pattern);
};

class IFileOrderReponseLogger {
    FERROX_INTERFACE(IFileOrderReponseLogger)
public:
    virtual ~IFileOrderReponseLogger() = default;
    virtual void WriteLogEntries(ferrox::Ref<LogEntryList> logEntries) = 0;
    virtual void WriteLogEntry(ferrox::StringRef entry) = 0;
};

// A text file of log lines (UTF-8, "\n" line ends), flushed after each write. When the file
// cannot be opened, an exception report goes to the engine log and every write is ignored.
// Neither file may grow without bound: an appended file that is over the cap when it is opened
// is moved aside to "<file>.bak" and started afresh, and during the run a file stops at the cap
// with one line saying so. Write failures after opening raise System.IO.IOException.
class FileOrderReponseLogger final : public System::Object, public IFileOrderReponseLogger {
    FERROX_CLASS(FileOrderReponseLogger, System::Object)
public:
    static constexpr std::int64_t kDefaultMaxBytes = 4 * 1024 * 1024;

    FileOrderReponseLogger() = default;
    ~FileOrderReponseLogger() override;
    static ferrox::Ref<FileOrderReponseLogger> New(const std::string& filename, bool append = false,
                                                   std::int64_t maxBytes = kDefaultMaxBytes);

    // Nothing for no writer or an empty list; else one empty line, each entry, one flush.
    void WriteLogEntries(ferrox::Ref<LogEntryList> logEntries) override;
    void WriteLogEntry(ferrox::StringRef entry) override;
    bool IsOpen() const { return m_Writer != nullptr; }

private:
    void Open(const std::string& filename, bool append);
    void WriteLine(const std::string& line);
    void Flush();

    std::FILE* m_Writer = nullptr; // the open text writer, or none
    std::string m_Filename;
    std::int64_t m_Written = 0;
    std::int64_t m_MaxBytes = kDefaultMaxBytes;
    bool m_Capped = false;
};

} // namespace Vorn::ClientKit::Orders
