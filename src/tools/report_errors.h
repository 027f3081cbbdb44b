// An error of a report procedure that shows its errors on the report page as
// "Error: <number> <description>": the number says what kind of failure it
// was, with the run-time error numbers the program's messages have always used.
#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

namespace tools {

class ReportError : public std::runtime_error {
public:
    static constexpr int kOutOfMemory = 7;
    static constexpr int kFileNotFound = 53;
    static constexpr int kInputPastEnd = 62;  // a record shorter than its layout
    static constexpr int kPathFileAccess = 75;

    ReportError(int number, const QString& description)
        : std::runtime_error(description.toUtf8().toStdString()), number_(number)
    {
    }
    int number() const { return number_; }
    bool isFileAccess() const { return number_ == kFileNotFound || number_ == kPathFileAccess; }

private:
    int number_;
};

// "<number> <description>" of the exception being handled; a failure that
// is not a ReportError gets the number of its kind (0 when it has none).
inline QString NumberedDescription(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ReportError& e) {
        return QString::number(e.number()) + QLatin1Char(' ') + QString::fromUtf8(e.what());
    } catch (const std::bad_alloc&) {
        return QString::number(ReportError::kOutOfMemory) + QStringLiteral(" Out of memory");
    } catch (const std::exception& e) {
        return QStringLiteral("0 ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("0 Application-defined or object-defined error");
    }
}

}  // namespace tools
