// Linking: assembly pushes per package and prototype, renumbered UIDs, the channel shuffles
// and format codes, a failed texture selection, the package's kept linked binary for clones,
// the fixed inputs, the linker's failures, and the kit's own layouts.
#include "ProceduralTestSupport.h"

#include "Testing/LogCapture.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// The library's kit, counting pushes and links, keeping the shuffles, failing on request.
class CountingKit : public BuiltinSubstanceKit {
public:
    // The count goes up before the failure is decided, so a refused push is counted too. Any
    // nonzero result means failure to the caller.
    int PushAssemblyMemory(SubstanceLinkerHandle* handle, const void* data,
                           std::size_t size) override {
        ++pushes;
        return failPush ? 9 : BuiltinSubstanceKit::PushAssemblyMemory(handle, data, size);
    }
    int CreateOutputWithShuffle(SubstanceLinkerHandle* handle, uint32_t* outUID, int formatCode,
                                int mipmaps, int flags, const SubstanceShuffle& shuffle) override {
        // Shuffles and format codes are appended together, so the same index in both vectors
        // describes the same output, in the order the linker created them.
        shuffles.push_back(shuffle);
        formatCodes.push_back(formatCode);
        return BuiltinSubstanceKit::CreateOutputWithShuffle(handle, outUID, formatCode, mipmaps,
                                                            flags, shuffle);
    }
    int SelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) override {
        // Only a selection of a single output can be refused. Code 4 is also what the built-in kit
        // returns for an output it does not have.
        if (mode == kSubstanceSelectOne && uid == refusedSelection)
            return 4;
        return BuiltinSubstanceKit::SelectOutputs(handle, mode, uid);
    }
    int Link(SubstanceLinkerHandle* handle, const uint8_t** binary, std::size_t* size) override {
        ++links;
        return failLink ? 6 : BuiltinSubstanceKit::Link(handle, binary, size);
    }
    int FixInput(SubstanceLinkerHandle* handle, uint32_t inputUID,
                 const int32_t values[4]) override {
        // The four values are copied out, because the pointer belongs to the caller and need not
        // outlive the call.
        fixed.emplace_back(values, values + 4);
        return BuiltinSubstanceKit::FixInput(handle, inputUID, values);
    }
    int pushes = 0;
    int links = 0;
    std::vector<std::vector<int32_t>> fixed;
    bool failPush = false;
    bool failLink = false;
    // The default matches no output UID used in these tests, so nothing is refused until a test
    // sets it.
    uint32_t refusedSelection = 0xFFFFFFFFu;
    std::vector<SubstanceShuffle> shuffles;
    std::vector<int> formatCodes;
};

class SubstanceLinkerTest : public ProceduralTest {
protected:
    // After the boot, which installs the library's own kit.
    void SetUp() override {
        ProceduralTest::SetUp();
        // The base SetUp has to run first, since its boot installs a kit of its own that would
        // otherwise replace this one.
        SubstanceKitSlot().Install(&kit);
    }
    // GoogleTest builds a new fixture for each test, so the counters and the recorded calls start
    // empty. Within one test they add up, and a loop has to reset what it compares.
    CountingKit kit;
};

// Two materials of the same prototype need the package pushed twice, with the second push
// renumbered so that its UIDs do not clash with the first. A second material of another prototype
// gets by with the first push. In both cases the batch is linked once and the two materials share
// one linked data object.
TEST_F(SubstanceLinkerTest, APackageIsPushedOncePerPrototypeAndRenumberedWhenAgain) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    const struct {
        const char* secondPrototype;
        int pushes;
    } cases[] = {{"same", 2}, {"other", 1}};
    for (const auto& c : cases) {
        kit.pushes = 0;
        ProceduralTexture* t1 = MakeTexture(1);
        ProceduralTexture* t2 = MakeTexture(1);
        ProceduralMaterial* first = MakeMaterial(package, {t1}, {Input("a", 10)}, 0, 1, "same");
        ProceduralMaterial* second =
            MakeMaterial(package, {t2}, {Input("a", 10)}, 0, 1, c.secondPrototype);
        PackSubstances({first, second});
        EXPECT_EQ(kit.pushes, c.pushes) << c.secondPrototype;
        EXPECT_TRUE(first->IsLinked());
        EXPECT_TRUE(second->IsLinked());
        EXPECT_EQ(first->GetLinkedData(), second->GetLinkedData());
        // The marks hold only for one batch. The next case uses the same package again and needs
        // its pushes counted from a clean start.
        EXPECT_EQ(package->m_Pushed, false); // cleared at the end of every batch
        EXPECT_TRUE(package->m_PushedPrototypes.empty());
        // Every material finds its input under its own linked identifier.
        EXPECT_EQ(first->FindInput("a")->internalIndex, 0u);
        if (c.pushes == 2) {
            // The input was 10 in the package but has a new identifier in the second push. Its
            // index is 1 because the first material's copy of the input takes index 0 in the
            // shared binary.
            EXPECT_NE(second->FindInput("a")->linkedIdentifier, 10u); // renumbered
            EXPECT_EQ(second->FindInput("a")->internalIndex, 1u);
        }
        // Linking also fills in the texture's output UID, which is nonzero once the output has
        // been created.
        EXPECT_NE(t1->GetUIDBeforeFormat(), 0u);
    }
}

// One material with four textures covers the cases side by side. Outputs are created in the order
// of the texture list, so shuffle 0 belongs to plain, 1 to alpha, 2 to usage3 and 3 to usage4.
// Three of them draw on output 1, yet each gets an output of its own.
TEST_F(SubstanceLinkerTest, ShufflesAndFormatCodes) {
    SubstanceArchive* package = MakePackage({1, 2}, {});
    ProceduralTexture* plain = MakeTexture(1, 0); // PVRTC: code 7
    ProceduralTexture* alpha = MakeTexture(1, 1); // RGBA32 with grey alpha from output 2
    alpha->SetAlphaSource(5);
    // The output's number sits in the upper 32 bits of the 64-bit UID, so this value names output
    // 2 and reappears as sourceUID 2 in the shuffle.
    alpha->SetAlphaSourceUID(uint64_t{2} << 32);
    ProceduralTexture* usage3 = MakeTexture(1, 1);
    usage3->SetUsageMode(3);
    usage3->UpdateFormat(); // usage 3 becomes 4
    ProceduralTexture* usage4 = MakeTexture(2, 1);
    usage4->SetUsageMode(4);
    SubstanceInput input = Input("a", 0);
    // The input is listed as changing output 2 only. As the alpha texture shows output 1 with its
    // alpha from output 2, packing has to add 1 to this set, or a change of the input would leave
    // that texture out of date.
    input.alteredTexturesUID = {2};
    ProceduralMaterial* material =
        MakeMaterial(package, {plain, alpha, usage3, usage4}, {input}, 0, 1);
    // A nonzero identifier is taken as already resolved. Since the linked binary has no input 77,
    // the material is marked broken and one error is logged, but the outputs have been created by
    // then and their shuffles can still be checked.
    material->GetInputs()[0].internalIdentifier = 77; // known, no look-up
    EngineLogCapture log;
    PackSubstances({material});
    ASSERT_EQ(kit.shuffles.size(), 4u);
    EXPECT_EQ(kit.formatCodes, (std::vector<int>{7, 0, 0, 0}));
    const SubstanceShuffle& p = kit.shuffles[0];
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.channels[1].sourceChannel, 1u);
    EXPECT_EQ(p.channels[3].sourceUID, 1u);     // no alpha source: its own output
    EXPECT_EQ(p.channels[3].sourceChannel, 0u); // grey by default
    const SubstanceShuffle& a = kit.shuffles[1];
    EXPECT_EQ(a.channels[3].sourceUID, 2u);
    EXPECT_EQ(a.channels[3].sourceChannel, 0u);
    const SubstanceShuffle& u4 = kit.shuffles[2]; // usage 3 turned 4
    EXPECT_EQ(u4.mode, 1);
    EXPECT_EQ(u4.channels[0].levelHigh, 1.0f);
    EXPECT_EQ(u4.channels[1].levelLow, 1.0f);
    // An input that changes the alpha source changes the texture too.
    EXPECT_EQ(material->GetInputs()[0].alteredTexturesUID, (std::set<uint32_t>{1, 2}));
    EXPECT_NE(material->GetFlags() & ProceduralMaterial::kBroken, 0u); // input 77 is unknown
    EXPECT_EQ(log.CountExact("Failed to pack substances (SubstanceInputDesc)"), 1);
}

// Both materials are in one batch and share a package, but use different prototypes. Refusing
// output 2 breaks the second material alone, while the batch is still linked for the first.
TEST_F(SubstanceLinkerTest, AFailedSelectionDropsOnlyItsMaterial) {
    SubstanceArchive* package = MakePackage({1, 2}, {});
    ProceduralMaterial* kept = MakeMaterial(package, {MakeTexture(1)});
    ProceduralMaterial* refused = MakeMaterial(package, {MakeTexture(2)}, {}, 0, 1, "h");
    kit.refusedSelection = 2;
    EngineLogCapture log;
    PackSubstances({kept, refused});
    EXPECT_EQ(log.CountExact("Failed to pack substance (Substance_Linker_Select_Select, 4)"), 1);
    EXPECT_NE(refused->GetFlags() & ProceduralMaterial::kBroken, 0u);
    EXPECT_FALSE(refused->IsLinked());
    EXPECT_TRUE(kept->IsLinked());
    // A count of 1 shows that the dropped material holds no reference to the shared linked data.
    EXPECT_EQ(kept->GetLinkedData()->referenceCount, 1);
}

// With kSharedLinkedData the first link stores its binary in the package under the prototype's
// name. A later material packed on its own with the same prototype takes that binary and skips the
// link step.
TEST_F(SubstanceLinkerTest, ASingleCloneReusesThePackagesLinkedBinary) {
    SubstanceArchive* package = MakePackage({1}, {});
    ProceduralMaterial* first =
        MakeMaterial(package, {MakeTexture(1)}, {}, ProceduralMaterial::kSharedLinkedData);
    PackSubstances({first});
    ASSERT_TRUE(first->IsLinked());
    EXPECT_EQ(kit.links, 1);
    EXPECT_TRUE(package->HasLinkedData("g"));
    EXPECT_EQ(first->GetLinkedData()->binary, package->GetLinkedData("g"));

    ProceduralMaterial* clone =
        MakeMaterial(package, {MakeTexture(1)}, {}, ProceduralMaterial::kSharedLinkedData);
    PackSubstances({clone});
    EXPECT_EQ(kit.links, 1); // not linked again
    ASSERT_TRUE(clone->IsLinked());
    // Each material has its own linked data object, while both objects point to the same bytes in
    // the package.
    EXPECT_NE(clone->GetLinkedData(), first->GetLinkedData());
    EXPECT_EQ(clone->GetLinkedData()->binary, package->GetLinkedData("g"));
    clone->ReleaseLinkedData();
    first->ReleaseLinkedData();
    // The materials do not own the bytes, so releasing both must not free them. The first byte is
    // read as well, since a pointer that is not null proves little about what it points to.
    ASSERT_NE(package->GetLinkedData("g"), nullptr); // the package's copy stays
    EXPECT_EQ(package->GetLinkedData("g")[0], 'S');

    EngineLogCapture log;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    // A prototype's binary can be saved once; a second attempt returns false and logs an error.
    EXPECT_FALSE(package->SaveLinkedData("g", bytes, 4));
    EXPECT_EQ(
        log.CountExact("Trying to save linked substance data to a package that already has it"), 1);
}

// An input without an index in the engine is normally an error. Bit 0x20 lifts that for the seed,
// whose value has become part of the link.
TEST_F(SubstanceLinkerTest, FixedInputsNeedNoIndexOnlyUnderBit0x20) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}, {11, 4}});
    const struct {
        uint32_t flags;
        bool broken;
    } cases[] = {{ProceduralMaterial::kFixedOutputSizeAndSeed, false}, {0, true}};
    for (const auto& c : cases) {
        ProceduralMaterial* material =
            MakeMaterial(package, {MakeTexture(1)},
                         {Input("a", 10, 0, 0), Input("$randomseed", 11, 4, 1)}, c.flags);
        // Under bit 0x20 the seed is fixed into the link and leaves the engine's inputs;
        // without it, a seed the engine does not know is an error.
        if (c.flags == 0)
            material->GetInputs()[1].internalIdentifier = 99;
        // The capture is opened anew for each case, so the count below covers this pack alone.
        EngineLogCapture log;
        PackSubstances({material});
        EXPECT_EQ((material->GetFlags() & ProceduralMaterial::kBroken) != 0, c.broken) << c.flags;
        EXPECT_EQ(log.CountExact("Failed to pack substances (SubstanceInputDesc)"),
                  c.broken ? 1 : 0);
        if (!c.broken) {
            // All bits set marks an input that has no index in the engine.
            EXPECT_EQ(material->FindInput("$randomseed")->internalIndex, 0xFFFFFFFFu);
        }
    }
}

// Scalars are floats but the kit takes 32-bit integers. In C++ a cast of NaN or of a float outside
// the integer range is undefined, so those values have to be handled before the cast: -2.9 gives
// -2, 7.9 gives 7, 1e20 gives INT32_MAX and NaN gives 0.
TEST_F(SubstanceLinkerTest, FixedInputValuesAreTruncatedTowardZeroAndSaturate) {
    SubstanceArchive* package = MakePackage({1}, {{11, 4}});
    SubstanceInput seed = Input("$randomseed", 11, 4, 0);
    const float values[4] = {-2.9f, 7.9f, 1e20f, std::numeric_limits<float>::quiet_NaN()};
    std::copy(values, values + 4, seed.value.scalar);
    ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)}, {seed},
                                                ProceduralMaterial::kFixedOutputSizeAndSeed);
    PackSubstances({material});
    ASSERT_EQ(kit.fixed.size(), 1u);
    EXPECT_EQ(kit.fixed[0], (std::vector<int32_t>{-2, 7, INT32_MAX, 0}));
}

// The blocks fail at three stages: the push, the link and the creation of the linker. Each ends
// with the material marked broken and one message that names the stage. A switch set on the shared
// kit is turned off again so that the next block reaches its own failure.
TEST_F(SubstanceLinkerTest, LinkerFailuresBreakTheBatch) {
    SubstanceArchive* package = MakePackage({1}, {});
    {
        kit.failPush = true;
        ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)});
        EngineLogCapture log;
        PackSubstances({material});
        EXPECT_EQ(
            log.CountExact("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"),
            1);
        EXPECT_NE(material->GetFlags() & ProceduralMaterial::kBroken, 0u);
        kit.failPush = false;
    }
    {
        // Pushes succeed here, so the package has been marked as pushed by the time the link
        // fails.
        kit.failLink = true;
        ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)});
        EngineLogCapture log;
        PackSubstances({material});
        EXPECT_EQ(log.CountExact("Failed to pack substances (substanceLinkerHandleLink)"), 1);
        EXPECT_NE(material->GetFlags() & ProceduralMaterial::kBroken, 0u);
        EXPECT_FALSE(package->m_Pushed); // the package's marks are cleared on failure too
        kit.failLink = false;
    }
    {
        // The empty kit is declared before the scoped install, so it is destroyed after the
        // install has ended and the slot does not refer to a dead object.
        NullSubstanceKit none;
        ScopedServiceInstall<SubstanceKit> noKit(SubstanceKitSlot(), none);
        ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)});
        EngineLogCapture log;
        PackSubstances({material});
        EXPECT_EQ(log.CountExact("Failed to initialize substance linker"), 1);
        EXPECT_NE(material->GetFlags() & ProceduralMaterial::kBroken, 0u);
    }
}

// The kit is called directly, without the fixture, from assembly to rendered pixels. The rejected
// calls are mixed in with the good ones, which also shows that a handle stays usable after a
// failed call.
TEST(BuiltinSubstanceKit, RejectsShortAndMisalignedBinaries) {
    BuiltinSubstanceKit kit;
    SubstanceEngineContext* context = nullptr;
    ASSERT_EQ(kit.CreateEngineContext(&context), 0);
    // The assembly has outputs 1 and 2 and a single input with UID 3.
    const std::vector<uint8_t> assembly = BuildSubstanceAssembly({1, 2}, {{3, 0}});
    // An assembly is no linked binary; a truncated one and a misaligned one fail too.
    alignas(4) uint8_t buffer[64] = {'S', 'B', 'L', 'K', 200, 0, 0, 0};
    SubstanceEngineHandle* handle = nullptr;
    EXPECT_NE(kit.OpenHandle(&handle, context, assembly.data(), assembly.size(), nullptr), 0);
    EXPECT_NE(kit.OpenHandle(&handle, context, buffer, 8, nullptr), 0);
    // The buffer is aligned to 4 bytes, so one byte further on is certain to be misaligned. This
    // failure has its own code, 7, while the two calls above need only be nonzero.
    EXPECT_EQ(kit.OpenHandle(&handle, context, buffer + 1, 8, nullptr), 7);

    SubstanceLinkerContext* linker = nullptr;
    SubstanceLinkerHandle* link = nullptr;
    ASSERT_EQ(kit.CreateLinkerContext(&linker, 65537, 19), 0);
    ASSERT_EQ(kit.CreateLinkerHandle(&link, linker), 0);
    // One byte is missing, so the push is refused; the full assembly is then accepted by the same
    // handle.
    EXPECT_NE(kit.PushAssemblyMemory(link, assembly.data(), assembly.size() - 1), 0);
    EXPECT_EQ(kit.PushAssemblyMemory(link, assembly.data(), assembly.size()), 0);
    EXPECT_EQ(kit.SelectOutputs(link, kSubstanceSelectOne, 5), 4);
    // Only output 2 is selected, so the linked binary can render 2, while the later request for
    // output 1 returns 8.
    EXPECT_EQ(kit.SelectOutputs(link, kSubstanceSelectOne, 2), 0);
    const uint8_t* binary = nullptr;
    std::size_t size = 0;
    ASSERT_EQ(kit.Link(link, &binary, &size), 0);
    ASSERT_EQ(kit.OpenHandle(&handle, context, binary, size, nullptr), 0);
    SubstanceInputDescription description;
    EXPECT_EQ(kit.GetInputDescription(handle, 0, &description), 0);
    EXPECT_EQ(description.uid, 3u);
    EXPECT_NE(kit.GetInputDescription(handle, 1, &description), 0);
    std::vector<uint8_t> rgba;
    // A 2 by 2 image at 4 bytes per pixel fills 16 bytes.
    EXPECT_EQ(kit.RenderOutput(handle, 2, 2, 2, rgba), 0);
    EXPECT_EQ(rgba.size(), 16u);
    EXPECT_EQ(kit.RenderOutput(handle, 1, 2, 2, rgba), 8); // not selected
    // The linker handle is kept until the engine handle opened on its binary is gone, and each
    // context is released after its handle.
    kit.ReleaseHandle(handle);
    kit.ReleaseLinkerHandle(link);
    kit.ReleaseLinkerContext(linker);
    kit.ReleaseEngineContext(context);
}

} // namespace
