#include "PageRestore.h"

#include "tests/drives/EmulatedEngine.h"
#include "tests/restore/DiscLoadingUser.h"
#include "tests/restore/PageFixture.h"

#include "core/DiscfsAccess.h"
#include "restore/RestoreAction.h"

#include <algorithm>

namespace roadtest {

namespace fs = std::filesystem;

namespace {

struct EmulatedEngineHolder {
    drivestest::EmulatedEngine emulated;
};

struct RestorePage : EmulatedEngineHolder, restoretest::PageFixture {
    RestorePage() : PageFixture(&emulated.engine) {
        state.DeviceLetters = QStringLiteral("E:F:");
        state.Devices.dvcType = 1;
        state.Devices.dvcM_Eject = 1;
        discPrompt.onRequest = [this](const drives::LoadDiscRequest& request) {
            user.PromptLoadDisc(request);
        };
    }

    core::ScopedHelperHosts discHosts{[this] {
        core::HelperHosts hosts = core::ScopedHelperHosts::testHosts();
        hosts.discs = std::make_shared<core::DiscfsAccess>(discfs::DriveLetterMap::build(
            {dir.path() / "no-sys", dir.path() / "no-dev"}, emulated.folder / "emu"));
        return hosts;
    }()};
    restoretest::DiscLoadingUser user{state, emulated};
};

} // namespace

RestoreOutcome RestoreWithPage(const BurntSet& set, const fs::path& target) {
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
    r.page.indexReading().pbReadIndex_Click();
    r.page.RestoreTab_Switch(core::kReadyStep);
    r.page.StartRestore();

    RestoreOutcome outcome;
    for (const core::MessageRequest& message : r.prompt.requests())
        outcome.messages << message.text;
    const core::OutputGrid& output = r.grids.output(core::ActionPage::Restore);
    for (int row = 1; row <= output.dataRows(); ++row)
        outcome.notes << output.record(row).labelId + u' ' + output.record(row).note;
    const core::RestoreErrorGrid& errors = r.grids.restoreErrors();
    for (int row = 1; row <= errors.dataRows(); ++row)
        outcome.errors << errors.text(row, 3) + u'|' + errors.text(row, 4);
    const QStringList events = r.eventLog.texts();
    outcome.lastEvents = events.mid(std::max<qsizetype>(0, events.size() - 3));
    return outcome;
}

} // namespace roadtest
