// The container's serializers: "JSON_1_0_0" (the Marl codec), "JSON_2_0_0" (the JSON library)
// and the unnamed ISerializer, which always answers the one "JSON_1_0_0" instance. The game's
// service registrations call RegisterSerializers with the model's polymorphic classes.
#pragma once

#include "ferrox/runtime/Class.h"
#include "Json/JSON/JSONConverter.h"

#include <vector>

namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Common {

struct SerializerSetup {
    // The classes whose derived classes carry "@type" (the game manifest's polymorphic
    // classes, then the analytics mission context class), in order.
    std::vector<const ferrox::Class*> polymorphicBases;
    // The program's main script module: derived classes are taken in its class order.
    const ferrox::Image* module = nullptr;
    // The reference converter of "JSON_2_0_0" over the registry; null leaves it out.
    ferrox::Ref<JSON::JSONConverter> (*referenceConverter)(System::Object* reference) = nullptr;
};

// Every class of the module that derives from `base` (class inheritance only, not the base
// itself), in the module's order.
std::vector<const ferrox::Class*> DerivedClasses(const ferrox::Image& module,
                                                 const ferrox::Class* base);
// The polymorphic list of "JSON_1_0_0": the derived classes of each base in turn.
std::vector<const ferrox::Class*> PolymorphicClasses(const SerializerSetup& setup);

void RegisterSerializers(DI::Container* container, const SerializerSetup& setup);

void RegisterClientKitCommonClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Common
