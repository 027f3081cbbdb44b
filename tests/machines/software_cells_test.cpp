// Every cell of a software row, whichever way it was read: the rows a load of
// the hash files adds and the rows the cache gives back hold the same texts
// under the same headers, and those texts are the cache's fields.
#include "machines/software_lists.h"

#include "core/machine_record.h"
#include "machines/list_columns.h"
#include "machines/machine_lists.h"
#include "main_window_env.h"

#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>

using core::Folder;
using core::Globals;

namespace {

using platform::ListItem;

// The cache's ten fields after the status, under the header each one fills.
const QStringList kHeaders{"Title", "Year", "Supported", "Publisher", "Device(s)",
                           "Software", "Requirement", "Disk", "List"};

using Rows = std::map<QString, QStringList>;  // "<list>/<software>" -> the cells

class SoftwareCells : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals& g = env.prog.g;
        const QString data = env.dir.path();
        for (const char* sub : {"/output/soft", "/sw/sample_cart", "/sw/sample_cass/3ninjas"}) QDir().mkpath(data + sub);
        testenv::writeAll(data + "/sw/sample_cart/adventp.zip", "");
        testenv::writeAll(data + "/sw/sample_cass/twoflops.7z", "");
        g.strPath[Folder::MESSHash] = testenv::fixture("software/hash");
        g.arrMESSSoftwarePaths = {data + "/sw"};
        g.blnMESSView = true;
        env.prog.lists().EnsureAttached();
        ListItem row = env.frm->lvMESSMachine->add("k.vcs", "Video Computer System");
        row.setSubItem(machines::other_col::ROM, "vcs");
        row.setSubItem(machines::other_col::SoftwareLists, "sample_cart;sample_cass");
        row.setAvailability(platform::Availability::Available);
        env.frm->lvMESSMachine->setSelectedItem(row);
        cache = data + "/output/soft/vcs.txt";
    }
    Rows load(bool available)
    {
        env.frm->optMESSSoftware[available ? 0 : 1]->setChecked(true);
        env.prog.softwareLists().ClearSoftwareStuff();
        env.prog.softwareLists().LoadSoftwareLists();
        const platform::ListView& lv = *env.frm->lvMESSSoftware;
        Rows rows;
        for (int i = 0; i < lv.count(); ++i) {
            const ListItem r = lv.item(i);
            QStringList cells{r.text()};
            for (int c = 1; c < machines::soft_col::Count; ++c) cells << r.subItem(c);
            rows[cells.at(machines::soft_col::List) + '/' + cells.at(machines::soft_col::Software)] = cells;
        }
        return rows;
    }
    // The cache's records of one status, as the rows of that view would show them.
    Rows cached(const char* status)
    {
        Rows rows;
        const QByteArray text = testenv::readAll(cache);
        for (const QByteArray& line : text.split('\n')) {
            const std::vector<QByteArrayView> fields = core::SplitQuotedRecordLine(QByteArrayView(line).trimmed());
            if (fields.size() != 10 || fields[0] != status) continue;
            QStringList cells;
            for (size_t i = 1; i < fields.size(); ++i) cells << QString::fromUtf8(fields[i]);
            rows[cells.at(8) + '/' + cells.at(5)] = cells;
        }
        return rows;
    }

    MainWindowEnv env;
    QString cache;
};

TEST_F(SoftwareCells, RowsFromTheHashFilesAndFromTheCacheHoldTheCacheFieldsUnderTheirHeaders)
{
    const platform::ListView& lv = *env.frm->lvMESSSoftware;
    ASSERT_EQ(lv.columnCount(), kHeaders.size());
    for (int c = 0; c < lv.columnCount(); ++c) EXPECT_EQ(lv.columnHeader(c), kHeaders.at(c)) << c;

    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "Available Software" : "Unavailable Software");
        QFile::remove(cache);
        const Rows fromHash = load(available);
        ASSERT_TRUE(QFile::exists(cache));
        const Rows fromCache = load(available);
        EXPECT_EQ(fromHash, fromCache);
        EXPECT_EQ(fromHash, cached(available ? "A" : "U"));
        EXPECT_EQ(fromHash.size(), available ? 3u : 4u);
        EXPECT_TRUE(env.fakes.prompter.messages.empty());
    }
    // One title's cells by their headers, as its hash file describes it.
    const Rows rows = load(false);
    const QStringList bothsys = rows.at("sample_cart/bothsys");
    EXPECT_EQ(bothsys.at(kHeaders.indexOf("Year")), "19??");
    EXPECT_EQ(bothsys.at(kHeaders.indexOf("Supported")), "No");
    EXPECT_EQ(bothsys.at(kHeaders.indexOf("Publisher")), "Unknown soft Co.");
}

}  // namespace
