#pragma once
// The completion chime of the windows: the chime file shipped with the program, or the
// desktop's bell when that file is missing.

#include "core/system/CompletionSound.h"

#include <QString>

#include <memory>

class QSoundEffect;

namespace core {

class QtCompletionSound final : public CompletionSound {
public:
    // soundFile: chimeFile(ResourceFolder).
    explicit QtCompletionSound(QString soundFile);
    ~QtCompletionSound() override;

    void play() override;

    // Where the program's resources keep the chime.
    static QString chimeFile(const QString& resourceFolder);

private:
    QString soundFile_;
    std::unique_ptr<QSoundEffect> effect_; // made at the first play
};

} // namespace core
