// The stream form of curves (write, read, type tree), borrowed keys from a resource image,
// the key-array range operations, and segments checked against an independent Hermite
// spline (scipy).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Core/Math/AnimationCurve.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/ResourceImage.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Testing/LogCapture.h"

namespace TARNWICK_TEST_UNIT {
namespace TARNWICK_TEST_UNIT {

// The time a reset cache holds. The tests compare m_Cache.time and m_ClampCache.time with it to
// see that a read dropped the cached segment.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Serialises a curve of any of the three kinds into a byte vector. InitWrite has to bind the sink
// before TransferWrite runs, and because the writer is cached, CompleteWriting has to come before
// the bytes are returned.
template <class Curve> std::vector<uint8_t> Write(const Curve& curve) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    curve.TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Reads the curve and returns the position reached.
template <class Curve>
size_t Read(const std::vector<uint8_t>& bytes, Curve& curve,
            const ResourceImageGroup* group = nullptr) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    // With a group, the plain image is made active before the transfer, so the key array is read
    // as a count and an offset into that image. Without one, the keys follow the count in the
    // stream itself.
    if (group != nullptr) {
        transfer.GetCachedReader().SetResourceImageGroup(group);
        transfer.GetCachedReader().SetActiveResourceImage(kResourceImagePlain);
    }
    curve.TransferRead(transfer);
    // Holds for every read in these tests, refused ones included: TransferRead must not leave the
    // image active once the curve is done.
    EXPECT_FALSE(transfer.GetCachedReader().HasActiveResourceImage());
    // Callers compare this position with the size of the input to show that the read consumed the
    // whole record, neither stopping short nor running on.
    return transfer.GetCachedReader().End();
}

// Appends the object bytes of the value in host order, so T has to be trivially copyable. Callers
// name T explicitly to fix the width: a count is always four bytes.
template <class T> void Append(std::vector<uint8_t>& bytes, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// Copies with memcpy because the offset need not be aligned for T; one test reads floats at
// offsets 10 and 26. There is no range check, so the caller must keep offset + sizeof(T) within
// the vector.
template <class T> T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// With no keys the record is a count and two wrap modes, 4 + 4 + 4 = 12 bytes. The key type adds
// nothing, so all three kinds of curve give the same bytes.
TEST(CurveTransfer, EmptyCurveIsTwelveBytes) {
    AnimationCurveVec3 vec;
    AnimationCurveQuat quat;
    AnimationCurve curve;
    for (const auto& bytes : {Write(curve), Write(vec), Write(quat)}) {
        ASSERT_EQ(bytes.size(), 12u);
        EXPECT_EQ(At<int32_t>(bytes, 0), 0);
        // Both wrap modes of a new curve are written as 2, which reads back below as
        // kCurveWrapClamp.
        EXPECT_EQ(At<int32_t>(bytes, 4), 2);
        EXPECT_EQ(At<int32_t>(bytes, 8), 2);
    }
    AnimationCurve back;
    // The target starts with a key and a different wrap mode, so the checks fail if the read
    // leaves any old state in place.
    back.AddKey(Keyframe(1, 2));
    back.m_PreInfinity = kCurveWrapRepeat;
    EXPECT_EQ(Read(Write(curve), back), 12u);
    EXPECT_EQ(back.GetKeyCount(), 0);
    EXPECT_EQ(back.m_PreInfinity, kCurveWrapClamp);
    EXPECT_EQ(back.m_PostInfinity, kCurveWrapClamp);
}

TEST(CurveTransfer, KeysAreWrittenFieldByFieldInEveryKind) {
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.5f, 1, 2, 3));
    curve.AddKey(Keyframe(1.5f, -1, -2, -3));
    curve.m_PreInfinity = kCurveWrapPingPong;
    curve.m_PostInfinity = kCurveWrapRepeat;
    const std::vector<uint8_t> bytes = Write(curve);
    // Count 4, two keys of four floats at 16 bytes each, and two wrap modes at 8 make 44 bytes,
    // with no padding between fields.
    ASSERT_EQ(bytes.size(), 4u + 2 * 16 + 8);
    EXPECT_EQ(At<int32_t>(bytes, 0), 2);
    // Each key is laid out as time, value, inSlope, outSlope, and the second key follows the first
    // directly.
    const float expected[] = {0.5f, 1, 2, 3, 1.5f, -1, -2, -3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(At<float>(bytes, 4 + 4 * size_t(i)), expected[i]) << i;
    // The wrap modes come after the keys: 4 + 2 * 16 = 36 for the first and 40 for the second.
    EXPECT_EQ(At<int32_t>(bytes, 36), kCurveWrapPingPong);
    EXPECT_EQ(At<int32_t>(bytes, 40), kCurveWrapRepeat);

    AnimationCurveVec3 vec;
    // The nine vector components count up from 1 in the order value, inSlope, outSlope. Float i of
    // the written key must therefore equal i, except float 0, which is the time 2.
    const KeyframeVec3 v(2, Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    vec.Assign(&v, &v + 1);
    const std::vector<uint8_t> vb = Write(vec);
    // A vector key is 1 + 3 * 3 = 10 floats, or 40 bytes, so the record is 52 bytes.
    ASSERT_EQ(vb.size(), 4u + 40 + 8);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(At<float>(vb, 4 + 4 * size_t(i)), i == 0 ? 2.0f : float(i)) << i;

    AnimationCurveQuat quat;
    // Same numbering scheme with four components per field: 1 + 3 * 4 = 13 floats, or 52 bytes. It
    // also pins the component order in the stream to x, y, z, w.
    const KeyframeQuat q(3, Quaternionf(1, 2, 3, 4), Quaternionf(5, 6, 7, 8),
                         Quaternionf(9, 10, 11, 12));
    quat.Assign(&q, &q + 1);
    quat.m_PostInfinity = kCurveWrapPingPong;
    const std::vector<uint8_t> qb = Write(quat);
    ASSERT_EQ(qb.size(), 4u + 52 + 8);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(At<float>(qb, 4 + 4 * size_t(i)), i == 0 ? 3.0f : float(i)) << i;

    AnimationCurveQuat quatBack;
    EXPECT_EQ(Read(qb, quatBack), qb.size());
    ASSERT_EQ(quatBack.GetKeyCount(), 1);
    // The key is compared bit for bit, and writing the curve again must give the same bytes, so
    // the round trip loses nothing.
    EXPECT_EQ(std::memcmp(&quatBack.GetKey(0), &q, sizeof q), 0);
    EXPECT_EQ(quatBack.m_PostInfinity, kCurveWrapPingPong);
    EXPECT_EQ(Write(quatBack), qb);
}

TEST(CurveTransfer, ReadOverAFilledCacheEmptiesIt) {
    AnimationCurve source;
    source.AddKey(Keyframe(0, 10));
    source.AddKey(Keyframe(1, 20));
    AnimationCurve curve;
    // Two keys with slope 1 form the straight line from (0, 0) to (1, 1), so both evaluations give
    // 0.5 and each fills its own cache.
    curve.AddKey(Keyframe(0, 0, 1, 1));
    curve.AddKey(Keyframe(1, 1, 1, 1));
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(curve.EvaluateClamp(0.5f), 0.5f, 1e-6f);
    // Precondition of the test: if the cache were not filled here, finding it reset after the read
    // would prove nothing.
    ASSERT_NE(curve.m_Cache.time, kInf);
    Read(Write(source), curve);
    EXPECT_EQ(curve.m_Cache.time, kInf);
    EXPECT_EQ(curve.m_ClampCache.time, kInf);
    // The time lies inside the segment cached earlier. If the read kept that segment, these calls
    // would still answer 0.5 from the old keys.
    EXPECT_EQ(curve.Evaluate(0.5f), source.Evaluate(0.5f));
    EXPECT_EQ(curve.EvaluateClamp(0.5f), source.EvaluateClamp(0.5f));
}

// A count that the stream cannot back must leave an empty curve and one log message, without
// attempting to read or allocate that many keys' worth of data.
TEST(CurveTransfer, DamagedCountsAreRefused) {
    const struct {
        int32_t count;
        // Count 3 needs 48 bytes but only 32 bytes of keys and 8 of wrap modes follow, so even
        // taking the wrap modes as key data falls short. Count 0x10000000 times 16 is 2^32, which
        // becomes 0 in 32-bit arithmetic, so a size check done in 32 bits would let it through.
        size_t keyBytes; // key bytes actually present
    } cases[] = {{0x7fffffff, 16}, {-1, 16}, {3, 32}, {0x10000000, 0}};
    for (const auto& c : cases) {
        EngineLogCapture log;
        std::vector<uint8_t> bytes;
        Append<int32_t>(bytes, c.count);
        bytes.resize(bytes.size() + c.keyBytes, 0);
        // Two wrap modes follow the key bytes, as in a complete record. Their values after a
        // refused count are deliberately left unchecked.
        Append<int32_t>(bytes, 1);
        Append<int32_t>(bytes, 1);
        AnimationCurve curve;
        // The curve holds a key beforehand, so the count of 0 below shows that a refused read
        // empties the curve and does not keep the old keys.
        curve.AddKey(Keyframe(0, 1));
        Read(bytes, curve);
        EXPECT_EQ(curve.GetKeyCount(), 0) << c.count;
        EXPECT_EQ(log.Count("corrupted"), 1) << c.count;
        // Whatever the wrap modes read, a curve without keys evaluates to 0.
        EXPECT_EQ(curve.Evaluate(1), 0.0f);
        EXPECT_EQ(curve.m_Cache.time, kInf);
    }
}

TEST(CurveTransfer, StreamEndingEarlyGivesZeros) {
    EngineLogCapture log;
    std::vector<uint8_t> bytes;
    // Only the key count is present. The two missing wrap modes must come back as 0, not stay at
    // the 2 that a new curve starts with.
    Append<int32_t>(bytes, 0);
    AnimationCurve curve;
    Read(bytes, curve);
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(curve.m_PreInfinity, 0);
    EXPECT_EQ(curve.m_PostInfinity, 0);
}

// Writes a small resource image to disk and loads it into m_Group, whose shared pointer keeps it
// alive. Curves read through the group may point straight into that image. They are locals of the
// test bodies, so they are destroyed before the fixture's members.
class ResourceImageCurve : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name make the directory unique, so test processes running side
        // by side do not overwrite each other's image.
        m_Dir = std::filesystem::temp_directory_path() /
                ("curve-image-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    // An image of 8 padding bytes, then the keys, then two stray bytes.
    void MakeImage(const std::vector<Keyframe>& keys, size_t lead = 8) {
        // The keys start at byte `lead`. With the default 8 they are aligned for floats; a caller
        // passes 6 to misalign them.
        std::vector<uint8_t> image(lead, 0xee);
        const auto* p = reinterpret_cast<const uint8_t*>(keys.data());
        image.insert(image.end(), p, p + keys.size() * sizeof(Keyframe));
        // The stray bytes mean the image does not end on a key boundary: two keys after 8 lead
        // bytes give 8 + 32 + 2 = 42 bytes.
        image.push_back(1);
        image.push_back(2);
        // A separate copy of the contents, against which the tests compare the loaded image to
        // detect writes through a borrowed pointer.
        m_Image = image;
        const std::string path = (m_Dir / "curves.res").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ResourceImage opens the same path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        // A second call replaces the image in the group. A curve must not still be borrowing from
        // the old one at that point.
        m_Group.images[kResourceImagePlain] = std::make_shared<ResourceImage>(path, false);
    }
    // Dereferences the shared pointer unchecked, so MakeImage must have run first.
    const ResourceImage& Image() const { return *m_Group.images[kResourceImagePlain]; }

    std::filesystem::path m_Dir;
    std::vector<uint8_t> m_Image;
    ResourceImageGroup m_Group;
};

// Builds the record of a curve whose keys live in an image: count, byte offset into the image,
// then the two wrap modes. It is 16 bytes whatever the count, and makes sense only when read with
// a group.
std::vector<uint8_t> ImageCurveBytes(int32_t count, int32_t offset) {
    std::vector<uint8_t> bytes;
    Append<int32_t>(bytes, count);
    Append<int32_t>(bytes, offset);
    Append<int32_t>(bytes, kCurveWrapRepeat);
    Append<int32_t>(bytes, kCurveWrapClamp);
    return bytes;
}

TEST_F(ResourceImageCurve, KeysStayBorrowedUntilTheFirstGrowth) {
    const std::vector<Keyframe> keys = {Keyframe(0, 1), Keyframe(1, 3), Keyframe(2, 2)};
    MakeImage(keys);
    AnimationCurve curve;
    const std::vector<uint8_t> bytes = ImageCurveBytes(3, 8);
    EXPECT_EQ(Read(bytes, curve, &m_Group), bytes.size());
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_FALSE(curve.m_Curve.owns_data());
    // The key pointer is the image's own memory at the stored offset, so nothing was copied.
    // Evaluation works on it directly.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(curve.m_Curve.data()), Image().GetData() + 8);
    EXPECT_EQ(curve.m_PreInfinity, kCurveWrapRepeat);
    EXPECT_EQ(curve.Evaluate(1), 3.0f);

    // The borrowed array is full, so adding a key forces it to grow. The keys move to owned
    // storage whose capacity doubles from 3 to 6.
    EXPECT_EQ(curve.AddKey(Keyframe(3, 7)), 3);
    EXPECT_TRUE(curve.m_Curve.owns_data());
    EXPECT_EQ(curve.m_Curve.capacity(), 6u);
    EXPECT_NE(reinterpret_cast<const uint8_t*>(curve.m_Curve.data()), Image().GetData() + 8);
    // The added key went into the copy; the image bytes are unchanged, and the keys checked next
    // came across with the move.
    EXPECT_EQ(std::memcmp(Image().GetData(), m_Image.data(), m_Image.size()), 0);
    EXPECT_EQ(curve.GetKey(2).value, 2.0f);
    EXPECT_EQ(curve.GetKey(3).value, 7.0f);
}

TEST_F(ResourceImageCurve, OffsetsOutsideTheImageAreRefused) {
    const std::vector<Keyframe> keys = {Keyframe(0, 1), Keyframe(1, 3)};
    MakeImage(keys);
    // The image is 42 bytes and two keys need 32. Offset -16 lies before its start, 16 ends at 48,
    // and 0x7ffffff0 + 32 exceeds the largest signed 32-bit value, so an end computed in int32_t
    // would overflow.
    for (const int32_t offset : {int32_t(-16), int32_t(16), int32_t(0x7ffffff0)}) {
        EngineLogCapture log;
        AnimationCurve curve;
        curve.AddKey(Keyframe(5, 5));
        const std::vector<uint8_t> bytes = ImageCurveBytes(2, offset);
        // All 16 bytes are consumed even though the keys were refused, so whatever follows in the
        // stream would still be read from the right place.
        EXPECT_EQ(Read(bytes, curve, &m_Group), bytes.size()) << offset;
        EXPECT_EQ(curve.GetKeyCount(), 0) << offset;
        EXPECT_EQ(curve.m_PreInfinity, kCurveWrapRepeat) << offset; // the stream kept in step
        // The message is checked only for offsets past the end; for the negative one the test
        // requires just an empty curve.
        if (offset >= 0) {
            EXPECT_EQ(log.Count("is too small"), 1) << offset;
        }
    }
}

TEST_F(ResourceImageCurve, MisalignedKeysAreCopied) {
    const std::vector<Keyframe> keys = {Keyframe(0, 1), Keyframe(1, 3)};
    // Six lead bytes put the keys at an offset that is not a multiple of 4, so they cannot be used
    // in place as Keyframe objects and must be copied into owned storage.
    MakeImage(keys, 6);
    AnimationCurve curve;
    Read(ImageCurveBytes(2, 6), curve, &m_Group);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_TRUE(curve.m_Curve.owns_data());
    EXPECT_EQ(curve.GetKey(1).value, 3.0f);
}

// Every write to a curve over borrowed keys leaves the image as it was, even where the
// borrowed storage would have had room for the new keys.
TEST_F(ResourceImageCurve, WritesNeverReachTheBorrowedImage) {
    const std::vector<Keyframe> keys = {Keyframe(0, 1, 2, 2), Keyframe(1, 3, 4, 4),
                                        Keyframe(2, 2, 6, 6)};
    // This first call also fills m_Image, which the case table reads while it is being built, so
    // it has to come before the table even though the loop makes a new image each time.
    MakeImage(keys);
    AnimationCurve two;
    two.AddKey(Keyframe(5, 50));
    two.AddKey(Keyframe(6, 60));
    // Most cases end with fewer keys than the three borrowed ones, so code that checked only
    // capacity would write them into the image. Assigning a curve's own first key also has the
    // source inside the storage being replaced. The misaligned read at offset 10 finds keys at
    // bytes 10 and 26, so its expected times are taken from the raw image bytes there.
    const struct {
        const char* name;
        std::function<void(AnimationCurve&)> write;
        std::vector<float> times; // the keys afterwards
    } cases[] = {
        {"Assign",
         [&](AnimationCurve& c) { c.Assign(two.m_Curve.begin(), two.m_Curve.end()); },
         {5, 6}},
        {"Assign of its own first key",
         [](AnimationCurve& c) { c.Assign(c.m_Curve.begin(), c.m_Curve.begin() + 1); },
         {0}},
        {"ScaleTime", [](AnimationCurve& c) { c.ScaleTime(2); }, {0, 2, 4}},
        {"copy assignment", [&](AnimationCurve& c) { c = two; }, {5, 6}},
        {"a second read from a stream", [&](AnimationCurve& c) { Read(Write(two), c); }, {5, 6}},
        {"a second read at a misaligned image offset",
         [&](AnimationCurve& c) { Read(ImageCurveBytes(2, 10), c, &m_Group); },
         {At<float>(m_Image, 10), At<float>(m_Image, 26)}},
        {"a refused image read, then AddKey",
         [&](AnimationCurve& c) {
             EngineLogCapture log;
             // The refused read leaves the curve empty. The AddKey after it must allocate, not
             // reuse the borrowed storage as free room.
             Read(ImageCurveBytes(2, 0x7ffffff0), c, &m_Group);
             c.AddKey(Keyframe(9, 90));
         },
         {9}},
    };
    for (const auto& c : cases) {
        // The previous iteration's curve is already destroyed here, so replacing the image leaves
        // no curve pointing into the old one.
        MakeImage(keys); // a fresh image for each case
        AnimationCurve curve;
        Read(ImageCurveBytes(3, 8), curve, &m_Group);
        // Without borrowed keys at the start, the write below could not reach the image and the
        // case would pass without testing anything.
        ASSERT_FALSE(curve.m_Curve.owns_data()) << c.name;
        c.write(curve);
        EXPECT_EQ(std::memcmp(Image().GetData(), m_Image.data(), m_Image.size()), 0) << c.name;
        EXPECT_TRUE(curve.m_Curve.owns_data()) << c.name;
        ASSERT_EQ(curve.GetKeyCount(), int(c.times.size())) << c.name;
        for (size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(curve.GetKey(int(i)).time, c.times[i]) << c.name << " " << i;
    }
}

TEST(KeyframeArray, InsertRangeDoublesAndMovesKeysUp) {
    KeyframeArray<float> keys;
    for (int i = 0; i < 4; ++i)
        keys.PushBack(Keyframe(float(i), float(i)));
    // Brings the capacity to exactly 4, whatever growth steps PushBack took, so the doubling below
    // starts from a known number. The next line stops the test if it does not.
    keys.Reserve(4);
    ASSERT_EQ(keys.capacity(), 4u);
    const Keyframe inserted[] = {Keyframe(-3, 30), Keyframe(-2, 20), Keyframe(-1, 10)};
    // Seven keys do not fit in 4, so the capacity doubles to 8. The return value is the index of
    // the first inserted key, and the four old keys move up by three.
    EXPECT_EQ(keys.InsertRange(0, inserted, inserted + 3), 0u);
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(keys.capacity(), 8u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(keys[uint32_t(i)].value, inserted[i].value);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(keys[uint32_t(3 + i)].time, float(i));

    // A range larger than twice the capacity reserves exactly the new size.
    std::vector<Keyframe> many(20, Keyframe(9, 9));
    // Index 7 is the end of the array, so this appends. The 7 + 20 = 27 keys exceed twice the
    // capacity, 16, and the array reserves 27 and no more.
    EXPECT_EQ(keys.InsertRange(7, many.data(), many.data() + many.size()), 7u);
    EXPECT_EQ(keys.capacity(), 27u);
    EXPECT_EQ(keys[26].time, 9.0f);

    // A range from the array itself, inserted in the middle.
    KeyframeArray<float> self;
    for (int i = 0; i < 3; ++i)
        self.PushBack(Keyframe(float(i), float(i)));
    // The source range lies in the array being changed. The inserted keys must be those from
    // before the move: 0, then the copy 0 1 2, then the old tail 1 2.
    self.InsertRange(1, self.begin(), self.end());
    const float times[] = {0, 0, 1, 2, 1, 2};
    ASSERT_EQ(self.size(), 6u);
    for (uint32_t i = 0; i < 6; ++i)
        EXPECT_EQ(self[i].time, times[i]) << i;
}

TEST(KeyframeArray, ReserveAndAssignRange) {
    KeyframeArray<float> keys;
    keys.Reserve(5);
    const Keyframe* before = keys.data();
    // Asking for the same or a smaller capacity neither reallocates nor shrinks, so pointers to
    // the keys stay valid.
    keys.Reserve(5);
    keys.Reserve(2);
    EXPECT_EQ(keys.data(), before);
    EXPECT_EQ(keys.capacity(), 5u);

    const Keyframe range[] = {Keyframe(0, 1), Keyframe(1, 2), Keyframe(2, 3)};
    keys.AssignRange(range, range + 3);
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys.capacity(), 5u);
    std::vector<Keyframe> seven(7, Keyframe(4, 4));
    // Unlike InsertRange, assigning past the capacity takes exactly the new size: 7 here, not the
    // doubled 10.
    keys.AssignRange(seven.data(), seven.data() + 7);
    EXPECT_EQ(keys.capacity(), 7u);
    EXPECT_EQ(keys[6].value, 4.0f);

    // Borrowed storage is left alone by a reserve that fits, copied by one that does not.
    Keyframe external[2] = {Keyframe(0, 5), Keyframe(1, 6)};
    // The two external keys count as a capacity of 2. Reserve(2) therefore leaves the array
    // borrowed, and Reserve(3) is the first call that copies it.
    keys.AssignExternal(external, external + 2);
    keys.Reserve(2);
    EXPECT_FALSE(keys.owns_data());
    keys.Reserve(3);
    EXPECT_TRUE(keys.owns_data());
    // Changing the key after the copy must not show up in the external array.
    keys[0].value = 50;
    EXPECT_EQ(external[0].value, 5.0f);
}

// Looks only at direct children. On a miss it records a failure and returns the node itself, so
// the caller still gets a valid reference and the test runs on. The result refers into the tree,
// so the root must outlive it.
const TypeTree& Child(const TypeTree& node, const std::string& name) {
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return child;
    ADD_FAILURE() << "no child " << name << " under " << node.m_Name;
    return node;
}

// Builds the type tree under root from a default curve. The builder is given the curve's address
// and size, and BeginTransfer opens the root node that TransferTypeTree fills, so it must be
// paired with EndTransfer.
template <class Curve> void CurveTree(TypeTree& root) {
    Curve curve;
    TypeTreeBuilder builder(0, root, &curve, sizeof curve);
    builder.BeginTransfer("Base", Curve::GetTypeString(), &curve, 0);
    curve.TransferTypeTree(builder);
    builder.EndTransfer();
}

TEST(CurveTransfer, TypeTreeDeclaresTheLayout) {
    TypeTree root;
    CurveTree<AnimationCurve>(root);
    EXPECT_EQ(root.m_Type, "AnimationCurve");
    EXPECT_EQ(root.m_Version, 2);
    ASSERT_EQ(root.m_Children.size(), 3u);
    const TypeTree& curve = root.m_Children.front();
    EXPECT_EQ(curve.m_Name, "m_Curve");
    EXPECT_EQ(curve.m_Type, "vector");
    // The masks here and below check single bits and accept any others that are set.
    EXPECT_EQ(curve.m_MetaFlag & 1u, 1u);
    // The vector node wraps an Array node, which holds the size and one data node describing a
    // single element, however many keys the curve has.
    const TypeTree& array = Child(curve, "Array");
    EXPECT_EQ(Child(array, "size").m_Type, "int");
    const TypeTree& key = Child(array, "data");
    EXPECT_EQ(key.m_Type, "Keyframe");
    ASSERT_EQ(key.m_Children.size(), 4u);
    for (const char* name : {"time", "value", "inSlope", "outSlope"}) {
        EXPECT_EQ(Child(key, name).m_Type, "float") << name;
        // Four floats of 4 bytes match the 16 bytes per key that the write test finds in the
        // stream.
        EXPECT_EQ(Child(key, name).m_ByteSize, 4) << name;
    }
    for (const char* name : {"m_PreInfinity", "m_PostInfinity"}) {
        EXPECT_EQ(Child(root, name).m_Type, "int");
        EXPECT_EQ(Child(root, name).m_ByteSize, 4);
        EXPECT_EQ(Child(root, name).m_MetaFlag & 1u, 1u);
    }

    TypeTree quat;
    CurveTree<AnimationCurveQuat>(quat);
    // The quaternion curve reports the same type name as the float curve, so the kinds differ only
    // in the types below the key node.
    EXPECT_EQ(quat.m_Type, "AnimationCurve");
    const TypeTree& qkey = Child(Child(quat.m_Children.front(), "Array"), "data");
    EXPECT_EQ(Child(qkey, "time").m_Type, "float");
    for (const char* name : {"value", "inSlope", "outSlope"}) {
        const TypeTree& node = Child(qkey, name);
        EXPECT_EQ(node.m_Type, "Quaternionf");
        EXPECT_EQ(node.m_MetaFlag & 0x200000u, 0x200000u);
        ASSERT_EQ(node.m_Children.size(), 4u);
        // w is the last child, in line with the x, y, z, w order in which the stream holds the
        // components.
        EXPECT_EQ(node.m_Children.back().m_Name, "w");
        EXPECT_EQ(node.m_Children.back().m_ByteSize, 4);
    }
    TypeTree vec;
    CurveTree<AnimationCurveVec3>(vec);
    const TypeTree& vkey = Child(Child(vec.m_Children.front(), "Array"), "data");
    EXPECT_EQ(Child(vkey, "inSlope").m_Type, "Vector3f");
    EXPECT_EQ(Child(vkey, "inSlope").m_Children.size(), 3u);
}

// Segments of a curve against scipy's CubicHermiteSpline over the same two keys. scipy runs
// as a real program (python3-scipy); each line it reads is "t0 t1 y0 y1 d0 d1 t".
TEST(CurveSegments, MatchCubicHermiteSpline) {
    AnimationCurve curve;
    // The spans differ in length and the inner keys have different in and out slopes, so taking
    // the slope from the wrong side of a key gives a wrong curve.
    const Keyframe keys[] = {Keyframe(0, 1, 0, 2), Keyframe(0.5f, -1, -3, 1),
                             Keyframe(2, 4, 0.5f, 0), Keyframe(2.25f, 4, 7, -7),
                             Keyframe(5, -2, -1, 0.25f)};
    curve.Assign(keys, keys + 5);
    std::string input;
    std::vector<float> times;
    for (int s = 0; s < 4; ++s) {
        const Keyframe& l = keys[s];
        const Keyframe& r = keys[s + 1];
        for (int j = 0; j < 8; ++j) {
            // The fraction runs from 0.37 / 8 = 0.046 to 7.37 / 8 = 0.921, so all 32 samples fall
            // strictly inside a segment and none on a key.
            const float t = l.time + (r.time - l.time) * (float(j) + 0.37f) / 8.0f;
            times.push_back(t);
            char line[256];
            // Nine significant digits are enough to restore a float exactly, so scipy works on the
            // same inputs. Only the slopes facing the segment matter: the left key's outSlope and
            // the right key's inSlope.
            std::snprintf(line, sizeof line, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g\n", l.time, r.time,
                          l.value, r.value, l.outSlope, r.inSlope, t);
            input += line;
        }
    }
    const std::string script =
        std::filesystem::temp_directory_path() / ("hermite-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream closes at the end of the statement, so the input is complete on disk
    // before python opens it.
    std::ofstream(script) << input;
    // The distribution's interpreter holds the distribution's scipy.
    const std::string python =
        std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The Python program sits inside double quotes on a shell command line, so it must contain no
    // double quotes, dollar signs or backquotes.
    const std::string command =
        python +
        " -c \""
        "import sys\n"
        "from scipy.interpolate import CubicHermiteSpline\n"
        "for line in open(sys.argv[1]):\n"
        "    a = [float(v) for v in line.split()]\n"
        "    s = CubicHermiteSpline([a[0], a[1]], [a[2], a[3]], [a[4], a[5]])\n"
        "    print(repr(float(s(a[6]))))\n"
        "\" " +
        script;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<double> reference;
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        reference.push_back(std::strtod(buffer, nullptr));
    // pclose waits for the interpreter to finish, so the input file can be removed right after it.
    // Removing it before the assertions cleans up on failure too.
    const int status = ::pclose(pipe);
    std::filesystem::remove(script);
    ASSERT_EQ(status, 0) << "python3 with scipy is needed (scripts/deps.d)";
    ASSERT_EQ(reference.size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        // The tolerance has an absolute and a relative part: near 0 it is 2e-5, and at a value of
        // 4 it is 1e-4. Cached and uncached evaluation are both held to it.
        EXPECT_NEAR(curve.Evaluate(times[i]), reference[i], 2e-5 * (1 + std::fabs(reference[i])))
            << times[i];
        EXPECT_NEAR(curve.EvaluateWithoutCache(times[i]), reference[i],
                    2e-5 * (1 + std::fabs(reference[i])))
            << times[i];
    }
}

} // namespace TARNWICK_TEST_UNIT
} // namespace TARNWICK_TEST_UNIT
