// One machine as the program knows it, and the line layouts of the machine
// database files in <data>/output:
//
//   arcadeinfo.txt, arcadefavs.txt   ArcadeInfoRecord, 20 fields
//   otherinfo.txt, otherfavs.txt     OtherInfoRecord, 17 fields
//   crcinfo.txt, crcinfolast.txt     CrcRecord, 3 fields
//
// Every line is a quoted record line: each field in double quotes, fields
// separated by ",", CR LF at the end, no escaping (a field never holds a double
// quote; the writer drops any). Text is UTF-8 and passes through as bytes.
//
//   ArcadeInfoRecord: ROM, Machine, Year, Driver, Palette, Sound, Graphics,
//     ControlType, Manufacturer, Images, Resolutions, Orientations,
//     RefreshRates, SetType, Source, ROMOf, ROMRequired, DeviceROMsRequired,
//     CHDRequired, Category
//   OtherInfoRecord: ROM, Machine, Driver, Resolutions, Orientations,
//     RefreshRates, SetType, BriefNames, SoftwareLists, Source, ROMOf,
//     ROMRequired, DeviceROMsRequired, CHDRequired, Category, Year, Manufacturer
//   CrcRecord: ROM, Machine, CrcList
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
#include <span>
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

// Field counts of the three line layouts.
inline constexpr int kArcadeInfoFields = 20;
inline constexpr int kOtherInfoFields = 17;
inline constexpr int kCrcFields = 3;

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
