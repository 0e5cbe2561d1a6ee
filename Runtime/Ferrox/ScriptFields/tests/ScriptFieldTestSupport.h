// Fixture of the serializer tests: the run time, a map of engine objects by instance ID behind
// the bridge hooks, captured log messages, and write/read helpers over memory streams.
#pragma once

#include "ScriptFieldTestImage.h"

#include "Core/Log/LogMessage.h"
#include "Ferrox/ScriptFields/ScriptFieldTransfer.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/LogCapture.h"
#include "ferrox/runtime/Invoke.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sftest {

struct LoggedMessage {
    std::string text;
    int32_t instanceID;
};

// Engine objects by instance ID (what the bridge hook resolves) and the captured log.
std::map<int32_t, System::Object*>& ObjectsByID();
std::vector<LoggedMessage>& LoggedMessages();

class ScriptFieldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <class T> static Ref<T> Make() {
        return Ref<T>::Adopt(static_cast<T*>(ferrox::NewObject(ferrox::ClassOf<T>()).Detach()));
    }
    // A live engine object wrapper registered under an instance ID.
    Ref<Transform> MakeTransform(int32_t instanceID);

    template <class T> std::vector<uint8_t> Write(const Ref<T>& object) {
        return WriteObject(object.Get(), ferrox::ClassOf<T>());
    }
    template <class T> size_t Read(const std::vector<uint8_t>& bytes, const Ref<T>& object) {
        return ReadObject(bytes, object.Get(), ferrox::ClassOf<T>());
    }
    std::vector<uint8_t> WriteObject(System::Object* object, const ferrox::Class* cls);
    size_t ReadObject(const std::vector<uint8_t>& bytes, System::Object* object,
                      const ferrox::Class* cls);
    ScriptCachedClassRecord& RecordOf(const ferrox::Class* cls);
    int CountLogged(const std::string& fragment) const;

    std::vector<Ref<Transform>> m_Transforms;
    std::map<const ferrox::Class*, std::unique_ptr<ScriptCachedClassRecord>> m_Records;
    std::unique_ptr<EngineLogCapture> m_Capture;
};

// Names of the fields that have a command in a list, in order ("[" before the sub-commands of
// nested classes and arrays of classes, "]" after them).
std::string DescribeCommandList(const ScriptFieldCommandList& list);

template <class T> T Load(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

} // namespace sftest
