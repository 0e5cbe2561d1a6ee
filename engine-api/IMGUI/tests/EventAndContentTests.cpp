// Script-side events and contents: the record's fields, value equality, hashes, text forms,
// the queue, the master event and the temporaries.
#include "IMGUITest.h"

#include "IMGUI/GUIEventQueue.h"
#include "engine-api/IMGUI/Event.h"
#include "engine-api/IMGUI/GUIContent.h"
#include "engine-api/IMGUI/IMGUIBindings.h"

#include <cstring>

namespace TARNWICK_TEST_UNIT {

using namespace OndraEngine;

namespace {
// The reference points into the record owned by the event, so it's usable only until Cleanup,
// which sets m_Ptr to null.
InputEvent& Record(const ferrox::Ref<Event>& event) {
    return *static_cast<InputEvent*>(event->m_Ptr);
}
// Fills the native record directly, so a test can build any event without running input through
// the queue. Fields that aren't passed are written as zero, and delta and the command name keep
// what Event::New gave them.
ferrox::Ref<Event> MakeEvent(int type, float x = 0, float y = 0, int modifiers = 0, int keyCode = 0,
                             char16_t character = 0) {
    auto event = Event::New();
    InputEvent& record = Record(event);
    record.type = type;
    record.mousePosition = Vector2f(x, y);
    record.modifiers = modifiers;
    // The record stores the key code in 16 signed bits, hence the narrowing; 97 passes through
    // unchanged.
    record.keyCode = static_cast<int16_t>(keyCode);
    record.character = character;
    return event;
}
} // namespace

using EventTest = IMGUITest;
using GUIContentTest = IMGUITest;

TEST_F(EventTest, ANewEventIsIgnoreAndUseMarksItUsed) {
    auto event = Event::New();
    EXPECT_EQ(event->get_rawType(), EventType::Ignore);
    event->Use();
    EXPECT_EQ(event->get_rawType(), EventType::Used);
    // Text renders a null string as "<null>", so comparing with "" also proves that a fresh event
    // has an empty command name and not a null one.
    EXPECT_EQ(Text(event->get_commandName()), "");
    Record(event).SetCommandName("Copy");
    EXPECT_EQ(Text(event->get_commandName()), "Copy");
}

TEST_F(EventTest, ReadsTheRecordsFields) {
    auto event = MakeEvent(InputEvent::kKeyDown, 3, 4, InputEvent::kShift, 97, u'a');
    Record(event).delta = Vector2f(-1, 2);
    EXPECT_EQ(event->get_keyCode(), static_cast<KeyCode>(97));
    EXPECT_EQ(event->get_character(), u'a');
    EXPECT_EQ(event->get_modifiers(), EventModifiers::Shift);
    EXPECT_EQ(event->get_mousePosition().y, 4.0f);
    EXPECT_EQ(event->get_delta().x, -1.0f);
    EXPECT_TRUE(event->get_isKey());
    EXPECT_FALSE(event->get_isMouse());
    // A negative 16-bit key code reads zero-extended.
    Record(event).keyCode = -1;
    EXPECT_EQ(static_cast<int>(event->get_keyCode()), 65535);
}

TEST_F(EventTest, HashesFollowTheType) {
    // Only the key code shows in this value: 97 * 37 = 3589. The position (5, 5) leaves no trace
    // in the hash of a key event.
    EXPECT_EQ(MakeEvent(InputEvent::kKeyDown, 5, 5, InputEvent::kShift, 97)->GetHashCode(), 3589);
    // A repaint has neither key nor pointer to hash, which leaves the bare factor 37.
    EXPECT_EQ(MakeEvent(InputEvent::kRepaint)->GetHashCode(), 37);
    auto command = MakeEvent(InputEvent::kExecuteCommand, 0, 0, InputEvent::kAlt);
    Record(command).SetCommandName("Paste");
    // The command name doesn't enter the hash. 37 is 32 + 4 + 1 and already holds bit 4, so the
    // expected value works out to 37.
    EXPECT_EQ(command->GetHashCode(), 37 | 4);
    // A mouse event: bits of x, exclusive-or bits of y shifted by 2, times 37.
    const float x = 1.5f, y = -2.0f;
    uint32_t bx, by;
    // Copying the bytes reads the float's bit pattern without breaking the aliasing rules, as a
    // pointer cast would.
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    // Mouse types are seen as such inside a pass with the pointer in the clip area.
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(5, 5),
                   [&] {
                       // Traced: 1.5f is 0x3FC00000 and -2.0f is 0xC0000000, whose set bits all
                       // leave the 32-bit word when shifted by 2. That leaves 0x3FC00000 * 37,
                       // which wraps to 0x36C00000, or 918552576. The arithmetic is unsigned so
                       // that the wrap is well defined before the cast to int32_t.
                       EXPECT_EQ(MakeEvent(InputEvent::kMouseDown, x, y)->GetHashCode(),
                                 static_cast<int32_t>((bx ^ (by << 2)) * 37u));
                   }),
              "");
}

TEST_F(EventTest, EqualityByTypeModifiersAndPosition) {
    // Each row varies one thing against the first. 10.000001f is the next float above 10 and still
    // counts as the same position, while a difference of 0.001 doesn't. Two separate repaint
    // events are unequal even with identical fields.
    struct Case {
        int typeA;
        float xA;
        int typeB;
        float xB;
        bool equal;
    } cases[] = {
        {InputEvent::kMouseDown, 10, InputEvent::kMouseDown, 10.000001f, true},
        {InputEvent::kMouseDown, 10, InputEvent::kMouseDown, 10.001f, false},
        {InputEvent::kMouseDown, 10, InputEvent::kMouseUp, 10, false},
        {InputEvent::kRepaint, 0, InputEvent::kRepaint, 0, false},
    };
    // The comparison has to run inside a pass, because outside one the mouse rows wouldn't be
    // recognised as mouse events and their positions wouldn't decide the result.
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(5, 5),
                   [&] {
                       for (const Case& c : cases) {
                           auto a = MakeEvent(c.typeA, c.xA, 20);
                           auto b = MakeEvent(c.typeB, c.xB, 20);
                           EXPECT_EQ(a->Equals(b.Get()), c.equal) << c.xB;
                       }
                   }),
              "");
    // Key events compare outside a pass. Position is ignored, so (0, 0) equals (50, 50), but a
    // single modifier bit makes them differ. Null and an object of another class give false and
    // don't raise.
    auto key = MakeEvent(InputEvent::kKeyDown, 0, 0, 0, 97);
    EXPECT_TRUE(key->Equals(MakeEvent(InputEvent::kKeyDown, 50, 50, 0, 97).Get()));
    EXPECT_FALSE(key->Equals(MakeEvent(InputEvent::kKeyDown, 0, 0, 1, 97).Get()));
    EXPECT_FALSE(key->Equals(nullptr));
    EXPECT_TRUE(key->Equals(key.Get()));
    EXPECT_FALSE(key->Equals(OndraEngine::GUIContent::New().Get()));
}

TEST_F(EventTest, TextForms) {
    struct Case {
        // Holding a reference keeps each event alive until the loop inside the pass has read it.
        ferrox::Ref<Event> event;
        const char* text;
    };
    auto validate = MakeEvent(InputEvent::kValidateCommand);
    Record(validate).SetCommandName("Copy");
    // The spacing differs between forms and is part of the expected text: key events have no space
    // after "Event:", the others do. A zero character prints as a backslash and a 0, not as an
    // actual null character.
    Case cases[] = {
        {MakeEvent(InputEvent::kKeyUp, 0, 0, 0, 0, 0),
         "Event:KeyUp   Character:\\0   Modifiers:None   KeyCode:None"},
        {MakeEvent(InputEvent::kMouseDown, 1, 2, InputEvent::kShift | InputEvent::kControl),
         "Event: MouseDown   Position: (1.0, 2.0) Modifiers: Shift, Control"},
        {validate, "Event: ValidateCommand  \"Copy\""},
        {MakeEvent(InputEvent::kRepaint), "Repaint"},
        {MakeEvent(InputEvent::kLayout), "Layout"},
    };
    EXPECT_EQ(Pass(InputEvent::kRepaint, Vector2f(5, 5),
                   [&] {
                       for (const Case& c : cases)
                           EXPECT_EQ(Text(c.event->ToString()), c.text);
                   }),
              "");
    // A character other than zero prints as its decimal code, so u'A' becomes 65, while key code
    // 97 prints by its enum name, A.
    EXPECT_EQ(Text(MakeEvent(InputEvent::kKeyDown, 0, 0, 1, 97, u'A')->ToString()),
              "Event:KeyDown   Character:65   Modifiers:Shift   KeyCode:A");
}

TEST_F(EventTest, PopEventTakesQueuedEvents) {
    // The queue is shared by the whole process, so events left by earlier code would make the
    // first PopEvent succeed.
    GetGUIEventQueue().Clear();
    auto target = Event::New();
    // With an empty queue the call returns false and leaves the target as it was, still Ignore.
    EXPECT_FALSE(Event::PopEvent(target.Get()));
    EXPECT_EQ(target->get_rawType(), EventType::Ignore);
    InputEvent queued;
    queued.type = InputEvent::kKeyDown;
    queued.character = u'x';
    GetGUIEventQueue().QueueEvent(queued);
    // A successful pop overwrites the target's type and character and takes the event off the
    // queue, which is why the count ends at 0.
    EXPECT_TRUE(Event::PopEvent(target.Get()));
    EXPECT_EQ(target->get_rawType(), EventType::KeyDown);
    EXPECT_EQ(target->get_character(), u'x');
    EXPECT_EQ(GetGUIEventQueue().GetCount(), 0);
}

TEST_F(EventTest, CleanupTwiceFreesOnceAndAccessAfterwardsRaisesGetRef) {
    auto event = Event::New();
    // The address is saved first because Cleanup clears m_Ptr. Afterwards the test passes it only
    // to the lookup and never reads through it.
    void* record = event->m_Ptr;
    EXPECT_TRUE(IsScriptEventRecord(record));
    event->Cleanup();
    // The second call finds m_Ptr already null and must do nothing; otherwise the record would be
    // freed twice.
    event->Cleanup();
    EXPECT_EQ(event->m_Ptr, nullptr);
    EXPECT_FALSE(IsScriptEventRecord(record));
    EXPECT_EQ(Raised([&] { event->get_rawType(); }), "System.NullReferenceException: GetRef");
    // A null target raises the same exception as an event that has lost its record.
    EXPECT_EQ(Raised([&] { Event::PopEvent(nullptr); }), "System.NullReferenceException: GetRef");
}

TEST_F(EventTest, OnlyRecordsOfTheLibraryBecomeTheGUIEvent) {
    // A valid InputEvent, but on the stack and not created by Event, so it must be refused just
    // like null.
    InputEvent foreign;
    EXPECT_EQ(Raised([&] { Event::Internal_SetNativeEvent(&foreign); }),
              "System.ArgumentException: The pointer is not an event record of the GUI.");
    EXPECT_EQ(Raised([&] { Event::Internal_SetNativeEvent(nullptr); }),
              "System.ArgumentException: The pointer is not an event record of the GUI.");
    // The refusal has to come before the assignment: the GUI state must not keep a pointer to a
    // local that dies with this test.
    EXPECT_NE(GetGUIState().currentEvent, &foreign);
    // The master event is one object, current during passes and after.
    EXPECT_EQ(Pass(InputEvent::kRepaint, [] {}), "");
    // The reference keeps the master event alive over the next pass, so equal addresses below do
    // mean the same object.
    ferrox::Ref<Event> master = Event::get_current();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(GetGUIState().currentEvent, master->m_Ptr);
    EXPECT_EQ(Pass(InputEvent::kLayout, [] {}), "");
    EXPECT_EQ(Event::get_current().Get(), master.Get());
    // The script side cannot reach the call by name.
    EXPECT_EQ(ferrox::FindMethod(ferrox::ClassOf<Event>(), "Internal_SetNativeEvent", -1, 0),
              nullptr);
}

TEST_F(EventTest, TypeIsFilteredWhileRawTypeIsNot) {
    // Both variables start with the value that fails the checks below, so the test can't succeed
    // if the body never runs.
    bool disabledSeesMouseDown = true;
    EventType raw = EventType::Ignore;
    EXPECT_EQ(Pass(InputEvent::kMouseDown, Vector2f(5, 5),
                   [&] {
                       GetGUIState().enabled = false;
                       disabledSeesMouseDown =
                           Event::get_current()->get_type() == EventType::MouseDown;
                       raw = Event::get_current()->get_rawType();
                       // Restored before the body returns, so that the rest of the pass runs with
                       // the GUI enabled.
                       GetGUIState().enabled = true;
                   }),
              "");
    EXPECT_FALSE(disabledSeesMouseDown);
    EXPECT_EQ(raw, EventType::MouseDown);
}

TEST_F(GUIContentTest, ConstructorsAndCopies) {
    auto empty = OndraEngine::GUIContent::New();
    EXPECT_EQ(Text(empty->get_text()), "");
    EXPECT_EQ(Text(empty->get_tooltip()), "");
    // New only allocates here and Ctor runs the constructor. The cast on nullptr is needed to
    // choose between the string and the GUIContent overload.
    auto nullText = ferrox::New<OndraEngine::GUIContent>();
    nullText->Ctor(static_cast<System::String*>(nullptr));
    // A null text stays null and isn't turned into "", unlike the text of the default constructor
    // above.
    EXPECT_EQ(nullText->get_text(), nullptr);
    auto source = OndraEngine::GUIContent::New(S("a").Get());
    source->set_tooltip(S("tip").Get());
    auto copy = ferrox::New<OndraEngine::GUIContent>();
    copy->Ctor(source.Get());
    EXPECT_EQ(Text(copy->get_tooltip()), "tip");
    EXPECT_EQ(
        Raised([&] {
            // Copying reads the source's fields, so a null source raises, whereas a null string is
            // accepted.
            ferrox::New<OndraEngine::GUIContent>()->Ctor(
                static_cast<OndraEngine::GUIContent*>(nullptr));
        }),
        "System.NullReferenceException: Object reference not set to an instance of an object");
}

TEST_F(GUIContentTest, TemporariesAreSharedAndClearedAtTheEndOfAPass) {
    ferrox::Ref<OndraEngine::GUIContent> first, second;
    EXPECT_EQ(Pass(InputEvent::kRepaint,
                   [&] {
                       // The references are declared outside the pass so that the object can be
                       // inspected once the pass has ended.
                       first = OndraEngine::GUIContent::Temp(S("one").Get());
                       second = OndraEngine::GUIContent::Temp(S("two").Get());
                   }),
              "");
    EXPECT_EQ(first.Get(), second.Get());
    // The second Temp call reuses the first one's object, and the end of the pass resets its text
    // to null. Code that needs a content beyond the pass must therefore make its own.
    EXPECT_EQ(first->get_text(), nullptr);
    EXPECT_EQ(Text(OndraEngine::GUIContent::get_none()->get_text()), "");
}

} // namespace TARNWICK_TEST_UNIT
