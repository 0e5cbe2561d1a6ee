/*
 * Defines the slot that holds the scripting bridge, with NullScriptingBridge as its default.
 */
#include "Core/Seams/ScriptingBridge.h"

ONDRA_DEFINE_SERVICE_SLOT(ScriptingBridgeSlot, ScriptingBridge, NullScriptingBridge)
