#pragma once
// The restore page as the index reading uses it: the loaded index text (the hidden grid
// vsTXT) and the flag of a differential index, the title cell above the tree, the tree build
// with its selection and the target folder.

#include "restore/IndexTable.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace restore {

class IndexPage {
public:
    virtual ~IndexPage() = default;

    virtual void clearIndexText() = 0;
    // Room for the index text the file says it holds (it may hold less or more).
    virtual void reserveIndexText(std::int64_t bytes) = 0;
    // A line of the index text as read (UTF-8), with its fields.
    virtual void appendIndexLine(QByteArrayView line, const IndexLineBytes& fields) = 0;
    virtual int indexTextRows() const = 0;
    virtual void setIndexIsDifferential(bool differential) = 0;

    virtual QString titleText() const = 0;
    virtual void setTitleText(const QString& text) = 0;

    // Builds the restore tree from the index text, which it empties.
    virtual void buildRestoreTree() = 0;
    // The tree's rows below its header.
    virtual int restoreTreeRows() const = 0;
    virtual void selectAllRestoreItems() = 0;

    virtual bool restoreTargetEmpty() const = 0;
    virtual void chooseRestoreFolder() = 0;

    virtual void focusRestoreTree() = 0;
};

} // namespace restore
