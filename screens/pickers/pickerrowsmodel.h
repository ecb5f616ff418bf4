#pragma once

#include <QAbstractListModel>
#include <QByteArrayList>
#include <QList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

// The rows a picker shows (chips, recommended applications, preset sites): each row a map that
// holds the model's fields, which are its roles. The rows are replaced as a whole.
class PickerRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A picker makes its own rows.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit PickerRowsModel(QByteArrayList fields, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    [[nodiscard]] const QList<QVariantMap> &rows() const { return m_rows; }
    void setRows(QList<QVariantMap> rows);

signals:
    void countChanged();

private:
    QByteArrayList m_fields;
    QList<QVariantMap> m_rows;
};
