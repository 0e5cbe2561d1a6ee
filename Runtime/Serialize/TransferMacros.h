#pragma once
// Connects a class's one generic transfer routine to the four transfer operations. Include
// only from the source file that implements the class's transfer code.
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

// In the class body: declares the four operations.
#define DECLARE_PERSISTENT_TRANSFER()                                                              \
    void TransferWrite(StreamedBinaryWrite& transfer) override;                                    \
    void TransferRead(StreamedBinaryRead& transfer) override;                                      \
    void TransferRemap(RemapPPtrTransfer& transfer) override;                                      \
    void TransferTypeTree(TypeTreeBuilder& transfer) override;                                     \
    template <class TransferFunction> void Transfer(TransferFunction& transfer)

// In the source file: the type tree opens the root "Base" named after the class.
#define IMPLEMENT_PERSISTENT_TRANSFER(Class)                                                       \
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
        transfer.BeginTransfer("Base", Class::GetClassStringStatic(), this, 0);                    \
        Transfer(transfer);                                                                        \
        transfer.EndTransfer();                                                                    \
    }
