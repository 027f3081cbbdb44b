/*
 * Runs the main window's one-line ticker. Each timer tick moves the carrier picScrollInsert left
 * inside picScroll. A click on fraScroll stops or restarts the timer and records the user's choice
 * in blnNoScroll. SetScrollInfo fills lblScroll from the selected row of the current list, and
 * SetScrollSettingsName fills it from the settings class being edited; both then call fitCarrier
 * so the carrier matches the new text. All positions are read and written in twips through
 * GetTwips and SetTwips, and every entry point does nothing until the program has a main window.
 */
#include "shell/ticker.h"

#include "core/program.h"
#include "shell/frm_main.h"
#include "shell/snapshot_placement.h"
#include "shell/twips_geometry.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

using core::Globals;
using core::Program;

namespace shell {

namespace {

// Sub-item indexes into the selected row: the manufacturer column of the arcade lists and the
// publisher column of the software list.
constexpr int kManufacturerColumn = 7;
constexpr int kPublisherColumn = 3;

// The carrier takes the label's width and the label its left edge; the carrier
// is then placed for the timer's state.
void fitCarrier(frmMain& f)
{
    // Sizes the label to its current text first, so the width copied to the carrier next is that
    // of the new text.
    f.lblScroll->adjustSize();
    Rect carrier = GetTwips(f.picScrollInsert);
    carrier.Width = GetTwips(f.lblScroll).Width;
    // A carrier that has no height yet takes the strip's height.
    if (carrier.Height <= 0) carrier.Height = GetTwips(f.picScroll).Height;
    SetTwips(f.picScrollInsert, carrier);
    Rect label = GetTwips(f.lblScroll);
    label.Left = 0;
    SetTwips(f.lblScroll, label);
    RefreshScroll(f);
}

}  // namespace

int NextTickerLeft(int left, int carrierWidth, int windowWidth)
{
    // Worked example with a 100-twip carrier in a 3000-twip strip: left -85 becomes -100, and -100
    // + 100 = 0 sends it back to 3000; left -70 becomes -85 and stays.
    left -= kTickerStep;
    // Only once the text has left the strip completely does it re-enter at the right.
    if (left + carrierWidth <= 0) left = windowWidth;
    return left;
}

QString SettingsTickerText(const QString& type)
{
    if (type == QLatin1String("raster")) return QStringLiteral("Raster");
    if (type == QLatin1String("vector")) return QStringLiteral("Vector");
    static const QStringList colour = {QStringLiteral("raster-c"),  QStringLiteral("raster-ch"),
                                       QStringLiteral("raster-cv"), QStringLiteral("vector-c"),
                                       QStringLiteral("vector-ch"), QStringLiteral("vector-cv")};
    static const QStringList mono = {QStringLiteral("raster-m"),  QStringLiteral("raster-mh"),
                                     QStringLiteral("raster-mv"), QStringLiteral("vector-m"),
                                     QStringLiteral("vector-mh"), QStringLiteral("vector-mv")};
    if (colour.contains(type)) return QStringLiteral("Color");
    if (mono.contains(type)) return QStringLiteral("Monochrome");
    // Any other class is shown upper-cased, e.g. "custom" gives "CUSTOM".
    return type.toUpper();
}

void tmrScroll_Timer(Program& prog)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    Rect carrier = GetTwips(f.picScrollInsert);
    carrier.Left = NextTickerLeft(carrier.Left, carrier.Width, GetTwips(f.picScroll).Width);
    SetTwips(f.picScrollInsert, carrier);
}

void fraScroll_Click(Program& prog)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    if (f.tmrScroll->isActive()) {
        f.tmrScroll->stop();
        // Remembered so SetScrollSettingsName knows whether the user stopped the ticker.
        prog.g.blnNoScroll = true;
    } else {
        f.tmrScroll->start();
        prog.g.blnNoScroll = false;
    }
    RefreshScroll(f);
}

void SetScrollInfo(Program& prog)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    const Globals& g = prog.g;
    const QString& view = g.strListView;
    platform::ListView* arcade = view == QLatin1String("All Arcade Machines")         ? f.lvAll
                                 : view == QLatin1String("Available Arcade Machines")   ? f.lvAvailable
                                 : view == QLatin1String("Unavailable Arcade Machines") ? f.lvUnavailable
                                                                                        : nullptr;
    if (arcade) {
        f.fraScroll->setToolTip(QStringLiteral("Manufacturer"));
        // A list the user has left without a selected row (Ctrl+click) names no
        // manufacturer either.
        const platform::ListItem row = arcade->count() == 0 ? platform::ListItem() : arcade->selectedItem();
        if (row.isNull())
            f.lblScroll->clear();
        else
            f.lblScroll->setText(row.subItem(kManufacturerColumn).toUpper());
    } else {
        f.fraScroll->setToolTip(QStringLiteral("Publisher"));
        const bool available = f.optMESSSoftware[0]->isChecked();
        const int count = available ? f.intAvailableSoftware : f.intUnavailableSoftware;
        // With no rows the label is cleared; with rows but none selected it keeps its previous
        // text.
        if (count == 0) {
            f.lblScroll->clear();
        } else if (const platform::ListItem row = f.lvMESSSoftware->selectedItem(); !row.isNull()) {
            f.lblScroll->setText(row.subItem(kPublisherColumn).toUpper());
        }
    }
    fitCarrier(f);
}

void SetScrollSettingsName(Program& prog)
{
    if (!prog.mainWindow) return;
    frmMain& f = prog.form();
    f.lblScroll->setText(SettingsTickerText(f.strSettingsType));
    f.fraScroll->setToolTip(QString());
    // blnNoScroll stays as it is: the ticker restarts when the page closes
    // unless the user had stopped it.
    if (!prog.g.blnNoScroll) f.tmrScroll->stop();
    fitCarrier(f);
}

}  // namespace shell
