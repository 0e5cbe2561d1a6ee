// libFuzzer target for the serialized-file reader: the input is opened as a memory stream by
// the persistent manager, and every object of its table is read with reference translation.
// Besides the fuzz classes, files hold game objects and components (the object model's own
// classes), whose links to each other are followed: a link to an object of another class
// must come back null.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Files/FileUtilities.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Persistence/SerializedFile.h"
#include "Serialize/PlainFieldRun.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "SerializedFileWriter.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Every stream convention: alignment, strings, arrays, references, typeless data.
class FuzzAsset : public Object {
public:
    static const char* GetClassStringStatic() { return "FuzzAsset"; }
    FuzzAsset(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    void TransferRead(StreamedBinaryRead& transfer) override { Transfer(transfer); }
    // Used only to write the seed corpus.
    void TransferWrite(StreamedBinaryWrite& transfer) override { Transfer(transfer); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        // Back to back in the object: read in one copy unless the object ends inside them.
        TransferPlainFields(transfer, *this, PlainField(m_Int, "m_Int"),
                            PlainField(m_Byte, "m_Byte"));
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Ref, "m_Ref");
        transfer.Transfer(m_Refs, "m_Refs");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        int32_t size = static_cast<int32_t>(m_Blob.size());
        transfer.TransferTypeless(&size, "m_Blob");
        if constexpr (TransferFunction::IsReading())
            m_Blob.resize(static_cast<size_t>(size));
        transfer.TransferTypelessData(size, m_Blob.data());
    }

    int32_t m_Int = 0;
    uint8_t m_Byte = 0;
    std::string m_Name;
    std::vector<float> m_Values;
    std::vector<std::string> m_Names;
    PPtr<FuzzAsset> m_Ref;
    std::vector<PPtr<FuzzAsset>> m_Refs;
    bool m_Flag = false;
    std::vector<uint8_t> m_Blob;
};

// Registered under several class IDs, as objects of different classes in one file are.
template <int ID> class FuzzAssetOf : public FuzzAsset {
public:
    using FuzzAsset::FuzzAsset;
    int GetClassID() const override { return ID; }
};

// The persistence module with the fuzz classes, once per process; the console is silenced.
EngineWorldOptions FuzzWorldOptions() {
    EngineWorldOptions options;
    options.modules = {&PersistenceModule()};
    // The object model registers GameObject (1), Component (2) and the other core classes;
    // the fuzz classes take IDs of none of them.
    options.registerClasses = [] {
        RegisterClass(28, 0, "FuzzAsset28", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<28>>,
                      false);
        RegisterClass(49, 0, "FuzzAsset49", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<49>>,
                      false);
        RegisterClass(83, 0, "FuzzAsset83", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<83>>,
                      false);
        RegisterClass(114, 0, "FuzzAsset114", int(sizeof(FuzzAsset)),
                      &ProduceObject<FuzzAssetOf<114>>, false);
    };
    // No file on disk may be opened through names found in the input.
    options.init = [] { SetCurrentDirectory("/nonexistent-fuzz-root"); };
    return options;
}

void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world(FuzzWorldOptions());
    // The capture would grow with every input: keep only the silencing.
    silence.Clear();
}

void DestroyAllObjects() {
    std::vector<Object*> objects;
    {
        ObjectIDMapLock lock;
        FindObjectsOfClass(ClassID_Object, &objects, false);
    }
    for (Object* object : objects)
        DeleteObjectLocked(object);
}

// --- seed corpus ---------------------------------------------------------------------------

using serialized_file_writer::SerializedFileWriter;
using serialized_file_writer::WriterOptions;

// The object's bytes as the engine writes them into `fileName` (references translated through
// that file and its externals).
std::vector<uint8_t> EncodeObject(const std::string& fileName,
                                  const std::vector<std::string>& externals, Object& asset) {
    SerializedFileWriter headerOnly;
    for (const std::string& external : externals)
        headerOnly.AddExternal(external);
    std::vector<uint8_t> header = headerOnly.Build();
    PersistentManager& manager = *GetPersistentManager();
    manager.LoadMemoryStream(fileName, {header.data()}, 0, header.size());
    manager.PushActiveFile(manager.InsertPathName(fileName, false));
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(asset, bytes, kTransferReadWriteFromSerializedFile);
    manager.PopActiveFile();
    manager.UnloadStream(fileName);
    return bytes;
}

// A game object (path 5) listing two components (6 and 7) and, as a third, the fuzz object 2;
// component 6 belongs to it, component 7 names the fuzz object 1 as its game object.
void AddGameObjects(SerializedFileWriter& writer, const std::string& fileName,
                    const std::vector<std::string>& externals) {
    PersistentManager& manager = *GetPersistentManager();
    const auto id = [&](int pathID) {
        return manager.InstanceIDFromPathAndLocalID(fileName, pathID);
    };
    GameObject go(kMemBaseObject, kCreateObjectDefault);
    go.SetName("seed");
    go.ResizeComponentList(3);
    const int entries[][2] = {
        {ClassID_Component, 6}, {ClassID_Component, 7}, {ClassID_Component, 2}};
    for (int i = 0; i < 3; ++i) {
        go.GetComponentPairAtIndex(i).classID = entries[i][0];
        go.GetComponentPairAtIndex(i).component.SetInstanceID(id(entries[i][1]));
    }
    writer.AddObject(5, ClassID_GameObject, EncodeObject(fileName, externals, go));
    go.ResizeComponentList(0);
    for (const int pathID : {6, 7}) {
        Component component(kMemBaseObject, kCreateObjectDefault);
        component.GameObjectLink().SetInstanceID(id(pathID == 6 ? 5 : 1));
        writer.AddObject(pathID, ClassID_Component, EncodeObject(fileName, externals, component));
    }
}

// Writes small files in each layout the reader knows (format versions, byte orders, long path
// IDs, externals, destroyed entries), each with objects of every fuzz class; one also holds an
// object cut short inside its first fields.
void WriteSeeds(const std::string& directory) {
    StartEngineOnce();
    CreatePersistentManager();
    PersistentManager& manager = *GetPersistentManager();
    struct Layout {
        const char* name;
        WriterOptions options;
        bool externals;
    };
    auto options = [](uint32_t version, bool bigEndian, bool longPathIDs) {
        WriterOptions result;
        result.version = version;
        result.bigEndian = bigEndian;
        result.longPathIDs = longPathIDs;
        result.trailingString = version >= 5 ? "seed" : "";
        return result;
    };
    const Layout layouts[] = {
        {"v9", options(9, false, false), true},     {"v9-big", options(9, true, false), true},
        {"v9-long", options(9, false, true), true}, {"v7-long", options(7, false, true), false},
        {"v6", options(6, false, false), true},     {"v5-big", options(5, true, false), false},
        {"v2", options(2, false, false), false},    {"v0", options(0, false, false), false},
        {"empty", options(9, false, false), false},
    };
    const int classIDs[] = {28, 49, 83, 114};
    for (const Layout& layout : layouts) {
        const std::string fileName = "fuzz";
        const std::vector<std::string> externals = layout.externals
                                                       ? std::vector<std::string>{"shared.assets"}
                                                       : std::vector<std::string>{};
        SerializedFileWriter writer(layout.options);
        for (const std::string& external : externals)
            writer.AddExternal(external);
        if (std::string(layout.name) != "empty") {
            for (int i = 0; i < 4; ++i) {
                FuzzAsset asset(kMemBaseObject, kCreateObjectDefault);
                asset.m_Int = 7 * (i + 1);
                asset.m_Byte = static_cast<uint8_t>(i);
                asset.m_Name = "object " + std::to_string(i);
                asset.m_Values = {0.5f, -1.0f, static_cast<float>(i)};
                asset.m_Names = {"a", "bc", std::string(static_cast<size_t>(i), 'x')};
                asset.m_Ref.SetInstanceID(
                    manager.InstanceIDFromPathAndLocalID(fileName, (i + 1) % 4 + 1));
                if (layout.externals)
                    asset.m_Refs = {
                        PPtr<FuzzAsset>(manager.InstanceIDFromPathAndLocalID("shared.assets", 3)),
                        PPtr<FuzzAsset>(manager.InstanceIDFromPathAndLocalID(fileName, 1))};
                asset.m_Flag = i % 2 == 0;
                asset.m_Blob.assign(static_cast<size_t>(3 + i), static_cast<uint8_t>(0xA0 + i));
                writer.AddObject(i + 1, classIDs[i], EncodeObject(fileName, externals, asset));
            }
            AddGameObjects(writer, fileName, externals);
            if (std::string(layout.name) == "v9") {
                // An object that ends inside its first fields: they are read one by one.
                FuzzAsset cut(kMemBaseObject, kCreateObjectDefault);
                cut.m_Int = 0x5EED;
                std::vector<uint8_t> bytes = EncodeObject(fileName, externals, cut);
                bytes.resize(3);
                writer.AddObject(8, classIDs[0], bytes);
            }
        }
        const std::string path = directory + "/" + layout.name;
        if (!writer.WriteToFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
    }
    DestroyPersistentManager();
}
} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEngineOnce();
    CreatePersistentManager();
    PersistentManager& manager = *GetPersistentManager();
    std::vector<uint8_t> block(SerializedFile::kMemoryBlockSize *
                               (size / SerializedFile::kMemoryBlockSize + 1));
    if (size != 0)
        std::memcpy(block.data(), data, size);
    std::vector<uint8_t*> blocks;
    for (size_t at = 0; at < block.size(); at += SerializedFile::kMemoryBlockSize)
        blocks.push_back(block.data() + at);
    if (manager.LoadMemoryStream("fuzz", blocks, 0, size)) {
        SerializedFile* file = manager.GetSerializedFileForPath("fuzz");
        std::vector<int32_t> pathIDs;
        for (const ObjectEntry& entry : file->GetObjects())
            pathIDs.push_back(entry.pathID);
        for (int32_t pathID : pathIDs) {
            Object* object =
                ResolveInstanceID(manager.InstanceIDFromPathAndLocalID("fuzz", pathID));
            if (auto* asset = dynamic_cast<FuzzAsset*>(object)) {
                for (const PPtr<FuzzAsset>& ref : asset->m_Refs)
                    ref.Resolve();
            } else if (auto* go = dynamic_cast<GameObject*>(object)) {
                for (int i = 0; i < go->GetComponentCount(); ++i)
                    if (Component* component = go->GetComponentAtIndex(i))
                        component->GetName();
            } else if (auto* component = dynamic_cast<Component*>(object)) {
                if (GameObject* owner = component->GetGameObjectPtr())
                    owner->GetComponentCount();
            }
        }
        manager.LoadFileCompletelyThreaded("fuzz", nullptr, nullptr, -1, true, nullptr);
        manager.IntegrateAllThreadedObjects();
    }
    DestroyPersistentManager();
    DestroyAllObjects();
    return 0;
}
