// Moving a damaged file of the user's out of the way instead of deleting it.
#pragma once

#include <QString>

namespace core {

struct SetAsideResult {
    bool ok = false;
    QString path;   // where the file now is
    QString error;  // why it could not be moved; the file is then left where it was
};

// Renames `file` to "<file>.bad", or, when that name is taken (an earlier
// damaged copy, which is kept), to the first free "<file>.<n>.bad", n = 1 to 99.
SetAsideResult SetAside(const QString& file);

}  // namespace core
