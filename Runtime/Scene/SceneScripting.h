#pragma once
// What the scene layer asks of the scripting bridge (script assets and classes, their
// attributes, script behaviours' scripts and names) is part of the one ScriptingBridge
// interface (Core/Seams/ScriptingBridge.h). Script components are components of class 114
// (or derived).

#include "Core/Seams/ScriptingBridge.h"

// Whether the class derives from the script behaviour class (114).
bool IsScriptBehaviourClass(int classID);
