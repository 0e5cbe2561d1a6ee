/*
 * Defines the accessors through which bindings reach the application's services, pairing each
 * service interface with the Null class that answers while the application has installed nothing.
 */
#include "Ferrox/Bindings/ScriptPlatformServices.h"

ONDRA_DEFINE_SERVICE_SLOT(ScriptPlatformServicesSlot, ScriptPlatformServices,
                          NullScriptPlatformServices)
ONDRA_DEFINE_SERVICE_SLOT(ScriptScreenManagerSlot, ScriptScreenManager, NullScriptScreenManager)
ONDRA_DEFINE_SERVICE_SLOT(ScriptOnScreenKeyboardSlot, ScriptOnScreenKeyboard,
                          NullScriptOnScreenKeyboard)
ONDRA_DEFINE_SERVICE_SLOT(ScriptNotificationsSlot, ScriptNotifications, NullScriptNotifications)
ONDRA_DEFINE_SERVICE_SLOT(ScriptGameCenterSlot, ScriptGameCenter, NullScriptGameCenter)
