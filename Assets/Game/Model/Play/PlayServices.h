// The order facade's interface (Vorn.Tarnwick.Game.Play.IPlayOrders) for the play services; the
// tutorial bridge uses its tutorial step. The facade itself is Assets/Game/Play/PlayOrders.
#pragma once

#include "Game/Model/Play/IPlayOrders.h"
