#pragma once

#include <QString>

// INI values of the start-up go through the program's system object gSystem, as every INI
// access of the program does. Values come back trimmed.
namespace mdlDezuzorurodu50 {

QString ReadProfile(const QString &section, const QString &key, const QString &fileName);
void WriteProfile(const QString &section, const QString &key, const QString &value, const QString &fileName);

// gSystem's special folder of that number, and the computer name (the station's name).
QString SpecialFolder(int folderId);
QString ComputerName();

} // namespace mdlDezuzorurodu50
