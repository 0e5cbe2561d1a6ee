// The main bar's view as the player makes it: the sample content's "MainBar" prefab read back
// from "sharedassets0.assets" on the booted engine, instantiated, and its view wired to a bar
// over the real play rules: every binding finds its widget, and the labels, badges and a
// spend's floating figure show what the rules hold; the mini chat's strip is wired and takes the
// bar's mini chat.
#include "MainBarTestWorld.h"
#include "SampleContent.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Persistence/PersistentManager.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MainBarPrefabTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::MainBar::Testing::RegisterMainBarTestClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {
namespace {

namespace fs = std::filesystem;
using Tarnwick::Game::Model::Rules::Resource;

class MainBarPrefabTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("mainbar-prefab-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, {});
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
    }
    // A new instance of the sample's prefab at `path` (its resource path, in lower case).
    GameObject* InstantiatePrefab(const std::string& path) {
        const std::string data = (s_Root / "Data").string();
        SetCurrentDirectory(data);
        PersistentManager& persistent = *GetPersistentManager();
        persistent.AddAllowedRoot(data);
        persistent.SetPathRemap("library/ondra default resources",
                                data + "/ondra default resources");
        auto* resources = dynamic_cast<ResourceManager*>(
            persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
        if (!resources)
            return nullptr;
        const ResourceManager::Range range = resources->GetPathRange(path);
        if (range.first == range.second)
            return nullptr;
        auto* prefab =
            dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
        return prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
    }
    // The script view of class `className` on `object` (null when it has none).
    template <class View> static View* ScriptView(GameObject* object, const char* className) {
        View* view = nullptr;
        for (int i = 0; i < object->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(object->GetComponentAtIndex(i)))
                if (behaviour->GetScript() != nullptr &&
                    behaviour->GetScript()->GetScriptClassName() == className)
                    view =
                        static_cast<View*>(static_cast<System::Object*>(behaviour->GetInstance()));
        return view;
    }
    // A new instance of the sample's "MainBar" and its view.
    GameObject* Instantiate(MainBarView*& view) {
        GameObject* made = InstantiatePrefab("mainbar");
        if (made)
            view = ScriptView<MainBarView>(made, "MainBarView");
        return made;
    }
    static std::string LabelText(const ferrox::Ref<UILabel>& label) {
        ferrox::StringRef text = label->get_text();
        return text ? Text(text) : std::string();
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

TEST_F(MainBarPrefabTest, TheSamplePrefabShowsARealBar) {
    ASSERT_TRUE(s_Written) << s_Error;
    MainBarView* found = nullptr;
    GameObject* made = Instantiate(found);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(found, nullptr);
    ferrox::Ref<MainBarView> view(found);
    World w;
    view->Setup(nullptr, nullptr);
    EXPECT_EQ(Raised([&] { view->set_viewModel(w.container->Resolve<IMainBar>()); }), "");
    EXPECT_EQ(LabelText(view->TitleLabel), "TITLE NOT SET");
    EXPECT_EQ(LabelText(view->PveEnergyLabel), "50");
    EXPECT_EQ(LabelText(view->PvpEnergyMaxLabel), "/20");
    EXPECT_EQ(LabelText(view->HPLabel), "100");
    EXPECT_EQ(LabelText(view->PlayerLevelLabel), "1");
    EXPECT_FLOAT_EQ(view->MoneyCountLabel->get_FollowingValue(), 1000.0f);
    EXPECT_FALSE(view->MailCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->StoreCountBadge->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->StoreSaleBadge->get_activeSelf());
    w.rules->ConsumeResource(Resource::Money, 100, {});
    EXPECT_EQ(LabelText(view->FloatingMoneyLabel), "-100");
    w.container->Resolve<UIIoC::Game::Common::SetMainBarMode>()->Invoke(MainBarMode::Home);
    EXPECT_TRUE(view->LairButton->SpriteSelected->get_gameObject()->get_activeSelf());
    // A click on the prefab's home button goes home.
    view->LairButton->Button->OnClick();
    EXPECT_EQ(Count("nav:NavigateToHomeCommand"), 1);
    EXPECT_EQ(Raised([&] { view->set_viewModel(nullptr); }), "");
    DestroyObjectHighLevel(made);
}

// The prefab's mini-chat strip: its list, badge, hide button and slide are wired, and the bar
// hands it the bar's mini chat (an empty one without a chat service: no badge).
TEST_F(MainBarPrefabTest, TheSamplePrefabsStripTakesTheBarsMiniChat) {
    ASSERT_TRUE(s_Written) << s_Error;
    MainBarView* found = nullptr;
    GameObject* made = Instantiate(found);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(found, nullptr);
    ferrox::Ref<MainBarView> view(found);
    ASSERT_TRUE(view->ChatView);
    const ferrox::Ref<Chat::MiniChatView> strip = view->ChatView;
    EXPECT_TRUE(strip->ScrollView);
    EXPECT_TRUE(strip->Grid);
    EXPECT_TRUE(strip->DelayCall);
    EXPECT_TRUE(strip->UnreadMessageCountBubble);
    EXPECT_TRUE(strip->UnreadMessageCountLabel);
    EXPECT_TRUE(strip->HideButton);
    ASSERT_TRUE(strip->TweenPosition);
    // The list scrolls its entries inside its own panel; the slide moves the whole strip.
    EXPECT_EQ(strip->Grid->get_transform()->get_parent().Get(),
              strip->ScrollView->get_transform().Get());
    EXPECT_EQ(strip->TweenPosition->get_gameObject().Get(), strip->get_gameObject().Get());
    EXPECT_FLOAT_EQ(strip->TweenPosition->to.x, -256.0f);
    EXPECT_FLOAT_EQ(strip->TweenPosition->from.x, 0.0f);
    World w;
    view->Setup(nullptr, nullptr);
    EXPECT_EQ(Raised([&] { view->set_viewModel(w.container->Resolve<IMainBar>()); }), "");
    EXPECT_TRUE(strip->get_viewModel());
    EXPECT_FALSE(strip->UnreadMessageCountBubble->get_activeSelf());
    EXPECT_EQ(Raised([&] { strip->HideButton->OnClick(); }), "");
    EXPECT_EQ(Raised([&] { view->set_viewModel(nullptr); }), "");
    DestroyObjectHighLevel(made);
}

// The strip's list clips to its own window, where the strip shows its lines (above the leader and
// chat buttons), and the sample's entry, placed by the list as its first line and reset to the
// window's top, lies inside that window, with the strip shown and slid away alike: the strip's
// line read as a row of specks while the window stood off the list and cut the entry's glyphs.
TEST_F(MainBarPrefabTest, TheStripsEntryLiesInsideItsListsWindow) {
    ASSERT_TRUE(s_Written) << s_Error;
    MainBarView* found = nullptr;
    GameObject* made = Instantiate(found);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(found, nullptr);
    ferrox::Ref<MainBarView> view(found);
    const ferrox::Ref<Chat::MiniChatView> strip = view->ChatView;
    ASSERT_TRUE(strip && strip->ScrollView && strip->Grid);
    GameObject* entryObject = InstantiatePrefab("minichatitem");
    ASSERT_NE(entryObject, nullptr);
    const ferrox::Ref<Chat::MiniChatItemView> entry(
        ScriptView<Chat::MiniChatItemView>(entryObject, "MiniChatItemView"));
    ASSERT_TRUE(entry && entry->ContentsLabel);
    // The grid's first line: the entry's origin one line below the grid's (its rule).
    const ferrox::Ref<OndraEngine::Transform> place = entry->get_transform();
    place->SetParent(strip->Grid->get_transform().Get(), false);
    place->set_localPosition({0.0f, -strip->Grid->cellHeight, 0.0f});
    entry->get_gameObject()->set_name(ferrox::NewString("0").Get());
    const ferrox::Ref<UIPanel> panel = strip->ScrollView->GetComponent<UIPanel>();
    ASSERT_TRUE(panel);
    const ferrox::Ref<OndraEngine::Transform> root = strip->get_transform();
    const ferrox::Ref<OndraEngine::Transform> list = panel->get_transform();
    for (const float slid : {0.0f, strip->TweenPosition->to.x}) {
        SCOPED_TRACE(slid);
        root->set_localPosition({slid, 0.0f, 0.0f});
        strip->ScrollView->ResetPosition();
        const OndraEngine::Vector4 window = panel->get_finalClipRegion();
        const OndraEngine::Vector2 soft = panel->get_clipSoftness();
        // The window about the strip: three lines of the list's width from the list's place
        // (its first line's middle) down, and the soft edges.
        const auto atStrip = [&](float x, float y) {
            return root->InverseTransformPoint(list->TransformPoint(OndraEngine::Vector3{x, y, 0}));
        };
        const OndraEngine::Vector3 topLeft =
            atStrip(window.x - window.z / 2.0f, window.y + window.w / 2.0f);
        EXPECT_NEAR(topLeft.x, -625.0f, 0.5f);
        EXPECT_NEAR(topLeft.y, -103.0f + soft.y, 0.5f);
        EXPECT_NEAR(window.z, 240.0f, 0.5f);
        EXPECT_NEAR(window.w, 90.0f + 2.0f * soft.y, 0.5f);
        const OndraEngine::Matrix4x4 toPanel =
            list->get_worldToLocalMatrix() *
            entry->ContentsLabel->get_transform()->get_localToWorldMatrix();
        auto corners = entry->ContentsLabel->get_localCorners();
        for (std::int32_t i = 0; i < 4; ++i) {
            const OndraEngine::Vector3 c = toPanel.MultiplyPoint3x4(corners[i]);
            EXPECT_GE(c.x, window.x - window.z / 2.0f - 0.5f) << "corner " << i;
            EXPECT_LE(c.x, window.x + window.z / 2.0f + 0.5f) << "corner " << i;
            EXPECT_GE(c.y, window.y - window.w / 2.0f - 0.5f) << "corner " << i;
            EXPECT_LE(c.y, window.y + window.w / 2.0f + 0.5f) << "corner " << i;
        }
    }
    DestroyObjectHighLevel(entryObject);
    DestroyObjectHighLevel(made);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
