/*
 * Turns text into dark rectangles measured in modules, using Zint for the linear codes and
 * libqrencode for QR. MakeBarcode trims and checks the content for the chosen symbology, then
 * either passes it to linear or merges the QR matrix into bars itself. Both paths add the quiet
 * zone to the offsets and to the size, so a caller can scale the shape without adding a margin.
 * Failures go through fail, which fills the optional error text and returns nothing.
 */
#include "Barcode.h"

#include <qrencode.h>
#include <zint.h>

#include <memory>

namespace print {

namespace {

// Lets unique_ptr free the Zint symbol on each return path of linear, the failing ones included.
struct ZintDeleter
{
    void operator()(zint_symbol *s) const { ZBarcode_Delete(s); }
};

std::optional<BarcodeShape> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return !text.isEmpty();
}

std::optional<BarcodeShape> linear(int zintSymbology, const QByteArray &data, const QString &human,
                                   QString *error)
{
    std::unique_ptr<zint_symbol, ZintDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return fail(error, QStringLiteral("Der Barcode kann nicht erzeugt werden."));
    symbol->symbology = zintSymbology;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->height = 50;
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still used then.
    if (rc >= ZINT_ERROR || !symbol->vector)
        return fail(error, QString::fromLatin1(symbol->errtxt));

    BarcodeShape shape;
    // The narrowest bar stands for one module. If Zint delivers no rectangles, maxX stays at -1e9,
    // below minX, and the size test after the loop fails.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, module = 1e9;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next) {
        minX = qMin(minX, double(r->x));
        maxX = qMax(maxX, double(r->x + r->width));
        minY = qMin(minY, double(r->y));
        maxY = qMax(maxY, double(r->y + r->height));
        module = qMin(module, double(r->width));
    }
    if (maxX <= minX || maxY <= minY)
        return fail(error, QStringLiteral("Der Barcode kann nicht erzeugt werden."));
    // Scanners need about ten modules clear on each side.
    const double quiet = 10.0 * module;
    // A second pass is needed because the left edge and the module width, which fix the offset,
    // are known only after the first.
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        shape.bars.append(QRectF(r->x - minX + quiet, r->y - minY, r->width, r->height));
    shape.size = QSizeF(maxX - minX + 2 * quiet, maxY - minY);
    shape.humanText = human;
    return shape;
}

} // namespace

int EanCheckDigit(const QString &digits)
{
    int sum = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int d = digits.at(n - 1 - i).digitValue();
        // Weights run from the right, starting with 3, so 7 and 12 digits work alike. 400638133393
        // sums to 89, which gives check digit 1.
        sum += (i % 2 == 0) ? d * 3 : d;
    }
    // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
    return (10 - sum % 10) % 10;
}

std::optional<BarcodeShape> MakeBarcode(Symbology symbology, const QString &content, QString *error)
{
    const QString text = content.trimmed();
    if (text.isEmpty())
        return fail(error, QString());

    switch (symbology) {
    case Symbology::Ean13:
    case Symbology::Ean8: {
        const int payload = symbology == Symbology::Ean13 ? 12 : 7;
        if (!allDigits(text) || (text.size() != payload && text.size() != payload + 1))
            return fail(error, QStringLiteral("'%1' ist kein gültiger EAN-Code.").arg(text));
        const QString digits = text.left(payload);
        const int check = EanCheckDigit(digits);
        if (text.size() == payload + 1 && text.at(payload).digitValue() != check)
            return fail(error, QStringLiteral("Die Prüfziffer von '%1' ist falsch.").arg(text));
        // Zint gets the digits without the check digit, while the human text carries it even if
        // the caller left it out.
        return linear(BARCODE_EANX, digits.toLatin1(), digits + QString::number(check), error);
    }
    case Symbology::Code128: {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() > 0x7e)
                return fail(error, QStringLiteral("'%1' enthält Zeichen, die Code 128 nicht darstellt.").arg(text));
        }
        return linear(BARCODE_CODE128, text.toLatin1(), text, error);
    }
    case Symbology::Qr: {
        const QByteArray utf8 = text.toUtf8();
        std::unique_ptr<QRcode, void (*)(QRcode *)> code(
            QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()),
                              0, QR_ECLEVEL_M),
            QRcode_free);
        if (!code)
            return fail(error, QStringLiteral("Der QR-Code kann nicht erzeugt werden."));
        BarcodeShape shape;
        shape.twoDimensional = true;
        const int w = code->width;
        const int quiet = 4;
        for (int y = 0; y < w; ++y) {
            int runStart = -1;
            // Running one step past the last column closes a run that touches the right edge. Dark
            // modules 0 to 6 become one bar at x 4 with width 7.
            for (int x = 0; x <= w; ++x) {
                // The lowest bit of a libqrencode module is its colour; the other bits describe
                // its role.
                const bool dark = x < w && (code->data[y * w + x] & 1);
                if (dark && runStart < 0)
                    runStart = x;
                if (!dark && runStart >= 0) {
                    shape.bars.append(QRectF(runStart + quiet, y + quiet, x - runStart, 1));
                    runStart = -1;
                }
            }
        }
        shape.size = QSizeF(w + 2 * quiet, w + 2 * quiet);
        return shape;
    }
    }
    return fail(error, QString());
}

} // namespace print
