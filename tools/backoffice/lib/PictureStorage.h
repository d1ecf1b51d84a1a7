#pragma once

#include "HttpReply.h"

#include <QString>

namespace tavrin {

// Serves the product pictures of one folder; nothing outside it is ever read.
class PictureStorage {
public:
    explicit PictureStorage(QString root = {});

    void setRoot(const QString& root) { m_root = root; }
    const QString& root() const { return m_root; }
    // `relativePath` is the decoded part after "/storage/".
    HttpReply serve(const QString& relativePath) const;

private:
    QString m_root;
};

} // namespace tavrin
