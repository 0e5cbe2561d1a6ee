#pragma once
// Engine module of the immediate-mode GUI (see Core/Modules/EngineModule.h): makes the GUI
// state and event queue, and answers the player loop's GUI steps (PlayerGUIModule): queued
// touch events into the GUI event queue, the end-of-frame clear (which also advances the
// fonts' frame counter), the text mesh collection and flush.

struct EngineModule;
const EngineModule& IMGUIModule();
