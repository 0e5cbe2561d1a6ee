/*
 * Formats messages and passes them to the installed sink, or to stderr without one. The sink and
 * its user pointer are plain globals set together, with no locking here.
 */
#include "Persistence/PersistenceLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {
PersistenceLogSink g_Sink = nullptr;
void* g_SinkUser = nullptr;

std::string FormatV(const char* format, va_list args) {
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves the original
    // for the second pass.
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is the terminator, which lands on the string's own trailing null.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}
} // namespace

void SetPersistenceLogSink(PersistenceLogSink sink, void* user) {
    g_Sink = sink;
    g_SinkUser = user;
}

void PersistenceLog(const char* text, int mode, int32_t instanceID) {
    if (g_Sink != nullptr) {
        g_Sink(text, mode, instanceID, g_SinkUser);
        return;
    }
    std::fprintf(stderr, "%s\n", text);
}

void PersistenceLogFormat(int mode, int32_t instanceID, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    PersistenceLog(text.c_str(), mode, instanceID);
}

void PersistencePrintConsole(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatV(format, args);
    va_end(args);
    PersistenceLog(text.c_str(), kLogModeConsole, 0);
}
