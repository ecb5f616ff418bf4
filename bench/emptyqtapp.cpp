// The yardstick for the program's memory: a Qt GUI application that does nothing at all.

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    return app.exec();
}
