/*
 * Builds the class records of the sample entities and fills their links from stored ids.
 * RegisterSampleClasses enters the enum and both classes into an image.
 */
#include "SampleEntities.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Test::Game::Model::Sample {

VORN_DESCRIBE_ENTITY(SampleItemRef, SAMPLE_ITEMREF_FIELDS, )
VORN_DESCRIBE_ENTITY(SampleAgentRef, SAMPLE_AGENTREF_FIELDS, FERROX_METHOD(builder, set_codeName);)

void SampleItemRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    ++linkCalls;
    // partner is looked up anew from partnerId on each call.
    partner = reference->Get<SampleItemRef>(partnerId);
    // Without partnerCounts the resolve is skipped and partnerCountRefs keeps what it held before.
    if (partnerCounts)
        partnerCountRefs =
            ResolveCountMap<SampleItemRef>(reference, partnerCounts, "partnerCounts");
}

void RegisterSampleClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<Grade>(image, "Test.Game.Model.Sample", "Grade");
    // These names and numbers repeat the Grade enumerators by hand, so a change there has to be
    // made here too.
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Grade>(),
                                     {{"Low", -1}, {"Mid", 0}, {"High", 5}});
    ferrox::RegisterClass<SampleItemRef>(image, "Test.Game.Model.Sample");
    ferrox::RegisterClass<SampleAgentRef>(image, "Test.Game.Model.Sample");
}

} // namespace Test::Game::Model::Sample
