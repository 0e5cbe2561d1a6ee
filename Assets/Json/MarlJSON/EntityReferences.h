// The Marl codec's view of the reference registry. Reference entities travel as "@" and their
// id; the entity classes and the registry (Vorn.ClientKit.Reference) sit above the JSON
// libraries, so the codec reaches them through this binding, which the reference library
// installs at start-up. Until then the codec finds the entity base class by its name
// "Vorn.ClientKit.Reference.EntityRef", reads an entity's public field "id", and looks ids up
// through a public method "Get" of the registry object that takes the id.
#pragma once

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/String.h"

namespace Vorn::MarlJSON {

struct EntityReferences {
    // The entity base class (EntityRef); null when there is none.
    const ferrox::Class* (*entityClass)() = nullptr;
    // The id of an entity.
    ferrox::StringRef (*idOf)(System::Object* entity) = nullptr;
    // Get over EntityRef in the registry `reference` (an IReference); null for unknown ids.
    ferrox::ObjectRef (*find)(System::Object* reference, const ferrox::StringRef& id) = nullptr;
};

// Installs the binding; members left null keep the by-name behaviour.
void SetEntityReferences(const EntityReferences& binding);
const EntityReferences& GetEntityReferences() noexcept;

} // namespace Vorn::MarlJSON
