// The cabinet icon picIcon holds, 32 by 32 pixels: of the pictures an icon
// file holds the 32 by 32 one, else the smallest larger one, else the
// largest, scaled to that size; of pictures of that size, the one of the most
// colours. The file is read beside the window's thread (core/picture_read.h):
// the label keeps what it held until the icon comes, a tenth of a second at
// most where that is another file's icon.
#pragma once

#include "core/picture_read.h"

#include <QObject>
#include <QString>

class QLabel;

namespace shell {

class CabinetIcon : public QObject {
    Q_OBJECT
public:
    // The one of `label`, made at the first need.
    static CabinetIcon& Of(QLabel* label);

    // Reads the icon file and gives the label its icon once read; a file
    // without one to read leaves the label without a picture, in silence.
    // Another Read or a Clear makes this one no longer wanted.
    void Read(const QString& path);
    // The label shows no icon, and no read is wanted.
    void Clear();

    static constexpr int kSide = 32;

private:
    explicit CabinetIcon(QLabel* label);

    QLabel* label_;
    core::PictureRead& reads_;
    QString shown_;   // the file whose icon the label shows; empty when none
    QString coming_;  // the file of the read under way; empty when none
};

}  // namespace shell
