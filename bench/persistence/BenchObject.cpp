/*
 * One field order serves both reading and writing: the two overrides hand their stream to the same
 * template, so a changed order or alignment moves both sides together.
 */
#include "BenchObject.h"

#include "Serialize/PlainFieldRun.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"

template <class TransferFunction> void BenchObject::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Name, "m_Name");
    // The name has any length, so the stream is aligned again before the numbers.
    transfer.Align();
    TransferPlainFields(transfer, *this, PlainField(m_Position[0], "x"),
                        PlainField(m_Position[1], "y"), PlainField(m_Position[2], "z"),
                        PlainField(m_Layer, "m_Layer"));
    transfer.Transfer(m_Values, "m_Values");
    transfer.Transfer(m_Parent, "m_Parent");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

void BenchObject::TransferWrite(StreamedBinaryWrite& transfer) {
    Transfer(transfer);
}
void BenchObject::TransferRead(StreamedBinaryRead& transfer) {
    Transfer(transfer);
}
