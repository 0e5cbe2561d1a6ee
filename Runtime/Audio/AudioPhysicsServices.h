#pragma once
// The physics side of the audio sources' 3D update: a body's velocity. The physics module
// installs it; without it a source measures its velocity from its movement.

#include "Core/Math/Vector3.h"
#include "seams/ServiceSlot.h"

class GameObject;

// A body's velocity for the 3D update; physics installs it (null: zero).
class AudioPhysicsServices {
public:
    virtual ~AudioPhysicsServices() = default;
    // The velocity of the game object's rigid body; false without one.
    virtual bool GetRigidbodyVelocity(GameObject& gameObject, Vector3f& velocity) {
        (void)gameObject;
        (void)velocity;
        return false;
    }
};
ServiceSlot<AudioPhysicsServices>& AudioPhysicsServicesSlot();
