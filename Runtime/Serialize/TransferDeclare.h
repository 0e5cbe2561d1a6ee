#pragma once
// The class-body half of an object class's transfer code (light: forward declarations only).
// A serializing class declares DECLARE_OBJECT_SERIALIZE() in its body, writes one template
// Transfer(TransferFunction&) that visits its fields (its base class's first), and puts
// IMPLEMENT_OBJECT_SERIALIZE(Class) (Serialize/TransferMacros.h) in its transfer source file.
// The four transfer operations and the type tree all come from that one routine.

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

// In the class body: the four operations and the class's generic transfer routine.
#define DECLARE_OBJECT_SERIALIZE()                                                                 \
    void TransferWrite(StreamedBinaryWrite& transfer) override;                                    \
    void TransferRead(StreamedBinaryRead& transfer) override;                                      \
    void TransferRemap(RemapPPtrTransfer& transfer) override;                                      \
    void TransferTypeTree(TypeTreeBuilder& transfer) override;                                     \
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
