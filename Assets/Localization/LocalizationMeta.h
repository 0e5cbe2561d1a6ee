// Vorn.Localization's package facts and its general error type.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace Vorn::Localization {

struct LocalizationMeta {
    static constexpr const char* Version = "1.2.1.0";
    // The package's named logger.
    static constexpr const char* LoggerName = "Package.Localization";
};

// The package's general error; nothing in the package raises it today.
class LocalizationException : public std::runtime_error {
public:
    LocalizationException() : std::runtime_error("LocalizationException") {}
    explicit LocalizationException(const std::string& message) : std::runtime_error(message) {}
    // With the error that caused it.
    LocalizationException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), InnerException(std::move(inner)) {}
    std::exception_ptr InnerException;
};

} // namespace Vorn::Localization
