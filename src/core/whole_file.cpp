#include "core/whole_file.h"

#include "platform/large_memory.h"

#include <QFile>

namespace core {

std::optional<QByteArray> ReadWholeFile(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return bytes;
    }
    if (error) *error = file.errorString();
    return std::nullopt;
}

std::optional<LargeFileBytes> ReadLargeFile(const QString& path, QString* error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const qint64 size = file.size();
        if (size < 0) {
            if (error) *error = file.errorString();
            return std::nullopt;
        }
        const auto n = static_cast<std::size_t>(size);
        std::shared_ptr<char> memory(static_cast<char*>(platform::AllocateLarge(n)),
                                    [n](char* p) { platform::FreeLarge(p, n); });
        qint64 got = 0;
        while (got < size) {
            const qint64 r = file.read(memory.get() + got, size - got);
            if (r <= 0) break;
            got += r;
        }
        if (file.error() == QFileDevice::NoError) {
            // A file that grew while it was read is read again, whole.
            char more;
            if (got == size && file.read(&more, 1) == 1) {
                std::optional<QByteArray> whole = ReadWholeFile(path, error);
                if (!whole) return std::nullopt;
                return LargeFileBytes{*std::move(whole), {}};
            }
            if (file.error() == QFileDevice::NoError)
                return LargeFileBytes{QByteArray::fromRawData(memory.get(), qsizetype(got)), std::move(memory)};
        }
    }
    if (error) *error = file.errorString();
    return std::nullopt;
}

}  // namespace core
