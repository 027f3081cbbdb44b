/*
 * Builds an XPM image as text: a header, then one line per colour with its pixel code and a
 * distinct #RRGGBB, then rows of pixel codes in shuffled order. The shuffle's seed is fixed, so
 * equal arguments always give equal bytes.
 */
#include "xpm_bytes.h"

#include <algorithm>
#include <random>
#include <vector>

namespace testenv {

QByteArray Xpm(int width, int height, int colours, int charsPerPixel, XpmEntries entries)
{
    static const QByteArray characters =
        " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREWQ!~^/()_`'][{}|";
    // Writes colour in base characters.size(), lowest digit first, as exactly charsPerPixel
    // characters. Example with 92 characters: colour 93 and two characters per pixel gives
    // characters[1] twice.
    const auto code = [&](qint64 colour) {
        QByteArray c;
        for (int i = 0; i < charsPerPixel; ++i, colour /= characters.size()) c += characters[colour % characters.size()];
        return c;
    };
    QByteArray xpm = "/* XPM */\nstatic char *picture[] = {\n/* columns rows colors chars-per-pixel */\n\"" +
                     QByteArray::number(width) + ' ' + QByteArray::number(height) + ' ' +
                     QByteArray::number(colours) + ' ' + QByteArray::number(charsPerPixel) + "\",\n";
    std::vector<QByteArray> codes(colours);
    for (int colour = 0; colour < colours; ++colour) {
        codes[colour] = code(colour);
        // Colours spread over the cube, all different.
        const quint32 rgb = quint32(colour * 2654435761u) & 0xFFFFFF;
        const QByteArray keys = entries == XpmEntries::Short
                                    ? QByteArray()
                                    : " s symbolic_colour_" + QByteArray::number(colour).rightJustified(8, '0') +
                                          " m white g4 dark slate grey g light goldenrod yellow";
        xpm += '"' + codes[colour] + keys + " c #" + QByteArray::number(rgb, 16).rightJustified(6, '0').toUpper() +
               "\",\n";
    }
    std::vector<int> pixels(qsizetype(width) * height);
    // Before the shuffle, i % colours makes the colour counts differ by at most one.
    for (qsizetype i = 0; i < qsizetype(pixels.size()); ++i) pixels[i] = int(i % colours);
    std::shuffle(pixels.begin(), pixels.end(), std::mt19937(2026));
    for (int y = 0; y < height; ++y) {
        xpm += '"';
        for (int x = 0; x < width; ++x) xpm += codes[pixels[qsizetype(y) * width + x]];
        // The last row takes no comma before the closing "};".
        xpm += y + 1 < height ? "\",\n" : "\"\n";
    }
    return xpm + "};\n";
}

}  // namespace testenv
