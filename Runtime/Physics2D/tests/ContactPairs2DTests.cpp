// The book of touching collider pairs, without a step: sequences of the library's touch and
// untouch reports, rebuilds and forgotten colliders, and the messages each step's end gives.
#include "Core/BaseObject/GameObject.h"
#include "Physics2D/ContactPairs2D.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DModule.h"
#include "Scene/AddComponent.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class ContactPairs2DTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&Physics2DModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        a = Collider("A");
        b = Collider("B");
    }
    void TearDown() override { m_World.reset(); }

    static Collider2D* Collider(const char* name) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        AddComponentByName(*go, "BoxCollider2D", nullptr);
        return static_cast<Collider2D*>(go->QueryComponentExactClass(BoxCollider2D::kClassID));
    }

    std::unique_ptr<EngineWorld> m_World;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
};

// Events, one letter each: T a fixture pair touches (sides given as B, A: the book orders
// them), U one lets go, R a collider's shapes are made again (contacts kept), F a collider's
// shapes go, S the step's messages go out (written "Enter", "Stay", "Exit", or "-" for none).
TEST_F(ContactPairs2DTest, EachStepsMessagesFollowTheTouchesSinceTheLast) {
    struct Case {
        const char* events;
        std::vector<std::string> steps;
        size_t pairsLeft;
    };
    const Case cases[] = {
        {"TS", {"Enter"}, 1},
        {"TSS", {"Enter", "Stay"}, 1},
        {"TSUS", {"Enter", "Exit"}, 0},
        // Began and ended before the messages: nothing at all.
        {"TUS", {"-"}, 0},
        {"TUUS", {"-"}, 0},
        {"US", {"-"}, 0},
        // Touching again before the messages: one Enter.
        {"TUTS", {"Enter"}, 1},
        // Reported, then let go and touching again within one step: it stayed.
        {"TSUTS", {"Enter", "Stay"}, 1},
        // Two fixture pairs: one Enter; the Exit when the last lets go.
        {"TTSUS", {"Enter", "Stay"}, 1},
        {"TTSUUS", {"Enter", "Exit"}, 0},
        {"TTUUS", {"-"}, 0},
        // Shapes made again keep the contact: no second Enter while they touch, an Exit when
        // they do not.
        {"TSRUTS", {"Enter", "Stay"}, 1},
        {"TSRUS", {"Enter", "Exit"}, 0},
        // A rebuild waits for the new shapes even before the Enter went out.
        {"TRUTS", {"Enter"}, 1},
        {"TRUS", {"Enter Exit"}, 0},
        // Shapes gone: silence.
        {"TSFS", {"Enter", "-"}, 0},
        {"TFS", {"-"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        ContactPairs2D book;
        std::vector<std::string> steps;
        for (const char* e = c.events; *e != '\0'; ++e) {
            switch (*e) {
            case 'T':
                book.Touch(b, a, false);
                break;
            case 'U':
                book.Untouch(b, a);
                break;
            case 'R':
                book.Forget(*a, true);
                break;
            case 'F':
                book.Forget(*b, false);
                break;
            case 'S': {
                std::string heard;
                for (const ContactPairs2D::Entry& entry : book.TakeStep()) {
                    EXPECT_EQ(entry.first, ContactPairs2D::Key(a, b));
                    const ContactMessages2D m = ContactPairs2D::MessagesFor(entry.second, false);
                    for (const auto& [sent, name] :
                         {std::pair{m.enter, "Enter"}, std::pair{m.stay, "Stay"},
                          std::pair{m.exit, "Exit"}})
                        if (sent)
                            heard += heard.empty() ? name : std::string(" ") + name;
                }
                steps.push_back(heard.empty() ? "-" : heard);
                break;
            }
            }
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(book.Size(), c.pairsLeft);
    }
}

TEST_F(ContactPairs2DTest, APairOfOneColliderOrOfNothingIsNoPair) {
    ContactPairs2D book;
    book.Touch(a, a, false);
    book.Touch(a, nullptr, false);
    book.Touch(nullptr, b, false);
    book.Untouch(nullptr, b);
    EXPECT_EQ(book.Size(), 0u);
    EXPECT_EQ(book.Find(a, nullptr), nullptr);
    book.Touch(a, b, true);
    ASSERT_NE(book.Find(b, a), nullptr);
    EXPECT_EQ(book.Find(b, a), book.Find(a, b));
    EXPECT_TRUE(book.Find(a, b)->trigger);
}

// Two sleeping bodies silence a pair that stays, never its Enter or its Exit.
TEST_F(ContactPairs2DTest, SleepSilencesOnlyStaying) {
    struct Case {
        bool began, reported;
        int fixtures;
        bool enter, stay, exit;
    };
    const Case cases[] = {
        {true, false, 1, true, false, false},
        {false, true, 1, false, false, false},
        {false, true, 0, false, false, true},
    };
    for (const Case& c : cases) {
        ContactPair2D pair;
        pair.began = c.began;
        pair.reported = c.reported;
        pair.fixtures = c.fixtures;
        const ContactMessages2D m = ContactPairs2D::MessagesFor(pair, true);
        EXPECT_EQ(m.enter, c.enter);
        EXPECT_EQ(m.stay, c.stay);
        EXPECT_EQ(m.exit, c.exit);
    }
}

} // namespace
