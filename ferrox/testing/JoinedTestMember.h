// Which member of a joined test program (JoinedTestProgram.h) this process runs. Kept apart
// from the joined main, with no test framework in it, so that the test-support libraries that
// register themselves before main can ask without carrying the framework a second time.
#pragma once

#include <span>

// The index of the member this process runs; -1 before the joined main chose one, and in a
// program that is not joined.
int JoinedTestMemberIndex();

// Whether the running member's sources hold `file` (a __FILE__ or __builtin_FILE() name):
// always true in a program that is not joined. For what registers itself before main (a
// global test environment) and must act only in its own member's process.
bool JoinedTestMemberDefines(const char* file);

// Set once by the joined main: the member's index and its source files.
void SetJoinedTestMember(int index, std::span<const char* const> sources);
