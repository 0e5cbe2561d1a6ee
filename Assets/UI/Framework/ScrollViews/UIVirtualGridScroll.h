// On a custom scroll view's object: turns an item index range into the scroll view's content
// extent (lines of cellSize, maxPerLine items to a line) and tells which items may be seen under
// the panel's clip window, announcing only when a line boundary is crossed.
#pragma once

#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"

#include <cstdint>

#define VORN_UIVIRTUALGRIDSCROLL_FIELDS(F)                                                         \
    F(std::int32_t, _startIndex, ferrox::kFieldPrivate)                                            \
    F(std::int32_t, _endIndex, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<UIPanel>, _panel, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)           \
    F(ferrox::Ref<UICustomScrollView>, _scrollView,                                                \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(bool, invertedArrangement, ferrox::kFieldPublic)                                             \
    F(std::int32_t, maxPerLine, ferrox::kFieldPublic)                                              \
    F(std::int32_t, cellSize, ferrox::kFieldPublic)                                                \
    F(std::int32_t, _firstVisibleLine, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)        \
    F(std::int32_t, _lastVisibleLine, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)         \
    F(ferrox::Ref<System::Action<>>, onVisibleItemsChanged,                                        \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class UIVirtualGridScroll final
    : public OndraEngine::FerroxBehaviour,
      public Vorn::Tarnwick::UIIoC::Common::Views::Bindings::IItemVisibilityProvider {
    FERROX_CLASS(UIVirtualGridScroll, OndraEngine::FerroxBehaviour)
public:
    VORN_UIVIRTUALGRIDSCROLL_FIELDS(FERROX_DECLARE_FIELD)
    UIVirtualGridScroll();

    // Inclusive item range; a changed value is pushed to the scroll view while enabled.
    std::int32_t get_StartIndex() { return _startIndex; }
    void set_StartIndex(std::int32_t value);
    std::int32_t get_EndIndex() { return _endIndex; }
    void set_EndIndex(std::int32_t value);

    void add_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    void remove_onVisibleItemsChanged(ferrox::Ref<System::Action<>> listener) override;
    // From the lines last announced.
    std::int32_t get_FirstPotentiallyVisibleItem() override;
    std::int32_t get_LastPotentiallyVisibleItem() override;
    std::int32_t get_FirstPotentiallyVisibleLine() { return _firstVisibleLine; }
    std::int32_t get_LastPotentiallyVisibleLine() { return _lastVisibleLine; }
    // The line under the window's centre and the centre's position in lines; -1 while inactive.
    std::int32_t get_MostCentralVisibleLine();
    float get_LineScrollPosition();
    std::int32_t GetStartCoord();
    std::int32_t GetEndCoord();
    // Line count times cellSize.
    std::int32_t GetSize();

    void Awake();
    void OnEnable();
    // The panel's clip-moved handler.
    void HandleClipMoved(ferrox::Ref<UIPanel> panel);

private:
    void Init();
    std::int32_t Line(std::int32_t index);
    bool Forward();
    bool Active();
    void SetScrollBounds();
    void UpdateVisibility();
    // The window's centre along the list, in list units growing with the lines.
    float CentreAlong();
    void ComputeLines(std::int32_t& first, std::int32_t& last);
};
