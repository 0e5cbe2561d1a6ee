// The output side of logging: the handler base, the console handler, the file handler, the
// text formatter, the name filter and the hex dump of byte arrays.
#pragma once

#include "Foundation/Logging/Filterer.h"
#include "Foundation/Logging/LogRecord.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace Vorn::Diagnostics {

class HandlerBase : public IHandler {
public:
    void Handle(const LogRecord& record) override;
    void SetLevel(std::int32_t level) override { m_Level.store(level, std::memory_order_relaxed); }
    std::int32_t GetLevel() const override { return m_Level.load(std::memory_order_relaxed); }
    void AddFilter(std::shared_ptr<IFilter> f) override { m_Filters.AddFilter(std::move(f)); }
    void RemoveFilter(const std::shared_ptr<IFilter>& f) override { m_Filters.RemoveFilter(f); }
    std::int32_t GetFilterCount() const override { return m_Filters.Count(); }
    std::shared_ptr<IFilter> GetFilter(std::int32_t i) const override {
        return m_Filters.GetFilter(i);
    }
    void SetFormatter(std::shared_ptr<IFormatter> formatter) override;
    void Close() override {}
    bool Filter(const LogRecord& record) const { return m_Filters.Filter(record); }
    // The handler's formatter, or the library's default one.
    std::shared_ptr<IFormatter> ResolveFormatter();
    std::string Format(const LogRecord& record);

private:
    std::atomic<std::int32_t> m_Level{0};
    Filterer m_Filters;
    std::mutex m_FormatterMutex;
    std::shared_ptr<IFormatter> m_Formatter;
};

// Standard output on the device; the engine's debug log elsewhere, under the re-entry guard.
class DebugLogHandler : public HandlerBase {
public:
    void Emit(const LogRecord& record) override;
};

// Writes one line per record, UTF-8 without BOM, flushed at once, under its lock. When
// maxBytes is above 0 and the file has grown past it, the file is moved to backupPath and
// started again, so a long run never fills the disk; when the file cannot be made again, records
// are lost quietly and the next rotation retries.
class FileHandler : public HandlerBase {
public:
    enum class Mode { Append, Truncate };
    // Raises System.IO.IOException when the file cannot be opened.
    FileHandler(const std::string& path, Mode mode, std::int64_t maxBytes = 0,
                std::string backupPath = {});
    ~FileHandler() override;
    void Emit(const LogRecord& record) override;
    void Close() override;
    void Dispose() { Close(); }
    bool GetAutoFlush() const;
    void SetAutoFlush(bool value);

private:
    void RotateLocked();

    mutable std::mutex m_Mutex;
    std::FILE* m_Stream = nullptr;
    bool m_Disposed = false;
    bool m_AutoFlush = true;
    std::string m_Path;
    std::string m_BackupPath;
    std::int64_t m_MaxBytes = 0;
    std::int64_t m_Written = 0;
};

class SimpleFormatter : public IFormatter {
public:
    std::string Format(const LogRecord& record) override;
    std::string GetMessageFormat() const;
    void SetMessageFormat(std::string format);
    // The record's message: byte arrays become hex dumps; no arguments leave the format as is.
    static std::string FormatMessage(std::string_view format, const FormatArgs& args);

private:
    mutable std::mutex m_Mutex;
    std::string m_MessageFormat = "{1}:{2}:{0}";
};

class NameFilter : public IFilter {
public:
    explicit NameFilter(std::vector<std::string> names) : m_Filters(std::move(names)) {}
    bool Filter(const LogRecord& record) override;

private:
    const std::vector<std::string> m_Filters;
};

class HexPPrinter {
public:
    static constexpr int HexLineLength = 16;
    static constexpr const char* HexBlockSeparator = "  ";
    static std::string ByteArrayToString(const Plexa::ByteArray& bytes);
};

} // namespace Vorn::Diagnostics
