// The script font class and the text records live in their own library (below the
// immediate-mode GUI, whose skins and styles hold fonts).
#pragma once

#include "engine-api/Text/Font/Font.h"
