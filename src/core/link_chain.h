// Where a chain of links ends: a rewrite replaces the file at the end, and the
// links before it stay as they are.
#pragma once

#include <QString>

namespace core {

// The links the kernel follows in one path before it gives up (ELOOP).
inline constexpr int kMostLinksInAChain = 40;

// The absolute path of the file at the end of the chain of links that starts at
// `path` (`path` itself, made absolute, when it is no link). A link's relative
// target is taken from the folder the link is in; an end that does not exist
// is named all the same. Empty for a chain of more links than the kernel
// follows (a loop): `error` then says so.
QString LinkChainEnd(const QString& path, QString* error = nullptr);

}  // namespace core
