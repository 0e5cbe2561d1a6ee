// The timed work of the directive tests: a facility whose levels each take an hour, a craft, a
// gear delivery and an ability level of an hour each, and the time bracket that prices a
// speed-up (60 hard currency for the hour).
#pragma once

#include "OrdersTestSupport.h"

#include <string>

namespace Vorn::Tarnwick::Game::Orders::Tests {

// Facility "lab" (levels lab1..lab3, 10 money and an hour each), "vault" (vault1 locked until
// level 30), "costly" (costly1 for a million); items "bolt" (not craftable), "scope" (one bolt,
// an hour), "lens" (five bolts); gear "rifle" (10 money, an hour's delivery); ability "ab"
// (level ab1: 4 CF, an hour) and "deep" (needs "ab" at level 2); the time bracket "time".
std::string TimedRecords();

// 100 money, 10 CF, one bolt, the tutorial at "Goals".
void ArmTimed(World& world);

// The speed-up price of an hour in TimedRecords.
inline constexpr std::int32_t kHourSpeedupHC = 60;

} // namespace Vorn::Tarnwick::Game::Orders::Tests
