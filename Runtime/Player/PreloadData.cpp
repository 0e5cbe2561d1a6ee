/*
 * Registers the PreloadData class and serializes its asset list; the base class is registered
 * first if it has no record yet, and its fields are transferred before m_Assets, an order that
 * reading and writing share.
 */
#include "Player/PreloadData.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/TransferMacros.h"

void PreloadData::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "PreloadData", sizeof(PreloadData),
                    &ProduceObject<PreloadData>, false);
}

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}

IMPLEMENT_OBJECT_SERIALIZE(PreloadData)
