#pragma once

#include "dashboard/tipmodel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

class QuoteManager;

// The tip catalogue and the tip on show: forty built-in tips in the interface language and up
// to nine made from quotes, rebuilt at every load; a tip is picked at random after creation and
// at every language change, and the one picked is written to the store as "CurrentTip".
class TipsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main window owns the one tips view model; screens take it as a property.")
    // See tipToVariantMap.
    Q_PROPERTY(QVariantMap currentTip READ currentTipValue NOTIFY currentTipChanged)
public:
    static inline const QString currentTipKey = QStringLiteral("CurrentTip");

    explicit TipsViewModel(QObject *parent = nullptr);
    ~TipsViewModel() override;

    [[nodiscard]] const TipModel &currentTip() const { return m_currentTip; }
    [[nodiscard]] const QList<TipModel> &tips() const { return m_tips; }

    // Rebuilds the catalogue: the forty built-in tips, then the quote tips.
    Q_INVOKABLE void loadTips();
    void appendQuoteTips();
    // Makes a tip of the catalogue, picked at random, the tip on show and stores it.
    Q_INVOKABLE void showRandomTip();
    void languageChanged();

    // A category's colour in the desktop's current appearance; pass SystemColors.revision.
    Q_INVOKABLE QColor categoryColor(const QString &category, int revision = 0) const;

signals:
    void currentTipChanged();

private:
    [[nodiscard]] QVariantMap currentTipValue() const { return tipToVariantMap(m_currentTip); }

    QuoteManager &m_quoteManager;
    TipModel m_currentTip;
    QList<TipModel> m_tips;
    std::shared_ptr<bool> m_alive;
};
