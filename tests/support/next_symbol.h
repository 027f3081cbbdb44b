// The system's or a library's own function of a name, for a test program's
// function of that name that stands in for it (counting its calls, refusing
// some) and then calls it.
#pragma once

#include <dlfcn.h>

#include <cstdlib>

namespace testenv {

template <class F>
F NextSymbol(const char* name)
{
    const auto f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
    if (!f) std::abort();
    return f;
}

}  // namespace testenv
