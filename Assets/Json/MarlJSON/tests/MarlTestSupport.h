// The Marl codec tests' fixture: a started run time, the test registry bound as the codec's
// reference registry, and the polymorphic list {Order, BuyOrder}.
#pragma once

#include "JsonTestModel.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::JsonTests {

// An entity class under the reference library's name, for the codec's by-name binding.
class NamedEntity final : public System::Object {
    FERROX_CLASS(NamedEntity, System::Object)
public:
    NamedEntity() = default;
#define VORN_TEST_NAMEDENTITY_FIELDS(F) F(ferrox::StringRef, id, ferrox::kFieldPublic)
    VORN_TEST_NAMEDENTITY_FIELDS(FERROX_DECLARE_FIELD)
};

class MarlTest : public ::testing::Test {
protected:
    void SetUp() override;
    std::string Encode(System::Object* obj);
    template <class T>
    requires(!std::is_pointer_v<T>) std::string Encode(const T& value) {
        return Encode(ferrox::corlib::ToObject(value).Get());
    }
    std::string EncodeError(System::Object* obj);
    ferrox::ObjectRef Decode(const std::string& text, const ferrox::Class* type = nullptr);
    // The message of the JSONException that decoding raises; "<none>" when nothing is raised,
    // "<other: class>" for another exception.
    std::string DecodeError(const std::string& text, const ferrox::Class* type = nullptr);

    ferrox::Ref<TestRegistry> registry;
    std::vector<const ferrox::Class*> polymorph;
};

ferrox::Ref<Record> MakeRecord();
// Class and message of an exception and its inner exceptions.
std::string Describe(const ferrox::ScriptException& e);

} // namespace Vorn::JsonTests
