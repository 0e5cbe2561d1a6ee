#include "Core/BaseObject/ComponentTransfer.h"

#include "Serialize/TransferMacros.h"

void Component::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}

void Component::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
}

void Component::TransferRemap(RemapPPtrTransfer& transfer) {
    Transfer(transfer);
}

// Named after the object's own class: a component class without fields of its own has
// exactly this layout.
void Component::TransferTypeTree(TypeTreeBuilder& transfer) {
    transfer.BeginTransfer("Base", GetClassName(), this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}
