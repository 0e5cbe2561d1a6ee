#pragma once
// NamedObject (class 130, abstract): the base of every engine asset that carries a name.

#include "Core/BaseObject/EditorExtension.h"

#include <string>

class NamedObject : public EditorExtension {
public:
    NamedObject(MemLabelId label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    int GetClassID() const override { return ClassID_NamedObject; }
    const char* GetName() const override { return m_Name.c_str(); }
    // Leaves the stored name untouched when it equals the new one.
    void SetName(const char* name) override;
    static void RegisterClass();

private:
    std::string m_Name;
};
