#include "machines/software_rows.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace machines {

namespace {

bool IsAscii(QByteArrayView utf8) { return QtPrivate::isAscii(QLatin1StringView(utf8.data(), utf8.size())); }

// Empties a field for the next title; a field of its own keeps its room, so
// that reading title after title into one SoftwareTitle allocates nothing.
void Clear(QByteArray& field)
{
    if (field.isDetached()) field.resize(0);
    else field = QByteArray();
}

void AppendWithoutMarkup(QByteArray& out, QByteArrayView text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char* o = out.data() + at;
    for (const char c : text)
        if (c != '<' && c != '>' && c != '"') *o++ = c;
    out.truncate(o - out.constData());
}

// The name in lower case is `lower`: compared as ASCII without regard to case
// as long as it is ASCII, else lower-cased as Unicode text.
bool IsLowerName(QByteArrayView utf8, const char* lower)
{
    qsizetype i = 0;
    for (; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // Lower case never drops a character: what differs before the first
        // character beyond ASCII stays different.
        if (static_cast<unsigned char>(c) >= 0x80) return QString::fromUtf8(utf8).toLower() == QLatin1StringView(lower);
        if (!lower[i] || (c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != lower[i]) return false;
    }
    return !lower[i];
}

bool IsWordBreak(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0;
}

// SoftwareProperCase on UTF-8, appended to `out`; ASCII without a detour through text.
void AppendProperCase(QByteArray& out, QByteArrayView utf8)
{
    if (!IsAscii(utf8)) {
        out += SoftwareProperCase(QString::fromUtf8(utf8)).toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.append(utf8);
    bool start = true;
    for (char* c = out.data() + at; c != out.data() + out.size(); ++c) {
        if (IsWordBreak(char16_t(*c))) {
            start = true;
            continue;
        }
        // ASCII letters only: the same whatever the program's locale.
        if (start && *c >= 'a' && *c <= 'z') *c = char(*c - 'a' + 'A');
        else if (!start && *c >= 'A' && *c <= 'Z') *c = char(*c - 'A' + 'a');
        start = false;
    }
}

QByteArray ProperCase(QByteArrayView utf8)
{
    QByteArray out;
    AppendProperCase(out, utf8);
    return out;
}

// One more item of a ";" list.
void AppendItem(QByteArray& list, QByteArrayView utf8)
{
    if (!list.isEmpty()) list += ';';
    AppendProperCase(list, utf8);
}

// A short field holds `part` (a quicker test than a general search).
bool Holds(QByteArrayView field, QByteArrayView part)
{
    return std::search(field.begin(), field.end(), part.begin(), part.end()) != field.end();
}

// The publisher, already without < > ", as the list shows it.
void CleanPublisher(QByteArray& p)
{
    // The list once showed o with stroke garbled; it shows a plain o instead.
    if (Holds(p, "\xC3\xB8")) p.replace("\xC3\xB8", "o");
    if (Holds(p, "unknown")) {
        // "Unknown" is as long: replaced in place.
        constexpr std::string_view unknown = "unknown";
        char* const begin = p.data();
        char* const end = begin + p.size();
        for (char* at = std::search(begin, end, unknown.begin(), unknown.end()); at != end;
             at = std::search(at + unknown.size(), end, unknown.begin(), unknown.end()))
            *at = 'U';
    }
    if (p.size() >= 6 && p.size() <= 10 && (p == "homebrew" || p == "pirate" || p == " pirate" || p == "unlicensed"))
        p = ProperCase(p).trimmed();
}

// A line break inside a field (a character reference such as &#10; in the
// hash file) would split the title's cache line in two: it shows as a blank.
void OnOneLine(QByteArray& field)
{
    const auto breaks = [](char c) { return c == '\n' || c == '\r'; };
    if (std::none_of(field.cbegin(), field.cend(), breaks)) return;
    std::replace_if(field.begin(), field.end(), breaks, ' ');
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
    const QByteArray* const fields[] = {&status, &title,       &year,  &supported, &publisher,
                                        &parts,  &software,    &requirement, &disks,     &list};
    qsizetype size = 3 * qsizetype(std::size(fields)) + 1;  // quotes, commas, CR LF
    for (const QByteArray* f : fields) size += f->size();
    const qsizetype at = out.size();
    out.resize(at + size);
    char* o = out.data() + at;
    bool whole = true;
    for (const QByteArray* f : fields) {
        if (f != fields[0]) *o++ = ',';
        *o++ = '"';
        // A double quote would end the field early.
        if (!std::memchr(f->constData(), '"', size_t(f->size()))) {
            std::memcpy(o, f->constData(), size_t(f->size()));
            o += f->size();
        } else {
            whole = false;
            for (const char c : *f)
                if (c != '"') *o++ = c;
        }
        *o++ = '"';
    }
    *o++ = '\r';
    *o++ = '\n';
    out.truncate(o - out.constData());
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
    QByteArray p;
    AppendWithoutMarkup(p, publisher);
    CleanPublisher(p);
    return p;
}

QStringList CompatibilityFilter(const QString& entry)
{
    if (entry.isEmpty()) return {};
    return entry.split(QLatin1Char(','));
}

bool ReadSoftwareElement(const XmlDocument& doc, const QString& name, const QStringList& filter, SoftwareTitle& out)
{
    return ReadSoftwareElement(doc, QByteArrayView(name.toUtf8()), filter, out);
}

bool ReadSoftwareElement(const XmlDocument& doc, QByteArrayView nameUtf8, const QStringList& filter,
                         SoftwareTitle& out)
{
    for (QByteArray* f : {&out.status, &out.title, &out.year, &out.supported, &out.publisher, &out.parts,
                          &out.software, &out.requirement, &out.disks, &out.list})
        Clear(*f);
    out.hasDisks = false;
    out.software.append(nameUtf8);
    const int software = 0;
    if (const auto supported = doc.findAttribute(software, "supported")) AppendProperCase(out.supported, *supported);
    else out.supported.append("Yes");
    for (int child = doc.firstChild(software); child >= 0; child = doc.nextSibling(child)) {
        if (doc.isText(child)) continue;
        const QByteArrayView tag = doc.name(child);
        if (IsLowerName(tag, "description")) {
            Clear(out.title);
            doc.forEachText(child, [&out](QByteArrayView text) { AppendWithoutMarkup(out.title, text); });
        } else if (IsLowerName(tag, "year")) {
            Clear(out.year);
            doc.forEachText(child, [&out](QByteArrayView text) { out.year.append(text); });
        } else if (IsLowerName(tag, "publisher")) {
            Clear(out.publisher);
            doc.forEachText(child, [&out](QByteArrayView text) { AppendWithoutMarkup(out.publisher, text); });
            CleanPublisher(out.publisher);
        } else if (IsLowerName(tag, "sharedfeat")) {
            const auto feature = doc.findAttribute(child, "name");
            if (!feature) continue;
            // A feature without a value says nothing about the title.
            const auto featureValue = doc.findAttribute(child, "value");
            if (!featureValue) continue;
            if (IsLowerName(*feature, "compatibility")) {
                if (filter.isEmpty()) continue;
                const QString value = QString::fromUtf8(*featureValue);
                if (value.isEmpty()) continue;
                bool accepted = false;
                for (const QString& v : value.split(QLatin1Char(',')))
                    if (filter.contains(v)) accepted = true;
                if (!accepted) return false;
            } else if (IsLowerName(*feature, "requirement")) {
                Clear(out.requirement);
                out.requirement.append(*featureValue);
            }
        } else if (IsLowerName(tag, "part")) {
            if (const auto part = doc.findAttribute(child, "name")) AppendItem(out.parts, *part);
            for (int area = doc.firstChild(child); area >= 0; area = doc.nextSibling(area)) {
                if (doc.isText(area) || !IsLowerName(doc.name(area), "diskarea")) continue;
                for (int disk = doc.firstChild(area); disk >= 0; disk = doc.nextSibling(disk)) {
                    if (doc.isText(disk) || !IsLowerName(doc.name(disk), "disk")) continue;
                    const auto diskName = doc.findAttribute(disk, "name");
                    if (!diskName) continue;
                    AppendItem(out.disks, *diskName);
                    out.hasDisks = true;
                }
            }
        }
    }
    if (out.requirement.isEmpty()) out.requirement.append("N/A");
    if (out.disks.isEmpty()) out.disks.append("N/A");
    for (QByteArray* f : {&out.title, &out.year, &out.supported, &out.publisher, &out.parts, &out.software,
                          &out.requirement, &out.disks})
        OnOneLine(*f);
    return true;
}

}  // namespace machines
