/*
 * Checks that DecodeText turns the same short text into one QString whether it comes as UTF-8 with
 * or without its mark, as Windows-1252, or as UTF-16 in either byte order with its mark.
 * TextAsUtf8 must return UTF-8 input untouched and recode every other encoding to UTF-8 without a
 * mark.
 */
#include "core/text_decoding.h"

#include <gtest/gtest.h>

namespace {

TEST(TextDecoding, EveryEncodingOfAnOutsideTextFile)
{
    const QString cafe = QStringLiteral("Caf\u00E9 \u2014");
    // The UTF-16 byte arrays state their length of 14, because their zero bytes would otherwise
    // end the literal early.
    const struct {
        const char* name;
        QByteArray bytes;
        bool utf8Already;
    } cases[] = {
        {"UTF-8", "Caf\xC3\xA9 \xE2\x80\x94", true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "Caf\xC3\xA9 \xE2\x80\x94", true},
        {"Windows-1252", "Caf\xE9 \x97", false},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE" "C\0a\0f\0\xE9\0 \0\x14\x20", 14), false},
        {"UTF-16BE with its mark", QByteArray("\xFE\xFF\0C\0a\0f\0\xE9\0 \x20\x14", 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::DecodeText(c.bytes), cafe);
        const QByteArray utf8 = core::TextAsUtf8(c.bytes);
        if (c.utf8Already)
            EXPECT_EQ(utf8, c.bytes);  // unchanged, its mark too
        else
            EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x80\x94");
    }
    // A zero byte is text like any other and stays.
    EXPECT_EQ(core::TextAsUtf8(QByteArray("a\0b", 3)), QByteArray("a\0b", 3));
}

}  // namespace
