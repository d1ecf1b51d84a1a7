#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace tavrin::test {

struct CtlRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// A throw-away home for tavrinctl and a tavrin-backoffice child on loopback.
class CtlFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the back office on `catalog` (empty: its sample catalogue) with `extra` options and waits for
    // its address.
    void startBackoffice(const QString& catalog = {}, const QStringList& extra = {});
    void stopBackoffice();
    // Posts a JSON body to the back office's admin call "/admin/<action>"; true on a 200 answer.
    bool admin(const QString& action, const QByteArray& body);
    // The same call's answer on a 200 answer, none otherwise.
    std::optional<QByteArray> adminAnswer(const QString& action, const QByteArray& body);
    QProcessEnvironment environment() const;
    CtlRun ctl(const QStringList& args, int timeoutMs = 60000);
    QString databasePath() const { return home.filePath("Documents/Tavrin/database/tavrin.db"); }
    QString preferencesPath() const { return home.filePath(".local/share/Tavrin/preferences.json"); }
    // Starts tavrinctl with `args` and waits until its standard error shows `text`.
    void startUntil(QProcess& process, const QStringList& args, const QByteArray& text);
    // One integer (or text) answer from the database file, read with a plain connection of our own.
    static QString ask(const QString& path, const char* sql);

    QTemporaryDir home;
    QString apiUrl;
    std::unique_ptr<QProcess> backoffice;
};

} // namespace tavrin::test
