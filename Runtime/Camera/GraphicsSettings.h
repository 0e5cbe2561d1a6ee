#pragma once
// GraphicsSettings (class 30, a global manager in slot 6): the shaders the build always
// carries. Loading it from the main data keeps references to them, so they load with the
// global managers and can be found by name. It replaces the player's field-less stand-in of
// the same class once the camera module runs.

#include "Core/BaseObject/GameManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <vector>

class GraphicsSettings : public GlobalGameManager {
public:
    static constexpr int kClassID = 30;
    static constexpr int kVersion = 2;
    GraphicsSettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();

    const std::vector<std::int32_t>& GetAlwaysIncludedShaders() const {
        return m_AlwaysIncludedShaders;
    }
    std::vector<std::int32_t>& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }

    // Registers the class directly: called from the camera module's class step, before the
    // class callbacks run, so the player's stand-in registration of class 30 finds it taken.
    static void RegisterClass();

private:
    std::vector<std::int32_t> m_AlwaysIncludedShaders; // PPtr<Shader>
};
GraphicsSettings* GetGraphicsSettings();
