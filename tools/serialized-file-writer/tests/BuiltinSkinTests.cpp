// The built-in skin the data-folder writer makes, loaded the way the GUI asks for it at its first
// pass: through the built-in resource table, the script-field reader and the real engine script
// image. Without the default font the writer leaves the skin out and the GUI falls back.
#include "DataFolderGUI.h"
#include "DataFolderSkin.h"
#include "DataFolderTextures.h"
#include "DataFolderWriter.h"

#include "Core/BaseObject/Object.h"
#include "Core/Files/PathNames.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "IMGUI/GUIDefaults.h"
#include "IMGUI/GUIStyle.h"
#include "IMGUI/IMGUIModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/Player.h"
#include "Player/PlayerModule.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"
#include "engine-api/IMGUI/GUISkin.h"
#include "engine-api/IMGUI/GUIUtility.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace data_folder_writer;

// Owns one fresh directory for the length of a test: the constructor creates it and the destructor
// deletes the whole tree. An empty Path() means creation failed, so the tests assert on it before
// writing anything.
class TemporaryApplicationFolder {
public:
    TemporaryApplicationFolder() {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string rather than a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "builtin-skin-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryApplicationFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Joins the captured messages, one per line. An empty result means that nothing was logged, which
// the first test relies on.
std::string LogText(const EngineLogCapture& log) {
    std::string text;
    for (const CapturedLog& entry : log.Logs())
        text += entry.message + "\n";
    return text;
}

// Writes a folder with the GUI's built-in resources (font data from fontDataPath).
void WriteGUIFolder(const std::string& folder, const std::string& fontDataPath) {
    // One level with one game object and no assets keeps the folder small; the tests read only the
    // built-in objects added below.
    DataFolderSpec spec;
    spec.gameObjectsPerLevel = {1};
    spec.assetsPerLevel = 0;
    AddBuiltinTextureObjects(spec);
    AddBuiltinGUIObjects(spec, fontDataPath);
    std::string error;
    ASSERT_TRUE(WriteDataFolder(folder, spec, error)) << error;
}

// The player's classes with the scripting bridge and the GUI over the real engine image, the
// built-in resource table pointing at the folder's file.
class SkinWorld {
public:
    // The order matters: the world boots first because the manager is an object created in it, and
    // the resource files are set up before the table registers them. The allowed root is the
    // "Data" subfolder, while SetupBuiltinResourceFiles takes the folder itself.
    explicit SkinWorld(const std::string& folder) {
        EngineWorldOptions options;
        options.modules = {&PlayerModule(),         &FerroxModule(), &ScriptFieldsModule(),
                           &ScriptBindingsModule(), &IMGUIModule(),  &ShadersModule(),
                           &TexturesModule(),       &FontsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        // After a failed boot m_Manager stays null. The destructor allows for that, and the tests
        // assert IsBooted() before going on.
        if (!m_World->IsBooted())
            return;
        m_Manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        // The assembly list is filled in before AwakeFromLoad, so it is already there when the
        // manager wakes.
        m_Manager->m_AssemblyNames = {"OndraEngine.dll"};
        m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        GetPersistentManager()->AddAllowedRoot(AppendPathName(folder, "Data"));
        SetupBuiltinResourceFiles(folder);
        GetBuiltinResourceManager().RegisterBuiltinResources();
    }
    // Tears down in reverse: first the static GUI references, then the manager, then the world
    // that holds it. The two skin statics outlive a SkinWorld, so a value left in them would reach
    // the next test, and both tests compare against s_FallbackSkin.
    ~SkinWorld() {
        ResetGUIDefaults();
        OndraEngine::GUISkin::current = nullptr;
        OndraEngine::GUISkin::s_FallbackSkin = nullptr;
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        m_World.reset();
    }
    bool IsBooted() const { return m_World->IsBooted(); }

private:
    std::unique_ptr<EngineWorld> m_World;
    // A raw pointer that the destructor releases with DestroySingleObject; null when the world did
    // not boot.
    FerroxManager* m_Manager = nullptr;
};

class BuiltinSkin : public ::testing::Test {
protected:
    // Runs once for both tests, so they share one script runtime while each builds its own
    // SkinWorld. The bindings and internal calls are registered before the runtime starts.
    static void SetUpTestSuite() {
        AddScriptBindingRegistrations();
        RegisterInternalCallsAndModules();
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ASSERT_TRUE(ferrox::harness::RuntimeStarted(
            images, ferrox::harness::ClassLibrary::CoreAndServices));
    }
};

// Reaches the native style behind a script style through m_Ptr. The reference must not be null,
// which is why the loop below asserts each style before calling this.
const ::GUIStyle& Native(const ferrox::Ref<OndraEngine::GUIStyle>& style) {
    return *static_cast<const ::GUIStyle*>(style->m_Ptr);
}

std::string NameOf(const PPtr<Texture2D>& texture) {
    Object* object = ResolveInstanceID(texture.GetInstanceID());
    return object != nullptr ? object->GetName() : "<none>";
}

TEST_F(BuiltinSkin, TheWrittenSkinLoadsWithItsFontStylesAndSettings) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    WriteGUIFolder(folder.Path(), kDefaultFontDataPath);
    SkinWorld world(folder.Path());
    ASSERT_TRUE(world.IsBooted());
    // Capturing starts after the boot, so the empty-log check at the end covers loading and
    // reading the skin, not the start-up.
    EngineLogCapture log;

    Object* skinObject = GetBuiltinSkin(0);
    ASSERT_NE(skinObject, nullptr) << LogText(log);
    // The native side of the skin is a script behaviour object; the GUISkin checked below is its
    // script-side view.
    ASSERT_EQ(skinObject->GetClassID(), FerroxBehaviour::kClassID);
    ferrox::Ref<OndraEngine::GUISkin> skin = OndraEngine::GUIUtility::GetDefaultSkin();
    ASSERT_NE(skin, nullptr);
    // A non-null skin proves little, since the fallback is non-null too; this line tells the
    // written skin from it.
    EXPECT_NE(skin, OndraEngine::GUISkin::s_FallbackSkin);
    EXPECT_EQ(ferrox::ToUtf8(skin->get_name().Get()), "GameSkin");

    ASSERT_NE(skin->m_Font, nullptr);
    // The script font is followed back to its native object by instance ID, which shows that the
    // reference inside the skin resolves to the font in the file.
    Object* font = ResolveInstanceID(skin->m_Font->GetInstanceID());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetClassID(), ClassID_Font);
    EXPECT_STREQ(font->GetName(), "Arial.ttf");

    struct Case {
        ferrox::Ref<OndraEngine::GUIStyle> style;
        const char* name;
        const char* background;
        RectOffset padding;
        int32_t alignment;
        bool wordWrap;
        float fixedHeight;
    };
    // Each row names a style, its normal background, padding, alignment, wrapping and fixed
    // height. The rows differ on purpose in what they exercise: label has no background but wraps,
    // window has uneven padding, and horizontalslider alone has a fixed height, 12.
    const Case cases[] = {
        {skin->m_box, "box", "GameSkin/box.png", {6, 6, 4, 4}, 1, false, 0},
        {skin->m_button, "button", "GameSkin/box.png", {8, 8, 4, 4}, 4, false, 0},
        {skin->m_label, "label", "<none>", {6, 6, 4, 4}, 0, true, 0},
        {skin->m_textArea, "textarea", "GameSkin/box.png", {4, 4, 4, 4}, 0, true, 0},
        {skin->m_window, "window", "GameSkin/box.png", {8, 8, 20, 5}, 1, false, 0},
        {skin->m_horizontalSlider,
         "horizontalslider",
         "GameSkin/box.png",
         {0, 0, 0, 0},
         0,
         false,
         12},
        {skin->m_ScrollView, "scrollview", "<none>", {0, 0, 0, 0}, 0, false, 0},
    };
    for (const Case& c : cases) {
        // Fatal, because Native() below reads through the reference.
        ASSERT_NE(c.style, nullptr) << c.name;
        const ::GUIStyle& style = Native(c.style);
        EXPECT_EQ(style.m_Name, c.name);
        EXPECT_EQ(NameOf(style.m_Normal.m_Background), c.background) << c.name;
        EXPECT_EQ(style.m_Padding.m_Left, c.padding.m_Left) << c.name;
        EXPECT_EQ(style.m_Padding.m_Right, c.padding.m_Right) << c.name;
        EXPECT_EQ(style.m_Padding.m_Top, c.padding.m_Top) << c.name;
        EXPECT_EQ(style.m_Padding.m_Bottom, c.padding.m_Bottom) << c.name;
        EXPECT_EQ(style.m_Alignment, c.alignment) << c.name;
        EXPECT_EQ(style.m_WordWrap, c.wordWrap) << c.name;
        // Exact comparison works here because 0 and 12 are whole numbers that a float holds
        // exactly; the fractional colours further down use EXPECT_FLOAT_EQ.
        EXPECT_EQ(style.m_FixedHeight, c.fixedHeight) << c.name;
    }
    // Spot checks of fields the table leaves out: border, margin, text colour, hover background
    // and content offset. box and window were already asserted non-null in the loop.
    const ::GUIStyle& box = Native(skin->m_box);
    EXPECT_EQ(box.m_Border.m_Left, 6);
    EXPECT_EQ(box.m_Margin.m_Bottom, 4);
    EXPECT_FLOAT_EQ(box.m_Normal.m_TextColor.r, 0.9f);
    EXPECT_EQ(NameOf(box.m_Hover.m_Background), "GameSkin/box.png");
    const ::GUIStyle& window = Native(skin->m_window);
    EXPECT_EQ(window.m_Border.m_Top, 6);
    EXPECT_FLOAT_EQ(window.m_ContentOffset.y, -18.0f);
    EXPECT_FLOAT_EQ(window.m_Normal.m_TextColor.g, 1.0f);
    // The last fields read are the settings: they have the written values, not the defaults.
    ASSERT_NE(skin->m_Settings, nullptr);
    EXPECT_TRUE(skin->m_Settings->m_DoubleClickSelectsWord);
    EXPECT_FLOAT_EQ(skin->m_Settings->m_CursorFlashSpeed, -1.0f);
    EXPECT_FLOAT_EQ(skin->m_Settings->m_SelectionColor.r, 0.24f);
    // The custom style list must be present but empty: a null array would fail here, before its
    // length is read.
    ASSERT_NE(skin->m_CustomStyles, nullptr);
    EXPECT_EQ(skin->m_CustomStyles.Length(), 0);
    // Any message at all fails the test, so a load that succeeds with a complaint does not pass.
    EXPECT_EQ(LogText(log), "");
}

TEST_F(BuiltinSkin, WithoutTheFontTheSkinIsLeftOutAndTheGUIFallsBack) {
    TemporaryApplicationFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    // The path lies inside the newly made folder, where no such file exists. WriteGUIFolder still
    // expects the write itself to succeed.
    WriteGUIFolder(folder.Path(), AppendPathName(folder.Path(), "no such font.ttf"));
    SkinWorld world(folder.Path());
    ASSERT_TRUE(world.IsBooted());
    EngineLogCapture log;

    // The rest of the file is there; the font, the skin and its script are not.
    EXPECT_NE(GetBuiltinResourceManager().GetResource(ClassID_Texture2D, "GameSkin/box.png"),
              nullptr);
    // Each local identifier is turned into an instance ID for the built-in resource file and then
    // resolved; null means no object could be had there. The identifier is printed to show which
    // of the three failed.
    for (int32_t local : {kBuiltinFontID, kBuiltinSkinID, kBuiltinSkinScriptID})
        EXPECT_EQ(ResolveInstanceID(GetPersistentManager()->InstanceIDFromPathAndLocalID(
                      BuiltinResourceManager::kResourcePath, local)),
                  nullptr)
            << local;
    // The native lookup gives null while the script-side call still returns a skin, so callers of
    // GetDefaultSkin get the fallback instead of nothing.
    EXPECT_EQ(GetBuiltinSkin(0), nullptr);
    ferrox::Ref<OndraEngine::GUISkin> skin = OndraEngine::GUIUtility::GetDefaultSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin, OndraEngine::GUISkin::s_FallbackSkin);
    // Searches for the message instead of comparing the whole log, so other messages may stand
    // beside it.
    EXPECT_NE(LogText(log).find("The resource GameSkin/GameSkin.guiskin could not be loaded"),
              std::string::npos)
        << LogText(log);
}

} // namespace
