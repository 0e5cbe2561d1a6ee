// The one registration of this program (the order tests' classes, every order library's orders,
// the rules and mails they need), the hostile tables' list and the coverage check: an order
// class of the images that no table sends fails, by name.
#include "HostileTables.h"

#include "ClientKit/Orders/Order.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Infusions/InfusionOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardEventOrders.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"
#include "Game/Model/Orders/Pvp/PvpOrders.h"
#include "Game/Model/Orders/Social/SocialOrders.h"
#include "Game/Model/Orders/Warfare/WarfareOrder.h"
#include "Game/Model/Warfare/Rules/WarfareRules.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "OrdersTestSupport.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

void RegisterOrdersTestClasses(ferrox::Image& image);

// The order libraries' test fixtures compiled into this program name their own programs'
// registrations; this program registers once, below, and reads no mailbox, sign-in port or
// store probe of those programs.
void RegisterWarfareOrdersProbeClasses(ferrox::Image&) {}
void RegisterPvpReportMailboxClasses(ferrox::Image&) {}

// The order tests' classes, then every order library's orders with the rules and mails they use.
void RegisterHostileOrderTestClasses(ferrox::Image& image) {
    namespace M = Vorn::Tarnwick::Game::Model;
    RegisterOrdersTestClasses(image);
    M::Chat::RegisterChatClasses(image);
    M::Mailing::RegisterMailClasses(image);
    M::Warfare::Rules::RegisterWarfareRulesClasses(image);
    M::Infusions::RegisterInfusionRulesClasses(image);
    M::Orders::Alliances::RegisterAllianceOrderClasses(image);
    M::Orders::Warfare::RegisterWarfareOrderClasses(image);
    M::Orders::Infusions::RegisterInfusionOrderClasses(image);
    M::Orders::RegisterDirectiveOrderClasses(image);
    M::Orders::RegisterPvpOrderClasses(image);
    M::Orders::RegisterSocialOrderClasses(image);
    M::Orders::RegisterLeaderboardQueryClasses(image);
    M::Orders::RegisterLeaderboardEventClasses(image);
}

namespace Vorn::Tarnwick::Game::Orders::Tests::Hostile {

namespace {
std::vector<Table>& AllTables() {
    static std::vector<Table> tables;
    return tables;
}
} // namespace

bool AddTable(const char* table, RowClasses classes) {
    AllTables().push_back({table, std::move(classes)});
    return true;
}

const std::vector<Table>& Tables() {
    return AllTables();
}

std::vector<std::string> OrderClassesOfTheImages() {
    const ferrox::Class* order = ferrox::ClassOf<ClientKit::Orders::Order>();
    std::vector<const ferrox::Class*> orders;
    for (const ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes)
            // The order tests' own probes are no order of the game.
            if (&cls != order && !cls.IsAbstract() && !cls.IsInterface() &&
                ferrox::IsSubclassOf(&cls, order) &&
                cls.namespaze.find(".Tests") == std::string::npos)
                orders.push_back(&cls);
    std::set<std::string> names;
    for (const ferrox::Class* cls : orders) {
        // A kind of order (the player's, the directive's, the alliance's) that other orders
        // derive from is sent only as one of them.
        const bool kind =
            std::any_of(orders.begin(), orders.end(), [&](const ferrox::Class* other) {
                return other != cls && ferrox::IsSubclassOf(other, cls);
            });
        if (!kind)
            names.insert(cls->name);
    }
    return {names.begin(), names.end()};
}

namespace {

class HostileTablesTest : public OrdersTest {};

// The order classes whose rows are still to be written (orders without arguments a client
// could forge, and those whose tables live in their own libraries' programs for now). The list
// only shrinks: a class that gets a row must leave it.
const std::set<std::string> kAwaitingRows{};

// Each order class of the images is sent by at least one hostile row; the message names every
// class without one.
TEST_F(HostileTablesTest, EveryOrderClassHasAHostileRow) {
    std::set<std::string> sent;
    for (const Table& table : Tables())
        for (const std::string& name : table.classes())
            sent.insert(name);
    const std::vector<std::string> classes = OrderClassesOfTheImages();
    // The images hold the game's orders of every library this program registers.
    EXPECT_GT(classes.size(), 90u);
    std::string missing, covered;
    for (const std::string& name : classes) {
        if (!sent.count(name) && !kAwaitingRows.count(name))
            missing += " " + name;
        if (sent.count(name) && kAwaitingRows.count(name))
            covered += " " + name;
    }
    EXPECT_EQ(missing, "") << "order classes without a hostile row";
    EXPECT_EQ(covered, "") << "classes with rows now: take them off the awaiting list";
    // A table names only order classes of the images (a typo would count a class it never sends).
    std::string unknown;
    for (const std::string& name : sent)
        if (!std::binary_search(classes.begin(), classes.end(), name))
            unknown += " " + name;
    EXPECT_EQ(unknown, "") << "rows naming no order class";
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Orders::Tests::Hostile
