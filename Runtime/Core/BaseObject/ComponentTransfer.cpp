#include "Core/BaseObject/ComponentTransfer.h"

#include "Serialize/TransferMacros.h"

// Named after the object's own class: a component class without fields of its own has
// exactly this layout.
IMPLEMENT_OBJECT_SERIALIZE(Component)
