// The estimate command over a scripted planner, its summary line, the disc labels and the
// rows of the disc analysis.

#include "JobTestFixture.h"

#include "core/settings/IniValues.h"
#include "core/texts/DateTexts.h"
#include "job/DiscAnalysis.h"
#include "job/DiscLabel.h"
#include "job/EstimateController.h"
#include "job/JobModule.h"
#include "tests/job/DecoyedRows.h"
#include "tests/support/ScopedWorkingFolder.h"

#include <deque>

namespace job {
namespace {

// Bytes in a binary gigabyte; for example, 6 * kGiB / 2 is 3,221,225,472 bytes, which the summary
// shows as 3.0 GB.
constexpr std::int64_t kGiB = 1'073'741'824;

// One scripted planner run. With limit set, stop picks DiscLimit over RowLimit; without it, stop
// picks Stopped over Complete. Brace lists such as {total, discs} leave both flags false, which
// makes a finished run.
struct PlannedResult {
    std::int64_t total = 0;
    int discs = 0;
    bool stop = false;
    bool limit = false;
};

// Counts how often the disc analysis is asked to open, and notes whether the gate had a modal
// dialog open at that moment, so tests can compare it with the gate's state afterwards.
class CountingAnalysis final : public DiscAnalysisOpener {
public:
    explicit CountingAnalysis(const core::UiGate& gate) : gate_(gate) {}
    void openDiscAnalysis() override {
        ++opened;
        modal = gate_.modalDialogOpen;
    }
    int opened = 0;
    bool modal = false;

private:
    // Held by reference, so the gate must outlive this object.
    const core::UiGate& gate_;
};

class EstimateTest : public JobTest {
public:
    // Every job starts with the folder row "Data". The refusal tests strip rows from index 1
    // onward, so this row stays while their own rows are replaced.
    EstimateTest() {
        module.contents.appendCreatedItem(ItemKind::Folder, QStringLiteral("Data"), path("data"));
        // The add-data window in estimate mode: the planner leaves the next scripted result.
        adding.whileOpen = [this] {
            EXPECT_EQ(adding.opened.back(), QStringLiteral("plan an estimate (modal)"));
            EXPECT_TRUE(gate.modalDialogOpen);
            plannedTypes.push_back(module.job.options().discType);
            // ASSERT inside the lambda returns only from the lambda, so a run beyond the script
            // fails the test without stopping estimateJob.
            ASSERT_FALSE(results.empty());
            // Results are taken in order, one per planning run, so a re-estimate after a changed
            // disc type reads the next entry.
            const PlannedResult result = results.front();
            results.pop_front();
            module.plan.totalBytes = result.total;
            module.plan.discCount = result.discs;
            // A fixed file count, which appears as "10 files" in the summary line.
            module.plan.totalFileCount = 10;
            if (result.limit)
                adding.planOutcome = result.stop ? PlanOutcome::DiscLimit : PlanOutcome::RowLimit;
            else
                adding.planOutcome = result.stop ? PlanOutcome::Stopped : PlanOutcome::Complete;
        };
    }

    // Clears the recorder log after the type change, so later checks see only the calls the
    // estimate itself makes.
    void setDiscType(DiscType type) {
        module.editor.setDiscType(type);
        drives.calls.clear();
    }

    // Estimate Disc Required pressed on a job it refuses: the one message `text`, and the
    // planner never ran.
    void expectEstimateRefused(const QString& text) {
        // Shown beforehand, so the check below proves that the refusal hides the indicator.
        module.job.showEstimateIndicator(true);
        // A fresh prompt, so only this estimate's messages are counted.
        prompt = core::ScriptedMessagePrompt();
        estimate.estimateJob();
        ASSERT_EQ(prompt.requests().size(), 1u);
        EXPECT_EQ(prompt.requests()[0].text, text);
        EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Estimate Disc Required"));
        EXPECT_EQ(prompt.requests()[0].icon, core::MessageIcon::Critical);
        EXPECT_TRUE(adding.opened.isEmpty()) << "the planner never ran";
        EXPECT_FALSE(module.job.estimateIndicatorShown());
        EXPECT_EQ(analysis.opened, 0);
    }

    // Members are built in declaration order: module and analysis must exist before estimate,
    // which is given both.
    JobModule module{services};
    CountingAnalysis analysis{gate};
    EstimateController estimate{module, analysis};
    std::deque<PlannedResult> results;
    std::vector<DiscType> plannedTypes;
};

// A DVD estimate of at most 730,000,000 bytes offers CD 700MB, and answering Yes plans a second
// time on CD.
TEST_F(EstimateTest, ASmallTotalOnADvdTypeOffersACdAndEstimatesAgain) {
    struct Case {
        DiscType type;
        std::int64_t total;
        bool offered;
    };
    // 730,000,000 bytes gets the offer and one byte more does not; an empty total gets none. Both
    // DVD types are offered the same CD.
    const Case cases[] = {
        {DiscType::Dvd47, 730'000'000, true},  {DiscType::DvdPlusRDl, 730'000'000, true},
        {DiscType::Dvd47, 730'000'001, false}, {DiscType::Dvd47, 0, false},
        {DiscType::Cd700, 730'000'000, false}, // already the smallest type
    };
    for (const Case& c : cases) {
        setDiscType(c.type);
        plannedTypes.clear();
        prompt = core::ScriptedMessagePrompt();
        prompt.answerNext(core::MessageAnswer::Yes);
        analysis.opened = 0;
        // The second result is read only by the re-estimate that follows a Yes, so cases without
        // an offer leave it unused.
        results = {{c.total, 1}, {c.total, 2}};
        estimate.estimateJob();
        // Labels each failure with the enum's number and the total.
        const std::string what =
            std::to_string(static_cast<int>(c.type)) + " " + std::to_string(c.total);
        EXPECT_EQ(prompt.requests().size(), c.offered ? 1u : 0u) << what;
        if (c.offered) {
            EXPECT_EQ(prompt.requests()[0].text,
                      QStringLiteral("According to the estimated backup data size, you can "
                                     "select a lower capacity disc type.\nDo you want to change "
                                     "the disc type to 'CD 700MB'?"));
            EXPECT_EQ(prompt.requests()[0].title, QStringLiteral("Change Disc Type"));
            EXPECT_EQ(prompt.requests()[0].buttons, core::MessageButtons::YesNo);
            EXPECT_EQ(plannedTypes, (std::vector<DiscType>{c.type, DiscType::Cd700})) << what;
        } else {
            EXPECT_EQ(plannedTypes.size(), 1u) << what;
        }
        // The analysis opens once, after the last planning run, whether or not the type changed.
        EXPECT_EQ(analysis.opened, 1) << what;
        EXPECT_TRUE(analysis.modal);
        EXPECT_TRUE(module.job.estimateIndicatorShown()) << what;
        // The gate was set while the analysis opened and is clear again once it has closed.
        EXPECT_FALSE(gate.modalDialogOpen);
    }
}

// Six CDs with a DVD recorder: 3 GiB is offered DVD 4.7GB, and the second run, on DVD, gives one
// disc.
TEST_F(EstimateTest, ManyCdsWithADvdRecorderOfferADvdAndEstimateAgain) {
    setDiscType(DiscType::Cd700);
    prompt.answerNext(core::MessageAnswer::Yes);
    results = {{6 * kGiB / 2, 6}, {6 * kGiB / 2, 1}};
    estimate.estimateJob();
    ASSERT_EQ(prompt.requests().size(), 1u);
    EXPECT_EQ(prompt.requests()[0].text,
              QStringLiteral("According to the estimated backup size, you can select a higher "
                             "capacity disc type.\nDo you want to change the disc type to 'DVD "
                             "4.7GB' and estimate required disc again?"));
    EXPECT_EQ(plannedTypes, (std::vector<DiscType>{DiscType::Cd700, DiscType::Dvd47}));
    // Answering Yes changes the job's own disc type, not only the type planned.
    EXPECT_EQ(module.job.options().discType, DiscType::Dvd47);
    // The recorders were checked once for a DVD, silently.
    ASSERT_EQ(drives.calls.size(), 1u);
    EXPECT_EQ(drives.calls[0].discType, 1);
    EXPECT_EQ(drives.loudChecks(), 0);
    EXPECT_EQ(analysis.opened, 1);
    // 3 GiB shows as 3.0 GB, and the ten files are the count the scripted planner sets.
    EXPECT_EQ(module.job.estimateSummary(),
              QStringLiteral("DVD 4.7GB x 1  (Total:  3.0 GB, 10 files)"));
}

// Five CDs make no offer and no recorder check. Six CDs check the recorders once, and without a
// DVD recorder they still make no offer.
TEST_F(EstimateTest, NoDvdOfferForFiveCdsOrWithoutADvdRecorder) {
    setDiscType(DiscType::Cd700);
    results = {{3 * kGiB, 5}};
    estimate.estimateJob();
    // At five discs the recorders are not even asked.
    EXPECT_TRUE(drives.calls.empty());
    drives.canWriteDvd = false;
    results = {{4 * kGiB, 6}};
    estimate.estimateJob();
    // Six discs ask the recorders once; the answer, no DVD writer, leaves the type as it was.
    EXPECT_EQ(drives.calls.size(), 1u);
    EXPECT_TRUE(prompt.requests().empty());
    EXPECT_EQ(plannedTypes.size(), 2u);
    EXPECT_EQ(analysis.opened, 2);
}

// The run on DVD gives one disc and offers CD; the run on CD gives six and offers DVD. The third
// run, on DVD, gives one disc again, but the CD offer is not repeated, so planning ends after
// three runs and two prompts.
TEST_F(EstimateTest, EachOfferComesOnceSoTheTwoCannotAlternate) {
    setDiscType(DiscType::Dvd47);
    for (int i = 0; i < 2; ++i)
        prompt.answerNext(core::MessageAnswer::Yes);
    // Many small files: on CDs the per-row cost makes them 6 discs under the CD bound.
    results = {{700'000'000, 1}, {700'000'000, 6}, {700'000'000, 1}};
    estimate.estimateJob();
    EXPECT_EQ(plannedTypes,
              (std::vector<DiscType>{DiscType::Dvd47, DiscType::Cd700, DiscType::Dvd47}));
    EXPECT_EQ(prompt.requests().size(), 2u);
    // The analysis opens once, for the final run.
    EXPECT_EQ(analysis.opened, 1);
}

// A stopped run and a row-limited run both hide the indicator, open no analysis and ask nothing.
TEST_F(EstimateTest, AStoppedOrLimitedEstimateShowsNothing) {
    for (const PlannedResult result :
         {PlannedResult{kGiB, 1, true, false}, PlannedResult{kGiB, 1, false, true}}) {
        // Set first, so the test sees each outcome clear it.
        module.job.showEstimateIndicator(true);
        results = {result};
        estimate.estimateJob();
        EXPECT_FALSE(module.job.estimateIndicatorShown());
        EXPECT_EQ(analysis.opened, 0);
    }
    EXPECT_TRUE(prompt.requests().empty());
}

TEST_F(EstimateTest, TheAnalysisOpensOnlyWhileItsSettingSaysSo) {
    // EstimateInfo 0 under Backup in the settings file turns off opening the analysis after an
    // estimate.
    ASSERT_TRUE(core::writeIniValue(QStringLiteral("Backup"), QStringLiteral("EstimateInfo"),
                                    QStringLiteral("0"), context.settingsFile()));
    results = {{kGiB, 1}};
    estimate.estimateJob();
    EXPECT_EQ(analysis.opened, 0);
    // The indicator still shows: the setting governs only the analysis.
    EXPECT_TRUE(module.job.estimateIndicatorShown());
    // The page's button still opens it, as a modal dialog.
    estimate.showEstimateInfo();
    EXPECT_EQ(analysis.opened, 1);
    EXPECT_TRUE(analysis.modal);
    EXPECT_FALSE(gate.modalDialogOpen);
}

// A job holding items on discs is not estimated: the message names them (the first ten, and
// how many more) and says what to add instead; the planner does not run, nothing is shown.
TEST_F(EstimateTest, ItemsOnDiscsAreRefusedBeforeThePlannerRuns) {
    // Drive E holds a disc with one file at its root, the place the first item names.
    discs.insertDisc(u'E', {QStringLiteral("Backup #1"), QStringLiteral("CDFS")});
    discs.addEntry(u'E', QStringLiteral("\\x.txt"), {false, 5});
    struct Case {
        int items;
        QString text;
    };
    QStringList others; // on drive F, which holds no disc: refused all the same
    for (int i = 1; i <= 11; ++i)
        others << QStringLiteral("F:\\f%1.txt").arg(i);
    // One item gets the singular text. Twelve items list the first ten (E:\x.txt, then f1 to f9)
    // and "... and 2 more" for f10 and f11.
    const Case cases[] = {
        {1, QStringLiteral("This item is on a disc in a drive, which a backup cannot read from:\n"
                           "E:\\x.txt\n"
                           "Add the folder where the system mounts the disc instead.")},
        {12, QStringLiteral("These items are on discs in drives, which a backup cannot read "
                            "from:\nE:\\x.txt\n") +
                 others.mid(0, 9).join(u'\n') +
                 QStringLiteral("\n... and 2 more\n"
                                "Add the folders where the system mounts the discs instead.")},
    };
    for (const Case& c : cases) {
        // Keeps the "Data" row from the constructor and drops the previous case's rows.
        while (module.job.contents().count() > 1)
            module.job.contents().remove(1);
        module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("x.txt"),
                                          QStringLiteral("E:\\x.txt"));
        // Adds items - 1 rows from drive F, so twelve items are x.txt plus f1 to f11.
        for (int i = 1; i < c.items; ++i)
            module.contents.appendCreatedItem(ItemKind::File, QStringLiteral("f%1.txt").arg(i),
                                              others[i - 1]);
        SCOPED_TRACE(c.items);
        expectEstimateRefused(c.text);
        // One more than items, for the "Data" row.
        EXPECT_EQ(module.job.contents().count(), c.items + 1) << "the items stay in the job";
    }
}

// A job holding a row whose source is no full path of this machine, or "E:/x.txt", a place on a
// disc, is not estimated, whatever the working folder holds under that name: the message names
// the row's text in quotes (the first ten, and how many more) and says what to add instead. A
// job holding both kinds is told of both.
TEST_F(EstimateTest, ItemsWithoutAFullPathAreRefusedBeforeThePlannerRuns) {
    const QString cwd = path(QStringLiteral("cwd"));
    QDir().mkpath(cwd);
    // Decoys sit in the folder that becomes the working folder, so a relative name could match
    // them there; the refusal must not depend on them.
    jobtest::makeDecoys(cwd);
    const testsupport::ScopedWorkingFolder working(cwd);
    // The text for a single row without a full path: its source in quotes, then what to add
    // instead.
    const auto withoutPlace = [](const QString& text) {
        return QStringLiteral("The source path of this item is not a full path of this machine, "
                              "so a backup cannot tell which file or folder it names:\n\"") +
               text +
               QStringLiteral("\"\nAdd the item by its full path instead, beginning with \"/\".");
    };
    struct Case {
        std::vector<jobtest::DecoyedRow> rows;
        QString text;
    };
    std::vector<Case> cases;
    // One case per decoyed row. A row on a disc gets the disc text with its source unquoted; any
    // other row gets the quoted full-path text.
    for (const jobtest::DecoyedRow& row : jobtest::decoyedRows())
        cases.push_back(
            {{row},
             row.onDisc ? QStringLiteral("This item is on a disc in a drive, which a backup "
                                         "cannot read from:\n") +
                              row.source +
                              QStringLiteral("\nAdd the folder where the system mounts the disc "
                                             "instead.")
                        : withoutPlace(row.source)});
    // Twelve relative names and one disc place. The disc part comes first, then a blank line, then
    // the first ten quoted names and "... and 2 more" for f11 and f12.
    Case many;
    QStringList named;
    for (int i = 1; i <= 12; ++i) {
        const QString text = QStringLiteral("f%1.txt").arg(i);
        many.rows.push_back({ItemKind::File, text, text, text, false});
        named << u'"' + text + u'"';
    }
    many.rows.push_back(
        {ItemKind::File, QStringLiteral("x.txt"), QStringLiteral("E:/x.txt"), QString(), true});
    many.text = QStringLiteral("This item is on a disc in a drive, which a backup cannot read "
                               "from:\nE:/x.txt\n"
                               "Add the folder where the system mounts the disc instead.\n\n"
                               "The source paths of these items are not full paths of this "
                               "machine, so a backup cannot tell which files or folders they "
                               "name:\n") +
                named.mid(0, 10).join(u'\n') +
                QStringLiteral("\n... and 2 more\n"
                               "Add the items by their full paths instead, beginning with \"/\".");
    cases.push_back(many);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.front().source.toStdString());
        while (module.job.contents().count() > 1)
            module.job.contents().remove(1);
        for (const jobtest::DecoyedRow& row : c.rows)
            module.contents.appendCreatedItem(row.kind, row.name, row.source);
        expectEstimateRefused(c.text);
        ASSERT_EQ(module.job.contents().count(), static_cast<int>(c.rows.size()) + 1);
        // The last row's source is kept as given, such as "E:/x.txt" with its forward slash.
        EXPECT_EQ(module.job.contents().rows().back().sourcePath, c.rows.back().source)
            << "the items stay in the job as they were given";
    }
}

// 13,207,024,435 bytes is 12.3 GiB and shows as 12.3 GB, while 5,000 bytes show as 5 KB. A zero
// total shows x 0 even with a disc count of 2, one file reads "1 file", and the split part appears
// only when splitSources is not zero.
TEST(EstimateSummary, CountsAndUnitsAsTheLineShowsThem) {
    core::ScopedDisplayLocale locale;
    struct Case {
        DiscType type;
        std::int64_t total;
        int discs;
        int files;
        int split;
        const char* text;
    };
    const Case cases[] = {
        {DiscType::Dvd47, 13'207'024'435, 3, 1204, 2,
         "DVD 4.7GB x 3  (Total:  12.3 GB, 1204 files, 2 files split)"},
        {DiscType::Cd700, 0, 0, 0, 0, "CD 700MB x 0  (Total:  0 KB, 0 files)"},
        {DiscType::Cd700, 0, 2, 1, 0, "CD 700MB x 0  (Total:  0 KB, 1 file)"},
        {DiscType::DvdPlusRDl, 5'000, 1, 1, 1,
         "DVD+R DL x 1  (Total:  5 KB, 1 file, 1 file split)"},
    };
    for (const Case& c : cases) {
        DiscPlan plan;
        plan.totalBytes = c.total;
        plan.discCount = c.discs;
        plan.totalFileCount = c.files;
        plan.splitSources = c.split;
        EXPECT_EQ(formatEstimateSummary(c.type, plan), QString::fromUtf8(c.text));
    }
}

// With the flag set, the label is "Backup #" and the number; without it, the label is the job name
// cut to sixteen bytes.
TEST(DiscLabel, BackupNumbersOrTheJobNamesFirstSixteenBytes) {
    EXPECT_EQ(discLabel(12, true, QStringLiteral("Weekly")), QStringLiteral("Backup #12"));
    EXPECT_EQ(discLabel(1, false, QStringLiteral("Weekly")), QStringLiteral("Weekly"));
    // Fifteen bytes and a two-byte character: the cut character is dropped.
    EXPECT_EQ(discLabel(1, false, QStringLiteral("abcdefghijklmno\u00e9")),
              QStringLiteral("abcdefghijklmno"));
    // Twenty ASCII bytes keep the first sixteen.
    EXPECT_EQ(discLabel(1, false, QStringLiteral("abcdefghijklmnopqrst")),
              QStringLiteral("abcdefghijklmnop"));
}

// A plan of two discs: the index and the installer first, a split file across both discs.
DiscPlan fixturePlan(bool withIndex) {
    DiscPlan plan;
    // Builds a row with a shared modified stamp and a source path of "/src/" plus its name, which
    // the file-note checks read back.
    const auto row = [](const char* name, PlanRowType type, int disc, std::int64_t size = 0) {
        PlanRow r;
        r.name = name;
        r.type = type;
        r.disc = disc;
        r.size = size;
        r.modified = 20241223140559;
        r.sourcePath = std::string("/src/") + name;
        return r;
    };
    // The index row comes first when present, so every later row index is one higher with the
    // index than without it.
    if (withIndex)
        plan.rows.push_back(row("_VORKAN{Weekly(20241223140559-F)}.bdx", PlanRowType::File, 1, 9));
    plan.rows.push_back(row("_Mendloft_Installer.exe", PlanRowType::File, 1, 2'000'000));
    plan.rows.push_back(row("Data\\", PlanRowType::Folder, 1));
    plan.rows.push_back(row("Data\\a.txt", PlanRowType::File, 1, 1'500));
    // The split source of 6 GiB, then its two 3 GiB pieces: piece 1 on disc 1 and piece 2 on disc
    // 2.
    plan.rows.push_back(row("Data\\big.iso\\", PlanRowType::SplitSource, 1, 6 * kGiB));
    PlanRow piece = row("Data\\big.iso\\big.iso", PlanRowType::Piece, 1, 3 * kGiB);
    piece.splitNo = 1;
    plan.rows.push_back(piece);
    piece.disc = 2;
    piece.splitNo = 2;
    plan.rows.push_back(piece);
    // The installer's name again, on disc 2, where it counts as an ordinary file.
    plan.rows.push_back(row("_Mendloft_Installer.exe", PlanRowType::File, 2, 10));
    plan.discCount = 2;
    // Half of 4,689,297,408 bytes is 2,344,648,704, which shows as 50 percent and 2.2 GB.
    plan.discSizes[0] = 4'689'297'408 / 2;
    plan.discSizes[1] = 40'000'000; // 0.85 %
    // 6 GiB plus a.txt's 1,500 bytes and the second installer row's 10 bytes, shown as 6.0 GB.
    plan.totalBytes = 6 * kGiB + 1'500 + 10;
    plan.totalFileCount = 4;
    // Only the indexed plan reports a split source.
    plan.splitSources = withIndex ? 1 : 0;
    return plan;
}

TEST(DiscAnalysis, DiscRowsShowLabelsSizesAndFill) {
    core::ScopedDisplayLocale locale;
    JobOptions options;
    // Fifteen ASCII bytes and a two-byte character, which the label drops just as discLabel does.
    options.jobName = QStringLiteral("abcdefghijklmno\u00e9");
    options.burnBackupIndex = false;
    const DiscPlan plain = fixturePlan(false);
    // The third argument is the installer's file name, which marks its row as the restore tool.
    const DiscAnalysis analysis(plain, options, QStringLiteral("_Mendloft_Installer.exe"));
    // The plain plan has no index row and reports no split source, so the labels are the cut job
    // name.
    EXPECT_FALSE(analysis.labelMode());
    const std::vector<DiscAnalysisDisc> discs = analysis.discs();
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0].label, QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(discs[0].percent, 50);
    EXPECT_EQ(discs[0].imageSize, QStringLiteral("2.2 GB"));
    EXPECT_EQ(discs[1].percent, 1); // below 1 percent shows 1
    const DiscAnalysisTotals totals = analysis.totals();
    EXPECT_EQ(totals.discType, QStringLiteral("DVD 4.7GB"));
    EXPECT_EQ(totals.discNumber, QStringLiteral("2"));
    EXPECT_EQ(totals.fileToSplit, QStringLiteral("0"));
    EXPECT_EQ(totals.totalDataSize, QStringLiteral("6.0 GB"));

    const DiscPlan indexed = fixturePlan(true);
    const DiscAnalysis labelled(indexed, options, QStringLiteral("_Mendloft_Installer.exe"));
    EXPECT_TRUE(labelled.labelMode()); // a split file
    // In label mode the labels are backup numbers, so disc 2 becomes "Backup #2".
    EXPECT_EQ(labelled.discs()[1].label, QStringLiteral("Backup #2"));
}

TEST(DiscAnalysis, TheFilesOfADiscWithTheirNotes) {
    core::ScopedDisplayLocale locale;
    JobOptions options;
    const DiscPlan plan = fixturePlan(true);
    const DiscAnalysis analysis(plan, options, QStringLiteral("_Mendloft_Installer.exe"));
    // Disc 1: the index, the installer, a.txt and the first piece; no folder rows.
    EXPECT_EQ(analysis.fileRows(1), (std::vector<std::size_t>{0, 1, 3, 5}));
    // Disc 2 holds the second piece and the second installer row.
    EXPECT_EQ(analysis.fileRows(2), (std::vector<std::size_t>{6, 7}));

    // The second argument picks the name with its folder, as row 3 shows below.
    const DiscAnalysisFile index = analysis.file(0, false);
    EXPECT_EQ(index.note, QStringLiteral("Backup Index"));
    // The index row shows no source, though its plan row has one.
    EXPECT_TRUE(index.sourcePath.isEmpty());
    const DiscAnalysisFile installer = analysis.file(1, false);
    EXPECT_EQ(installer.note, QStringLiteral("Restore Tool"));
    // The installer's source reads as a fixed name, not its plan path.
    EXPECT_EQ(installer.sourcePath, QStringLiteral("Mendloft Installer"));
    const DiscAnalysisFile a = analysis.file(3, false);
    EXPECT_EQ(a.name, QStringLiteral("a.txt"));
    EXPECT_EQ(analysis.file(3, true).name, QStringLiteral("Data\\a.txt"));
    // 1,500 bytes show as 2 KB, so sizes in KB are rounded up.
    EXPECT_EQ(a.size, QStringLiteral("2 KB"));
    EXPECT_EQ(a.modified, core::fileDateText(QStringLiteral("20241223140559")));
    // Rules out both sides being empty texts.
    EXPECT_FALSE(a.modified.isEmpty());
    EXPECT_TRUE(a.note.isEmpty());
    EXPECT_EQ(a.sourcePath, QStringLiteral("/src/Data\\a.txt"));
    const DiscAnalysisFile piece = analysis.file(6, false);
    // A piece is named by its file and its split number in three digits.
    EXPECT_EQ(piece.name, QStringLiteral("big.iso.002"));
    EXPECT_EQ(piece.note, QStringLiteral("Split File"));
    // The installer's name past the second plan row is an ordinary file.
    EXPECT_TRUE(analysis.file(7, false).note.isEmpty());

    // Without label mode the first row is a file like any other.
    options.burnBackupIndex = false;
    const DiscPlan plain = fixturePlan(false);
    const DiscAnalysis unlabelled(plain, options, QStringLiteral("_Mendloft_Installer.exe"));
    // In the plain plan row 0 is the installer, so it keeps its note.
    EXPECT_EQ(unlabelled.file(0, false).note, QStringLiteral("Restore Tool"));
}

} // namespace
} // namespace job
