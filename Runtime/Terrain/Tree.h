#pragma once
// Tree (class 193): the component on tree prefabs. Each time its mesh renderer is about to be
// drawn ("OnWillRenderObject") it hands the wind at the tree, turned into the tree's own
// frame, to the renderer's shaders as "_Wind" (the renderer's property block holds only that).
// Main thread only.

#include "Core/BaseObject/Component.h"

class Tree : public Component {
public:
    static constexpr int kClassID = 193;
    static const char* GetClassStringStatic() { return "Tree"; }
    Tree(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}
    int GetClassID() const override { return kClassID; }
    // No fields of its own: the component's.
    DECLARE_OBJECT_SERIALIZE();
    unsigned GetSupportedMessages() override { return 16; } // OnWillRenderObject
    static void RegisterClass();
    static void InitializeClass();

    void OnWillRenderObject();
};

void RegisterTreeClass();
