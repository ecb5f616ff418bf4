/*
 * Registers two existing classes with QML through small wrapper structs, leaving the classes
 * themselves free of QML macros. The engine calls a wrapper's create() instead of constructing an
 * object, so QML and C++ work on the same instance.
 */
#pragma once

#include "dashboard/chineselunarcalendar.h"
#include "dashboard/datetimelocalizer.h"
#include "kit/qmlsingletons.h"

// The dashboard's shared services as QML singletons (the one shared instance each).
struct ChineseLunarCalendarForeign
{
    Q_GADGET
    QML_FOREIGN(ChineseLunarCalendar)
    QML_SINGLETON
    QML_NAMED_ELEMENT(ChineseLunarCalendar)
public:
    static ChineseLunarCalendar *create(QQmlEngine *, QJSEngine *)
    {
        return sharedForQml<ChineseLunarCalendar>();
    }
};

struct DateTimeLocalizerForeign
{
    Q_GADGET
    QML_FOREIGN(DateTimeLocalizer)
    QML_SINGLETON
    QML_NAMED_ELEMENT(DateTimeLocalizer)
public:
    static DateTimeLocalizer *create(QQmlEngine *, QJSEngine *) { return sharedForQml<DateTimeLocalizer>(); }
};
