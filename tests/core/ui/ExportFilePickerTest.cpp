// The export file dialog as the user meets it: a name typed into it and Enter pressed. A name
// without an extension gets ".txt", so that the next export dialog (filtered on text files)
// lists the file; a name with an extension is taken as typed; replacing an existing file is
// asked about under the name the export writes.

#include "core/testing/QtPrinters.h"
#include "core/ui/QtExportFilePicker.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the modal widget of type T as soon as it is up, from inside its event loop.
template <typename T>
void whenUp(std::function<void(T&)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
            widget && widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*widget);
        }
    });
    timer->start(5);
}

// The user goes to `folder`, writes `name` into the file name box and presses Enter.
void enterName(QFileDialog& dialog, const QString& folder, const QString& name) {
    dialog.setDirectory(folder);
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->setText(name); // typed; the completer's list would take the Enter
    QTest::keyClick(box, Qt::Key_Return);
}

TEST(QtExportFilePicker, ANameWithoutAnExtensionGetsTheFiltersOne) {
    QTemporaryDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"report", "report.txt"},
        {"report.csv", "report.csv"},
        {"events.2024", "events.2024"},
        {"Report.TXT", "Report.TXT"},
    };
    core::QtExportFilePicker picker;
    for (const auto& [typed, chosen] : cases) {
        QString title;
        QStringList filters;
        whenUp<QFileDialog>([&, typed = typed](QFileDialog& dialog) {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            enterName(dialog, dir.path(), QString::fromLatin1(typed));
        });
        EXPECT_EQ(picker.askExportFileName(), dir.filePath(QString::fromLatin1(chosen))) << typed;
        EXPECT_EQ(title, QStringLiteral("Export to Text File"));
        EXPECT_EQ(filters, QStringList{QStringLiteral("Text File(*.txt)")});
    }
}

TEST(QtExportFilePicker, ReplacingAFileIsAskedAboutUnderTheNameTheExportWrites) {
    QTemporaryDir dir;
    {
        QFile existing(dir.filePath(QStringLiteral("report.txt")));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    core::QtExportFilePicker picker;
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QStringList questions;
        bool stillOpenAfterNo = false;
        whenUp<QFileDialog>([&](QFileDialog& dialog) {
            whenUp<QMessageBox>([&](QMessageBox& box) {
                questions << box.text();
                box.button(answer)->click();
            });
            enterName(dialog, dir.path(), QStringLiteral("report"));
            if (answer == QMessageBox::No) {
                stillOpenAfterNo = dialog.isVisible();
                dialog.reject(); // then Cancel
            }
        });
        const QString chosen = picker.askExportFileName();
        EXPECT_EQ(questions, QStringList{QStringLiteral(
                                 "report.txt already exists.\nDo you want to replace it?")});
        if (answer == QMessageBox::No) {
            EXPECT_TRUE(stillOpenAfterNo);
            EXPECT_EQ(chosen, QString());
        } else {
            EXPECT_EQ(chosen, dir.filePath(QStringLiteral("report.txt")));
        }
    }
}

} // namespace
