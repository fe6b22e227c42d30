#pragma once

#include "vyxgobdexport_export.h"

#include <QSet>
#include <QString>

namespace VyxGoBDExport {

// The period folder of one run, written whole or not at all. The files go into a hidden
// temporary folder beside it (".<name>.tmp", a leftover of an interrupted run is replaced);
// commit() carries over what an existing period folder holds besides the files of the new set
// (hard links where possible), then exchanges the two folders in one step and removes the old
// one. Without commit() the temporary folder is removed and an existing period folder stays
// as it was.
class VYXGOBDEXPORT_EXPORT PeriodFolder
{
public:
    // outputFolder ends with "/" (or is empty); name is the period folder's name without "/".
    PeriodFolder(const QString &outputFolder, const QString &name);
    ~PeriodFolder();   // discards an uncommitted temporary folder
    PeriodFolder(const PeriodFolder &) = delete;
    PeriodFolder &operator=(const PeriodFolder &) = delete;

    // Makes the temporary folder on the first call, and the output folder first where it is
    // missing. Throws platform::Error from FileErrorSource: 76 when no output folder is given,
    // and the system's error (75 or 76) with its reason when a folder cannot be made.
    void create();
    bool created() const { return m_created; }
    // The path of a file of the set in the temporary folder; the name joins the set.
    QString filePath(const QString &fileName);

    QString name() const { return m_name; }
    QString path() const { return m_output + m_name; }
    QString temporaryPath() const;

    // Puts the written set into place. False (and nothing changed in the output folder but
    // the temporary folder, which is removed) when that failed; *error says why.
    bool commit(QString *error = nullptr);
    // Removes the temporary folder.
    void discard();

private:
    QString m_output;
    QString m_name;
    QSet<QString> m_files;
    bool m_created = false;
    bool m_committed = false;
};

} // namespace VyxGoBDExport
