#pragma once
// Engine module descriptor of the canvas UI (see Core/Modules/EngineModule.h): registers the
// rect transform and the canvas group.

struct EngineModule;
const EngineModule& UIModule();
