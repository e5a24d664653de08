#pragma once
// What the user sees of an action page while an action runs: at each move of the page's
// progress bar (which a restore's copy moves from inside its progress callback) a look at the
// progress panel, its caption and the page's buttons.

#include "shell/ui/ActionPageView.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace vorkan2test {

class ProgressSightings {
public:
    struct Sight {
        int value = 0;
        QString caption;
        bool panelShown = false;
        bool stopShown = false;
        // Start Page (About in the kit), Back or Next shown
        bool wizardButtonShown = false;
    };

    explicit ProgressSightings(shell::ui::ActionPageView& page) : page_(page) {
        QObject::connect(page.progressBar(), &QProgressBar::valueChanged, [this](int value) {
            // The bar set back to 0 before a run starts is not a sight of the run.
            if (value > 0)
                sights.push_back(look(value));
        });
    }

    // The page as it stands now.
    Sight look(int value) const {
        return {value, page_.progressCaption()->text(), page_.progressPanel()->isVisible(),
                page_.stopButton()->isVisible(),
                page_.startPageButton()->isVisible() || page_.backButton()->isVisible() ||
                    page_.nextButton()->isVisible()};
    }

    // Every sight had the panel and Stop shown and no wizard button; the bar moved on and its
    // caption named what was restored.
    void expectRunShown() const {
        ASSERT_FALSE(sights.empty()) << "the bar never moved";
        QStringList captions;
        for (const Sight& sight : sights) {
            EXPECT_TRUE(sight.panelShown) << sight.value;
            EXPECT_TRUE(sight.stopShown) << sight.value;
            EXPECT_FALSE(sight.wizardButtonShown) << sight.value;
            if (!captions.contains(sight.caption))
                captions << sight.caption;
        }
        EXPECT_GT(sights.back().value, sights.front().value);
        EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](const QString& caption) {
            return caption.startsWith(QStringLiteral("Restoring - "));
        })) << captions.join(u'|').toStdString();
    }

    // After the run: the panel and Stop hidden, the wizard's buttons back.
    void expectRunEnded() const {
        const Sight now = look(0);
        EXPECT_FALSE(now.panelShown);
        EXPECT_FALSE(now.stopShown);
        EXPECT_TRUE(page_.startPageButton()->isVisible());
        EXPECT_TRUE(page_.backButton()->isVisible());
        EXPECT_TRUE(page_.nextButton()->isVisible());
    }

    std::vector<Sight> sights;

private:
    shell::ui::ActionPageView& page_;
};

} // namespace vorkan2test
