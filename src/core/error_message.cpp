/*
 * Builds the error messages and turns an exception pointer into its description;
 * ReportHandlerError joins the two in a critical message box.
 */
#include "core/error_message.h"

#include "core/program.h"

namespace core {

QString ErrorMessage(QStringView procedure, QStringView description, ErrorIn spelling)
{
    QString text = spelling == ErrorIn::Capital ? QStringLiteral("Error In ") : QStringLiteral("Error in ");
    text += procedure;
    text += QStringLiteral(": ");
    text += description;
    return text;
}

QString ErrorMessage(QStringView procedure, QStringView description, int line, QStringView beforeLine,
                     ErrorIn spelling)
{
    QString text = ErrorMessage(procedure, description, spelling);
    text += beforeLine;
    text += QStringLiteral("Line Number: ");
    text += QString::number(line);
    return text;
}

QString ErrorDescription(const std::exception_ptr& error)
{
    // Rethrowing recovers the exception's type; a null pointer, or an exception not derived from
    // std::exception, ends with the fixed description.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("Application-defined or object-defined error");
}

void ReportHandlerError(Program& prog, const char* procedure, const std::exception_ptr& error)
{
    // Reporting must not throw in turn: the handler's caller is Qt.
    try {
        prog.MsgBox(ErrorMessage(QString::fromLatin1(procedure), ErrorDescription(error), 0),
                    platform::Icon::Critical);
    } catch (...) {
    }
}

}  // namespace core
