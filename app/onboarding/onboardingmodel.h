#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

// The stored flag that the introduction has been finished or skipped; the root reads it at start.
inline const QString kAppHasLaunchedBeforeDefaultsKey = QStringLiteral("appHasLaunchedBefore");

// One page of the introduction: the text keys of its title and text, the symbol drawn as its
// artwork on pages without an icon of their own (empty on those pages), and its colour.
struct OnboardingPage
{
    QString title;
    QString description;
    QString imageName;
    QColor color;
};

// What the introduction does besides drawing: its six pages, whose first and last colours
// follow the theme at the moment the model is made (a theme change shows only in a new model);
// leaving, which stores the flag; opening the permission help; and every LanguageChanged while
// the model exists. The view makes one when it is made and keeps it across its rebuilds.
class OnboardingModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Each page a map {"title", "description", "imageName", "color"}, in page order.
    Q_PROPERTY(QVariantList pages READ pagesValue CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
public:
    explicit OnboardingModel(QObject *parent = nullptr);
    ~OnboardingModel() override;

    // The six pages with the theme's colours as they are now.
    [[nodiscard]] static QList<OnboardingPage> makePages();

    [[nodiscard]] const QList<OnboardingPage> &pages() const { return m_pages; }
    [[nodiscard]] QVariantList pagesValue() const;
    [[nodiscard]] int pageCount() const { return int(m_pages.size()); }

    // Stores "appHasLaunchedBefore" = true; the store's own durable write takes it to the disk.
    Q_INVOKABLE void leave();
    // Opens the help page that tells how to allow reading the keyboards and writing to
    // /dev/uinput. Nothing comes back: a page that does not open changes nothing here.
    Q_INVOKABLE void openAccessibilitySettings();

signals:
    // A LanguageChanged notification was posted (by anyone, with any payload).
    void languageChanged();

private:
    QList<OnboardingPage> m_pages;
};
