#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Records of both article-file formats as a supplier writes them, byte for byte.
namespace articlefilestest {

// A Busch Data record of 128 bytes: the given bytes placed at 1-based positions, blanks around.
struct At
{
    int position;
    QByteArray bytes;
};
QByteArray buschRecord(const QList<At> &fields, int length = 128);
// A typical Busch Data record: order number, name (with the CP850 byte of "ü"), EAN, group,
// packing quantity, VAT code, purchase and sale price in cents.
QByteArray buschArticle(const QByteArray &ean = "4006381333931", const QByteArray &vat = "1",
                        const QByteArray &ek = "0000499", const QByteArray &vk = "0000500");

// A BNN record of `count` fields (";"-joined), all empty except the given ones (1-based).
struct Field
{
    int number;
    QByteArray bytes;
};
QByteArray bnnRecord(const QList<Field> &fields, int count = 70);
// A typical BNN record: EAN, article number, name and long text (with CP850 umlauts), group,
// quantities, unit, VAT code and prices.
QByteArray bnnArticle(const QByteArray &ean = "4012345000016", const QByteArray &vat = "1",
                      const QByteArray &vk = "2,99", const QByteArray &ek = "1,50");

} // namespace articlefilestest
