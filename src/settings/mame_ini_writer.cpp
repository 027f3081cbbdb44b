/*
 * Writes MAME's mame.ini in two steps. CreateMAMEIni writes the core part (configuration, search
 * folders, output folders, state and snapshot options) when BuildIni finds no mame.ini. BuildIni
 * then reads every row of MameIniBlocks from the settings file, converts it through ConvertSetting
 * and appends the lines to the existing file. Folder values may go through dataFolders_.Resolve,
 * which can start MAME to read its configuration; CreateMAMEIniAtStart does not allow that. Both
 * writes go through WriteFileAtomically, and any failure ends in fatal.
 */
#include "settings/mame_ini_writer.h"

#include "core/atomic_file.h"

#include "core/error_message.h"
#include "core/folder_table.h"
#include "core/program.h"
#include "core/shared_procedures.h"
#include "core/whole_file.h"
#include "settings/settings_model.h"

#include <QFile>
#include <QScopeGuard>
#include <cmath>
#include <stdexcept>

using core::FileMissing;
using core::Folder;
using core::GetShortPath;
using core::Globals;
using core::WriteFileAtomically;

namespace settings {

namespace {

const QString kTab = QStringLiteral("\t");

// The comparison is case-insensitive but covers the whole text: "NONE" counts, "Nones" does not.
bool isKeyword(const QString& v)
{
    return v.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0
        || v.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

// Linux finds files only in their own case: a name keeps it, a keyword is lower-cased.
QString nameOrKeyword(const QString& v) { return isKeyword(v) ? v.toLower() : v; }

// Always gives both lines. "Auto" gives autoframeskip 1 and frameskip 0, and "None" gives 0 for
// both. Any other text keeps its first two characters without blanks, e.g. "10 Of 12" gives
// frameskip "10". The matches are case-sensitive.
QStringList frameSkip(const QString& v)
{
    QString autoSkip = QStringLiteral("0"), skip = QStringLiteral("0");
    if (v == QLatin1String("Auto")) {
        autoSkip = QStringLiteral("1");
    } else if (v != QLatin1String("None")) {
        skip = v.left(2).remove(QLatin1Char(' '));  // "7 Of 12" -> "7", "10 Of 12" -> "10"
    }
    return {IniKeyLine(QStringLiteral("autoframeskip"), autoSkip), IniKeyLine(QStringLiteral("frameskip"), skip)};
}

// Every "%" is removed before the trimmed text is parsed. "150%" gives "1.50", and "33.333 %"
// gives "0.33" after rounding to two decimals.
QString speed(const QString& v)
{
    QString digits = v;
    digits.remove(QLatin1Char('%'));
    bool ok = false;
    const double percent = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        throw std::runtime_error(QStringLiteral("The Speed value \"%1\" is no number.").arg(v).toStdString());
    return QString::number(percent / 100.0, 'f', 2);
}

// Bit i of `set` turns keys[i] on. With keys {flipx, flipy}, a set of 2 writes "flipx 0" and
// "flipy 1".
QStringList flags(const QStringList& keys, int set)
{
    QStringList lines;
    for (int i = 0; i < keys.size(); ++i)
        lines << IniKeyLine(keys[i], (set & (1 << i)) ? QStringLiteral("1") : QStringLiteral("0"));
    return lines;
}

// The index into `values` chooses the bit: "None" (0) sets nothing, "Right" (1) sets bit 0 (ror),
// and "AutoLeft" (4) sets bit 3 (autorol). An unknown value writes none of the four keys.
QStringList roll(const QString& v)
{
    static const QStringList keys = {QStringLiteral("ror"), QStringLiteral("rol"), QStringLiteral("autoror"),
                                     QStringLiteral("autorol")};
    static const QStringList values = {QStringLiteral("None"), QStringLiteral("Right"), QStringLiteral("Left"),
                                       QStringLiteral("AutoRight"), QStringLiteral("AutoLeft")};
    const int i = values.indexOf(v);
    if (i < 0) return {};
    return flags(keys, i == 0 ? 0 : 1 << (i - 1));
}

// "Vertically" sets bit 0, which is flipx. "Both" sets both bits.
QStringList flip(const QString& v)
{
    static const QStringList keys = {QStringLiteral("flipx"), QStringLiteral("flipy")};
    // "Horizontally" mirrors left to right, which MAME calls flipy.
    if (v == QLatin1String("None")) return flags(keys, 0);
    if (v == QLatin1String("Horizontally")) return flags(keys, 2);
    if (v == QLatin1String("Vertically")) return flags(keys, 1);
    if (v == QLatin1String("Both")) return flags(keys, 3);
    return {};
}

// The four ranges map to 1 through 4. Any other text is only lower-cased, so "Auto" gives "auto".
QString audioLatency(const QString& v)
{
    if (v == QLatin1String("1/5 To 2/5")) return QStringLiteral("1");
    if (v == QLatin1String("2/5 To 3/5")) return QStringLiteral("2");
    if (v == QLatin1String("3/5 To 4/5")) return QStringLiteral("3");
    if (v == QLatin1String("4/5 To 5/5")) return QStringLiteral("4");
    return v.toLower();
}

}  // namespace

// For example, "C:/My Roms" is written as "\"C:/My Roms\"". An empty value stays empty.
QString IniValue(const QString& value)
{
    if (value.contains(QLatin1Char('#')) || value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char('\t')))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

// A missing value gives the bare key, but an empty string still gives the key followed by a tab.
QString IniKeyLine(const QString& key, const std::optional<QString>& value)
{
    return value ? key + kTab + IniValue(*value) : key;
}

QStringList ConvertSetting(const IniKeyRow& row, const QString& v)
{
    const QString key = QString::fromLatin1(row.Key);
    switch (row.Rule) {
    case IniRule::AsRead:
        return {IniKeyLine(key, v)};
    case IniRule::LowerCase:
        // With NamesFile, "Default" becomes "default" while "MyFile.png" keeps its case.
        return {IniKeyLine(key, row.NamesFile ? nameOrKeyword(v) : v.toLower())};
    case IniRule::Fixed:
        return {IniKeyLine(key, QString::fromLatin1(row.Fixed))};
    case IniRule::Bare:
        return {key};
    case IniRule::FrameSkip:
        return frameSkip(v);
    case IniRule::Speed:
        return {IniKeyLine(key, speed(v))};
    case IniRule::Roll:
        return roll(v);
    case IniRule::Flip:
        return flip(v);
    // Every "dB" is removed: "-10dB" gives "-10". "-10 dB" gives "-10 ", which IniValue then
    // quotes because of the blank.
    case IniRule::Volume: {
        QString db = v;
        return {IniKeyLine(key, db.remove(QLatin1String("dB")))};
    }
    // Drops the last four characters whatever they are, so "pad.cfg" gives "pad". Only an exact
    // "None" writes the bare key.
    case IniRule::Controller:
        if (v == QLatin1String("None")) return {key};
        if (v.size() < 4)
            throw std::runtime_error(
                QStringLiteral("The Controller Config value \"%1\" is no controller file.").arg(v).toStdString());
        return {IniKeyLine(key, v.left(v.size() - 4))};  // without ".cfg"
    // Keeps the text after the first "> ", lower-cased, so "a> Name" gives "name". Without "> ",
    // only the first character is dropped.
    case IniRule::Bios: {
        if (v == QLatin1String("Default")) return {key};
        const int at = v.indexOf(QLatin1String("> "));
        return {IniKeyLine(key, (at >= 0 ? v.mid(at + 2) : v.mid(1)).toLower())};
    }
    case IniRule::Language:
        // The language names MAME's folder ("Chinese (Simplified)" is Chinese_Simplified): keep its case.
        if (v == QLatin1String("Default")) return {key};
        return {IniKeyLine(key, v)};
    // Any value containing "Auto" (case-sensitive) is lower-cased as a whole; other values keep
    // their case.
    case IniRule::Screen:
        return {IniKeyLine(key, v.contains(QLatin1String("Auto")) ? v.toLower() : v)};
    case IniRule::AudioLatency:
        return {IniKeyLine(key, audioLatency(v))};
    case IniRule::Path:
        // A folder keeps its case; GetShortPath leaves a Linux path as it is.
        return {IniKeyLine(key, v.contains(QLatin1Char('/')) ? GetShortPath(v) : v)};
    }
    // Reached only for an IniRule value outside the enum's members.
    return {};
}

// The same folder the core part writes as inipath.
QString SettingsModel::mameIniPath() const { return prog_.g.strINIPath + QStringLiteral("/mame.ini"); }

// CreateMAMEIni reports failure only through blnFatalError, because it catches its own exceptions;
// BuildIni therefore checks that flag after calling it.
void SettingsModel::fatal(const QString& text)
{
    prog_.MsgBox(text, platform::Icon::Critical);
    prog_.g.blnFatalError = true;
    prog_.EndProgram();
}

void SettingsModel::CreateMAMEIni(const CoreIniInput& in)
{
    int lineNo = 0;
    try {
        const Globals& g = prog_.g;
        lineNo = 10;
        QString romPath;
        std::optional<QString> softwarePart;
        // In the MESS view, rompath carries the ROM and software folders joined by ";". Only the
        // first selected part is used: "flop1;flop2" gives "flop1".
        if (g.blnMESSView) {
            romPath = g.strPath[Folder::MESSROM] + QLatin1Char(';') + g.strPath[Folder::MESSSoftware];
            if (in.SoftwareRows > 0 && in.SelectedSoftwareParts)
                softwarePart = in.SelectedSoftwareParts->split(QLatin1Char(';')).first();
        } else {
            romPath = g.strPath[Folder::ArcadeROM];
        }

        lineNo = 20;
        QStringList l;
        auto header = [&](const char* title) {
            l << QStringLiteral("#") << QStringLiteral("# ") + QLatin1String(title) << QStringLiteral("#");
        };
        // The QString always arrives as a present optional, so an empty value writes "key"
        // followed by a tab.
        auto kv = [&](const char* key, const QString& value) { l << IniKeyLine(QLatin1String(key), value); };
        auto bare = [&](const char* key) { l << QLatin1String(key); };
        // A folder option under its MAME option; a data folder that would leave
        // MAME without it gets MAME's own value.
        auto folder = [&](Folder f, const QString& value) {
            const core::FolderRow& row = core::FolderOf(f);
            const QString key = QLatin1String(row.mameOption);
            l << IniKeyLine(key, row.mameIni == core::MameIniFolder::AsGiven
                                     ? value
                                     : dataFolders_.Resolve(key, value,
                                                            row.mameIni == core::MameIniFolder::ResolvedIfEmpty));
        };
        auto bareFolder = [&](Folder f) { bare(core::FolderOf(f).mameOption); };

        header("CORE CONFIGURATION OPTIONS");
        kv("readconfig", QStringLiteral("1"));
        kv("writeconfig", QStringLiteral("0"));
        l << QString();
        header("CORE SEARCH PATH OPTIONS");
        kv("homepath", QStringLiteral("."));
        folder(Folder::ArcadeROM, romPath);
        if (g.blnMESSView) folder(Folder::MESSHash, g.strPath[Folder::MESSHash]); else bareFolder(Folder::MESSHash);
        folder(Folder::Sam, g.strPath[Folder::Sam]);
        folder(Folder::Artwork, g.strPath[Folder::Artwork]);
        folder(Folder::Ctrlr, g.strPath[Folder::Ctrlr]);
        kv("inipath", g.strINIPath);
        kv("fontpath", QStringLiteral("."));
        folder(Folder::Cheat, g.strPath[Folder::Cheat]);
        // An empty crosshair folder writes the bare key, not the key followed by an empty value.
        if (!g.strPath[Folder::Crosshair].isEmpty())
            folder(Folder::Crosshair, g.strPath[Folder::Crosshair]);
        else
            bareFolder(Folder::Crosshair);
        folder(Folder::Plugins, g.strPath[Folder::Plugins]);
        folder(Folder::Language, g.strPath[Folder::Language]);
        // The software folders reach MAME in rompath.
        bareFolder(Folder::MESSSoftware);
        // Only the option blocks name the BGFX folder; without them MAME takes its
        // built-in "bgfx", which names nothing where MAME keeps its data elsewhere.
        const QString bgfx = dataFolders_.Resolve(QStringLiteral("bgfx_path"), QStringLiteral("bgfx"));
        if (bgfx != QLatin1String("bgfx")) kv("bgfx_path", bgfx);
        l << QString();
        header("CORE OUTPUT DIRECTORY OPTIONS");
        for (const Folder f : {Folder::Cfg, Folder::Nvram, Folder::Inp, Folder::State, Folder::Snap, Folder::Diff})
            folder(f, g.strPath[f]);
        l << QStringLiteral("# comment_directory") << QStringLiteral("# share_directory");
        l << QString();
        header("CORE STATE/PLAYBACK OPTIONS");
        bare("state");
        kv("autosave", in.chkAutoSave ? QStringLiteral("1") : QStringLiteral("0"));
        kv("rewind", QStringLiteral("0"));
        kv("rewind_capacity", QStringLiteral("100"));
        // Both files are named from ShortName: "pacman" gives "pacman.inp".
        if (in.chkPlayback) kv("playback", in.ShortName + QStringLiteral(".inp")); else bare("playback");
        if (in.chkRecord) kv("record", in.ShortName + QStringLiteral(".inp")); else bare("record");
        kv("exit_after_playback", QStringLiteral("0"));
        bare("mngwrite");
        bare("aviwrite");
        bare("wavwrite");
        // In the MESS view with software rows but no selected part, no snapname line is written.
        if (!g.blnMESSView || in.SoftwareRows <= 0)
            kv("snapname", QStringLiteral("%g/%i"));
        else if (softwarePart)
            kv("snapname", QStringLiteral("%g/%d_") + softwarePart->toLower());
        kv("snapsize", QStringLiteral("auto"));
        kv("snapview", QStringLiteral("auto"));
        kv("snapbilinear", QStringLiteral("1"));
        kv("statename", QStringLiteral("%g"));
        kv("burnin", QStringLiteral("0"));

        // Lines are joined with CRLF, end with a trailing CRLF and are encoded as UTF-8.
        const QByteArray bytes = (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        lineNo = 30;
        QString why;
        if (!WriteFileAtomically(mameIniPath(), bytes, &why))
            throw std::runtime_error(QStringLiteral("cannot write %1 (%2)").arg(mameIniPath(), why).toStdString());
    } catch (const std::exception& e) {
        fatal(core::ErrorMessage(u"CreateMAMEIni", QString::fromStdString(e.what()), lineNo));
    }
}

// The scope guard turns asking back on when the function returns, whatever the setting was before.
void SettingsModel::CreateMAMEIniAtStart()
{
    dataFolders_.SetMayAskMame(false);
    const auto askAgain = qScopeGuard([this] { dataFolders_.SetMayAskMame(true); });
    CreateMAMEIni();
}

void SettingsModel::BuildIni(const CoreIniInput& in)
{
    try {
        if (FileMissing(mameIniPath())) {
            CreateMAMEIni(in);
            // CreateMAMEIni has already called fatal, so nothing more is written.
            if (prog_.g.blnFatalError) return;
        }

        const QString& file = prog_.g.strSettingsFile;
        QStringList l;
        for (const IniBlock& block : MameIniBlocks()) {
            l << QString() << QStringLiteral("#") << QLatin1String(block.Title) << QStringLiteral("#");
            const QString section = QLatin1String(block.Section);
            // Holds only the latest group rule seen in this block and is reset for each block. A
            // group's rows must stand together, or a later run of the same group is read and
            // written again.
            std::optional<IniRule> groupDone;
            for (const IniKeyRow& row : block.Rows) {
                // Fixed and bare rows read nothing and are converted from an empty text.
                if (!row.readsSettings()) {
                    l << ConvertSetting(row, QString());
                    continue;
                }
                if (IsGroupRule(row.Rule)) {
                    if (groupDone == row.Rule) continue;  // written with the first row of its group
                    groupDone = row.Rule;
                }
                QString value = prog_.ini.ReadIni(file, section, QLatin1String(row.SettingsKey),
                                                  QString::fromLatin1(row.Default));
                // Path rows resolve even an empty value to MAME's own.
                if (row.Rule == IniRule::Path)
                    value = dataFolders_.Resolve(QLatin1String(row.Key), value, true);
                l << ConvertSetting(row, value);
            }
        }
        const QString commands =
            prog_.ini.ReadIni(file, QLatin1String(kOtherCommandsSection), QLatin1String(kOtherCommandsKey), QString());

        // The whole file is rewritten and checked: a full disk must not leave MAME
        // a mame.ini cut in the middle of the settings.
        auto failed = [this](const char* what, const QString& why) {
            return std::runtime_error(
                QStringLiteral("cannot %1 %2 (%3)").arg(QLatin1String(what), mameIniPath(), why).toStdString());
        };
        QString why;
        // A read failure throws before anything is written.
        std::optional<QByteArray> read = core::ReadWholeFile(mameIniPath(), &why);
        if (!read) throw failed("read", why);
        QByteArray bytes = *std::move(read);
        // The blocks are appended after the file's current contents, whether or not CreateMAMEIni
        // wrote it in this call.
        bytes += (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
        if (!WriteFileAtomically(mameIniPath(), bytes, &why)) throw failed("write", why);
        // Set only after a successful write; any throw above leaves strCommandLine as it was.
        prog_.g.strCommandLine = commands;
    } catch (const std::exception& e) {
        // Unlike CreateMAMEIni, the message carries no step number.
        fatal(core::ErrorMessage(u"BuildIni", QString::fromStdString(e.what())));
    }
}

}  // namespace settings
