// A settings file saved in another encoding opens with its values and is saved
// back as UTF-8; a file that is no settings file at all is set aside, never
// deleted, and the page opens with MAME's defaults saying so.
#include "page_flow_env.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("[Core Screen Options]\r\nGamma=1.10\r\n\r\n[Miscellaneous]\r\n"
                                     "Other Commands=-snapname caf\u00E9\r\n");

QByteArray encoded(QStringEncoder::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
    return encoder.encode(kText);
}

}  // namespace

TEST(SettingsFileReading, AFileInAnotherEncodingOpensWithItsValuesAndIsSavedBackAsUtf8)
{
    QStringEncoder cp1252("Windows-1252");
    ASSERT_TRUE(cp1252.isValid());
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", kText.toUtf8()},
        {"Windows-1252", cp1252.encode(kText)},
        {"UTF-16 little-endian with its mark", encoded(QStringEncoder::Utf16LE, true)},
        {"UTF-16 big-endian with its mark", encoded(QStringEncoder::Utf16BE, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings("raster", c.bytes);
        e.frm->cmdMAMESettings->click();
        ASSERT_EQ(e.caption(), "Raster Settings");
        EXPECT_TRUE(e.fakes.prompter.messages.empty()) << e.fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(e.value("cboGamma"), "1.10");
        EXPECT_EQ(e.value("txtOtherCommands"), QStringLiteral("-snapname caf\u00E9"));

        e.frm->cmdOK->click();
        const QByteArray saved = testenv::readAll(e.settingsFile("raster"));
        EXPECT_TRUE(saved.contains("Gamma=1.10\r\n"));
        EXPECT_TRUE(saved.contains("Other Commands=-snapname caf\xC3\xA9")) << saved.right(60).toStdString();
        EXPECT_TRUE(QByteArrayView(saved).isValidUtf8());
    }
}

TEST(SettingsFileReading, AFileThatIsNoSettingsFileIsSetAsideAndThePageOpensWithDefaults)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"UTF-16 without its mark", encoded(QStringEncoder::Utf16LE, false)},
        {"text without a section", "Gamma=1.10\r\nThrottle=0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings("raster", c.bytes);
        const QString file = e.settingsFile("raster");
        e.frm->cmdMAMESettings->click();

        ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
        const platform::Message& m = e.fakes.prompter.messages[0];
        EXPECT_EQ(m.text, "The settings file " + file + " cannot be read (it holds none of the settings' sections)."
                          "\r\rIt has been set aside as " + file + ".bad.  The page shows MAME's default values.");
        EXPECT_EQ(m.icon, platform::Icon::Exclamation);
        EXPECT_EQ(m.title, "Raster Settings");
        EXPECT_TRUE(e.pageOpen());
        EXPECT_EQ(e.value("cboGamma"), "1.00");
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(testenv::readAll(file + ".bad"), c.bytes);

        // OK with the defaults removes no file: the unreadable one is kept aside.
        e.frm->cmdOK->click();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(testenv::readAll(file + ".bad"), c.bytes);
    }
}

// A file that cannot be read and cannot be set aside either (every name for a
// damaged copy is taken) is the user's only copy: OK neither replaces it with
// what the page shows nor removes it as a file of defaults.
TEST(SettingsFileReading, AFileThatCouldNotBeSetAsideIsNeverReplacedOrRemoved)
{
    const QByteArray damaged("Gamma=1.10\r\nThrottle=0\r\n");
    const struct {
        const char* name;
        const char* stem;
        bool custom;
        bool edited;
    } cases[] = {
        {"class page, all defaults", "raster", false, false},
        {"class page, a value changed", "raster", false, true},
        {"machine page, all defaults", "pong", true, false},
        {"machine page, a value changed", "pong", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings(c.stem, damaged);
        const QString file = e.settingsFile(c.stem);
        testenv::writeAll(file + ".bad", "kept");
        for (int n = 1; n <= 99; ++n) testenv::writeAll(QStringLiteral("%1.%2.bad").arg(file).arg(n), "kept");
        if (c.custom) {
            e.page().CustomSettings();
        } else {
            e.frm->cmdMAMESettings->click();
        }
        ASSERT_TRUE(e.pageOpen());
        ASSERT_EQ(e.fakes.prompter.messages.size(), 1u);
        EXPECT_TRUE(e.fakes.prompter.messages[0].text.contains("could not be set aside"));
        if (c.edited) {
            ASSERT_TRUE(e.setValue("cboGamma", "1.20"));
        }

        e.frm->cmdOK->click();
        ASSERT_TRUE(QFileInfo::exists(file)) << "removed";
        EXPECT_EQ(testenv::readAll(file), damaged);
        ASSERT_EQ(e.fakes.prompter.messages.size(), 2u);
        const platform::Message& m = e.fakes.prompter.messages[1];
        EXPECT_EQ(m.text.toStdString(),
                  ("Error In OK: " + file + " cannot be read (it holds none of the settings' sections) and could not "
                   "be set aside\r\rThe file was left as it was; your settings were not saved.").toStdString());
        EXPECT_EQ(m.icon, platform::Icon::Critical);
        // The page stays open with what it shows; Cancel leaves it.
        EXPECT_TRUE(e.pageOpen());
        e.frm->cmdCancel->click();
        EXPECT_FALSE(e.pageOpen());
        EXPECT_EQ(testenv::readAll(file), damaged);
    }
}

// An empty file, or one of blanks and line ends, holds no values: the page
// opens with MAME's defaults, says nothing and leaves the file where it is.
TEST(SettingsFileReading, AnEmptyOrBlankFileOpensWithDefaultsQuietlyAndStays)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("  \r\n\t\r\n\n")}) {
        SCOPED_TRACE(bytes.size());
        PageFlowEnv e;
        e.arcade("pong", "Raster");
        e.writeSettings("raster", bytes);
        const QString file = e.settingsFile("raster");
        e.frm->cmdMAMESettings->click();
        ASSERT_TRUE(e.pageOpen());
        EXPECT_TRUE(e.fakes.prompter.messages.empty()) << e.fakes.prompter.texts().join('|').toStdString();
        EXPECT_EQ(e.value("cboGamma"), "1.00");
        EXPECT_EQ(testenv::readAll(file), bytes);
        EXPECT_FALSE(QFileInfo::exists(file + ".bad"));
    }
}
