// Tells a virtual list which items of a grid may be seen when the grid sits somewhere inside
// scrolled content rather than being the content: it watches where its own object lies against
// the nearest panel's clip window and turns that into lines of cellSize, maxPerLine items to a
// line, running down from its origin (up when inverted). It lays nothing out.
#pragma once

#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Values/Vector3.h"

#include <cstdint>

#define VORN_UINESTEDGRIDVISIBILITYPROVIDER_FIELDS(F)                                              \
    F(bool, invertedArrangement, ferrox::kFieldPublic)                                             \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(std::int32_t, cellSize, ferrox::kFieldPublic)                                                \
    F(std::int32_t, _startIndex, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _endIndex, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)           \
    F(OndraEngine::Vector3, _lastRelativePosition,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(std::int32_t, _firstVisibleItem, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)        \
    F(std::int32_t, _lastVisibleItem, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)         \
    F(ferrox::Ref<System::Action<>>, onVisibleItemsChanged,                                        \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UINestedGridVisibilityProvider final
    : public OndraEngine::FerroxBehaviour,
      public Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider {
    FERROX_CLASS(UINestedGridVisibilityProvider, OndraEngine::FerroxBehaviour)
public:
    VORN_UINESTEDGRIDVISIBILITYPROVIDER_FIELDS(FERROX_DECLARE_FIELD)
    UINestedGridVisibilityProvider();

    void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    // Computed afresh at each read; not clamped to any collection.
    std::int32_t get_FirstPotentiallyVisibleItem() override;
    std::int32_t get_LastPotentiallyVisibleItem() override;
    std::int32_t get_FirstPotentiallyVisibleLine();
    std::int32_t get_LastPotentiallyVisibleLine();
    std::int32_t get_MostCentralVisibleLine();
    float get_LineScrollPosition();
    // Over the private index range (the single line 0 unless it is given).
    std::int32_t GetStartCoord();
    std::int32_t GetEndCoord();
    std::int32_t GetSize();

    void OnEnable();
    void OnDisable();
    void Update();
    // The panel's clip-moved handler.
    void HandleClipMove(ferrox::Ref<UIPanel> panel);

private:
    bool Active();
    OndraEngine::Vector3 RelativePosition();
    // The window's centre along the grid's lines, in the grid's frame.
    float CentreY();
    void UpdateVisibility();
};
