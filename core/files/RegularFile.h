#pragma once
// Reading a whole local file that anyone could have handed the program (a job file from a
// mail, a play list, a damaged record or settings file): only a regular file is read, since
// opening a FIFO waits for a writer and a device may never end, and only up to the size its
// kind can have, so that memory stays bounded whatever the file holds.

#include <QByteArray>
#include <QString>

namespace core {

enum class FileReadStatus { Read, Missing, NotRegularFile, TooLarge, Unreadable };

struct FileRead {
    FileReadStatus status = FileReadStatus::Missing;
    QByteArray bytes; // the whole file when Read
    QString error;    // why it was not read, e.g. "the file is not a regular file"
};

// Links are followed; what they lead to must be a regular file of at most maxBytes bytes.
FileRead readRegularFile(const QString& path, qint64 maxBytes);

// A reader's error as a sentence of a message: "the file is not a regular file" gives
// "The file is not a regular file.".
QString errorSentence(const QString& error);

} // namespace core
