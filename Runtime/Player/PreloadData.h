#pragma once
// PreloadData (class 150): the asset at local path ID 1 of a level's shared-assets file that
// lists the assets the level needs, read before the level's own objects.

#include "Core/BaseObject/NamedObject.h"
#include "Player/SettingsTransfer.h"
#include "Serialize/TransferDeclare.h"

#include <vector>

class PreloadData : public NamedObject {
public:
    static constexpr int kClassID = 150;
    PreloadData(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    // Answers as textures and meshes do.
    bool IsContainerLike() const override { return true; }
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    std::vector<ObjectReference> m_Assets;
};
