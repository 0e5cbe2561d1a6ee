#include "Core/BaseObject/GameManager.h"

#include "Serialize/TransferMacros.h"

// The root is named after the object's own class: the manager classes without fields of
// their own share this (empty) layout.
IMPLEMENT_OBJECT_SERIALIZE(GameManager)
