#pragma once
// Engine module of the text layout (see Core/Modules/EngineModule.h): installs the text mesh
// cache's flush behind the fonts' rebuild hook and empties the cache at shutdown.

struct EngineModule;
const EngineModule& TextModule();
