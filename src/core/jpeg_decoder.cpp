#include "core/jpeg_decoder.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QMap>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <exception>
#include <utility>

extern "C" {
#include <jpeglib.h>
}

namespace core {

namespace {

// The decoder's buffer: 4 KB of the file at a time, as the reader's.
constexpr int kPiece = 4096;

// The most bytes a segment holds: its length word counts itself.
constexpr int kMostSegmentBytes = 0xFFFF - 2;

}  // namespace

// One decoding: libjpeg's state, with what its callbacks need. Its callbacks
// leave libjpeg through `stop`, back to the function that set it: that
// function, and every callback on the way, keeps nothing across the jump that
// has a destructor to run. An exception thrown in a callback is carried
// across the jump in `thrown`, and thrown again from there.
struct JpegDecoding {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf stop{};
    QIODevice* device = nullptr;
    BudgetClock* clock = nullptr;
    enum class State { Fresh, HeaderRead, Failed, Decoded } state = State::Fresh;
    // Whether the header is being read: the reader takes the texts and the
    // profile of the segments before the first scan alone.
    bool inHeader = false;
    std::exception_ptr thrown;
    // What the picture takes from its header, as the reader takes it: its
    // comments as texts ("Key: value" under its key, another under
    // "Description"), the last of each key (a picture keeps one text a key),
    // and its ICC profile, its pieces together.
    QMap<QString, QString> texts;
    QByteArray profile;
    qint64 profileBytes = 0;  // the room to put it together in, where known
    JOCTET buffer[kPiece]{};
    // The segment the decoder handed over last.
    JOCTET segment[kMostSegmentBytes]{};
};

namespace {

JpegDecoding& Of(j_common_ptr info) { return *static_cast<JpegDecoding*>(info->client_data); }
JpegDecoding& Of(j_decompress_ptr info) { return *static_cast<JpegDecoding*>(info->client_data); }

extern "C" {

// A file the decoder cannot decode, or a read stopped: it ends here.
[[noreturn]] void StopDecoding(j_common_ptr info) { std::longjmp(Of(info).stop, 1); }

// Its warnings (a file cut short, spoilt data it decodes all the same) are its own business.
void KeepQuiet(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    JpegDecoding& d = Of(info);
    const qint64 got = d.device->read(reinterpret_cast<char*>(d.buffer), kPiece);
    // Refused for the read's budget or because it is no longer wanted: no
    // more of the picture is made.
    if (got <= 0 && d.clock->stoppedARead()) StopDecoding(reinterpret_cast<j_common_ptr>(info));
    d.source.next_input_byte = d.buffer;
    if (got > 0) {
        d.source.bytes_in_buffer = size_t(got);
    } else {
        // The file ends before its picture does: an end marker put in, and
        // the picture put out as far as it goes, as the reader does.
        d.buffer[0] = 0xFF;
        d.buffer[1] = JPEG_EOI;
        d.source.bytes_in_buffer = 2;
    }
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long bytes)
{
    jpeg_source_mgr& source = *info->src;
    if (bytes <= 0) return;
    while (bytes > long(source.bytes_in_buffer)) {
        bytes -= long(source.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source.next_input_byte += bytes;
    source.bytes_in_buffer -= size_t(bytes);
}

void TermSource(j_decompress_ptr) {}

// Called between any two rows of blocks the decoder takes in and any two
// calls putting rows out, and after each segment of the header it hands
// over: a spent budget or an unwanted read ends it there.
void AskTheClock(j_common_ptr info)
{
    JpegDecoding& d = Of(info);
    if (!d.clock->spent()) return;
    d.clock->stopRead();
    StopDecoding(info);
}

}  // extern "C"

// The next `count` bytes of the file into `out`, as the decoder's own keeping
// of a segment reads them.
void ReadBytes(j_decompress_ptr info, JOCTET* out, size_t count)
{
    jpeg_source_mgr& source = *info->src;
    while (count > 0) {
        if (source.bytes_in_buffer == 0) (*source.fill_input_buffer)(info);
        const size_t n = std::min(count, source.bytes_in_buffer);
        std::memcpy(out, source.next_input_byte, n);
        source.next_input_byte += n;
        source.bytes_in_buffer -= n;
        out += n;
        count -= n;
    }
}

// Takes the segment of `marker` the decoder handed over, its first `length`
// bytes, as the reader takes such a segment its decoder kept; false where
// that threw (kept in `thrown`).
bool TakeData(JpegDecoding& d, int marker, qsizetype length) noexcept
{
    static const char kIcc[] = "ICC_PROFILE";  // with its terminating zero
    try {
        const auto* data = reinterpret_cast<const char*>(d.segment);
        if (marker == JPEG_COM) {
            QString s = QString::fromUtf8(data, length);
            const qsizetype colon = s.indexOf(QLatin1String(": "));
            if (colon == -1 || s.indexOf(QLatin1Char(' ')) < colon) {
                d.texts.insert(QStringLiteral("Description"), s);
            } else {
                const QString key = s.left(colon);
                // The value where the text stood, not a copy of it.
                s.remove(0, colon + 2);
                d.texts.insert(key, s);
            }
        } else if (length > 128 + 4 + 14 && std::memcmp(data, kIcc, sizeof kIcc) == 0) {
            if (d.profile.isEmpty() && d.profileBytes > length - 14) d.profile.reserve(d.profileBytes);
            d.profile.append(data + 14, length - 14);
        }
        return true;
    } catch (...) {
        d.thrown = std::current_exception();
        return false;
    }
}

extern "C" {

// The decoder's handling of a comment or an APP2 segment (a piece of an ICC
// profile): read as its own keeping of a segment reads it (its length word,
// then all of it; nothing where the word is less than its own two bytes), but
// taken at once, not kept to the picture's end; one between scans is passed
// over. Then the clock is asked.
boolean TakeSegment(j_decompress_ptr info)
{
    JpegDecoding& d = Of(info);
    ReadBytes(info, d.segment, 2);
    const int length = (d.segment[0] << 8 | d.segment[1]) - 2;
    if (length < 0) return TRUE;
    if (!d.inHeader) {
        (*info->src->skip_input_data)(info, length);
    } else {
        ReadBytes(info, d.segment, size_t(length));
        if (!TakeData(d, info->unread_marker, length)) StopDecoding(reinterpret_cast<j_common_ptr>(info));
    }
    AskTheClock(reinterpret_cast<j_common_ptr>(info));
    return TRUE;
}

}  // extern "C"

// Sets the decoder up and reads the header, its size and format worked out
// as the reader works them out; false where it cannot.
bool ReadHeader(JpegDecoding& d)
{
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = StopDecoding;
    d.errors.output_message = KeepQuiet;
    d.info.client_data = &d;  // kept by the create
    if (setjmp(d.stop)) return false;
    jpeg_create_decompress(&d.info);
    d.source.init_source = InitSource;
    d.source.fill_input_buffer = FillInputBuffer;
    d.source.skip_input_data = SkipInputData;
    d.source.resync_to_restart = jpeg_resync_to_restart;
    d.source.term_source = TermSource;
    d.info.src = &d.source;
    d.progress.progress_monitor = AskTheClock;
    d.info.progress = &d.progress;
    // The comments (the picture's texts) and the ICC profile. The reader
    // keeps its Exif too, for a turn it makes only when asked to.
    jpeg_set_marker_processor(&d.info, JPEG_COM, TakeSegment);
    jpeg_set_marker_processor(&d.info, JPEG_APP0 + 2, TakeSegment);
    jpeg_read_header(&d.info, TRUE);
    jpeg_calc_output_dimensions(&d.info);
    return true;
}

// The scale the decoder decodes at for `scaledSize` (eighths, no more than
// whole), and the output's size for it; false where it cannot.
bool ScaleFor(JpegDecoding& d, QSize scaledSize)
{
    if (setjmp(d.stop)) return false;
    jpeg_decompress_struct& info = d.info;
    if (!scaledSize.isEmpty() && info.image_width && info.image_height) {
        const double f = qMin(double(info.image_width) / scaledSize.width(),
                              double(info.image_height) / scaledSize.height());
        info.scale_num = qBound(1, qCeil(8 / f), 8);
        info.scale_denom = 8;
    }
    jpeg_calc_output_dimensions(&info);
    return true;
}

// Decodes the picture into `bits` (rows `bytesPerLine` apart, 8-bit grey for
// one component, else 32-bit RGB), a row at a time; false where it cannot or
// the clock stopped it.
bool DecodeRows(JpegDecoding& d, uchar* bits, qsizetype bytesPerLine)
{
    if (setjmp(d.stop)) return false;
    jpeg_decompress_struct& info = d.info;
    if (info.output_components == 1) {
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = bits + qsizetype(info.output_scanline) * bytesPerLine;
            jpeg_read_scanlines(&info, &row, 1);
        }
    } else {
        JSAMPARRAY rows = (info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                    info.output_width * info.output_components, 1);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            auto* out = reinterpret_cast<QRgb*>(bits + qsizetype(info.output_scanline) * bytesPerLine);
            jpeg_read_scanlines(&info, rows, 1);
            const JSAMPLE* in = rows[0];
            if (info.output_components == 3) {
                for (JDIMENSION x = 0; x < info.output_width; ++x, in += 3) out[x] = qRgb(in[0], in[1], in[2]);
            } else if (info.out_color_space == JCS_CMYK) {
                // Inverted, as Adobe writes CMYK.
                for (JDIMENSION x = 0; x < info.output_width; ++x, in += 4) {
                    const int k = in[3];
                    out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
                }
            }
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Sets what the header says beside the pixels on the picture, as the reader
// does: its texts, asking the clock between any two, and its colour space;
// false where the clock stopped it.
bool SetHeaderOn(JpegDecoding& d, QImage& image)
{
    for (auto it = d.texts.cbegin(); it != d.texts.cend(); ++it) {
        if (d.clock->spent()) {
            d.clock->stopRead();
            return false;
        }
        image.setText(it.key(), it.value());
    }
    if (!d.profile.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(d.profile));
    return true;
}

void SetResolution(QImage& image, const jpeg_decompress_struct& info)
{
    if (info.density_unit == 1) {
        image.setDotsPerMeterX(int(100. * info.X_density / 2.54));
        image.setDotsPerMeterY(int(100. * info.Y_density / 2.54));
    } else if (info.density_unit == 2) {
        image.setDotsPerMeterX(int(100. * info.X_density));
        image.setDotsPerMeterY(int(100. * info.Y_density));
    }
}

}  // namespace

JpegDecoder::JpegDecoder(QIODevice& device, BudgetClock& clock) : d_(std::make_unique<JpegDecoding>())
{
    d_->device = &device;
    d_->clock = &clock;
}

// Destroying a decoder never made, or whose making failed, frees nothing.
JpegDecoder::~JpegDecoder() { jpeg_destroy_decompress(&d_->info); }

bool JpegDecoder::readHeader(qint64 profileBytes)
{
    JpegDecoding& d = *d_;
    if (d.state != JpegDecoding::State::Fresh) return d.state == JpegDecoding::State::HeaderRead;
    d.profileBytes = profileBytes;
    d.inHeader = true;
    const bool read = ReadHeader(d);
    d.inHeader = false;
    // A header not read makes nothing of its profile: its room goes at once,
    // never copied; one read gives back what its profile did not take.
    if (!read) d.profile = QByteArray();
    else if (d.profile.capacity() > d.profile.size()) d.profile.squeeze();
    d.state = read ? JpegDecoding::State::HeaderRead : JpegDecoding::State::Failed;
    if (d.thrown) std::rethrow_exception(std::exchange(d.thrown, nullptr));
    return read;
}

QSize JpegDecoder::size() const
{
    if (d_->state != JpegDecoding::State::HeaderRead) return {};
    return QSize(int(d_->info.output_width), int(d_->info.output_height));
}

QImage::Format JpegDecoder::format() const
{
    if (d_->state != JpegDecoding::State::HeaderRead) return QImage::Format_Invalid;
    switch (d_->info.output_components) {
    case 1:
        return QImage::Format_Grayscale8;
    case 3:
    case 4:
        return QImage::Format_RGB32;
    default:
        return QImage::Format_Invalid;
    }
}

QImage JpegDecoder::decode(QSize scaledSize)
{
    JpegDecoding& d = *d_;
    if (d.state != JpegDecoding::State::HeaderRead) return {};
    d.state = JpegDecoding::State::Decoded;
    QImage image;
    if (!ScaleFor(d, scaledSize)) return {};
    const jpeg_decompress_struct& info = d.info;
    const int components = info.output_components;
    const QSize size(int(info.output_width), int(info.output_height));
    // Past the reader's allocation limit, or of components it does not put out: none.
    if ((components == 1 || components == 3 || components == 4) &&
        QImageIOHandler::allocateImage(size, components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32,
                                       &image) &&
        DecodeRows(d, image.bits(), image.bytesPerLine())) {
        SetResolution(image, info);
        if (scaledSize.isValid() && scaledSize != size)
            image = image.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (SetHeaderOn(d, image)) return image;
    }
    return {};
}

QImage DecodeJpeg(QIODevice& device, BudgetClock& clock, QSize scaledSize)
{
    JpegDecoder decoder(device, clock);
    return decoder.readHeader() ? decoder.decode(scaledSize) : QImage();
}

}  // namespace core
