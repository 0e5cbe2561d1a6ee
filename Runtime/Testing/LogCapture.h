#pragma once
// Captures the engine log for tests: every log report (message, mode, instance ID) and every
// console print, instead of printing them. The newest capture is the active one; it installs
// the log's pre-filter and console callbacks for its lifetime, and at its end the capture it
// replaced is active again (or the callbacks are removed). Safe to use from worker threads.

#include <functional>
#include <string>
#include <vector>

struct CapturedLog {
    std::string message;
    int mode = 0;
    int instanceID = 0;
};

struct CapturedConsoleLine {
    int level = 0;
    std::string text;
};

class EngineLogCapture {
public:
    EngineLogCapture();
    ~EngineLogCapture();
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    std::vector<CapturedLog> Logs() const;
    std::vector<CapturedConsoleLine> Console() const;
    // Number of log reports whose message contains `fragment` / equals `text`.
    int Count(const std::string& fragment) const;
    int CountExact(const std::string& text) const;
    void Clear();

    // Also called for every report / console line as it arrives (null: none).
    std::function<void(const CapturedLog&)> onLog;
    std::function<void(const CapturedConsoleLine&)> onConsole;

private:
    friend struct EngineLogCaptureAccess;
    EngineLogCapture* m_Previous = nullptr;
    std::vector<CapturedLog> m_Logs;
    std::vector<CapturedConsoleLine> m_Console;
};
