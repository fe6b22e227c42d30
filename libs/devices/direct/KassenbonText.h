#pragma once

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

class DirectJob;

// The direct receipt: CPrinter::Kassenbon as plain text lines of the printer model, with the
// captions of OposConfig.ini's sections [Bon], [Bon.TableStart], [Bon.Table], [Bon.TableEnd]
// and [Bon.SteuerInfo], the RKSV section (RksvText) and the TSE block while the library's
// TSE mode is on.
class KassenbonText
{
public:
    static void Write(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
