// OndraEngine.Behaviour: a component with an enabled flag.
#pragma once

#include "engine-api/Objects/Component.h"

namespace OndraEngine {

class Behaviour : public Component {
    FERROX_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
    bool get_enabled();
    // A different value makes the behaviour join or leave the update lists.
    void set_enabled(bool value);
    bool get_isActiveAndEnabled();
};

} // namespace OndraEngine
