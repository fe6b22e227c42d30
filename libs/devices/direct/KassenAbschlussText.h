#pragma once

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

class DirectJob;

// The direct closing report (X or Z): CPrinter::KassenAbschluss as plain text lines of the
// printer model, with the captions of OposConfig.ini's [ZBon...] sections.
class KassenAbschlussText
{
public:
    static void Write(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
