#pragma once

#include <QString>

#include <functional>

namespace VyxOposDllExt {

class CPrinter;
class TemplatePrintJob;

namespace Internal {

// One document that CPrinter prints through a template: the word that names it in the
// messages ("Kassenbeleg"), its project kind (2 list, 3 card), its template file as the
// template property holds it, its variable list and its own part of the job.
struct TemplateDocument
{
    QString word;
    int kind = 2;
    QString templatePath;
    std::function<bool()> defineVarList;
    std::function<bool(TemplatePrintJob &)> ownPart;
};

// The frame every template print of CPrinter follows: the template test, the variable list,
// then the job on the printer queue WinPrinter (see TemplatePrintJob). True only when the job
// went out. A missing template, a failed variable list and a failure before the job's end
// are shown; a failed end the engine has shown itself.
bool PrintTemplateDocument(CPrinter &printer, const TemplateDocument &document);

// Whether the template exists as the report engine would find it (in any letter case);
// otherwise shows "Das System konnte die Druckvorlage '<Pfad>' nicht finden.".
bool TemplateFound(const QString &templatePath);

// "Das System konnte die benötigten Variablen für den <word> nicht erstellen."
void ShowVariablesFailure(const QString &word);

} // namespace Internal
} // namespace VyxOposDllExt
