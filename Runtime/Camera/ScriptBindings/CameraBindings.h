#pragma once
// The internal calls of the script classes OndraEngine.Camera (settings, matrices, rectangles,
// point conversions, target buffers, rendering on demand, the main camera and the camera list)
// and OndraEngine.GeometryUtility (frustum planes, the box test). One table, registered
// through the internal-call registration list by CameraBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

// The calls, name and body, in registration order.
std::span<const InternalCallEntry> CameraInternalCalls();
// Registers the table (a registration group of the internal-call list).
void RegisterCameraBindings();
// Adds RegisterCameraBindings to the internal-call registration list at start-up; its init
// step installs the render-time script callbacks (CameraScriptCallbacks.h).
const EngineModule& CameraBindingsModule();
