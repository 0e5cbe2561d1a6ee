// Starts the run time once per test process with the class library's core and service classes.
#pragma once

#include "XmlTestTypes.h"

#include "ferrox/corlib/System/CorlibRegistration.h"
#include "ferrox/corlib/System/IO/ServicesRegistration.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Returns void because ASSERT_TRUE leaves the function with a plain return. Called from SetUp, a
// failure here is fatal, and googletest then skips the test body.
inline void EnsureServices() {
    static const ferrox::ImageDefinition images[] = {
        {"Services.Tests", &servicestest::RegisterServicesTestImage}};
    ASSERT_TRUE(
        ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::CoreAndServices));
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureServices(); }
};

using ByteArray = ferrox::ArrayRef<std::uint8_t>;

inline ByteArray MakeBytes(const std::vector<std::uint8_t>& bytes) {
    ByteArray array = ByteArray::New(static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        array[static_cast<std::int32_t>(i)] = bytes[i];
    return array;
}

inline ByteArray BytesOfText(std::string_view text) {
    return MakeBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
}

inline std::vector<std::uint8_t> ToVector(const ByteArray& array) {
    return std::vector<std::uint8_t>(array.begin(), array.end());
}

// Writes the high half of each byte first: 0xAF becomes "af".
inline std::string Hex(const ByteArray& array) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : array) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Reads two digits at a time, so "0aff" gives the bytes 10 and 255. A single digit left at the end
// is ignored, and an empty text gives no bytes. A pair that does not start with a number makes
// std::stoi throw.
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// The class name of the exception a callable raises ("" when it raises none).
template <class F> std::string RaisedClass(F&& body) {
    // Other C++ exceptions are not caught here and reach the caller. An empty result therefore
    // means that the body ran to its end.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "";
}
