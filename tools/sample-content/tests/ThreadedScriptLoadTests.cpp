// A level read by the loading thread whose behaviour names a script asset stored after it: the
// behaviour binds its script while it is read, so the script joins the same threaded load. It
// must be read once, stay out of the object map until the main thread integrates the load, and
// be the object the behaviour is bound to afterwards (a second copy under the same instance ID
// would replace the first in the map and leak it).
#include "DataFolderFileBuilder.h"

#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScript.h"
#include "Persistence/AwakeFromLoadQueue.h"
#include "Persistence/PersistentManager.h"
#include "Player/PlayerModule.h"
#include "Scene/Transform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layout {
    const char* name;
    int32_t gameObject, transform, behaviour, script;
};

// Writes the game object, its transform, a behaviour and the behaviour's script asset at the
// layout's path IDs.
bool WriteLevel(const std::string& path, const Layout& layout, std::string& error) {
    if (!BootEngine({&PlayerModule(), &FerroxModule()})) {
        error = "the engine did not boot";
        return false;
    }
    data_folder_writer::detail::FileBuilder file(path);
    auto* go = static_cast<GameObject*>(file.Create(layout.gameObject, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(file.Create(layout.transform, Transform::kClassID));
    auto* behaviour =
        static_cast<FerroxBehaviour*>(file.Create(layout.behaviour, FerroxBehaviour::kClassID));
    auto* script = static_cast<FerroxScript*>(file.Create(layout.script, FerroxScript::kClassID));
    const bool made =
        go != nullptr && transform != nullptr && behaviour != nullptr && script != nullptr;
    if (made) {
        script->SetName("Later");
        script->Init(std::string(), "Later", "Sample", "Tarnwick.dll", false);
        go->SetName("Holder");
        go->AddComponentInternal(transform);
        go->AddComponentInternal(behaviour);
        behaviour->SetScript(script->GetInstanceID());
    }
    const bool written = made && file.Write(path, error);
    ShutdownEngine();
    if (!made)
        error = "an object could not be made";
    return written;
}

TEST(ThreadedScriptLoad, TheBehavioursScriptIsReadOnceIntoTheLoadWhereverItIsStored) {
    const Layout layouts[] = {
        {"script after the behaviour", 1, 2, 3, 4},
        {"script before the behaviour", 2, 3, 4, 1},
    };
    const fs::path root =
        fs::temp_directory_path() / ("threaded-script-" + std::to_string(getpid()));
    fs::create_directories(root);
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::string path = (root / (std::to_string(layout.script) + ".level")).string();
        std::string error;
        ASSERT_TRUE(WriteLevel(path, layout, error)) << error;

        ASSERT_TRUE(BootEngine({&PlayerModule(), &FerroxModule()}));
        PersistentManager& persistent = *GetPersistentManager();
        persistent.AddAllowedRoot(root.string());
        const std::vector<int32_t> pathIDs = {1, 2, 3, 4};
        std::vector<int32_t> ids(pathIDs.size());
        AwakeFromLoadQueue queue;
        bool scriptInMapDuringLoad = true;
        std::thread loader([&] {
            persistent.Lock();
            persistent.LoadFileCompletelyThreaded(path, pathIDs.data(), ids.data(),
                                                  static_cast<int>(pathIDs.size()), true, nullptr);
            scriptInMapDuringLoad = FindObjectByInstanceIDLocked(ids[layout.script - 1]) != nullptr;
            persistent.CollectIntegratedObjects(queue);
            persistent.Unlock();
        });
        loader.join();
        EXPECT_FALSE(scriptInMapDuringLoad);
        EXPECT_EQ(queue.GetItemCount(), pathIDs.size());
        queue.RegisterObjectInstanceIDs();
        queue.AwakeInInstanceIDOrder(3);

        auto* behaviour =
            dynamic_cast<FerroxBehaviour*>(FindObjectByInstanceIDLocked(ids[layout.behaviour - 1]));
        auto* script =
            dynamic_cast<FerroxScript*>(FindObjectByInstanceIDLocked(ids[layout.script - 1]));
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(behaviour->GetScript(), script);
        EXPECT_EQ(script->GetScriptClassName(), "Later");
        std::vector<Object*> scripts;
        EXPECT_EQ(FindObjectsOfClass(FerroxScript::kClassID, &scripts, false), 1);
        auto* go =
            dynamic_cast<GameObject*>(FindObjectByInstanceIDLocked(ids[layout.gameObject - 1]));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->GetComponentCount(), 2);
        ShutdownEngine();
    }
    fs::remove_all(root);
}

} // namespace
