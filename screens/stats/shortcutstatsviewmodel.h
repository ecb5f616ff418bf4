#pragma once

#include "topshortcutsmodel.h"

#include "engine/shortcut.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What the usage statistics card shows: the range it was opened on, its four tiles and its top
// list, read from ShortcutStats::shared() and ShortcutService::shared(). The figures are worked
// out once per change of the records, the range, the language or what the shortcuts do, never
// once per binding that shows them; the card makes one of these itself.
class ShortcutStatsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The picker's segment of selectedRange(): 7, 14 or 30, or 0 for any other range.
    Q_PROPERTY(int selectedSegment READ selectedSegment NOTIFY selectedRangeChanged)
    // The three figures in decimal.
    Q_PROPERTY(QString totalUsageText READ totalUsageText NOTIFY figuresChanged)
    Q_PROPERTY(QString uniqueShortcutsText READ uniqueShortcutsText NOTIFY figuresChanged)
    Q_PROPERTY(QString dailyAverageText READ dailyAverageText NOTIFY figuresChanged)
    Q_PROPERTY(QString mostUsedCategory READ mostUsedCategory NOTIFY figuresChanged)
    Q_PROPERTY(QString mostUsedCategoryIcon READ mostUsedCategoryIcon NOTIFY figuresChanged)
    // Whether the range holds any record: the notice shows when it holds none. With records of
    // deleted shortcuts only, the list shows, empty.
    Q_PROPERTY(bool hasTopShortcuts READ hasTopShortcuts NOTIFY figuresChanged)
    Q_PROPERTY(TopShortcutsModel *topShortcuts READ topShortcuts CONSTANT)
public:
    explicit ShortcutStatsViewModel(QObject *parent = nullptr);

    // The range shown, in days: the stored range when the card is made, written back to the
    // store at every change.
    [[nodiscard]] qint64 selectedRange() const { return m_selectedRange; }
    void setSelectedRange(qint64 days);
    [[nodiscard]] int selectedSegment() const;
    // A tap on a segment.
    Q_INVOKABLE void pickRange(int days) { setSelectedRange(days); }
    [[nodiscard]] QString totalUsageText() const { return QString::number(m_totalUsage); }
    [[nodiscard]] QString uniqueShortcutsText() const { return QString::number(m_uniqueShortcuts); }
    [[nodiscard]] QString dailyAverageText() const { return QString::number(m_dailyAverage); }
    [[nodiscard]] qint64 totalUsage() const { return m_totalUsage; }
    [[nodiscard]] qint64 uniqueShortcuts() const { return m_uniqueShortcuts; }
    [[nodiscard]] qint64 dailyAverage() const { return m_dailyAverage; }
    [[nodiscard]] QString mostUsedCategory() const { return m_mostUsedCategory; }
    [[nodiscard]] QString mostUsedCategoryIcon() const { return m_mostUsedCategoryIcon; }
    [[nodiscard]] bool hasTopShortcuts() const { return m_hasTopShortcuts; }
    [[nodiscard]] TopShortcutsModel *topShortcuts() const { return m_topShortcuts; }

    // How many times the figures were worked out since the card was made.
    [[nodiscard]] int computations() const { return m_computations; }

signals:
    void selectedRangeChanged();
    void figuresChanged();

private:
    void recompute();
    // Recomputes when the shortcuts changed in what the card shows (ids, actions, keys); a use
    // count raised at a firing changes none of it.
    void shortcutsMayHaveChanged();

    TopShortcutsModel *m_topShortcuts = nullptr;
    qint64 m_selectedRange = 7;
    qint64 m_totalUsage = 0;
    qint64 m_uniqueShortcuts = 0;
    qint64 m_dailyAverage = 0;
    QString m_mostUsedCategory;
    QString m_mostUsedCategoryIcon;
    bool m_hasTopShortcuts = false;
    QList<Shortcut> m_shownShortcuts;
    int m_computations = 0;
};
