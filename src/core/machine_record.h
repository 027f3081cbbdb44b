// One machine as the program knows it, and the line layouts of the machine
// database files in <data>/output:
//
//   arcadeinfo.txt, arcadefavs.txt   kArcadeInfoLayout, 20 fields
//   otherinfo.txt, otherfavs.txt     kOtherInfoLayout, 17 fields
//   crcinfo.txt, crcinfolast.txt     kCrcLayout, 3 fields
//
// Every line is a quoted record line: each field in double quotes, fields
// separated by ",", CR LF at the end, no escaping (a field never holds a double
// quote; the writer drops any). Text is UTF-8 and passes through as bytes.
//
// Values as the database build writes them:
//   Year          "1981", or "Unknown"
//   Driver        proper-cased driver status ("Good", "Imperfect", "Preliminary"); may be empty
//   Palette, Sound, Graphics   proper-cased feature status, default "Good"
//   ControlType   proper-cased control types joined with ", " ("Joy, Joy"), or "N/A"
//   Manufacturer  as listed ("unknown" stored as "Unknown"); may be empty
//   Images        display types joined with ", " ("Raster", "Raster, Vector",
//                 "Svg"); a lone lcd display is "LCD"; "N/A" without a display
//   Resolutions   "256x224" per raster/LCD display joined with ", ", or "N/A"
//   Orientations  "Horizontal"/"Vertical" per display joined with ", "
//   RefreshRates  MAME's refresh text per display ("60.000000") joined with ", "
//   SetType       "Parent" or "Clone of <parent>"
//   Source        MAME source file ("sega/segag80r.cpp"), or "?"
//   ROMOf         the romof set, or "N/A"
//   ROMRequired, DeviceROMsRequired, CHDRequired   "Yes" or "No"
//   Category      from catver.ini: the category, "Unknown" (not listed) or
//                 "Catver.ini Not Found"
//   BriefNames    media brief names joined with ";" ("cart;flop"), or "N/A"
//   SoftwareLists software list names joined with ";", or "N/A"
//   CrcList       "<rom name>=<crc>;" per ROM with a checksum, in listing order
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

namespace core {

struct MachineRecord {
    QString ROM;  // short name
    QString Machine;  // description
    QString Year;
    QString Driver;
    QString Palette;
    QString Sound;
    QString Graphics;
    QString ControlType;
    QString Manufacturer;
    QString Images;
    QString Resolutions;
    QString Orientations;
    QString RefreshRates;
    QString SetType;
    QString Source;
    QString ROMOf;
    QString ROMRequired;
    QString DeviceROMsRequired;
    QString CHDRequired;
    QString Category;
    QString BriefNames;
    QString SoftwareLists;
    QString CrcList;
};

// The fields a database line can hold, named as the record's members.
enum class RecordField : int {
    ROM, Machine, Year, Driver, Palette, Sound, Graphics, ControlType, Manufacturer, Images, Resolutions,
    Orientations, RefreshRates, SetType, Source, ROMOf, ROMRequired, DeviceROMsRequired, CHDRequired, Category,
    BriefNames, SoftwareLists, CrcList, Count
};

// The three line layouts: the fields of a line in file order. The build
// writes, and every reader reads, by these.
inline constexpr RecordField kArcadeInfoLayout[] = {
    RecordField::ROM,          RecordField::Machine,      RecordField::Year,
    RecordField::Driver,       RecordField::Palette,      RecordField::Sound,
    RecordField::Graphics,     RecordField::ControlType,  RecordField::Manufacturer,
    RecordField::Images,       RecordField::Resolutions,  RecordField::Orientations,
    RecordField::RefreshRates, RecordField::SetType,      RecordField::Source,
    RecordField::ROMOf,        RecordField::ROMRequired,  RecordField::DeviceROMsRequired,
    RecordField::CHDRequired,  RecordField::Category,
};
inline constexpr RecordField kOtherInfoLayout[] = {
    RecordField::ROM,          RecordField::Machine,       RecordField::Driver,
    RecordField::Resolutions,  RecordField::Orientations,  RecordField::RefreshRates,
    RecordField::SetType,      RecordField::BriefNames,    RecordField::SoftwareLists,
    RecordField::Source,       RecordField::ROMOf,         RecordField::ROMRequired,
    RecordField::DeviceROMsRequired, RecordField::CHDRequired, RecordField::Category,
    RecordField::Year,         RecordField::Manufacturer,
};
inline constexpr RecordField kCrcLayout[] = {RecordField::ROM, RecordField::Machine, RecordField::CrcList};

// Field counts of the three line layouts.
inline constexpr int kArcadeInfoFields = int(std::size(kArcadeInfoLayout));
inline constexpr int kOtherInfoFields = int(std::size(kOtherInfoLayout));
inline constexpr int kCrcFields = int(std::size(kCrcLayout));

// Where a field stands in a layout, counted from 0; -1 when the layout lacks it.
constexpr int FieldIndex(std::span<const RecordField> layout, RecordField field)
{
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] == field) return int(i);
    return -1;
}

// What the build writes for a field it found no value for (the values above);
// empty where an empty field is written.
constexpr std::string_view EmptyFieldText(RecordField field)
{
    switch (field) {
    case RecordField::Year: return "Unknown";
    case RecordField::Palette:
    case RecordField::Sound:
    case RecordField::Graphics: return "Good";
    case RecordField::ControlType:
    case RecordField::Images:
    case RecordField::Resolutions:
    case RecordField::Orientations:
    case RecordField::RefreshRates:
    case RecordField::ROMOf:
    case RecordField::BriefNames:
    case RecordField::SoftwareLists: return "N/A";
    case RecordField::SetType: return "Parent";
    case RecordField::Source: return "?";
    case RecordField::Category: return "Catver.ini Not Found";
    default: return {};
    }
}

// The member of the record that holds a field.
QString& FieldOf(MachineRecord& rec, RecordField field);
const QString& FieldOf(const MachineRecord& rec, RecordField field);

// Empties every field except ROM and Machine.
void ClearRecordFields(MachineRecord& rec);

// The fields of one quoted record line, without the line end. A quoted field
// runs to the next double quote; an unquoted one to the next comma, blanks
// trimmed. Views point into `line`.
std::vector<QByteArrayView> SplitQuotedRecordLine(QByteArrayView line);
// The same into `fields` (emptied first), for loops over many lines.
void SplitQuotedRecordLine(QByteArrayView line, std::vector<QByteArrayView>& fields);

// One line of quoted fields ending in CR LF; double quotes inside a field are dropped.
QByteArray QuotedRecordLine(const QStringList& fields);

// The line forms of a record, CR LF included.
QByteArray ArcadeInfoLine(const MachineRecord& rec);
QByteArray OtherInfoLine(const MachineRecord& rec);
QByteArray CrcLine(const MachineRecord& rec);

// Reads one line (with or without its line end) into `rec`. Only the fields of
// the layout are set; the others are left as they were. False, and `rec`
// unchanged, when the line does not hold exactly the layout's field count.
bool ReadArcadeInfoLine(QByteArrayView line, MachineRecord& rec);
bool ReadOtherInfoLine(QByteArrayView line, MachineRecord& rec);
bool ReadCrcLine(QByteArrayView line, MachineRecord& rec);
// The same from a line already split (SplitQuotedRecordLine).
bool ReadArcadeInfoFields(std::span<const QByteArrayView> fields, MachineRecord& rec);
bool ReadOtherInfoFields(std::span<const QByteArrayView> fields, MachineRecord& rec);

}  // namespace core
