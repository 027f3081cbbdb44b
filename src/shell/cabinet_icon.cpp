#include "shell/cabinet_icon.h"

#include "core/picture_file.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <exception>

namespace shell {

namespace {

// The icon of the file at `path` at its size, beside the window's thread; null when it holds none.
QImage IconOf(const QString& path, const std::atomic<bool>& unwanted)
{
    constexpr int kSide = CabinetIcon::kSide;
    // The lower, the better: 32 itself, then each size above it, then each below.
    const QImage best = core::ReadBestPicture(
        path,
        [](QSize size) {
            const int side = std::max(size.width(), size.height());
            return side >= kSide ? side - kSide : (1 << 16) + kSide - side;
        },
        core::PictureRead::BudgetFor(unwanted));
    if (best.isNull() || unwanted) return {};
    return best.size() == QSize(kSide, kSide)
               ? best
               : best.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

CabinetIcon& CabinetIcon::Of(QLabel* label)
{
    if (auto* icon = label->findChild<CabinetIcon*>(QString(), Qt::FindDirectChildrenOnly)) return *icon;
    return *new CabinetIcon(label);
}

CabinetIcon::CabinetIcon(QLabel* label) : QObject(label), label_(label), reads_(core::PictureRead::Of(this)) {}

void CabinetIcon::Read(const QString& path)
{
    // The same file on its way: that read serves.
    if (path == coming_) return;
    coming_ = path;
    // `this` is used only by the Finish, on the window's thread.
    const auto work = [this, path](const std::atomic<bool>& unwanted) -> core::PictureRead::Finish {
        QImage icon;
        try {
            icon = IconOf(path, unwanted);
        } catch (const std::exception&) {
            icon = QImage();
        }
        return [this, path, icon] {
            coming_.clear();
            // An unreadable icon only goes without its picture.
            shown_ = icon.isNull() ? QString() : path;
            if (icon.isNull()) label_->clear();
            else label_->setPixmap(QPixmap::fromImage(icon));
        };
    };
    // Another file's icon goes from the label if this one is long in coming.
    reads_.Start(work, path == shown_ ? std::function<void()>() : [this] {
        shown_.clear();
        label_->clear();
    });
}

void CabinetIcon::Clear()
{
    reads_.Stop();
    coming_.clear();
    shown_.clear();
    label_->clear();
}

}  // namespace shell
