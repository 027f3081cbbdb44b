#include "platform/wait_cursor.h"

#include "test_env.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

Qt::CursorShape shown()
{
    const QCursor* c = QApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

TEST(WaitCursor, BusyWhileTheGuardLivesAndBackOnRestore)
{
    testenv::ensureApp();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        platform::WaitCursor outer;
        EXPECT_EQ(shown(), Qt::WaitCursor);
        {
            platform::WaitCursor inner;
            inner.Restore();  // before a message: the pointer of the outer work stays
            EXPECT_EQ(shown(), Qt::WaitCursor);
            inner.Restore();  // a second restore takes nothing more away
            EXPECT_EQ(shown(), Qt::WaitCursor);
        }
        EXPECT_EQ(shown(), Qt::WaitCursor);
        outer.Restore();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
