#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace tavrin {

// Replaces the file at `path` with `bytes` (created with `permissions`) so that a crash, a full disk or any
// other failing write leaves the previous file exactly as it was. None on success, else the reason.
std::optional<QString> replaceFileAtomically(const QString& path, const QByteArray& bytes,
                                             QFileDevice::Permissions permissions);

// Removes the file at `path`; a file that is not there counts as removed. None on success, else the reason.
std::optional<QString> removeFileIfPresent(const QString& path);

} // namespace tavrin
