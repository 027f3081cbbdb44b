#include "shell/appearance.h"

#include "core/error_message.h"
#include "core/program.h"
#include "shell/cabinet_picture.h"
#include "shell/frm_main.h"
#include "shell/link_label.h"
#include "shell/ticker.h"
#include "shell/title_bar.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

using core::Program;

namespace shell {

void AttachAppearance(Program& prog, frmMain& f)
{
    AddAppearancePictures(f.imgList[0]);
    for (int i = 0; i < 3; ++i) {
        const auto it = f.imgList[0].constFind(WindowStateImageKey(i, false, true));
        if (!f.imgWindowState[i] || it == f.imgList[0].constEnd()) continue;
        // An unstretched image control is as large as its picture; the layout moves it
        // and keeps that size, so the whole button shows, not its top-left corner.
        f.imgWindowState[i]->setPixmap(*it);
        f.imgWindowState[i]->resize(it->size());
    }
    if (f.imgCabinet) f.imgCabinet->setPixmap(CabinetPicture());
    Program* p = &prog;
    for (int i = 0; i < 3; ++i) {
        LinkLabel* button = f.imgWindowState[i];
        if (!button) continue;
        button->setMouseTracking(true);
        QObject::connect(button, &LinkLabel::mouseMoved, &f,
                         core::Handler(prog, "imgWindowState_MouseMove", [f = &f, i] { imgWindowState_MouseMove(*f, i); }));
        // After the click has been handled: it may close the window.
        QObject::connect(button, &LinkLabel::clicked, &f, [p, i, form = &f] {
            QTimer::singleShot(0, form, core::Handler(*p, "imgWindowState_Click", [p, i] { imgWindowState_Click(*p, i); }));
        });
    }
    // The text area lies over the frame; a click anywhere on the strip counts.
    for (QWidget* strip : {static_cast<QWidget*>(f.fraScroll), f.picScroll})
        if (strip)
            QObject::connect(new ClickFilter(strip), &ClickFilter::clicked, &f,
                             core::Handler(prog, "fraScroll_Click", [p] { fraScroll_Click(*p); }));
    if (f.fraScroll) f.fraScroll->setToolTip(QStringLiteral("Game Manufacturer"));  // until the first fill
    if (f.lblGradient) f.lblGradient->setToolTip(QStringLiteral("Click Here To Select Gradient Color"));

    // The carrier is as high as its window; the label sits on its middle line.
    if (f.picScroll && f.picScrollInsert && f.lblScroll) {
        f.picScrollInsert->resize(f.picScrollInsert->width(), f.picScroll->height());
        f.lblScroll->adjustSize();
        f.lblScroll->move(0, std::max(0, (f.picScroll->height() - f.lblScroll->height()) / 2));
    }
    QObject::connect(f.tmrScroll, &QTimer::timeout, &f, [p] { tmrScroll_Timer(*p); });
}

}  // namespace shell
