#pragma once
// Stand-in for the graphics settings manager (class 30, manager slot 6) of the shader
// module, which is not built yet: a global manager without fields, so that "mainData" can
// hold one and the global managers load. The shader module's own class replaces it.

#include "Core/BaseObject/GameManager.h"

class GraphicsSettingsStandIn : public GlobalGameManager {
public:
    static constexpr int kClassID = 30;
    GraphicsSettingsStandIn(MemLabelId label, ObjectCreationMode mode)
        : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass();
};
