/*
 * Paints a small bottle picture, writes plain text under a .png name beside it, and serves both
 * from a temporary folder over loopback so that picture loading can be tested without a network.
 * The constructor does all of this; afterwards a test asks url() for addresses and may call stop()
 * to take the server down.
 */
#pragma once

#include "BackofficeServer.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tavrin::test {

// Pictures on a loopback back office: "items/good.png" (a painted product), "items/broken.png" (not a
// picture); anything else is missing. stop() makes the server unreachable.
class PictureServer {
public:
    PictureServer() {
        QDir(root.path()).mkpath("items");
        QImage picture(160, 160, QImage::Format_ARGB32);
        picture.fill(QColor(0xFFE0F2FE));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0xFF0284C7));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(55, 30, 50, 110), 14, 14);
        painter.setBrush(QColor(0xFF0F172A));
        painter.drawRect(QRectF(68, 18, 24, 14));
        painter.end();
        picture.save(root.filePath("items/good.png"));
        QFile broken(root.filePath("items/broken.png"));
        broken.open(QIODevice::WriteOnly);
        broken.write("this is not a picture");
        broken.close();
        server = std::make_unique<BackofficeServer>();
        server->loadCatalog(BackofficeServer::defaultCatalogPath(), root.path());
        // Port 0 lets the system pick a free port, so base is read once listening has begun.
        EXPECT_NE(server->listenOnLoopback(0), 0);
        base = server->baseUrl().toString();
    }

    QString url(const QString& name) const { return base + "/storage/items/" + name; }
    // Destroys the server but leaves base alone, so url() still gives the old address, where
    // nothing answers.
    void stop() { server.reset(); }

    QTemporaryDir root;
    std::unique_ptr<BackofficeServer> server;
    QString base;
};

} // namespace tavrin::test
