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
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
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
    // A new instance of the sample's "MainBar" and its view.
    GameObject* Instantiate(MainBarView*& view) {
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
        const ResourceManager::Range range = resources->GetPathRange("mainbar");
        if (range.first == range.second)
            return nullptr;
        auto* prefab =
            dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
        auto* made = prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
        if (!made)
            return nullptr;
        for (int i = 0; i < made->GetComponentCount(); ++i)
            if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(made->GetComponentAtIndex(i)))
                if (behaviour->GetScript() != nullptr &&
                    behaviour->GetScript()->GetScriptClassName() == "MainBarView")
                    view = static_cast<MainBarView*>(
                        static_cast<System::Object*>(behaviour->GetInstance()));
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
    EXPECT_FLOAT_EQ(strip->TweenPosition->to.x, -420.0f);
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

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
