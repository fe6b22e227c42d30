/*
 * Decodes code page 850 bytes and checks for files, keeping no state between calls.
 */
#include "mdlType.h"

#include <Cp850.h>

#include <QFileInfo>

namespace VyxBNN::mdlType {

QString OemToAnsi(QByteArrayView text)
{
    return Cp850::Decode(text.toByteArray());
}

bool FileExists(const QString &path)
{
    const QFileInfo info(path);
    // A directory also exists, so isFile() is what turns it down.
    return info.exists() && info.isFile();
}

} // namespace VyxBNN::mdlType
