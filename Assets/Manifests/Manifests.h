// The manifest catalogue: one class per target or pipeline step of the game server. A manifest
// holds the server's type name (`Type`), the keys under which an order passes parameters
// (`Parameters`) and, for steps that hand values back, typed accessors of the processor context
// (`Context`; a missing key reads as the type's empty value, a value of another type is an
// invalid cast). Orders name a manifest by its class; every string here travels to the server
// exactly as written, misspellings included ("NothingTaget", the capital "NewOwnerId").
#pragma once

#include "Manifests/ManifestsAlliance.h"
#include "Manifests/ManifestsServer.h"

#include <string>
#include <vector>

namespace ferrox {
class Image;
}

namespace Vorn::Manifests {

// How orders of this program use a manifest.
enum class ManifestUse { Target, Step, None };

// One row of the catalogue, read from the manifest class's own members.
struct ManifestEntry {
    const char* name;
    const ferrox::Class* (*cls)();
    const char* type;
    ManifestUse use;
    std::vector<std::pair<const char*, const char*>> parameters; // field, key
    struct Accessor {
        const char* name;
        const char* key;
        const char* type; // as documented: "string", "int", "list of AllyState", ...
    };
    std::vector<Accessor> context;
};

// All manifests in alphabetical order.
const std::vector<ManifestEntry>& ManifestCatalogue();

// Registers every manifest class in the root namespace.
void RegisterManifestClasses(ferrox::Image& image);

} // namespace Vorn::Manifests
