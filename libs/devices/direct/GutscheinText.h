#pragma once

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

class DirectJob;

// The direct voucher: CPrinter::Gutschein as plain text lines of the printer model, ending
// with the voucher number as a bar code by the model's bar-code codes.
class GutscheinText
{
public:
    static void Write(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
