#pragma once

#include "core/cache/FileSystemCalls.h"

#include <QMutex>
#include <map>
#include <utility>
#include <vector>

namespace tavrin::test {

// Real file calls, except that chosen opens or reads of a file (by name) fail with a chosen errno.
class FailingFileCalls final : public FileSystemCalls {
public:
    enum class Call { open, read };

    // Lets `pass` such calls of `fileName` through, then fails the next `count` with `error`.
    void fail(const QString& fileName, Call call, int error, int count = 1, int pass = 0);
    // How many such calls were made so far, failed ones included.
    int calls(const QString& fileName, Call call) const;

protected:
    int openForReading(const QString& path) override;
    qint64 readSome(int fd, char* buffer, qint64 size) override;
    void closeFile(int fd) override;

private:
    struct Rule {
        QString fileName;
        Call call;
        int error;
        int first; // 1-based number of the first call that fails
        int last;
    };
    // Fails this call when a rule says so (errno set).
    bool failing(const QString& path, Call call);

    mutable QMutex m_mutex;
    std::vector<Rule> m_rules;
    std::map<std::pair<QString, Call>, int> m_counts;
    std::map<int, QString> m_openFiles; // descriptor → path
};

} // namespace tavrin::test
