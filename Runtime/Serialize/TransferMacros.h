#pragma once
// Connects a class's one generic transfer routine to the four transfer operations. Include
// only from the source file that implements the class's transfer code; the class body uses
// DECLARE_OBJECT_SERIALIZE() from Serialize/TransferDeclare.h.
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferDeclare.h"
#include "Serialize/TypeTreeBuilder.h"

// In the source file. The type tree is the transfer run through the type-tree builder under
// one root "Base" whose type is rootType, an expression evaluated in the object.
#define IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(Class, rootType)                                      \
    void Class::TransferWrite(StreamedBinaryWrite& transfer) {                                     \
        Transfer(transfer);                                                                        \
    }                                                                                              \
    void Class::TransferRead(StreamedBinaryRead& transfer) {                                       \
        Transfer(transfer);                                                                        \
    }                                                                                              \
    void Class::TransferRemap(RemapPPtrTransfer& transfer) {                                       \
        Transfer(transfer);                                                                        \
    }                                                                                              \
    void Class::TransferTypeTree(TypeTreeBuilder& transfer) {                                      \
        transfer.BeginTransfer("Base", rootType, this, 0);                                         \
        Transfer(transfer);                                                                        \
        transfer.EndTransfer();                                                                    \
    }

// The usual form: the root is named after the object's own (registered) class, so a derived
// class without fields of its own has its base's layout under its own name.
#define IMPLEMENT_OBJECT_SERIALIZE(Class)                                                          \
    IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(Class, GetClassName())
