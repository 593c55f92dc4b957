#pragma once

#include <QCoreApplication>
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

    // What went wrong in words, then the engine's own text and the number for whoever helps:
    // "The album could not be read or written: Disk or file error on ... (error 3043)".
    QString userMessage() const;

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

inline QString EngineError::userMessage() const
{
    using namespace EngineErrorNumber;
    QString words;
    switch (number_) {
    case DiskError:
        words = QCoreApplication::translate("EngineError", "The album could not be read or written (the disk may be full, missing or read-only)");
        break;
    case FileInUse:
        words = QCoreApplication::translate("EngineError", "The album is in use by another program");
        break;
    case UnrecognizedFormat:
        words = QCoreApplication::translate("EngineError", "The album file is damaged or is not an album");
        break;
    case FileNotFound:
        words = QCoreApplication::translate("EngineError", "The album file was not found");
        break;
    case WrongPassword:
        words = QCoreApplication::translate("EngineError", "The password is not right");
        break;
    case Duplicate:
        words = QCoreApplication::translate("EngineError", "This change would make two entries alike");
        break;
    case NoCurrentRecord:
    case ItemNotFound:
        words = QCoreApplication::translate("EngineError", "Something the album needs is no longer there");
        break;
    default:
        words = QCoreApplication::translate("EngineError", "The album engine failed");
        break;
    }
    return QStringLiteral("%1: %2 (error %3)").arg(words, description_).arg(number_);
}
