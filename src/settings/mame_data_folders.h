// MAME's data folders where a MAME keeps them away from its executable
// (Debian: /usr/share/games/mame). MAME runs with -inipath naming our ini
// folder, so its own mame.ini is never read; a folder value in the mame.ini we
// write that would leave MAME without the folder gets the value MAME's own
// configuration gives for that option instead.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace core { class Program; }

namespace settings {

// True when MAME would find no folder in `value` (";"-separated): every
// element is relative and names nothing under `mameFolder`, where MAME runs.
// An element starting with "$" is MAME's to expand and counts as found. An
// empty value counts only when `emptyToo`.
bool NamesNoMameFolder(const QString& value, const QString& mameFolder, bool emptyToo);

class MameDataFolders {
public:
    explicit MameDataFolders(core::Program& prog) : prog_(prog) {}

    // `value`, or MAME's own value of `option` when `value` names no folder
    // (NamesNoMameFolder) and MAME's configuration has one. MAME's
    // `-showconfig` is read at most once per MAME executable, and only when a
    // value needs it.
    QString Resolve(const QString& option, const QString& value, bool emptyToo = false);
    // While false, MAME is not started to learn its configuration: values stay
    // as they are unless an earlier answer is at hand.
    void SetMayAskMame(bool may) { mayAsk_ = may; }

private:
    const QHash<QString, QString>& config();

    core::Program& prog_;
    // The executable the options were read from, as it was then.
    QString executable_;
    qint64 size_ = -1;
    QDateTime modified_;
    std::optional<QHash<QString, QString>> options_;
    bool mayAsk_ = true;
};

}  // namespace settings
