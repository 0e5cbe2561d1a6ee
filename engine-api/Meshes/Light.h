// OndraEngine.Light: a light's colour for scripts.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Values/Color.h"

namespace OndraEngine {

class Light : public Behaviour {
    FERROX_CLASS(Light, Behaviour)
public:
    Light() = default;
    Color get_color();
    // Clears the light's cached state; its final colour follows.
    void set_color(Color value);
};

} // namespace OndraEngine
