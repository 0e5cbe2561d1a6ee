// A small image of script classes for the reflection, delegate and iterator tests.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace corlibtest {

// The values are spelled out because RegisterTestImage lists the same numbers next to their names.
enum class Suit : std::int32_t { Clubs = 0, Hearts = 1, Spades = 2 };
FERROX_ENUM(Suit);

class MarkerAttribute : public System::Attribute {
    FERROX_CLASS(MarkerAttribute, System::Attribute)
public:
    MarkerAttribute() = default;
};

class TagAttribute : public System::Attribute {
    FERROX_CLASS(TagAttribute, System::Attribute)
public:
    TagAttribute() = default;
};

class IScorer {
    FERROX_INTERFACE(IScorer)
public:
    virtual ~IScorer() = default;
    virtual std::int32_t Score() = 0;
};

// The field list is expanded twice: with FERROX_DECLARE_FIELD it declares the members in Agent,
// with FERROX_RECORD_FIELD it records them in the description. A field added here therefore
// reaches both places. m_Speed is the one private entry.
#define CORLIBTEST_AGENT_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::String>, m_Name, ferrox::kFieldPublic)                                   \
    F(std::int32_t, m_Level, ferrox::kFieldPublic)                                                 \
    F(float, m_Speed, ferrox::kFieldPrivate)                                                       \
    F(Suit, m_Suit, ferrox::kFieldPublic)                                                          \
    F(ferrox::Ref<Agent>, m_Partner, ferrox::kFieldPublic)

class Agent : public System::Object, public IScorer {
    FERROX_CLASS(Agent, System::Object)
public:
    CORLIBTEST_AGENT_FIELDS(FERROX_DECLARE_FIELD)
    static inline std::int32_t s_Created = 0;

    Agent() = default;
    // Counts the object in s_Created, which CtorLevel and the plain C++ constructor do not touch.
    // The counter is static and nothing in this class resets it, so it carries over between tests
    // in one process.
    void Ctor() {
        m_Level = 1;
        ++s_Created;
    }
    void CtorLevel(std::int32_t level) { m_Level = level; }
    // Follows the level: 10 after Ctor, 70 after CtorLevel(7).
    std::int32_t Score() override { return m_Level * 10; }
    virtual ferrox::Ref<System::String> Describe();
    std::int32_t get_Level() { return m_Level; }
    void set_Level(std::int32_t level) { m_Level = level; }
    ferrox::Ref<System::String> get_Name() { return m_Name; }
    std::int32_t Add(std::int32_t a, std::int32_t b) { return a + b; }
    double Add2(double a, double b) { return a + b; }
    ferrox::Ref<System::String> Greet(ferrox::Ref<System::String> who);
    void Fail();
    ferrox::Ref<System::String> ToString();
    static std::int32_t Twice(std::int32_t v) { return v * 2; }
};

// Overrides Describe only, so a call through an Agent reference gives "spy" while Score and the
// accessors stay those of Agent.
class Spy final : public Agent {
    FERROX_CLASS(Spy, Agent)
public:
    Spy() = default;
    ferrox::Ref<System::String> Describe() override;
};

void RegisterTestImage(ferrox::Image& image);

} // namespace corlibtest
