/*
 * A frameless tool window showing a centred "Preparing View..." label without taking focus;
 * MakeFormTransparent can later switch it from an opaque, auto-filled background to a translucent
 * one.
 */
#include "app/frm_cover.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

frmCover::frmCover(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmCover"));
    // Together with WindowDoesNotAcceptFocus, showing the cover leaves the currently active window
    // active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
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
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    transparent_ = true;
}

}  // namespace app
