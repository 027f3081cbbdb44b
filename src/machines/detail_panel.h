// The detail panel's texts for a selected row: title, short name, main refresh
// rate, orientation letter, set-type letter and the status word.
#pragma once

#include <QString>

namespace platform { class ListItem; }

namespace machines {

struct PanelTexts {
    QString title;        // " " + description (or software title), shown as written
    QString rom;
    QString refresh;      // up to the first ","
    QString orientation;  // first character
    QString setType;      // "P" / "C"
};

PanelTexts ArcadePanelTexts(const platform::ListItem& row);
PanelTexts OtherPanelTexts(const platform::ListItem& machineRow);
QString PanelTitle(const QString& text);

// "Raster Settings", "Vector Settings", "LCD Settings", "Raster* Settings" by
// the beginning of the display types; empty for any other beginning.
QString DisplayClassStatus(const QString& images);

// The status word of an available arcade machine: "Custom Settings" when
// <data>/settings/<rom>.cfg exists, else the display class (empty: keep the old word).
QString AvailableArcadeStatus(const QString& dataPath, const QString& rom, const QString& images);

}  // namespace machines
