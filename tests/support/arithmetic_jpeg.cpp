#include "arithmetic_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace testenv {

namespace {

// libjpeg's own errors end the test's file making with an exception.
void Throw(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    throw std::runtime_error(text);
}

// libjpeg's JPEG of `width` x `height` pixels of `components` (1: grey; 3:
// colour, from RGB; 4: CMYK), `pixel(x, y, component)` each; coded
// arithmetically, or by Huffman codes where not `arithmetic`, in `scans`
// (none: sequential, or libjpeg's progression where `progressive`).
QByteArray Encode(int width, int height, int components, const std::function<quint8(int, int, int)>& pixel,
                  int quality, bool fullColour, const std::vector<jpeg_scan_info>& scans, bool progressive,
                  bool arithmetic = true)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = Throw;
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    QByteArray out;
    try {
        jpeg_mem_dest(&info, &bytes, &size);
        info.image_width = JDIMENSION(width);
        info.image_height = JDIMENSION(height);
        info.input_components = components;
        info.in_color_space = components == 4 ? JCS_CMYK : components == 3 ? JCS_RGB : JCS_GRAYSCALE;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        info.arith_code = arithmetic;
        if (fullColour)
            for (int c = 0; c < info.num_components; ++c)
                info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
        if (!scans.empty()) {
            info.scan_info = scans.data();
            info.num_scans = int(scans.size());
        } else if (progressive) {
            jpeg_simple_progression(&info);
        }
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(size_t(width) * size_t(components));
        while (info.next_scanline < info.image_height) {
            const int y = int(info.next_scanline);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < components; ++c) row[size_t(x * components + c)] = pixel(x, y, c);
            JSAMPROW rows[] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        out = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
    } catch (...) {
        jpeg_destroy_compress(&info);
        std::free(bytes);
        throw;
    }
    jpeg_destroy_compress(&info);
    std::free(bytes);
    return out;
}

jpeg_scan_info Scan(int component, int ss, int se, int ah, int al)
{
    jpeg_scan_info s{};
    s.comps_in_scan = 1;
    s.component_index[0] = component;
    s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
    return s;
}

// `jpeg` with its last scan `times` in all; with `onePiece`, a comment before
// them that places them and the end in one 4096-byte piece of the file.
QByteArray RepeatLastScan(const QByteArray& jpeg, int times, bool onePiece = false)
{
    const qsizetype last = jpeg.lastIndexOf("\xFF\xDA");
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray out = jpeg.left(last);
    if (onePiece) {
        const qsizetype fill = (4096 - (out.size() + 4) % 4096) % 4096;
        out += QByteArray("\xFF\xFE", 2) + char((fill + 2) >> 8) + char((fill + 2) & 0xFF) + QByteArray(fill, 'x');
    }
    return out + scan.repeated(times) + jpeg.right(2);
}

}  // namespace

QByteArray ArithmeticJpegOf(const QImage& picture, bool progressive, int quality, bool fullColour)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return Encode(
        rgb.width(), rgb.height(), 3,
        [&rgb](int x, int y, int c) {
            const QRgb p = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
            return quint8(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : qBlue(p));
        },
        quality, fullColour, {}, progressive);
}

QByteArray CmykJpegOf(const QImage& picture, bool progressive, int quality)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    return Encode(
        rgb.width(), rgb.height(), 4,
        [&rgb](int x, int y, int c) {
            const QRgb p = reinterpret_cast<const QRgb*>(rgb.constScanLine(y))[x];
            return quint8(c == 0 ? qRed(p) : c == 1 ? qGreen(p) : c == 2 ? qBlue(p) : qAlpha(p));
        },
        quality, true, {}, progressive, false);
}

QByteArray RefinedTileJpeg(int width, int height, int refinements, bool onePiece)
{
    const std::vector<jpeg_scan_info> scans{Scan(0, 0, 0, 0, 0), Scan(0, 1, 63, 0, 1), Scan(0, 1, 63, 1, 0)};
    // A tile of noise none of whose coefficients the first pass leaves at
    // zero: the refinement then holds no new coefficient, whose sign would
    // take a bit of data a block, and a 64x64 picture of it takes a few bytes.
    std::mt19937 random(2026);
    quint8 tile[8][8];
    const auto pixel = [&tile](int x, int y, int) { return tile[y % 8][x % 8]; };
    for (;;) {
        for (auto& row : tile)
            for (quint8& p : row) p = quint8(random());
        const QByteArray trial = Encode(64, 64, 1, pixel, 100, false, scans, true);
        if (trial.size() - trial.lastIndexOf("\xFF\xDA") < 40) break;
    }
    return RepeatLastScan(Encode(width, height, 1, pixel, 100, false, scans, true), refinements, onePiece);
}

QByteArray RepeatedNoiseScansJpeg(int width, int height, int scans)
{
    std::vector<quint8> noise(size_t(width) * size_t(height));
    std::mt19937 random(2026);
    for (quint8& p : noise) p = quint8(random());
    const QByteArray jpeg = Encode(
        width, height, 1, [&](int x, int y, int) { return noise[size_t(y) * size_t(width) + size_t(x)]; }, 100,
        false, {Scan(0, 0, 0, 0, 0), Scan(0, 1, 63, 0, 0)}, true);
    return RepeatLastScan(jpeg, scans);
}

}  // namespace testenv
