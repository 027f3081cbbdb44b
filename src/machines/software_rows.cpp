#include "machines/software_rows.h"

#include <cstring>

namespace machines {

namespace {

bool IsAscii(QByteArrayView utf8) { return QtPrivate::isAscii(QLatin1StringView(utf8.data(), utf8.size())); }

QByteArray WithoutMarkup(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    for (const char c : text)
        if (c != '<' && c != '>' && c != '"') *o++ = c;
    out.truncate(o - out.data());
    return out;
}

void Append(QByteArray& list, const QByteArray& item)
{
    if (!list.isEmpty()) list += ';';
    list += item;
}

// The name in lower case is `lower`: compared as ASCII without regard to case
// when it is ASCII, else lower-cased as Unicode text.
bool IsLowerName(QByteArrayView utf8, const char* lower)
{
    if (!IsAscii(utf8)) return QString::fromUtf8(utf8).toLower() == QLatin1StringView(lower);
    qsizetype i = 0;
    for (; i < utf8.size() && lower[i]; ++i) {
        const char c = utf8[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return i == utf8.size() && !lower[i];
}

bool IsWordBreak(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0;
}

// SoftwareProperCase on UTF-8; ASCII without a detour through text.
QByteArray ProperCase(QByteArrayView utf8)
{
    if (!IsAscii(utf8)) return SoftwareProperCase(QString::fromUtf8(utf8)).toUtf8();
    QByteArray out = utf8.toByteArray();
    bool start = true;
    for (char& c : out) {
        if (IsWordBreak(char16_t(c))) {
            start = true;
            continue;
        }
        // ASCII letters only: the same whatever the program's locale.
        if (start && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        else if (!start && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        start = false;
    }
    return out;
}

// A line break inside a field (a character reference such as &#10; in the
// hash file) would split the title's cache line in two: it shows as a blank.
void OnOneLine(QByteArray& field)
{
    if (!field.contains('\n') && !field.contains('\r')) return;
    for (char& c : field)
        if (c == '\n' || c == '\r') c = ' ';
}

}  // namespace

QStringList SoftwareTitle::fields() const
{
    QStringList out;
    for (const QByteArray* f : {&status, &title, &year, &supported, &publisher, &parts, &software, &requirement, &disks,
                                &list})
        out << QString::fromUtf8(*f);
    return out;
}

QByteArray SoftwareTitle::cacheLine() const
{
    QByteArray out;
    out.reserve(title.size() + publisher.size() + parts.size() + disks.size() + software.size() + list.size() + 64);
    appendCacheLine(out);
    return out;
}

bool SoftwareTitle::appendCacheLine(QByteArray& out) const
{
    bool whole = true;
    for (const QByteArray* f : {&status, &title, &year, &supported, &publisher, &parts, &software, &requirement, &disks,
                                &list}) {
        if (f != &status) out += ',';
        out += '"';
        // A double quote would end the field early.
        for (qsizetype at = 0; at < f->size();) {
            const void* quote = std::memchr(f->constData() + at, '"', size_t(f->size() - at));
            const qsizetype stop = quote ? static_cast<const char*>(quote) - f->constData() : f->size();
            out.append(f->constData() + at, stop - at);
            at = stop + 1;
            if (quote) whole = false;
        }
        out += '"';
    }
    out += "\r\n";
    return whole;
}

QString SoftwareProperCase(const QString& text)
{
    QString out = text;
    bool start = true;
    for (QChar& c : out) {
        if (IsWordBreak(c.unicode())) {
            start = true;
            continue;
        }
        c = start ? c.toUpper() : c.toLower();
        start = false;
    }
    return out;
}

QByteArray CleanSoftwarePublisher(QByteArrayView publisher)
{
    QByteArray p = WithoutMarkup(publisher);
    // The list once showed o with stroke garbled; it shows a plain o instead.
    p.replace("\xC3\xB8", "o");
    p.replace("unknown", "Unknown");
    if (p == "homebrew" || p == "pirate" || p == " pirate" || p == "unlicensed") p = ProperCase(p).trimmed();
    return p;
}

QStringList CompatibilityFilter(const QString& entry)
{
    if (entry.isEmpty()) return {};
    return entry.split(QLatin1Char(','));
}

bool ReadSoftwareElement(const XmlDocument& doc, const QString& name, const QStringList& filter, SoftwareTitle& out)
{
    out = SoftwareTitle();
    out.software = name.toUtf8();
    const int software = 0;
    out.supported = doc.hasAttribute(software, "supported") ? ProperCase(doc.attribute(software, "supported"))
                                                             : QByteArray("Yes");
    for (int child = doc.firstChild(software); child >= 0; child = doc.nextSibling(child)) {
        if (doc.isText(child)) continue;
        const QByteArrayView tag = doc.name(child);
        if (IsLowerName(tag, "description")) {
            out.title = WithoutMarkup(doc.textContent(child));
        } else if (IsLowerName(tag, "year")) {
            out.year = doc.textContent(child);
        } else if (IsLowerName(tag, "publisher")) {
            out.publisher = CleanSoftwarePublisher(doc.textContent(child));
        } else if (IsLowerName(tag, "sharedfeat")) {
            if (!doc.hasAttribute(child, "name")) continue;
            const QByteArrayView feature = doc.attribute(child, "name");
            // A feature without a value says nothing about the title.
            if (!doc.hasAttribute(child, "value")) continue;
            if (IsLowerName(feature, "compatibility")) {
                if (filter.isEmpty()) continue;
                const QString value = QString::fromUtf8(doc.attribute(child, "value"));
                if (value.isEmpty()) continue;
                bool accepted = false;
                for (const QString& v : value.split(QLatin1Char(',')))
                    if (filter.contains(v)) accepted = true;
                if (!accepted) return false;
            } else if (IsLowerName(feature, "requirement")) {
                out.requirement = doc.attribute(child, "value").toByteArray();
            }
        } else if (IsLowerName(tag, "part")) {
            if (doc.hasAttribute(child, "name")) Append(out.parts, ProperCase(doc.attribute(child, "name")));
            for (int area = doc.firstChild(child); area >= 0; area = doc.nextSibling(area)) {
                if (doc.isText(area) || !IsLowerName(doc.name(area), "diskarea")) continue;
                for (int disk = doc.firstChild(area); disk >= 0; disk = doc.nextSibling(disk)) {
                    if (doc.isText(disk) || !IsLowerName(doc.name(disk), "disk") || !doc.hasAttribute(disk, "name"))
                        continue;
                    Append(out.disks, ProperCase(doc.attribute(disk, "name")));
                    out.hasDisks = true;
                }
            }
        }
    }
    if (out.requirement.isEmpty()) out.requirement = "N/A";
    if (out.disks.isEmpty()) out.disks = "N/A";
    for (QByteArray* f : {&out.title, &out.year, &out.supported, &out.publisher, &out.parts, &out.software,
                          &out.requirement, &out.disks})
        OnOneLine(*f);
    return true;
}

}  // namespace machines
