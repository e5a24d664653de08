#pragma once
// Type names of files as the desktop knows them (the shared MIME database). A name
// whose type is only application/octet-stream counts as having no registered type.

#include <QString>

namespace core {

inline const QString kFileWord = QStringLiteral("File");
inline const QString kFolderTypeName = QStringLiteral("File Folder");

// The type name of the file or folder at a native path; "" when nothing is there.
QString getFileTypeName(const QString& path);

// The type name a file of this name would have, whether it exists or not: the
// registered type's description, else getExtensionDescription of its extension and "File".
QString typeNameForFileName(const QString& name);

// An empty extension gives word. Otherwise the description of the type registered for
// the extension ("MP3 audio"), else the extension without its dot in upper case, a
// blank and word ("ZZQQ File").
QString getExtensionDescription(const QString& extension, const QString& word);

} // namespace core
