#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// The rows of one section of the settings sheet: fixed fields for each row (their names are the
// roles) and "isSelected", asked of the sheet at each refresh().
class SettingsOptionModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The settings sheet makes its own option lists.")
public:
    using IsSelected = std::function<bool(const QVariantMap &row)>;

    // Every row holds the same fields.
    SettingsOptionModel(QList<QVariantMap> rows, IsSelected isSelected, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Asks again which rows are chosen and announces the rows whose answer changed.
    void refresh();

private:
    QList<QVariantMap> m_rows;
    QList<bool> m_selected;
    IsSelected m_isSelected;
    QList<QString> m_fields;
};
