#include "shell/snapshot_picture.h"

#include "core/picture_file.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>

#include <exception>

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

// `picture` at `size` (as it is when empty).
QImage Fitted(const QImage& picture, QSize size)
{
    return picture.size() == size || size.isEmpty()
               ? picture
               : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

struct SnapshotPicture::Made {
    QImage shown;   // at the size asked for, in the screen's format; null when none
    QSize natural;  // the picture's own size
    QImage kept;    // the whole picture, in the screen's format, when small enough to keep
    QString error;  // why there is none
};

SnapshotPicture& SnapshotPicture::Of(QLabel* label)
{
    if (auto* p = label->findChild<SnapshotPicture*>(QString(), Qt::FindDirectChildrenOnly)) return *p;
    return *new SnapshotPicture(label);
}

SnapshotPicture::SnapshotPicture(QLabel* label)
    : QObject(label), label_(label), reads_(core::PictureRead::Of(this))
{
    readAgain_.setSingleShot(true);
    readAgain_.setInterval(kReadAgainAfterMs);
    connect(&readAgain_, &QTimer::timeout, this, &SnapshotPicture::readAgain);
    label->installEventFilter(this);
}

void SnapshotPicture::Read(const QString& path, QSize stretchTo, Failed failed)
{
    failed_ = std::move(failed);
    // The same file on its way at the same size: that read serves.
    if (path == coming_ && stretchTo == comingAt_) return;
    coming_ = path;
    comingAt_ = stretchTo;
    // A run of resizes of the picture shown reads it no more.
    endResizing();
    // `this` is used only by the Finish, on the window's thread.
    const auto work = [this, path, stretchTo](const std::atomic<bool>& unwanted) -> core::PictureRead::Finish {
        Made made;
        try {
            QSize natural;
            const QImage picture = core::ReadPicture(
                path, &made.error,
                [&](QSize stated) {
                    natural = stated;
                    return Kept(stated) || !stretchTo.isValid() ? stated : stretchTo;
                },
                core::PictureRead::BudgetFor(unwanted));
            if (!picture.isNull() && !unwanted) {
                // Read whole unless the decoder scaled it.
                made.natural = natural.isValid() ? natural : picture.size();
                const QImage screen = ScreenFormat(picture);
                if (Kept(made.natural)) made.kept = screen;
                made.shown = Fitted(screen, stretchTo.isValid() ? stretchTo : made.natural);
            }
        } catch (const std::exception& e) {
            made = {};
            made.error = QString::fromUtf8(e.what());
        }
        return [this, path, made] { given(path, made); };
    };
    // Another file's picture goes from the label if this one is long in coming.
    reads_.Start(work, path == path_ ? std::function<void()>() : [this] { forget(); });
}

void SnapshotPicture::given(const QString& path, const Made& made)
{
    coming_.clear();
    const Failed failed = std::exchange(failed_, {});
    if (made.shown.isNull()) {
        Clear();
        if (failed) failed(made.error);
        return;
    }
    endResizing();
    path_ = path;
    natural_ = made.natural;
    kept_ = made.kept;
    show(made.shown, made.shown.size());
    // The label may have been resized, or its stretch changed, meanwhile.
    Fit();
}

void SnapshotPicture::Stop()
{
    reads_.Stop();
    coming_.clear();
    failed_ = {};
}

void SnapshotPicture::Clear()
{
    Stop();
    forget();
}

void SnapshotPicture::forget()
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
    QPixmap pixmap = QPixmap::fromImage(Fitted(picture, size));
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
    // A picture on its way is fitted when it comes.
    if (path_.isEmpty() || size.isEmpty() || !coming_.isEmpty()) return;
    const auto work = [this, path = path_, size](const std::atomic<bool>& unwanted) -> core::PictureRead::Finish {
        QImage fitted;
        try {
            const QImage picture = core::ReadPicture(path, nullptr, [size](QSize) { return size; },
                                                     core::PictureRead::BudgetFor(unwanted));
            if (!picture.isNull() && !unwanted) fitted = Fitted(ScreenFormat(picture), size);
        } catch (const std::exception&) {
            fitted = QImage();
        }
        // A file gone meanwhile leaves the picture as it was.
        if (fitted.isNull()) return {};
        return [this, path, fitted] {
            if (path != path_) return;
            show(fitted, fitted.size());
            Fit();
        };
    };
    reads_.Start(work);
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
