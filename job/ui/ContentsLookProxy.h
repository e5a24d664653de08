#pragma once
// Adds what the contents grid shows beyond text: each item's small icon beside its
// Name on Disc, and the name and date of an item whose source is missing in bold.

#include <QHash>
#include <QIdentityProxyModel>
#include <QPixmap>

namespace job::ui {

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
