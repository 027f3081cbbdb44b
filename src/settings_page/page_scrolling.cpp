// Scrolling of the settings and maintenance pages: each page is a viewport
// with a taller inner panel that its scroll bar moves up and down.
#include "core/error_message.h"
#include "core/program.h"
#include "settings_page/page_controls.h"
#include "settings_page/settings_page.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace settings_page {

namespace {

// Twips per pixel vertically: the scroll bar counts pixels.
constexpr int kTwipsPerPixel = 15;

struct Page {
    QWidget* clip = nullptr;
    QWidget* inner = nullptr;
    QScrollBar* bar = nullptr;
};

Page pageOf(frmMain& f, int index)
{
    if (index == 0) return {f.picDefaults, f.picDefaultsInsert, f.VScroll[0]};
    if (index == 1) return {f.picMaintenance, f.picMaintenanceInsert, f.VScroll[1]};
    return {};
}

bool inView(const Page& p, QWidget* w)
{
    return p.clip->rect().contains(QRect(w->mapTo(p.clip, QPoint(0, 0)), w->size()));
}

bool takesFocusInView(const Page& p, QWidget* w)
{
    return p.inner->isAncestorOf(w) && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
           inView(p, w);
}

// The wheel over a page moves its scroll bar, and a control that takes the
// focus is scrolled into view. A control switched off while it has the focus
// (a group's Defaults turning the group off) hands the focus on without moving
// the page: to the nearest control in view (the group's own switch when it
// shows), else to the page itself.
class ScrollHelper : public QObject {
public:
    ScrollHelper(frmMain& f) : QObject(&f), form_(f)
    {
        for (int i = 0; i < 2; ++i)
            if (Page p = pageOf(f, i); p.clip) p.clip->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { follow(old, now); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Wheel) return false;
        for (int i = 0; i < 2; ++i) {
            const Page p = pageOf(form_, i);
            if (watched == p.clip && p.bar && p.bar->maximum() > 0) {
                QCoreApplication::sendEvent(p.bar, e);
                return true;
            }
        }
        return false;
    }

private:
    void follow(QWidget* old, QWidget* w)
    {
        for (int i = 0; w && i < 2; ++i) {
            const Page p = pageOf(form_, i);
            if (!p.inner || !p.bar || !p.inner->isAncestorOf(w)) continue;
            if (old && !old->isEnabled() && p.inner->isAncestorOf(old)) {
                if (QWidget* near = nearestInView(p, old); near != w) near->setFocus(Qt::OtherFocusReason);
                return;
            }
            const int top = w->mapTo(p.inner, QPoint(0, 0)).y();
            const int bottom = top + w->height();
            const int margin = 8;
            if (top - margin < p.bar->value())
                p.bar->setValue(top - margin);
            else if (bottom + margin > p.bar->value() + p.clip->height())
                p.bar->setValue(bottom + margin - p.clip->height());
        }
    }

    // The closest control before `from` in the tab order that can take the
    // focus and is wholly in view, else the closest after it, else the page.
    static QWidget* nearestInView(const Page& p, QWidget* from)
    {
        for (QWidget* w = from->previousInFocusChain(); w && w != from; w = w->previousInFocusChain())
            if (takesFocusInView(p, w)) return w;
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (takesFocusInView(p, w)) return w;
        return p.clip;
    }

    frmMain& form_;
};

}  // namespace

void SettingsPage::FocusInView(int index)
{
    if (!prog_.mainWindow) return;
    frmMain& f = *prog_.mainWindow;
    const Page p = pageOf(f, index);
    if (!p.inner) return;
    // Opening the page disables the list that had the focus, and the window is
    // left without one: on its next activation the first control of the tab
    // order would take it, far down the page, and pull the page there.
    if (QWidget* now = f.focusWidget(); now && now->isEnabled() && now->isVisible()) return;
    for (QWidget* w = p.inner->nextInFocusChain(); w && w != p.inner; w = w->nextInFocusChain())
        if (takesFocusInView(p, w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    p.clip->setFocus(Qt::OtherFocusReason);
}

void SettingsPage::connectScrolling()
{
    frmMain& f = *form_;
    for (int i = 0; i < 2; ++i) {
        QScrollBar* bar = f.VScroll[i];
        if (!bar) continue;
        QObject::connect(bar, &QScrollBar::valueChanged, f.fraDefaults,
                         core::Handler(prog_, "VScroll_Change", [this, i] { VScroll_Change(i); }));
        QObject::connect(bar, &QScrollBar::sliderMoved, f.fraDefaults,
                         core::Handler(prog_, "VScroll_Scroll", [this, i] { VScroll_Scroll(i); }));
    }
    new ScrollHelper(f);
}

void SettingsPage::VScroll_Change(int index) { ScrollPanel(index); }

// Dragging the thumb moves the page continuously.
void SettingsPage::VScroll_Scroll(int index) { ScrollPanel(index); }

void SettingsPage::ScrollPanel(int index)
{
    if (!prog_.mainWindow) return;
    const Page p = pageOf(*prog_.mainWindow, index);
    if (!p.inner || p.inner->height() <= p.clip->height()) return;
    // Value pixels of the page have scrolled out at the top.
    p.inner->move(p.inner->x(), -p.bar->value());
}

void SettingsPage::SetScrollBarSteps(int index)
{
    if (!prog_.mainWindow) return;
    const Page p = pageOf(*prog_.mainWindow, index);
    if (!p.bar) return;
    // An arrow click scrolls one twips-per-pixel's worth of pixels, a page click sixteen of those.
    p.bar->setSingleStep(kTwipsPerPixel);
    p.bar->setPageStep(16 * kTwipsPerPixel);
}

void SettingsPage::ResetScroll(int index)
{
    if (!prog_.mainWindow) return;
    const Page p = pageOf(*prog_.mainWindow, index);
    if (!p.bar) return;
    p.bar->setValue(0);
    ScrollPanel(index);
    p.bar->setMaximum(std::max(0, p.inner->height() - p.clip->height()));
    if (p.inner->height() > p.clip->height()) SetScrollBarSteps(index);
}

}  // namespace settings_page
