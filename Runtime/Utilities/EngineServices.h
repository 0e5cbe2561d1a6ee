#pragma once
// Small engine services: the active colour space and shader property IDs for script
// strings. Both answer through hooks that the player settings, the scripting bridge and
// the shader property table install when they start.

#include "Core/BaseObject/ObjectTypes.h"

#include <string>

// Colour spaces as the player settings store them.
enum ColorSpace : int {
    kUninitializedColorSpace = -1,
    kGammaColorSpace = 0,
    kLinearColorSpace = 1,
};

// The player settings' desired colour space (their configured one when the graphics device
// has sRGB textures, else gamma). Installed while the player settings are loaded.
using DesiredColorSpaceQuery = int (*)();
void SetDesiredColorSpaceQuery(DesiredColorSpaceQuery query);
// -1 while the player settings are not loaded, else their desired colour space.
int GetActiveColorSpace();

// The scripting bridge's conversion of a script string to UTF-8 text.
using ScriptingStringConverter = std::string (*)(ScriptingObjectPtr scriptString);
// The shader property table's name -> property ID, adding unknown names.
using PropertyNameToID = int (*)(const std::string& name);
void SetScriptingStringConverter(ScriptingStringConverter converter);
void SetPropertyNameToID(PropertyNameToID lookup);
// -1 for a null string (or while either hook is missing), else the property ID.
int ScriptingStringToPropertyID(ScriptingObjectPtr scriptString);
