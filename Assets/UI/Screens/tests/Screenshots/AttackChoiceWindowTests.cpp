// The attack choice's lines in their window, on the sample prefabs with the view's own reset (the
// grid laid out, then the list scrolled to its top): lines that fit sit about the window's middle,
// so a lone attack leaves no empty line under it; more stand from the first one down, the first
// wholly in the window.
#include "ScreenshotWorld.h"

#include "Core/BaseObject/GameObject.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Screenshots {
namespace TARNWICK_TEST_UNIT {
namespace {

namespace Bastion = Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion;

template <class View> ferrox::Ref<View> ViewOn(GameObject* made) {
    if (made == nullptr)
        return nullptr;
    auto go = OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(made));
    return go ? go->GetComponent<View>() : nullptr;
}

class AttackChoiceWindowTest : public ScreenshotTest {};

TEST_F(AttackChoiceWindowTest, LinesThatFitSitInTheWindowsMiddleAndMoreStandFromTheFirst) {
    ASSERT_TRUE(s_Ready) << s_Error;
    for (const int count : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(count) + " lines");
        ferrox::Ref<Bastion::SelectAttackView> view =
            ViewOn<Bastion::SelectAttackView>(Show("SelectAttackView"));
        ASSERT_TRUE(view && view->Items && view->ItemsScroll);
        std::vector<ferrox::Ref<OndraEngine::Transform>> lines;
        for (int i = 0; i < count; ++i) {
            // A line goes down with the dialog it is adopted by.
            ferrox::Ref<Bastion::AttackItemView> item =
                ViewOn<Bastion::AttackItemView>(Spawn("AttackItemView"));
            ASSERT_TRUE(item);
            ferrox::Ref<OndraEngine::Transform> line = item->get_transform();
            line->set_parent(view->Items->get_transform().Get());
            line->set_localPosition({0.0f, 0.0f, 0.0f});
            line->set_localScale({1.0f, 1.0f, 1.0f});
            lines.push_back(line);
        }
        view->Reposition();

        ferrox::Ref<UIPanel> panel = view->ItemsScroll->get_panel();
        ASSERT_TRUE(panel);
        // The window and the lines in the scroll view's own space.
        const OndraEngine::Vector4 window = panel->get_finalClipRegion();
        ferrox::Ref<OndraEngine::Transform> space = view->ItemsScroll->get_transform();
        const auto y = [&](int i) {
            return space->InverseTransformPoint(lines[i]->get_position()).y;
        };
        const float step = view->Items->cellHeight;
        const float top = window.y + window.w / 2.0f;
        for (int i = 1; i < count; ++i)
            EXPECT_NEAR(y(i - 1) - y(i), step, 0.5f) << "line " << i;
        if (static_cast<float>(count) * step <= window.w) {
            EXPECT_NEAR((y(0) + y(count - 1)) / 2.0f, window.y, 1.0f);
        } else {
            EXPECT_LT(y(0), top);
            EXPECT_GT(y(0), top - step);
            EXPECT_LT(y(count - 1), window.y - window.w / 2.0f + step / 2.0f);
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Screenshots
