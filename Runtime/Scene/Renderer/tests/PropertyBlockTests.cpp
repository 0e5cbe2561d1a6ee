// The per-renderer property block: adding, replacing with the shape check, finding the first
// record of a shape, colours in linear space, and blocks rebuilt over recorded arrays.
#include "RendererTestWorld.h"

#include "Scene/Renderer/PropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Drives PropertyBlock directly through its adds, replaces, finds and the constructor over
// recorded arrays. A block is two parallel streams: records giving a name ID, a shape and an
// offset, and the floats those offsets point into. The checks therefore look at both, reading
// records and values raw as well as through the finds. Refused replaces show up only in the log,
// so the fixture counts this exact message. The colour test also switches the colour space of the
// fixture's material services, which the block consults on colour writes and reads.
constexpr char kShapeMismatch[] =
    "The material property is different from already stored property.";

class PropertyBlockTest : public RendererTest {
protected:
    // Counts over the whole log gathered so far, so a caller that wants the errors of one step
    // takes the difference of two calls.
    int ShapeErrors() const {
        return int(std::count(Logs().begin(), Logs().end(), std::string(kShapeMismatch)));
    }
    // The flat float stream in storage order, without record boundaries. A texture record
    // contributes one element, which holds its ID and not a meaningful float.
    static std::vector<float> Values(const PropertyBlock& block) {
        return std::vector<float>(block.GetValues(), block.GetValues() + block.GetValueCount());
    }
};

TEST_F(PropertyBlockTest, AddsRecordsOfEachShapeInOrder) {
    PropertyBlock block;
    EXPECT_TRUE(block.IsEmpty());
    const float vector[4] = {1, 2, 3, 4};
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(10 + i);
    block.AddFloat(5, 0.5f);
    block.AddVector(6, vector);
    block.AddMatrix(7, matrix);
    // This ID needs 32 significant bits while a float holds 24, so it comes back intact only if
    // the value slot keeps its bits rather than a numeric conversion.
    block.AddTexture(8, 2, 0xDEADBEEFu);
    block.AddColor(9, ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f)); // gamma space: stored as given

    struct Expected {
        int nameID, rows, columns, dimension, offset;
    };
    // Each offset is the sum of the widths before it: the float takes 1, the vector 4, the matrix
    // 16 and the texture 1, giving 0, 1, 5, 21 and 22. The colour's four floats then end the
    // stream at 26. Only the texture has a nonzero dimension, which tells its record from a float,
    // also 1 by 1.
    const Expected expected[] = {
        {5, 1, 1, 0, 0}, {6, 1, 4, 0, 1}, {7, 4, 4, 0, 5}, {8, 1, 1, 2, 21}, {9, 1, 4, 0, 22}};
    ASSERT_EQ(block.GetPropertyCount(), 5u);
    for (std::uint32_t i = 0; i < 5; ++i) {
        const PropertyBlock::Property& p = block.GetProperties()[i];
        EXPECT_EQ(p.nameID, expected[i].nameID) << i;
        EXPECT_EQ(p.rows, expected[i].rows) << i;
        EXPECT_EQ(p.columns, expected[i].columns) << i;
        EXPECT_EQ(p.textureDimension, expected[i].dimension) << i;
        EXPECT_EQ(p.count, 1) << i;
        EXPECT_EQ(p.offset, expected[i].offset) << i;
    }
    EXPECT_EQ(block.GetValueCount(), 26u);
    EXPECT_EQ(*block.FindFloat(5), 0.5f);
    EXPECT_EQ(std::memcmp(block.FindVector(6), vector, sizeof(vector)), 0);
    EXPECT_EQ(std::memcmp(block.GetValues() + 5, matrix, sizeof(matrix)), 0);
    // The argument is an offset into the values, not a record index: the texture is record 3 but
    // its ID sits at 21.
    EXPECT_EQ(block.TextureIDAt(21), 0xDEADBEEFu);
    ColorRGBAf color(0, 0, 0, 0);
    ASSERT_TRUE(block.GetColor(9, color));
    EXPECT_EQ(color.g, 0.5f);
    // Finds compare the shape: a matrix or a texture is no float or vector of that name.
    EXPECT_EQ(block.FindVector(7), nullptr);
    EXPECT_EQ(block.FindFloat(6), nullptr);
    EXPECT_FALSE(block.GetColor(5, color));
    EXPECT_EQ(block.FindFloat(99), nullptr);

    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetValueCount(), 0u);
}

TEST_F(PropertyBlockTest, TwoAddsOfOneNameGiveTwoRecordsAndFindTakesTheFirst) {
    PropertyBlock block;
    block.AddFloat(3, 1.0f);
    block.AddFloat(3, 2.0f);
    EXPECT_EQ(block.GetPropertyCount(), 2u);
    EXPECT_EQ(*block.FindFloat(3), 1.0f);
    // A later record of the right shape is found past an earlier one of another shape.
    const float v[4] = {7, 8, 9, 10};
    // The values are now 1, 2, 7, 8, 9, 10 under three records of name 3. FindVector has to step
    // over both float records to reach offset 2, so its element 3 is 10.
    block.AddVector(3, v);
    ASSERT_NE(block.FindVector(3), nullptr);
    EXPECT_EQ(block.FindVector(3)[3], 10.0f);
}

TEST_F(PropertyBlockTest, ReplaceUpdatesAMatchingShapeAndRefusesAnother) {
    const float v[4] = {1, 2, 3, 4};
    struct Case {
        const char* what;
        int before;                      // 0 float, 1 vector, 2 texture, 3 absent
        void (*replace)(PropertyBlock&); // on name 4
        std::vector<float> values;       // expected values afterwards
        int records;                     // expected record count
        // True when exactly one mismatch message is expected. A refused replace also leaves the
        // old values and the record count as they were, with no second record added under the
        // name.
        bool refused;
    };
    // The component cases take a value, a width and an index. On an absent name a zeroed entry of
    // that width is made first, so 6 at index 2 of 4 gives 0, 0, 6, 0. A width of 3 against a
    // stored vector is a shape mismatch and is logged. Index 4 of width 4 has the right shape but
    // no such element, so the write is dropped without a message.
    const Case cases[] = {
        {"vector over float",
         0,
         [](PropertyBlock& b) {
             // The table holds plain function pointers, so the lambdas capture nothing and bring
             // their own source arrays. This one is gone when the lambda returns, so the expected
             // values also show that the block took a copy.
             const float n[4] = {5, 6, 7, 8};
             b.ReplaceVector(4, n);
         },
         {0.5f},
         1,
         true},
        {"vector over vector",
         1,
         [](PropertyBlock& b) {
             const float n[4] = {5, 6, 7, 8};
             b.ReplaceVector(4, n);
         },
         {5, 6, 7, 8},
         1,
         false},
        {"float over float",
         0,
         [](PropertyBlock& b) { b.ReplaceFloat(4, 9.0f); },
         {9.0f},
         1,
         false},
        {"float over vector",
         1,
         [](PropertyBlock& b) { b.ReplaceFloat(4, 9.0f); },
         {1, 2, 3, 4},
         1,
         true},
        {"component 2 of 4 on absent",
         3,
         [](PropertyBlock& b) { b.ReplaceFloatComponent(4, 6.0f, 4, 2); },
         {0, 0, 6, 0},
         1,
         false},
        {"component 1 of 4 on vector",
         1,
         [](PropertyBlock& b) { b.ReplaceFloatComponent(4, 6.0f, 4, 1); },
         {1, 6, 3, 4},
         1,
         false},
        {"component of width 3 on vector",
         1,
         [](PropertyBlock& b) { b.ReplaceFloatComponent(4, 6.0f, 3, 1); },
         {1, 2, 3, 4},
         1,
         true},
        {"component past the width",
         1,
         [](PropertyBlock& b) { b.ReplaceFloatComponent(4, 6.0f, 4, 4); },
         {1, 2, 3, 4},
         1,
         false},
        {"vector on absent",
         3,
         [](PropertyBlock& b) {
             const float n[4] = {5, 6, 7, 8};
             b.ReplaceVector(4, n);
         },
         {5, 6, 7, 8},
         1,
         false},
        {"texture over vector",
         1,
         [](PropertyBlock& b) { b.ReplaceTexture(4, 3, 77u); },
         {1, 2, 3, 4},
         1,
         true},
    };
    for (const Case& c : cases) {
        PropertyBlock block;
        if (c.before == 0)
            block.AddFloat(4, 0.5f);
        else if (c.before == 1)
            block.AddVector(4, v);
        else if (c.before == 2)
            block.AddTexture(4, 2, 11u);
        // The log keeps growing across the cases, so each one is measured from its own starting
        // count.
        const int errors = ShapeErrors();
        c.replace(block);
        EXPECT_EQ(Values(block), c.values) << c.what;
        EXPECT_EQ(int(block.GetPropertyCount()), c.records) << c.what;
        EXPECT_EQ(ShapeErrors() - errors, c.refused ? 1 : 0) << c.what;
    }
}

TEST_F(PropertyBlockTest, ReplaceTextureSetsTheIDAndTheDimension) {
    PropertyBlock block;
    block.AddTexture(2, 2, 11u);
    // The dimension is not part of the shape that must match: going from 2 to 4 rewrites the
    // record and its ID in place, and the count stays at 1.
    block.ReplaceTexture(2, 4, 12u);
    ASSERT_EQ(block.GetPropertyCount(), 1u);
    EXPECT_EQ(block.GetProperties()[0].textureDimension, 4);
    EXPECT_EQ(block.TextureIDAt(0), 12u);
    block.ReplaceTexture(3, 2, 13u); // absent: added
    ASSERT_EQ(block.GetPropertyCount(), 2u);
    EXPECT_EQ(block.GetProperties()[1].textureDimension, 2);
    EXPECT_EQ(block.TextureIDAt(1), 13u);
}

TEST_F(PropertyBlockTest, ColoursAreLinearInLinearColourSpace) {
    // Set before the adds because the conversion happens when a colour is stored, not when
    // FindVector reads it.
    Materials().linear = true;
    PropertyBlock block;
    block.AddColor(1, ColorRGBAf(1, 1, 1, 1));
    block.AddColor(2, ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    const float* white = block.FindVector(1);
    const float* grey = block.FindVector(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(white[i], 1.0f, 1e-6f) << i;
    // The IEC formula in doubles: ((0.5 + 0.055) / 1.055) ^ 2.4.
    const double linear = std::pow((0.5 + 0.055) / 1.055, 2.4);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(grey[i], linear, 1e-5) << i;
    EXPECT_NEAR(grey[0], 0.2140, 1e-4);
    EXPECT_EQ(grey[3], 1.0f);
    ColorRGBAf back(0, 0, 0, 0);
    ASSERT_TRUE(block.GetColor(2, back));
    EXPECT_NEAR(back.r, 0.5f, 2e-4f);
    EXPECT_EQ(back.a, 1.0f);
    // A colour component write converts any component, alpha included.
    block.ReplaceColorComponent(2, 0.5f, 4, 3);
    EXPECT_NEAR(block.FindVector(2)[3], linear, 1e-5);
    Materials().linear = false;
    // Values already stored are not reconverted when the colour space changes; it takes a new
    // write for the raw 0.5 to replace the linear one.
    block.ReplaceColorComponent(2, 0.5f, 4, 3);
    EXPECT_EQ(block.FindVector(2)[3], 0.5f);
}

TEST_F(PropertyBlockTest, RebuiltFromRecordedArraysBorrowsRecordsUntilTheFirstChange) {
    PropertyBlock source;
    const float v[4] = {1, 2, 3, 4};
    source.AddFloat(1, 0.25f);
    source.AddVector(2, v);
    std::vector<PropertyBlock::Property> records(
        source.GetProperties(), source.GetProperties() + source.GetPropertyCount());
    // A snapshot to compare with later, since the blocks below are handed the memory of records
    // itself and a stray write would change it.
    const std::vector<PropertyBlock::Property> original = records;
    std::vector<float> values = Values(source);

    PropertyBlock rebuilt(records.data(), records.size(), values.data(), values.size());
    EXPECT_FALSE(rebuilt.OwnsProperties());
    EXPECT_EQ(rebuilt.GetProperties(), records.data());
    EXPECT_NE(rebuilt.GetValues(), values.data()); // values are copied
    EXPECT_EQ(*rebuilt.FindFloat(1), 0.25f);
    EXPECT_EQ(rebuilt.FindVector(2)[1], 2.0f);

    rebuilt.ReplaceTexture(1, 3, 5u); // a record write: the records are copied first
    EXPECT_TRUE(rebuilt.OwnsProperties());
    EXPECT_EQ(std::memcmp(records.data(), original.data(), records.size() * sizeof(records[0])), 0);

    // Borrows the same two records again. A third cannot be appended to the caller's array, so the
    // add must move to storage of the block's own.
    PropertyBlock grown(records.data(), records.size(), values.data(), values.size());
    grown.AddFloat(3, 1.0f); // the first growth copies
    EXPECT_TRUE(grown.OwnsProperties());
    EXPECT_EQ(grown.GetPropertyCount(), 3u);

    // Clear must also let go of the borrowed array. If it only reset the count, the next add would
    // write its record over the caller's first one.
    PropertyBlock cleared(records.data(), records.size(), values.data(), values.size());
    cleared.Clear();
    cleared.AddFloat(9, 2.0f);
    EXPECT_EQ(std::memcmp(records.data(), original.data(), records.size() * sizeof(records[0])), 0);
    EXPECT_EQ(*cleared.FindFloat(9), 2.0f);
}

TEST_F(PropertyBlockTest, RecordedRecordsPastTheValuesAreDropped) {
    // Against five values, record 1 uses index 0 and record 2 uses 1 to 4, ending exactly at the
    // limit, so both stay. Record 3 would need 16 floats from index 2, and record 4 has a negative
    // offset, so both are left out.
    std::vector<PropertyBlock::Property> records = {
        {1, 1, 1, 0, 1, 0}, {2, 1, 4, 0, 1, 1}, {3, 4, 4, 0, 1, 2}, {4, 1, 1, 0, 1, -1}};
    const float values[5] = {1, 2, 3, 4, 5};
    PropertyBlock block(records.data(), records.size(), values, 5);
    EXPECT_EQ(block.GetPropertyCount(), 2u);
    EXPECT_NE(block.FindFloat(1), nullptr);
    EXPECT_NE(block.FindVector(2), nullptr);
    EXPECT_EQ(block.FindFloat(4), nullptr);
    // Unlike a fully valid array, which is borrowed, a filtered one has to be held in the block's
    // own storage.
    EXPECT_TRUE(block.OwnsProperties());
}

} // namespace
