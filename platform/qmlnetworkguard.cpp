#include "platform/qmlnetworkguard.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QTimer>

namespace {

// A reply that fails as soon as the caller can listen for it, having sent and read nothing.
class RefusedReply : public QNetworkReply
{
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, QObject *parent)
        : QNetworkReply(parent)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        setOpenMode(QIODevice::ReadOnly);
        const QString why = QStringLiteral("network access is off in this program");
        setError(QNetworkReply::ContentAccessDenied, why);
        setFinished(true);
        // Queued, like the failures of a real reply: the caller connects after creating it.
        QTimer::singleShot(0, this, [this] {
            emit errorOccurred(QNetworkReply::ContentAccessDenied);
            emit finished();
        });
    }

    void abort() override { }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class RefusingManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *) override
    {
        return new RefusedReply(operation, request, this);
    }
};

// The engine may ask from its loader threads; making a manager touches nothing shared.
class RefusingFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new RefusingManager(parent); }
};

} // namespace

namespace QmlNetworkGuard {

void install(QQmlEngine &engine)
{
    // One for every engine, kept for the life of the process: an engine does not own its
    // factory and may outlive the function that made it.
    static RefusingFactory factory;
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace QmlNetworkGuard
