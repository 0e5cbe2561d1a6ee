/*
 * Lays out child rows by parsing an index from each name and splitting it by maxPerLine into a
 * column and a line. set_repositionNow raises a flag and enables the component, so that the next
 * Update runs Reposition and switches the component off again. Reposition gathers the children,
 * places them, optionally constrains the result to the panel and then notifies onReposition.
 */
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"

#include "UI/Framework/ScrollViews/LayoutMath.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Application.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

using namespace Vorn::Tarnwick::UIIoC::Common::ScrollViews;

FERROX_DESCRIBE(UIVirtualGrid) {
    VORN_UIVIRTUALGRID_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Init, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Start, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Update, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Reposition, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_repositionNow);
    FERROX_METHOD(builder, GetChildList);
    FERROX_METHOD(builder, ConstrainWithinPanel);
    FERROX_METHOD(builder, IntMod);
    FERROX_METHOD(builder, IntFloorDiv);
}

std::int32_t UIVirtualGrid::IntMod(std::int32_t a, std::int32_t b) {
    // Raises a managed exception instead of letting a zero maxPerLine reach the integer division.
    if (b == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    return FloorMod(a, b);
}

std::int32_t UIVirtualGrid::IntFloorDiv(std::int32_t a, std::int32_t b) {
    if (b == 0)
        ferrox::corlib::ThrowInvalidOperation("maxPerLine must not be 0");
    return FloorDiv(a, b);
}

void UIVirtualGrid::set_repositionNow(bool value) {
    if (!value)
        return;
    mReposition = true;
    set_enabled(true);
}

void UIVirtualGrid::Init() {
    mInitDone = true;
    mPanel = NGUITools::FindInParents<UIPanel>(get_gameObject().Get());
}

void UIVirtualGrid::Start() {
    // Init has to come first: while playing, Reposition on an active grid that isn't initialised
    // just sets the flag and returns, and the next statement would then disable the component with
    // the work undone.
    if (!mInitDone)
        Init();
    Reposition();
    set_enabled(false);
}

void UIVirtualGrid::Update() {
    if (mReposition)
        Reposition();
    set_enabled(false);
}

ferrox::Ref<UIVirtualGrid::ChildList> UIVirtualGrid::GetChildList() {
    ferrox::Ref<OndraEngine::Transform> own = get_transform();
    ferrox::Ref<ChildList> list = ChildList::New();
    const std::int32_t count = own->get_childCount();
    for (std::int32_t i = 0; i < count; ++i) {
        ferrox::Ref<OndraEngine::Transform> child = own->GetChild(i);
        // With hideInactive off, dead or inactive children stay in the list, so RepositionList
        // checks for life again.
        if (hideInactive &&
            (!OndraEngine::IsAlive(child) || !NGUITools::GetActive(child->get_gameObject().Get())))
            continue;
        list->Add(child);
    }
    return list;
}

void UIVirtualGrid::Reposition() {
    // Before the first frame while playing the start does it.
    if (OndraEngine::Application::get_isPlaying() && !mInitDone && NGUITools::GetActive(this)) {
        mReposition = true;
        return;
    }
    // Reached when not playing or when the grid is inactive, where Start may not have run yet.
    if (!mInitDone)
        Init();
    // Holds a reference to the grid until the callback has returned, in case a listener drops the
    // others.
    ferrox::Ref<UIVirtualGrid> keep(this);
    RepositionList(*GetChildList());
    if (keepWithinPanel)
        ConstrainWithinPanel();
    if (onReposition)
        onReposition->Invoke();
}

void UIVirtualGrid::RepositionList(ChildList& children) {
    mReposition = false;
    const std::int32_t count = children.get_Count();
    for (std::int32_t k = 0; k < count; ++k) {
        ferrox::Ref<OndraEngine::Transform> child = children.get_Item(k);
        if (!OndraEngine::IsAlive(child))
            continue;
        ferrox::StringRef name = child->get_gameObject()->get_name();
        const std::optional<std::int32_t> index =
            name ? ParseDecimalIndex(name->View()) : std::nullopt;
        if (!index)
            continue;
        const std::int32_t column = IntMod(*index, maxPerLine);
        const std::int32_t line = IntFloorDiv(*index, maxPerLine);
        // Depth is carried over, so repositioning changes x and y alone.
        const float z = child->get_localPosition().z;
        // Vertical puts lines down the y axis, one cell lower than the line number: with 100 by
        // 100 cells, index 7 above lands at (100, -300). Otherwise lines run along x with no such
        // shift, giving (200, -100).
        if (arrangement == Arrangement::Vertical)
            child->set_localPosition({static_cast<float>(column) * cellWidth,
                                      -static_cast<float>(line + 1) * cellHeight, z});
        else
            child->set_localPosition({static_cast<float>(line) * cellWidth,
                                      -static_cast<float>(column) * cellHeight, z});
    }
}

void UIVirtualGrid::ConstrainWithinPanel() {
    // A grid with no live panel above it is left unconstrained.
    if (OndraEngine::IsAlive(mPanel))
        ConstrainTargetToPanel(*mPanel, *get_transform());
}
