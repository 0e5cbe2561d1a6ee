#include "AttributionKits/AttributionKits.h"
