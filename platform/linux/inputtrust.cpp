#include "platform/linux/inputtrust.h"

#include <QFile>

#include <unistd.h>

InputTrust::InputTrust(QString devicesFile, QString inputDir, QString uinputPath)
    : m_devicesFile(std::move(devicesFile))
    , m_inputDir(std::move(inputDir))
    , m_uinputPath(std::move(uinputPath))
{ }

bool InputTrust::isTrusted(bool)
{
    // access() answers for the real user and honours the ACLs that udev's uaccess tag adds.
    if (::access(QFile::encodeName(m_uinputPath).constData(), W_OK) != 0)
        return false;
    return InputDevices::anyKeyboardReadable(m_devicesFile, m_inputDir);
}
