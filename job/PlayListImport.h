#pragma once
// "Import M3U file list...": every existing file a play list names becomes an item,
// named after its file name; a name that an item already has (exactly, with case) is
// asked about and left out. The import stops when the job holds its 10,000 items.

#include "job/JobServices.h"

#include <QStringList>

namespace job {

class BackupJob;

class PlayListImport {
public:
    PlayListImport(const JobServices& services, BackupJob& job);

    void importM3UList();

private:
    QString choosePlayList();
    // Adds the entries the lines name; how many were added (Cancel at a duplicate stops).
    int addEntries(const QStringList& lines, const QString& folder);

    JobServices services_;
    BackupJob& job_;
};

} // namespace job
