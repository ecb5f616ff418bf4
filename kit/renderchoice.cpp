#include "renderchoice.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace RenderChoice {

bool hasGpu(const QString &driDir)
{
    return !QDir(driDir)
                .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::System | QDir::Files)
                .isEmpty();
}

bool wantsSoftware(const QString &driDir)
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    if (qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE") == QLatin1String("1"))
        return true;
    return !hasGpu(driDir);
}

void applyForThisMachine()
{
    if (wantsSoftware())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace RenderChoice
