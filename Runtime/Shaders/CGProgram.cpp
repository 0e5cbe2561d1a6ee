/*
 * Registers the class below NamedObject, registering that base first if it is missing, and
 * generates the four transfer operations from the header's Transfer template.
 */
#include "Shaders/CGProgram.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"

void CGProgram::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "CGProgram", sizeof(CGProgram),
                    &ProduceObject<CGProgram>, false);
}

IMPLEMENT_OBJECT_SERIALIZE(CGProgram)
