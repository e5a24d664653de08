/*
 * Plays the chime through a QSoundEffect made at the first play; a missing file gives the desktop
 * beep instead.
 */
#include "core/ui/QtCompletionSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace core {

QtCompletionSound::QtCompletionSound(QString soundFile) : soundFile_(std::move(soundFile)) {}

QtCompletionSound::~QtCompletionSound() = default;

QString QtCompletionSound::chimeFile(const QString& resourceFolder) {
    return resourceFolder + QStringLiteral("/sounds/chimes.wav");
}

void QtCompletionSound::play() {
    // The file is checked on every play, so it may appear or vanish between calls.
    if (!QFileInfo(soundFile_).isFile()) {
        QApplication::beep();
        return;
    }
    if (!effect_) {
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(soundFile_));
    }
    effect_->play();
}

} // namespace core
