// The colour depth of each picture an icon file lists. The image reader
// states one format for 1-, 4- and 8-bit pictures alike, and for any picture
// whose entry in the list gives no bit count (older files give only the
// number of colours), so the choice of the most colours reads each picture's
// own header.
#pragma once

#include <QFile>

#include <vector>

namespace core {

// The bits a pixel of each picture `file` lists (an icon file), in the order
// listed: from the picture's own header (a bitmap's or a PNG's),
// else from its entry in the list (its bit count, else its number of
// colours); 0 where none says. Empty when the file is no icon file. Reads
// the list and the headers only, beside the file's position, which stays.
std::vector<int> IconPictureDepths(QFile& file);

}  // namespace core
