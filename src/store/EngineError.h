#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the album engine: a number that callers test and the engine's own text.
class EngineError : public std::runtime_error {
public:
    EngineError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }

    int Number() const { return number_; }
    const QString &Description() const { return description_; }

    // "Error <number> : <description>", the form in which unexpected errors reach the user.
    QString userMessage() const { return QStringLiteral("Error %1 : %2").arg(number_).arg(description_); }

private:
    int number_;
    QString description_;
};

namespace EngineErrorNumber {
constexpr int ObjectInvalid = 3420;
constexpr int UpdateWithoutEdit = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int Duplicate = 3022;
constexpr int FileNotFound = 3024;
constexpr int WrongPassword = 3031;
constexpr int FileInUse = 3045;
constexpr int SyntaxError = 3077;
constexpr int UnknownField = 3070;
constexpr int ItemNotFound = 3265;
constexpr int UnrecognizedFormat = 3343;
constexpr int UnsafeSchema = 3033;
constexpr int TooComplex = 3360;
constexpr int DiskError = 3043;
constexpr int Unexpected = 3000;
} // namespace EngineErrorNumber
