#pragma once
// The internal calls of the script classes OndraEngine.GL (immediate-mode drawing, the device's
// matrices, viewport and clearing, over the three GL matrix stacks) and OndraEngine.Graphics
// (drawing a mesh at once with the pass the last Material.SetPass applied). One table,
// registered with the camera table by CameraBindingsModule (the player's boot has it).

#include <span>

struct InternalCallEntry;

std::span<const InternalCallEntry> GLInternalCalls();
void RegisterGLBindings();
