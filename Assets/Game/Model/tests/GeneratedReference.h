// A generated reference document with records of every entity family the model defines, used
// by the model's tests and the decode benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Tests {

// About `records` records spread over every family's table; every id they name exists.
std::string GenerateReferenceXml(std::size_t records);

} // namespace Vorn::Tarnwick::Game::Model::Tests
