#pragma once

#include "Template.h"
#include "platform_print_export.h"

#include <QString>

#include <optional>

namespace print {

// A template path as callers give it: "\" read as "/" (values from migrated INI files).
PLATFORM_PRINT_EXPORT QString NormaliseTemplatePath(const QString &path);

// The existing file a template path means: the path itself, or else the one entry of each
// folder level that matches in any letter case ("WarenEingang.lst" finds
// "Wareneingang.lst"). Nothing when there is no such file or the match is not unique.
PLATFORM_PRINT_EXPORT std::optional<QString> ResolveExistingPath(const QString &path);

// The kind a template file name announces by its extension.
PLATFORM_PRINT_EXPORT std::optional<TemplateKind> KindFromExtension(const QString &path);

// The backup companion a save leaves of the previous version: "Liste.lst" -> "Liste.~lst".
PLATFORM_PRINT_EXPORT QString BackupPathFor(const QString &path);

struct LoadedTemplate
{
    std::optional<Template> tpl;   // the template, when it could be read
    QString path;                  // the file found (case-insensitive lookup)
    bool missing = false;          // no such file
    QString error;                 // why it could not be read
};

// Finds and reads a template file.
PLATFORM_PRINT_EXPORT LoadedTemplate LoadTemplateFile(const QString &path);

// Writes a template atomically: the file is replaced only when the new text is complete,
// and the previous version stays beside it as the backup companion. False with error on
// failure; the old file is then untouched.
PLATFORM_PRINT_EXPORT bool SaveTemplateFile(const QString &path, const Template &tpl,
                                            QString *error = nullptr);

// The shipping of default templates: copies every template file (".lst", ".lbl", ".crd")
// under sourceFolder into the same place under targetFolder where no file of that name
// exists there in any letter case. Existing templates are never overwritten. Returns the
// number of files copied.
PLATFORM_PRINT_EXPORT int CopyMissingTemplates(const QString &sourceFolder,
                                               const QString &targetFolder);

} // namespace print
