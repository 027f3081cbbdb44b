/*
 * Maps each RecordField to a MachineRecord member through a table of member pointers, and drives
 * all line reading and writing from the three layouts. Writing collects the fields of a layout in
 * order and quotes them into one line. Reading splits a line into byte views that point into it,
 * checks the field count, and only then copies the views into the record as text. This is why a
 * rejected line leaves the record as it was.
 */
#include "core/machine_record.h"

#include <cstring>

namespace core {

namespace {

using Field = QString MachineRecord::*;

// The member of each field, in the order of RecordField.
constexpr Field kMembers[] = {
    &MachineRecord::ROM,          &MachineRecord::Machine,      &MachineRecord::Year,
    &MachineRecord::Driver,       &MachineRecord::Palette,      &MachineRecord::Sound,
    &MachineRecord::Graphics,     &MachineRecord::ControlType,  &MachineRecord::Manufacturer,
    &MachineRecord::Images,       &MachineRecord::Resolutions,  &MachineRecord::Orientations,
    &MachineRecord::RefreshRates, &MachineRecord::SetType,      &MachineRecord::Source,
    &MachineRecord::ROMOf,        &MachineRecord::ROMRequired,  &MachineRecord::DeviceROMsRequired,
    &MachineRecord::CHDRequired,  &MachineRecord::Category,     &MachineRecord::BriefNames,
    &MachineRecord::SoftwareLists, &MachineRecord::CrcList,
};
// Adding an enum value without adding its member here stops the build. The order of the entries is
// not checked, so it must still follow RecordField by hand.
static_assert(std::size(kMembers) == size_t(RecordField::Count));

// Fields that are not in the layout are skipped. Any double quote inside a field is lost on the
// way out.
template <size_t N>
QByteArray lineOf(const MachineRecord& rec, const RecordField (&layout)[N])
{
    QStringList fields;
    fields.reserve(N);
    for (RecordField f : layout) fields << FieldOf(rec, f);
    return QuotedRecordLine(fields);
}

// Text into a field that is read again and again (a list load reads tens of
// thousands of records into one record): ASCII reuses the field's buffer.
void assignUtf8(QString& to, QByteArrayView from)
{
    // Over pure ASCII, Latin-1 and UTF-8 decode the same bytes to the same text, so the cheaper
    // Latin-1 assignment gives an identical result.
    const QLatin1StringView ascii(from.data(), from.size());
    if (QtPrivate::isAscii(ascii))
        to = ascii;  // fills the field's own buffer when it is large enough
    else
        to = QString::fromUtf8(from);
}

template <size_t N>
bool readFields(std::span<const QByteArrayView> parts, MachineRecord& rec, const RecordField (&layout)[N])
{
    // The count is checked before any assignment, so a mismatch returns false with `rec`
    // untouched. For example, a 17-field otherinfo line passed to the 20-field arcadeinfo reader
    // is rejected.
    if (parts.size() != N) return false;
    for (size_t i = 0; i < N; ++i) assignUtf8(FieldOf(rec, layout[i]), parts[i]);
    return true;
}

template <size_t N>
bool readInto(QByteArrayView line, MachineRecord& rec, const RecordField (&layout)[N])
{
    // The split vector lives until this statement ends, and assignUtf8 copies each view into a
    // QString, so no view outlives `line`.
    return readFields(SplitQuotedRecordLine(line), rec, layout);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A start at or past the end returns -1 before memchr runs, so a zero length is never searched.
qsizetype indexOf(QByteArrayView line, char c, qsizetype from)
{
    if (from >= line.size()) return -1;
    const void* at = std::memchr(line.data() + from, c, static_cast<size_t>(line.size() - from));
    return at ? static_cast<const char*>(at) - line.data() : -1;
}

}  // namespace

// `field` must be a real field: Count is one past the end of kMembers.
QString& FieldOf(MachineRecord& rec, RecordField field) { return rec.*kMembers[size_t(field)]; }
const QString& FieldOf(const MachineRecord& rec, RecordField field) { return rec.*kMembers[size_t(field)]; }

void ClearRecordFields(MachineRecord& rec)
{
    // Assigning a default-built record clears every other member, including any member added
    // later, without naming them.
    const QString rom = std::move(rec.ROM);
    const QString machine = std::move(rec.Machine);
    rec = MachineRecord{};
    rec.ROM = rom;
    rec.Machine = machine;
}

std::vector<QByteArrayView> SplitQuotedRecordLine(QByteArrayView line)
{
    std::vector<QByteArrayView> fields;
    SplitQuotedRecordLine(line, fields);
    return fields;
}

void SplitQuotedRecordLine(QByteArrayView line, std::vector<QByteArrayView>& fields)
{
    // Any run of trailing CR and LF characters is chopped, so lines ending in "\r\n", "\n" or
    // nothing all split the same way.
    fields.clear();
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    // An empty line gives zero fields, which every layout reader rejects.
    if (line.isEmpty()) return;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (true) {
        while (i < n && isBlank(line[i])) ++i;
        if (i < n && line[i] == '"') {
            const qsizetype close = indexOf(line, '"', i + 1);
            // A quote that is never closed makes the field run to the end of the line. As a trace,
            // `"a", b ,"c"` yields a, then b with its blanks trimmed, then c.
            const qsizetype end = close < 0 ? n : close;
            fields.push_back(line.sliced(i + 1, end - i - 1));
            i = close < 0 ? n : close + 1;
            // Anything between the closing quote and the comma is not part of the field.
            const qsizetype comma = indexOf(line, ',', i);
            if (comma < 0) break;
            i = comma + 1;
        } else {
            // A trailing comma leaves i at n, and this branch then adds one empty last field, so
            // `a,` splits into two fields.
            const qsizetype comma = indexOf(line, ',', i);
            qsizetype end = comma < 0 ? n : comma;
            while (end > i && isBlank(line[end - 1])) --end;
            fields.push_back(line.sliced(i, end - i));
            if (comma < 0) break;
            i = comma + 1;
        }
    }
}

QByteArray QuotedRecordLine(const QStringList& fields)
{
    QByteArray out;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        out += '"';
        QByteArray bytes = fields[i].toUtf8();
        // The splitter ends a quoted field at its next quote, so a quote kept inside a field would
        // cut it short on reading. An empty list gives a line holding only CR LF.
        bytes.replace('"', QByteArrayView());
        out += bytes;
        out += '"';
    }
    out += "\r\n";
    return out;
}

QByteArray ArcadeInfoLine(const MachineRecord& rec) { return lineOf(rec, kArcadeInfoLayout); }
QByteArray OtherInfoLine(const MachineRecord& rec) { return lineOf(rec, kOtherInfoLayout); }
QByteArray CrcLine(const MachineRecord& rec) { return lineOf(rec, kCrcLayout); }

bool ReadArcadeInfoLine(QByteArrayView line, MachineRecord& rec) { return readInto(line, rec, kArcadeInfoLayout); }
bool ReadOtherInfoLine(QByteArrayView line, MachineRecord& rec) { return readInto(line, rec, kOtherInfoLayout); }
bool ReadArcadeInfoFields(std::span<const QByteArrayView> fields, MachineRecord& rec)
{
    return readFields(fields, rec, kArcadeInfoLayout);
}
bool ReadOtherInfoFields(std::span<const QByteArrayView> fields, MachineRecord& rec)
{
    return readFields(fields, rec, kOtherInfoLayout);
}
bool ReadCrcLine(QByteArrayView line, MachineRecord& rec) { return readInto(line, rec, kCrcLayout); }

}  // namespace core
