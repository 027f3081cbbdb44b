// Header-click sorting, the detail panel's status words, the snapshot and the cabinet icon.
#include "core/globals.h"
#include "machines/availability.h"
#include "machines/detail_panel.h"
#include "machines/list_sorting.h"
#include "machines/snapshot.h"
#include "platform/list_view.h"
#include "picture_samples.h"
#include "png_bytes.h"
#include "progressive_jpeg.h"
#include "arithmetic_jpeg.h"
#include "core/picture_budget.h"
#include "core/picture_file.h"
#include "decoder_work.h"
#include "shell/snapshot_picture.h"
#include "shell/snapshot_placement.h"
#include "test_env.h"

#include <QDir>
#include <QTemporaryDir>
#include "main_window_env.h"
#include "machines/machine_lists.h"
#include "machines/list_columns.h"

#include <QColor>
#include <QCoreApplication>
#include <QPixmap>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using core::Folder;
using core::Globals;

// A size shown as one, not as bytes, when a check fails.
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace {

struct AppFirst {
    AppFirst() { testenv::ensureApp(); }
};

// What the decoders have done so far, every thread's. This machine's slowness,
// which the first read of a run measures by decoding reference pictures, is
// measured before: that is no read's work.
testenv::DecoderWork ReadsWorkSoFar()
{
    core::MachineSlowness();
    return testenv::WorkSoFar();
}

TEST(SortListView, SameColumnFlipsNewColumnAscendsArrowFollows)
{
    AppFirst app;
    platform::ListView lv;
    for (const char* h : {"Machine", "Year", "Manufacturer"}) lv.addColumn(h);
    lv.setSorted(true);
    for (auto [key, text, year] : {std::tuple{"a", "Alpha", "99"}, std::tuple{"b", "Beta", "100"}}) {
        platform::ListItem it = lv.add(key, text);
        it.setSubItem(1, year);
    }
    int savedKey = 0, savedOrder = 0;

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 1, savedKey, savedOrder));  // Machine again: descending
    EXPECT_EQ(lv.sortOrder(), 1);
    EXPECT_EQ(lv.item(0).key(), "b");
    EXPECT_EQ(lv.headerArrow(0), 1);

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 2, savedKey, savedOrder));  // Year: ascending, as text
    EXPECT_EQ(savedKey, 1);
    EXPECT_EQ(savedOrder, 0);
    EXPECT_EQ(lv.item(0).subItem(1), "100");
    EXPECT_EQ(lv.headerArrow(1), 0);
    EXPECT_EQ(lv.headerArrow(0), -1);

    ASSERT_TRUE(machines::ColumnClickSaved(lv, 2, savedKey, savedOrder));
    EXPECT_EQ(savedOrder, 1);
    EXPECT_EQ(lv.headerArrow(1), 1);

    // One row: nothing changes.
    lv.remove(lv.item(QString("a")));
    EXPECT_FALSE(machines::ColumnClickSaved(lv, 3, savedKey, savedOrder));
    EXPECT_EQ(savedKey, 1);
    EXPECT_EQ(lv.headerArrow(1), 1);
}

TEST(DetailPanel, StatusWords)
{
    QTemporaryDir tmp;
    const QString data = tmp.path();
    testenv::writeAll(data + "/settings/custom.cfg", "");
    struct Case {
        const char* rom;
        const char* images;
        const char* status;
    };
    for (const Case& c : {Case{"custom", "Vector", "Custom Settings"}, Case{"r", "Raster, Vector", "Raster Settings"},
                          Case{"v", "Vector", "Vector Settings"}, Case{"l", "LCD", "LCD Settings"},
                          Case{"u", "Unknown", "Raster* Settings"}, Case{"s", "Svg", ""},
                          Case{"", "Raster", "Raster Settings"}}) {
        SCOPED_TRACE(c.rom);
        EXPECT_EQ(machines::AvailableArcadeStatus(data, c.rom, c.images), QString(c.status));
    }
    // The panel's labels show "&" as written: a doubled one would read "&&".
    EXPECT_EQ(machines::PanelTitle("Tom & Jerry"), " Tom & Jerry");
}

// The selection-time test: a ROM Of value also needs an archive; .zip or .7z
// both count; merged sets look for the parent's archive.
TEST(DetailPanel, AvailabilityOnSelection)
{
    QTemporaryDir tmp;
    Globals g;
    g.arrArcadeROMPaths = {tmp.path() + "/roms"};
    testenv::writeAll(tmp.path() + "/roms/zipped.zip", "");
    testenv::writeAll(tmp.path() + "/roms/sevenz.7z", "");
    struct Case {
        const char* rom;
        const char* setType;
        const char* romOf;
        const char* romRequired;
        bool merged;
        bool available;
    };
    for (const Case& c : {Case{"none", "Parent", "N/A", "No", false, true},
                          Case{"none", "Parent", "neogeo", "No", false, false},
                          Case{"zipped", "Parent", "N/A", "Yes", false, true},
                          Case{"sevenz", "Parent", "N/A", "Yes", false, true},
                          Case{"clone", "Clone of zipped", "zipped", "Yes", false, false},
                          Case{"clone", "Clone of zipped", "zipped", "Yes", true, true}}) {
        SCOPED_TRACE(std::string(c.rom) + " " + c.romOf);
        g.blnMergedROMSets = c.merged;
        EXPECT_EQ(machines::IsAvailableOnSelect(c.rom, c.setType, c.romOf, c.romRequired, "No", "No", g), c.available);
    }
}

TEST(Snapshot, Candidates)
{
    QTemporaryDir tmp;
    const QString snap = tmp.path();
    for (const char* f : {"game/0000.png", "game/0003.png", "game.png", "late/0012.png", "late.png", "sys.png",
                          "sys/0001.png"})
        testenv::writeAll(snap + "/" + f, "");
    EXPECT_EQ(machines::FindSnapshot(snap, "game", ""), snap + "/game/0003.png");
    EXPECT_EQ(machines::FindSnapshot(snap, "late", ""), snap + "/late.png");  // only 0000..0009
    EXPECT_EQ(machines::FindSnapshot(snap, "sys", "missing"), snap + "/sys/0001.png");
    EXPECT_EQ(machines::FindSnapshot(snap, "none", ""), QString());
    EXPECT_EQ(machines::SnapshotName("clone", "Clone of game", true), "game");
    EXPECT_EQ(machines::SnapshotName("clone", "Clone of game", false), "clone");
    EXPECT_EQ(machines::SnapshotName("game", "Parent", true), "game");
}

}  // namespace

namespace {

// A parent machine of the All list, `rom` its short name.
platform::ListItem AddParent(frmMain& f, const QString& rom, const QString& description)
{
    platform::ListItem row = f.lvAll->add("k." + rom, description);
    row.setSubItem(machines::arcade_col::ROM, rom);
    row.setSubItem(machines::arcade_col::SetType, "Parent");
    return row;
}

// Snapshots from `snap` on, the All list shown with pong as its selected row.
void ShowPongWithSnapshots(MainWindowEnv& env, const QString& snap)
{
    Globals& g = env.prog.g;
    frmMain& f = *env.frm;
    g.strPath[Folder::Snap] = snap;
    g.strListView = "All Arcade Machines";
    g.blnSnapshots = true;
    machines::DesignArcadeColumns(*f.lvAll);
    f.lvAll->setSelectedItem(AddParent(f, "pong", "Pong"));
    f.show();
}

}  // namespace

// With snapshots on, the selected machine's snapshot shows in the list frame;
// the picture lies under the lists, so a list widened over it covers it.
TEST(Snapshot, ShownForTheSelectionAndCoveredByTheLists)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    const QString snap = env.dir.path() + "/snap";
    QDir().mkpath(snap + "/pong");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(snap + "/pong/0000.png"));
    ShowPongWithSnapshots(env, snap);

    env.prog.lists().LoadSnapshot();
    testenv::picturesRead(&f);
    EXPECT_TRUE(f.imgShots->isVisible());
    EXPECT_FALSE(f.imgShots->pixmap().isNull());
    EXPECT_FALSE(f.lblShots->isVisible());

    const QObjectList& stack = f.fraList->children();  // bottom first
    const auto at = [&stack](QObject* o) { return stack.indexOf(o); };
    EXPECT_LT(at(f.imgShots), at(f.lvAll));
    EXPECT_LT(at(f.lblShots), at(f.lvAll));
}

namespace {

// What `label` draws of its picture, without its background.
QImage Drawn(QLabel* label)
{
    QImage out(label->size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    label->render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

// What a plain label given the file's whole picture draws at `size`: the look
// the snapshot must keep.
QImage DrawnWhole(const QString& file, QSize size, bool stretch)
{
    QLabel whole;
    whole.setScaledContents(stretch);
    whole.resize(size);
    whole.setPixmap(QPixmap::fromImage(QImage(file)));
    return Drawn(&whole);
}

// Pixels of two pictures that differ by more than `levels` in a colour; all
// of them when the sizes differ.
qint64 Differing(const QImage& a, const QImage& b, int levels = 0)
{
    if (a.size() != b.size()) return qint64(std::max(a.width(), b.width())) * std::max(a.height(), b.height());
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels ||
                 std::abs(qBlue(p) - qBlue(q)) > levels;
        }
    return n;
}

// A picture with detail in every pixel, so that any other scaling shows; two
// seeds give two pictures.
QImage Pattern(QSize size, QImage::Format format, int seed = 0)
{
    QImage picture(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 7 + seed, y * 13, ((x ^ y) + 3 * seed) & 0xff, 128 + (x + y) % 128));
    return picture.convertToFormat(format);
}

}  // namespace

// The label holds the snapshot at the size it shows it, in the screen's own
// 32-bit format, not the file's picture to be scaled again at every paint (a
// 3840x2160 file held the window a second or more per selection); and it looks
// as the whole picture stretched by the label did, at the placed size, after
// a resize and unstretched. A large picture is read again for a resize.
TEST(Snapshot, HeldAtTheSizeItIsShownAtWithTheSameLook)
{
    struct Case {
        const char* name;
        QSize size;
        QImage::Format format;
        int levels;  // the colour levels a stretched pixel may differ by: PNG's decoder scales the large one
    };
    const Case cases[] = {
        {"640x480, 8-bit", {640, 480}, QImage::Format_RGB32, 0},
        {"with alpha", {320, 240}, QImage::Format_ARGB32, 0},
        {"palette", {256, 224}, QImage::Format_Indexed8, 0},
        {"16-bit", {400, 300}, QImage::Format_RGBX64, 0},
        {"larger than is kept", {2100, 2100}, QImage::Format_RGB32, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowEnv env;
        frmMain& f = *env.frm;
        const QString snap = env.dir.path() + "/snap";
        QDir().mkpath(snap);
        ASSERT_TRUE(Pattern(c.size, c.format).save(snap + "/pong.png"));
        ShowPongWithSnapshots(env, snap);

        env.prog.lists().LoadSnapshot();
        testenv::picturesRead(&f);
        ASSERT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
        const QSize shown = f.imgShots->size();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(f.imgShots->pixmap().size(), shown);
        const QImage::Format held = f.imgShots->pixmap().toImage().format();
        EXPECT_TRUE(held == QImage::Format_RGB32 || held == QImage::Format_ARGB32_Premultiplied) << held;
        EXPECT_EQ(Differing(Drawn(f.imgShots), DrawnWhole(snap + "/pong.png", shown, true), c.levels), 0);

        f.imgShots->resize(shown.width() / 2, shown.height() / 3);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.imgShots->pixmap().size(), f.imgShots->size());
        EXPECT_EQ(Differing(Drawn(f.imgShots), DrawnWhole(snap + "/pong.png", f.imgShots->size(), true), c.levels),
                  0);

        shell::SetSnapshotStretch(f, false);
        QCoreApplication::processEvents();
        testenv::picturesRead(&f);
        EXPECT_EQ(f.imgShots->pixmap().size(), c.size);
        EXPECT_EQ(Differing(Drawn(f.imgShots), DrawnWhole(snap + "/pong.png", f.imgShots->size(), false)), 0);
    }
}

// Machine after machine, as a user selects them, each shows its own snapshot
// as the whole picture looks at the size it is shown at (stretched, or at its
// own size while !nostretch.ini is in force), and keeps it through a resize:
// a large picture after a small one, none after one, and a large one
// unstretched at the first selection and at the next.
TEST(Snapshot, EachSelectionShowsItsOwnPictureThroughAResize)
{
    struct Case {
        const char* name;
        bool unstretched;
        std::vector<const char*> selected;  // machines of `shots` below, or "none"
    };
    const Case cases[] = {
        {"small, then large", false, {"small", "large"}},
        {"small, then none", false, {"small", "none"}},
        {"large, then none", false, {"large", "none"}},
        {"large, then another large, unstretched", true, {"large", "other"}},
        {"small, then large, unstretched", true, {"small", "large"}},
    };
    const struct {
        const char* name;
        QSize size;
        int seed;
    } shots[] = {{"small", {640, 480}, 0}, {"large", {2100, 2100}, 40}, {"other", {2200, 2000}, 80}};
    QTemporaryDir shotsDir;
    const QString snap = shotsDir.path();
    for (const auto& s : shots)
        ASSERT_TRUE(Pattern(s.size, QImage::Format_RGB32, s.seed).save(snap + "/" + s.name + ".png"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowEnv env;
        frmMain& f = *env.frm;
        if (c.unstretched) {
            testenv::writeAll(shell::NoStretchIniPath(env.prog.g.strDataPath),
                              "[Position]\r\nLeft=600\r\nTop=300\r\n[Size]\r\nWidth=4500\r\nHeight=4500\r\n");
            f.blnNoStretch = true;
        }
        ShowPongWithSnapshots(env, snap);
        for (const char* name : c.selected) AddParent(f, name, name);
        const auto looksAsItsFile = [&](const QString& name, const char* when) {
            SCOPED_TRACE(std::string(name.toStdString()) + ", " + when);
            if (name == "none") {
                EXPECT_TRUE(f.imgShots->pixmap().isNull());
                EXPECT_TRUE(f.lblShots->isVisible());
                return;
            }
            const QString file = snap + "/" + name + ".png";
            EXPECT_EQ(f.imgShots->pixmap().size(), c.unstretched ? QImage(file).size() : f.imgShots->size());
            EXPECT_EQ(Differing(Drawn(f.imgShots), DrawnWhole(file, f.imgShots->size(), !c.unstretched), 2), 0);
        };
        for (const char* name : c.selected) {
            f.lvAll->setSelectedItem(f.lvAll->item(QString("k.") + name));
            env.prog.lists().LoadSnapshot();
            testenv::picturesRead(&f);
            ASSERT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
            looksAsItsFile(name, "selected");
        }
        f.imgShots->resize(f.imgShots->size() - QSize(60, 40));
        QTest::qWait(shell::SnapshotPicture::kReadAgainAfterMs + 200);
        testenv::picturesRead(&f);
        looksAsItsFile(c.selected.back(), "after a resize");
    }
}

// A picture too large to keep is fitted from the picture the label holds
// while the label is resized, step after step as a user drags the window's
// edge, and read again from its file once, when the resizing has stopped for a
// moment: it then looks as the whole picture stretched by a label does. A
// machine selected midway through the run (one with a small snapshot, one with
// another large one, one without) shows its own picture, or none, at each
// further step and after the pause: never the one the run began with.
TEST(Snapshot, ALargePictureIsReadAgainOnceForARunOfResizes)
{
    QTemporaryDir shotsDir;
    const QString snap = shotsDir.path(), file = snap + "/pong.png";
    ASSERT_TRUE(Pattern({2100, 2100}, QImage::Format_RGB32).save(file));
    ASSERT_TRUE(Pattern({640, 480}, QImage::Format_RGB32, 40).save(snap + "/small.png"));
    ASSERT_TRUE(Pattern({2200, 2000}, QImage::Format_RGB32, 80).save(snap + "/other.png"));
    // The machine selected before the eleventh step; "pong" selects none other.
    for (const QString midway : {"pong", "small", "other", "none"}) {
        SCOPED_TRACE(midway.toStdString());
        MainWindowEnv env;
        frmMain& f = *env.frm;
        ShowPongWithSnapshots(env, snap);
        if (midway != "pong") AddParent(f, midway, midway);
        env.prog.lists().LoadSnapshot();
        testenv::picturesRead(&f);
        ASSERT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
        // The selected machine's picture as the whole one looks stretched; a
        // large one fitted from what the label held is blurred a little, where
        // another picture differs in most pixels.
        const auto showsMidway = [&](bool blurred) {
            if (midway == "none") {
                EXPECT_TRUE(f.imgShots->pixmap().isNull());
                EXPECT_TRUE(f.lblShots->isVisible());
                return;
            }
            EXPECT_EQ(f.imgShots->pixmap().size(), f.imgShots->size());
            const QImage drawn = Drawn(f.imgShots);
            const QImage whole = DrawnWhole(snap + "/" + midway + ".png", f.imgShots->size(), true);
            if (blurred) EXPECT_LT(Differing(drawn, whole, 64), qint64(drawn.width()) * drawn.height() / 100);
            else EXPECT_EQ(Differing(drawn, whole, 2), 0);
        };

        testenv::FileOpens opens(file);
        const QSize first = f.imgShots->size();
        for (int step = 1; step <= 20; ++step) {
            if (step == 11 && midway != "pong") {
                f.lvAll->setSelectedItem(f.lvAll->item("k." + midway));
                env.prog.lists().LoadSnapshot();
                testenv::picturesRead(&f);
                ASSERT_TRUE(env.fakes.prompter.messages.empty())
                    << env.fakes.prompter.texts().join("|").toStdString();
            }
            f.imgShots->resize(first.width() - 8 * step, first.height() - 5 * step);
            QTest::qWait(16);
            if (step <= 10 || midway == "pong") {
                EXPECT_EQ(f.imgShots->pixmap().size(), f.imgShots->size()) << step;
            } else {
                SCOPED_TRACE("step " + std::to_string(step));
                showsMidway(midway == "other");
            }
        }
        EXPECT_EQ(opens.count(), 0);
        QTest::qWait(shell::SnapshotPicture::kReadAgainAfterMs + 200);
        testenv::picturesRead(&f);
        // Read again for pong's own run only.
        EXPECT_EQ(opens.count(), midway == "pong" ? 1 : 0);
        if (midway == "pong") {
            EXPECT_EQ(f.imgShots->pixmap().size(), f.imgShots->size());
            EXPECT_EQ(Differing(Drawn(f.imgShots), DrawnWhole(file, f.imgShots->size(), true), 2), 0);
        } else {
            showsMidway(false);
        }
    }
}

// A snapshot or an icon file without a picture to read is left at once: one
// that is no regular file (a FIFO here, which would hold the window at every
// click on the machine) is not opened; one of gigabytes (a sparse file) is
// read no further than the decoder needs, with little memory to spare; a JPEG
// whose thousands of scans would each walk all its blocks is not decoded. The
// snapshot says what failed; the icon only goes without its picture.
TEST(Snapshot, APictureFileWithoutAPictureToReadIsLeftAtOnce)
{
    enum Kind { Fifo, Sparse, Scans };
    for (const Kind kind : {Fifo, Sparse, Scans}) {
        SCOPED_TRACE(kind == Fifo ? "a FIFO" : kind == Sparse ? "3 GB without a picture" : "a JPEG of 6,000 scans");
        MainWindowEnv env;
        Globals& g = env.prog.g;
        frmMain& f = *env.frm;
        const QString snap = env.dir.path() + "/snap", mame = env.dir.path() + "/mame";
        QDir().mkpath(snap);
        QDir().mkpath(mame + "/icons");
        std::optional<testenv::Fifo> shot, icon;
        if (kind == Fifo) {
            shot.emplace(snap + "/pong.png");
            icon.emplace(mame + "/icons/pong.ico");
        } else if (kind == Sparse) {
            testenv::writeSparse(snap + "/pong.png", "", 3LL << 30, "");
            testenv::writeSparse(mame + "/icons/pong.ico", "", 3LL << 30, "");
        } else {
            const QByteArray jpeg = testenv::ProgressiveGreyJpeg(5600, 5600, 5999);
            testenv::writeAll(snap + "/pong.png", jpeg);
            testenv::writeAll(mame + "/icons/pong.ico", jpeg);
        }
        g.strPath[Folder::MAME] = mame;
        ShowPongWithSnapshots(env, snap);
        f.lblPanel[2]->setText("pong");
        const testenv::DecoderWork work = ReadsWorkSoFar();
        const long long read = testenv::BytesRead();
        {
            const testenv::MemoryLimit memory(256LL << 20);
            env.prog.lists().LoadSnapshot();
            env.prog.lists().LoadCabinetIcon();
            testenv::picturesRead(&f);
        }
        // Neither decoded, nor read on: decoding the JPEG would take 700 steps
        // for each of its scans (its rows of blocks), reading on would cross
        // gigabytes.
        EXPECT_LT((testenv::WorkSoFar() - work).jpegSteps, 700);
        EXPECT_LT(testenv::BytesRead() - read, 4LL << 20);
        if (kind == Fifo) {
            EXPECT_FALSE(shot->opened());
            EXPECT_FALSE(icon->opened());
        }
        ASSERT_EQ(env.fakes.prompter.messages.size(), 1u) << env.fakes.prompter.texts().join("|").toStdString();
        const QString said =
            kind == Fifo    ? "Error In LoadSnapshot: Cannot read " + snap + "/pong.png: not a file\r"
            : kind == Scans ? "Error In LoadSnapshot: Invalid picture: too many scans for a JPEG of its size\r"
                            : "Error In LoadSnapshot: Invalid picture: ";
        EXPECT_TRUE(env.fakes.prompter.messages[0].text.startsWith(said))
            << env.fakes.prompter.messages[0].text.toStdString();
        EXPECT_TRUE(f.imgShots->pixmap().isNull());
        EXPECT_TRUE(f.picIcon->pixmap().isNull());
    }
}

namespace {

// One picture of an icon file: its width (and height, when not the same) and
// colour, how many entries of the file's list name it (a file may list one
// picture many times), its colour depth: 32-bit, or with a palette 8-bit (256
// colours) or 4-bit (16 colours); and whether its entry in the list gives the
// depth (older files give 0 bits and 0 planes there), or a depth other than
// its own; and whether it has the old 12-byte bitmap header, which the image
// reader misreads (with a palette of white it refuses the picture; with one of
// green, then black, it makes a picture of what follows). A picture may be
// stored as a PNG (32-bit) instead of a bitmap, and one PNG's pixel data may
// fail its checksum, which its decoding finds only at its end; or as bytes
// given whole. The entries naming a picture may differ: the first in its
// width, or each in its bit count.
struct IconPicture {
    int size;
    QColor colour;
    int listed = 1;
    int bits = 32;
    bool depthListed = true;
    int height = 0;
    int listedBits = 0;  // the bit count its entry gives, when not its own
    bool oldHeader = false;
    bool cutShort = false;   // the file ends halfway through its pixels (the last picture only)
    bool png = false;        // stored as a PNG
    bool spoilt = false;     // a PNG whose pixel data fails its checksum
    bool ownCopies = false;  // each entry naming it points at a copy of its own, not all at one
    bool greenThenBlack = false;  // its palette green, then black (else its colour second, the rest white)
    int firstWidth = 0;  // the width its first entry gives, when not its own
    bool ownBitCounts = false;  // each entry naming it gives a bit count of its own: 1, 2, 3, ...
    QByteArray stored = {};  // its bytes as stored, when given whole
};

// The bytes of `p` as icon files store a picture: a PNG file, or a bitmap
// header, the pixels bottom row first (each 32-bit one its colour, each one
// with a palette the palette's second colour), then an empty transparency mask.
QByteArray IconPictureBytes(const IconPicture& p)
{
    const int width = p.size, height = p.height ? p.height : p.size;
    if (!p.stored.isEmpty()) return p.stored;
    QByteArray bytes;
    if (p.png) {
        QImage picture(width, height, QImage::Format_ARGB32);
        picture.fill(p.colour);
        bytes = testenv::PngOf(picture);
        if (p.spoilt) {
            // The last byte of the one IDAT chunk's data: the zlib stream's checksum.
            const qsizetype idat = bytes.indexOf("IDAT");
            const quint32 length = qFromBigEndian<quint32>(bytes.constData() + idat - 4);
            EXPECT_EQ(bytes.indexOf("IDAT", idat + 4), -1);
            bytes[idat + 4 + length - 1] = char(bytes[idat + 4 + length - 1] ^ 0xFF);
        }
        return bytes;
    }
    QDataStream i(&bytes, QIODevice::WriteOnly);
    i.setByteOrder(QDataStream::LittleEndian);
    const int colours = p.bits < 32 ? 1 << p.bits : 0;
    const int row = (width * p.bits + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
    if (p.oldHeader)
        i << quint32(12) << quint16(width) << quint16(2 * height) << quint16(1) << quint16(p.bits);
    else
        i << quint32(40) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(p.bits) << quint32(0)
          << quint32(row * height) << qint32(0) << qint32(0) << quint32(colours) << quint32(0);
    if (p.bits < 32) {
        for (int c = 0; c < colours; ++c) {
            const QColor entry = p.greenThenBlack ? (c == 0 ? QColor(Qt::green) : QColor(Qt::black))
                                 : c == 1         ? p.colour
                                                  : QColor(Qt::white);
            i << quint8(entry.blue()) << quint8(entry.green()) << quint8(entry.red());
            if (!p.oldHeader) i << quint8(0);
        }
        for (int b = 0; b < row * height; ++b) i << quint8(p.bits == 4 ? 0x11 : 0x01);
    } else {
        for (int n = 0; n < width * height; ++n)
            i << quint8(p.colour.blue()) << quint8(p.colour.green()) << quint8(p.colour.red()) << quint8(255);
    }
    for (int m = 0; m < maskRow * height; ++m) i << quint8(0);
    return bytes;
}

// An icon file (type 1) or a cursor file (type 2, whose entries give hot
// spots where an icon's give planes and bit counts) holding `pictures`, in
// that order.
void WriteIconFile(const QString& path, const std::vector<IconPicture>& pictures, int type = 1)
{
    QByteArray header, images;
    QDataStream h(&header, QIODevice::WriteOnly);
    h.setByteOrder(QDataStream::LittleEndian);
    int entries = 0;
    for (const IconPicture& p : pictures) entries += p.listed;
    h << quint16(0) << quint16(type) << quint16(entries);
    const int dataStart = 6 + 16 * entries;
    for (const IconPicture& p : pictures) {
        const int width = p.size, height = p.height ? p.height : p.size;
        const int colours = p.bits < 32 && !p.png ? 1 << p.bits : 0;
        const int listedBits = p.listedBits ? p.listedBits : p.bits;
        const QByteArray bytes = IconPictureBytes(p);
        const int row = (width * p.bits + 31) / 32 * 4, maskRow = (width + 31) / 32 * 4;
        const QByteArray stored = p.cutShort ? bytes.chopped(row * height / 2 + maskRow * height) : bytes;
        quint32 offset = 0;
        for (int l = 0; l < p.listed; ++l) {
            if (l == 0 || p.ownCopies) {
                offset = quint32(dataStart + images.size());
                images += stored;
            }
            const int bits = p.ownBitCounts ? l + 1 : p.depthListed ? listedBits : 0;
            h << quint8(l == 0 && p.firstWidth ? p.firstWidth : width) << quint8(height) << quint8(colours & 0xFF)
              << quint8(0) << quint16(p.depthListed ? 1 : 0) << quint16(bits) << quint32(bytes.size()) << offset;
        }
    }
    testenv::writeAll(path, header + images);
}

}  // namespace

// The cabinet icon is shown at 32 by 32 pixels whatever its file holds: of
// several pictures the 32 by 32 one, else the nearest larger one made smaller;
// a smaller one is made larger, a picture that is not square made square. Of
// pictures of that size, the one of the most colours as its own header gives
// them (files often list the 16-colour one first, older ones without any
// picture's depth in the list, some with a depth there that is not the
// picture's own), the first of equals; when that one cannot be decoded (the
// old 12-byte bitmap header), the next best. A file whose pictures none can be
// decoded shows nothing, and says nothing.
// Only the chosen one is decoded: a file that lists 65,535 pictures costs one
// picture's memory, decoding and reads, and with a little memory to spare its last
// picture is still found, also past a picture listed 65,534 times that cannot
// be decoded. A picture is decoded once however many entries list it, and a
// file costs a few decodings at most: past four pictures that fail, it shows
// nothing. A PNG whose decoding would cost far more than any real one's (a
// thousand compressed texts) is one that fails, found so before its decoder
// starts. A PNG is one picture however its entries differ, but for where it
// lies and its length. A bitmap with the old header is passed over without
// being tried.
// A cursor file is read alike, its pictures' depths from their headers (its
// list gives hot spots where an icon's gives bit counts).
TEST(CabinetIcon, ShownAtThirtyTwoPixelsFromTheBestPictureOfItsFile)
{
    struct Case {
        const char* file;
        std::vector<IconPicture> pictures;
        QColor shown;
        int type = 1;  // 2: a cursor file
    };
    const auto twentyEquals = [] {
        std::vector<IconPicture> pictures;
        for (int i = 0; i < 20; ++i) pictures.push_back({32, QColor::fromHsv(i * 18, 255, 200)});
        return pictures;
    };
    const IconPicture spoiltPng{.size = 256, .colour = Qt::yellow, .png = true, .spoilt = true};
    const auto spoiltListed = [&spoiltPng](int listed, bool ownCopies) {
        IconPicture p = spoiltPng;
        p.listed = listed;
        p.ownCopies = ownCopies;
        return p;
    };
    // 16x16, whose decoder would inflate texts of 8.7 GB before it found its last row spoilt.
    QImage yellow(16, 16, QImage::Format_RGB32);
    yellow.fill(Qt::yellow);
    const QByteArray textPng = testenv::WithPngChunks(testenv::RgbPng(yellow, false, true),
                                                      testenv::CompressedTexts(1100, 7900000));
    const Case cases[] = {
        {"16x16", {{16, Qt::red}}, Qt::red},
        {"48x48", {{48, Qt::green}}, Qt::green},
        {"16x16, then 32x32", {{16, Qt::red}, {32, Qt::blue}}, Qt::blue},
        {"48x48, then 32x32, then 16x16", {{48, Qt::green}, {32, Qt::blue}, {16, Qt::red}}, Qt::blue},
        {"16x16, then 64x64, then 48x48", {{16, Qt::red}, {64, Qt::yellow}, {48, Qt::green}}, Qt::green},
        {"256x256 listed 65,534 times, then 32x32", {{256, Qt::yellow, 65534}, {32, Qt::blue}}, Qt::blue},
        {"32x32 16-colour, then 32x32 32-bit",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4}, {32, Qt::green}},
         Qt::green},
        {"32x32 and 16x16 16-colour, then 32x32 and 16x16 32-bit",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4},
          {.size = 16, .colour = Qt::darkRed, .bits = 4},
          {32, Qt::green},
          {16, Qt::green}},
         Qt::green},
        {"32x32 32-bit twice", {{32, Qt::blue}, {32, Qt::green}}, Qt::blue},
        {"48x48 32-bit, then 32x32 16-colour", {{48, Qt::green}, {.size = 32, .colour = Qt::darkRed, .bits = 4}},
         Qt::darkRed},
        {"32x32 16-colour, then 32x32 256-colour",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4}, {.size = 32, .colour = Qt::blue, .bits = 8}},
         Qt::blue},
        {"32x32 16-colour, 256-colour and 32-bit, none with its depth in the list",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4, .depthListed = false},
          {.size = 32, .colour = Qt::blue, .bits = 8, .depthListed = false},
          {.size = 32, .colour = Qt::green, .depthListed = false}},
         Qt::green},
        {"48x24", {{.size = 48, .colour = Qt::green, .height = 24}}, Qt::green},
        {"32x32 16-colour listed as 32-bit, then 32x32 256-colour listed as 16-colour",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4, .listedBits = 32},
          {.size = 32, .colour = Qt::blue, .bits = 8, .listedBits = 4}},
         Qt::blue},
        {"32x32 16-colour, then 32x32 256-colour with the old header",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4}, {.size = 32, .colour = Qt::blue, .bits = 8, .oldHeader = true}},
         Qt::darkRed},
        {"32x32 256-colour with the old header, then 48x48 16-colour",
         {{.size = 32, .colour = Qt::blue, .bits = 8, .oldHeader = true}, {.size = 48, .colour = Qt::darkRed, .bits = 4}},
         Qt::darkRed},
        {"32x32 256-colour with the old header alone", {{.size = 32, .colour = Qt::blue, .bits = 8, .oldHeader = true}},
         QColor()},
        {"16x16, then 256x256 cut short and listed 65,534 times",
         {{16, Qt::red}, {.size = 256, .colour = Qt::yellow, .listed = 65534, .cutShort = true}},
         Qt::red},
        {"32x32 16-colour, then 48x48 32-bit", {{.size = 32, .colour = Qt::darkRed, .bits = 4}, {48, Qt::green}},
         Qt::darkRed},
        {"20 equal 32x32 32-bit pictures", twentyEquals(), QColor::fromHsv(0, 255, 200)},
        {"a 256x256 PNG failing its checksum listed 65,534 times, then 16x16",
         {spoiltListed(65534, false), {16, Qt::red}}, Qt::red},
        {"3 256x256 PNGs failing their checksums, then 16x16", {spoiltListed(3, true), {16, Qt::red}}, Qt::red},
        {"65,534 256x256 PNGs failing their checksums, then 16x16", {spoiltListed(65534, true), {16, Qt::red}},
         QColor()},
        {"32x32 PNG", {{.size = 32, .colour = Qt::blue, .png = true}}, Qt::blue},
        {"32x32 PNG, then 16x16 PNG",
         {{.size = 32, .colour = Qt::blue, .png = true}, {.size = 16, .colour = Qt::red, .png = true}},
         Qt::blue},
        {"4 256x256 PNGs failing their checksums, then 16x16", {spoiltListed(4, true), {16, Qt::red}}, QColor()},
        {"a PNG of 1,100 compressed texts, its last row spoilt, in 4 entries differing in their bit count, "
         "then 16x16 16-colour",
         {{.size = 16, .colour = Qt::yellow, .listed = 4, .ownBitCounts = true, .stored = textPng},
          {.size = 16, .colour = Qt::darkRed, .bits = 4}},
         Qt::darkRed},
        {"a cursor file naming a PNG of 1,100 compressed texts, its last row spoilt, in 4 entries differing in "
         "their hot spots, then 16x16 16-colour",
         {{.size = 16, .colour = Qt::yellow, .listed = 4, .ownBitCounts = true, .stored = textPng},
          {.size = 16, .colour = Qt::darkRed, .bits = 4}},
         Qt::darkRed,
         2},
        {"4 PNGs of 1,100 compressed texts, their last rows spoilt, then 16x16 16-colour",
         {{.size = 16, .colour = Qt::yellow, .listed = 4, .ownCopies = true, .stored = textPng},
          {.size = 16, .colour = Qt::darkRed, .bits = 4}},
         QColor()},
        {"a cursor file, 32x32 16-colour, then 32x32 32-bit, their hot spots at 32 and 1",
         {{.size = 32, .colour = Qt::darkRed, .bits = 4, .listedBits = 32},
          {.size = 32, .colour = Qt::green, .listedBits = 1}},
         Qt::green,
         2},
        {"32x32 256-colour with the old header, its palette green, then black, then 32x32 16-colour",
         {{.size = 32, .colour = Qt::blue, .bits = 8, .oldHeader = true, .greenThenBlack = true},
          {.size = 32, .colour = Qt::darkRed, .bits = 4}},
         Qt::darkRed},
        {"4 32x32 pictures with the old header, then 16x16",
         {{.size = 32, .colour = Qt::blue, .listed = 4, .bits = 8, .oldHeader = true, .ownCopies = true},
          {16, Qt::red}},
         Qt::red},
        {"16x16 listed as 32x16, then as 16x16, then 16x8",
         {{.size = 16, .colour = Qt::green, .listed = 2, .firstWidth = 32},
          {.size = 16, .colour = Qt::red, .height = 8}},
         Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MainWindowEnv env;
        frmMain& f = *env.frm;
        const QString mame = env.dir.path() + "/mame";
        QDir().mkpath(mame + "/icons");
        WriteIconFile(mame + "/icons/pong.ico", c.pictures, c.type);
        env.prog.g.strPath[Folder::MAME] = mame;
        f.lblPanel[2]->setText("pong");
        const long long read = testenv::BytesRead();
        const testenv::DecoderWork work = ReadsWorkSoFar();
        {
            const testenv::MemoryLimit memory(128LL << 20);
            env.prog.lists().LoadCabinetIcon();
            testenv::picturesRead(&f);
        }
        // Four tries of a 256x256 PNG, walked and decoded, inflate 2 MB; trying each of 65,534
        // would inflate 34 GB.
        EXPECT_LT((testenv::WorkSoFar() - work).inflated, 16LL << 20);
        // Stating the 65,535 sizes reads the list and the pictures' headers, a few MB (16 KB for
        // each, 1 GB, where the reader was made to look at the file's start again at each
        // picture); decoding each picture would read 17 GB.
        EXPECT_LT(testenv::BytesRead() - read, 64LL << 20);
        EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
        EXPECT_FALSE(f.picIcon->isHidden());
        if (!c.shown.isValid()) {
            EXPECT_TRUE(f.picIcon->pixmap().isNull());
            continue;
        }
        const QImage shown = f.picIcon->pixmap().toImage();
        ASSERT_EQ(shown.size(), QSize(32, 32));
        for (const QPoint at : {QPoint(0, 0), QPoint(16, 16), QPoint(31, 31)})
            EXPECT_EQ(shown.pixelColor(at).name(), c.shown.name()) << at.x() << "," << at.y();
    }
}

namespace {

// A snapshot whose read costs its decoder some tenths of a second, a few KB
// of the file at a time: 4096x4096 of zeros, each row filtered by its
// neighbours. Stopped, its decoder ends at once.
QByteArray CostlySnapshot() { return testenv::ZerosPng(4096, 4096); }

// What the decoders do for one read of `file` whole.
testenv::DecoderWork WholeRead(const QString& file)
{
    core::MachineSlowness();
    const testenv::DecoderWork before = testenv::ThreadWorkSoFar();
    core::ReadPicture(file);
    return testenv::ThreadWorkSoFar() - before;
}

// A snapshot whose decoder works long on little of the file (half a second
// or so): 1024x1024 of noise at quality 100, coded arithmetically, its colour
// whole. Stopped, its decoder ends at once.
QByteArray CostlyJpeg() { return testenv::ArithmeticJpegOf(testenv::Noise(1024, 1024), false, 100, true); }

// Whether the label shows the pattern `name` of `snap` as its whole picture stretched looks.
bool ShowsPattern(frmMain& f, const QString& snap, const QString& name)
{
    return !f.imgShots->pixmap().isNull() && f.imgShots->pixmap().size() == f.imgShots->size() &&
           Differing(Drawn(f.imgShots), DrawnWhole(snap + "/" + name + ".png", f.imgShots->size(), true), 2) == 0;
}

// Whether the label shows the costly snapshot at its size: black, where the patterns are coloured.
bool ShowsCostly(frmMain& f)
{
    if (f.imgShots->pixmap().isNull() || f.imgShots->pixmap().size() != f.imgShots->size()) return false;
    const QImage shown = f.imgShots->pixmap().toImage();
    for (const QPoint at : {QPoint(0, 0), QPoint(shown.width() / 2, shown.height() / 3),
                            QPoint(shown.width() - 1, shown.height() - 1)}) {
        const QRgb p = shown.pixel(at);
        if (qRed(p) != 0 || qGreen(p) != 0 || qBlue(p) != 0) return false;
    }
    return true;
}

}  // namespace

// A snapshot is read beside the window's thread: the selection's read leaves
// the window at once, free for keys, clicks and resizes, and the picture is
// shown once read, fitted to the label as it is then, with no message.
TEST(Snapshot, ReadBesideTheWindowAndShownOnceRead)
{
    QTemporaryDir shots;
    const QString snap = shots.path();
    testenv::writeAll(snap + "/pong.png", CostlySnapshot());
    MainWindowEnv env;
    frmMain& f = *env.frm;
    ShowPongWithSnapshots(env, snap);
    env.prog.lists().LoadSnapshot();
    ASSERT_TRUE(testenv::pictureReading(&f));
    EXPECT_TRUE(f.imgShots->pixmap().isNull());
    EXPECT_FALSE(f.lblShots->isVisible());
    // Resized while it is read: the picture comes at the new size.
    f.imgShots->resize(f.imgShots->size() - QSize(50, 30));
    testenv::picturesRead(&f);
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
    EXPECT_TRUE(ShowsCostly(f));
    EXPECT_FALSE(f.lblShots->isVisible());
}

// Only the read for the machine selected now shows what it gave: another
// machine selected while pong's picture is read shows its own picture, never
// pong's, and no message of pong's failed read; pong's read stops at once:
// what the decoders inflate from then on, pong's read to its stop and the
// other's small picture, is a small part of what a whole read of pong's
// inflates. Pong still selected when its read fails, its message is said as
// before, at the step it failed at.
TEST(Snapshot, OnlyTheSelectedMachinesReadShowsWhatItGave)
{
    const struct {
        const char* name;
        bool pongFails;
        // The machine selected next, or none; "off": View, Snapshots turned
        // off instead; "empty": the Available list, which is empty, shown instead.
        const char* selectedNext;
    } cases[] = {
        {"a valid picture, another machine selected", false, "small"},
        {"a failing picture, another machine selected", true, "small"},
        {"a valid picture, a machine without a snapshot selected", false, "none"},
        {"a valid picture, snapshots turned off", false, "off"},
        {"a valid picture, an empty list shown", false, "empty"},
        {"a failing picture, an empty list shown", true, "empty"},
        {"a failing picture, still selected", true, nullptr},
    };
    QTemporaryDir shots;
    const QString snap = shots.path();
    ASSERT_TRUE(Pattern({640, 480}, QImage::Format_RGB32, 40).save(snap + "/small.png"));
    // 4096x4096 of zeros whose last row is spoilt: decoded for some time before it fails.
    const QByteArray failing = testenv::ZerosPng(4096, 4096, true), costly = CostlySnapshot();
    long long wholeRead[2];
    for (const bool fails : {false, true}) {
        testenv::writeAll(snap + "/pong.png", fails ? failing : costly);
        wholeRead[fails] = WholeRead(snap + "/pong.png").inflated;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::writeAll(snap + "/pong.png", c.pongFails ? failing : costly);
        const long long whole = wholeRead[c.pongFails];
        MainWindowEnv env;
        frmMain& f = *env.frm;
        ShowPongWithSnapshots(env, snap);
        for (const char* name : {"small", "none"}) AddParent(f, name, name);
        env.prog.lists().LoadSnapshot();
        ASSERT_TRUE(testenv::pictureReading(&f));
        if (QString(c.selectedNext) == "off") {
            env.prog.lists().ViewShots();
            ASSERT_FALSE(env.prog.g.blnSnapshots);
        } else if (QString(c.selectedNext) == "empty") {
            ASSERT_EQ(f.lvAvailable->count(), 0);
            env.prog.lists().ViewAvailableArcade();
            ASSERT_EQ(env.prog.g.strListView, "Available Arcade Machines");
        } else if (c.selectedNext) {
            f.lvAll->setSelectedItem(f.lvAll->item(QString("k.") + c.selectedNext));
            env.prog.lists().LoadSnapshot();
        }
        const testenv::DecoderWork selected = ReadsWorkSoFar();
        testenv::picturesRead(&f);
        const long long inflated = (testenv::WorkSoFar() - selected).inflated;
        if (!c.selectedNext) {
            ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
            EXPECT_EQ(env.fakes.prompter.messages[0].text,
                      "Error In LoadSnapshot: Invalid picture: Unable to read image data\rLine Number: 40");
            EXPECT_TRUE(f.imgShots->pixmap().isNull());
            EXPECT_TRUE(f.lblShots->isVisible());
            continue;
        }
        EXPECT_LT(inflated, whole / 10) << "of " << whole << " bytes a whole read inflates";
        EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
        if (QString(c.selectedNext) == "off" || QString(c.selectedNext) == "empty") {
            EXPECT_TRUE(f.imgShots->pixmap().isNull());
        } else if (QString(c.selectedNext) == "none") {
            EXPECT_TRUE(f.imgShots->pixmap().isNull());
            EXPECT_TRUE(f.lblShots->isVisible());
        } else {
            EXPECT_TRUE(ShowsPattern(f, snap, c.selectedNext));
        }
    }
}

// A machine's picture stays beside another machine's row a tenth of a second
// at most: from a machine with a picture to one whose picture takes long to
// read, the label is left blank until that comes. A picture read at once
// takes the place of the one before with no blank between.
TEST(Snapshot, AnotherMachinesPictureGoesWithinATenthOfASecond)
{
    QTemporaryDir shots;
    const QString snap = shots.path();
    ASSERT_TRUE(Pattern({640, 480}, QImage::Format_RGB32, 40).save(snap + "/pong.png"));
    testenv::writeAll(snap + "/costly.png", CostlySnapshot());
    MainWindowEnv env;
    frmMain& f = *env.frm;
    ShowPongWithSnapshots(env, snap);
    AddParent(f, "costly", "Costly");
    env.prog.lists().LoadSnapshot();
    testenv::picturesRead(&f);
    ASSERT_TRUE(ShowsPattern(f, snap, "pong"));

    f.lvAll->setSelectedItem(f.lvAll->item(QString("k.costly")));
    env.prog.lists().LoadSnapshot();
    EXPECT_TRUE(ShowsPattern(f, snap, "pong"));
    QTest::qWait(core::PictureRead::kLateMs + 100);
    ASSERT_TRUE(testenv::pictureReading(&f));
    EXPECT_TRUE(f.imgShots->pixmap().isNull());
    EXPECT_FALSE(f.lblShots->isVisible());
    testenv::picturesRead(&f);
    EXPECT_TRUE(ShowsCostly(f));

    f.lvAll->setSelectedItem(f.lvAll->item(QString("k.pong")));
    env.prog.lists().LoadSnapshot();
    EXPECT_TRUE(ShowsCostly(f));
    testenv::picturesRead(&f);
    EXPECT_TRUE(ShowsPattern(f, snap, "pong"));
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
}

// Holding a key down over rows whose snapshots take long to read, the window
// keeps pace: each selection leaves it at once, the reads of rows passed over
// stop, and about one picture is read, the last row's: the decoders' steps
// for the hold are fewer than two whole reads take, and the file is opened a
// few times, not at every row. The picture of the row the hold began on goes
// a tenth of a second after the first step, however many steps follow.
TEST(Snapshot, HoldingAKeyDownOverCostlyPicturesReadsAboutOne)
{
    QTemporaryDir shots;
    const QString snap = shots.path();
    ASSERT_TRUE(Pattern({640, 480}, QImage::Format_RGB32, 40).save(snap + "/pong.png"));
    testenv::writeAll(snap + "/costly.jpg", CostlyJpeg());
    MainWindowEnv env;
    frmMain& f = *env.frm;
    ShowPongWithSnapshots(env, snap);
    QStringList names;
    for (int i = 0; i < 50; ++i) {
        names << QString("row%1").arg(i, 2, 10, QChar('0'));
        // Each row's own name for the one file.
        ASSERT_EQ(::link(QFile::encodeName(snap + "/costly.jpg"), QFile::encodeName(snap + "/" + names.back() + ".png")),
                  0);
        AddParent(f, names.back(), names.back());
    }
    const auto showsLastRow = [&f, &snap] {
        return !f.imgShots->pixmap().isNull() && f.imgShots->pixmap().size() == f.imgShots->size() &&
               !ShowsPattern(f, snap, "pong");
    };
    // One row's picture, read and shown alone: the decoder's steps for it.
    testenv::DecoderWork before = ReadsWorkSoFar();
    f.lvAll->setSelectedItem(f.lvAll->item("k.row49"));
    env.prog.lists().LoadSnapshot();
    testenv::picturesRead(&f);
    const long long whole = (testenv::WorkSoFar() - before).jpegSteps;
    ASSERT_TRUE(showsLastRow());
    f.lvAll->setSelectedItem(f.lvAll->item("k.pong"));
    env.prog.lists().LoadSnapshot();
    testenv::picturesRead(&f);
    ASSERT_TRUE(ShowsPattern(f, snap, "pong"));

    // A row every 25 ms, as a key repeats. A timer of the test's own, started
    // with the first step, looks a little after the tenth: a loaded machine
    // fires both late alike, the window's first.
    before = ReadsWorkSoFar();
    testenv::FileOpens opens(snap + "/costly.jpg");
    QElapsedTimer held;
    held.start();
    std::optional<bool> pongAtTheTenth;
    QTimer tenth;
    tenth.setSingleShot(true);
    tenth.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tenth, &QTimer::timeout, [&] { pongAtTheTenth = ShowsPattern(f, snap, "pong"); });
    for (const QString& name : names) {
        f.lvAll->setSelectedItem(f.lvAll->item("k." + name));
        env.prog.lists().LoadSnapshot();
        if (name == names.first()) tenth.start(core::PictureRead::kLateMs + 25);
        QTest::qWait(25);
    }
    const qint64 hold = held.elapsed();
    testenv::picturesRead(&f);
    ASSERT_TRUE(pongAtTheTenth.has_value()) << "a hold of " << hold << " ms ended before a tenth of a second";
    EXPECT_FALSE(*pongAtTheTenth) << "pong's picture stayed past a tenth of a second of the hold";
    // The last row's read whole, the first row's stopped at once: two whole
    // reads where the passed-over row's read went on to its end.
    EXPECT_LT((testenv::WorkSoFar() - before).jpegSteps, 2 * whole)
        << "one read alone " << whole << " steps, a hold of " << hold << " ms";
    // The first row's read and the last's, a few more where a loaded machine
    // held a step back past the rest: a read for each step would open the file at each.
    EXPECT_LE(opens.count(), 10) << "a hold of " << hold << " ms";
    EXPECT_TRUE(showsLastRow());
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
}

// A window freed while its pictures are read ends at once: each read stops at
// once, wherever its decoder is, and nothing it gave reaches the freed window.
// Freed once its snapshot's and its icon's reads have taken half the steps the
// two take whole, the decoders take a few steps more, not the other half.
TEST(Snapshot, AWindowFreedDuringItsReadsEndsAtOnce)
{
    QTemporaryDir shots;
    const QString snap = shots.path();
    const QByteArray costly = CostlyJpeg();
    testenv::writeAll(snap + "/pong.png", costly);
    // A window showing pong, the costly picture its snapshot and its icon, both being read.
    const auto reading = [&] {
        auto env = std::make_unique<MainWindowEnv>();
        const QString mame = env->dir.path() + "/mame";
        QDir().mkpath(mame + "/icons");
        testenv::writeAll(mame + "/icons/pong.ico", costly);
        env->prog.g.strPath[Folder::MAME] = mame;
        ShowPongWithSnapshots(*env, snap);
        env->frm->lblPanel[2]->setText("pong");
        env->prog.lists().LoadSnapshot();
        env->prog.lists().LoadCabinetIcon();
        EXPECT_TRUE(testenv::pictureReading(env->frm));
        return env;
    };
    testenv::DecoderWork before = ReadsWorkSoFar();
    testenv::picturesRead(reading()->frm);  // read whole
    const long long whole = (testenv::WorkSoFar() - before).jpegSteps;

    std::atomic<bool> halfway{false};
    const testenv::WorkMark mark(halfway, 0, whole / 2);
    auto env = reading();
    // Both well into their decoding (a minute at most, past which the test fails).
    const QDeadlineTimer deadline(60000);
    while (!halfway && !deadline.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(halfway);
    ASSERT_TRUE(testenv::pictureReading(env->frm));
    before = ReadsWorkSoFar();
    env.reset();
    QCoreApplication::processEvents();
    EXPECT_LT((testenv::WorkSoFar() - before).jpegSteps, whole / 10)
        << "of " << whole << " steps of the two reads whole";
}

// The icons folder of a MAME folder of the window's own, which the options name.
QString IconsFolder(MainWindowEnv& env)
{
    const QString mame = env.dir.path() + "/mame";
    QDir().mkpath(mame + "/icons");
    env.prog.g.strPath[Folder::MAME] = mame;
    return mame + "/icons";
}

// The cabinet icon is read beside the window's thread too, and only the
// selected machine's is shown: another machine selected while pong's costly
// icon is read shows its own at once, and pong's read stops: what the
// decoders inflate from then on is a small part of a whole read of pong's.
TEST(CabinetIcon, ReadBesideTheWindowOnlyTheSelectedMachinesShown)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    const QString icons = IconsFolder(env);
    testenv::writeAll(icons + "/pong.ico", CostlySnapshot());
    WriteIconFile(icons + "/small.ico", {{32, Qt::blue}});
    const long long whole = WholeRead(icons + "/pong.ico").inflated;
    f.lblPanel[2]->setText("pong");
    env.prog.lists().LoadCabinetIcon();
    ASSERT_TRUE(testenv::pictureReading(&f));
    EXPECT_FALSE(f.picIcon->isHidden());
    EXPECT_TRUE(f.picIcon->pixmap().isNull());
    f.lblPanel[2]->setText("small");
    env.prog.lists().LoadCabinetIcon();
    const testenv::DecoderWork selected = ReadsWorkSoFar();
    testenv::picturesRead(&f);
    EXPECT_LT((testenv::WorkSoFar() - selected).inflated, whole / 10)
        << "of " << whole << " bytes a whole read inflates";
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
    const QImage shown = f.picIcon->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(shown.pixelColor(16, 16).name(), QColor(Qt::blue).name());
}

// Another machine's cabinet icon stays beside a row a tenth of a second at
// most: from a machine with an icon to one whose icon takes long to read, the
// label is left blank until that comes; an icon read at once takes the place
// of the one before with no blank between.
TEST(CabinetIcon, AnotherMachinesIconGoesWithinATenthOfASecond)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    const QString icons = IconsFolder(env);
    WriteIconFile(icons + "/pong.ico", {{32, Qt::blue}});
    testenv::writeAll(icons + "/costly.ico", CostlyJpeg());
    const auto showsBlue = [&f] {
        return !f.picIcon->pixmap().isNull() && f.picIcon->pixmap().toImage().pixelColor(16, 16) == QColor(Qt::blue);
    };
    f.lblPanel[2]->setText("pong");
    env.prog.lists().LoadCabinetIcon();
    testenv::picturesRead(&f);
    ASSERT_TRUE(showsBlue());

    f.lblPanel[2]->setText("costly");
    env.prog.lists().LoadCabinetIcon();
    EXPECT_TRUE(showsBlue());
    QTest::qWait(core::PictureRead::kLateMs + 100);
    ASSERT_TRUE(testenv::pictureReading(&f));
    EXPECT_TRUE(f.picIcon->pixmap().isNull());
    EXPECT_FALSE(f.picIcon->isHidden());
    testenv::picturesRead(&f);
    EXPECT_FALSE(f.picIcon->pixmap().isNull());
    EXPECT_FALSE(showsBlue());

    f.lblPanel[2]->setText("pong");
    env.prog.lists().LoadCabinetIcon();
    EXPECT_FALSE(f.picIcon->pixmap().isNull());
    testenv::picturesRead(&f);
    EXPECT_TRUE(showsBlue());
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
}

// A machine without an icon selected while another machine's icon is read:
// the label goes hidden and empty, and the read under way is no longer wanted:
// it stops, and its picture never lands in the hidden label, also once that
// machine's icon would have been read to its end.
TEST(CabinetIcon, AMachineWithoutAnIconStopsTheIconsReadUnderWay)
{
    MainWindowEnv env;
    frmMain& f = *env.frm;
    testenv::writeAll(IconsFolder(env) + "/pong.ico", CostlySnapshot());
    f.lblPanel[2]->setText("pong");
    env.prog.lists().LoadCabinetIcon();
    ASSERT_TRUE(testenv::pictureReading(&f));
    f.lblPanel[2]->setText("none");
    env.prog.lists().LoadCabinetIcon();
    EXPECT_TRUE(f.picIcon->isHidden());
    testenv::picturesRead(&f);
    EXPECT_TRUE(f.picIcon->pixmap().isNull()) << "the read went on and its picture landed in the hidden label";
    EXPECT_TRUE(f.picIcon->isHidden());
    EXPECT_TRUE(env.fakes.prompter.messages.empty()) << env.fakes.prompter.texts().join("|").toStdString();
}

namespace {

// A main window whose All list holds the test database's machines.
struct LoadedWindow {
    MainWindowEnv env;
    Globals& g = env.prog.g;
    frmMain& f = *env.frm;
    LoadedWindow(const QByteArray& arcadeinfo = testenv::readAll(testenv::fixture("lists/arcadeinfo.txt")))
    {
        QDir().mkpath(env.dir.path() + "/output");
        testenv::writeAll(env.dir.path() + "/output/arcadeinfo.txt", arcadeinfo);
        g.strListView = "All Arcade Machines";
        g.strPath[Folder::Snap] = env.dir.path() + "/snap";
        env.prog.lists().LoadListsArcade();
    }
};

// View, Snapshots with no selected row shows the first row, as the view
// switches do, and no error.
TEST(ViewShots, WithoutASelectedRowTheFirstRowIsShown)
{
    LoadedWindow w;
    ASSERT_GT(w.f.lvAll->count(), 0);
    w.f.lvAll->setSelectedItem({});
    ASSERT_TRUE(w.f.lvAll->selectedItem().isNull());
    w.g.blnSnapshots = false;
    w.env.prog.lists().ViewShots();
    EXPECT_TRUE(w.env.fakes.prompter.messages.empty()) << w.env.fakes.prompter.texts().join("\n").toStdString();
    EXPECT_TRUE(w.g.blnSnapshots);
    ASSERT_FALSE(w.f.lvAll->selectedItem().isNull());
    EXPECT_EQ(w.f.lvAll->selectedItem(), w.f.lvAll->item(0));
    EXPECT_EQ(w.f.lblPanel[2]->text(), w.f.lvAll->item(0).subItem(machines::arcade_col::ROM));

    // With a selection, that row stays; off and on again changes nothing else.
    w.f.lvAll->setSelectedItem(w.f.lvAll->item(3));
    w.env.prog.lists().ViewShots();
    w.env.prog.lists().ViewShots();
    EXPECT_EQ(w.f.lvAll->selectedItem(), w.f.lvAll->item(3));
    EXPECT_TRUE(w.env.fakes.prompter.messages.empty());
}

TEST(ViewShots, EmptyListShowsNoError)
{
    LoadedWindow w("");
    ASSERT_EQ(w.f.lvAll->count(), 0);
    w.g.blnSnapshots = false;
    w.env.prog.lists().ViewShots();
    EXPECT_TRUE(w.g.blnSnapshots);
    EXPECT_TRUE(w.env.fakes.prompter.messages.empty()) << w.env.fakes.prompter.texts().join("\n").toStdString();
}

// Stored numbers a list cannot use (a damaged options.ini) are bad values: the
// list sorts by Machine, ascending, and keeps that.
TEST(ViewArcade, StoredSortColumnOutsideTheListSortsByMachine)
{
    LoadedWindow w;
    for (auto [key, order] : {std::pair{30000, 0}, std::pair{-4, 1}, std::pair{1, 7}}) {
        SCOPED_TRACE(key);
        w.g.intAllSortKey = key;
        w.g.intAllSortOrder = order;
        w.env.prog.lists().ViewAllArcade();
        EXPECT_EQ(w.f.lvAll->sortKey(), 0);
        EXPECT_EQ(w.f.lvAll->sortOrder(), 0);
        EXPECT_EQ(w.g.intAllSortKey, 0);
        EXPECT_EQ(w.g.intAllSortOrder, 0);
        EXPECT_EQ(w.f.lvAll->headerArrow(0), 0);
    }
    w.g.intAllSortKey = machines::arcade_col::Year;
    w.g.intAllSortOrder = 1;
    w.env.prog.lists().ViewAllArcade();
    EXPECT_EQ(w.f.lvAll->sortKey(), machines::arcade_col::Year);
    EXPECT_EQ(w.f.lvAll->sortOrder(), 1);
}

// A field of megabytes (a damaged database) is shown cut in the list and the
// detail panel instead of being laid out whole.
TEST(DetailPanel, HugeFieldIsShownCut)
{
    const QByteArray huge(10 * 1024 * 1024, 'W');
    LoadedWindow w("\"big\",\"" + huge +
                   "\",\"1990\",\"Good\",\"Good\",\"Good\",\"Good\",\"Joy\",\"Maker\",\"Raster\",\"256x224\","
                   "\"Horizontal\",\"60\",\"Parent\",\"x.cpp\",\"N/A\",\"No\",\"No\",\"No\",\"Maze\"\r\n");
    ASSERT_EQ(w.f.lvAll->count(), 1);
    w.f.resize(1000, 700);
    w.f.show();
    w.env.prog.lists().ViewAllArcade();
    EXPECT_LE(w.f.lblPanel[1]->text().size(), 1002);
    EXPECT_TRUE(w.f.lblPanel[1]->text().endsWith(QChar(0x2026)));
    EXPECT_LE(w.f.lvAll->model()->index(0, 0).data().toString().size(), 1001);
    EXPECT_EQ(w.f.lvAll->item(0).text().size(), huge.size());  // the row keeps it whole
    EXPECT_FALSE(w.f.grab().isNull());
}

}  // namespace
