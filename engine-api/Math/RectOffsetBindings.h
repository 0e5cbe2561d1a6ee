// The native bodies of OndraEngine.RectOffset's internal calls, over the four-integer record
// (RectOffsetValue, the script-field serializer's form of it) that m_Ptr points to. Each
// accessor raises System.NullReferenceException "GetRef" when the object or record is missing.
// Private to the library and its tests.
#pragma once

#include "Ferrox/InternalCallRegistration.h"
#include "engine-api/Values/Rect.h"

#include <cstdint>
#include <span>

namespace System {
class Object;
}

namespace OndraEngine {

void RectOffset_Init(System::Object* self);
void RectOffset_Cleanup(System::Object* self);
std::int32_t RectOffset_get_left(System::Object* self);
void RectOffset_set_left(System::Object* self, std::int32_t value);
std::int32_t RectOffset_get_right(System::Object* self);
void RectOffset_set_right(System::Object* self, std::int32_t value);
std::int32_t RectOffset_get_top(System::Object* self);
void RectOffset_set_top(System::Object* self, std::int32_t value);
std::int32_t RectOffset_get_bottom(System::Object* self);
void RectOffset_set_bottom(System::Object* self, std::int32_t value);
std::int32_t RectOffset_get_horizontal(System::Object* self);
std::int32_t RectOffset_get_vertical(System::Object* self);
void RectOffset_INTERNAL_CALL_Remove(System::Object* self, const Rect* rect, Rect* result);

std::span<const InternalCallEntry> RectOffsetBindingCalls();

} // namespace OndraEngine
