#pragma once

#include "language/language.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

// What the first-launch language picker does behind its layout: the option it shows as picked,
// a tap on an option (store, apply), Continue (store the flag), and the moment the option list
// is revealed, which is scheduled on the main queue so that it runs in the program's time.
class LanguageSelectionModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The raw value of the option shown as picked.
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(bool showOptions READ showOptions NOTIFY showOptionsChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY selectedLanguageChanged)
    // The language (raw value) the hint and the button label are written in.
    Q_PROPERTY(QString footerLanguage READ footerLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    // The language (raw value) the title and the subtitle are written in.
    Q_PROPERTY(QString titleLanguage READ titleLanguage CONSTANT)
    // One map per option in the order of the languages: "language" (raw value), "badge", "name",
    // "subtitle", and the languages the two texts are written in, "nameLanguage" and
    // "subtitleLanguage" (raw values).
    Q_PROPERTY(QVariantList options READ options CONSTANT)
public:
    explicit LanguageSelectionModel(QObject *parent = nullptr);
    ~LanguageSelectionModel() override;

    [[nodiscard]] QString selectedLanguage() const;
    [[nodiscard]] bool showOptions() const { return m_showOptions; }
    [[nodiscard]] QString hint() const;
    [[nodiscard]] QString continueLabel() const;
    [[nodiscard]] QString footerLanguage() const;
    [[nodiscard]] QString titleLanguage() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QVariantList options() const;

    // The picker came on screen: pick the stored language (writing nothing) and reveal the
    // options 0.3 s later.
    Q_INVOKABLE void appear();
    // A tap on the option `raw`: store it, hand it to the language manager and apply it twice,
    // the second time from the main queue. A text that names no language changes nothing.
    Q_INVOKABLE void selectLanguage(const QString &raw);
    // The continue button: store that the first-launch choice is made. The option picked is
    // already stored by its tap; without a tap nothing else is written.
    Q_INVOKABLE void confirmSelection();

signals:
    void selectedLanguageChanged();
    void showOptionsChanged();

private:
    void setSelected(Language language);

    Language m_selected = Language::system;
    bool m_showOptions = false;
    // Queued work holds this weakly, so a reveal that outlives the picker does nothing.
    std::shared_ptr<bool> m_alive;
};
