#include "Testing/LogCapture.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <mutex>

namespace {

std::recursive_mutex g_Mutex;
EngineLogCapture* g_Active = nullptr;
std::vector<CapturedLog> g_Logs;
std::vector<CapturedConsoleLine> g_Console;

void CaptureReport(const std::string& message, std::string&, std::string&, int32_t, std::string&,
                   int32_t&, int32_t mode, int32_t instanceID) {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    CapturedLog entry{message, mode, instanceID};
    g_Logs.push_back(entry);
    if (g_Active != nullptr && g_Active->onLog)
        g_Active->onLog(entry);
}

int CaptureConsole(int level, const char* format, va_list args) {
    CapturedConsoleLine line{level, VFormatString(format, args)};
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    g_Console.push_back(line);
    if (g_Active != nullptr && g_Active->onConsole)
        g_Active->onConsole(line);
    return 0; // the text stops here
}

} // namespace

EngineLogCapture::EngineLogCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    g_Active = this;
    g_Logs.clear();
    g_Console.clear();
    SetLogPreFilterCallback(&CaptureReport);
    SetConsoleCallback(&CaptureConsole);
}

EngineLogCapture::~EngineLogCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    if (g_Active != this)
        return;
    SetLogPreFilterCallback(nullptr);
    SetConsoleCallback(nullptr);
    g_Active = nullptr;
}

std::vector<CapturedLog> EngineLogCapture::Logs() const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return g_Logs;
}

std::vector<CapturedConsoleLine> EngineLogCapture::Console() const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return g_Console;
}

int EngineLogCapture::Count(const std::string& fragment) const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return static_cast<int>(std::count_if(g_Logs.begin(), g_Logs.end(), [&](const CapturedLog& l) {
        return l.message.find(fragment) != std::string::npos;
    }));
}

int EngineLogCapture::CountExact(const std::string& text) const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return static_cast<int>(std::count_if(g_Logs.begin(), g_Logs.end(),
                                          [&](const CapturedLog& l) { return l.message == text; }));
}

void EngineLogCapture::Clear() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    g_Logs.clear();
    g_Console.clear();
}
