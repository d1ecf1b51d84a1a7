/*
 * Puts a message handler in front of the one already installed: each message is formatted into a
 * line for the rotating file, then passed on unchanged to the earlier handler. install() sets up
 * both and logs the first line through them.
 */
#include "core/utils/KioskLog.h"

#include "core/cache/CacheManager.h"
#include "core/utils/BuildVersion.h"
#include "core/utils/RotatingLogFile.h"

#include <QRegularExpression>
#include <cstdio>
#include <memory>

namespace tavrin {

namespace {

std::unique_ptr<RotatingLogFile> g_file;
// The handler that was active before install(); while it is null, messages go to stderr instead.
QtMessageHandler g_previous = nullptr;

const char* typeName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "debug";
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_file) {
        g_file->append(KioskLog::format(type, context.category, message, QDateTime::currentDateTime()));
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
}

} // namespace

QString KioskLog::defaultDirectory() {
    // Beside the credential key in the XDG state folder where there is one: kept across restarts, not data.
    const QString state = CacheManager::defaultKeyDirectory();
    return (state.isEmpty() ? CacheManager::defaultDirectory() : state) + QStringLiteral("/logs");
}

QString KioskLog::format(QtMsgType type, const char* category, const QString& message, const QDateTime& at) {
    QString name = category != nullptr ? QString::fromLatin1(category) : QString();
    // A named category is kept as it is. Otherwise "[Sync] done" is filed under "tavrin.Sync" with
    // the bracket left in the text, while "[Sync 2] done" does not match because of the space and
    // gets plain "tavrin".
    if (name.isEmpty() || name == QLatin1String("default")) {
        static const QRegularExpression bracket(QStringLiteral("^\\[([A-Za-z0-9_]+)\\]"));
        const QRegularExpressionMatch match = bracket.match(message);
        name = match.hasMatch() ? QStringLiteral("tavrin.") + match.captured(1) : QStringLiteral("tavrin");
    }
    // One arg() call with all four values: chained calls would also replace a "%1" that happens to
    // stand in the message.
    return QStringLiteral("%1 %2 %3: %4")
        .arg(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QString::fromLatin1(typeName(type)),
             name, message);
}

void KioskLog::install(const QString& directory) {
    if (g_file) {
        return;
    }
    // The file comes before the handler, so the version line below already reaches it.
    g_file = std::make_unique<RotatingLogFile>(directory);
    g_previous = qInstallMessageHandler(handle);
    qInfo().noquote() << QStringLiteral("[Tavrin] Sürüm %1 başlatıldı (kayıtlar: %2)")
                             .arg(QString::fromUtf8(buildVersion()), directory);
}

} // namespace tavrin
