/*
 * Maps link-label indexes and the Enter key to operation calls, and applies the italic hover look
 * to link labels. ButtonLinkCalls and EnterKeyCall only compute calls; the caller runs them. All
 * hover helpers write through SetItalic. MenuLinkHover and LinkHover do nothing while the wait
 * pointer shows, but ClearHover always acts.
 */
#include "shell/link_dispatch.h"

#include "shell/link_label.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>

namespace shell {

using core::Op;
using core::OpCall;

std::vector<OpCall> ButtonLinkCalls(int index, bool blnMESSView)
{
    // Each case yields one call with an empty string. Its number is -1, except for the two
    // SelectAll links, which pass their own index, 12 or 14.
    auto call = [](Op op, int number = -1) { return std::vector<OpCall>{{op, QString(), number}}; };
    switch (index) {
    case 0: return call(Op::SettingsArcade);
    case 1: return call(Op::SettingsOther);
    case 2: return call(Op::Find);
    case 3: return call(Op::Exit);
    // Play and audit choose between the arcade and the other operation by blnMESSView.
    case 4: return call(blnMESSView ? Op::PlayOther : Op::PlayArcade);
    case 5: return call(blnMESSView ? Op::AuditOther : Op::AuditArcade);
    case 6: return call(Op::Info);
    case 7: return call(Op::OK);
    case 8: return call(Op::Restore);
    case 9: return call(Op::Cancel);
    case 10: return call(Op::ReturnList2);
    case 11: return call(Op::ReturnList1);
    case 12: return call(Op::SelectAll, 12);
    case 13: return call(Op::CleanOutputDirectories);
    case 14: return call(Op::SelectAll, 14);
    case 15: return call(Op::CleanReports);
    case 16: return call(Op::UnneededFileSearch);
    case 17: return call(Op::LCDSettings);
    case 19: return call(Op::HLSLPath);
    case 20: return call(Op::SetDefaultsHLSL);
    case 21: return call(Op::SetDefaultsYIQ);
    case 22: return call(Op::SetDefaultsVectorPost);
    case 23: return call(Op::SetDefaultsBloomPost);
    case 24: return call(Op::BGFXPath);
    case 25: return call(Op::ListSlots);
    case 26: return call(Op::UnneededFileRemove);
    // Also covers every index outside 0 to 26, so a bad index runs nothing.
    default: return {};  // 18 "Screen Shots" does nothing
    }
}

OpCall EnterKeyCall(bool blnUseLinks, int keyCode, const PageFrames& pages, bool blnMESSView)
{
    if (!blnUseLinks || keyCode != kEnterKey) return {};
    // Checked in this order, so when several pages are enabled the list page decides.
    if (pages.fraList) return {blnMESSView ? Op::PlayOther : Op::PlayArcade, QString(), -1};
    if (pages.fraDefaults) return {Op::OK, QString(), -1};
    if (pages.fraVerify) return {Op::ReturnList1, QString(), -1};
    if (pages.fraMaintenance) return {Op::ReturnList2, QString(), -1};
    return {};
}

void SetItalic(QLabel* label, bool italic)
{
    // Null labels are skipped, and the font is rewritten only when the italic flag actually
    // changes.
    if (!label || label->font().italic() == italic) return;
    QFont f = label->font();
    f.setItalic(italic);
    label->setFont(f);
}

void MenuLinkHover(std::span<LinkLabel* const> menuLabels, int index, bool hourglass)
{
    // An out-of-range index leaves every label unchanged instead of clearing them.
    if (hourglass || index < 0 || index >= int(menuLabels.size())) return;
    SetItalic(menuLabels[index], true);
    for (int i = 0; i < int(menuLabels.size()); ++i)
        if (i != index) SetItalic(menuLabels[i], false);
}

void LinkHover(QLabel* label, bool hourglass)
{
    if (!hourglass) SetItalic(label, true);
}

void ClearHover(std::span<LinkLabel* const> labels)
{
    for (LinkLabel* l : labels) SetItalic(l, false);
}

bool HourglassShown()
{
    const QCursor* c = QApplication::overrideCursor();
    // Both the wait shape and the busy shape count as the hourglass; no override cursor counts as
    // none.
    return c && (c->shape() == Qt::WaitCursor || c->shape() == Qt::BusyCursor);
}

}  // namespace shell
