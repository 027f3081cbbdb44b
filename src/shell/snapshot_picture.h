// The snapshot picture imgShots holds. A label that stretches its picture
// converts and scales the one it holds when it paints it; with a 3840x2160 file
// each selection paid for the whole picture's copies on top of its decoding.
// So the label is given the picture once, at the size it shows it and in the
// screen's own format (read at that size where the decoder scales, else scaled
// once). When the label's size or its stretch changes, the picture is fitted
// again: from the decoded picture when that is small enough to keep, else from
// the file read again, once a run of resizes has stopped for a moment (until
// then from the picture the label held when the run began).
#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

class QLabel;

namespace shell {

class SnapshotPicture : public QObject {
    Q_OBJECT
public:
    // The one of `label`, made at the first need.
    static SnapshotPicture& Of(QLabel* label);

    // Reads the file and gives the label its picture, read at `stretchTo`
    // (the size in device pixels the label will stretch it to; invalid when it
    // shows the picture at its own size). False, with the reason in `error`
    // (ReadPicture's words), when the file holds no picture to read; the label
    // then keeps what it held.
    bool Read(const QString& path, QSize stretchTo, QString* error);
    // Fits the picture to the size the label shows it at now; called at each
    // resize of the label and when its stretch changes.
    void Fit();
    // The label shows no picture, and none comes back at a resize.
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
    // The size in device pixels the label shows the picture at now.
    QSize shownSize() const;
    // Gives the label `picture` (in the screen's format) at `size` (device
    // pixels; as it is when empty).
    void show(const QImage& picture, QSize size);
    // Reads the file again at the size the label shows it now.
    void readAgain();
    // No run of resizes is under way any more: no read waits, nothing is kept for it.
    void endResizing();

    QLabel* label_;
    QString path_;       // the file shown; empty when none
    QSize natural_;      // its picture's own size
    QImage kept_;        // its whole picture, in the screen's format, when that is small; else null
    QTimer readAgain_;   // restarted at each resize of a picture not kept
    QImage resizedFrom_;  // during a run of resizes, what the label held when it began
};

}  // namespace shell
