// The player from a written data folder: start-up failures, start without and with graphics,
// the first level through the preload thread, frames, pause, focus and quit with the ordered
// clean-up, and the level loads that follow (by name and index, replacing with the keep
// list, additive, from a bundle's in-memory streams).
#include "PlayerTestSupport.h"
#include "TestClasses.h"

#include "DataFolderWriter.h"

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Core/Jobs/JobScheduler.h"
#include "Core/Log/FormatString.h"
#include "Core/Modules/EngineModule.h"
#include "Core/Threads/Thread.h"
#include "Input/InputManager.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Player/BuildSettings.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/LevelLoading.h"
#include "Player/Player.h"
#include "Player/PlayerDriver.h"
#include "Player/PlayerSeams.h"
#include "Player/PlayerSettings.h"
#include "Player/PreloadManager.h"
#include "Player/QualitySettings.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Testing/LogCapture.h"
#include "Time/TimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// The answer is the return value of FindInstanceIDsOfClass; the id list is needed just as its
// output argument and is dropped. With ClassID_Object the clean-up test uses this to show that no
// object is left.
int CountObjects(int classID) {
    std::vector<int> ids;
    return FindInstanceIDsOfClass(classID, &ids, false);
}

// Scene game objects (the engine's own hidden helpers carry DontSave).
int CountSceneObjects() {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_GameObject, &objects, false);
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](Object* object) {
        // A test that sets kDontSave on a scene object takes it out of this count, so the totals
        // compared below hold for scenes whose objects do not carry the flag.
        return (object->GetHideFlags() & kDontSave) == 0;
    }));
}

// The name must match exactly and the first match is returned, so tests look up names that occur
// once. The result is null when nothing matches: some tests assert on it before use, others take
// null as proof that an object went with its level.
GameObject* FindGameObject(const std::string& name) {
    std::vector<Object*> objects;
    FindObjectsOfClass(ClassID_GameObject, &objects, false);
    for (Object* object : objects)
        if (name == object->GetName())
            return static_cast<GameObject*>(object);
    return nullptr;
}

// Copies the text of the captured lines, so the result can be searched with standard algorithms
// without holding on to the capture.
std::vector<std::string> ConsoleLines(const EngineLogCapture& log) {
    std::vector<std::string> lines;
    for (const CapturedConsoleLine& line : log.Console())
        lines.push_back(line.text);
    return lines;
}

// Compares whole lines, including the line break at the end, so an expected text has to end in
// "\n". Tests that know just a part of the line use log.Count instead.
bool HasLine(const EngineLogCapture& log, const std::string& text) {
    for (const std::string& line : ConsoleLines(log))
        if (line == text)
            return true;
    return false;
}

// Members are destroyed in reverse order and after TearDown, so the clean-up there still reaches
// the recording modules, the preferences and the log. The constructor does not start the player: a
// test writes its data folder first and then calls Start.
class PlayerTest : public ::testing::Test {
public:
    // Returns void because the ASSERT macros leave the function with a plain return. On failure
    // the writer's error text is shown.
    void Write(data_folder_writer::DataFolderSpec spec) {
        std::string error;
        ASSERT_TRUE(data_folder_writer::WriteDataFolder(folder.Path(), spec, error)) << error;
    }
    // Names and object counts pair up by index: Main 10, Battle 6, Shop 5, Boss 5. Many expected
    // totals below are built from these numbers. Level 0 is stored as mainData and level n as
    // "level" n-1, so Battle is in level0 and Shop in level1, while the shared assets keep the
    // level's own index.
    static data_folder_writer::DataFolderSpec DefaultSpec() {
        data_folder_writer::DataFolderSpec spec;
        spec.levels = {"Assets/Scenes/Main.scene", "Assets/Scenes/Battle.scene",
                       "Assets/Scenes/Shop.scene", "Assets/Scenes/Boss.scene"};
        spec.gameObjectsPerLevel = {10, 6, 5, 5};
        // Three entries share one name and differ in class, which lets the start-up test show that
        // a lookup goes by class and name together.
        spec.builtinObjects = {{10102, TestFont::kClassID, "Arial.ttf"},
                               {10100, TestMaterial::kClassID, "Arial.ttf"},
                               {10103, TestTexture::kClassID, "Arial.ttf"},
                               {68, TestShader::kClassID, "Internal-Clear.shader"}};
        return spec;
    }
    std::string DataFolder() const { return AppendPathName(folder.Path(), "Data"); }

    // The data folder must be written before this runs. The module list is set first because the
    // boot inside PlayerInitEngineNoGraphics uses it, and a failed ASSERT returns before the steps
    // that depend on the earlier ones.
    void Start() {
        SetPlayerEngineModules({&PlayerTestModule()});
        PlayerRuntimeInitialize();
        ASSERT_TRUE(PlayerInitEngineNoGraphics(DataFolder(), folder.Path()));
        ASSERT_TRUE(PlayerInitEngineGraphics());
        PlayerLoadFirstLevel();
    }

    // A test may end with the player running, already cleaned up or never started, so the player
    // clean-up depends on what is still there, and the slot is asked for only once the engine is
    // known to be booted. The second argument forces the quit, so a test that cancels quits cannot
    // block it. Emptying the module list keeps this test's modules out of the next one.
    void TearDown() override {
        if (IsEngineBooted() && IsManagerSlotFilled(kPlayerSettings))
            PlayerCleanup(true, true);
        RunStaticCleanup();
        SetPlayerEngineModules({});
    }

    TemporaryFolder folder;
    RecordingModules modules;
    MemoryPreferences preferences;
    // Declared after preferences because it is given a reference to it; it is therefore destroyed
    // first, while the object it refers to still exists.
    ScopedServiceInstall<PlayerPrefsStrings> preferencesInstalled{PlayerPrefsStringsSlot(),
                                                                  preferences};
    EngineLogCapture log;
};

// Modules whose needs form a cycle make the boot fail.
const EngineModule& CycleB();
// The needs are listed as function addresses, and taking the address of CycleB does not call it.
// Both modules can therefore be constructed although they need each other, and the cycle comes to
// light when the boot follows the accessors.
const EngineModule& CycleA() {
    static const EngineModuleAccessor needs[] = {&CycleB};
    static const EngineModule module{.name = "cycle a", .needs = needs};
    return module;
}
const EngineModule& CycleB() {
    static const EngineModuleAccessor needs[] = {&CycleA};
    static const EngineModule module{.name = "cycle b", .needs = needs};
    return module;
}

// The cases share one folder and their order matters. The first relies on nothing having been
// written yet, the second overwrites mainData with text, and the later ones write the whole folder
// again, which puts a readable mainData back.
TEST_F(PlayerTest, StartUpFailuresPrintTheirMessage) {
    struct Case {
        const char* what;
        std::function<void(PlayerTest&)> prepare;
        bool graphics; // the failure comes from the graphics start-up
        const char* line;
    };
    const Case cases[] = {
        {"no mainData", [](PlayerTest&) {}, false, "No mainData file was found, quitting player!"},
        {"mainData without managers",
         [](PlayerTest& test) {
             auto spec = DefaultSpec();
             test.Write(spec);
             // The stream is a temporary, so the file is flushed and closed at the end of this
             // statement, before the player opens it.
             std::ofstream(AppendPathName(test.DataFolder(), "mainData"), std::ios::trunc)
                 << "not a serialized file";
         },
         false,
         "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #0   "
         "i=0"},
        {"boot fails",
         [](PlayerTest& test) {
             test.Write(DefaultSpec());
             SetPlayerEngineModules({&CycleA()});
         },
         false, "PlayerInitEngineNoGraphics: InitializeEngine failed"},
        {"GPU not supported",
         [](PlayerTest& test) {
             test.Write(DefaultSpec());
             test.modules.gpuError = "no shader model";
         },
         true, "PlayerInitEngineGraphics: GPU not supported; no shader model"},
    };
    for (const Case& c : cases) {
        // Undoes what the previous case left behind: its log lines, its GPU error and its module
        // list. The case's own preparation comes last so that it can replace these defaults, as
        // the cyclic module list does.
        log.Clear();
        modules.gpuError.clear();
        SetPlayerEngineModules({&PlayerTestModule()});
        c.prepare(*this);
        PlayerRuntimeInitialize();
        bool ok = PlayerInitEngineNoGraphics(DataFolder(), folder.Path());
        // For a graphics failure the first stage has to succeed, otherwise the case would pass for
        // the wrong reason. Then ok takes the result of the second stage, and the checks below
        // serve both kinds.
        if (c.graphics) {
            EXPECT_TRUE(ok) << c.what;
            ok = PlayerInitEngineGraphics();
        }
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(HasLine(log, std::string(c.line) + "\n")) << c.what;
        // The application layer would end the process here; the test cleans up instead.
        if (IsEngineBooted())
            PlayerCleanup(true, true);
        // Runs for each case, also when the boot itself failed and there was no player to clean
        // up, so that the next case can initialize the runtime afresh.
        RunStaticCleanup();
        EXPECT_FALSE(IsEngineBooted()) << c.what;
    }
}

TEST_F(PlayerTest, StartsFromTheDataFolderAndLoadsTheFirstLevel) {
    Write(DefaultSpec());
    Start();
    EXPECT_TRUE(HasLine(log, "Initialize engine version: 4.6.6p1\n"));
    EXPECT_NE(GetJobScheduler(), nullptr); // the parallel jobs have their workers
    for (int slot : {kPlayerSettings, kInputManager, kBuildSettings, kQualitySettings,
                     kResourceManager, kTimeManager, kDelayedCallManager})
        EXPECT_TRUE(IsManagerSlotFilled(slot)) << slot;
    EXPECT_EQ(GetBuildSettings().GetLevelCount(), 4);
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_EQ(GetLoadedLevelName(), "Main");
    EXPECT_EQ(CountSceneObjects(), 10);
    // The shared assets' PreloadData and the two assets it lists.
    EXPECT_EQ(CountObjects(150), 3);
    EXPECT_TRUE(DistinctMessages().empty()); // the first level announces nothing
    EXPECT_EQ(modules.anisotropic, 1);       // quality "Good" applied
    EXPECT_EQ(modules.CallsStartingWith("platform.SendHardwareStatistics").size(), 1u);
    EXPECT_EQ(modules.CallsStartingWith("gui.SetDefaultFont").size(), 1u);
    // Checks that the references between objects survive the load: from the game object to its
    // transform, to the parent transform and back to that parent's game object.
    GameObject* child = FindGameObject("Level0Object1");
    ASSERT_NE(child, nullptr);
    auto* transform = static_cast<Transform*>(child->QueryComponentOfClass(ClassID_Transform));
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(transform->GetParent(), nullptr);
    EXPECT_STREQ(transform->GetParent()->GetGameObjectPtr()->GetName(), "Level0Object0");

    // Built-in resources by class and name.
    BuiltinResourceManager& builtin = GetBuiltinResourceManager();
    Object* font = builtin.GetResource(TestFont::kClassID, "Arial.ttf");
    Object* material = builtin.GetResource(TestMaterial::kClassID, "Arial.ttf");
    Object* texture = builtin.GetResource(TestTexture::kClassID, "Arial.ttf");
    ASSERT_NE(font, nullptr);
    ASSERT_NE(material, nullptr);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(font, material);
    EXPECT_NE(material, texture);
    EXPECT_EQ(font->GetClassID(), TestFont::kClassID);
    EXPECT_TRUE(font->IsDerivedFrom(ClassID_NamedObject));
    // A known name asked for with the wrong class gives null without a log line, so the number of
    // errors is compared before and after. The next lookup also gives null but must add its own
    // message.
    const int errorsBefore = log.Count("could not be loaded");
    EXPECT_EQ(builtin.GetResource(TestShader::kClassID, "Arial.ttf"), nullptr);
    EXPECT_EQ(log.Count("could not be loaded"), errorsBefore);
    // Listed but missing from the file: logged.
    EXPECT_EQ(builtin.GetResource(TestShader::kClassID, "Internal-ErrorShader.shader"), nullptr);
    EXPECT_EQ(log.Count("The resource Internal-ErrorShader.shader could not be loaded from the "
                        "resource file!"),
              1);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PlayerLoopStep(), kPlayerStepRan);
}

// Every level load is counted on the procedural-material system and waits for it on the
// loading thread (towards the read progress); the preload step updates it on the main thread.
TEST_F(PlayerTest, LevelLoadsReachTheProceduralMaterialSystem) {
    // Derives from the null module, so just the calls of interest are overridden. The count and
    // the wait are noted under a mutex because the loading thread calls in while the main thread
    // may read; the update counter is atomic for the same reason.
    struct Recorder : NullPlayerProceduralModule {
        void CountLevelLoad() override { Note("count"); }
        void UpdateWhileLoading(bool) override { ++updates; }
        void WaitForAll(float* progress, float weight) override {
            Note(progress != nullptr ? FormatString("wait %.1f", weight) : "wait without record");
        }
        void Note(const std::string& call) {
            std::lock_guard<std::mutex> guard(lock);
            calls.push_back(call);
        }
        std::mutex lock;
        std::vector<std::string> calls;
        std::atomic<int> updates{0};
    } recorder;
    // Installed before Start so that the first level load already reaches the recorder. It is
    // declared after the recorder and so is removed before the recorder is destroyed.
    ScopedServiceInstall<PlayerProceduralModule> installed(PlayerProceduralModuleSlot(), recorder);
    Write(DefaultSpec());
    Start();
    {
        std::lock_guard<std::mutex> guard(recorder.lock);
        // Comparing the whole list proves the order and the number of calls: one load gives one
        // count and then one wait, with a progress record and weight 0.9.
        EXPECT_EQ(recorder.calls, (std::vector<std::string>{"count", "wait 0.9"}));
    }
    // How often the main thread updates depends on how many steps pass while the level is read, so
    // no exact number can be expected.
    EXPECT_GT(recorder.updates.load(), 0);
}

// Uses no fixture, so no recording modules are installed and the test has to do its own clean-up
// at the end.
TEST(PlayerWithoutModules, StartsRunsFramesAndNamesTheAbsentModules) {
    TemporaryFolder folder;
    std::string error;
    // Without the scripting bridge: no script manager and no build tag behaviour.
    data_folder_writer::DataFolderSpec spec = data_folder_writer::SampleDataFolderSpec();
    spec.scriptAssemblies.clear();
    spec.levelZeroBuildTag = false;
    ASSERT_TRUE(data_folder_writer::WriteDataFolder(folder.Path(), spec, error)) << error;
    EngineLogCapture log;
    PlayerRuntimeInitialize();
    ASSERT_TRUE(PlayerInitEngineNoGraphics(AppendPathName(folder.Path(), "Data"), folder.Path()));
    EXPECT_TRUE(HasLine(log, "Player: modules not present: graphics device, renderers, shaders, "
                             "textures and screen, GUI, particles, audio, application layer\n"));
    ASSERT_TRUE(PlayerInitEngineGraphics());
    PlayerLoadFirstLevel();
    EXPECT_EQ(CountSceneObjects(), 300);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PlayerLoopStep(), kPlayerStepRan);
    EXPECT_TRUE(PlayerCleanup(true, true));
    RunStaticCleanup();
    EXPECT_FALSE(IsEngineBooted());
}

TEST_F(PlayerTest, PauseFocusAndQuitMessages) {
    Write(DefaultSpec());
    Start();
    modules.calls.clear();
    // Traced: the first 2 pauses and sends 1, and the repeated 2 does nothing. The 1 does not
    // lower the 2. The 0 resumes and sends 0. The next 1 pauses the audio but sends nothing, and
    // the last 0 resumes and sends 0 again.
    SetPlayerPause(2);
    SetPlayerPause(2);
    EXPECT_EQ(PlayerLoopStep(), kPlayerStepPaused);
    SetPlayerPause(1); // keeps 2
    EXPECT_EQ(GetPlayerPause(), 2);
    SetPlayerPause(0);
    SetPlayerPause(1); // stored silently
    EXPECT_EQ(GetPlayerPause(), 1);
    SetPlayerPause(0);
    SetPlayerFocus(false);
    // Every one of the ten game objects receives each message; the two resumes are
    // consecutive, so the distinct list shows them once.
    const std::vector<RecordedMessage> expected = {
        {"OnApplicationPause", 1}, {"OnApplicationPause", 0}, {"OnApplicationFocus", 0}};
    EXPECT_EQ(DistinctMessages(), expected);
    // Four broadcasts, namely one pause, two resumes and one focus loss, times the ten objects of
    // level 0. This total catches the second resume, which the distinct list hides.
    EXPECT_EQ(RecordedMessages().size(), 4u * 10u);
    EXPECT_EQ(modules.calls,
              (std::vector<std::string>{"audio.Pause", "screen.ResetCursorInsideWindow",
                                        "audio.Resume", "audio.Pause", "audio.Resume"}));

    // A quit that a script cancels leaves the player running.
    RecordedMessages().clear();
    // Makes the message receiver cancel the quit. With the force argument false, PlayerCleanup
    // reports false, and the pause state and the managers stay as they were.
    CancelQuitOnMessage() = true;
    EXPECT_FALSE(PlayerCleanup(true, false));
    EXPECT_EQ(GetPlayerPause(), 0);
    EXPECT_EQ(DistinctMessages(), (std::vector<RecordedMessage>{{"OnApplicationQuit", 0}}));
    EXPECT_TRUE(IsManagerSlotFilled(kPlayerSettings));

    // A forced quit cannot be cancelled: the ordered clean-up runs.
    modules.calls.clear();
    // The test has not cleared the cancel flag, so success here shows that the force argument
    // overrides it.
    EXPECT_TRUE(PlayerCleanup(true, true));
    // The list is compared as a whole, so a step that is moved, dropped or repeated fails the
    // test. Text meshes are deleted twice in a row, and both calls are expected.
    EXPECT_EQ(
        modules.calls,
        (std::vector<std::string>{
            "audio.StopVideoTextures", "screen.ResetCursorState", "platform.CleanupInputState",
            "gfx.FinishRendering", "gui.DeleteTextMeshes", "gui.DeleteTextMeshes",
            "screen.DestroyPooledTextures", "shader.UnloadMaterials", "shader.ReleaseGlobalData",
            "screen.DestroyPool", "gui.ReleaseGUIManager", "screen.ReleaseCursorState",
            "screen.ReleaseScreenManager", "platform.ReleaseHardwareReport"}));
    // Counted over the whole test: the cancelled and the forced quit together write the
    // preferences once.
    EXPECT_EQ(preferences.syncCount, 1);
    EXPECT_EQ(CountObjects(ClassID_Object), 0);
    EXPECT_EQ(GetPersistentManager(), nullptr);
    RunStaticCleanup();
    RunStaticCleanup(); // the second call does nothing
    EXPECT_FALSE(IsEngineBooted());
    EXPECT_EQ(GetJobScheduler(), nullptr); // its workers stopped with the engine
}

TEST_F(PlayerTest, OldDataGetsNoFocusMessages) {
    auto spec = DefaultSpec();
    spec.buildVersion = "2.6.1f3";
    Write(spec);
    Start();
    // Both directions are tried, so at least one call is a real change whatever focus state the
    // player started in.
    SetPlayerFocus(true);
    SetPlayerFocus(false);
    EXPECT_TRUE(DistinctMessages().empty());
}

TEST_F(PlayerTest, ScriptQuitEndsThroughTheFrameDriver) {
    Write(DefaultSpec());
    Start();
    EXPECT_EQ(PlayerLoopStep(), kPlayerStepRan);
    // The next step sees this flag and does the complete shutdown itself, the static clean-up
    // included. The managers are gone when it returns, and TearDown then skips PlayerCleanup.
    GetInputManager().m_ShouldQuit = true;
    EXPECT_EQ(PlayerLoopStep(), kPlayerStepQuit);
    EXPECT_FALSE(IsEngineBooted());
    EXPECT_FALSE(IsPlayerRuntimeInitialized());
}

TEST_F(PlayerTest, LevelPathsByNameAndIndex) {
    Write(DefaultSpec());
    Start();
    struct Case {
        const char* name;
        int index;
        bool ok;
        const char* levelPath;
        const char* assetsPath;
        int outIndex;
    };
    // A name is matched without regard to case, against the scene's file name without folder and
    // extension; an empty name means the index decides. Index 3 gives level2 but
    // sharedassets3.assets, because level 0 is in mainData and shifts the level files by one.
    const Case cases[] = {
        {"battle", -1, true, "level0", "sharedassets1.assets", 1},
        {"", 3, true, "level2", "sharedassets3.assets", 3},
        {"Main", -1, true, "mainData", "sharedassets0.assets", 0},
        {"Missing", -1, false, "", "", -1},
        {"", 9, false, "", "", -1},
    };
    for (const Case& c : cases) {
        // The outputs start with values that no case expects, which proves that they are also
        // overwritten on failure: both paths become empty and the index becomes -1.
        std::string levelPath = "x";
        std::string assetsPath = "x";
        int index = 42;
        EXPECT_EQ(GetLevelPathAndAssetsPath(c.name, c.index, levelPath, assetsPath, index), c.ok)
            << c.name << c.index;
        EXPECT_EQ(levelPath, c.levelPath);
        EXPECT_EQ(assetsPath, c.assetsPath);
        EXPECT_EQ(index, c.outIndex);
    }
    EXPECT_EQ(log.Count("Level 'Missing' (-1) couldn't be loaded because it has not been added to "
                        "the build settings.\nTo add a level to the build settings use the menu "
                        "File->Build Settings..."),
              1);
}

// Loads a level by name, or by index when the name is empty, and runs frames until it is in place.
// The last argument of PreloadLevelAsync is false, so the load may spread over many frames; the
// bundle tests pass true and need one step.
void LoadAndWait(const std::string& name, int index, int mode) {
    std::string levelPath;
    std::string assetsPath;
    int resolved = -1;
    ASSERT_TRUE(GetLevelPathAndAssetsPath(name, index, levelPath, assetsPath, resolved));
    PreloadLevelOperation* operation =
        PreloadLevelAsync(levelPath, assetsPath, resolved, mode, false);
    // The preload thread hands the level over after its reads; frames go on meanwhile.
    for (int frame = 0; frame < 20000 && !operation->IsDone(); ++frame) {
        // The sleep gives the preload thread time to read. With 1 ms per round the 20000 rounds
        // last at least 20 seconds, so a load that never finishes ends in a failed check instead
        // of a hang.
        PlayerLoopStep();
        Thread::Sleep(0.001);
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->GetProgress(), 1.0f);
    // Gives up the caller's hold on the operation, so its state and progress are read before this
    // and it is not touched afterwards.
    operation->Release();
}

TEST_F(PlayerTest, ReplacingLoadKeepsMarkedObjectsAndAnnounces) {
    Write(DefaultSpec());
    Start();
    GameObject* kept = FindGameObject("Level0Object5"); // a root with four children
    ASSERT_NE(kept, nullptr);
    DontDestroyOnLoad(*kept);
    DontDestroyOnLoad(*kept); // twice: two entries
    EXPECT_EQ(GetKeptObjects().size(), 2u);
    RecordedMessages().clear();
    LoadAndWait("", 1, kLoadLevel);
    EXPECT_EQ(GetLoadedLevelIndex(), 1);
    EXPECT_EQ(GetLoadedLevelName(), "Battle");
    // The six objects of Battle plus the kept root and its four children. The five are counted
    // only because their temporary kDontSave flag has been removed again.
    EXPECT_EQ(CountSceneObjects(), 6 + 5);
    EXPECT_NE(FindGameObject("Level0Object5"), nullptr);
    EXPECT_NE(FindGameObject("Level0Object9"), nullptr); // its child
    EXPECT_EQ(FindGameObject("Level0Object0"), nullptr);
    EXPECT_EQ(FindGameObject("Level0Object5")->GetHideFlags() & kDontSave, 0u);
    EXPECT_EQ(DistinctMessages(), (std::vector<RecordedMessage>{{"OnLevelWasLoaded", 1}}));
    const std::vector<std::string> console = ConsoleLines(log);
    EXPECT_TRUE(std::any_of(console.begin(), console.end(), [](const std::string& line) {
        // The measured time differs from run to run, so the line is recognised by its beginning
        // and its unit. A result of 0 from rfind with position 0 means the line starts with the
        // text.
        return line.rfind("UnloadTime: ", 0) == 0 && line.find(" ms\n") != std::string::npos;
    }));

    // A destroyed kept object leaves the list at the next load.
    DestroyObjectHighLevel(FindGameObject("Level0Object5"));
    // Destroying the root took its children along, so just the five objects of Shop remain, and
    // both list entries of the destroyed object are dropped.
    LoadAndWait("Shop", -1, kLoadLevel);
    EXPECT_TRUE(GetKeptObjects().empty());
    EXPECT_EQ(CountSceneObjects(), 5);
}

// The flag that protects a kept hierarchy through the unload is taken away again only from the
// objects that did not carry it before.
TEST_F(PlayerTest, KeptObjectsAlreadyDontSaveKeepTheFlag) {
    Write(DefaultSpec());
    Start();
    GameObject* kept = FindGameObject("Level0Object5"); // a root with four children
    GameObject* hidden = FindGameObject("Level0Object7");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(hidden, nullptr);
    // One of the four children gets the flag before the load, while the root and the other
    // children do not have it. The bitwise or leaves its other flags as they are.
    hidden->SetHideFlags(hidden->GetHideFlags() | kDontSave);
    DontDestroyOnLoad(*kept);
    LoadAndWait("", 2, kLoadLevel);
    EXPECT_EQ(GetLoadedLevelIndex(), 2);
    // Compares pointers, not just names: the kept objects must be the same instances, carried over
    // rather than created again.
    ASSERT_EQ(FindGameObject("Level0Object5"), kept);
    ASSERT_EQ(FindGameObject("Level0Object7"), hidden);
    EXPECT_NE(hidden->GetHideFlags() & kDontSave, 0u);
    EXPECT_EQ(kept->GetHideFlags() & kDontSave, 0u);
    EXPECT_EQ(FindGameObject("Level0Object9")->GetHideFlags() & kDontSave, 0u);
    EXPECT_EQ(FindGameObject("Level0Object0"), nullptr);
}

TEST_F(PlayerTest, AdditiveLoadMergesWithoutAnnouncing) {
    Write(DefaultSpec());
    Start();
    RecordedMessages().clear();
    LoadAndWait("Boss", -1, kLoadAdditiveLevel);
    // An additive load leaves the current level's index as it was; the five objects of Boss join
    // the ten of Main, and OnLevelWasLoaded is not sent.
    EXPECT_EQ(GetLoadedLevelIndex(), 0);
    EXPECT_EQ(CountSceneObjects(), 10 + 5);
    EXPECT_TRUE(DistinctMessages().empty());
}

TEST_F(PlayerTest, AdditiveLightmapsInAnotherModeWarnAndKeepTheCurrentMode) {
    Write(DefaultSpec());
    Start();
    // Builds both settings objects by hand and calls the integration step directly, without
    // reading a level. As the expected warning shows, mode 0 is Single and mode 1 is Dual
    // Lightmaps.
    auto* current = static_cast<TestLightmapSettings*>(CreateObjectFromClassID(
        TestLightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    current->m_Mode = 0;
    current->m_Count = 2;
    SetManagerInContext(kLightmapSettings, current);
    auto* loaded = static_cast<TestLightmapSettings*>(CreateObjectFromClassID(
        TestLightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    loaded->m_Mode = 1;
    loaded->m_Count = 1;
    // The integration destroys the loaded settings object, so its id is saved now and looked up
    // later; the pointer must not be used after that call.
    const int loadedID = loaded->GetInstanceID();
    AwakeFromLoadQueue queue;
    queue.Add(*loaded);
    modules.calls.clear();
    IntegrateAdditiveLevel("level9", queue);
    EXPECT_EQ(log.Count("The loaded level has a different lightmaps mode than the current one. "
                        "Current: Single Lightmaps. Loaded: Dual Lightmaps. Will use: Single "
                        "Lightmaps."),
              1);
    EXPECT_EQ(modules.CallsStartingWith("render.AppendLightmaps").size(), 1u);
    EXPECT_EQ(FindObjectByInstanceIDNoLock(loadedID), nullptr);
    EXPECT_EQ(GetManagerFromContext(kLightmapSettings), current);
}

// The additive level's lightmapped renderers move past the current lightmaps; an index of 254
// or more is no lightmap and stays. A level whose lightmap list is empty moves nothing and
// appends nothing; its settings object goes either way.
TEST_F(PlayerTest, AdditiveLightmapIndicesMovePastTheCurrentLightmaps) {
    Write(DefaultSpec());
    Start();
    auto* current = static_cast<TestLightmapSettings*>(CreateObjectFromClassID(
        TestLightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    current->m_Count = 3;
    SetManagerInContext(kLightmapSettings, current);
    struct Case {
        int loadedCount;
        int index, expected;
    };
    // With three current lightmaps an index moves up by 3: 0 becomes 3, 5 becomes 8 and 250
    // becomes 253, the last value below the limit. 254 and -1 stay. In the last case the loaded
    // level has no lightmaps, so 5 stays 5.
    const Case cases[] = {{2, 0, 3},     {2, 5, 8},   {2, 250, 253},
                          {2, 254, 254}, {2, -1, -1}, {0, 5, 5}};
    for (const Case& c : cases) {
        auto* loaded = static_cast<TestLightmapSettings*>(CreateObjectFromClassID(
            TestLightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        loaded->m_Count = c.loadedCount;
        const int loadedID = loaded->GetInstanceID();
        auto* renderer = static_cast<TestRenderer*>(CreateObjectFromClassID(
            TestRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(renderer, nullptr);
        renderer->SetLightmapIndex(c.index);
        AwakeFromLoadQueue queue;
        queue.Add(*loaded);
        queue.Add(*renderer);
        modules.calls.clear();
        IntegrateAdditiveLevel("level9", queue);
        EXPECT_EQ(renderer->GetLightmapIndex(), c.expected) << c.index;
        EXPECT_EQ(modules.CallsStartingWith("render.AppendLightmaps").size(),
                  c.loadedCount > 0 ? 1u : 0u);
        EXPECT_EQ(FindObjectByInstanceIDNoLock(loadedID), nullptr);
        // The integration disposes of the settings object but not of the renderer, so the renderer
        // is destroyed here before the next case creates its own.
        DestroySingleObject(renderer);
    }
    // No mode is set in this test, so the current and loaded settings agree and the warning must
    // not appear.
    EXPECT_EQ(log.Count("The loaded level has a different lightmaps mode than the current one. "
                        "Current: Single Lightmaps. Loaded: Single Lightmaps. Will use: Single "
                        "Lightmaps."),
              0);
}

TEST_F(PlayerTest, BundleLevelFromInMemoryStreams) {
    Write(DefaultSpec());
    Start();
    // Reads the raw bytes: binary mode prevents any line-break translation, the stream buffer
    // iterator skips no white space, and the empty braces stand for the end iterator.
    auto readFile = [&](const char* name) {
        std::ifstream in(AppendPathName(DataFolder(), name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // level1 and sharedassets2.assets belong to build index 2, the scene Shop with its five
    // objects. Served under another name, they act as a level that the build settings do not list.
    std::vector<uint8_t> level = readFile("level1");
    std::vector<uint8_t> shared = readFile("sharedassets2.assets");
    PersistentManager& persistent = *GetPersistentManager();
    // The stream names matter: GetLevelPathAndAssetsPath finds "Bonus" through "BuildPlayer-Bonus"
    // and adds ".sharedAssets" for the assets. Both buffers stay alive until the streams are
    // unloaded at the end of the test.
    ASSERT_TRUE(persistent.LoadMemoryStream("BuildPlayer-Bonus", {level.data()}, 0, level.size()));
    ASSERT_TRUE(persistent.LoadMemoryStream("BuildPlayer-Bonus.sharedAssets", {shared.data()}, 0,
                                            shared.size()));
    std::string levelPath;
    std::string assetsPath;
    int index = 0;
    ASSERT_TRUE(GetLevelPathAndAssetsPath("Bonus", -1, levelPath, assetsPath, index));
    EXPECT_EQ(levelPath, "BuildPlayer-Bonus");
    EXPECT_EQ(assetsPath, "BuildPlayer-Bonus.sharedAssets");
    EXPECT_EQ(index, -1);
    PreloadLevelOperation* operation = PreloadLevelAsync(levelPath, assetsPath, -1, 0, true);
    PlayerLoopStep(); // must complete: the step waits for it
    EXPECT_TRUE(operation->IsDone());
    operation->Release();
    EXPECT_EQ(GetLoadedLevelIndex(), -1);
    EXPECT_EQ(GetLoadedLevelName(), "Bonus");
    EXPECT_EQ(CountSceneObjects(), 5);
    persistent.UnloadStream("BuildPlayer-Bonus");
    persistent.UnloadStream("BuildPlayer-Bonus.sharedAssets");
}

// Stored values out of range or not finite, read by the loader itself (the main data file's
// managers and level 0, a scene file, a bundle's scene from in-memory streams), are repaired
// between the read and the awake, each repair logged once.
TEST_F(PlayerTest, StoredDamageIsRepairedBetweenTheReadAndTheAwake) {
    using CreateObject = data_folder_writer::DataFolderSpec::CreateObject;
    // The source text is both the label in failure messages and the key that selects how the row's
    // scene is loaded.
    struct Row {
        const char* source;
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        Vector3f wantPosition;
        Quaternionf wantRotation;
        Vector3f wantScale;
    };
    // Position and scale are repaired per component: (NAN, 1, 2) becomes (0, 1, 2) and (INFINITY,
    // 2, -INFINITY) becomes (0, 2, 0). A rotation is replaced as a whole: (NAN, 0, 0, 2) becomes
    // the identity (0, 0, 0, 1), and its finite 2 is not kept.
    const Row rows[] = {
        {"main data file", Vector3f(NAN, 1, 2), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1),
         Vector3f(0, 1, 2), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)},
        {"scene file", Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(INFINITY, 2, -INFINITY),
         Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(0, 2, 0)},
        {"bundle scene", Vector3f(-INFINITY, 0, 0), Quaternionf(NAN, 0, 0, 2), Vector3f(1, 1, 1),
         Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)},
    };
    auto damaged = [](const Row& row) {
        // The row is captured by value, so the returned function does not depend on the caller's
        // reference when the folder writer runs it later.
        return [row](const CreateObject& create) {
            auto* go = static_cast<GameObject*>(
                create(data_folder_writer::kSceneFirstPathID, ClassID_GameObject));
            auto* transform = static_cast<Transform*>(
                create(data_folder_writer::kSceneFirstPathID + 1, Transform::kClassID));
            ASSERT_NE(go, nullptr);
            ASSERT_NE(transform, nullptr);
            go->SetName("Damaged");
            go->SetSelfActiveInternal(true);
            go->AddComponentInternal(transform);
            transform->SetLocalValuesInternal(row.position, row.rotation, row.scale);
        };
    };
    data_folder_writer::DataFolderSpec spec = DefaultSpec();
    // Row 0 goes into level 0 and so into mainData. The further scenes start at index 1: row 1
    // becomes Battle, and row 2 becomes Shop, whose file level1 is served below as the bundle.
    spec.levelZeroScene = damaged(rows[0]);
    spec.furtherLevelScenes = {damaged(rows[1]), damaged(rows[2])};
    spec.editGlobalManagers = [](Object& manager) {
        // The callback is handed managers of several classes, so others are left alone, and the
        // cast below is valid only after this check.
        if (manager.GetClassID() != TimeManager::kClassID)
            return;
        auto& time = static_cast<TimeManager&>(manager);
        time.SetFixedDeltaTime(NAN);
        time.SetMaximumTimestep(INFINITY);
        time.SetTimeScale(-INFINITY);
    };
    Write(spec);
    Start();

    // The time manager of the main data file: repaired before its awake, so the fixed step runs.
    TimeManager& time = GetTimeManager();
    // The three damaged values get different repairs: the NaN step becomes 0.0001, the infinite
    // maximum 0.33333334 and the infinite scale 1. The inverse step is checked as well because it
    // is derived and must follow the repaired step.
    EXPECT_EQ(time.GetFixedDeltaTime(), 0.0001f);
    EXPECT_EQ(time.GetMaximumTimestep(), 0.33333334f);
    EXPECT_EQ(time.GetTimeScale(), 1.0f);
    EXPECT_EQ(time.GetFixedTime().invDeltaTime, 1.0f / 0.0001f);
    EXPECT_EQ(log.Count("CheckConsistency: TimeManager values out of range were repaired"), 1);

    const char* const kTransformRepair = "CheckConsistency: Transform values that are not finite";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // Compares pointers, which works because row refers to an element of the same table. The
        // first row needs no load, as Start has already brought in level 0.
        if (row.source == rows[1].source) {
            LoadAndWait("Battle", -1, kLoadLevel);
        } else if (row.source == rows[2].source) {
            auto readFile = [&](const char* name) {
                std::ifstream in(AppendPathName(DataFolder(), name), std::ios::binary);
                return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
            };
            std::vector<uint8_t> level = readFile("level1");
            std::vector<uint8_t> shared = readFile("sharedassets2.assets");
            PersistentManager& persistent = *GetPersistentManager();
            ASSERT_TRUE(
                persistent.LoadMemoryStream("BuildPlayer-Bonus", {level.data()}, 0, level.size()));
            ASSERT_TRUE(persistent.LoadMemoryStream("BuildPlayer-Bonus.sharedAssets",
                                                    {shared.data()}, 0, shared.size()));
            PreloadLevelOperation* operation = PreloadLevelAsync(
                "BuildPlayer-Bonus", "BuildPlayer-Bonus.sharedAssets", -1, kLoadLevel, true);
            PlayerLoopStep();
            EXPECT_TRUE(operation->IsDone());
            operation->Release();
        }
        // Each load replaces the previous scene, so the one object of this name belongs to the
        // current row.
        GameObject* go = FindGameObject("Damaged");
        ASSERT_NE(go, nullptr);
        auto* transform = static_cast<Transform*>(go->QueryComponentOfClass(ClassID_Transform));
        ASSERT_NE(transform, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(transform->GetLocalPosition()[i], row.wantPosition[i]) << i;
            EXPECT_EQ(transform->GetLocalScale()[i], row.wantScale[i]) << i;
            // Awoken with the repaired values: the world position is finite too.
            EXPECT_TRUE(std::isfinite(transform->GetPosition()[i])) << i;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(transform->GetLocalRotation()[i], row.wantRotation[i]) << i;
        // The log is not cleared between rows, so the total grows by one per load: 1, 2 and then
        // 3. A missing repair message or a second one for the same scene would break the count.
        EXPECT_EQ(log.Count(kTransformRepair), int(&row - rows) + 1);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PlayerLoopStep(), kPlayerStepRan);
    // Still one after two more level loads and three frames: the time manager is repaired when the
    // main data is read and not again afterwards.
    EXPECT_EQ(log.Count("CheckConsistency: TimeManager values out of range were repaired"), 1);
    GetPersistentManager()->UnloadStream("BuildPlayer-Bonus");
    GetPersistentManager()->UnloadStream("BuildPlayer-Bonus.sharedAssets");
}

} // namespace
