/*
 * Builds single lines of both article-file formats in memory, so that tests can vary one field and
 * leave the rest valid. The two article functions fill in typical values and pass them to the
 * general record builders.
 */
#include "RecordFixtures.h"

namespace articlefilestest {

QByteArray buschRecord(const QList<At> &fields, int length)
{
    // A field overwrites as many blanks as it has bytes, so later positions do not shift: a
    // 13-byte EAN at 48 fills 48 to 60. The final cut drops what runs past the end.
    QByteArray record(length, ' ');
    for (const At &f : fields)
        record.replace(f.position - 1, f.bytes.size(), f.bytes);
    return record.left(length);
}

QByteArray buschArticle(const QByteArray &ean, const QByteArray &vat, const QByteArray &ek, const QByteArray &vk)
{
    return buschRecord({{1, "1234567"},
                        {8, "  A-4711   "},
                        {19, " Gl\x81hbirne 12V"},
                        {48, ean},
                        {62, "28"},
                        {64, "0012"},
                        {69, vat},
                        {70, ek},
                        {77, vk}});
}

QByteArray bnnRecord(const QList<Field> &fields, int count)
{
    QList<QByteArray> parts(count);
    // Numbers must lie between 1 and count. A number given twice keeps the later value, so callers
    // can append overrides to a list of defaults.
    for (const Field &f : fields)
        parts[f.number - 1] = f.bytes;
    return parts.join(';');
}

QByteArray bnnArticle(const QByteArray &ean, const QByteArray &vat, const QByteArray &vk, const QByteArray &ek)
{
    return bnnRecord({{1, "A100"},
                      {5, ean},
                      {7, "M\x81sli Kn\x84uter"},
                      {8, "Bio, 500 g"},
                      {17, "0605"},
                      {23, "6"},
                      {24, "St"},
                      {25, "1"},
                      {34, vat},
                      {36, vk},
                      {38, ek}});
}

} // namespace articlefilestest
