#pragma once
// The controls implemented natively: the label (draws only) and the button (press, release,
// drag and Space handling decide its click).

#include "Core/Math/Rect.h"

#include <cstdint>

struct GUIState;
struct GUIContent;
class GUIStyle;

namespace IMGUI {
constexpr int32_t kButtonHint = 2001146706;
void DoLabel(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style);
bool DoButton(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style);
bool ButtonBehaviour(GUIState& state, const Rectf& rect, const GUIContent& content, GUIStyle& style,
                     int32_t id);
} // namespace IMGUI
