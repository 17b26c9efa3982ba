/*
 * Reports a broken invariant on stderr, then aborts the process.
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* what) {
    std::fprintf(stderr, "fuzz target invariant broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
