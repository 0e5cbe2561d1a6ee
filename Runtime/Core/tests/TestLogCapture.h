#pragma once
// Captures what the engine log and the console print during a test.

#include <cstdarg>
#include <string>
#include <vector>

#include "Core/Log/LogMessage.h"

struct CapturedReport {
    std::string message;
    std::string stackTrace;
    int32_t logType;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<CapturedReport>& Reports() const;
    const std::string& Console() const;
    bool AnyReportContains(const std::string& text) const;
    void Clear();
};
