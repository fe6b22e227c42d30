#pragma once

#include "vyxregeln_export.h"

#include <Variant.h>

namespace ado { class Field; }

// The null-safe read of a column that the program and the add-in libraries share.
namespace VyxRegeln {

// The field's value unchanged, or for Null the neutral value of its type: the whole number 0
// for the numeric and Boolean types, "" for every other type (text, dates, bytes, GUIDs). A
// value that cannot be read (the row was deleted) counts as Null; without a field (nullptr)
// the result is 0. Never throws.
VYXREGELN_EXPORT ado::Variant GetFieldValue(const ado::Field &field);
VYXREGELN_EXPORT ado::Variant GetFieldValue(const ado::Field *field);

} // namespace VyxRegeln
