#pragma once

#include <Variant.h>

#include <QString>

#include <optional>

namespace platform::ui::Internal {

// One search criterion of the grid's Find: "Field op Value", op one of = <> < > <= >= LIKE,
// the value a number or a '...' literal with '' for a quote.
struct FindCriteria
{
    enum Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Like };

    QString field;
    Op op = Equal;
    QString text;                 // the literal as written, quotes removed
    bool quoted = false;
    std::optional<double> number; // the literal read as a number, when it is one
};

// nullopt when the text is no criterion.
std::optional<FindCriteria> ParseFindCriteria(const QString &criteria);

// Text compares without regard to case; a number literal, quoted or not, compares numerically
// with a number, and with text that reads as a number; LIKE takes % and _ (and * and ?).
// Null matches nothing.
bool Matches(const FindCriteria &criteria, const ado::Variant &value);

// Case-insensitive German order of two texts.
int CompareText(const QString &a, const QString &b);

} // namespace platform::ui::Internal
