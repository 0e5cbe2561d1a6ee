#pragma once
// Engine module of the Metal device: registers its creator for renderer 16 and the maker of
// "metal_vs"/"metal_fs" program texts at start-up, and removes both at shutdown.

struct EngineModule;
const EngineModule& GfxDeviceMetalModule();
