#pragma once

#include <QStringList>

#include <ostream>

// Readable failure messages for lists of strings (TestSupport.h prints a single QString).
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}
