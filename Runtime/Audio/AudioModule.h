#pragma once
// Engine module descriptor of audio (see Core/Modules/EngineModule.h): registers the audio
// classes and installs the player's audio interface (the global pause, the fixed-step and
// frame updates of the audio manager, and the video textures' steps).

struct EngineModule;
const EngineModule& AudioModule();
