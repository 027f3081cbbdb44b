/*
 * Checks how error texts are worded, and how a failure inside an event handler becomes a critical
 * message while the program keeps running. ErrorMessage builds its text from a procedure name, a
 * description, an optional line number, an optional string placed before the line-number part, and
 * a style. RunHandler and Handler wrap callables so that any exception is caught, reported through
 * the fake prompter and swallowed.
 */
#include "core/error_message.h"

#include "program_env.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(ErrorMessage, TheProceduresOwnWording)
{
    using core::ErrorIn;
    using core::ErrorMessage;
    // With a line number and no separator given, "\r" joins the description to "Line Number: 30",
    // and the default style writes "In" with a capital letter.
    EXPECT_EQ(ErrorMessage(u"Sub Main", u"File not found", 30), "Error In Sub Main: File not found\rLine Number: 30");
    // Without a line number, no "Line Number" part is added at all.
    EXPECT_EQ(ErrorMessage(u"BuildIni", u"Disk full"), "Error In BuildIni: Disk full");
    // ErrorIn::Small writes "in" in lower case, and it can be passed without a line number.
    EXPECT_EQ(ErrorMessage(u"News", u"Type mismatch", ErrorIn::Small), "Error in News: Type mismatch");
    EXPECT_EQ(ErrorMessage(u"Options", u"Bad value", 40, u"\n", ErrorIn::Small),
              "Error in Options: Bad value\nLine Number: 40");
    EXPECT_EQ(ErrorMessage(u"PlayArcade", u"x", 120, u"\r\r", ErrorIn::Small),
              "Error in PlayArcade: x\r\rLine Number: 120");
    // The extra string is inserted as it stands, so it can carry further lines, such as a ROM
    // name, before the final line number.
    EXPECT_EQ(ErrorMessage(u"LoadListsArcade", u"Input past end of file", 70, u"\rROM: pacman\r\r"),
              "Error In LoadListsArcade: Input past end of file\rROM: pacman\r\rLine Number: 70");
}

TEST(ErrorMessage, AnErrorLeavingAHandlerIsReportedAndTheProgramGoesOn)
{
    ProgramEnv env;
    int after = 0;
    // The what() text of a thrown std::exception becomes the description, and the line number is
    // 0.
    core::RunHandler(env.prog, "chkMESSRunNoSoftware_Click",
                     [] { throw std::runtime_error("Object variable or With block variable not set"); });
    ++after;
    // A thrown value that is not an exception has no text, so the generic application-defined
    // wording is used instead.
    core::RunHandler(env.prog, "tmrMESSSoftware_Timer", [] { throw 42; });
    ++after;
    // The last argument is the value to return when the handler throws, so false comes back here
    // and a message is recorded.
    EXPECT_FALSE(core::RunHandler(env.prog, "Form_QueryUnload", []() -> bool { throw std::logic_error("x"); }, false));
    // A handler that returns normally passes its result through and reports nothing, so only three
    // messages are expected below.
    EXPECT_TRUE(core::RunHandler(env.prog, "Form_QueryUnload", [] { return true; }, false));
    EXPECT_EQ(after, 2);

    const auto& m = env.fakes.prompter.messages;
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text,
              "Error In chkMESSRunNoSoftware_Click: Object variable or With block variable not set\rLine Number: 0");
    EXPECT_EQ(m[0].icon, platform::Icon::Critical);
    EXPECT_EQ(m[0].title, "Gallivex");
    EXPECT_EQ(m[1].text, "Error In tmrMESSSoftware_Timer: Application-defined or object-defined error\rLine Number: 0");
    EXPECT_EQ(m[2].text, "Error In Form_QueryUnload: x\rLine Number: 0");
    // Reporting a handler failure does not end the program.
    EXPECT_FALSE(env.prog.ended());
}

TEST(ErrorMessage, AWrappedHandlerTakesTheSignalsArguments)
{
    ProgramEnv env;
    int sum = 0;
    auto h = core::Handler(env.prog, "lvAll_ColumnClick", [&](int column, const QString& text) {
        if (column < 0) throw std::out_of_range("Invalid procedure call or argument");
        sum += column + int(text.size());
    });
    h(3, QStringLiteral("ab"));
    h(-1, QString());
    EXPECT_EQ(sum, 5);
    // A handler that takes nothing ignores what the signal carries (a box's new state).
    auto toggled = core::Handler(env.prog, "chkAutoRun_Click", [&] { ++sum; });
    toggled(true);
    EXPECT_EQ(sum, 6);
    ASSERT_EQ(env.fakes.prompter.messages.size(), 1u);
    EXPECT_EQ(env.fakes.prompter.messages[0].text,
              "Error In lvAll_ColumnClick: Invalid procedure call or argument\rLine Number: 0");
}

}  // namespace
