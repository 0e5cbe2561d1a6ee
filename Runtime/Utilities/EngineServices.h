#pragma once
// Small engine services: the active colour space and shader property IDs for script
// strings. They answer through service slots that the player settings and the shader
// property table install when they start; script strings are read through the scripting
// bridge (Core/Seams/ScriptingBridge.h).

#include "Core/BaseObject/ObjectTypes.h"
#include "seams/ServiceSlot.h"

#include <string>

// Colour spaces as the player settings store them.
enum ColorSpace : int {
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// The player settings' desired colour space (their configured one when the graphics device
// has sRGB textures, else gamma). Installed while the player settings are loaded.
class ColorSpaceSettings {
public:
    virtual ~ColorSpaceSettings() = default;
    virtual int GetDesiredColorSpace() = 0;
};
// No player settings loaded.
class NullColorSpaceSettings final : public ColorSpaceSettings {
public:
    int GetDesiredColorSpace() override { return kUninitializedColorSpace; }
};
ServiceSlot<ColorSpaceSettings>& ColorSpaceSettingsSlot();

// -1 while the player settings are not loaded, else their desired colour space.
int GetActiveColorSpace();

// The shader property table's name -> property ID, adding unknown names.
class ShaderPropertyNames {
public:
    virtual ~ShaderPropertyNames() = default;
    virtual int PropertyNameToID(const std::string& name) = 0;
};
// No property table: no name has an ID (-1).
class NullShaderPropertyNames final : public ShaderPropertyNames {
public:
    int PropertyNameToID(const std::string&) override { return -1; }
};
ServiceSlot<ShaderPropertyNames>& ShaderPropertyNamesSlot();

// -1 for a null string (or while the bridge or the property table is missing), else the
// property ID.
int ScriptingStringToPropertyID(ScriptingObjectPtr scriptString);
