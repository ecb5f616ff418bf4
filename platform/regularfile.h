#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads a file whose path comes from stored or chosen data, or from files beside the program
// that a user may have replaced. The path may name anything: a FIFO would block open() until a
// writer comes (forever, at every start), and a device such as /dev/zero would never end. So
// the file is opened without blocking and read only when it is a regular file.
namespace RegularFile {

struct Contents
{
    std::optional<QByteArray> bytes; // none when there is no file or it cannot be read
    bool missing = false; // nothing at the path (or a folder on the way is missing)
    QString error; // why it cannot be read; empty when it was read or is missing
};

[[nodiscard]] Contents read(const QString &path);

} // namespace RegularFile
