#pragma once
// The animator module: avatars, with path hashing and the avatar-root search.

struct EngineModule;

const EngineModule& AnimatorModule();
