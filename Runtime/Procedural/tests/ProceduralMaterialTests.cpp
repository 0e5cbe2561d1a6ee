// Procedural materials: the serialized form and its flag and name rules, reference
// resolution, input changes with their clamping and rounding, the fixed inputs that relink,
// the time-driven input, clones and the shared linked data.
#include "ProceduralTestSupport.h"

#include <cstring>
#include <limits>

namespace {

using ProceduralMaterialTest = ProceduralTest;

// Round trip through Write and Read. 0x10001 is 0x1 plus 0x10000. The source keeps 0x1 after the
// write, while the copy ends with flags 0, so neither bit survives the load.
TEST_F(ProceduralMaterialTest, SerializedFlagsAndNameRules) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)}, {Input("a", 10)}, 0, 4);
    material->SetName("wood");
    material->SetFlags(0x10001);
    // An empty prototype name comes back as the material's own name. Source and copy are both
    // named "wood", so the check holds whichever side of the round trip fills the name in.
    material->SetPrototypeName("");
    material->GetInputs()[0].enumValues = {{3, "three"}};
    material->GetInputs()[0].alteredTexturesUID = {1, 7};
    const std::vector<uint8_t> bytes = Write(*material);
    EXPECT_EQ(material->GetFlags(), 0x1u); // the write clears 0x10000 after writing it

    // The copy starts with the helper's behaviour 1, prototype "g" and no inputs, so the behaviour
    // 4 and the input "a" checked below can only come from the bytes read.
    ProceduralMaterial* copy = MakeMaterial(package, {MakeTexture(1)});
    copy->SetName("wood");
    Read(*copy, bytes);
    EXPECT_EQ(copy->GetFlags(), 0u);
    EXPECT_EQ(copy->GetLoadingBehavior(), 4);
    EXPECT_EQ(copy->GetPrototypeName(), "wood");
    ASSERT_EQ(copy->GetInputs().size(), 1u);
    const SubstanceInput& input = copy->GetInputs()[0];
    EXPECT_EQ(input.name, "a");
    EXPECT_EQ(input.internalIdentifier, 10u);
    EXPECT_EQ(input.alteredTexturesUID, (std::set<uint32_t>{1, 7}));
    ASSERT_EQ(input.enumValues.size(), 1u);
    EXPECT_EQ(input.enumValues[0].text, "three");
    EXPECT_NE(input.flags & SubstanceInput::kNeedsRelink, 0u);
    // The last 16 bytes are the hash.
    ASSERT_GE(bytes.size(), 20u);
    // The rate is the int32 just before the hash: 16 + 4 = 20 bytes from the end. A field added
    // after the rate moves it and fails this check. Neither the test nor the helper sets a rate,
    // so 42 is the value a material starts with.
    int32_t rate = 0;
    std::memcpy(&rate, bytes.data() + bytes.size() - 20, 4);
    EXPECT_EQ(rate, 42);
}

// Each row removes or spoils one reference and checks whether resolving marks the material broken.
// A missing package is tolerated with loading behaviour 3 but not with 1.
TEST_F(ProceduralMaterialTest, ReferencesThatDoNotResolveBreakTheMaterial) {
    SubstanceArchive* package = MakePackage({1}, {});
    const struct {
        const char* what;
        bool textures;
        bool withPackage;
        int behavior;
        bool wrongClassTexture;
        bool broken;
    } cases[] = {
        {"no textures", false, true, 1, false, true},
        {"no package", true, false, 1, false, true},
        {"no package, behaviour 3", true, false, 3, false, false},
        {"a texture reference to another class", true, true, 1, true, true},
        {"everything there", true, true, 1, false, false},
    };
    for (const auto& c : cases) {
        std::vector<ProceduralTexture*> textures;
        if (c.textures)
            textures.push_back(MakeTexture(1));
        ProceduralMaterial* material =
            MakeMaterial(c.withPackage ? package : nullptr, textures, {}, 0, c.behavior);
        if (c.wrongClassTexture) {
            // MakeMaterial has already resolved the good texture, so the reference is swapped and
            // resolved a second time. It names a live object of another class, which tests the
            // class check rather than the lookup of an absent object.
            material->GetTextureReferences()[0] = PPtr<ProceduralTexture>(package->GetInstanceID());
            material->ResolveReferences(0);
        }
        EXPECT_EQ((material->GetFlags() & ProceduralMaterial::kBroken) != 0, c.broken) << c.what;
    }
}

// Follows values from SetInput to storage. Integer results fit adding 0.5 and then truncating
// toward zero: 2.5 becomes 3.0 and gives 3, while -2.6 becomes -2.1 and gives -2, not -3. Clamping
// applies on top: 10.6 becomes 11.1, then 11, then the maximum 10.
TEST_F(ProceduralMaterialTest, InputValuesAreRoundedClampedAndChosen) {
    SubstanceArchive* package = MakePackage({1}, {});
    SubstanceInput clampedInt = Input("ci", 1, 4);
    // Only the maximum is set by the test. The lower bound is the input's starting minimum, and
    // -3.2 being stored as 0 shows where it lies.
    clampedInt.flags = SubstanceInput::kClamp;
    clampedInt.maximum = 10;
    SubstanceInput freeInt = Input("fi", 2, 4);
    SubstanceInput clampedFloat2 = Input("cf", 3, 1);
    clampedFloat2.flags = SubstanceInput::kClamp;
    clampedFloat2.maximum = 1;
    // These two components lie outside what a kind 1 input takes. The "cf" case passes 5 and 5 for
    // them and expects 7 and 8 to remain, while the first two are clamped to 0..1.
    clampedFloat2.value.scalar[2] = 7;
    clampedFloat2.value.scalar[3] = 8;
    SubstanceInput enumeration = Input("en", 4, 4);
    enumeration.type = 7;
    enumeration.enumValues = {{3, "a"}, {5, "b"}, {9, "c"}};
    ProceduralMaterial* material =
        MakeMaterial(package, {MakeTexture(1)}, {clampedInt, freeInt, clampedFloat2, enumeration});

    // The expected values for "ci" run 10, 0, 10, 0 and for "fi" 3, -2, 2147483647, 0, so a call
    // that stored nothing would fail its row. A float cannot hold 2147483647 exactly; the literal
    // rounds to 2147483648, as the int32 maximum does when converted, so the exact comparison
    // works.
    const struct {
        const char* name;
        float given[4];
        float stored[4];
    } cases[] = {
        {"ci", {10.6f, 0, 0, 0}, {10, 0, 0, 0}},
        {"ci", {-3.2f, 0, 0, 0}, {0, 0, 0, 0}},
        {"fi", {2.5f, 0, 0, 0}, {3, 0, 0, 0}},
        {"fi", {-2.6f, 0, 0, 0}, {-2, 0, 0, 0}},
        {"cf", {1.5f, -1, 5, 5}, {1, 0, 7, 8}},
        // Values past int32's range saturate, and not a number counts as 0, rather than a cast
        // that is undefined.
        {"ci", {1e20f, 0, 0, 0}, {10, 0, 0, 0}},
        {"ci", {-1e20f, 0, 0, 0}, {0, 0, 0, 0}},
        {"fi", {1e20f, 0, 0, 0}, {2147483647.0f, 0, 0, 0}},
        {"fi", {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The material has not been linked, and the value is then stored during the call, so it
        // can be read back at once. On a linked material SetInput leaves the value in a job
        // instead, as the system tests show.
        material->SetInput(c.name, c.given);
        const SubstanceInput* input = material->FindInput(c.name);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(input->value.scalar[i], c.stored[i]) << c.name << " " << c.given[0];
    }
    // The enumeration's value travels as int32 bits inside the float slot, hence the memcpy in
    // both directions. 4 matches no entry and is equally far from 3 and 5; the earlier entry, 3,
    // is chosen.
    SubstanceValue four;
    const int32_t bits = 4;
    std::memcpy(&four.scalar[0], &bits, 4);
    material->ApplyInputValue("en", four);
    int32_t stored = 0;
    std::memcpy(&stored, &material->FindInput("en")->value.scalar[0], 4);
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(material->FindInput("nothing"), nullptr);
}

// A number input is compared with what it holds, so setting 0.5 over 0.5 marks neither the input
// nor the material. The type 8 input skips that comparison.
TEST_F(ProceduralMaterialTest, OnlyChangesMarkInputsAndTexturesAlwaysDo) {
    SubstanceArchive* package = MakePackage({1}, {});
    SubstanceInput number = Input("n", 1, 0);
    number.value.scalar[0] = 0.5f;
    SubstanceInput image = Input("t", 2, 5);
    image.type = 8;
    ProceduralMaterial* material = MakeMaterial(package, {MakeTexture(1)}, {number, image}, 0, 5);
    const float same[4] = {0.5f, 0, 0, 0};
    material->SetInput("n", same);
    EXPECT_EQ(material->FindInput("n")->flags & SubstanceInput::kValueChanged, 0u);
    EXPECT_EQ(material->GetFlags() & ProceduralMaterial::kInputsChangedSinceLoad, 0u);
    // The input still holds its default value, so this passes in an equal one, and both marks must
    // appear all the same.
    material->ApplyInputValue("t", SubstanceValue());
    EXPECT_NE(material->FindInput("t")->flags & SubstanceInput::kValueChanged, 0u);
    EXPECT_NE(material->GetFlags() & ProceduralMaterial::kInputsChangedSinceLoad, 0u);
}

// The relink happens inside ApplyInputValue: no worker step and no PackSubstances call stands
// between the two IsLinked checks. The value passed is the one already held, so the relink cannot
// depend on a change. The flag that asked for it is cleared afterwards.
TEST_F(ProceduralMaterialTest, AFixedSeedRelinksEvenWithTheSameValue) {
    SubstanceArchive* package = MakePackage({1}, {{10, 4}, {11, 4}});
    // The last arguments, 0 and 1, are the inputs' indices and follow the order of uids 10 and 11
    // in the package's list.
    ProceduralMaterial* material = MakeMaterial(
        package, {MakeTexture(1)}, {Input("a", 10, 4, 0), Input("$randomseed", 11, 4, 1)},
        ProceduralMaterial::kFixedOutputSizeAndSeed);
    EXPECT_FALSE(material->IsLinked());
    material->ApplyInputValue("$randomseed", material->FindInput("$randomseed")->value);
    EXPECT_TRUE(material->IsLinked());
    EXPECT_EQ(material->GetFlags() & ProceduralMaterial::kFixedOutputSizeAndSeed, 0u);
    EXPECT_EQ(material->GetFlags() & ProceduralMaterial::kBroken, 0u);
}

// The first two cases sit on either side of 42 ms, the starting rate seen in the serialization
// test: 0.040 s after the last update is too early, 0.043 s is enough. A time that went backwards,
// 0.5 after 1.0, updates as well.
TEST_F(ProceduralMaterialTest, TimeUpdatesFollowTheRate) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    ProceduralMaterial* material =
        MakeMaterial(package, {MakeTexture(1)}, {Input("$time", 10)}, 0, 1);
    const struct {
        float time;
        bool updates;
    } cases[] = {{1.040f, false}, {1.043f, true}, {0.5f, true}};
    for (const auto& c : cases) {
        // Reset for each case, since an update moves the last time and would shift the interval
        // measured by the next case.
        material->SetLastTime(1.0f);
        material->UpdateTime(c.time);
        EXPECT_EQ(material->GetLastTime(), c.updates ? c.time : 1.0f) << c.time;
        // Compares two booleans: the input must equal the new time exactly when an update is
        // expected. The three times differ, so a value left by an earlier case cannot pass for a
        // new one.
        EXPECT_EQ(material->FindInput("$time")->value.scalar[0] == c.time, c.updates) << c.time;
    }
    // A rate of 0 turns the updates off: even 4 seconds later the last time stays at 1.0.
    material->SetAnimationUpdateRate(0);
    material->SetLastTime(1.0f);
    material->UpdateTime(5.0f);
    EXPECT_EQ(material->GetLastTime(), 1.0f);
}

TEST_F(ProceduralMaterialTest, ClonesShareTexturesUntilTheyCloneThem) {
    SubstanceArchive* package = MakePackage({1}, {{10, 0}});
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* source = MakeMaterial(package, {texture}, {Input("a", 10)}, 0x1024, 2, "p");
    source->SetSize(7, 8);
    ProceduralMaterial* clone = Keep(ProceduralMaterial::CloneForInstance(*source));
    ASSERT_NE(clone, nullptr);
    // 0x1024 is 0x1000 + 0x20 + 0x4 and 0x108C is 0x1000 + 0x80 + 0x8 + 0x4. The clone drops 0x20
    // and gains 0x80 and 0x8, the latter being the request to clone textures later.
    EXPECT_EQ(clone->GetFlags(), 0x108Cu);
    EXPECT_EQ(clone->GetPrototypeName(), "p");
    EXPECT_EQ(clone->GetWidth(), 7);
    EXPECT_EQ(clone->GetLoadingBehavior(), 2);
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    EXPECT_EQ(clone->GetTextures()[0], texture);
    EXPECT_FALSE(clone->IsLinked());

    clone->RebuildTextures(); // bit 0x8: the textures are cloned first
    EXPECT_EQ(clone->GetFlags() & ProceduralMaterial::kCloneTextures, 0u);
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    // The cloned texture was made by the material, not by a helper, so it is registered here for
    // TearDown to destroy.
    ProceduralTexture* own = Keep(clone->GetTextures()[0]);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, texture);
    EXPECT_EQ(own->GetOwner(), clone);
    // The clone is not linked, so rebuilding queues it for a link rather than a generation.
    EXPECT_EQ(system->GetLinkQueueSize(), 1u);
}

// A renderer's material instance of a procedural material is a procedural clone, named after
// the source, owned by the renderer; the owner's second request gets the same instance.
TEST_F(ProceduralMaterialTest, MaterialInstancesOfProceduralMaterialsAreClones) {
    ProceduralMaterial* source =
        MakeMaterial(MakePackage({1}, {}), {MakeTexture(1)}, {}, 0, 2, "p");
    source->SetName("stone");
    Ondra::Material* instance = Ondra::Material::CreateInstance(source, 4242, false);
    ASSERT_NE(instance, nullptr);
    Keep(instance);
    ASSERT_EQ(instance->GetClassID(), ProceduralMaterial::kClassID);
    auto* clone = static_cast<ProceduralMaterial*>(instance);
    EXPECT_STREQ(clone->GetName(), "stone (Instance)");
    EXPECT_EQ(clone->GetOwnerInstanceID(), 4242);
    EXPECT_EQ(clone->GetPrototypeName(), "p");
    EXPECT_NE(clone->GetFlags() & ProceduralMaterial::kCloneTextures, 0u);
    // Passing the instance itself with the same owner returns it unchanged, so repeated requests
    // do not build clones of clones.
    EXPECT_EQ(Ondra::Material::CreateInstance(clone, 4242, false), clone);
}

TEST_F(ProceduralMaterialTest, LinkedDataIsSharedAndFreedWithTheLastMaterial) {
    SubstanceArchive* package = MakePackage({1, 2}, {});
    ProceduralMaterial* first = MakeMaterial(package, {MakeTexture(1)});
    ProceduralMaterial* second = MakeMaterial(package, {MakeTexture(2)}, {}, 0, 1, "h");
    // The prototypes "g" and "h" differ, yet one call puts both materials in one batch with a
    // single linked record, counted once per material.
    PackSubstances({first, second});
    ASSERT_TRUE(first->IsLinked());
    ASSERT_EQ(first->GetLinkedData(), second->GetLinkedData());
    EXPECT_EQ(first->GetLinkedData()->referenceCount, 2);
    EXPECT_NE(first->GetSubstanceHandle(), nullptr);
    first->ReleaseLinkedData();
    EXPECT_FALSE(first->IsLinked());
    // The record can still be read here because the second material holds the remaining reference.
    // After the next release only the material is asked, never the record.
    EXPECT_EQ(second->GetLinkedData()->referenceCount, 1);
    second->ReleaseLinkedData();
    EXPECT_EQ(second->GetSubstanceHandle(), nullptr);
}

TEST_F(ProceduralMaterialTest, TextureReloadsRegenerateProceduralMaterials) {
    SubstanceArchive* package = MakePackage({1}, {});
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material = MakeMaterial(package, {texture});
    PackSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    // 4 x 4 pixels of 4 bytes, 64 bytes in all. This small image makes the texture count as
    // generated at width 4, so the 512 checked at the end can only come from a new generation.
    std::vector<uint8_t> pixels(4 * 4 * 4);
    ProceduralOutputImage image{pixels.data(), 4, 4, 1};
    texture->IntegrateOutput(image);
    ASSERT_EQ(texture->GetUploadState(), ProceduralTexture::kGenerated);
    // The reload's waits need the generation done: the worker runs on this thread here.
    std::thread worker([this] {
        // The thread starts before the reload has queued anything. Without this loop RunWorkerOnce
        // could find an empty queue and return, leaving the reload waiting for a generation that
        // nobody runs.
        while (system->GetGenerationQueueSize() == 0)
            std::this_thread::yield();
        system->RunWorkerOnce();
    });
    Texture::ReloadAll(true, true, false);
    worker.join();
    // Size settings are powers of two: SetSize(3, 2) gives 8 x 4 in the system tests. 512 is
    // therefore setting 9, which the material has from the start.
    EXPECT_EQ(texture->GetDataWidth(), 512); // regenerated at the material's size setting
    EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kGenerated);
}

} // namespace
