#include "shell/snapshot_picture.h"

#include "core/picture_file.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace shell {

namespace {

bool Kept(QSize size)
{
    return qint64(size.width()) * size.height() <= SnapshotPicture::kKeptPixels;
}

// The picture as a pixmap holds it, drawn without a conversion at each paint;
// scaled after this conversion it looks as the label's own scaling made it.
QImage ScreenFormat(const QImage& picture)
{
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

}  // namespace

SnapshotPicture& SnapshotPicture::Of(QLabel* label)
{
    if (auto* p = label->findChild<SnapshotPicture*>(QString(), Qt::FindDirectChildrenOnly)) return *p;
    return *new SnapshotPicture(label);
}

SnapshotPicture::SnapshotPicture(QLabel* label) : QObject(label), label_(label)
{
    readAgain_.setSingleShot(true);
    readAgain_.setInterval(kReadAgainAfterMs);
    connect(&readAgain_, &QTimer::timeout, this, &SnapshotPicture::readAgain);
    label->installEventFilter(this);
}

bool SnapshotPicture::Read(const QString& path, QSize stretchTo, QString* error)
{
    QSize natural;
    const QImage picture = core::ReadPicture(path, error, [&](QSize stated) {
        natural = stated;
        return Kept(stated) || !stretchTo.isValid() ? stated : stretchTo;
    });
    if (picture.isNull()) return false;
    endResizing();
    path_ = path;
    // Read whole unless the decoder scaled it.
    natural_ = natural.isValid() ? natural : picture.size();
    kept_ = Kept(natural_) ? ScreenFormat(picture) : QImage();
    if (!kept_.isNull()) show(kept_, shownSize());
    else show(ScreenFormat(picture), stretchTo.isValid() ? stretchTo : natural_);
    return true;
}

void SnapshotPicture::Clear()
{
    endResizing();
    path_.clear();
    natural_ = QSize();
    kept_ = QImage();
    label_->setPixmap(QPixmap());
}

QSize SnapshotPicture::shownSize() const
{
    if (!label_->hasScaledContents()) return natural_;
    return label_->contentsRect().size() * label_->devicePixelRatio();
}

void SnapshotPicture::show(const QImage& picture, QSize size)
{
    QPixmap pixmap = QPixmap::fromImage(picture.size() == size || size.isEmpty()
                                            ? picture
                                            : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (label_->hasScaledContents()) pixmap.setDevicePixelRatio(label_->devicePixelRatio());
    label_->setPixmap(pixmap);
}

void SnapshotPicture::Fit()
{
    const QSize size = shownSize();
    if (path_.isEmpty() || size.isEmpty() || label_->pixmap().size() == size) return;
    if (!kept_.isNull()) {
        show(kept_, size);
    } else if (label_->hasScaledContents()) {
        // Read again once for a run of resizes, when it has stopped for a
        // moment; until then fitted from what the label held when it began.
        if (!readAgain_.isActive()) resizedFrom_ = label_->pixmap().toImage();
        show(resizedFrom_, size);
        readAgain_.start();
    } else {
        // Shown at its own size, which no resize changes.
        readAgain();
    }
}

void SnapshotPicture::readAgain()
{
    endResizing();
    const QSize size = shownSize();
    if (path_.isEmpty() || size.isEmpty()) return;
    // A file gone meanwhile leaves the picture as it was.
    const QImage picture = core::ReadPicture(path_, nullptr, [size](QSize) { return size; });
    if (!picture.isNull()) show(ScreenFormat(picture), size);
}

void SnapshotPicture::endResizing()
{
    readAgain_.stop();
    resizedFrom_ = QImage();
}

bool SnapshotPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == label_ && event->type() == QEvent::Resize) Fit();
    return QObject::eventFilter(watched, event);
}

}  // namespace shell
