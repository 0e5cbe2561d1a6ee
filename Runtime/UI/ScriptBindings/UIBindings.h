#pragma once
// The internal calls of the script classes OndraEngine.RectTransform,
// OndraEngine.RectTransformUtility, OndraEngine.CanvasGroup, OndraEngine.CanvasRenderer and
// OndraEngine.Canvas: the stored layout values, the rectangle, the point-in-rectangle test, the
// group flags, a renderer's geometry and state, and the canvas's effective values. Registered
// through the internal-call registration list by UIBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> RectTransformInternalCalls();
std::span<const InternalCallEntry> CanvasGroupInternalCalls();
std::span<const InternalCallEntry> CanvasRendererInternalCalls();
std::span<const InternalCallEntry> CanvasInternalCalls();
void RegisterUIBindings();
const EngineModule& UIBindingsModule();
