// The calls to the system asking an open file's status (statx, fstat), for
// tests that a reader asks a file's size once rather than at each read: the
// program's and the libraries' calls (Qt's device asks it so) pass through a
// count of their own in the program this is linked into (the core tests,
// tests/CMakeLists.txt).
#pragma once

namespace testenv {

// Those the calling thread has made so far.
long long ThreadFileStatusCalls();

}  // namespace testenv
