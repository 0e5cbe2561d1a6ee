/*
 * Records log reports and console lines in a chain of captures linked through m_Previous, whose
 * head, g_Active, is the one that gets them. Two static callbacks serve all captures: they look up
 * the head under the mutex, store the entry and call its listener with the lock still held.
 */
#include "Testing/LogCapture.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"

#include <algorithm>
#include <mutex>

namespace {

// Guards the active capture and every capture's lines; recursive so that a listener may
// read its capture.
std::recursive_mutex g_Mutex;
EngineLogCapture* g_Active = nullptr;

} // namespace

// A friend of the capture, so that plain callback functions can reach its private lists.
struct EngineLogCaptureAccess {
    static void Report(const std::string& message, std::string&, std::string&, int32_t,
                       std::string&, int32_t&, int32_t mode, int32_t instanceID) {
        std::lock_guard<std::recursive_mutex> lock(g_Mutex);
        if (g_Active == nullptr)
            return;
        // The listener is handed this local entry, not the stored one, so it stays valid even if
        // the listener calls Clear().
        CapturedLog entry{message, mode, instanceID};
        g_Active->m_Logs.push_back(entry);
        if (g_Active->onLog)
            g_Active->onLog(entry);
    }

    static int Console(int level, const char* format, va_list args) {
        // Formatted before locking, so the lock covers only the list and the listener.
        CapturedConsoleLine line{level, VFormatString(format, args)};
        std::lock_guard<std::recursive_mutex> lock(g_Mutex);
        if (g_Active != nullptr) {
            g_Active->m_Console.push_back(line);
            if (g_Active->onConsole)
                g_Active->onConsole(line);
        }
        return 0; // the text stops here
    }
};

EngineLogCapture::EngineLogCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    m_Previous = g_Active;
    g_Active = this;
    SetLogPreFilterCallback(&EngineLogCaptureAccess::Report);
    SetConsoleCallback(&EngineLogCaptureAccess::Console);
}

// The walk goes over the links themselves, so the head and a middle capture are unlinked alike:
// with C before B before A, ending B joins C to A and C stays active.
EngineLogCapture::~EngineLogCapture() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    // Captures end in the reverse order of their start; one that ends early is unlinked.
    for (EngineLogCapture** link = &g_Active; *link != nullptr; link = &(*link)->m_Previous)
        if (*link == this) {
            *link = m_Previous;
            break;
        }
    // Any capture still in the chain needs the callbacks, so only the last one to end removes
    // them.
    if (g_Active == nullptr) {
        SetLogPreFilterCallback(nullptr);
        SetConsoleCallback(nullptr);
    }
}

std::vector<CapturedLog> EngineLogCapture::Logs() const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    // Returns a copy, as other threads may add reports once the lock is released.
    return m_Logs;
}

std::vector<CapturedConsoleLine> EngineLogCapture::Console() const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return m_Console;
}

// Looks at log reports only, not console lines; an empty fragment matches every report.
int EngineLogCapture::Count(const std::string& fragment) const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return static_cast<int>(std::count_if(m_Logs.begin(), m_Logs.end(), [&](const CapturedLog& l) {
        return l.message.find(fragment) != std::string::npos;
    }));
}

int EngineLogCapture::CountExact(const std::string& text) const {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    return static_cast<int>(std::count_if(m_Logs.begin(), m_Logs.end(),
                                          [&](const CapturedLog& l) { return l.message == text; }));
}

void EngineLogCapture::Clear() {
    std::lock_guard<std::recursive_mutex> lock(g_Mutex);
    m_Logs.clear();
    m_Console.clear();
}
