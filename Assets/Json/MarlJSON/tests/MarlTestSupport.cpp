/*
 * Gives the Marl tests a prepared run time and turns codec results into plain strings they can
 * compare. SetUp has to run before the other fixture methods, because it fills the registry that
 * Decode hands to the codec and the polymorphic list that reading and writing share. The encode
 * and decode helpers differ mainly in what they do with a script exception: report it and throw it
 * on, let it pass, or return its message.
 */
#include "MarlTestSupport.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/MarlJSON/EntityReferences.h"

namespace Vorn::JsonTests {

// The header's field list is expanded a second time here, so a field added there is both declared
// and recorded.
FERROX_DESCRIBE(NamedEntity){VORN_TEST_NAMEDENTITY_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(HoldsUnlisted){
    VORN_TEST_HOLDSUNLISTED_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(Dossier) {
    VORN_TEST_DOSSIER_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterMarlTestClasses(ferrox::Image& image) {
    MarlJSON::RegisterMarlJSONClasses(image);
    // Unlisted must stay out of these registrations: the test for members of unregistered classes
    // relies on its absence.
    ferrox::RegisterClass<HoldsUnlisted>(image, "Vorn.JsonTests");
    ferrox::RegisterClass<Dossier>(image, "Vorn.JsonTests");
    // Stands in for the reference library's entity base class, found by name.
    ferrox::RegisterClass<NamedEntity>(image, "Vorn.ClientKit.Reference", "EntityRef");
}

namespace {
ferrox::StringRef EntityId(System::Object* entity) {
    return static_cast<TestEntity*>(entity)->id;
}
// The cast is unchecked, so a non-null reference must be a TestRegistry; a null one yields a null
// entity.
ferrox::ObjectRef FindEntity(System::Object* reference, const ferrox::StringRef& id) {
    return reference ? static_cast<TestRegistry*>(reference)->Get(id) : ferrox::ObjectRef();
}
const ferrox::Class* EntityClass() {
    return ferrox::ClassOf<TestEntity>();
}
} // namespace

void MarlTest::SetUp() {
    EnsureRuntime(&RegisterMarlTestClasses);
    MarlJSON::SetEntityReferences({&EntityClass, &EntityId, &FindEntity});
    registry = ferrox::New<TestRegistry>();
    registry->Add("agent_7", 70);
    registry->Add("gear_1", 10);
    polymorph = {ferrox::ClassOf<Order>(), ferrox::ClassOf<BuyOrder>()};
}

// A script exception is recorded as a test failure with its whole chain, then thrown on, so the
// caller never gets a text to compare.
std::string MarlTest::Encode(System::Object* obj) {
    try {
        return U(MarlJSON::JSONCodec::Encode(obj, polymorph));
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << Describe(e);
        throw;
    }
}

std::u16string MarlTest::EncodeUtf16(System::Object* obj) {
    try {
        return std::u16string(MarlJSON::JSONCodec::Encode(obj, polymorph)->View());
    } catch (const ferrox::ScriptException& e) {
        ADD_FAILURE() << Describe(e);
        throw;
    }
}

// Returns the message of whatever script exception is raised, without checking its class as
// DecodeError does.
std::string MarlTest::EncodeError(System::Object* obj) {
    try {
        MarlJSON::JSONCodec::Encode(obj, polymorph);
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return "<none>";
}

std::string Describe(const ferrox::ScriptException& e) {
    std::string text;
    // Goes from the outermost exception inwards, one line each, and ends at the first without an
    // inner exception.
    for (ferrox::ExceptionRef x = e.GetRef(); x; x = ferrox::corlib::GetInnerException(x.Get()))
        text += x->GetClass()->FullName() + ": " + ferrox::ExceptionMessage(x.Get()) + "\n";
    return text;
}

ferrox::ObjectRef MarlTest::Decode(const std::string& text, const ferrox::Class* type) {
    return MarlJSON::JSONCodec::Decode(S(text.c_str()).Get(), type, registry.Get(), polymorph);
}

std::string MarlTest::DecodeError(const std::string& text, const ferrox::Class* type) {
    try {
        Decode(text, type);
    } catch (const ferrox::ScriptException& e) {
        if (!ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<MarlJSON::JSONException>()))
            return "<other: " + e.Get()->GetClass()->FullName() + ">";
        return ferrox::ExceptionMessage(e.Get());
    }
    return "<none>";
}

ferrox::Ref<Record> MakeRecord() {
    auto r = ferrox::New<Record>();
    r->text = S("Agent \"Q\" \\ branch");
    r->count = 42;
    // Needs more than 32 bits: the smallest 32-bit value is -2147483648.
    r->big = -9000000000;
    r->ratio = 1.5f;
    r->precise = 0.1;
    r->flag = true;
    r->when = System::DateTime::Create(2015, 6, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    r->rank = Rank::Veteran;
    r->tags = List<ferrox::Ref<String>>::From({S("a"), S("b")});
    r->scores = ferrox::ArrayRef<std::int32_t>::New(2);
    r->scores[0] = 3;
    r->scores[1] = -4;
    r->hidden = 99;
    return r;
}

} // namespace Vorn::JsonTests
