// OndraEngine.RectOffset: four integer offsets (left, right, top, bottom) of the immediate-mode
// GUI styles, kept in a native record (m_Ptr). A RectOffset made by script owns its record
// and frees it when finalised; one made over a style's record (m_SourceStyle set) only
// borrows it.
#pragma once

#include "engine-api/Values/Rect.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

// m_SourceStyle holds the owning GUIStyle; typed as an object until the GUI classes exist.
#define ONDRA_RECTOFFSET_FIELDS(F)                                                                 \
    F(void*, m_Ptr, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Object>, m_SourceStyle, ferrox::kFieldPrivate)

class RectOffset : public System::Object {
    FERROX_CLASS(RectOffset, System::Object)
public:
    ONDRA_RECTOFFSET_FIELDS(FERROX_DECLARE_FIELD)

    RectOffset() = default;
    // The finaliser: frees an owned record (Cleanup); a borrowed one is left alone.
    ~RectOffset() override;

    // A new owned record, all four values 0.
    void Ctor();
    // A new owned record, then left, right, top and bottom set in this order.
    void Ctor(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
    // Wraps the record `source` of the style `sourceStyle`; nothing is allocated.
    void Ctor(ferrox::Ref<System::Object> sourceStyle, void* source);

    std::int32_t left();
    void set_left(std::int32_t value);
    std::int32_t right();
    void set_right(std::int32_t value);
    std::int32_t top();
    void set_top(std::int32_t value);
    std::int32_t bottom();
    void set_bottom(std::int32_t value);
    std::int32_t horizontal(); // left + right
    std::int32_t vertical();   // top + bottom
    // (x + left, y + top, width - left - right, height - top - bottom).
    Rect Remove(Rect rect);
    static Rect INTERNAL_CALL_Remove(RectOffset* self, Rect* rect);
    ferrox::StringRef ToString(); // "RectOffset (l:.. r:.. t:.. b:..)"

    void Init();
    void Cleanup();
};

} // namespace OndraEngine
