/*
 * Decodes one image file, turning each kind of failure into a numbered Error.
 */
#include "Pictures.h"

#include <Error.h>

#include <QFileInfo>
#include <QImageReader>

namespace platform::ui {

QImage LoadPicture(const QString &path)
{
    const QFileInfo info(path);
    // isFile() also turns away folders.
    if (path.isEmpty() || !info.isFile())
        throw Error(53, QStringLiteral("LoadPicture"), QStringLiteral("Datei nicht gefunden: %1").arg(path));
    QImageReader reader(path);
    // The content decides, not the suffix: a JPEG named .bmp still loads.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw Error(481, QStringLiteral("LoadPicture"),
                    QStringLiteral("Ungültiges Bild: %1 (%2)").arg(path, reader.errorString()));
    }
    return image;
}

} // namespace platform::ui
