#pragma once
// How GoogleTest prints a QString in a failed expectation.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
