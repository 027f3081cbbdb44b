#include "shell/frm_cover.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shell {

// A child of the main window rather than a window of its own: a translucent
// top-level window is drawn black on desktops without a compositor.
frmCover::frmCover(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmCover"));
    setAutoFillBackground(true);
    hide();
    lblPreparing = new QLabel(QStringLiteral("Preparing View..."), this);
    lblPreparing->setObjectName(QStringLiteral("lblPreparing"));
    lblPreparing->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPreparing);
}

void frmCover::MakeFormTransparent(const QColor& colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    // Nothing is painted: the window shows through, and the cover still takes the input.
    setAutoFillBackground(false);
    transparent_ = true;
}

}  // namespace shell
