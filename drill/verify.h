// Contract checks inside the drill engine. A broken contract is a fault in
// the program, not an input error, so it stops the program instead of
// throwing into the window's event loop.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace koropon::drill {

inline void verify(bool holds, const char* contract)
{
    if (holds) return;
    std::fprintf(stderr, "drill: contract broken: %s\n", contract);
    std::abort();
}

} // namespace koropon::drill
