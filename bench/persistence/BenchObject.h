#pragma once
// A typical small engine object for the reading benchmark: a name, a position, a few
// integers, a reference and a flag.
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/PPtr.h"

#include <string>
#include <vector>

class BenchObject : public Object {
public:
    static constexpr int32_t kClassID = 29;
    static const char* GetClassStringStatic() { return "BenchObject"; }
    explicit BenchObject(MemLabelId label = kMemBaseObject,
                         ObjectCreationMode mode = kCreateObjectDefault)
        : Object(label, mode) {}
    int GetClassID() const override { return kClassID; }

    void TransferWrite(StreamedBinaryWrite& transfer) override;
    void TransferRead(StreamedBinaryRead& transfer) override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    std::string m_Name;
    float m_Position[3] = {0, 0, 0};
    int32_t m_Layer = 0;
    std::vector<int32_t> m_Values;
    PPtr<BenchObject> m_Parent;
    bool m_Enabled = false;
};
