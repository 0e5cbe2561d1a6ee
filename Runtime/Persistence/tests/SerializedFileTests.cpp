#include "TestSupport.h"

#include "Persistence/SerializedFile.h"
#include "SerializedFileWriter.h"

#include <cstring>

using namespace serialized_file_writer;

namespace {
class SerializedFileTest : public PersistenceTest {
protected:
    // A file of two sample assets (path IDs 1 and 7) and two externals.
    std::vector<uint8_t> SampleFile(WriterOptions options, WriterLayout* layout = nullptr) {
        SerializedFileWriter writer(options);
        TestAsset asset;
        FillSampleAsset(asset);
        writer.AddObject(7, TestAsset::kClassID, AssetBytes(asset));
        asset.m_Int = 99;
        writer.AddObject(1, TestAsset::kClassID, AssetBytes(asset));
        WriterExternal external;
        external.assetPath = "ignored";
        external.guid = {1, 2, 3, 4};
        external.type = 3;
        external.pathName = "sharedassets0.assets";
        writer.AddExternal(external);
        writer.AddExternal("library/ondra default resources");
        return writer.Build(layout);
    }

    bool OpenBytes(SerializedFile& file, const std::vector<uint8_t>& bytes, uint32_t options = 0) {
        WriteBytes("file.assets", bytes);
        return file.OpenFromPath(DataPath("file.assets"), ResourceImageGroup(), 7168, 2, options,
                                 0);
    }

    // Opens from memory blocks of 102400 bytes, as memory streams are.
    bool OpenMemory(SerializedFile& file, std::vector<uint8_t> bytes, uint32_t options = 0) {
        m_MemorySize = bytes.size();
        m_Memory = std::move(bytes);
        m_Memory.resize((m_Memory.size() / 102400 + 1) * 102400);
        std::vector<uint8_t*> blocks;
        for (size_t at = 0; at < m_Memory.size(); at += 102400)
            blocks.push_back(m_Memory.data() + at);
        return file.OpenFromMemoryBlocks(blocks, m_MemorySize, 0, options);
    }

    std::vector<uint8_t> m_Memory;
    size_t m_MemorySize = 0;
};

void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = uint8_t(value >> 24);
    bytes[at + 1] = uint8_t(value >> 16);
    bytes[at + 2] = uint8_t(value >> 8);
    bytes[at + 3] = uint8_t(value);
}

void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}
} // namespace

TEST_F(SerializedFileTest, EveryVersionAndByteOrderOpensAndReads) {
    const uint32_t versions[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t version : versions) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(version) + (bigEndian ? " big" : " little"));
            WriterOptions options;
            options.version = version;
            options.bigEndian = bigEndian;
            const std::vector<uint8_t> bytes = SampleFile(options);
            // Files below version 7 carry no engine version: only built-in files open.
            const uint32_t openOptions = version < 7 ? 0x1000000 : 0;
            SerializedFile file;
            ASSERT_TRUE(OpenBytes(file, bytes, openOptions));
            EXPECT_EQ(file.IsSwapped(), bigEndian);
            ASSERT_EQ(file.GetObjects().size(), 2u);
            EXPECT_EQ(file.GetObjects()[0].pathID, 1);
            EXPECT_EQ(file.GetClassIDOfObject(7), TestAsset::kClassID);
            EXPECT_EQ(file.GetLastPathID(), 7);
            ASSERT_EQ(file.GetExternals().size(), 2u);
            EXPECT_EQ(file.GetExternals()[0].pathName, "sharedassets0.assets");
            if (version >= 5) {
                EXPECT_EQ(file.GetExternals()[0].guid[3], 4u);
                EXPECT_EQ(file.GetExternals()[0].type, 3);
            }
            EXPECT_EQ(file.GetTargetPlatform(), version >= 8 ? 9 : -2);
            Object* object = nullptr;
            file.LoadObject(1, 0, 0, true, nullptr, object);
            ASSERT_NE(object, nullptr);
            auto* asset = static_cast<TestAsset*>(object);
            EXPECT_TRUE(asset->IsPersistent());
            // Big-endian object data is not read: the fields keep their defaults.
            EXPECT_EQ(asset->m_Int, bigEndian ? 0 : 99);
            EXPECT_EQ(asset->m_Name, bigEndian ? "" : "agent");
            EXPECT_EQ(asset->GetHideFlags(), version < 7 ? 0xFu : 0u);

            SerializedFile memory;
            ASSERT_TRUE(OpenMemory(memory, bytes, openOptions));
            EXPECT_TRUE(memory.IsMemoryFile());
            Object* fromMemory = nullptr;
            memory.LoadObject(7, 0, 1, false, nullptr, fromMemory);
            ASSERT_NE(fromMemory, nullptr);
            EXPECT_EQ(static_cast<TestAsset*>(fromMemory)->m_Int, bigEndian ? 0 : 0x12345678);
            DestroySingleObject(fromMemory);
            if (version < 7 && !bigEndian) {
                log.clear();
                SerializedFile strict;
                EXPECT_FALSE(OpenBytes(strict, bytes));
                EXPECT_TRUE(HasLog("Expected version: 4.6.6p1. Actual version: ."));
            }
        }
    }
    EXPECT_EQ(CountLog("Mismatched"), 0);
}

TEST_F(SerializedFileTest, HeaderFaultsFailSilently) {
    WriterOptions options;
    std::vector<uint8_t> good = SampleFile(options);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"19 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 19)});
    auto with = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        PutBigEndian(bytes, at, value);
        return bytes;
    };
    cases.push_back({"version 1", with(8, 1)});
    cases.push_back({"version 10", with(8, 10)});
    cases.push_back({"metadata size all ones", with(0, 0xFFFFFFFF)});
    cases.push_back({"data offset past file", with(12, uint32_t(good.size() + 1))});
    cases.push_back({"file size past source", with(4, uint32_t(good.size() + 1))});
    std::vector<uint8_t> swapTwo = good;
    swapTwo[16] = 2;
    cases.push_back({"endianness 2", swapTwo});
    for (const Case& c : cases) {
        SerializedFile file;
        EXPECT_FALSE(OpenBytes(file, c.bytes)) << c.name;
    }
    EXPECT_TRUE(log.empty());

    options.version = 6;
    std::vector<uint8_t> old = SampleFile(options);
    PutBigEndian(old, 0, uint32_t(old.size() + 1)); // metadata larger than the file
    SerializedFile file;
    EXPECT_FALSE(OpenBytes(file, old, 0x1000000));
    PutBigEndian(old, 0, 0);
    EXPECT_FALSE(OpenBytes(file, old, 0x1000000));
}

TEST_F(SerializedFileTest, MetadataFaultsAreLoggedAsCorrupted) {
    struct Case {
        const char* name;
        WriterOptions options;
        const char* message;
    };
    WriterOptions otherPlatform;
    otherPlatform.targetPlatform = 13;
    WriterOptions otherEngine;
    otherEngine.engineVersion = "5.0.0f1";
    const Case cases[] = {
        {"platform", otherPlatform, "File's Build target is: 13"},
        {"engine version", otherEngine, "Actual version: 5.0.0f1."},
    };
    for (const Case& c : cases) {
        log.clear();
        SerializedFile file;
        EXPECT_FALSE(OpenBytes(file, SampleFile(c.options))) << c.name;
        EXPECT_TRUE(HasLog(c.message)) << c.name;
        EXPECT_TRUE(HasLog("because it is corrupted")) << c.name;
    }
    // The built-in option skips the engine-version check.
    SerializedFile builtin;
    EXPECT_TRUE(OpenBytes(builtin, SampleFile(otherEngine), 0x1000000));
}

TEST_F(SerializedFileTest, VersionTextAfterLineFeedMustBeOne) {
    WriterOptions options;
    options.engineVersion = "anything\n1";
    SerializedFile file;
    EXPECT_TRUE(OpenBytes(file, SampleFile(options)));
    options.engineVersion = "anything\n2";
    SerializedFile other;
    EXPECT_FALSE(OpenBytes(other, SampleFile(options)));
}

TEST_F(SerializedFileTest, TypeTreeFieldIsReportedAndIgnored) {
    WriterOptions options;
    options.typeTreeField = 1;
    SerializedFile file;
    EXPECT_TRUE(OpenBytes(file, SampleFile(options), 0x1000000));
    EXPECT_TRUE(HasLog("contains typetrees"));
}

TEST_F(SerializedFileTest, CountsAndEntriesAreCheckedAgainstTheMetadata) {
    WriterLayout layout;
    const std::vector<uint8_t> good = SampleFile(WriterOptions(), &layout);
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"object count", layout.objectCountPosition, 0x7FFFFFFF, "object count 2147483647"},
        {"negative object count", layout.objectCountPosition, -1, "object count -1"},
        {"external count", layout.externalCountPosition, 100000, "external count 100000"},
        {"byte start", layout.objectEntryPositions[1] + 4, 0x7FFFFF00, "because it is corrupted"},
        {"byte size", layout.objectEntryPositions[0] + 8, -4, "because it is corrupted"},
    };
    for (const Case& c : cases) {
        log.clear();
        std::vector<uint8_t> bytes = good;
        PutLittleEndian(bytes, c.at, c.value);
        SerializedFile file;
        EXPECT_FALSE(OpenBytes(file, bytes)) << c.name;
        EXPECT_TRUE(HasLog(c.message)) << c.name;
        EXPECT_TRUE(HasLog("because it is corrupted")) << c.name;
    }
    // A metadata block larger than the file is refused before it is read.
    log.clear();
    std::vector<uint8_t> bytes = good;
    PutBigEndian(bytes, 0, uint32_t(good.size()));
    SerializedFile file;
    EXPECT_FALSE(OpenBytes(file, bytes));
    EXPECT_TRUE(HasLog("metadata size " + std::to_string(good.size()) + " exceeds file size"));
    EXPECT_TRUE(HasLog("because it is corrupted"));
}

TEST_F(SerializedFileTest, TruncatedFilesNeverOpenAndNeverCrash) {
    for (uint32_t version : {6u, 9u}) {
        WriterOptions options;
        options.version = version;
        const std::vector<uint8_t> good = SampleFile(options);
        for (size_t length = 0; length < good.size(); ++length) {
            SerializedFile file;
            EXPECT_FALSE(OpenMemory(file, std::vector<uint8_t>(good.begin(), good.begin() + length),
                                    0x1000000))
                << "version " << version << " length " << length;
        }
    }
}

// Every byte of a file set to 0, 0x7F and 0xFF in turn. Whatever the byte, the reader neither
// crashes nor reads out of bounds (the persistence tests run under AddressSanitizer in CI),
// and each fault is reported: a file whose tables are corrupted fails to open with the reason
// logged, an object whose data is corrupted is read with the fault and the size mismatch
// logged, and an untouched object reads as in the good file. Only the messages below appear.
TEST_F(SerializedFileTest, CorruptedBytesNeverCrash) {
    WriterLayout layout;
    const std::vector<uint8_t> good = SampleFile(WriterOptions(), &layout);
    ASSERT_EQ(layout.objectDataPositions.size(), 2u); // path 1 (m_Int 99), then path 7
    const int32_t goodInts[2] = {99, 0x12345678};
    const char* const knownMessages[] = {
        "Failed to read file 'none' because it is corrupted.",
        "The file 'none' is corrupted: metadata size ",
        "The file 'none' is corrupted: object count ",
        "The file 'none' is corrupted: external count ",
        "The file 'none' is corrupted: field '",
        "The file 'none' is corrupted! Remove it and launch ondra again!",
        "Invalid serialized file version. File: \"none\".",
        "The file can not be loaded because it was created for another build target",
        "Serialized file contains typetrees but the target can't use them.",
        "Mismatched serialization in the builtin class 'TestAsset'.",
        "Could not produce class with ID ",
    };
    int metadataFailures = 0;
    int dataFaults = 0;
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t value : {uint8_t(0), uint8_t(0x7F), uint8_t(0xFF)}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(value));
            std::vector<uint8_t> bytes = good;
            bytes[at] = value;
            const bool unchanged = value == good[at];
            const bool inData = at >= layout.dataOffset;
            const bool inHeader = at < 20;
            // The object whose data holds the byte (-1: none).
            int touched = -1;
            for (int i = 0; i < 2; ++i)
                if (inData && at >= layout.objectDataPositions[static_cast<size_t>(i)])
                    touched = i;
            log.clear();
            SerializedFile file;
            const bool opened = OpenMemory(file, bytes);
            if (unchanged || inData) {
                ASSERT_TRUE(opened);
            }
            if (!opened && !inHeader) {
                EXPECT_TRUE(HasLog("Failed to read file 'none' because it is corrupted."));
                ++metadataFailures;
            }
            if (opened) {
                if (unchanged || inData) {
                    ASSERT_EQ(file.GetObjects().size(), 2u);
                }
                for (const ObjectEntry& entry : file.GetObjects()) {
                    Object* object = nullptr;
                    file.LoadObject(entry.pathID, 0, 1, false, nullptr, object);
                    const int index = entry.pathID == 1 ? 0 : 1;
                    if (unchanged || (inData && index != touched)) {
                        ASSERT_NE(object, nullptr);
                        const auto* asset = static_cast<TestAsset*>(object);
                        EXPECT_EQ(asset->m_Int, goodInts[index]);
                        EXPECT_EQ(asset->m_Name, "agent");
                    } else if (inData) {
                        EXPECT_NE(object, nullptr) << "the object is kept with what was read";
                    }
                    DestroySingleObject(object);
                }
            }
            if (unchanged) {
                EXPECT_TRUE(log.empty());
            }
            // A field that announces more than its object holds is reported with the object's
            // size mismatch.
            EXPECT_LE(CountLog("is corrupted: field '"), CountLog("Mismatched serialization"));
            if (inData && CountLog("Mismatched serialization") > 0)
                ++dataFaults;
            for (const LogEntry& entry : log) {
                bool known = false;
                for (const char* message : knownMessages)
                    known = known || entry.text.find(message) != std::string::npos;
                EXPECT_TRUE(known) << entry.text;
            }
        }
    }
    // The sweep reaches both kinds of fault.
    EXPECT_GT(metadataFailures, 50);
    EXPECT_GT(dataFaults, 50);
}

TEST_F(SerializedFileTest, SizeMismatchesAreLoggedAndTheObjectKept) {
    SerializedFileWriter writer;
    TestAsset asset;
    FillSampleAsset(asset);
    std::vector<uint8_t> longer = AssetBytes(asset);
    longer.resize(longer.size() + 8);
    writer.AddObject(1, TestAsset::kClassID, longer);
    writer.AddObject(2, 114, {0, 0, 0, 0});
    writer.AddObject(3, 48, {});
    writer.AddObject(0x100000005LL, 1012, {});
    SerializedFile file;
    ASSERT_TRUE(OpenBytes(file, writer.Build()));
    Object* object = nullptr;
    file.LoadObject(1, 0, 0, true, nullptr, object);
    EXPECT_NE(object, nullptr);
    EXPECT_TRUE(HasLog("Mismatched serialization in the builtin class 'TestAsset'. (Read 76 bytes "
                       "but expected 84 bytes)"));
    Object* behaviour = nullptr;
    file.LoadObject(2, 0, 0, true, nullptr, behaviour);
    EXPECT_NE(behaviour, nullptr);
    EXPECT_TRUE(HasLog("(Read 0 bytes but expected 4 bytes)\nDid you #ifdef ONDRA_EDITOR"));
    Object* none = nullptr;
    file.LoadObject(3, 0, 0, true, nullptr, none);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(HasLog("Could not produce class with ID 48"));
    EXPECT_EQ(file.GetClassIDOfObject(5), 1011); // 1012 is read as 1011; long path ID 5
    Object* missing = nullptr;
    file.LoadObject(77, 0, 0, true, nullptr, missing);
    EXPECT_EQ(missing, nullptr);
}

// An object of the built-in resource file that ends before its class has read everything is
// refused with one message naming the file and the object, on the main and the loading thread;
// elsewhere the same object is kept as read. The whole object and a longer one still load.
TEST_F(SerializedFileTest, ShortBuiltinObjectsAreRefusedWithFileAndObjectNamed) {
    TestAsset asset;
    FillSampleAsset(asset);
    const std::vector<uint8_t> whole = AssetBytes(asset);
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 20);
    std::vector<uint8_t> longer = whole;
    longer.resize(longer.size() + 4);
    SerializedFileWriter writer;
    writer.AddObject(1, TestAsset::kClassID, whole);
    writer.AddObject(2, TestAsset::kClassID, cut);
    writer.AddObject(3, TestAsset::kClassID, {});
    writer.AddObject(4, TestAsset::kClassID, longer);
    const std::vector<uint8_t> bytes = writer.Build();
    struct Case {
        int32_t pathID;
        uint32_t options;
        int creationMode;
        bool kept;
    };
    const Case cases[] = {{1, 0x1000000, 0, true},  {2, 0x1000000, 0, false},
                          {2, 0x1000000, 1, false}, {3, 0x1000000, 0, false},
                          {4, 0x1000000, 0, true},  {2, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("path ID " + std::to_string(c.pathID) + " options " +
                     std::to_string(c.options) + " mode " + std::to_string(c.creationMode));
        log.clear();
        SerializedFile file;
        ASSERT_TRUE(OpenBytes(file, bytes, c.options));
        Object* object = nullptr;
        file.LoadObject(c.pathID, 0, c.creationMode, true, nullptr, object);
        EXPECT_EQ(object != nullptr, c.kept);
        const bool refused = c.options != 0 && !c.kept;
        EXPECT_EQ(CountLog("The built-in object with path ID " + std::to_string(c.pathID) +
                           " (class 'TestAsset', named '') in the file '" +
                           DataPath("file.assets") + "' is shorter than its class reads (" +
                           std::to_string(c.pathID == 2 ? cut.size() : 0) +
                           " bytes): it is not loaded."),
                  refused ? 1 : 0);
        // Only that message: the reader's own range message is left out for built-in files.
        if (refused) {
            EXPECT_EQ(log.size(), 1u);
        }
        EXPECT_EQ(CountLog("is corrupted! Remove it"), c.options == 0 && c.pathID == 2 ? 1 : 0);
        if (object != nullptr && c.pathID == 1) {
            EXPECT_EQ(static_cast<TestAsset*>(object)->m_Int, 0x12345678);
        }
        DestroySingleObject(object);
    }
}

TEST_F(SerializedFileTest, LongPathIDsKeepTheirLowBitsInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        WriterOptions options;
        options.longPathIDs = true;
        options.bigEndian = bigEndian;
        SerializedFileWriter writer(options);
        writer.AddObject(0x700000003LL, TestAsset::kClassID, {});
        SerializedFile file;
        ASSERT_TRUE(OpenBytes(file, writer.Build()));
        EXPECT_TRUE(file.HasLiveObject(3));
    }
}

TEST_F(SerializedFileTest, MarkingDestroyedChangesOnlyTheTable) {
    SerializedFile file;
    ASSERT_TRUE(OpenBytes(file, SampleFile(WriterOptions())));
    EXPECT_TRUE(file.MarkObjectDestroyed(1));
    EXPECT_FALSE(file.HasLiveObject(1));
    EXPECT_FALSE(file.MarkObjectDestroyed(9));
    EXPECT_FALSE(file.HasLiveObject(9));
    EXPECT_EQ(file.GetLastPathID(), 9);
    EXPECT_TRUE(file.IsDirty());
    std::vector<int32_t> loadable;
    file.CollectLoadablePathIDs(loadable);
    EXPECT_EQ(loadable, std::vector<int32_t>{7});
    Object* object = nullptr;
    file.LoadObject(1, 0, 0, true, nullptr, object);
    EXPECT_EQ(object, nullptr);
}

TEST_F(SerializedFileTest, TablesOutOfPathIDOrderAreCorrupt) {
    WriterLayout layout;
    std::vector<uint8_t> bytes = SampleFile(WriterOptions(), &layout);
    PutLittleEndian(bytes, layout.objectEntryPositions[1], 1); // path IDs 1, 1
    SerializedFile file;
    EXPECT_FALSE(OpenBytes(file, bytes));
    EXPECT_TRUE(HasLog("because it is corrupted"));
}
