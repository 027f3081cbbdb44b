// The one way a procedure reports an error it has trapped, and the guard that
// keeps an error from leaving an event handler.
//
// Messages read "Error In <procedure>: <description>", then a CR and
// "Line Number: <n>" where the procedure numbers its steps. A few procedures
// write "Error in" and a few put other text before the line number; the
// arguments say so, so each message keeps its exact wording.
#pragma once

#include <QString>
#include <QStringView>

#include <exception>
#include <type_traits>
#include <utility>

namespace core {

class Program;

enum class ErrorIn { Capital, Small };  // "Error In" or "Error in"

// "Error In <procedure>: <description>".
QString ErrorMessage(QStringView procedure, QStringView description, ErrorIn spelling = ErrorIn::Capital);
// The same, then `beforeLine` and "Line Number: <line>".
QString ErrorMessage(QStringView procedure, QStringView description, int line, QStringView beforeLine = u"\r",
                     ErrorIn spelling = ErrorIn::Capital);

// The description of the exception being handled (inside a catch block).
QString ErrorDescription(const std::exception_ptr& error);

// Shows what an event handler let out, as the error path of a procedure that
// numbers no steps: "Error In <procedure>: <description>", CR, "Line Number: 0",
// critical icon, title "Gallivex".
void ReportHandlerError(Program& prog, const char* procedure, const std::exception_ptr& error);

// Runs an event handler so that no exception leaves it: an error is reported
// (ReportHandlerError) and the program goes on. A handler with a result gives
// `fallback` after an error.
template <class F>
void RunHandler(Program& prog, const char* procedure, F&& handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        ReportHandlerError(prog, procedure, std::current_exception());
    }
}

template <class R, class F>
R RunHandler(Program& prog, const char* procedure, F&& handler, R fallback) noexcept
{
    try {
        return std::forward<F>(handler)();
    } catch (...) {
        ReportHandlerError(prog, procedure, std::current_exception());
        return fallback;
    }
}

// Calls a handler with the signal's arguments when it takes them, else without.
template <class F, class... Args>
void CallHandler(const F& handler, Args&&... args)
{
    if constexpr (std::is_invocable_v<const F&, Args...>)
        handler(std::forward<Args>(args)...);
    else
        handler();
}

// The handler wrapped for a signal connection or a hook. A handler that takes
// the signal's arguments gets them; one that takes none is called without.
template <class F>
auto Handler(Program& prog, const char* procedure, F handler)
{
    return [&prog, procedure, handler = std::move(handler)](auto&&... args) {
        RunHandler(prog, procedure, [&] { CallHandler(handler, std::forward<decltype(args)>(args)...); });
    };
}

}  // namespace core
