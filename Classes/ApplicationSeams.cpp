/*
 * Defines the accessors of the two slots, each with its null class as default.
 */
#include "Classes/ApplicationSeams.h"

ONDRA_DEFINE_SERVICE_SLOT(ApplicationControllerSlot, ApplicationController,
                          NullApplicationController)
ONDRA_DEFINE_SERVICE_SLOT(ApplicationInputSlot, ApplicationInput, NullApplicationInput)
