// The snapshot picture imgShots holds. A label that stretches its picture
// converts and scales the one it holds when it paints it; with a 3840x2160 file
// each selection paid for the whole picture's copies on top of its decoding.
// So the label is given the picture once, at the size it shows it and in the
// screen's own format (read at that size where the decoder scales, else scaled
// once). When the label's size or its stretch changes, the picture is fitted
// again: from the decoded picture when that is small enough to keep, else from
// the file read again, once a run of resizes has stopped for a moment (until
// then from the picture the label held when the run began).
//
// The file is read, and the picture made, beside the window's thread
// (core/picture_read.h): the label keeps what it held until the picture comes,
// a tenth of a second at most where that is another file's picture.
#pragma once

#include "core/picture_read.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

class QLabel;

namespace shell {

class SnapshotPicture : public QObject {
    Q_OBJECT
public:
    // The one of `label`, made at the first need.
    static SnapshotPicture& Of(QLabel* label);

    // What is said when the file holds no picture to read: the reason, in
    // ReadPicture's words.
    using Failed = std::function<void(const QString& why)>;

    // Reads the file and gives the label its picture once read, made at
    // `stretchTo` (the size in device pixels the label will stretch it to;
    // invalid when it shows the picture at its own size) and fitted to the
    // label as it is then. When the file holds no picture to read, the label
    // shows none and `failed` is called. Another Read or a Clear makes this
    // one no longer wanted: it stops, and gives no picture and no message.
    void Read(const QString& path, QSize stretchTo, Failed failed);
    // Fits the picture to the size the label shows it at now; called at each
    // resize of the label and when its stretch changes.
    void Fit();
    // No read is wanted: the one under way stops, and gives no picture and no message.
    void Stop();
    // The label shows no picture, none comes back at a resize, and no read is wanted.
    void Clear();

    // Pictures of at most this many pixels are kept whole for a refit.
    static constexpr qint64 kKeptPixels = 2048 * 2048;
    // A larger one is read again for the label's new size once its resizing
    // has stopped for this long.
    static constexpr int kReadAgainAfterMs = 300;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SnapshotPicture(QLabel* label);
    // What one read made of a file, beside the window's thread.
    struct Made;
    // The read's picture given to the label.
    void given(const QString& path, const Made& made);
    // The size in device pixels the label shows the picture at now.
    QSize shownSize() const;
    // Gives the label `picture` (in the screen's format) at `size` (device
    // pixels; as it is when empty).
    void show(const QImage& picture, QSize size);
    // Reads the file again at the size the label shows it now.
    void readAgain();
    // No run of resizes is under way any more: no read waits, nothing is kept for it.
    void endResizing();
    // The label shows nothing of the file it showed; a read under way goes on.
    void forget();

    QLabel* label_;
    QString path_;       // the file shown; empty when none
    QSize natural_;      // its picture's own size
    QImage kept_;        // its whole picture, in the screen's format, when that is small; else null
    QTimer readAgain_;   // restarted at each resize of a picture not kept
    QImage resizedFrom_;  // during a run of resizes, what the label held when it began
    core::PictureRead& reads_;
    QString coming_;      // the file of the read under way for a Read; empty when none
    QSize comingAt_;      // the size it is made at
    Failed failed_;       // what that read's failure says
};

}  // namespace shell
