// The occlusion kit stand-in: its byte form is checked in full, and a query sees through
// open gates in view only.

#include "occlusion/OcclusionKitStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace TARNWICK_TEST_UNIT {

using occlusion::Box;
using occlusion::Query;
using occlusion::Tome;

// The corners are not sorted: pass the smaller values first, as the box tests rely on min <= max.
Box MakeBox(float x0, float y0, float z0, float x1, float y1, float z1) {
    Box b;
    b.min[0] = x0, b.min[1] = y0, b.min[2] = z0;
    b.max[0] = x1, b.max[1] = y1, b.max[2] = z1;
    return b;
}

// Three rooms along x (0-10, 10-20, 20-30), gates at x = 10 and x = 20, one object per room
// and one outside every room.
Tome Corridor() {
    // Neighbouring rooms share the planes x = 10 and x = 20, and the gates are flat boxes in those
    // planes. User indices (100 to 102, 200) differ from list positions (0 to 3), so a mix-up of
    // the two would show in the results.
    Tome t;
    for (int i = 0; i < 3; ++i)
        t.cells.push_back({MakeBox(10.0f * i, 0, -5, 10.0f * (i + 1), 5, 5)});
    for (int i = 0; i < 3; ++i)
        t.objects.push_back({100 + i, i, MakeBox(10.0f * i + 4, 1, -1, 10.0f * i + 6, 2, 1)});
    t.objects.push_back({200, -1, MakeBox(40, 1, -1, 42, 2, 1)});
    // Its lowest y is 3 while every object tops out at 2, so a ceiling plane can cut off this gate
    // without cutting off any object.
    t.gates.push_back({3, 0, 1, MakeBox(10, 3, -1, 10, 5, 1)}); // high in the wall
    t.gates.push_back({4, 1, 2, MakeBox(20, 1, -1, 20, 3, 1)});
    return t;
}

// Half-spaces x >= minX and y <= maxY: a viewer looking along +x.
void LookAlongX(Query& q, float viewX, float minX = -1000.0f, float maxY = 1000.0f) {
    // The defaults lie far outside the corridor and so cull nothing. The second plane reads -y +
    // maxY >= 0.
    occlusion::Plane4 planes[2];
    planes[0].n[0] = 1, planes[0].n[1] = 0, planes[0].n[2] = 0;
    planes[0].d = -minX;
    planes[1].n[0] = 0, planes[1].n[1] = -1, planes[1].n[2] = 0;
    planes[1].d = maxY;
    // Height 2 and z 0 lie inside every room, so viewX alone picks the viewer's room.
    const float position[3] = {viewX, 2, 0};
    q.SetFrustum(planes, 2, position);
}

TEST(OcclusionKitStandIn, RoundTripsItsByteForm) {
    const Tome t = Corridor();
    const std::vector<std::uint8_t> bytes = occlusion::SerializeTome(t);
    EXPECT_EQ(bytes.size(), 20u + 3 * 24 + 4 * 32 + 2 * 36);
    Tome* loaded = occlusion::LoadTome(bytes.data(), bytes.size());
    // Has to stop the test on null, since the lines below dereference the pointer.
    ASSERT_NE(loaded, nullptr);
    // Comparing the bytes again covers every field at once, floats bit for bit.
    EXPECT_EQ(occlusion::SerializeTome(*loaded), bytes);
    ASSERT_EQ(loaded->objects.size(), 4u);
    EXPECT_EQ(loaded->objects[3].userIndex, 200);
    EXPECT_EQ(loaded->gates[1].cellB, 2);
    occlusion::ReleaseTome(loaded);
}

TEST(OcclusionKitStandIn, RefusesEveryMalformedForm) {
    const std::vector<std::uint8_t> good = occlusion::SerializeTome(Corridor());
    // Each case changes one 4-byte field of a valid block, so a refusal can be traced to that
    // field.
    auto with = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> b = good;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    auto withFloat = [&](std::size_t at, float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return with(at, bits);
    };
    // Cells start at byte 20, objects at 92 and gates at 220. Thus objects + 4 is the first
    // object's cell, gates + 8 the first gate's second cell and gates + 12 its min x.
    const std::size_t objects = 20 + 3 * 24, gates = objects + 4 * 32;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Three cells make 2 the last valid index, so 3 tests the exact edge. The count over the limit
    // and the all-ones count are stopped by the limit check, before any size is computed. Writing
    // 50 at byte 20 puts the first cell's min x above its max x of 10.
    std::vector<Case> cases = {
        {"empty", {}},
        {"magic", with(0, 0x4B434F4Fu)},
        {"version", with(4, 2)},
        {"cell count past the bytes", with(8, 4)},
        {"object count over the limit", with(12, occlusion::kMaxTomeCount + 1)},
        {"gate count wraps the size", with(16, 0xFFFFFFFFu)},
        {"object cell past the cells", with(objects + 4, 3)},
        {"object cell below -1", with(objects + 4, std::uint32_t(-2))},
        {"gate cell past the cells", with(gates + 8, 7)},
        {"not a number", withFloat(20, std::nanf(""))},
        {"infinity", withFloat(gates + 12, std::numeric_limits<float>::infinity())},
        {"inverted box", withFloat(20, 50.0f)},
    };
    std::vector<std::uint8_t> truncated = good;
    truncated.pop_back();
    cases.push_back({"truncated", truncated});
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"trailing byte", longer});
    for (const Case& c : cases) {
        Tome* t = occlusion::LoadTome(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(t, nullptr) << c.what;
        // Does nothing on the expected null, and frees the tome if a bad block was accepted after
        // all.
        occlusion::ReleaseTome(t);
    }
}

TEST(OcclusionKitStandIn, SeesThroughOpenGatesInViewOnly) {
    const Tome t = Corridor();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> gates; // empty: no buffer attached
        float viewX;
        float minX;
        float maxY;
        std::vector<int> visible;
    };
    // Object 3 belongs to no cell, so closed gates never hide it. A ceiling at 2.5 lies under the
    // first gate's bottom edge at 3 and cuts it off, while 3.5 lets it through. In the last case
    // object 2 (x 24 to 26) does cross the plane at x = 25, but its room is not reached because
    // the first gate at x = 10 is out of view.
    const Case cases[] = {
        {"no gate buffer: all open", {}, 5, -1000, 1000, {0, 1, 2, 3}},
        {"both gates open", {1, 1}, 5, -1000, 1000, {0, 1, 2, 3}},
        {"second gate closed", {1, 0}, 5, -1000, 1000, {0, 1, 3}},
        {"first gate closed", {0, 1}, 5, -1000, 1000, {0, 3}},
        {"viewer in the middle room, first gate closed", {0, 1}, 15, -1000, 1000, {1, 2, 3}},
        {"first gate out of view", {1, 1}, 15, -1000, 2.5f, {1, 2, 3}},
        {"first gate in view", {1, 1}, 15, -1000, 3.5f, {0, 1, 2, 3}},
        {"viewer outside every room", {0, 0}, 50, -1000, 1000, {0, 1, 2, 3}},
        {"objects behind the view", {1, 1}, 5, 25, 1000, {3}},
    };
    for (const Case& c : cases) {
        Query q;
        // A null pointer here means no buffer, which opens all gates, unlike a buffer of zeros,
        // which closes them.
        q.AttachGateStates(c.gates.empty() ? nullptr : c.gates.data(), int(c.gates.size()));
        LookAlongX(q, c.viewX, c.minX, c.maxY);
        // The leftover 99 shows that the query clears the list before filling it.
        std::vector<int> out = {99};
        EXPECT_EQ(q.QueryVisibleObjects(&t, out), Query::kStatusOK) << c.what;
        EXPECT_EQ(out, c.visible) << c.what;
    }
}

TEST(OcclusionKitStandIn, BoxesBehindClosedGatesFailTheBufferTest) {
    const Tome t = Corridor();
    const std::uint8_t gates[2] = {1, 0};
    Query q;
    // No planes and no stored tome yet, so nothing can reject the box.
    EXPECT_TRUE(q.IsBoxVisible(MakeBox(25, 1, -1, 26, 2, 1))); // no query yet
    q.AttachGateStates(gates, 2);
    LookAlongX(q, 5);
    std::vector<int> out;
    ASSERT_EQ(q.QueryVisibleObjects(&t, out), Query::kStatusOK);
    // Room 2 can be entered only through the second gate, which is closed.
    EXPECT_EQ(q.GetReachedCells(), (std::vector<std::uint8_t>{1, 1, 0}));
    EXPECT_TRUE(q.IsBoxVisible(MakeBox(15, 1, -1, 16, 2, 1)));  // reached room
    EXPECT_FALSE(q.IsBoxVisible(MakeBox(25, 1, -1, 26, 2, 1))); // behind the closed gate
    EXPECT_TRUE(q.IsBoxVisible(MakeBox(19, 1, -1, 21, 2, 1)));  // straddles into a reached room
    EXPECT_TRUE(q.IsBoxVisible(MakeBox(45, 1, -1, 46, 2, 1)));  // outside every room
    // Only the planes change and no query runs: the box test pairs the current planes with the
    // cells reached last time.
    LookAlongX(q, 5, 50);
    EXPECT_FALSE(q.IsBoxVisible(MakeBox(45, 1, -1, 46, 2, 1))); // out of view
}

TEST(OcclusionKitStandIn, AQueryWithoutDataCannotAnswer) {
    Query q;
    LookAlongX(q, 0);
    std::vector<int> out = {1};
    EXPECT_EQ(q.QueryVisibleObjects(nullptr, out), Query::kStatusCannotAnswer);
    EXPECT_TRUE(out.empty());
    // The failed query stored no tome, so the view planes alone decide.
    EXPECT_TRUE(q.IsBoxVisible(MakeBox(0, 0, 0, 1, 1, 1)));
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

TEST(OcclusionKitStandIn, SweptBoxesMeetTheirTargets) {
    const Box target = MakeBox(0, 0, 0, 10, 1, 10); // a floor
    const float down[3] = {0, -1, 0};
    const float slanted[3] = {-0.6f, -0.8f, 0};
    const float sideways[3] = {1, 0, 0};
    struct Case {
        const char* what;
        Box box;
        const float* direction;
        bool meets;
    };
    // The overhanging box has its centre at x = 10.75, past the floor's edge, but the floor grown
    // by its half width of 1.25 reaches 11.25. For the box below, both y crossings have negative t
    // (-7 and -5), so the sweep never gets there. The one passing over leaves the y slab at t =
    // 7.5, long before it enters the x slab at 50.
    const Case cases[] = {
        {"straight above", MakeBox(4, 5, 4, 5, 6, 5), down, true},
        {"above, beside the floor", MakeBox(11, 5, 4, 12, 6, 5), down, false},
        {"overhanging the edge", MakeBox(9.5f, 5, 4, 12, 6, 5), down, true},
        {"below, moving away", MakeBox(4, -6, 4, 5, -5, 5), down, false},
        {"already overlapping", MakeBox(4, 0.5f, 4, 5, 3, 5), down, true},
        {"slanted from beyond the edge", MakeBox(12, 3, 4, 13, 4, 5), slanted, true},
        {"slanted, from high up", MakeBox(19.5f, 20, 4, 20.5f, 21, 5), slanted, true},
        {"slanted, passing over", MakeBox(40, 5, 4, 41, 6, 5), slanted, false},
        {"parallel, in the slab", MakeBox(-5, 0.2f, 4, -4, 0.8f, 5), sideways, true},
        {"parallel, above the slab", MakeBox(-5, 2, 4, -4, 3, 5), sideways, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query::SweptBoxMeets(c.box, c.direction, target), c.meets) << c.what;
}

TEST(OcclusionKitStandIn, ShadowCastersOfTheVisibleReceivers) {
    // The tome has no cells and the query gets no frustum: shadow casters depend on the arguments
    // alone.
    Tome t;
    t.objects.push_back({0, -1, MakeBox(-10, -1, -10, 10, 0, 10)}); // ground
    t.objects.push_back({1, -1, MakeBox(-1, 2, -1, 1, 4, 1)});      // over it
    t.objects.push_back({2, -1, MakeBox(50, 2, -1, 52, 4, 1)});     // over the pad
    const Box pad = MakeBox(49, -1, -2, 53, 0, 2);
    // One box stands over the ground, one over the pad, and one at x = 30 in the gap between them,
    // which must never be listed.
    const Box dynamics[] = {MakeBox(3, 1, 3, 4, 2, 4), MakeBox(50, 1, 0, 51, 2, 1),
                            MakeBox(30, 1, 0, 31, 2, 1)};
    const float up[3] = {0, 1, 0};
    const int visibleGround[] = {0, 7}; // 7 is past the tome's objects: ignored
    Query q;
    std::vector<int> statics;
    int dynamic[3];
    int dynamicCount = -1;
    // Aligned and large enough for the first call's single receiver of 24 bytes, so that call uses
    // the work area.
    struct alignas(16) Work {
        unsigned char bytes[256];
    } work;
    // The ground alone; then with the pad as a receiver box, through a work area too small.
    ASSERT_EQ(q.QueryShadowCasters(&t, up, visibleGround, 2, nullptr, 0, dynamics, 3, &work,
                                   sizeof work, statics, dynamic, dynamicCount),
              Query::kStatusOK);
    // The ground lists itself because it overlaps its own receiver box. Object 2 starts at x = 50,
    // well past the ground's edge at 10.
    EXPECT_EQ(statics, (std::vector<int>{0, 1}));
    ASSERT_EQ(dynamicCount, 1);
    EXPECT_EQ(dynamic[0], 0);
    // Two receivers need 48 bytes but only 8 are offered, so they go to the heap; the results must
    // not depend on where they are kept.
    ASSERT_EQ(q.QueryShadowCasters(&t, up, visibleGround, 2, &pad, 1, dynamics, 3, &work, 8,
                                   statics, dynamic, dynamicCount),
              Query::kStatusOK);
    EXPECT_EQ(statics, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(dynamicCount, 2);
    EXPECT_EQ(dynamic[1], 1);
    // Without a tome the kit cannot answer and writes nothing.
    EXPECT_EQ(q.QueryShadowCasters(nullptr, up, visibleGround, 2, &pad, 1, dynamics, 3, nullptr, 0,
                                   statics, dynamic, dynamicCount),
              Query::kStatusCannotAnswer);
    // Both outputs still held results of the previous call, so this shows they are reset before
    // the null check returns.
    EXPECT_TRUE(statics.empty());
    EXPECT_EQ(dynamicCount, 0);
}

} // namespace TARNWICK_TEST_UNIT
