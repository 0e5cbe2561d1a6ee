#include "Core/BaseObject/GameManager.h"

#include "Serialize/TransferMacros.h"

void GameManager::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}

void GameManager::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
}

void GameManager::TransferRemap(RemapPPtrTransfer& transfer) {
    Transfer(transfer);
}

// The root is named after the object's own class: the manager classes without fields of
// their own share this (empty) layout.
void GameManager::TransferTypeTree(TypeTreeBuilder& transfer) {
    transfer.BeginTransfer("Base", GetClassName(), this, 0);
    Transfer(transfer);
    transfer.EndTransfer();
}
