// The 210 MAME settings a settings file holds: section, key, kind, default, the
// settings-page control that edits it, the name messages use for it and how the
// page saves it. One table carries both orders: the file order (how a saved
// settings file lists the keys) and the load order (how the page loads, checks
// and the comparison walks them; it differs in two places).
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace settings {

enum class SettingKind {
    OnOff,  // check box; stored as "0" or "1", compared as a number
    List,   // drop-down list; one of its entries
    Text,   // free text box
};

enum class SaveRule {
    AsIs,
    LowerCase,
    EmptyBecomes,  // an empty control is saved as SaveReplacement
};

struct Setting {
    int No;                 // place in the load and compare order, 1..210
    const char* Section;
    const char* Key;
    SettingKind Kind;
    const char* Default;    // "0" or "1" for on/off settings
    const char* Control;    // e.g. "cboFrameSkip", "txtHLSL(5)"
    const char* LabelText;  // empty: the key is the label
    SaveRule Save;
    const char* SaveReplacement;

    bool isNumber() const { return Kind == SettingKind::OnOff; }
    // The tag of a combo box, the caption of a check box.
    QString label() const;
    QString section() const { return QString::fromLatin1(Section); }
    QString key() const { return QString::fromLatin1(Key); }
    QString defaultText() const { return QString::fromLatin1(Default); }
    int defaultValue() const;  // on/off settings
};

inline constexpr int kSettingCount = 210;
inline constexpr int kSettingSectionCount = 29;

// The settings in file order.
const std::vector<Setting>& SettingsFileOrder();
// The same settings in load and compare order (element k-1 has No k).
const std::vector<const Setting*>& SettingsLoadOrder();
// Section and key match without regard to case; nullptr when unknown.
const Setting* FindSetting(QStringView section, QStringView key);

}  // namespace settings
