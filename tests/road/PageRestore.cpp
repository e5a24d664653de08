#include "PageRestore.h"

#include "tests/drives/EmulatedEngine.h"
#include "tests/restore/EmulatedRestorePage.h"

#include "restore/RestoreAction.h"

#include <algorithm>

namespace roadtest {

namespace fs = std::filesystem;

namespace {

// Its own emulated E and F, into which the user loads the set's discs.
struct RestorePage : restoretest::EmulatedEngineHolder, restoretest::EmulatedRestorePage {
    RestorePage() : EmulatedRestorePage(emulated) {
        state.recorders.inUse = {u'E', u'F'};
        state.context.editDevices().deviceMode = 1;
        state.context.editDevices().severalEject = 1;
    }
};

} // namespace

RestoreOutcome restoreWithPage(const BurntSet& set, const fs::path& target) {
    fs::create_directories(target);
    std::map<int, std::string> images;
    for (const auto& [disc, image] : set.images)
        images[disc] = image.string();
    RestorePage r;
    r.user.images = &images;

    // The target first, disc 1 into E, Read Index, and Yes to restoring every item.
    r.page.setRestoreTarget(QString::fromStdString(target.string()));
    r.user.load('E', images.at(1));
    r.prompt.answerNext(core::MessageAnswer::Yes);
    r.page.indexReading().readIndexFromDiscs();
    r.page.showRestoreStep(core::kReadyStep);
    r.page.startRestore();

    RestoreOutcome outcome;
    for (const core::MessageRequest& message : r.prompt.requests())
        outcome.messages << message.text;
    outcome.notes = r.outputNotes();
    outcome.errors = r.errorNotes();
    const QStringList events = r.eventLog.texts();
    outcome.lastEvents = events.mid(std::max<qsizetype>(0, events.size() - 3));
    return outcome;
}

} // namespace roadtest
