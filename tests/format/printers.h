#pragma once
// Readable gtest output for the Qt and decimal types of these tests.

#include "format/decimal.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace sicom {
inline void PrintTo(const Decimal& d, std::ostream* os)
{
    *os << d.toString().toStdString();
}
} // namespace sicom
