/*
 * Keeps one text for the whole process, which SetMD5HashText() replaces and
 * Internal::MD5HashText() returns as a copy.
 */
#include "MD5HashText.h"

namespace VyxGoBDExport {

namespace {

QString &hashText()
{
    static QString text = QStringLiteral("Vx7#kQ2m!pR9");
    return text;
}

} // namespace

void SetMD5HashText(const QString &text)
{
    if (!text.isEmpty())
        hashText() = text;
}

namespace Internal {

QString MD5HashText()
{
    return hashText();
}

} // namespace Internal

} // namespace VyxGoBDExport
