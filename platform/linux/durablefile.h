#pragma once

#include <QByteArray>
#include <QString>

// File replacement that survives crashes, kills and power cuts.
namespace DurableFile {

// Replaces the file at `path` with `bytes` so that the path holds either its earlier content
// or all of `bytes`, never a mix: the bytes go to a temporary file in the same folder
// ("<name>.tmp-<pid>-<random>", mode 0600), which is flushed to the disk, renamed over `path`,
// and then the folder is flushed so the rename itself is on the disk when this returns.
// Missing folders are created with mode 0700. Returns an empty string on success, else the
// reason; on failure the earlier file is untouched and no temporary file is left.
[[nodiscard]] QString write(const QString &path, const QByteArray &bytes);

// Removes the temporary files that write() of `path` left in processes that no longer run
// (killed mid-write); those of a running process are its write in progress.
void removeLeftovers(const QString &path);

enum class RenameResult { Renamed, TargetExists, Failed };

// Renames `from` to `to` only when nothing exists at `to`, checked atomically, then flushes the
// folder. On Failed, `error` holds the reason.
[[nodiscard]] RenameResult renameNoReplace(const QString &from, const QString &to, QString *error = nullptr);

} // namespace DurableFile
