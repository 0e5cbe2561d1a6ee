// The JSON library tests' fixture: a started run time and settings like those of the
// "JSON_2_0_0" serializer (escaping on, dates, enumerations, pairs, the Order family).
#pragma once

#include "JsonTestModel.h"
#include "Json/JSON/Converters.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/JSON/JSONException.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::JsonTests {

class JsonLibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Settings with the game's converters; `escaping` and `beautify` as given.
    static ferrox::Ref<JSON::JSONSettings> GameSettings(bool escaping = true,
                                                        bool beautify = false);
    std::string Encode(System::Object* obj, ferrox::Ref<JSON::JSONSettings> settings = {});
    ferrox::ObjectRef Decode(const std::string& text, const ferrox::Class* type = nullptr,
                             ferrox::Ref<JSON::JSONSettings> settings = {});
    // "<none>", the message of a JSONException, or "<Class>: message" for another exception.
    std::string DecodeError(const std::string& text, const ferrox::Class* type = nullptr,
                            ferrox::Ref<JSON::JSONSettings> settings = {});
};

} // namespace Vorn::JsonTests
