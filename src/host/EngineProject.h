#pragma once

#include <QString>
#include <QStringList>

namespace tavrin {

// Where the UI program lives and what it is started with.
class EngineProject {
public:
    // The project in `folder` (normally "data" beside the executable), holding the UI program library.
    EngineProject(const QString& folder, QStringList entryArguments);

    QString folder() const { return m_folder; }
    QString libraryPath() const { return m_libraryPath; }
    QStringList entryArguments() const { return m_entryArguments; }

    // The UI program's file name on this platform.
    static QString libraryFileName();

private:
    QString m_folder;
    QString m_libraryPath;
    QStringList m_entryArguments;
};

} // namespace tavrin
