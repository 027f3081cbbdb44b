#include "machines/software_rows.h"

#include "core/machine_record.h"

namespace machines {

namespace {
QString WithoutMarkup(QString text)
{
    text.remove(QLatin1Char('<'));
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('"'));
    return text;
}

void Append(QString& list, const QString& item)
{
    if (!list.isEmpty()) list += QLatin1Char(';');
    list += item;
}

bool IsWordBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0;
}
}  // namespace

QStringList SoftwareTitle::fields() const
{
    return {status, title, year, supported, publisher, parts, software, requirement, disks, list};
}

QByteArray SoftwareTitle::cacheLine() const { return core::QuotedRecordLine(fields()); }

QString SoftwareProperCase(const QString& text)
{
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (IsWordBreak(c)) {
            start = true;
            continue;
        }
        c = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return out;
}

QString CleanSoftwarePublisher(const QString& publisher)
{
    QString p = WithoutMarkup(publisher);
    // The list once showed o with stroke garbled; it shows a plain o instead.
    p.replace(QChar(0x00F8), QLatin1Char('o'));
    p.replace(QStringLiteral("unknown"), QStringLiteral("Unknown"));
    if (p == u"homebrew" || p == u"pirate" || p == u" pirate" || p == u"unlicensed")
        p = SoftwareProperCase(p).trimmed();
    return p;
}

QStringList CompatibilityFilter(const QString& entry)
{
    if (entry.isEmpty()) return {};
    return entry.split(QLatin1Char(','));
}

bool ReadSoftwareElement(const XmlNode& software, const QString& name, const QStringList& filter,
                         SoftwareTitle& out)
{
    out = SoftwareTitle();
    out.software = name;
    out.supported = software.hasAttribute("supported") ? SoftwareProperCase(software.attribute("supported"))
                                                         : QStringLiteral("Yes");
    for (const XmlNode& child : software.children) {
        const QString tag = child.name.toLower();
        if (tag == u"#text") continue;
        if (tag == u"description") {
            out.title = WithoutMarkup(child.textContent());
        } else if (tag == u"year") {
            out.year = child.textContent();
        } else if (tag == u"publisher") {
            out.publisher = CleanSoftwarePublisher(child.textContent());
        } else if (tag == u"sharedfeat") {
            if (!child.hasAttribute("name")) continue;
            const QString feature = child.attribute("name").toLower();
            // A feature without a value says nothing about the title.
            if (!child.hasAttribute("value")) continue;
            if (feature == u"compatibility") {
                if (filter.isEmpty()) continue;
                const QString value = child.attribute("value");
                if (value.isEmpty()) continue;
                bool accepted = false;
                for (const QString& v : value.split(QLatin1Char(',')))
                    if (filter.contains(v)) accepted = true;
                if (!accepted) return false;
            } else if (feature == u"requirement") {
                out.requirement = child.attribute("value");
            }
        } else if (tag == u"part") {
            if (child.hasAttribute("name")) Append(out.parts, SoftwareProperCase(child.attribute("name")));
            for (const XmlNode& area : child.children) {
                if (area.name.toLower() != u"diskarea") continue;
                for (const XmlNode& disk : area.children) {
                    if (disk.name.toLower() != u"disk" || !disk.hasAttribute("name")) continue;
                    Append(out.disks, SoftwareProperCase(disk.attribute("name")));
                    out.hasDisks = true;
                }
            }
        }
    }
    if (out.requirement.isEmpty()) out.requirement = QStringLiteral("N/A");
    if (out.disks.isEmpty()) out.disks = QStringLiteral("N/A");
    return true;
}

}  // namespace machines
