#pragma once
// An animation event: a script method named to be called when playback passes a time of a
// clip, with at most one argument taken from the event.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/BaseObject/ComponentTransfer.h"
#include "Serialize/SerializeTraits.h"

class AnimationState;
class Behaviour;

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string data;
    int32_t objectReferenceParameter = 0; // instance ID
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    int32_t messageOptions = 0;
    // The state firing the event, only while its method runs.
    AnimationState* stateSender = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    // The event's own name for `FireAnimationEvent` below.
    static bool Fire(AnimationEvent& event, AnimationState* state, Behaviour& target);
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Align();
        transfer.Transfer(data, "data");
        transfer.Align();
        TransferObjectReference(transfer, objectReferenceParameter, "PPtr<Object>",
                                "objectReferenceParameter", 0);
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};

// A stored event takes at least its time, two string lengths, a reference and three values.
template <> constexpr size_t MinimumStreamSize<AnimationEvent>() {
    return 32;
}

// Calls the event's method on every script behaviour of the target's game object that has a
// method of that name (state: the firing animation state, or null). False when the game
// object is not active in the hierarchy.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Behaviour& target);
