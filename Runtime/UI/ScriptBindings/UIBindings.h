#pragma once
// The internal calls of the script classes OndraEngine.RectTransform,
// OndraEngine.RectTransformUtility and OndraEngine.CanvasGroup: the stored layout values, the
// rectangle, the point-in-rectangle test and the group flags. Two tables, registered through
// the internal-call registration list by UIBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> RectTransformInternalCalls();
std::span<const InternalCallEntry> CanvasGroupInternalCalls();
void RegisterUIBindings();
const EngineModule& UIBindingsModule();
