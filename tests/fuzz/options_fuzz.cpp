// The options reader on any options.ini: a file read without complaint is
// written back, and that file reads without complaint into the same options
// (written once more, it comes out byte for byte the same).
#include "core/front_end_options.h"
#include "core/program.h"
#include "fake_services.h"
#include "options/options_writer.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using core::Program;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads options.ini into a fresh program and writes it back; the written bytes,
// or a null array when the reader found the file damaged.
QByteArray ReadAndWrite(const QString& folder, const QByteArray& optionsIni, QString* problem = nullptr)
{
    fakes::FakeServices fakes;
    platform::Services services = fakes.services();
    Program prog(services);
    prog.g.strDataPath = folder;
    prog.g.strOptionsIni = folder + QStringLiteral("/settings/options.ini");
    {
        QFile f(prog.g.strOptionsIni);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(optionsIni);
    }
    const core::FrontEndOptionsRead read = core::ReadFrontEndOptions(prog, [](core::ArcadeList, int) { return false; });
    if (read.damaged) {
        if (problem) *problem = read.problem;
        return QByteArray();
    }
    try {
        options::WriteOptionsIni(prog);
    } catch (const std::runtime_error&) {
        std::abort();  // the folder is ours and writable
    }
    prog.ini.FlushAll();
    QByteArray written = ReadAll(prog.g.strOptionsIni);
    if (written.isNull()) written = QByteArray("");
    return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = QDir::tempPath() + QStringLiteral("/gx-options-fuzz-") + QString::number(::getpid());
    QDir().mkpath(folder + QStringLiteral("/settings"));
    const QByteArray first = ReadAndWrite(folder, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (first.isNull()) return 0;
    QString problem;
    const QByteArray second = ReadAndWrite(folder, first, &problem);
    if (second.isNull()) {
        std::fprintf(stderr, "what we wrote reads as damaged: %s\n%s\n", qPrintable(problem), first.constData());
        std::abort();
    }
    if (second != first) {
        std::fprintf(stderr, "written once:\n%s\nwritten again:\n%s\n", first.constData(), second.constData());
        std::abort();  // what we wrote does not read back as the same options
    }
    return 0;
}
