#pragma once
// Makes a folder the process's working folder for the life of a test and puts the previous
// one back: where a relative path would lead.

#include <QDir>
#include <QString>

#include <stdexcept>

namespace testsupport {

class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const QString& folder) : previous_(QDir::currentPath()) {
        if (!QDir::setCurrent(folder))
            throw std::runtime_error("cannot work in " + folder.toStdString());
    }
    ~ScopedWorkingFolder() { QDir::setCurrent(previous_); }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    QString previous_;
};

} // namespace testsupport
