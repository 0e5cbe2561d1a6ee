/*
 * Formats through a fixed stack buffer: the variadic form packs its arguments for the va_list
 * form, which returns an empty string when vsnprintf reports an error.
 */
#include "Core/Log/FormatString.h"

#include <cstdio>

namespace {
constexpr size_t kFormatBufferSize = 10240;
}

std::string VFormatString(const char* format, va_list args) {
    char buffer[kFormatBufferSize];
    int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (written < 0)
        return std::string();
    return std::string(buffer);
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string result = VFormatString(format, args);
    va_end(args);
    return result;
}
