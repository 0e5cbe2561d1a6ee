// libFuzzer target for the serialized-file reader: the input is opened as a memory stream by
// the persistent manager, and every object of its table is read with reference translation.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Files/FileUtilities.h"
#include "Persistence/PersistenceModule.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializedFile.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Every stream convention: alignment, strings, arrays, references, typeless data.
class FuzzAsset : public Object {
public:
    static const char* GetClassStringStatic() { return "FuzzAsset"; }
    FuzzAsset(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    void TransferRead(StreamedBinaryRead& transfer) override {
        transfer.Transfer(m_Int, "m_Int");
        transfer.Transfer(m_Byte, "m_Byte");
        transfer.Align();
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Names, "m_Names");
        transfer.Transfer(m_Ref, "m_Ref");
        transfer.Transfer(m_Refs, "m_Refs");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
        int32_t size = 0;
        transfer.TransferTypeless(&size, "m_Blob");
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
    options.registerClasses = [] {
        RegisterClass(ClassID_Object, -1, "Object", 0, nullptr, true);
        RegisterClass(1, 0, "FuzzAsset1", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<1>>,
                      false);
        RegisterClass(4, 0, "FuzzAsset4", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<4>>,
                      false);
        RegisterClass(28, 0, "FuzzAsset28", int(sizeof(FuzzAsset)), &ProduceObject<FuzzAssetOf<28>>,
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
} // namespace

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
            }
        }
        manager.LoadFileCompletelyThreaded("fuzz", nullptr, nullptr, -1, true, nullptr);
        manager.IntegrateAllThreadedObjects();
    }
    DestroyPersistentManager();
    DestroyAllObjects();
    return 0;
}
