// Small entity classes of every member kind the table reader accepts, in a namespace that
// contains "Game.Model." as the reader's class lookup requires.
#pragma once

#include "ClientKit/Reference/EntityRef.h"

namespace Test::Game::Model::Sample {

using ::Vorn::ClientKit::Reference::EntityIntMap;
using ::Vorn::ClientKit::Reference::EntityRef;
using ::Vorn::ClientKit::Reference::IReference;
using ::Vorn::ClientKit::Reference::kAbsent;
using ::Vorn::ClientKit::Reference::kEmpty;
using ::Vorn::ClientKit::Reference::RList;
using ::Vorn::ClientKit::Reference::RString;
using ::Vorn::ClientKit::Reference::StringList;
using ::Vorn::ClientKit::Reference::StringMap;

// Explicit values make number and position differ: High is the third constant but has the value 5,
// and Low is negative.
enum class Grade : std::int32_t { Low = -1, Mid = 0, High = 5 };

// One row per field: type, name, default. The class body expands the list to declare the members
// and the describe macro in the source file takes the same list, so a new field needs only a new
// row. The defaults of weight, count, active and grade all differ from zero, which tells an
// applied default from zeroed memory.
#define SAMPLE_ITEMREF_FIELDS(F)                                                                   \
    F(float, weight, 2.5)                                                                          \
    F(std::int32_t, count, 7)                                                                      \
    F(bool, active, true)                                                                          \
    F(RString, label, "none")                                                                      \
    F(Grade, grade, Grade::High)                                                                   \
    F(System::DateTime, starting, kAbsent)                                                         \
    F(StringList, words, kEmpty)                                                                   \
    F(StringMap, pairs, kAbsent)                                                                   \
    F(RList<std::int32_t>, numbers, kAbsent)                                                       \
    F(RString, partnerId, kAbsent)                                                                 \
    F(ferrox::Ref<SampleItemRef>, partner, kAbsent)                                                \
    F(StringMap, partnerCounts, kAbsent)                                                           \
    F(EntityIntMap<SampleItemRef>, partnerCountRefs, kAbsent)

// Link fills partner from partnerId and partnerCountRefs from partnerCounts, so both stay
// unresolved until it has run.
class SampleItemRef : public EntityRef {
    FERROX_CLASS(SampleItemRef, EntityRef)
public:
    SAMPLE_ITEMREF_FIELDS(VORN_ENTITY_DECLARE)
    void Ctor();
    void Link(IReference* reference) override;
    // Counts runs of Link. It stands outside the field list, so it is a plain member and not one
    // of the listed entity fields.
    std::int32_t linkCalls = 0;
};

#define SAMPLE_AGENTREF_FIELDS(F) F(RString, codeNameId, kAbsent)

// Adds one string id to the inherited fields and inherits Link unchanged.
class SampleAgentRef : public SampleItemRef {
    FERROX_CLASS(SampleAgentRef, SampleItemRef)
public:
    SAMPLE_AGENTREF_FIELDS(VORN_ENTITY_DECLARE)
    void Ctor();
    // Resolves the id on every call and stores no resolved text.
    RString get_codeName() { return ResolveString(codeNameId); }
    // Writes the id itself, so a later get_codeName passes this value through ResolveString.
    void set_codeName(RString value) { codeNameId = std::move(value); }
};

void RegisterSampleClasses(ferrox::Image& image);

} // namespace Test::Game::Model::Sample
