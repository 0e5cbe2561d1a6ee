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

// A class never registered with the run time, and a registered class with a field of it.
class Unlisted final : public System::Object {
    FERROX_CLASS(Unlisted, System::Object)
public:
    Unlisted() = default;
};
class HoldsUnlisted final : public System::Object {
    FERROX_CLASS(HoldsUnlisted, System::Object)
public:
    HoldsUnlisted() = default;
#define VORN_TEST_HOLDSUNLISTED_FIELDS(F)                                                          \
    F(std::int32_t, count, ferrox::kFieldPublic)                                                   \
    F(ferrox::Ref<Vorn::JsonTests::Unlisted>, inner, ferrox::kFieldPublic)
    VORN_TEST_HOLDSUNLISTED_FIELDS(FERROX_DECLARE_FIELD)
};

// Dates of every kind, free texts and enumeration values side by side.
class Dossier final : public System::Object {
    FERROX_CLASS(Dossier, System::Object)
public:
    Dossier() = default;
#define VORN_TEST_DOSSIER_FIELDS(F)                                                                \
    F(ferrox::Ref<System::String>, codename, ferrox::kFieldPublic)                                 \
    F(System::DateTime, issued, ferrox::kFieldPublic)                                              \
    F(ferrox::ArrayRef<System::DateTime>, sightings, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<Vorn::JsonTests::List<ferrox::Ref<System::String>>>, notes,                      \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::ArrayRef<Vorn::JsonTests::Rank>, ranks, ferrox::kFieldPublic)
    VORN_TEST_DOSSIER_FIELDS(FERROX_DECLARE_FIELD)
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
    // The written text as the codec returns it (UTF-16, unpaired surrogates included).
    std::u16string EncodeUtf16(System::Object* obj);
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
