/*
 * Joins the project folder with the platform's library name once, at construction, without
 * checking that the file exists; a relative folder gives a relative path.
 */
#include "host/EngineProject.h"

#include <QDir>

namespace tavrin {

EngineProject::EngineProject(const QString& folder, QStringList entryArguments)
    : m_folder(folder)
    , m_libraryPath(QDir(folder).filePath(libraryFileName()))
    , m_entryArguments(std::move(entryArguments)) {}

QString EngineProject::libraryFileName() {
#ifdef Q_OS_WIN
    return QStringLiteral("app.dll");
#else
    return QStringLiteral("app.so");
#endif
}

} // namespace tavrin
