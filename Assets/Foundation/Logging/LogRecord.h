// The log record, the three small interfaces of the logging library and the level scale.
#pragma once

#include "Foundation/Plexa/FormatArg.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace System {
class Object;
}

namespace Vorn::Diagnostics {

using Plexa::FormatArg;
using Plexa::FormatArgs;

// On a logger, 0 means that no level is set and the nearest ancestor with one decides.
inline constexpr std::int32_t NOTSET = 0;
inline constexpr std::int32_t DEBUG = 10;
inline constexpr std::int32_t INFO = 20;
inline constexpr std::int32_t WARN = 30;
inline constexpr std::int32_t ERROR = 40;
inline constexpr std::int32_t CRITICAL = 50;

// Made on the stack of the logging call; lives only for that call.
struct LogRecord {
    // Name and Format only borrow their text, so a handler that keeps anything beyond the call
    // must copy it.
    std::string_view Name;
    std::int32_t Level = 0;
    std::string_view Format;
    // Null is allowed and is formatted like an empty list.
    const FormatArgs* Args = nullptr;
    const System::Object* Context = nullptr;
    // Made at the first SetExtraValue, so a record without extras allocates no map.
    std::unique_ptr<std::map<std::string, FormatArg>> Extra;

    void SetExtraValue(const std::string& name, FormatArg value) {
        if (!Extra)
            Extra = std::make_unique<std::map<std::string, FormatArg>>();
        (*Extra)[name] = std::move(value);
    }
};

class IFilter {
public:
    virtual ~IFilter() = default;
    virtual bool Filter(const LogRecord& record) = 0;
};

class IFormatter {
public:
    virtual ~IFormatter() = default;
    virtual std::string Format(const LogRecord& record) = 0;
};

// Handle is the entry that applies level and filters; Emit writes without testing either.
class IHandler {
public:
    virtual ~IHandler() = default;
    virtual void Handle(const LogRecord& record) = 0;
    virtual void Emit(const LogRecord& record) = 0;
    virtual void SetLevel(std::int32_t level) = 0;
    virtual std::int32_t GetLevel() const = 0;
    virtual void AddFilter(std::shared_ptr<IFilter> filter) = 0;
    virtual void RemoveFilter(const std::shared_ptr<IFilter>& filter) = 0;
    virtual std::int32_t GetFilterCount() const = 0;
    virtual std::shared_ptr<IFilter> GetFilter(std::int32_t index) const = 0;
    virtual void SetFormatter(std::shared_ptr<IFormatter> formatter) = 0;
    // A handler attached to several loggers is closed by each of them at tear-down, so repeated
    // calls must be tolerated.
    virtual void Close() = 0;
};

} // namespace Vorn::Diagnostics
