#include "core/jpeg_decoder.h"

#include <QByteArray>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>

extern "C" {
#include <jpeglib.h>
}

namespace core {

namespace {

// The decoder's buffer: 4 KB of the file at a time, as the reader's.
constexpr int kPiece = 4096;

// One decoding: libjpeg's state, with what its callbacks need. Its callbacks
// leave libjpeg through `stop`, back to the function that set it: that
// function keeps nothing across the jump that has a destructor to run.
struct Decoding {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf stop{};
    QIODevice* device = nullptr;
    BudgetClock* clock = nullptr;
    JOCTET buffer[kPiece]{};
};

Decoding& Of(j_common_ptr info) { return *static_cast<Decoding*>(info->client_data); }
Decoding& Of(j_decompress_ptr info) { return *static_cast<Decoding*>(info->client_data); }

extern "C" {

// A file the decoder cannot decode, or a read stopped: it ends here.
[[noreturn]] void StopDecoding(j_common_ptr info) { std::longjmp(Of(info).stop, 1); }

// Its warnings (a file cut short, spoilt data it decodes all the same) are its own business.
void KeepQuiet(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    Decoding& d = Of(info);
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
// calls putting rows out: a spent budget or an unwanted read ends it there.
void AskTheClock(j_common_ptr info)
{
    Decoding& d = Of(info);
    if (!d.clock->spent()) return;
    d.clock->stopRead();
    StopDecoding(info);
}

}  // extern "C"

// Sets the decoder up and reads the header; false where it cannot.
bool ReadHeader(Decoding& d)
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
    jpeg_save_markers(&d.info, JPEG_COM, 0xFFFF);
    jpeg_save_markers(&d.info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.info, TRUE);
    return true;
}

// The scale the decoder decodes at for `scaledSize` (eighths, no more than
// whole), and the output's size for it; false where it cannot.
bool ScaleFor(Decoding& d, QSize scaledSize)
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
bool DecodeRows(Decoding& d, uchar* bits, qsizetype bytesPerLine)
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

// What the picture's header says beside its pixels, as the reader takes it:
// its comments as texts ("Key: value" under its key, another under
// "Description") and its ICC profile. Read from the markers the decoder kept,
// which it frees once the picture is out.
struct Metadata {
    QStringList texts;  // key, value, key, value, ...
    QByteArray profile;

    explicit Metadata(const jpeg_decompress_struct& info)
    {
        static const char kIcc[] = "ICC_PROFILE";  // with its terminating zero
        for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
            const auto* data = reinterpret_cast<const char*>(m->data);
            if (m->marker == JPEG_COM) {
                const QString s = QString::fromUtf8(data, qsizetype(m->data_length));
                const qsizetype colon = s.indexOf(QLatin1String(": "));
                if (colon == -1 || s.indexOf(QLatin1Char(' ')) < colon)
                    texts << QStringLiteral("Description") << s;
                else
                    texts << s.left(colon) << s.mid(colon + 2);
            } else if (m->marker == JPEG_APP0 + 2 && m->data_length > 128 + 4 + 14 &&
                       std::memcmp(data, kIcc, sizeof kIcc) == 0) {
                profile.append(data + 14, qsizetype(m->data_length) - 14);
            }
        }
    }

    void setOn(QImage& image) const
    {
        for (qsizetype i = 0; i + 1 < texts.size(); i += 2) image.setText(texts[i], texts[i + 1]);
        if (!profile.isEmpty()) image.setColorSpace(QColorSpace::fromIccProfile(profile));
    }
};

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

QImage DecodeJpeg(QIODevice& device, BudgetClock& clock, QSize scaledSize)
{
    auto d = std::make_unique<Decoding>();
    d->device = &device;
    d->clock = &clock;
    QImage image;
    if (ReadHeader(*d) && ScaleFor(*d, scaledSize)) {
        const jpeg_decompress_struct& info = d->info;
        const Metadata metadata(info);
        const int components = info.output_components;
        const QSize size(int(info.output_width), int(info.output_height));
        // Past the reader's allocation limit, or of components it does not put out: none.
        if ((components == 1 || components == 3 || components == 4) &&
            QImageIOHandler::allocateImage(size, components == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB32,
                                           &image) &&
            DecodeRows(*d, image.bits(), image.bytesPerLine())) {
            SetResolution(image, info);
            if (scaledSize.isValid() && scaledSize != size)
                image = image.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            metadata.setOn(image);
        } else {
            image = QImage();
        }
    }
    jpeg_destroy_decompress(&d->info);
    return image;
}

}  // namespace core
