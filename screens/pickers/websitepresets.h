#pragma once

#include "pickerrowsmodel.h"

#include <QList>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The preset sites of the website picker. The stored language setting chooses the group:
// English and Japanese the international one, anything else (Simplified Chinese, following the
// system, a text that names no language) the one for the Chinese market. Both groups end with
// the translation site.
namespace WebsitePresets {

struct Site
{
    QString key; // text key of the displayed name
    QString url; // the site's https home page
    QString emoji;
    QString colorName; // a standard colour: "blue", "cyan", "black" ...
};

// The thirteen sites for a stored `selectedLanguage` raw value.
[[nodiscard]] QList<Site> sites(const QString &selectedLanguage);

} // namespace WebsitePresets

// The presets as the grid shows them, for the language stored when it was made: "key" (the text
// key), "name" (looked up then), "url", "emoji" and "colorName". The picker makes one each time it is shown.
class WebsitePresetModel : public PickerRowsModel
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WebsitePresetModel(QObject *parent = nullptr);
};
