#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The application behind the one window: how far the user has come through the first launch,
// read once from the stored flags when it is made; the New command; and the root's watch on
// language changes. Which screen fills the window follows from its two flags: the language
// picker until a language is confirmed, then the onboarding while this is the first launch,
// then the main view. Neither flag is ever set back during a run.
class TarnelloApp : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the one application object.")
    // True while the onboarding has been neither finished nor skipped.
    Q_PROPERTY(bool isFirstLaunch READ isFirstLaunch WRITE setIsFirstLaunch NOTIFY isFirstLaunchChanged)
    // True once the first-launch language choice has been confirmed.
    Q_PROPERTY(bool hasSelectedLanguage READ hasSelectedLanguage WRITE setHasSelectedLanguage NOTIFY
            hasSelectedLanguageChanged)
    // The New command's title, in the interface language.
    Q_PROPERTY(QString newShortcutTitle READ newShortcutTitle NOTIFY newShortcutTitleChanged)
public:
    // Reads "appHasLaunchedBefore" and "hasSelectedLanguage" and writes the start-up line.
    explicit TarnelloApp(QObject *parent = nullptr);
    ~TarnelloApp() override;

    // Names the process to the desktop, before its first window: the lower-case name and the
    // desktop entry's id match the window to its entry and icon; the display name is what title
    // bars and task switchers show (Qt puts it in place of an empty window title and after
    // every other one).
    static void nameApplication();

    [[nodiscard]] bool isFirstLaunch() const { return m_isFirstLaunch; }
    void setIsFirstLaunch(bool value);
    [[nodiscard]] bool hasSelectedLanguage() const { return m_hasSelectedLanguage; }
    void setHasSelectedLanguage(bool value);
    [[nodiscard]] QString newShortcutTitle() const;

    // The New command (Ctrl+N): posts NewShortcutRequested.
    Q_INVOKABLE void requestNewShortcut();

signals:
    void isFirstLaunchChanged();
    void hasSelectedLanguageChanged();
    void newShortcutTitleChanged();

private:
    bool m_isFirstLaunch = true;
    bool m_hasSelectedLanguage = false;
};
