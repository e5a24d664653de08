#pragma once
// Adds what the contents grid shows beyond text: each item's small icon beside its
// Name on Disc, the name and date of an item whose source is missing in bold, and the text
// of an item a backup cannot take (on a disc, or without a full path of this machine) in
// kRefusedItemColour.

#include <QColor>
#include <QHash>
#include <QIdentityProxyModel>
#include <QPixmap>

namespace job::ui {

// The text colour of an item a backup cannot take (the current row keeps the highlight's
// colours).
inline const QColor kRefusedItemColour{0xb0, 0x00, 0x00};

class ContentsLookProxy final : public QIdentityProxyModel {
    Q_OBJECT

public:
    explicit ContentsLookProxy(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QPixmap iconOf(const QModelIndex& index) const;

    // Icons already drawn, by source path (or by name for missing items); only the
    // rows that were shown are ever asked for.
    mutable QHash<QString, QPixmap> icons_;
};

} // namespace job::ui
