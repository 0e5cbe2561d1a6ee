#pragma once
// Animation clips swap a sprite renderer's sprite frame by frame: an object-reference curve on
// "m_Sprite" of a SpriteRenderer binds here (class 212, binding kind 23), and every evaluated
// key calls SpriteRenderer::SetSprite. Float curves have nothing to bind to on this class.

class IAnimationBinding;

constexpr int kSpriteRendererBindingIndex = 23;
// The class ID the curve's keys must reference (Sprite).
constexpr int kSpriteValueTypeCode = 213;

// Creates and registers the one binding; the clean-up removes and frees it.
void RegisterSpriteRendererAnimationBinding();
void UnregisterSpriteRendererAnimationBinding();
// The registered binding, or null.
IAnimationBinding* GetSpriteRendererAnimationBinding();
