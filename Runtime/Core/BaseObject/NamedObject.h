#pragma once
// NamedObject (class 130, abstract): the base of every engine asset that carries a name.

#include "Core/BaseObject/EditorExtension.h"
#include "Serialize/TransferDeclare.h"

#include <string>

class NamedObject : public EditorExtension {
public:
    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetClassID() const override { return ClassID_NamedObject; }
    const char* GetName() const override { return m_Name.c_str(); }
    // Leaves the stored name untouched when it equals the new one.
    void SetName(const char* name) override;
    static void RegisterClass();
    static const char* GetClassStringStatic() { return "NamedObject"; }

    // Serialized fields: "m_Name", padded to 4 bytes. Asset classes call this first.
    DECLARE_OBJECT_SERIALIZE();

private:
    std::string m_Name;
};

template <class TransferFunction> void NamedObject::Transfer(TransferFunction& transfer) {
    EditorExtension::Transfer(transfer);
    if constexpr (TransferFunction::IsReading()) {
        std::string name;
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        NamedObject::SetName(name.c_str());
    } else {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
    }
}
