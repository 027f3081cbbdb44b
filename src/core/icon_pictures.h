// The pictures an icon or cursor file lists: each one's colour depth and its
// entry in the list. The image reader states one format for 1-, 4- and 8-bit
// pictures alike, and for any picture whose entry in the list gives no bit
// count (older files give only the number of colours), so the choice of the
// most colours reads each picture's own header. A file may list one picture
// many times, a PNG even in entries that differ: the reader decodes a PNG by
// where it lies and its length alone.
// The reader takes a bitmap's old 12-byte header for the start of a 40-byte
// one, so that what follows it reads as the rest of that header.
#pragma once

#include <QByteArray>
#include <QFile>

#include <vector>

namespace core {

struct IconPicture {
    // The bits a pixel: from the picture's own header (a bitmap's or a PNG's),
    // else from its entry in the list (an icon's bit count, else its number of
    // colours); 0 where none says.
    int depth = 0;
    // Its entry in the list as the file gives it (16 bytes; empty where the
    // file ends within the list): where its bytes lie, and how many, and the
    // size and depth the reader decodes them by, so entries alike decode alike.
    QByteArray entry;
    // What the reader decodes it by: a PNG's length and offset (the last 8
    // bytes of its entry), a bitmap's whole entry. Entries alike in it name one
    // picture that decodes alike; empty where the file ends within the list.
    QByteArray decodedBy;
    // Where its bytes lie; -1 where the file ends within the list.
    qint64 offset = -1;
    // How many bytes its entry says it takes: the reader reads them all
    // before it decodes any.
    qint64 bytes = 0;
    // A bitmap with the old 12-byte header, which the reader misreads.
    bool oldHeader = false;
    // A PNG, which the reader reads whole as its entry states and decodes as a file of its own.
    bool png = false;
};

// The pictures `file` lists (an icon or cursor file), in the order listed.
// Empty when the file is neither. Reads the list and the headers only, beside
// the file's position, which stays.
std::vector<IconPicture> IconPictures(QFile& file);

}  // namespace core
