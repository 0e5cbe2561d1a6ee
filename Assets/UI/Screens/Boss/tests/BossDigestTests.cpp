#include "BossTestSupport.h"
