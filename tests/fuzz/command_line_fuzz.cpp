// The command-line split on any text (Command Line Edit, "Other Commands"):
// an argument never holds a blank it was not given in quotes, and the line
// rendered from the arguments splits into the same arguments again. And the
// media argument: a title's name from a hash file is refused or reaches MAME
// as exactly one argument.
#include "launch/command_line.h"
#include "launch/media_argument.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

void Split(const QString& text)
{
    const std::vector<launch::CommandArg> args = launch::SplitCommandLine(text);
    QStringList texts;
    for (const launch::CommandArg& a : args) {
        if (!a.quoted && (a.text.contains(u' ') || a.text.contains(u'\t'))) std::abort();
        if (a.text.contains(u'"')) std::abort();
        texts << a.text;
    }
    QStringList rendered;
    for (const QString& t : texts) rendered << launch::RenderArgument(t);
    QStringList again;
    for (const launch::CommandArg& a : launch::SplitCommandLine(rendered.join(u' '))) again << a.text;
    if (again != texts) std::abort();
    // The other commands follow the machine name and nothing is lost or added.
    const QStringList all = launch::OtherArguments(QStringLiteral("/ini"), QStringLiteral("vcs"), {}, text);
    if (all.size() != 3 + texts.size()) std::abort();
}

void Media(const QStringList& fields)
{
    launch::MediaInput in;
    in.briefNames = fields.value(0);
    in.parts = fields.value(1);
    in.software = fields.value(2);
    in.requirement = fields.value(3, QStringLiteral("N/A"));
    in.disk = fields.value(4, QStringLiteral("N/A"));
    if (!launch::UnsafeNameMessage(in).isEmpty()) return;
    launch::MediaChoice choice;
    try {
        choice = launch::ChooseMedia(in);
    } catch (const std::runtime_error&) {
        return;  // a title without a part to look for
    }
    if (choice.arguments.isEmpty() && !in.software.isEmpty()) std::abort();
    if (!in.software.isEmpty() && choice.arguments.last() != in.software.toLower()) std::abort();
    if (choice.arguments.size() > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each line one text, as a seed file holds them.
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) Split(line);
    Media(text.split(u'\t'));
    return 0;
}
