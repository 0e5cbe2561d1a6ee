#pragma once
// The internal calls of the script classes OndraEngine.Font (material, character queries and
// glyph records, names, size, the dynamic flag), OndraEngine.TextGenerator (the native
// generator record behind m_Ptr: layout, extents, counts and the vertex, character and line
// records) and OndraEngine.GUILayer (the hit test). One table, registered through the
// internal-call registration list by TextBindingsModule.

#include <span>

struct EngineModule;
struct InternalCallEntry;

std::span<const InternalCallEntry> TextInternalCalls();
void RegisterTextBindings();
const EngineModule& TextBindingsModule();
