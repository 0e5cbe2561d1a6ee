// The request operation lives with the backend API; this name is kept for its earlier users.
#pragma once

#include "Vornon/Api/VornonMessage.h"
