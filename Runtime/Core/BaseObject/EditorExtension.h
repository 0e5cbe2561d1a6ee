#pragma once
// EditorExtension (class 18): the common base of game objects, components and named
// assets. It adds nothing to Object.

#include "Core/BaseObject/Object.h"

class EditorExtension : public Object {
public:
    EditorExtension(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassID() const override { return ClassID_EditorExtension; }
    static void RegisterClass();
};
