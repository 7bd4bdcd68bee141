#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << QByteArray(bytes.left(300)).toPercentEncoding(" !#$&'()*+,-./:;<=>?@[]^_`{|}~").toStdString()
        << (bytes.size() > 300 ? "...\"" : "\"");
}
