#include "SampleEntities.h"

#include "ClientKit/Reference/EntityLinks.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Test::Game::Model::Sample {

VORN_DESCRIBE_ENTITY(SampleItemRef, SAMPLE_ITEMREF_FIELDS, )
VORN_DESCRIBE_ENTITY(SampleAgentRef, SAMPLE_AGENTREF_FIELDS,
                     builder.Def<&SampleAgentRef::set_codeName>("set_codeName");)

void SampleItemRef::Link(IReference* reference) {
    EntityRef::Link(reference);
    ++linkCalls;
    partner = reference->Get<SampleItemRef>(partnerId);
    if (partnerCounts)
        partnerCountRefs =
            ResolveCountMap<SampleItemRef>(reference, partnerCounts, "partnerCounts");
}

void RegisterSampleClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<Grade>(image, "Test.Game.Model.Sample", "Grade");
    ferrox::corlib::SetEnumConstants(ferrox::ClassOf<Grade>(),
                                     {{"Low", -1}, {"Mid", 0}, {"High", 5}});
    ferrox::RegisterClass<SampleItemRef>(image, "Test.Game.Model.Sample", "SampleItemRef");
    ferrox::RegisterClass<SampleAgentRef>(image, "Test.Game.Model.Sample", "SampleAgentRef");
}

} // namespace Test::Game::Model::Sample
