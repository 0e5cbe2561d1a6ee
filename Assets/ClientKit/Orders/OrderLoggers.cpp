/*
 * Turns order log patterns into text lines held in memory and writes such lines to a size-limited
 * file. ServerOrderLogger formats each entry as it is added and keeps it in a list;
 * FileOrderReponseLogger writes whole lists or single entries to its file. New must set the size
 * limit before Open, which uses it to decide whether an old file is moved aside. WriteLine and
 * Flush expect an open writer, so the public write methods check for one first.
 */
#include "ClientKit/Orders/OrderLoggers.h"

#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Vorn::ClientKit::Orders {

FERROX_DESCRIBE(IOrderLogger) {}
FERROX_DESCRIBE(ClientOrderLogger) {
    builder.AddInterface(ferrox::ClassOf<IOrderLogger>());
}
FERROX_DESCRIBE(ServerOrderLogger) {
    builder.AddInterface(ferrox::ClassOf<IOrderLogger>());
    VORN_SERVERORDERLOGGER_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&ServerOrderLogger::Ctor>();
}
FERROX_DESCRIBE(IFileOrderReponseLogger) {}
FERROX_DESCRIBE(FileOrderReponseLogger) {
    builder.AddInterface(ferrox::ClassOf<IFileOrderReponseLogger>());
}

void ServerOrderLogger::Ctor() {
    _logEntries = LogEntryList::New();
}

ferrox::Ref<ServerOrderLogger> ServerOrderLogger::New() {
    ferrox::Ref<ServerOrderLogger> logger = ferrox::New<ServerOrderLogger>();
    logger->Ctor();
    return logger;
}

// "%s got %d" becomes "{0} got {1}". Only the bare two-character markers match, so "%5d" stays as
// written.
std::string ServerOrderLogger::ConvertPattern(std::string pattern) {
    static constexpr const char* kMarkers[] = {"%d", "%f", "%s"};
    for (int counter = 0;; ++counter) {
        // npos is the largest size_t, so min passes over absent markers and finds the leftmost
        // one, whatever the order of kMarkers.
        std::size_t first = std::string::npos;
        for (const char* marker : kMarkers)
            first = std::min(first, pattern.find(marker));
        if (first == std::string::npos)
            return pattern;
        pattern.replace(first, 2, "{" + std::to_string(counter) + "}");
    }
}

void ServerOrderLogger::AddLogEntry(ferrox::StringRef pattern, LogArgs args) {
    const std::string given = pattern ? pattern->ToUtf8() : std::string();
    Plexa::FormatArgs values;
    if (args)
        for (const ferrox::Ref<System::Object>& arg : args)
            values.emplace_back(arg);
    std::string line;
    try {
        line = Plexa::CompositeFormat(ConvertPattern(given), values);
    } catch (const ferrox::ScriptException&) {
        // With one argument, 7, the pattern "%d of %d" fails on its second placeholder and is kept
        // as "%d of %d | 7".
        line = given;
        for (std::size_t i = 0; i < values.size(); ++i)
            line += (i == 0 ? " | " : ", ") + Plexa::ArgumentText(values[i]);
    }
    _logEntries->Add(ferrox::NewString(line));
}

// FileOrderReponseLogger

ferrox::Ref<FileOrderReponseLogger>
FileOrderReponseLogger::New(const std::string& filename, bool append, std::int64_t maxBytes) {
    ferrox::Ref<FileOrderReponseLogger> logger = ferrox::New<FileOrderReponseLogger>();
    logger->m_MaxBytes = maxBytes;
    logger->Open(filename, append);
    return logger;
}

FileOrderReponseLogger::~FileOrderReponseLogger() {
    if (m_Writer)
        std::fclose(m_Writer);
}

void FileOrderReponseLogger::Open(const std::string& filename, bool append) {
    m_Filename = filename;
    namespace fs = std::filesystem;
    std::error_code error;
    if (append) {
        // A missing file only sets the error and skips the move; a file exactly at the cap is
        // kept.
        const auto size = fs::file_size(filename, error);
        if (!error && static_cast<std::int64_t>(size) > m_MaxBytes) {
            // If the rename fails, the old file is deleted instead, so that its size does not use
            // up the new run's limit.
            fs::rename(filename, filename + ".bak", error);
            if (error)
                fs::remove(filename, error);
        }
    }
    m_Writer = std::fopen(filename.c_str(), append ? "ab" : "wb");
    if (!m_Writer) {
        Diagnostics::GetEngineLog().debugLog(Diagnostics::LogType::Exception,
                                             "IOException: Could not open the log file \"" +
                                                 filename + "\": " + std::strerror(errno),
                                             nullptr);
        return;
    }
    if (append) {
        // Measured after any move, so the count starts at 0 for a fresh file and at the old size
        // otherwise.
        const auto size = fs::file_size(filename, error);
        m_Written = error ? 0 : static_cast<std::int64_t>(size);
    }
}

void FileOrderReponseLogger::WriteLine(const std::string& line) {
    if (m_Capped)
        return;
    const std::int64_t bytes = static_cast<std::int64_t>(line.size()) + 1;
    std::string text = line + "\n";
    // With a cap of 10 and 4 bytes written, "abcde" takes 6 and still fits. One more line, even an
    // empty one, brings the note instead and sets m_Capped, which drops the rest.
    if (m_Written + bytes > m_MaxBytes) {
        m_Capped = true;
        text = "-- log file reached its limit of " + std::to_string(m_MaxBytes) +
               " bytes; later entries are not written --\n";
    }
    if (std::fwrite(text.data(), 1, text.size(), m_Writer) != text.size())
        ferrox::Throw<System::IO::IOException>("Could not write to the log file \"" + m_Filename +
                                               "\".");
    m_Written += static_cast<std::int64_t>(text.size());
}

void FileOrderReponseLogger::Flush() {
    // Buffered text may leave the process only here, so a full disk can show up at this call
    // rather than in fwrite.
    if (std::fflush(m_Writer) != 0)
        ferrox::Throw<System::IO::IOException>("Could not write to the log file \"" + m_Filename +
                                               "\".");
}

void FileOrderReponseLogger::WriteLogEntry(ferrox::StringRef entry) {
    if (!m_Writer)
        return;
    WriteLine(entry ? entry->ToUtf8() : std::string());
    Flush();
}

void FileOrderReponseLogger::WriteLogEntries(ferrox::Ref<LogEntryList> logEntries) {
    if (!m_Writer || !logEntries || logEntries->Count() == 0)
        return;
    WriteLine("");
    for (std::int32_t i = 0; i < logEntries->Count(); ++i) {
        // A null entry still takes a line, an empty one, so the lines keep the positions they have
        // in the list.
        const ferrox::StringRef& entry = (*logEntries)[i];
        WriteLine(entry ? entry->ToUtf8() : std::string());
    }
    Flush();
}

} // namespace Vorn::ClientKit::Orders
