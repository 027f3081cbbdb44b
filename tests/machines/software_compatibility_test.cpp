// The machine's compatibility filter against a title's compatibility feature:
// only a value that names something the machine does not accept drops the
// title; an empty value names nothing.
#include "machines/software_rows.h"

#include "test_env.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The titles of a hash file holding one title per feature value, kept by the filter.
QStringList Kept(const QStringList& values, const QString& filterEntry)
{
    QTemporaryDir dir;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<softwarelist name=\"sample\">\n";
    for (int i = 0; i < values.size(); ++i)
        xml += "\t<software name=\"t" + QByteArray::number(i) + "\">\n\t\t<description>Title " +
               QByteArray::number(i) + "</description>\n\t\t<sharedfeat name=\"compatibility\" value=\"" +
               values[i].toUtf8() + "\"/>\n\t\t<part name=\"cart\" interface=\"cart\"/>\n\t</software>\n";
    xml += "</softwarelist>\n";
    testenv::writeAll(dir.path() + "/sample.xml", xml);

    QStringList kept;
    machines::clsExtractor extractor;
    extractor.strCutElement = "software";
    const QStringList filter = machines::CompatibilityFilter(filterEntry);
    extractor.onElement = [&](const machines::XmlDocument& doc, const QString& name) {
        machines::SoftwareTitle t;
        if (machines::ReadSoftwareElement(doc, name, filter, t)) kept << name + "=" + t.title;
    };
    EXPECT_TRUE(extractor.Parse(dir.path() + "/sample.xml")) << extractor.errorText().toStdString();
    return kept;
}

}  // namespace

TEST(SoftwareCompatibility, AnEmptyValueKeepsTheTitleWhateverTheFilter)
{
    const QStringList values{"", "NTSC", "PAL", "NTSC,PAL"};
    const struct {
        const char* filter;
        QStringList kept;
    } cases[] = {
        {"", {"t0=Title 0", "t1=Title 1", "t2=Title 2", "t3=Title 3"}},
        {"NTSC", {"t0=Title 0", "t1=Title 1", "t3=Title 3"}},
        {"PAL", {"t0=Title 0", "t2=Title 2", "t3=Title 3"}},
    };
    for (const auto& t : cases) EXPECT_EQ(Kept(values, t.filter), t.kept) << "filter " << t.filter;
}
