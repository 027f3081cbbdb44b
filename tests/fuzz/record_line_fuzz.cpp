// The database record lines on any bytes: a line that reads as a record is
// written back as a line that reads as the same record.
#include "core/machine_record.h"

#include <cstdint>
#include <cstdlib>

namespace {

using Read = bool (*)(QByteArrayView, core::MachineRecord&);
using Write = QByteArray (*)(const core::MachineRecord&);

void RoundTrip(QByteArrayView line, Read read, Write write)
{
    core::MachineRecord first;
    if (!read(line, first)) return;
    const QByteArray written = write(first);
    core::MachineRecord second;
    if (!read(written, second)) std::abort();  // a record written that cannot be read back
    if (write(second) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A line as the database reader hands it: up to its line end.
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    const QByteArrayView line = bytes.first(end);

    std::vector<QByteArrayView> fields;
    core::SplitQuotedRecordLine(line, fields);
    for (QByteArrayView f : fields)
        if (f.data() && (f.data() < line.data() || f.data() + f.size() > line.data() + line.size())) std::abort();
    RoundTrip(line, core::ReadArcadeInfoLine, core::ArcadeInfoLine);
    RoundTrip(line, core::ReadOtherInfoLine, core::OtherInfoLine);
    RoundTrip(line, core::ReadCrcLine, core::CrcLine);
    return 0;
}
