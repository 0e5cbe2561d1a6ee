#pragma once
// The camera and render-manager module: at start-up it makes the one-frame renderer pools,
// the renderer keywords, connects the player's engine event
// moments to the event callback lists, and answers the player's per-frame clear of the
// scene's one-frame renderers; shutdown puts all of it back.

struct EngineModule;
const EngineModule& CameraModule();
