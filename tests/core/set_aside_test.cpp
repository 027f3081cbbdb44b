/*
 * Checks that SetAside moves a file out of the way under the first free name in the order
 * name.bad, name.1.bad, name.2.bad and so on up to name.99.bad. Every earlier copy is kept. When
 * all one hundred names are taken, it gives a reason and leaves the file in place.
 */
#include "core/set_aside.h"

#include "test_env.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SetAside, KeepsEveryEarlierCopyAndTakesTheFirstFreeNumber)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("options.ini");
    // Each pass writes its expected name as the file's content, so the later read-back shows that
    // each copy still holds what it held when it was set aside.
    for (const char* expected : {"options.ini.bad", "options.ini.1.bad", "options.ini.2.bad"}) {
        testenv::writeAll(file, expected);
        const core::SetAsideResult r = core::SetAside(file);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.path, dir.filePath(expected));
        EXPECT_FALSE(QFileInfo::exists(file));
    }
    for (const char* name : {"options.ini.bad", "options.ini.1.bad", "options.ini.2.bad"})
        EXPECT_EQ(testenv::readAll(dir.filePath(name)), name);

    // A folder in the way is passed over like a file.
    QDir(dir.path()).mkdir("options.ini.3.bad");
    testenv::writeAll(file, "4");
    EXPECT_EQ(core::SetAside(file).path, dir.filePath("options.ini.4.bad"));
}

// The last name, .99.bad, is still used; only once it is taken too does the file stay.
TEST(SetAside, TheLastNameIsUsedThenWithNoFreeNameTheFileStaysAndTheReasonIsGiven)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("options.ini");
    testenv::writeAll(file + ".bad", "0");
    // With .bad and .1 to .98 already taken, only .99 is free, and it is the last name tried.
    for (int n = 1; n <= 98; ++n) testenv::writeAll(file + "." + QString::number(n) + ".bad", "n");
    testenv::writeAll(file, "99");
    const core::SetAsideResult last = core::SetAside(file);
    ASSERT_TRUE(last.ok) << last.error.toStdString();
    EXPECT_EQ(last.path, dir.filePath("options.ini.99.bad"));
    EXPECT_EQ(testenv::readAll(last.path), "99");

    testenv::writeAll(file, "damaged");
    const core::SetAsideResult r = core::SetAside(file);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "every name from options.ini.bad to options.ini.99.bad is taken");
    EXPECT_EQ(testenv::readAll(file), "damaged");
}

}  // namespace
