// Replacing a user's file safely: the new content goes to a temporary file in
// the same folder, is synced, and is renamed over the old file. Anything that
// fails leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// False when any step failed (the old file is untouched); `error` says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
