#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

// For the tests that drive the program from outside, as a user would, with the X server's own
// clicks and keys: while TARNELLO_TEST_PROBE names a file, the program writes there, ten times a
// second, its shown windows and the named items in them, with their places on the screen, so
// that a test knows where to click. Nothing of it runs otherwise.
class TestProbe : public QObject
{
public:
    explicit TestProbe(QString path);

    // The probe the environment asks for, or none.
    static TestProbe *fromEnvironment(QObject *parent);

private:
    void write() const;

    QString m_path;
    QTimer m_timer;
};
