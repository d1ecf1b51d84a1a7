#include "core/database/BarcodeLookup.h"

#include "core/database/BarcodeIndex.h"
#include "core/database/BarcodeIndexBuilder.h"
#include "core/database/DatabaseManager.h"
#include "core/database/ProductResultBuilder.h"
#include "core/database/SqliteConnection.h"
#include "core/database/Transactions.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"

#include <QCoreApplication>
#include <QDebug>

namespace tavrin {

namespace {

std::optional<qint64> integerColumn(const Row& row, const QString& column) {
    const auto value = presentValue(row, column);
    return value ? dbValueToInteger(*value) : std::nullopt;
}

} // namespace

BarcodeLookup::BarcodeLookup(DatabaseManager& db)
    : m_db(db)
    , m_index(std::make_unique<BarcodeIndex>())
    , m_builder(std::make_unique<BarcodeIndexBuilder>())
    , m_context(std::make_unique<QObject>()) {
    m_db.addOpenHook([this](Executor& executor) {
        const BarcodeIndex::Trust trust = m_index->install(executor);
        if (trust == BarcodeIndex::Trust::untrusted) {
            QMetaObject::invokeMethod(
                m_context.get(), [this] { scheduleBuild(); }, Qt::QueuedConnection);
        } else if (trust == BarcodeIndex::Trust::trusted) {
            // Current by its stamps; the audit looks for writes the stamps cannot show.
            m_builder->start(executor.connection().path(), m_index->chunkRows(),
                             BarcodeIndexBuilder::Mode::auditThenBuild);
        }
    });
}

BarcodeLookup::~BarcodeLookup() = default;

QCoro::Task<std::optional<ProductLookupResult>>
BarcodeLookup::searchByBarcode(QString barcode, std::optional<qint64> firmaId, std::optional<qint64> subeId) {
    const QString b = barcode.trimmed();
    if (b.isEmpty()) {
        co_return std::nullopt;
    }
    struct Outcome {
        std::optional<ProductLookupResult> result;
        bool stale = false;
    };
    auto lookup = m_db.run([index = m_index.get(), b, firmaId, subeId,
                            storage = ProductResultBuilder::storageBaseUrl()](Executor& executor) {
        Outcome outcome;
        inReadTransaction(executor, [&](Executor& e) {
            outcome.stale = index->check(e) == BarcodeIndex::Trust::untrusted;
            outcome.result = lookUp(e, *index, b, activePriceTier(e, firmaId, subeId), storage);
        });
        return outcome;
    });
    Outcome outcome = co_await lookup;
    if (outcome.stale) {
        scheduleBuild();
    }
    co_return std::move(outcome.result);
}

QCoro::Task<int> BarcodeLookup::getActivePriceTier(std::optional<qint64> firmaId,
                                                   std::optional<qint64> subeId) {
    auto reading = m_db.run(
        [firmaId, subeId](Executor& executor) { return activePriceTier(executor, firmaId, subeId); });
    co_return co_await reading;
}

QCoro::Task<void> BarcodeLookup::buildIndex() {
    waitForBackgroundBuild();
    for (;;) {
        auto step = m_db.transaction(
            [index = m_index.get()](Executor& executor) { return index->buildStep(executor); });
        if (co_await step) {
            co_return;
        }
    }
}

void BarcodeLookup::waitForBackgroundBuild() {
    while (m_preparing) { // the builder starts once its preparation on the worker is back
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_builder->wait();
}

bool BarcodeLookup::isBuildingInBackground() const {
    return m_preparing || m_builder->isRunning();
}

void BarcodeLookup::scheduleBuild() {
    if (m_preparing || m_builder->isRunning()) {
        return;
    }
    m_preparing = true;
    prepareAndBuild(); // runs on by itself; lookups use the literal queries until the index is complete
}

QCoro::Task<void> BarcodeLookup::prepareAndBuild() {
    try {
        // Restarting a torn or foreign-written index needs this connection's view of what it has seen.
        auto preparing = m_db.transaction([index = m_index.get()](Executor& executor) {
            return std::make_pair(index->prepareBuild(executor), executor.connection().path());
        });
        const auto [complete, path] = co_await preparing;
        if (!complete) {
            m_builder->start(path, m_index->chunkRows(), BarcodeIndexBuilder::Mode::build);
        }
    } catch (const std::exception& error) {
        // lookups stay right on the literal queries; the next stale lookup tries again
        qDebug().noquote() << QStringLiteral("[DatabaseManager] Barkod dizini oluşturulamadı: ") +
                                  QString::fromUtf8(error.what());
    }
    m_preparing = false;
}

int BarcodeLookup::activePriceTier(Executor& executor, std::optional<qint64> firmaId,
                                   std::optional<qint64> subeId) {
    if (!firmaId) {
        return 1;
    }
    const std::optional<QString> branch =
        subeId ? std::optional<QString>(QString::number(*subeId)) : std::nullopt;
    const auto row =
        SysParametrelerTable::getByFirmaSubeAndKod(executor, *firmaId, branch, QLatin1String(priceTierCode));
    const auto tier = row ? integerColumn(*row, QStringLiteral("deger")) : std::nullopt;
    return tier && *tier >= 1 && *tier <= 5 ? int(*tier) : 1;
}

std::optional<ProductLookupResult> BarcodeLookup::lookUp(Executor& executor, const BarcodeIndex& index,
                                                         const QString& barcode, int tier,
                                                         const QString& storageBase) {
    if (const auto item = index.findItem(executor, barcode)) {
        const auto id = integerColumn(*item, QStringLiteral("id"));
        const auto units = id ? SysItemsAltbirimlerTable::getByItemId(executor, *id) : std::vector<Row>{};
        return ProductResultBuilder::buildResultFromItemRecord(*item, units, barcode, tier, storageBase);
    }
    const auto unit = index.findAltBirim(executor, barcode);
    const auto itemId = unit ? integerColumn(*unit, QStringLiteral("item_id")) : std::nullopt;
    const auto item = itemId ? SysItemsTable::getItemById(executor, *itemId) : std::nullopt;
    if (!item) {
        return std::nullopt;
    }
    return ProductResultBuilder::buildResultFromAltBirimRecord(*item, *unit, barcode, tier, storageBase);
}

} // namespace tavrin
