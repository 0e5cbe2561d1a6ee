// The faction selection's prefabs read back on the booted engine with the game's classes: each
// loads by its resource path without a layout complaint, its view on the root binds every stored
// field to a widget of the instance of the field's class; the card's curves are the card's own;
// and four cards laid out by the screen's grid put the first card's choose button, a box the
// event camera hits, where the sample says it is.
#include "SampleContent.h"
#include "SampleFactionSelectionPrefabs.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Screens/FactionSelection/FactionSelectionView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Class.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleFactionSelectionPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace selection = Vorn::Tarnwick::UIIoC::Game::FactionSelection;

class SampleFactionSelectionPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-factions", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    void TearDown() override {
        SetCurrentDirectory(std::string());
        EngineApiTest::TearDown();
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

std::vector<std::string>& Complaints() {
    static std::vector<std::string> logged;
    return logged;
}

// A new instance of the stored prefab at a resource path (null when not listed); what the
// engine complains of meanwhile is kept in Complaints().
GameObject* LoadInstance(const fs::path& root, const std::string& path) {
    const std::string data = (root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    if (resources == nullptr)
        return nullptr;
    std::string key = path;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const ResourceManager::Range range = resources->GetPathRange(key);
    if (range.first == range.second)
        return nullptr;
    Complaints().clear();
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char* format, va_list args) {
        char line[1024];
        std::vsnprintf(line, sizeof line, format, args);
        Complaints().emplace_back(line);
        return 0;
    });
    auto* prefab = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
    auto* made = prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
    SetConsoleCallback(previous);
    return made;
}

template <class T> T* ScriptOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance =
                    dynamic_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance())))
                return instance;
    return nullptr;
}

GameObject* FindChild(GameObject& from, const std::string& name) {
    auto& at = *static_cast<Transform*>(from.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (name == at.GetChild(i)->GetGameObjectPtr()->GetName())
            return at.GetChild(i)->GetGameObjectPtr();
    return nullptr;
}

int32_t RootID(OndraEngine::GameObject& go) {
    return go.get_transform()->get_root()->get_gameObject()->GetInstanceID();
}

// Every stored field of the view names a component of the instance, on the child named after
// the field or (the curves) on the root, of the field's class.
void ExpectEveryFieldBound(System::Object& view, GameObject& made,
                           const std::vector<std::string>& onRoot) {
    int bound = 0;
    for (const ferrox::Field& field : view.GetClass()->fields) {
        if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic || field.IsStatic())
            continue;
        SCOPED_TRACE(field.name);
        void* slot = reinterpret_cast<char*>(&view) + field.offset;
        if (ferrox::TypeName(field.type) == "System.Single") {
            EXPECT_EQ(*static_cast<float*>(slot), 0.5f); // the cards' first appear delay
            continue;
        }
        System::Object* value = static_cast<ferrox::RefBase*>(slot)->GetObject();
        auto* component = dynamic_cast<OndraEngine::Component*>(value);
        ASSERT_NE(component, nullptr);
        OndraEngine::GameObject& owner = *component->get_gameObject();
        const bool root = std::find(onRoot.begin(), onRoot.end(), field.name) != onRoot.end();
        EXPECT_EQ(Text(owner.get_name()), root ? std::string(made.GetName()) : field.name);
        EXPECT_EQ(RootID(owner), made.GetInstanceID());
        EXPECT_TRUE(ferrox::IsInstanceOf(value, ferrox::ClassFromType(field.type)));
        ++bound;
    }
    EXPECT_GT(bound, 0);
}

TEST_F(SampleFactionSelectionPrefabsTest, BothPrefabsInstantiateWithTheirViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Expected {
        const char* path;
        std::vector<std::string> onRoot;
    };
    for (const Expected& expected : {Expected{"FactionSelectionScreen", {}},
                                     Expected{"FactionItem", {"AlphaCurve", "PositionCurve"}}}) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* view =
            expected.onRoot.empty()
                ? static_cast<System::Object*>(ScriptOn<selection::FactionSelectionView>(*made))
                : static_cast<System::Object*>(ScriptOn<selection::FactionView>(*made));
        ASSERT_NE(view, nullptr);
        ExpectEveryFieldBound(*view, *made, expected.onRoot);
        DestroyObjectHighLevel(made);
    }
}

// Four cards in the screen's grid, named as the screen names them and laid out by the grid:
// one column, the first card's choose button at the sample's documented place and size, hit
// through a box of its size.
TEST_F(SampleFactionSelectionPrefabsTest, TheFirstChooseButtonStandsWhereTheSampleSays) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* screen = LoadInstance(s_Root, "FactionSelectionScreen");
    ASSERT_NE(screen, nullptr);
    auto* view = ScriptOn<selection::FactionSelectionView>(*screen);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(OndraEngine::IsAlive(view->Grid));
    std::vector<ferrox::Ref<selection::FactionView>> cards;
    GameObject* firstCard = nullptr;
    for (int i = 0; i < 4; ++i) {
        GameObject* card = LoadInstance(s_Root, "FactionItem");
        ASSERT_NE(card, nullptr);
        if (i == 0)
            firstCard = card;
        ferrox::Ref<selection::FactionView> cardView(ScriptOn<selection::FactionView>(*card));
        ASSERT_TRUE(cardView);
        cardView->get_transform()->SetParent(view->Grid->get_transform().Get(), false);
        selection::FactionSelectionView::PlaceItem(cardView, i);
        cards.push_back(cardView);
    }
    // Put in reverse name order: the grid sorts them by name.
    cards[3]->get_transform()->SetAsFirstSibling();
    view->Grid->Reposition();

    const auto centre = [&](const ferrox::Ref<selection::FactionView>& card) {
        const OndraEngine::Vector3 grid = view->Grid->get_transform()->get_localPosition();
        const OndraEngine::Vector3 cell = card->get_transform()->get_localPosition();
        const OndraEngine::Vector3 button =
            card->ChooseButton->get_transform()->get_localPosition();
        return OndraEngine::Vector3{grid.x + cell.x + button.x, grid.y + cell.y + button.y, 0};
    };
    const OndraEngine::Vector3 first = centre(cards[0]);
    EXPECT_FLOAT_EQ(first.x, sample_content::kFirstChooseButtonX);
    EXPECT_FLOAT_EQ(first.y, sample_content::kFirstChooseButtonY);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_FLOAT_EQ(first.y, 215.0f);
    // While a card rises into its cell its button still covers that point.
    EXPECT_LT(std::abs(sample_content::kCardSlideFrom), sample_content::kChooseButtonHeight / 2.0f);
    // One column, top to bottom in name order.
    for (int i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(centre(cards[i]).x, 0.0f);
        EXPECT_FLOAT_EQ(centre(cards[i]).y, 215.0f - 170.0f * static_cast<float>(i));
    }
    // Every card inside a portrait phone's screen (750 x 1334 pixels: 405 x 720 units).
    for (const auto& card : cards) {
        const OndraEngine::Vector3 cell = card->get_transform()->get_localPosition();
        const float y = view->Grid->get_transform()->get_localPosition().y + cell.y;
        EXPECT_LE(std::abs(cell.x) + sample_content::kFactionCardWidth / 2.0f, 202.0f);
        EXPECT_LE(std::abs(y) + sample_content::kFactionCardHeight / 2.0f, 360.0f);
    }

    GameObject* buttonObject = FindChild(*firstCard, "ChooseButton");
    ASSERT_NE(buttonObject, nullptr);
    GameObject& native = *buttonObject;
    EXPECT_EQ(ScriptOn<UIButton>(native), cards[0]->ChooseButton.Get());
    auto* face = ScriptOn<UISprite>(native);
    ASSERT_NE(face, nullptr);
    EXPECT_GE(face->get_width(), 200);
    EXPECT_GE(face->get_height(), 80);
    BoxCollider* box = nullptr;
    for (int i = 0; i < native.GetComponentCount() && box == nullptr; ++i)
        box = dynamic_cast<BoxCollider*>(native.GetComponentAtIndex(i));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize().x, static_cast<float>(face->get_width()));
    EXPECT_EQ(box->GetSize().y, static_cast<float>(face->get_height()));
    DestroyObjectHighLevel(screen);
}

} // namespace
