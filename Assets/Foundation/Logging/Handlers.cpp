/*
 * Turns log records into text and sends them to the engine's console or to a size-capped file. A
 * record enters through Handle, which tests level and filters and then calls the concrete
 * handler's Emit. Emit gets its text from the handler's own formatter or, failing that, from the
 * shared default one. A file handler keeps its stream, flags and byte count under one lock, and
 * refuses records once closed.
 */
#include "Foundation/Logging/Handlers.h"

#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Logging/Logging.h"
#include "Foundation/Plexa/CompositeFormat.h"
#include "ferrox/corlib/System/Exceptions.h"

#include <filesystem>
#include <system_error>

namespace Vorn::Diagnostics {

// The level is compared first, so a record below it never reaches the filters. With the handler at
// 30, a record at 20 stops here and one at 30 goes on.
void HandlerBase::Handle(const LogRecord& record) {
    if (record.Level < GetLevel() || !Filter(record))
        return;
    Emit(record);
}

void HandlerBase::SetFormatter(std::shared_ptr<IFormatter> formatter) {
    std::lock_guard lock(m_FormatterMutex);
    m_Formatter = std::move(formatter);
}

// The default is looked up only after the formatter lock is released, because that lookup takes
// the lock of the logging state. The returned pointer keeps the formatter alive even if
// SetFormatter replaces it meanwhile.
std::shared_ptr<IFormatter> HandlerBase::ResolveFormatter() {
    std::shared_ptr<IFormatter> formatter;
    {
        std::lock_guard lock(m_FormatterMutex);
        formatter = m_Formatter;
    }
    if (!formatter)
        formatter = Logging::GetDefaultFormatter();
    return formatter;
}

std::string HandlerBase::Format(const LogRecord& record) {
    return ResolveFormatter()->Format(record);
}

void DebugLogHandler::Emit(const LogRecord& record) {
    const std::string text = Format(record);
    EngineLog& engine = GetEngineLog();
    if (engine.platform() == kPlatformIPhonePlayer) {
        // This branch bypasses the engine log, so it needs no re-entry guard.
        std::fputs((text + "\n").c_str(), stdout);
        return;
    }
    // Levels fall into bands, so custom ones work too: 20 gives Log, 35 gives Warning, 40 and 50
    // give Error.
    const LogType type = record.Level < WARN    ? LogType::Log
                         : record.Level < ERROR ? LogType::Warning
                                                : LogType::Error;
    // Without the guard, the captured engine log would feed this text back into the logger tree
    // and bring it here again.
    OndraLogLogger::Lock();
    try {
        engine.debugLog(type, text + "\n", record.Context);
    } catch (...) {
        // An exception must release the guard too, or captured engine messages would stay muted
        // afterwards.
        OndraLogLogger::Unlock();
        throw;
    }
    OndraLogLogger::Unlock();
}

FileHandler::FileHandler(const std::string& path, Mode mode, std::int64_t maxBytes,
                         std::string backupPath)
    : m_Path(path), m_BackupPath(std::move(backupPath)), m_MaxBytes(maxBytes) {
    m_Stream = std::fopen(path.c_str(), mode == Mode::Append ? "ab" : "wb");
    if (!m_Stream)
        ferrox::Throw<System::IO::IOException>("Could not open the log file \"" + path + "\".");
    if (mode == Mode::Append) {
        std::error_code ec;
        // Counting starts from what the file already holds: with a cap of 1000 and 900 bytes
        // present, 100 new bytes bring on a rotation. If the size cannot be read, counting starts
        // at 0.
        const auto size = std::filesystem::file_size(path, ec);
        m_Written = ec ? 0 : static_cast<std::int64_t>(size);
    }
}

FileHandler::~FileHandler() {
    Close();
}

void FileHandler::Emit(const LogRecord& record) {
    // The default formatter lives in the logging state, whose lock tear-down holds while it
    // closes this handler: resolve it before taking this handler's lock, never under it.
    const std::shared_ptr<IFormatter> formatter = ResolveFormatter();
    std::lock_guard lock(m_Mutex);
    // Tested under the lock, so no other thread can close the stream between this test and the
    // write.
    if (m_Disposed)
        ferrox::Throw<System::ObjectDisposedException>(
            "Cannot access a disposed object.\nObject name: 'FileHandler'.");
    const std::string line = formatter->Format(record) + "\n";
    // A failed write loses the record; it never reaches the caller. Without a file (its
    // reopening failed at the last rotation) the lost lines still count towards the cap, so
    // the next rotation tries to open it again.
    if (!m_Stream) {
        m_Written += static_cast<std::int64_t>(line.size());
    } else {
        if (std::fwrite(line.data(), 1, line.size(), m_Stream) == line.size())
            m_Written += static_cast<std::int64_t>(line.size());
        if (m_AutoFlush)
            std::fflush(m_Stream);
    }
    // Tested after the write, so a line is never split between two files and the one that crosses
    // the cap stays whole. A cap of 0 or less turns rotation off.
    if (m_MaxBytes > 0 && m_Written >= m_MaxBytes)
        RotateLocked();
}

// The caller must hold m_Mutex. The stream is closed before the move because some platforms refuse
// to rename an open file.
void FileHandler::RotateLocked() {
    if (m_Stream)
        std::fclose(m_Stream);
    m_Stream = nullptr;
    if (!m_BackupPath.empty()) {
        std::error_code ec;
        // The error code keeps a failed move from throwing out of a log call.
        std::filesystem::rename(m_Path, m_BackupPath, ec);
    }
    // When the file cannot be made again the handler stays open without one: records are lost
    // quietly until the next rotation succeeds.
    m_Stream = std::fopen(m_Path.c_str(), "wb");
    m_Written = 0;
}

// Tear-down and the destructor both come through here, so a second call must find nothing left to
// close.
void FileHandler::Close() {
    std::lock_guard lock(m_Mutex);
    if (m_Disposed && !m_Stream)
        return;
    if (m_Stream)
        std::fclose(m_Stream);
    m_Stream = nullptr;
    m_Disposed = true;
}

bool FileHandler::GetAutoFlush() const {
    std::lock_guard lock(m_Mutex);
    if (m_Disposed)
        ferrox::Throw<System::ObjectDisposedException>("Cannot access a disposed object.");
    return m_AutoFlush;
}

void FileHandler::SetAutoFlush(bool value) {
    std::lock_guard lock(m_Mutex);
    if (m_Disposed)
        ferrox::Throw<System::ObjectDisposedException>("Cannot access a disposed object.");
    m_AutoFlush = value;
}

std::string SimpleFormatter::GetMessageFormat() const {
    std::lock_guard lock(m_Mutex);
    return m_MessageFormat;
}

void SimpleFormatter::SetMessageFormat(std::string format) {
    std::lock_guard lock(m_Mutex);
    m_MessageFormat = std::move(format);
}

// With no arguments the text is not parsed, so braces in it need no escaping. The argument list is
// copied only when it holds a byte array.
std::string SimpleFormatter::FormatMessage(std::string_view format, const FormatArgs& args) {
    if (args.empty())
        return std::string(format);
    for (const FormatArg& a : args) {
        if (!a.IsByteArray())
            continue;
        FormatArgs copy;
        copy.reserve(args.size());
        for (const FormatArg& b : args)
            copy.push_back(b.IsByteArray() ? FormatArg(HexPPrinter::ByteArrayToString(
                                                 std::get<Plexa::ByteArray>(b.Get())))
                                           : b);
        return Plexa::CompositeFormat(format, copy);
    }
    return Plexa::CompositeFormat(format, args);
}

// Formats in two steps: first the message, then the line pattern around it. With the default
// pattern, "low" logged at WARN by "App" becomes "WARN:App:low".
std::string SimpleFormatter::Format(const LogRecord& record) {
    static const FormatArgs kNone;
    const std::string message = FormatMessage(record.Format, record.Args ? *record.Args : kNone);
    const std::string name = record.Name.empty() ? "root" : std::string(record.Name);
    return Plexa::CompositeFormat(GetMessageFormat(),
                                  {message, Logging::GetLevelName(record.Level), name});
}

// An entry matches its own logger and everything below it: "App.Net" passes "App.Net" and
// "App.Net.Http" but not "App.Network". An empty entry passes every record, an empty list none.
bool NameFilter::Filter(const LogRecord& record) {
    for (const std::string& name : m_Filters) {
        if (name.empty())
            return true;
        if (record.Name.starts_with(name) &&
            (record.Name.size() == name.size() || record.Name[name.size()] == '.'))
            return true;
    }
    return false;
}

// Each row shows up to 16 bytes as hex and then as characters, with a wider gap after the eighth.
// Rows are joined by line breaks without a trailing one, and no bytes give an empty string.
std::string HexPPrinter::ByteArrayToString(const Plexa::ByteArray& bytes) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t line = 0; line < bytes.size(); line += HexLineLength) {
        if (line)
            out += '\n';
        std::string hex, chars;
        for (int i = 0; i < HexLineLength; ++i) {
            if (i == 8)
                hex += HexBlockSeparator;
            else if (i)
                hex += ' ';
            const std::size_t at = line + static_cast<std::size_t>(i);
            if (at < bytes.size()) {
                const std::uint8_t b = bytes[at];
                hex += kDigits[b >> 4];
                hex += kDigits[b & 15];
                // Bytes outside printable ASCII show as a dot: 0x41 0x0A reads "A.".
                chars += b >= 32 && b <= 126 ? static_cast<char>(b) : '.';
            } else {
                // A short last row is padded so that its character column lines up with the rows
                // above.
                hex += "  ";
                chars += ' ';
            }
        }
        out += hex + HexBlockSeparator + chars;
    }
    return out;
}

} // namespace Vorn::Diagnostics
