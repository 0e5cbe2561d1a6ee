#pragma once
// The animator module: avatars, with path hashing and the avatar-root search, and the
// animator controllers.

struct EngineModule;

const EngineModule& AnimatorModule();
