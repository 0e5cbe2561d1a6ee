// The global settings managers: exact stream bytes of new objects, read/write round trips,
// value fix-ups and renames, consistency checks, preference choice, the resource catalogue
// and the level list of the build settings.
#include "PlayerTestSupport.h"
#include "TestClasses.h"

#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/ApplicationState.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/RenamedFieldRegistry.h"
#include "Persistence/SerializeUtility.h"
#include "Player/BuildSettings.h"
#include "Player/BuiltinResourceManager.h"
#include "Player/PlayerModule.h"
#include "Player/PlayerSettings.h"
#include "Player/QualitySettings.h"
#include "Player/ResourceManager.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/ResourceImage.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/TextureServices.h"
#include "Utilities/EngineServices.h"
#include "seams/ServiceSlot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Little-endian stream bytes written by hand.
class Bytes {
public:
    // The shift works on the unsigned form, so negative numbers come out as two's-complement
    // bytes: 768 gives 00 03 00 00 and -1 gives FF FF FF FF. Each writer returns the object
    // itself, so a whole stream can be written as one chain in field order.
    Bytes& Int(int32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern rather than converting the value: 1.0f is written as the integer
    // 0x3F800000, that is 00 00 80 3F.
    Bytes& Float(float value) {
        int32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    // One byte with no padding. A run of flags therefore has to be closed with Align() before the
    // next four-byte value.
    Bytes& Bool(bool value) {
        data.push_back(value ? 1 : 0);
        return *this;
    }
    Bytes& Bools(std::initializer_list<int> values) {
        for (int value : values)
            Bool(value != 0);
        return *this;
    }
    // Pads with zeros to a multiple of four counted from the start of this buffer, so the result
    // matches a stream only when the buffer begins at an aligned stream position. A length that is
    // already a multiple of four gains nothing.
    Bytes& Align() {
        while (data.size() % 4 != 0)
            data.push_back(0);
        return *this;
    }
    // The length counts the characters alone, without a terminator or the padding: "1.6.0" becomes
    // 4 + 5 + 3 = 12 bytes, and an empty string is just four zero bytes.
    Bytes& String(const std::string& text) {
        Int(static_cast<int32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return Align();
    }
    std::vector<uint8_t> data;
};

// The cast is unchecked and relies on T::kClassID creating a T. The caller owns the result and has
// to delete it; tests that need an instance ID read it back from the object.
template <class T> T* Make() {
    return static_cast<T*>(
        CreateObjectFromClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Takes a non-const object because a write pass may also change it: the value fix-ups of some
// settings run while writing as well as while reading.
std::vector<uint8_t> Write(Object& object) {
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(object, bytes, 0);
    return bytes;
}

// Members are built from top to bottom and destroyed in reverse. The recording modules therefore
// exist before the world and outlive it, and the log captures what is logged once the world is up.
class SettingsTest : public ::testing::Test {
protected:
    RecordingModules modules;
    EngineWorld world{PlayerWorldOptions()};
    EngineLogCapture log;
};

TEST_F(SettingsTest, BuildSettingsDefaultBytesAndRoundTrip) {
    BuildSettings* build = Make<BuildSettings>();
    Bytes expected;
    // The fifteen flags take 15 bytes and Align() adds one, so the text that follows starts at
    // offset 20.
    expected.Int(0).Bools({0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0}).Align();
    // The last zero is the count of the empty class hash list. It is the final field of the
    // stream, which the resource image test relies on when it cuts off four bytes.
    expected.String("1.6.0").String("").Int(0);
    EXPECT_EQ(Write(*build), expected.data);

    // Every value set here differs from its default, so a field that the read skips or shifts
    // changes the second write.
    build->levels = {"Assets/Scenes/Menu.scene", "Assets/Scenes/Game.scene"};
    build->reservedFlags[3] = true;
    build->reservedText = "kept";
    build->runtimeClassHashes = {{1, 11u}, {114, 0xdeadbeefu}};
    const std::vector<uint8_t> bytes = Write(*build);
    BuildSettings* read = Make<BuildSettings>();
    ReadObjectFromBytes(*read, bytes, 0);
    // Comparing the bytes of a second write covers all transferred fields at once, but it would
    // miss a field that neither pass handles. The two checks on the reserved fields below close
    // that gap for them.
    EXPECT_EQ(Write(*read), bytes);
    EXPECT_TRUE(read->reservedFlags[3]);
    EXPECT_EQ(read->reservedText, "kept");
    DeleteObjectInternal(build);
    DeleteObjectInternal(read);
}

// In a file with a plain resource image, the class hashes are the pair count and the offset of
// the pairs in the image; an offset outside the image leaves no hashes and the image is
// released. A file whose group has no plain image keeps the pairs in the stream.
TEST_F(SettingsTest, BuildSettingsClassHashesFromAResourceImage) {
    // The process ID in the name keeps test processes that run at the same time from overwriting
    // each other's image.
    const std::string imagePath =
        ::testing::TempDir() + "build-settings-" + std::to_string(::getpid()) + ".res";
    Bytes image;
    // The leading -1 is filler, so that no valid pair starts at offset 0. The pairs sit at offsets
    // 4 and 12, and the image ends at byte 20.
    image.Int(-1).Int(1).Int(11).Int(114).Int(static_cast<int32_t>(0xdeadbeefu));
    {
        // The inner block closes the stream, so the bytes are in the file before a ResourceImage
        // is made for the path.
        std::ofstream out(imagePath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data.data()),
                  static_cast<std::streamsize>(image.data.size()));
    }
    ResourceImageGroup group;
    group.images[kResourceImagePlain] = std::make_shared<ResourceImage>(imagePath, false);
    struct Case {
        int32_t count;
        int32_t offset;
        std::vector<BuildSettings::ClassHash> want;
    };
    // A pair takes eight bytes. Two pairs at offset 4 end exactly at byte 20, and one pair at
    // offset 12 is the second alone. Two pairs at offset 16 would need bytes up to 32, past the
    // end, so none are taken, not even a partial list. A count of zero gives an empty list.
    const Case cases[] = {{2, 4, {{1, 11u}, {114, 0xdeadbeefu}}},
                          {1, 12, {{114, 0xdeadbeefu}}},
                          {2, 16, {}},
                          {0, 0, {}}};
    for (const Case& c : cases) {
        BuildSettings* source = Make<BuildSettings>();
        // A level is set so that the check further down can show that fields ahead of the hashes
        // are read from the stream as usual, whatever the image holds.
        source->levels = {"Assets/Scenes/Menu.scene"};
        std::vector<uint8_t> bytes = Write(*source);
        bytes.resize(bytes.size() - 4); // the stream's own (empty) pair list
        Bytes tail;
        // Count and offset take the place of the inline list. This works because the source has no
        // hashes, so its list is nothing but the four-byte count just removed.
        tail.Int(c.count).Int(c.offset);
        bytes.insert(bytes.end(), tail.data.begin(), tail.data.end());
        BuildSettings* read = Make<BuildSettings>();
        // A stale entry is planted first. Without it the two cases that expect no hashes would
        // pass even if the read left the list untouched.
        read->runtimeClassHashes = {{7, 7u}};
        MemoryCacheReader memory(bytes);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(memory, 0, bytes.size());
        // The group has to be attached before the transfer, because the form of the hash list is
        // decided while the object is being read.
        transfer.GetCachedReader().SetResourceImageGroup(&group);
        read->TransferRead(transfer);
        // The image must be released in the failing case too. The end position must equal the
        // stream length, which shows that the two integers were consumed and nothing after them
        // was expected.
        EXPECT_FALSE(transfer.GetCachedReader().HasActiveResourceImage()) << c.offset;
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size()) << c.offset;
        EXPECT_EQ(read->levels, source->levels);
        // A fatal check, since the loop below indexes both lists by the wanted size.
        ASSERT_EQ(read->runtimeClassHashes.size(), c.want.size()) << c.offset;
        for (size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_EQ(read->runtimeClassHashes[i].first, c.want[i].first);
            EXPECT_EQ(read->runtimeClassHashes[i].second, c.want[i].second);
        }
        DeleteObjectInternal(source);
        DeleteObjectInternal(read);
    }
    ResourceImageGroup streamedOnly;
    // Only the streamed slot is filled and the plain one stays null, so the same reader has to
    // fall back to the inline form: a count of 1, then 5 and 55.
    streamedOnly.images[kResourceImageStreamed] = std::make_shared<ResourceImage>(imagePath, true);
    BuildSettings* source = Make<BuildSettings>();
    source->runtimeClassHashes = {{5, 55u}};
    const std::vector<uint8_t> bytes = Write(*source);
    BuildSettings* read = Make<BuildSettings>();
    MemoryCacheReader memory(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(memory, 0, bytes.size());
    transfer.GetCachedReader().SetResourceImageGroup(&streamedOnly);
    read->TransferRead(transfer);
    ASSERT_EQ(read->runtimeClassHashes.size(), 1u);
    EXPECT_EQ(read->runtimeClassHashes[0].second, 55u);
    DeleteObjectInternal(source);
    DeleteObjectInternal(read);
    std::remove(imagePath.c_str());
}

TEST_F(SettingsTest, BuildSettingsLevelNamesAndPaths) {
    // With no levels listed there is still one level: index 0 keeps the path "mainData" and its
    // name is empty.
    BuildSettings* empty = Make<BuildSettings>();
    empty->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(empty->GetLevelCount(), 1);
    EXPECT_EQ(empty->GetLevelPath(0), "mainData");
    EXPECT_EQ(empty->GetLevelName(0), "");

    BuildSettings* build = Make<BuildSettings>();
    // The fourth entry has a dot in a folder name and none in the file name. Cutting at the last
    // dot of the whole path would leave "Assets/dotted", so the extension may be looked for only
    // after the last slash. The fifth entry makes 5 the first index out of range.
    build->levels = {"Assets/Scenes/Menu.scene", "Assets/Scenes/Game.scene", "NoExtension",
                     "Assets/dotted.folder/Level", "Assets/Four.scene"};
    // The pairs are deliberately not in class order; both lookups further down must still find
    // their hash.
    build->runtimeClassHashes = {{114, 7u}, {1, 3u}};
    build->AwakeFromLoad(kDefaultAwakeFromLoad);
    struct Case {
        int index;
        const char* path;
        const char* name;
    };
    // Index 0 maps to "mainData" and a later index i to "level" followed by i - 1, so index 3
    // gives "level2". The name comes from the listed path instead. Out-of-range indices on either
    // side give empty strings.
    const Case cases[] = {
        {0, "mainData", "Menu"}, {1, "level0", "Game"}, {2, "level1", "NoExtension"},
        {3, "level2", "Level"},  {-1, "", ""},          {5, "", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(build->GetLevelPath(c.index), c.path) << c.index;
        EXPECT_EQ(build->GetLevelName(c.index), c.name) << c.index;
    }
    // The name is matched without regard to case and without folder or extension. An unknown name
    // gives -1, which cannot be mistaken for level 0.
    EXPECT_EQ(build->GetLevelIndexByName("game"), 1);
    EXPECT_EQ(build->GetLevelIndexByName("GAME"), 1);
    EXPECT_EQ(build->GetLevelIndexByName("Missing"), -1);
    EXPECT_EQ(build->GetRuntimeClassHash(114), 7u);
    EXPECT_EQ(build->GetRuntimeClassHash(1), 3u);
    // A class without a recorded hash reads as 0, so a caller cannot tell it apart from a class
    // whose hash is 0.
    EXPECT_EQ(build->GetRuntimeClassHash(2), 0u);
    DeleteObjectInternal(empty);
    DeleteObjectInternal(build);
}

TEST_F(SettingsTest, PlayerSettingsDefaultBytes) {
    PlayerSettings* settings = Make<PlayerSettings>();
    Bytes e;
    e.Bool(false).Align();
    // These six integers begin at offset 4, after the padded flag. The -1 is therefore at offset
    // 16 and the 0 after it at offset 20, the two positions that the fix-up test overwrites.
    e.Int(4).Int(2).Int(1).Int(-1).Int(0).Int(60);
    e.String("").String("");
    e.Int(0).Int(0);           // defaultCursor
    e.Float(0.0f).Float(0.0f); // cursorHotspot
    e.Int(1024).Int(768).Int(960).Int(600).Int(1).Int(1).Int(0);
    // Four flags fill a word exactly, so Align() adds nothing here; it marks where the stream
    // aligns should the run of flags change.
    e.Bools({1, 0, 1, 0}).Align();
    e.Int(-1).Int(-1).Int(1);
    e.Bools({1, 1, 1, 1, 1, 1, 1}).Align();
    // Nineteen flags and one byte of padding. A flag added to this run would take the padding byte
    // and leave the length as it is, so only the byte values would reveal it.
    e.Bools({1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Align();
    e.Int(2).Int(1).Bool(false).Align();
    e.Int(0).Bools({0, 0}).Align();
    e.Int(0).Bools({1, 1, 1, 1, 1}).Align();
    // Twenty-three characters and one byte of padding after the length, 28 bytes in all.
    e.String("com.Company.ProductName");
    e.Bools({0, 0}).Align();
    EXPECT_EQ(Write(*settings), e.data);

    // The cursor is described as a texture reference, its hotspot as a two-float vector.
    TypeTree tree;
    // The bytes alone cannot show what the cursor fields are, since two integers and two floats
    // look the same under any type name. The type tree is checked for that reason.
    TypeTreeBuilder builder(0, tree, settings, sizeof(PlayerSettings));
    settings->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 3);
    std::vector<std::pair<std::string, std::string>> fields;
    for (const TypeTree& child : tree.m_Children)
        if (child.m_Name == "defaultCursor" || child.m_Name == "cursorHotspot")
            fields.emplace_back(child.m_Name, child.m_Type);
    EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{
                          {"defaultCursor", "PPtr<Texture2D>"}, {"cursorHotspot", "Vector2f"}}));
    DeleteObjectInternal(settings);
}

TEST_F(SettingsTest, PlayerSettingsFixUpsAndConsistency) {
    struct Case {
        int iosGraphics, resolution, renderingPath, colorSpace;
        int wantIOS, wantResolution, wantPath, wantColor;
    };
    // Graphics value 9000 becomes 4, while 3 and -1 stay. Resolution 1 becomes 6, 2 becomes 0, and
    // 5 stays. The rendering path is limited to 0..2, so 7 gives 2 and -3 gives 0; the colour
    // space is limited to 0..1, so 2 gives 1 and -1 gives 0.
    const Case cases[] = {
        {9000, 1, 7, 2, 4, 6, 2, 1},
        {3, 2, -3, -1, 3, 0, 0, 0},
        {-1, 5, 1, 1, -1, 5, 1, 1},
    };
    for (const Case& c : cases) {
        PlayerSettings* source = Make<PlayerSettings>();
        source->targetIOSGraphics = c.iosGraphics;
        source->targetResolution = c.resolution;
        source->m_RenderingPath = c.renderingPath;
        source->m_ActiveColorSpace = c.colorSpace;
        // The fix-ups run in every pass, so the written bytes already carry them; the read
        // of hand-made bytes is what loading old data does.
        std::vector<uint8_t> bytes = Write(*source);
        // Offset 16 is the padded flag (4 bytes) plus three integers (12), and offset 20 is the
        // integer after it. A field inserted ahead of them moves both offsets. The other two
        // values of the case need no patch, as they go through the source object.
        std::memcpy(bytes.data() + 16, &c.iosGraphics, 4);
        std::memcpy(bytes.data() + 20, &c.resolution, 4);
        PlayerSettings* read = Make<PlayerSettings>();
        ReadObjectFromBytes(*read, bytes, 0);
        // Run after the read so that the expectations cover the combined result of the stream
        // fix-ups and the consistency check.
        read->CheckConsistency();
        EXPECT_EQ(read->targetIOSGraphics, c.wantIOS);
        EXPECT_EQ(read->targetResolution, c.wantResolution);
        EXPECT_EQ(read->m_RenderingPath, c.wantPath);
        EXPECT_EQ(read->m_ActiveColorSpace, c.wantColor);
        DeleteObjectInternal(source);
        DeleteObjectInternal(read);
    }
}

TEST_F(SettingsTest, PlayerSettingsRenamesAutorotationAndColorSpace) {
    // The registry is asked by class and current field name and answers with the set of older
    // names. The null check is fatal because the set is used right after it.
    const RenamedFieldRegistry::OldNames* width =
        GetRenamedFieldRegistry()->Find("PlayerSettings", "defaultScreenWidthWeb");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->count("defaultWebScreenWidth"), 1u);
    ASSERT_NE(GetRenamedFieldRegistry()->Find("PlayerSettings", "defaultScreenHeightWeb"), nullptr);

    EXPECT_EQ(GetActiveColorSpace(), -1); // not loaded
    PlayerSettings* settings = Make<PlayerSettings>();
    SetManagerInContext(kPlayerSettings, settings);
    // The stored colour space is a wish: 1 is reported only while the graphics side has sRGB read
    // and write, otherwise the answer is 0. The stored field itself is not changed by that, so
    // switching support back on gives 1 again.
    settings->m_ActiveColorSpace = 1;
    modules.SetSRGBReadWrite(false);
    EXPECT_EQ(GetActiveColorSpace(), 0);
    modules.SetSRGBReadWrite(true);
    EXPECT_EQ(GetActiveColorSpace(), 1);
    // Textures read the same answer through their own slot.
    EXPECT_EQ(TextureColorSpaceSourceSlot().Get().GetActiveColorSpace(), 1);
    modules.SetSRGBReadWrite(false);
    EXPECT_EQ(TextureColorSpaceSourceSlot().Get().GetActiveColorSpace(), 0);
    modules.SetSRGBReadWrite(true);

    // Landscape left is index 3, the last valid one. Index 4 is refused with false and one log
    // line, and the count of one also shows that the two valid queries logged nothing.
    settings->allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(3));
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_EQ(log.Count("orientation out of range"), 1);

    // A cursor reference that resolves to nothing leaves the cursor alone.
    settings->defaultCursor.instanceID = 123456;
    settings->AwakeFromLoad(static_cast<AwakeFromLoadMode>(2));
    EXPECT_TRUE(modules.CallsStartingWith("screen.SetDefaultCursor").empty());
    // The manager is taken out of the context before it is deleted; otherwise the context would
    // keep a pointer to a destroyed object.
    SetManagerInContext(kPlayerSettings, nullptr);
    DeleteObjectInternal(settings);
}

TEST_F(SettingsTest, DefaultCursorIsHandedOnOnlyForATexture) {
    PlayerSettings* settings = Make<PlayerSettings>();
    // This reference does resolve, to a live object of the wrong class. A null check alone would
    // let it through, so the class has to be tested as well.
    Object* notATexture =
        CreateObjectFromClassID(ClassID_GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    settings->defaultCursor.instanceID = notATexture->GetInstanceID();
    settings->ApplyDefaultCursor();
    EXPECT_TRUE(modules.CallsStartingWith("screen.SetDefaultCursor").empty());

    // The positive half: the same call with a texture reaches the screen module exactly once,
    // which shows that the empty result above came from the class and not from a call that does
    // nothing.
    TestTexture* texture = Make<TestTexture>();
    settings->defaultCursor.instanceID = texture->GetInstanceID();
    settings->ApplyDefaultCursor();
    EXPECT_EQ(modules.CallsStartingWith("screen.SetDefaultCursor").size(), 1u);
    DeleteObjectInternal(texture);
    DeleteObjectInternal(notATexture);
    DeleteObjectInternal(settings);
}

TEST_F(SettingsTest, QualitySettingsDefaultsAndConsistency) {
    QualitySettings* quality = Make<QualitySettings>();
    EXPECT_EQ(quality->m_CurrentQuality, 0);
    quality->CheckConsistency(); // empty list: one level equal to "Good", current 0
    ASSERT_EQ(quality->m_QualitySettings.size(), 1u);
    EXPECT_EQ(quality->m_QualitySettings[0], QualitySettings::GetDefaultLevel(3));
    EXPECT_EQ(quality->m_CurrentQuality, 0);

    struct Case {
        int antiAliasing, wantAA, cascades, wantCascades, weights, wantWeights;
        float lodBias, wantLod, distance, wantDistance;
    };
    // Values are rounded down to a supported step. Anti-aliasing knows 0, 2, 4 and 8, so 3 gives
    // 2, 5 gives 4, 16 gives 8 and 1 gives 0. Cascades know 1, 2 and 4, so 3 gives 2 and 0 is
    // raised to 1. Blend weights go from 3 to 2 and from 9 to 4. Negative LOD bias and shadow
    // distance become 0.
    const Case cases[] = {
        {3, 2, 3, 2, 3, 2, -0.5f, 0.0f, -10.0f, 0.0f},
        {5, 4, 0, 1, 9, 4, 0.0f, 0.0f, 5.0f, 5.0f},
        {16, 8, 4, 4, 1, 1, 0.7f, 0.7f, 0.0f, 0.0f},
        {1, 0, 2, 2, 2, 2, 1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // The reference into the list stays valid across the consistency check because the list
        // already holds a level, so nothing is added to it.
        QualitySetting& level = quality->m_QualitySettings[0];
        level.antiAliasing = c.antiAliasing;
        level.shadowCascades = c.cascades;
        level.blendWeights = c.weights;
        level.lodBias = c.lodBias;
        level.shadowDistance = c.distance;
        quality->CheckConsistency();
        EXPECT_EQ(level.antiAliasing, c.wantAA);
        EXPECT_EQ(level.shadowCascades, c.wantCascades);
        EXPECT_EQ(level.blendWeights, c.wantWeights);
        EXPECT_EQ(level.lodBias, c.wantLod);
        EXPECT_EQ(level.shadowDistance, c.wantDistance);
    }
    DeleteObjectInternal(quality);
}

TEST_F(SettingsTest, QualityLevelChosenFromThePreference) {
    MemoryPreferences preferences;
    // Puts the in-memory store in the preference slot for the length of this test. The store is
    // declared first, so it is still alive when the slot is restored.
    ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), preferences);
    struct Case {
        const char* what;
        MemoryPreferences::Value stored;
        bool present;
        int storedCurrent;
        int want;
    };
    // With three levels the result is limited to 0..2: a preference of 9 gives 2 and -1 gives 0.
    // Without an integer preference the index stored in the settings is used under the same limit,
    // so 1 stays 1 and 7 becomes 2.
    const Case cases[] = {
        {"9 of three levels", int32_t(9), true, 1, 2},
        {"negative", int32_t(-1), true, 1, 0},
        {"absent", int32_t(0), false, 1, 1},
        {"absent, stored too high", int32_t(0), false, 7, 2},
        {"a float reads as absent", 2.0f, true, 1, 1},
        {"a string reads as absent", std::string("2"), true, 0, 0},
    };
    for (const Case& c : cases) {
        // The store is shared by all cases, so it is emptied first; otherwise an "absent" case
        // would see the value of the case before it.
        preferences.values.clear();
        if (c.present)
            preferences.values["OndraGraphicsQuality"] = c.stored;
        QualitySettings* quality = Make<QualitySettings>();
        quality->m_QualitySettings = {QualitySettings::GetDefaultLevel(0),
                                      QualitySettings::GetDefaultLevel(1),
                                      QualitySettings::GetDefaultLevel(4)};
        quality->m_CurrentQuality = c.storedCurrent;
        quality->AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(quality->m_CurrentQuality, c.want) << c.what;
        DeleteObjectInternal(quality);
    }
    // An empty list read from data gets the consistency check's level before the choice.
    QualitySettings* empty = Make<QualitySettings>();
    // The store still holds the string "2" from the last case, which counts as absent. The stored
    // index 5 is therefore used and limited to the single level, giving 0. The module values
    // checked below show that waking up also applies the chosen level.
    empty->m_CurrentQuality = 5;
    empty->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(empty->m_QualitySettings.size(), 1u);
    EXPECT_EQ(empty->m_CurrentQuality, 0);
    EXPECT_EQ(modules.anisotropic, 1);  // "Good"
    EXPECT_EQ(modules.textureLimit, 0); // "Good"
    DeleteObjectInternal(empty);
}

TEST_F(SettingsTest, QualityApplyAndTextureLimit) {
    QualitySettings* quality = Make<QualitySettings>();
    quality->Reset();
    EXPECT_EQ(quality->m_QualitySettings.size(), 6u);
    EXPECT_EQ(quality->m_CurrentQuality, 3);
    // The current level asks for 1 and the stripped floor is 3; the larger of the two is in
    // effect.
    quality->m_QualitySettings[3].maximumLODLevel = 1;
    quality->m_StrippedMaximumLODLevel = 3;
    // The player always plays: the stripped floor applies.
    EXPECT_EQ(quality->GetEffectiveMaximumLODLevel(), 3);
    quality->ApplySettings();
    EXPECT_EQ(modules.lodBias, 1.0f);
    EXPECT_EQ(modules.maximumLOD, 3);
    // The limit is capped, so 12 becomes 10. It is stored in the current level and passed on to
    // the texture module in the same call.
    quality->SetMasterTextureLimit(12);
    EXPECT_EQ(quality->GetCurrent().textureQuality, 10);
    EXPECT_EQ(modules.textureLimit, 10);
    // A marker value that the setter would not produce: if it is still there after the next call,
    // the module was not touched.
    modules.textureLimit = -1;
    quality->SetMasterTextureLimit(10); // unchanged: nothing applied
    EXPECT_EQ(modules.textureLimit, -1);

    const std::vector<uint8_t> bytes = Write(*quality);
    QualitySettings* read = Make<QualitySettings>();
    ReadObjectFromBytes(*read, bytes, 0);
    // The levels are compared as values first, then the whole object through its bytes, which also
    // covers the current index and the stripped level.
    EXPECT_EQ(read->m_QualitySettings, quality->m_QualitySettings);
    EXPECT_EQ(Write(*read), bytes);
    DeleteObjectInternal(quality);
    DeleteObjectInternal(read);
}

TEST_F(SettingsTest, QualityStreamAndTypeTree) {
    QualitySettings* quality = Make<QualitySettings>();
    // The list has a single level, so "Good", which is index 3 in the full set, is index 0 here
    // and matches the default current index.
    quality->m_QualitySettings = {QualitySettings::GetDefaultLevel(3)};
    quality->m_StrippedMaximumLODLevel = 2;
    Bytes expected;
    expected.Int(0).Int(1).String("Good");
    // From pixelLightCount to antiAliasing in the order of the name list further down: the 40.0 is
    // shadowDistance, and the 0, 1, 0 at the end are textureQuality, anisotropicTextures and
    // antiAliasing.
    expected.Int(2).Int(2).Int(1).Int(1).Int(2).Float(40.0f).Int(2).Int(0).Int(1).Int(0);
    expected.Bools({0, 1}).Align(); // softParticles, softVegetation
    expected.Int(1).Float(1.0f).Int(0).Int(256).Align();
    expected.Int(2); // m_StrippedMaximumLODLevel
    EXPECT_EQ(Write(*quality), expected.data);

    TypeTree tree;
    TypeTreeBuilder builder(0, tree, quality, sizeof(QualitySettings));
    quality->TransferTypeTree(builder);
    EXPECT_EQ(tree.m_Version, 5);
    std::vector<std::pair<std::string, uint32_t>> top;
    // The mask keeps just the two flag bits under test, so other bits in the metadata do not
    // affect the comparison.
    for (const TypeTree& child : tree.m_Children)
        top.emplace_back(child.m_Name, child.m_MetaFlag & 0x801u);
    EXPECT_EQ(top,
              (std::vector<std::pair<std::string, uint32_t>>{{"m_CurrentQuality", 0x800u},
                                                             {"m_QualitySettings", 0x800u},
                                                             {"m_StrippedMaximumLODLevel", 0u}}));
    const TypeTree* record = nullptr;
    // The record lies below the array nodes of its field, so it is searched by type with an
    // explicit stack rather than by a fixed depth. The stored pointers stay valid because the tree
    // is not changed during the walk.
    std::vector<const TypeTree*> open{&tree};
    while (!open.empty() && record == nullptr) {
        const TypeTree* node = open.back();
        open.pop_back();
        if (node->m_Type == "QualitySetting")
            record = node;
        for (const TypeTree& child : node->m_Children)
            open.push_back(&child);
    }
    ASSERT_NE(record, nullptr);
    // The record carries its own version, 2, independent of the 5 of the settings object that
    // holds it.
    EXPECT_EQ(record->m_Version, 2);
    std::vector<std::string> names;
    for (const TypeTree& child : record->m_Children) {
        names.push_back(child.m_Name);
        // Only softVegetation carries both bits; the other fields carry just 0x800.
        EXPECT_EQ(child.m_MetaFlag & 0x801u, child.m_Name == "softVegetation" ? 0x801u : 0x800u)
            << child.m_Name;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection",
                  "shadowCascades", "shadowDistance", "blendWeights", "textureQuality",
                  "anisotropicTextures", "antiAliasing", "softParticles", "softVegetation",
                  "vSyncCount", "lodBias", "maximumLODLevel", "particleRaycastBudget"}));
    DeleteObjectInternal(quality);
}

TEST_F(SettingsTest, ResourcePathsAndDependencies) {
    ResourceManager* resources = Make<ResourceManager>();
    EXPECT_TRUE(resources->IsContainerLike()); // it lists assets by path
    // The container allows equal keys: two assets under one path are both kept, and a lookup
    // returns both in the order they were added.
    resources->m_Container.emplace("ui/icon", ObjectReference{11});
    resources->m_Container.emplace("ui/icon", ObjectReference{12});
    resources->m_Container.emplace("Upper/Case", ObjectReference{13});
    const std::vector<uint8_t> bytes = Write(*resources);
    ResourceManager* read = Make<ResourceManager>();
    ReadObjectFromBytes(*read, bytes, 0);
    auto ids = [&](const std::string& path) {
        std::vector<int32_t> out;
        auto range = read->GetPathRange(path);
        for (auto it = range.first; it != range.second; ++it)
            out.push_back(it->second.instanceID);
        return out;
    };
    // The asked path is lowered before the search, but stored keys are taken as they are.
    // "UI/Icon" therefore finds "ui/icon", while the key "Upper/Case" cannot be reached even by
    // its own spelling. Extensions, leading or doubled slashes and backslashes are not normalised.
    EXPECT_EQ(ids("UI/Icon"), (std::vector<int32_t>{11, 12}));
    EXPECT_TRUE(ids("Upper/Case").empty()); // stored with an upper-case letter
    EXPECT_TRUE(ids("ui/icon.png").empty());
    EXPECT_TRUE(ids("/ui/icon").empty());
    EXPECT_TRUE(ids("ui//icon").empty());
    EXPECT_TRUE(ids("ui\\icon").empty());

    // A <-> B cycle: each preloaded once, and the walk ends.
    read->m_DependentAssets = {{ObjectReference{20}, {ObjectReference{21}}},
                               {ObjectReference{21}, {ObjectReference{20}}}};
    // Here the check is that the call returns at all: a walk that did not remember visited IDs
    // would go back and forth between 20 and 21.
    read->PreloadDependencies(20);
    DeleteObjectInternal(resources);
    DeleteObjectInternal(read);
}

// The catalogue's stream: the pairs in key order (byte-wise, the shorter key first; equal keys
// in their order in the data), each key padded to 4 bytes before its reference; then the
// dependency records, which reading sorts by their object's instance ID.
TEST_F(SettingsTest, ResourceCatalogueStreamTypeTreeAndDependencyOrder) {
    ResourceManager* resources = Make<ResourceManager>();
    resources->m_Container.emplace("ui/b", ObjectReference{5});
    resources->m_Container.emplace("ui", ObjectReference{6});
    resources->m_Container.emplace("ui/a", ObjectReference{7});
    resources->m_Container.emplace("ui/a", ObjectReference{8});
    resources->m_DependentAssets = {{ObjectReference{9}, {ObjectReference{5}, ObjectReference{6}}}};
    // In memory a reference is written as (instance ID, 0).
    Bytes expected;
    // Keys were added out of order but are written sorted. "ui" comes before "ui/a" because it is
    // a prefix of it, and the two "ui/a" entries keep their order, 7 before 8.
    expected.Int(4).String("ui").Int(6).Int(0).String("ui/a").Int(7).Int(0);
    expected.String("ui/a").Int(8).Int(0).String("ui/b").Int(5).Int(0);
    // One record: object 9, then a count of two dependencies, 5 and 6. These keep the order of the
    // list and are not sorted.
    expected.Int(1).Int(9).Int(0).Int(2).Int(5).Int(0).Int(6).Int(0);
    EXPECT_EQ(Write(*resources), expected.data);

    // Read: equal keys stay in their order in the data whatever comes between them, and the
    // records come back by their object's instance ID.
    Bytes data;
    data.Int(3).String("b").Int(1).Int(0).String("a").Int(2).Int(0).String("b").Int(3).Int(0);
    // Three records: object 30 without dependencies, object 4 depending on 30, and object 10
    // without any. They are deliberately not in ID order, so the sorting on read becomes visible.
    data.Int(3).Int(30).Int(0).Int(0).Int(4).Int(0).Int(1).Int(30).Int(0).Int(10).Int(0).Int(0);
    ResourceManager* read = Make<ResourceManager>();
    read->m_Container.emplace("stale", ObjectReference{99}); // reading starts from an empty map
    ReadObjectFromBytes(*read, data.data, 0);
    std::vector<std::pair<std::string, int32_t>> entries;
    for (const auto& [key, reference] : read->m_Container)
        entries.emplace_back(key, reference.instanceID);
    EXPECT_EQ(entries,
              (std::vector<std::pair<std::string, int32_t>>{{"a", 2}, {"b", 1}, {"b", 3}}));
    std::vector<int32_t> owners;
    for (const ResourceManagerDependency& record : read->m_DependentAssets)
        owners.push_back(record.m_Object.instanceID);
    EXPECT_EQ(owners, (std::vector<int32_t>{4, 10, 30}));
    // Object 4 must still own the dependency on 30 after sorting, which shows that whole records
    // were moved and not just their object references.
    ASSERT_EQ(read->m_DependentAssets[0].m_Dependencies.size(), 1u);
    EXPECT_EQ(read->m_DependentAssets[0].m_Dependencies[0].instanceID, 30);

    // The type tree: a map of pairs of a string and a reference, then the records.
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, resources, sizeof(ResourceManager));
    resources->TransferTypeTree(builder);
    auto types = [](const TypeTree& node) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const TypeTree& child : node.m_Children)
            out.emplace_back(child.m_Name, child.m_Type);
        return out;
    };
    using Named = std::vector<std::pair<std::string, std::string>>;
    // The element of an array field: its "Array" node's "data" child.
    auto element = [](const TypeTree& node, const std::string& field) -> const TypeTree& {
        // Goes down exactly three levels: the named field, its array node, then the child called
        // "data". The array's other children are skipped by name.
        for (const TypeTree& child : node.m_Children)
            if (child.m_Name == field)
                for (const TypeTree& array : child.m_Children)
                    for (const TypeTree& data : array.m_Children)
                        if (data.m_Name == "data")
                            return data;
        // The function returns a reference, so a failed search needs an object that outlives the
        // call. The empty tree then fails the type comparisons below instead of crashing the test.
        static const TypeTree none;
        return none;
    };
    ASSERT_EQ(types(tree), (Named{{"m_Container", "map"}, {"m_DependentAssets", "vector"}}));
    const TypeTree& pair = element(tree, "m_Container");
    EXPECT_EQ(pair.m_Type, "pair");
    EXPECT_EQ(types(pair), (Named{{"first", "string"}, {"second", "PPtr<Object>"}}));
    const TypeTree& record = element(tree, "m_DependentAssets");
    EXPECT_EQ(record.m_Type, "ResourceManager_Dependency");
    EXPECT_EQ(types(record), (Named{{"m_Object", "PPtr<Object>"}, {"m_Dependencies", "vector"}}));
    DeleteObjectInternal(resources);
    DeleteObjectInternal(read);
}

// A store that keeps only strings (the interface's first two operations).
class StringOnlyStore : public PlayerPrefsStrings {
public:
    // Answers for a single key, so the test can tell a reply of the store from a default. The
    // operations not overridden here keep the behaviour of the interface.
    std::string GetString(const std::string& key, const std::string& defaultValue) override {
        return key == "name" ? "value" : defaultValue;
    }
    void SetString(const std::string&, const std::string&) override {}
};

TEST_F(SettingsTest, TypedPreferencesKeepTheirKinds) {
    MemoryPreferences memory;
    {
        // The inner block ends this installation before the second store is put in the same slot.
        ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), memory);
        SetIntPreference("count", 7);
        SetFloatPreference("volume", 0.5f);
        SetBoolPreference("sound", true);
        EXPECT_EQ(GetIntPreference("count", -1), 7);
        EXPECT_EQ(GetFloatPreference("volume", -1.0f), 0.5f);
        // A value is found only under the kind it was stored as. The number is not converted in
        // either direction; the caller's default comes back instead.
        EXPECT_EQ(GetIntPreference("volume", -1), -1); // a float is no integer
        EXPECT_EQ(GetFloatPreference("count", -1.0f), -1.0f);
        EXPECT_TRUE(GetBoolPreference("sound", false));
        EXPECT_TRUE(HasPreference("count"));
        EXPECT_FALSE(HasPreference("missing"));
        EXPECT_TRUE(SyncPreferences());
        // Shows that the sync request reached the store, exactly once.
        EXPECT_EQ(memory.syncCount, 1);
    }
    StringOnlyStore strings;
    ScopedServiceInstall<PlayerPrefsStrings> installed(PlayerPrefsStringsSlot(), strings);
    EXPECT_EQ(PlayerPrefsStringsSlot().Get().GetString("name", ""), "value");
    // The key exists as a string, yet the integer query gives its default: typed access does not
    // fall back to parsing text. HasPreference likewise reports false, while a sync with nothing
    // to do still counts as success.
    EXPECT_EQ(GetIntPreference("name", 3), 3);
    EXPECT_FALSE(HasPreference("name"));
    EXPECT_TRUE(SyncPreferences());
    SetIntPreference("dropped", 1); // dropped without an error
}

class ArgumentRecorder : public NullScriptingBridge {
public:
    // Records the message and returns normally instead of leaving the call. The code that raised
    // it therefore goes on and has to produce its own null result.
    void RaiseArgumentException(const char* message) override { raised.push_back(message); }
    // Every script class, null included, maps to the font class, so the test can pass a null
    // class.
    int GetEngineClassIDForScriptClass(ScriptingClassPtr) override { return 128; }
    std::vector<std::string> raised;
};

TEST_F(SettingsTest, BuiltinResourcesBeforeRegistrationAndTheScriptEntry) {
    BuiltinResourceManager& builtin = GetBuiltinResourceManager();
    // The name and class are a listed pair, so the null comes from the missing registration alone.
    EXPECT_EQ(builtin.GetResource(128, "Arial.ttf"), nullptr); // not registered yet
    builtin.RegisterBuiltinResources();
    // Pins the size of the built-in list: a resource added to the list or taken from it has to be
    // counted here as well.
    ASSERT_EQ(builtin.GetEntries().size(), 98u);
    // Sorted by name, then class: "Arial.ttf" under Material, Texture2D, Font.
    std::vector<int> arial;
    for (const BuiltinResourceManager::Entry& entry : builtin.GetEntries())
        if (std::string(entry.name) == "Arial.ttf")
            arial.push_back(entry.classID);
    EXPECT_EQ(arial, (std::vector<int>{21, 28, 128}));
    // Equal neighbours are allowed, since one name may be listed under several classes; the order
    // among those is covered by the "Arial.ttf" check above.
    for (size_t i = 1; i < builtin.GetEntries().size(); ++i)
        EXPECT_LE(std::strcmp(builtin.GetEntries()[i - 1].name, builtin.GetEntries()[i].name), 0);

    ArgumentRecorder scripts;
    ScopedServiceInstall<ScriptingBridge> installed(ScriptingBridgeSlot(), scripts);
    // An empty path is a caller error and raises an argument exception. An unknown or missing
    // resource, as in the call below, returns null without one, so the list of raised messages
    // stays at one.
    EXPECT_EQ(GetBuiltinResource(nullptr, ""), nullptr);
    EXPECT_EQ(scripts.raised, std::vector<std::string>{"Invalid path"});
    // No file behind the registered entries: missing, logged, null.
    EXPECT_EQ(GetBuiltinResource(nullptr, "Arial.ttf"), nullptr);
    EXPECT_EQ(scripts.raised.size(), 1u);
}

// A script bridge whose wrappers are the engine objects' own addresses, of one script class.
class WrapperBridge : public NullScriptingBridge {
public:
    int GetEngineClassIDForScriptClass(ScriptingClassPtr) override { return engineClass; }
    ScriptingObjectPtr InstanceIDToWrapper(std::int32_t instanceID, std::uint32_t) override {
        // Records which object was asked for and hands out the address of this list as the
        // wrapper. It is just a non-null token that the test compares, the same one for each
        // object.
        asked.push_back(instanceID);
        return reinterpret_cast<ScriptingObjectPtr>(&asked);
    }
    // Ignores the wrapper and reports the class set by the test, so a mismatch between wrapper and
    // asked type can be staged without a second object.
    ScriptingClassPtr GetWrapperClass(ScriptingObjectPtr) override { return wrapperClass; }
    int engineClass = -1;
    ScriptingClassPtr wrapperClass = nullptr;
    std::vector<int32_t> asked;
};

// Built-in objects in memory at their listed identifiers: one name under three classes gives
// three objects; a listed name under an unlisted class is null and silent; an object of another
// class than its entry is refused with the resource file's message.
TEST_F(SettingsTest, BuiltinResourcesFoundByNameAndClass) {
    PersistentManager* persistent = GetPersistentManager();
    ASSERT_NE(persistent, nullptr);
    auto placed = [&](int classID, int32_t localIdentifier) {
        // The instance ID is derived from the resource path and the local identifier, the same
        // pair a built-in entry stands for. An object created under that ID is found in memory, so
        // no resource file is needed.
        const int instanceID = persistent->InstanceIDFromPathAndLocalID(
            BuiltinResourceManager::kResourcePath, localIdentifier);
        return CreateObjectFromClassID(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
    };
    // The three local identifiers belong to the entries named "Arial.ttf" under the font, material
    // and texture classes.
    Object* font = placed(TestFont::kClassID, 10102);
    Object* material = placed(TestMaterial::kClassID, 10100);
    Object* texture = placed(TestTexture::kClassID, 10103);
    Object* notATexture = placed(TestShader::kClassID, 10001); // listed as the texture "Soft.psd"
    BuiltinResourceManager& builtin = GetBuiltinResourceManager();
    builtin.RegisterBuiltinResources();

    struct Case {
        int classID;
        const char* name;
        Object* expected;
        int failures; // "could not be loaded" lines logged by the lookup
    };
    // A pair that is not listed is simply null with no log line; this covers both the missing
    // class and the lower-case name. "Soft.psd" is listed as a texture, but a shader sits at its
    // identifier, so the lookup refuses the object and logs one failure.
    const Case cases[] = {
        {TestFont::kClassID, "Arial.ttf", font, 0},
        {TestMaterial::kClassID, "Arial.ttf", material, 0},
        {TestTexture::kClassID, "Arial.ttf", texture, 0},
        {TestShader::kClassID, "Arial.ttf", nullptr, 0}, // no such entry
        {TestFont::kClassID, "arial.ttf", nullptr, 0},   // names match exactly
        {TestTexture::kClassID, "Soft.psd", nullptr, 1}, // a shader where a texture belongs
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so each case is judged by the difference and not
        // by the total.
        const int before = log.Count("could not be loaded from the resource file!");
        EXPECT_EQ(builtin.GetResource(c.classID, c.name), c.expected) << c.name << " " << c.classID;
        EXPECT_EQ(log.Count("could not be loaded from the resource file!") - before, c.failures)
            << c.name << " " << c.classID;
    }
    EXPECT_EQ(log.CountExact("The resource Soft.psd could not be loaded from the resource file!"),
              1);

    // The script entry: the wrapper of the object of the script type's engine class, when the
    // wrapper's class is the asked type; otherwise null.
    static const int kScriptFontClass = 0;
    // The address of a static variable serves as a unique, non-null class handle. It is compared
    // but has no script class behind it.
    const ScriptingClassPtr kFontType = reinterpret_cast<ScriptingClassPtr>(&kScriptFontClass);
    WrapperBridge scripts;
    ScopedServiceInstall<ScriptingBridge> installed(ScriptingBridgeSlot(), scripts);
    scripts.engineClass = TestFont::kClassID;
    scripts.wrapperClass = kFontType;
    EXPECT_EQ(GetBuiltinResource(kFontType, "Arial.ttf"),
              reinterpret_cast<ScriptingObjectPtr>(&scripts.asked));
    // The bridge must be asked for the font's own instance ID and only once; asking for the
    // material or texture of the same name would show up here.
    EXPECT_EQ(scripts.asked, std::vector<int32_t>{font->GetInstanceID()});
    // The object is still found and its wrapper requested, but the wrapper's class no longer
    // equals the asked type, so the result is null.
    scripts.wrapperClass = nullptr; // a wrapper of another class
    EXPECT_EQ(GetBuiltinResource(kFontType, "Arial.ttf"), nullptr);
    scripts.engineClass = TestShader::kClassID; // no built-in shader of that name
    EXPECT_EQ(GetBuiltinResource(kFontType, "Arial.ttf"), nullptr);
    // Two requests in total: the match and the class mismatch. The shader query found no entry and
    // stopped before asking for a wrapper.
    EXPECT_EQ(scripts.asked.size(), 2u);

    // The manager is reached through a global accessor and is not owned by this test, so its
    // entries are emptied before the objects they led to are destroyed.
    builtin.Clear();
    for (Object* object : {font, material, texture, notATexture})
        DestroySingleObject(object);
}

} // namespace
