/*
 * Holds the running member's index and source list for the whole process; until they are set, the
 * file query answers true for any name.
 */
#include "ferrox/testing/JoinedTestMember.h"

#include <cstring>

namespace {
int g_MemberIndex = -1;
std::span<const char* const> g_MemberSources;
} // namespace

int JoinedTestMemberIndex() {
    return g_MemberIndex;
}

bool JoinedTestMemberDefines(const char* file) {
    if (g_MemberIndex < 0)
        return true;
    for (const char* source : g_MemberSources)
        if (std::strcmp(source, file) == 0)
            return true;
    return false;
}

void SetJoinedTestMember(int index, std::span<const char* const> sources) {
    g_MemberIndex = index;
    // Only a view is kept, so the caller's array must outlive later queries.
    g_MemberSources = sources;
}
