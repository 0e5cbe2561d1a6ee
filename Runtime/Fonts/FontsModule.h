#pragma once
// Engine module of the fonts (see Core/Modules/EngineModule.h): registers Font (class 128)
// with its class init and cleanup (system font data and the FreeType library).

struct EngineModule;
const EngineModule& FontsModule();
