/*
 * Overloads PrintTo in the global namespace, beside the Qt classes, so that GoogleTest finds it by
 * argument lookup and prints their text in quotes.
 */
#pragma once
// Readable Qt texts in GoogleTest failure messages.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << "{";
    for (const QString &s : l) {
        *os << "\n  ";
        PrintTo(s, os);
    }
    *os << " }";
}
