#pragma once
// Class IDs of the engine classes the object model itself refers to. The numbers are
// also the class numbers of serialized files and never change. Other modules keep
// the IDs of their own classes beside those classes.

enum ClassIDType : int {
    ClassID_Undefined = -1,
    ClassID_Object = 0,
    ClassID_GameObject = 1,
    ClassID_Component = 2,
    ClassID_LevelGameManager = 3,
    ClassID_Transform = 4,
    ClassID_GlobalGameManager = 6,
    ClassID_Behaviour = 8,
    ClassID_GameManager = 9,
    ClassID_EditorExtension = 18,
    ClassID_TagManager = 78,
    ClassID_FerroxBehaviour = 114,
    ClassID_NamedObject = 130,
    ClassID_RectTransform = 224,
};

// Transforms are components of class Transform or RectTransform.
constexpr bool IsTransformClassID(int classID) {
    return classID == ClassID_Transform || classID == ClassID_RectTransform;
}

// Class IDs run from 0 to kClassIDRange - 1; the derivation table is sized by it.
constexpr int kClassIDRange = 236;
