/*
 * Lays out a data folder under root for a full start of the program. It makes the folder's
 * subfolders and puts a shell wrapper, named as the executable, beside a copied fake. It also
 * copies the support files from fixtures. The sizes options.ini records come from the very files
 * written, and the listing is copied too. The golden databases are copied only when asked for.
 */
#include "prepared_start.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testenv {

void PrepareStart(const QString& root, bool databases)
{
    const QString data = root + "/appdata/Gallivex", mame = root + "/mame";
    for (const char* sub : {"/settings", "/output/soft", "/support", "/temp"}) QDir().mkpath(data + sub);
    QDir().mkpath(mame);
    QDir().mkpath(root + "/app");
    QFile::copy(fixture("fake-mame/mame"), mame + "/fake-mame");
    // The wrapper appends "started" to starts.txt in its working folder, then execs fake-mame with
    // every argument, so each start leaves one line.
    writeAll(mame + "/mame", "#!/bin/sh\necho started >> \"$PWD/starts.txt\"\nexec \"$PWD/fake-mame\" \"$@\"\n");
    // The owner's execute bit is added to the permissions the file already has.
    QFile::setPermissions(mame + "/mame", QFile::permissions(mame + "/mame") | QFileDevice::ExeOwner);
    const QByteArray other = readAll(fixture("machines/other.txt"));
    const QByteArray catver = readAll(fixture("machines/catver.ini"));
    writeAll(data + "/support/other.txt", other);
    writeAll(data + "/support/catver.ini", catver);
    // An empty marker file; only its presence matters.
    writeAll(data + "/settings/!skipnews.txt", "");
    // Read after the wrapper is written, so options.ini records the wrapper's size, not the
    // fake's.
    const QString size = QString::number(QFileInfo(mame + "/mame").size());
    // Lines end in CRLF, and both sizes are taken from the same bytes written to support/.
    writeAll(data + "/settings/options.ini",
             ("[MAME]\r\nExecutable=mame\r\nMame.exe Size=" + size + "\r\n[Core Search Path Options]\r\nMAME=" + mame +
              "\r\nArcade ROMs=" + root + "/roms\r\n[Miscellaneous]\r\nGallivex Version=10.4.0\r\nOther.txt Size=" +
              QString::number(other.size()) + "\r\nCatver.ini Size=" + QString::number(catver.size()) +
              "\r\nNews=2026-01-01\r\n")
                 .toUtf8());
    writeAll(data + "/output/listinfo.xml", readAll(fixture("machines/listinfo.xml")));
    if (databases)
        for (const QString& name : kDatabaseFiles)
            writeAll(data + "/output/" + name, readAll(fixture("machines/golden/" + name)));
}

}  // namespace testenv
