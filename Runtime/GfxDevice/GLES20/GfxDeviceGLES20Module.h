#pragma once
// Engine module of the OpenGL ES 2.0 device: registers its creator for renderer 8 at
// start-up and removes it at shutdown.

struct EngineModule;
const EngineModule& GfxDeviceGLES20Module();
