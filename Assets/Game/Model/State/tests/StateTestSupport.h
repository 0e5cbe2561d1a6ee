// The run time with the model's and the shared records' classes, a configuration loaded from
// XML records, and the "JSON_1_0_0" serializer over the records' polymorphic bases.
#pragma once

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Reference/Reference.h"
#include "JsonChecks.h" // PythonAcceptsJson
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Tests {

void EnsureRuntime();

// The polymorphic bases of the shared records, in the game manifest's order.
std::vector<const ferrox::Class*> PolymorphicBases();

ferrox::Ref<ClientKit::Reference::Reference> LoadRecords(const std::string& records);

// The container's "JSON_1_0_0" serializer, made once.
ClientKit::Common::ISerializer* Json();

// True when python3's json module accepts the text.

inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
std::string U(const ferrox::StringRef& text);

template <class T> std::string ToJson(const ferrox::Ref<T>& value) {
    return U(Json()->Serialize(value));
}
template <class T> ferrox::Ref<T> FromJson(const std::string& text) {
    return Json()->Deserialize<ferrox::Ref<T>>(ferrox::NewString(text.c_str()).Get());
}

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

} // namespace Vorn::Tarnwick::Game::Model::State::Tests
