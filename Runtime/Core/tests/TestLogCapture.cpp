/*
 * Collects script log reports and console text in file-wide buffers while a LogCapture exists. The
 * constructor empties the buffers before it installs the two callbacks, the callbacks append under
 * one mutex, and the destructor uninstalls them. Instances share the buffers, so constructing a
 * second one discards what the first had collected.
 */
#include "TestLogCapture.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex s_Mutex;
std::vector<CapturedReport> s_Reports;
std::string s_Console;

void CaptureReport(const char* message, const char* stackTrace, int32_t logType) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Reports.push_back(CapturedReport{message, stackTrace, logType});
}

int CaptureConsole(int, const char* format, va_list args) {
    // vsnprintf cuts longer output to 39999 characters and a terminator, so a single huge print is
    // kept in part.
    char buffer[40000];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Console += buffer;
    return 0; // the text stops here
}
} // namespace

LogCapture::LogCapture() {
    Clear();
    SetScriptLogCallback(&CaptureReport, true);
    SetConsoleCallback(&CaptureConsole);
}

LogCapture::~LogCapture() {
    SetScriptLogCallback(nullptr, false);
    SetConsoleCallback(nullptr);
}

const std::vector<CapturedReport>& LogCapture::Reports() const {
    return s_Reports;
}
const std::string& LogCapture::Console() const {
    return s_Console;
}

bool LogCapture::AnyReportContains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(s_Mutex);
    for (const CapturedReport& report : s_Reports)
        if (report.message.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_Reports.clear();
    s_Console.clear();
}
