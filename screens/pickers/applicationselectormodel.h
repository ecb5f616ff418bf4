#pragma once

#include "pickerrowsmodel.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class ShortcutViewModel;

// What the application picker shows besides the form: the category chips, the recommended
// applications of the chosen category, and the check of a file from the file chooser. The
// picker makes one each time it is shown; its texts are looked up and its paths found then.
class ApplicationSelectorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The chips in order: "categoryKey" (the text key, which identifies the category) and "title".
    Q_PROPERTY(PickerRowsModel *categories READ categories CONSTANT)
    // The first eight applications of selectedCategory: "nameKey" (text key), "name", "path" (an absolute
    // path, the identity of a button), "icon" (a symbol name) and "colorName" (a standard colour).
    Q_PROPERTY(PickerRowsModel *apps READ apps CONSTANT)
    // The text key of the category shown; one that names no category shows no applications.
    Q_PROPERTY(QString selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY
            selectedCategoryChanged)
    // The file the chooser last returned when it was refused, by its file name; empty while no
    // refusal stands. The next choice of any kind takes it away.
    Q_PROPERTY(QString refusedFile READ refusedFile NOTIFY refusalChanged)
    // Why it was refused, in the interface language.
    Q_PROPERTY(QString refusalReason READ refusalReason NOTIFY refusalChanged)
public:
    explicit ApplicationSelectorModel(QObject *parent = nullptr);

    [[nodiscard]] PickerRowsModel *categories() const { return m_categories; }
    [[nodiscard]] PickerRowsModel *apps() const { return m_apps; }
    [[nodiscard]] QString selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const QString &categoryKey);

    [[nodiscard]] QString refusedFile() const { return m_refusedFile; }
    [[nodiscard]] QString refusalReason() const { return m_refusalReason; }

    // Takes a file the chooser returned as the form's application path when it is one; else
    // writes "Error selecting app: " with the reason, leaves the path as it was and shows the
    // refusal. An empty URL (nothing chosen) changes nothing. True when the path was taken.
    Q_INVOKABLE bool chooseFile(ShortcutViewModel *viewModel, const QUrl &file);
    // Takes the shown refusal away (another choice was made).
    Q_INVOKABLE void clearRefusal();
    // The last component of `path`, extension included, as the chosen-application row names it.
    Q_INVOKABLE static QString fileName(const QString &path);

signals:
    void selectedCategoryChanged();
    void refusalChanged();

private:
    void showCategory();
    void setRefusal(const QString &file, const QString &reason);

    PickerRowsModel *m_categories;
    PickerRowsModel *m_apps;
    QString m_selectedCategory;
    QString m_refusedFile;
    QString m_refusalReason;
    // Every recommended application, resolved once: "categoryKey" plus the fields of `apps`.
    QList<QVariantMap> m_table;
};
