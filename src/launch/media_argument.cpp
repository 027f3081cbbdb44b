/*
 * Works out how an other machine's selected software title is handed to MAME, and builds the texts
 * the start shows about it. ChooseMedia picks the device from the title's disk, parts and the
 * machine's brief names. It then builds the argument list, with any required title in front, and
 * the Command Line Edit text. UnsafeNameMessage screens the names that become single arguments.
 * The remaining functions only compose message text.
 */
#include "launch/media_argument.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace launch {

namespace {
// A ";" list; an empty text holds no entry.
QStringList Entries(const QString& text)
{
    // QString::split on an empty text would give one empty entry, so this check makes empty mean
    // none. "cart;flop" gives two entries, and a trailing ";" adds an empty one.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
}
}  // namespace

MediaChoice ChooseMedia(const MediaInput& in)
{
    MediaChoice c;
    const QStringList parts = Entries(in.parts);
    // Empty entries count as parts too.
    c.partCount = static_cast<int>(parts.size());
    if (in.disk != QLatin1String("N/A")) {
        c.device = QStringLiteral("cdrm");
    } else {
        // The throws below happen only when there is at least one brief name. With none, the
        // device stays empty and deviceUnknown becomes true.
        for (const QString& brief : Entries(in.briefNames)) {
            if (parts.isEmpty()) throw std::runtime_error("Subscript out of range");
            const QString first = parts.first().toLower();
            if (first.isEmpty()) throw std::runtime_error("Invalid procedure call or argument");
            // Only the part is lower-cased; the brief name is matched as it stands. Part "Cart1"
            // becomes "cart1", and brief "cart" matches through "cart". A one-letter part leaves
            // an empty remainder, which any brief name contains.
            if (brief.contains(first) || brief.contains(first.left(first.size() - 1))) {
                c.device = brief.toLower();
                break;
            }
        }
        c.deviceUnknown = c.device.isEmpty();
    }

    // With device "cart" and software "pitfall": no requirement gives {"-cart","pitfall"}, and
    // requirement "scharger" gives {"scharger","-cass","pitfall"} whatever the device.
    if (in.requirement == QLatin1String("scharger"))
        c.arguments = {in.requirement, QStringLiteral("-cass"), in.software};
    else if (in.requirement != QLatin1String("N/A"))
        c.arguments = {in.requirement, QLatin1Char('-') + c.device, in.software};
    else if (!c.device.isEmpty())
        c.arguments = {QLatin1Char('-') + c.device, in.software};
    else
        c.arguments = {in.software};
    // Without a device the title follows the machine name after one blank.
    c.media = (c.arguments.size() == 1 ? QStringLiteral(" ") : QString()) + c.arguments.join(QLatin1Char(' '));
    // media was built before this step, so it keeps any empty word and the original case. The
    // arguments MAME gets lose empty entries and are lower-cased.
    c.arguments.removeAll(QString());
    for (QString& a : c.arguments) a = a.toLower();
    return c;
}

QString UnsafeNameMessage(const MediaInput& in)
{
    // A name is refused when it starts with "-", holds "/", or holds any character QChar counts as
    // a space.
    const auto unsafe = [](const QString& name) {
        return name.startsWith(QLatin1Char('-')) || name.contains(QLatin1Char('/')) ||
               std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isSpace(); });
    };
    const auto refusal = [](const QString& what, const QString& name) {
        return QStringLiteral("This title cannot be started: ") + what + QStringLiteral(" \"") + name +
               QStringLiteral("\" begins with \"-\" or holds a blank or a path separator, so MAME would not read it "
                              "as one software name.");
    };
    // The software name is checked first, so only the first refusal is returned. The requirement
    // is checked only when it is not "N/A".
    if (unsafe(in.software)) return refusal(QStringLiteral("its name in the software list"), in.software);
    if (in.requirement != QLatin1String("N/A") && unsafe(in.requirement))
        return refusal(QStringLiteral("the software it requires"), in.requirement);
    return {};
}

QString PartsMessage(int partCount, const QString& parts)
{
    // With 2 and "flop1;flop2" this gives "This title has 2 parts (flop1;flop2)." followed by a
    // CR.
    return QStringLiteral("This title has ") + QString::number(partCount) + QStringLiteral(" parts (") + parts +
           QStringLiteral(").\rGallivex will load the first part but you must load the remaining parts from the "
                          "Internal UI once the title has started.");
}

QString UnknownDeviceMessage()
{
    return QStringLiteral("Cannot determine device type but the machine may still work.  If it doesn't, tick the "
                          "Command Line Edit checkbox to the right to manually edit the string and try again.");
}

QString CommandLineEditPrompt(bool deviceUnknown, const QString& executable, const QString& machine,
                              const QString& media)
{
    QString prompt;
    if (deviceUnknown) prompt += QStringLiteral("Unable to determine device type.\r\n\r\n");
    prompt += QStringLiteral("Here is the string that will be passed to the command line.\r\n\r\n"
                             "You can edit the portion after the machine name or leave it as is and click OK.  "
                             "Click Cancel to abort starting this machine.\r\n\r\n");
    // A device-less media starts with a blank, so "mame a2600 pitfall" shows two blanks before the
    // title.
    return prompt + executable + QLatin1Char(' ') + machine + QLatin1Char(' ') + media;
}

}  // namespace launch
