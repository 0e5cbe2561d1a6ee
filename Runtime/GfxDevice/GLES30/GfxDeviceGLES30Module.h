#pragma once
// The engine module of the OpenGL ES 3.0 device: registers its creator for renderer 11.

struct EngineModule;

const EngineModule& GfxDeviceGLES30Module();
