// The value types' tests run with the engine's internal-call bodies registered and the run
// time started with the engine's value classes.
#pragma once

#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <string>

namespace valuetest {

// The text of a script string.
inline std::string Text(const ferrox::StringRef& text) {
    return ferrox::ToUtf8(text.Get());
}

// The message of the script exception that `body` raises; "(none)" when it raises nothing.
template <class F> std::string RaisedMessage(F&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return "(none)";
}

// The class name of the script exception that `body` raises; empty when none.
template <class F> std::string RaisedClass(F&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name;
    }
    return "";
}

} // namespace valuetest
