// The hostile tables of the order classes: each table names, from its own rows, the order
// classes it sends, so the coverage check can ask every order class of the images for a row.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Orders::Tests::Hostile {

// The order class names (short names, "BuyStoreItemOrder") a table's rows send; called with
// the order run time started (rows may build their orders to name them).
using RowClasses = std::function<std::vector<std::string>()>;

// Adds a table; returns a value for a namespace-scope constant to keep.
bool AddTable(const char* table, RowClasses classes);

// Every table added, in the order added.
struct Table {
    std::string name;
    RowClasses classes;
};
const std::vector<Table>& Tables();

// The order classes of the started run time's images: subclasses of the client's order that are
// not abstract and not the order tests' own probes.
std::vector<std::string> OrderClassesOfTheImages();

} // namespace Vorn::Tarnwick::Game::Orders::Tests::Hostile
