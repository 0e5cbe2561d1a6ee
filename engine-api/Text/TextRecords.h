// The text records live beside the script font class, in its library.
#pragma once

#include "engine-api/Text/Font/TextRecords.h"
