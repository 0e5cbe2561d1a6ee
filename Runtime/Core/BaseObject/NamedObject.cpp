/*
 * Stores an asset's name and registers the abstract class after making sure its base is
 * registered.
 */
#include "Core/BaseObject/NamedObject.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Serialize/TransferMacros.h"

#include <cstring>

void NamedObject::SetName(const char* name) {
    // Null counts as the empty name, so strcmp and the assignment below get a real string.
    if (name == nullptr)
        name = "";
    if (std::strcmp(name, m_Name.c_str()) == 0)
        return;
    m_Name = name;
}

void NamedObject::RegisterClass() {
    if (FindClassRecord(ClassID_EditorExtension) == nullptr)
        EditorExtension::RegisterClass();
    ::RegisterClass(ClassID_NamedObject, ClassID_EditorExtension, "NamedObject",
                    sizeof(NamedObject), nullptr, true);
}

// Asset classes without fields of their own keep this layout under NamedObject's name.
IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(NamedObject, GetClassStringStatic())
