#pragma once
// Test classes registered in the engine's class registry, a captured engine log and a
// temporary data folder as the engine's current directory; the engine is booted for every
// test, so no test depends on what an earlier one left behind.
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/PPtr.h"

#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class TypeTreeBuilder;

// An asset that uses every stream convention: alignment, strings, arrays, references and
// typeless data.
class TestAsset : public Object {
public:
    static constexpr int32_t kClassID = 28;
    static const char* GetClassStringStatic() { return "TestAsset"; }
    explicit TestAsset(MemLabelId label = kMemBaseObject,
                       ObjectCreationMode mode = kCreateObjectDefault)
        : Object(label, mode) {}
    int GetClassID() const override { return kClassID; }

    void TransferWrite(StreamedBinaryWrite& transfer) override;
    void TransferRead(StreamedBinaryRead& transfer) override;
    void TransferRemap(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeBuilder& transfer) override;
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override {
        ++threadedAwakeCount;
        if (s_OnThreadedAwake)
            s_OnThreadedAwake();
    }
    // Run inside every threaded awake (a test holds a read there).
    static inline std::function<void()> s_OnThreadedAwake;
    // Records how many awake calls came before each check.
    void CheckConsistency() override { checks.push_back(awakeModes.size()); }

    int32_t m_Int = 0;
    uint8_t m_Byte = 0;
    std::string m_Name;
    std::vector<int32_t> m_Ints;
    std::vector<uint8_t> m_Bytes;
    PPtr<TestAsset> m_Ref;
    std::vector<PPtr<TestAsset>> m_Refs;
    float m_Float = 0.0f;
    bool m_Flag = false;
    std::vector<uint8_t> m_Blob;

    std::vector<int> awakeModes;
    std::vector<size_t> checks;
    int threadedAwakeCount = 0;
};

// An object with no fields whose awake calls are recorded in one global order; registered
// under several class IDs (RecorderOf).
class AwakeRecorder : public Object {
public:
    static const char* GetClassStringStatic() { return "AwakeRecorder"; }
    AwakeRecorder(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    int32_t scriptOrder = 0;
};

template <int ID> class RecorderOf : public AwakeRecorder {
public:
    using AwakeRecorder::AwakeRecorder;
    int GetClassID() const override { return ID; }
};

// Registers a class after the start-up registration and rebuilds the derivation table.
void RegisterTestClass(int classID, int baseClassID, const char* name, int size,
                       ObjectFactory factory, bool isAbstract = false);
// CreateObjectFromClassID with the base-object label; an instance ID of 0 gives a run-time ID.
Object* NewObject(int classID, int instanceID = 0, int creationMode = kCreateObjectDefault);

std::vector<int32_t>& AwakeOrder();

// Adds an engine log line to the running test's log.
void CaptureLogEntry(const std::string& text, int mode);

class PersistenceTest : public ::testing::Test {
protected:
    struct LogEntry {
        std::string text;
        int mode;
    };

    void SetUp() override;
    void TearDown() override;

    // Log entries whose text contains the fragment.
    int CountLog(const std::string& fragment) const;
    bool HasLog(const std::string& fragment) const { return CountLog(fragment) > 0; }
    std::string DataPath(const std::string& name) const { return m_Folder + "/" + name; }
    void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) const;

    std::vector<LogEntry> log;

private:
    friend void CaptureLogEntry(const std::string& text, int mode);
    std::string m_Folder;
    std::string m_PreviousDirectory;
    std::unique_ptr<EngineLogCapture> m_Capture;
    std::unique_ptr<EngineWorld> m_World;
};

// Serialized form of an asset as stored in a file, without references (flags 0x1 with no
// manager context writes null references).
std::vector<uint8_t> AssetBytes(TestAsset& asset);
void FillSampleAsset(TestAsset& asset);
// Encodes an asset as stored in file `fileName` whose external references are `externals`:
// references become (local file ID, path ID) through the global persistent manager.
std::vector<uint8_t> EncodeForFile(const std::string& fileName,
                                   const std::vector<std::string>& externals, TestAsset& asset);
