#pragma once

#include <QDate>
#include <QString>

namespace firmatest {

// The tax-audit (GoBD) export of the period from the company of gConnection through its wizard
// (Next, Finish), without the article files, into outputFolder; the period folder it wrote
// (outputFolder + "/GDPdU_<from>_<to>/").
QString GoBDExportDesZeitraums(const QString &outputFolder, const QDate &von, const QDate &bis);

} // namespace firmatest
