// Small helpers shared by the tests: a QApplication for widget tests, temporary
// data folders, fixture paths and whole-file reads.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testenv {

// Creates the QApplication once (offscreen in CTest) for tests that need widgets or an event loop.
void ensureApp();

QString fixture(const QString& relative);
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// Where the real MAME lives; empty when it is not installed.
QString realMame();

}  // namespace testenv
