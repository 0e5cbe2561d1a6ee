#pragma once
// printf-style formatting into a new string (results longer than 10,239 characters are cut).

#include <cstdarg>
#include <string>

std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);
