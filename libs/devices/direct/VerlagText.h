#pragma once

namespace VyxOposDllExt {

class CPrinter;

namespace Internal {

class DirectJob;

// The publisher mode's direct texts, with fixed captions: the receipt with the publisher
// lines of CPrinter::Kassenbon and their order data, and the closing of
// CPrinter::VerlagKassenAbschluss with its business lines.
class VerlagText
{
public:
    static void WriteKassenBon(DirectJob &job, CPrinter &printer);
    static void WriteKassenAbschluss(DirectJob &job, CPrinter &printer);
};

} // namespace Internal
} // namespace VyxOposDllExt
