/*
 * Works through one incremental synchronization as a chain of coroutines. syncProcess fetches the
 * change list, has it grouped on a pool thread, records its rows and then takes the groups one
 * after another. Product groups go through syncProduct, which marks the changes used once
 * pageProducts has paged, stored and acknowledged; parameter groups go through syncParameter. A
 * list that fails comes back in GroupOutcome and lets later groups run, while an exception out of
 * a product group ends the run. The last synchronization time is saved only when no group failed.
 */
#include "core/services/ChangeProcessor.h"

#include "core/cache/CacheManager.h"
#include "core/database/DatabaseManager.h"
#include "core/models/SynchronizationModel.h"
#include "core/models/SynchronizationResponseModel.h"
#include "core/services/BaseService.h"
#include "core/services/ChangeGroups.h"
#include "core/services/SeenProductIds.h"
#include "core/services/SyncRunGuard.h"
#include "core/services/SyncStopped.h"
#include "core/services/SyncStore.h"
#include "core/state/OnPoolThread.h"

#include <QDebug>
#include <QStringList>
#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace tavrin {

namespace {

// A page with exactly this many records is taken as full, so pageProducts asks for the next one.
constexpr qint64 kProductPageSize = 200;
constexpr qint64 kParameterPageSize = 500;
const QString kListProduct = QStringLiteral("op-Product/listProduct");
const QString kMarkProduct = QStringLiteral("op-Product/markAsDeleteProduct");

// The callback may be empty; the run then goes on without progress.
void report(const SyncProgress& onProgress, const QString& text, double fraction) {
    if (onProgress) {
        onProgress(text, fraction);
    }
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

void append(std::vector<qint64>& to, const std::vector<qint64>& ids) {
    to.insert(to.end(), ids.begin(), ids.end());
}

// Keeps the order of recordIds: {1, 2, 3} with {2, 9} handled leaves {1, 3}.
std::vector<qint64> notHandled(const std::vector<qint64>& recordIds, const std::vector<qint64>& handled) {
    const std::unordered_set<qint64> done(handled.begin(), handled.end());
    std::vector<qint64> remainder;
    std::copy_if(recordIds.begin(), recordIds.end(), std::back_inserter(remainder),
                 [&done](qint64 id) { return done.count(id) == 0; });
    return remainder;
}

// A list that was not received to its end: refused, unreachable, timed out or not an object. Its group
// stays unacknowledged for the next run.
QString listFailure(const QString& what, const RawResponse& reply) {
    // The most specific reason wins: the call's own error text, then the HTTP status of a refusal,
    // and last a general text when neither is there.
    QString detail = reply.error.value_or(QString()).trimmed();
    if (detail.isEmpty() && reply.statusCode && !reply.isSuccess()) {
        detail = QStringLiteral("HTTP ") + QString::number(*reply.statusCode);
    }
    if (detail.isEmpty()) {
        detail = QStringLiteral("geçersiz yanıt");
    }
    return what + QStringLiteral(" (") + detail +
           QStringLiteral("); sonraki senkronizasyonda yeniden denenecek.");
}

const QString kProductsNotReceived = QStringLiteral("Ürün değişiklikleri sunucudan alınamadı");

// Copies the list under shared ownership, so the store's task does not depend on the reply staying
// alive.
SyncStore::Records shareRecords(const nlohmann::ordered_json& records) {
    return std::make_shared<const nlohmann::ordered_json>(records);
}

// Module and kind must match exactly, case included; only the operation is normalised, in
// syncProcess.
bool isProductGroup(const QString& module, const QString& kind) {
    return module == QLatin1String("Stok") && kind == QLatin1String("Kart");
}

bool isParameterGroup(const QString& module, const QString& kind) {
    return (module == QLatin1String("GenelTanimlamalar") && kind == QLatin1String("Parametreler")) ||
           (module == QLatin1String("Kullanici") && kind == QLatin1String("Parametre"));
}

} // namespace

void ChangeProcessor::PageProgress::pageDone(qint64 page, qint64 products) const {
    // The share of the expected products handled, never reaching the next group's place: a server may send
    // more than expected.
    const double share =
        static_cast<double>(products) / static_cast<double>(std::max(expected, products + kProductPageSize));
    // With 1000 expected, 200 handled gives 200/1000 = 0.2, but 1000 handled gives 1000/1200,
    // about 0.83, because the divisor stays at least one page ahead. Pages count from zero, hence
    // the + 1 in the text.
    report(onProgress,
           QStringLiteral("Ürün değişiklikleri senkronize ediliyor: %1 ürün işlendi (Sayfa: %2)...")
               .arg(products)
               .arg(page + 1),
           from + (to - from) * share);
}

// Only references are kept, so all five objects must outlive any task started here.
ChangeProcessor::ChangeProcessor(BaseService& base, CacheManager& cache, DatabaseManager& database,
                                 SyncStore& store, SyncRunGuard& guard)
    : m_base(base)
    , m_cache(cache)
    , m_database(database)
    , m_store(store)
    , m_guard(guard) {}

QCoro::Task<SyncResult> ChangeProcessor::syncProcess(SyncSession session, SyncProgress onProgress) {
    auto opening = m_database.database();
    co_await opening;

    auto listing = m_guard.call(m_base, QStringLiteral("op-Sync/listSynchronization"),
                                SynchronizationModel(session.token, session.user).toJson());
    RawResponse reply = co_await listing;
    if (!reply.isSuccess() || !reply.data) {
        co_return SyncResult{
            false, reply.error.value_or(QStringLiteral("Senkronizasyon listesi sunucudan alınamadı."))};
    }
    if (!reply.data->is_object()) {
        co_return SyncResult{false, QStringLiteral("Geçersiz senkronizasyon verisi.")};
    }
    // Reading and grouping 10,000 entries takes tens of milliseconds: off the UI thread.
    auto grouping = onPoolThread([data = std::move(*reply.data), company = session.company] {
        // Left empty when the list holds no records, which syncProcess reads as being up to date.
        // A list whose entries all lack an integer id still fills it, with no groups.
        std::optional<ChangeGroups> grouped;
        const auto changes =
            SynchronizationResponseModel::fromJson(data).records().value_or(std::vector<SyncRecordsModel>{});
        if (!changes.empty()) {
            grouped.emplace(changes, company);
        }
        return grouped;
    });
    const std::optional<ChangeGroups> read = co_await grouping;

    // Having nothing to apply also counts as a completed run, so the time is saved here too.
    if (!read) {
        auto checking = m_guard.checkpoint();
        co_await checking;
        auto saving = m_cache.saveLastSyncTime();
        co_await saving;
        report(onProgress, QStringLiteral("Verileriniz güncel."), 1.0);
        co_return SyncResult{true, QStringLiteral("Verileriniz güncel. Yeni değişiklik bulunamadı.")};
    }

    // Refers into read, which lives in this coroutine until it ends, so the groups stay valid
    // across every co_await below.
    const ChangeGroups& grouped = *read;
    // Rows are stored before any group is handled, so a change stays on record even if its group
    // fails below.
    auto recording = m_store.saveChangeEntries(grouped.rows());
    co_await recording;

    qint64 updated = 0;
    std::optional<QString> failure; // the first group that could not be completed
    const auto& groups = grouped.groups();
    const double groupCount = static_cast<double>(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        const ChangeGroup& group = groups[i];
        const QStringList parts = group.key.split(QLatin1Char('|'));
        // ChangeGroups puts two separators in each key and split keeps empty parts, so even "||"
        // yields three parts.
        if (parts.size() < 3) {
            continue;
        }
        const QString operation = parts[2].trimmed().toLower();
        // Anything but these two words counts as an update.
        const bool deletion = operation == QLatin1String("sil") || operation == QLatin1String("delete");
        // Three groups start at 0.3, 0.5 and 0.7, and the last may advance towards 0.9; 1.0 is
        // kept for the end of the run.
        const double fraction = 0.1 + 0.8 * static_cast<double>(i + 1) / (groupCount + 1);
        if (isProductGroup(parts[0], parts[1])) {
            report(onProgress, QStringLiteral("Ürün değişiklikleri senkronize ediliyor..."), fraction);
            // A back office may send every product for one change: the stored catalogue is the likely size.
            qint64 expected = static_cast<qint64>(group.recordIds.size());
            if (!deletion) {
                auto counting = m_database.getTotalProductsCount();
                const qint64 stored = co_await counting;
                expected = std::max(expected, stored);
            }
            const double next = 0.1 + 0.8 * static_cast<double>(i + 2) / (groupCount + 1);
            auto products = syncProduct(session, group.changeIds, group.recordIds, deletion,
                                        PageProgress{onProgress, fraction, next, expected});
            const GroupOutcome outcome = co_await products;
            updated += outcome.count;
            // An earlier group's failure is kept, and the loop goes on so that later groups are
            // still applied.
            failure = failure ? failure : outcome.failure;
        } else if (isParameterGroup(parts[0], parts[1])) {
            report(onProgress, QStringLiteral("Parametreler güncelleniyor..."), fraction);
            auto parameters = syncParameter(session, group.changeIds);
            const GroupOutcome outcome = co_await parameters;
            failure = failure ? failure : outcome.failure;
        } else {
            // Other kinds are neither listed nor acknowledged, and do not add to the product
            // count.
            auto marking = m_store.markAsUsed(group.changeIds);
            co_await marking;
        }
    }

    if (failure) {
        co_return SyncResult{false, *failure}; // not a completed run: the last synchronization time stays
    }
    // The stop check comes before the save, so a run that must stop does not pass for a completed
    // one.
    auto checking = m_guard.checkpoint();
    co_await checking;
    auto saving = m_cache.saveLastSyncTime();
    co_await saving;
    report(onProgress, QStringLiteral("Senkronizasyon tamamlandı!"), 1.0);
    if (updated >= 1) {
        co_return SyncResult{true, QString::number(updated) + QStringLiteral(" ürün güncellendi.")};
    }
    co_return SyncResult{true, QStringLiteral("Senkronizasyon tamamlandı. Yeni veri işlendi.")};
}

QCoro::Task<ChangeProcessor::GroupOutcome>
ChangeProcessor::syncProduct(SyncSession session, std::vector<qint64> changeIds,
                             std::vector<qint64> recordIds, bool deletion, PageProgress progress) {
    auto handling = pageProducts(session, recordIds, deletion, progress);
    GroupOutcome outcome = co_await handling;
    // Reached only after pageProducts has returned, so the changes stay open when paging throws or
    // reports a failure. A failed acknowledgement post does not hold this back, since acknowledge
    // only logs it.
    if (!outcome.failure && !changeIds.empty()) {
        auto marking = m_store.markAsUsed(changeIds);
        co_await marking;
    }
    co_return outcome;
}

QCoro::Task<ChangeProcessor::GroupOutcome> ChangeProcessor::pageProducts(SyncSession session,
                                                                         std::vector<qint64> recordIds,
                                                                         bool deletion,
                                                                         PageProgress progress) {
    GroupOutcome outcome;
    qint64& count = outcome.count;
    std::vector<qint64> acknowledged;
    std::vector<qint64> handled;
    SeenProductIds seen;
    const QString type = deletion ? QStringLiteral("delete") : QStringLiteral("update");
    for (qint64 page = 0;; ++page) {
        auto listing = m_guard.call(m_base, kListProduct, session.listBody(type, page, kProductPageSize));
        const RawResponse reply = co_await listing;
        bool objectReply = false;
        // recordsOf gives null for more than one reason; objectReply separates a reply without a
        // list, which ends the paging, from a call that failed.
        const auto* records = SyncSession::recordsOf(reply, &objectReply);
        if (!objectReply) {
            // What earlier pages listed is deleted or written already, but nothing is acknowledged: the next
            // run lists the group again.
            outcome.failure = listFailure(kProductsNotReceived, reply);
            co_return outcome;
        }
        if (records != nullptr && !records->empty()) {
            std::vector<qint64> ids;
            if (deletion) {
                ids = SeenProductIds::idsOf(*records);
                // A server that pages the same products again makes this throw, before this page
                // reaches the store; without it, full pages could repeat without end.
                seen.addNewPage(ids, page);
                if (!ids.empty()) {
                    auto deleting = m_store.deleteProductListFromDatabase(ids);
                    co_await deleting;
                    count += static_cast<qint64>(ids.size());
                }
            } else {
                seen.addNewPage(*records, page);
                auto saving = m_store.saveProductListToDatabase(shareRecords(*records), session.company);
                SavedProducts saved = co_await saving;
                count += saved.count;
                // Only the ids the store reports as valid count as handled, not every record on
                // the page.
                ids = std::move(saved.validIds);
            }
            append(acknowledged, ids);
            append(handled, ids);
            progress.pageDone(page, count);
            // 450 products arrive as 200, 200 and 50, and the short page ends the loop. With 400,
            // a third, empty page ends it; being past page 0, it skips the branch below.
            if (static_cast<qint64>(records->size()) == kProductPageSize) {
                continue;
            }
        } else if (page == 0 && !recordIds.empty()) {
            // The server lists nothing: what the change log named is deleted (or taken as written). The
            // remainder step below names the same ids again, so they are acknowledged twice (and deletions
            // deleted and counted twice).
            if (deletion) {
                auto deleting = m_store.deleteProductListFromDatabase(recordIds);
                co_await deleting;
                count += static_cast<qint64>(recordIds.size());
            }
            append(acknowledged, recordIds);
        }
        break;
    }
    const std::vector<qint64> remainder = notHandled(recordIds, handled);
    if (deletion && !remainder.empty()) {
        auto deleting = m_store.deleteProductListFromDatabase(remainder);
        co_await deleting;
        count += static_cast<qint64>(remainder.size());
    }
    append(acknowledged, remainder);
    // Nothing is posted when neither the pages nor the change log gave an id.
    if (!acknowledged.empty()) {
        auto sending = acknowledge(
            kMarkProduct,
            deletion ? session.acknowledgeBody(acknowledged, {}) : session.acknowledgeBody({0}, acknowledged),
            QStringLiteral("[SyncService] markAsDeleteProduct (") + type + QStringLiteral(") hata: "));
        co_await sending;
    }
    co_return outcome;
}

QCoro::Task<ChangeProcessor::GroupOutcome> ChangeProcessor::syncParameter(SyncSession session,
                                                                          std::vector<qint64> changeIds) {
    GroupOutcome outcome;
    try {
        auto listing = m_guard.call(m_base, QStringLiteral("op-Parameter/listParameter"),
                                    session.listBody(QStringLiteral("update"), 0, kParameterPageSize));
        const RawResponse reply = co_await listing;
        bool objectReply = false;
        const auto* records = SyncSession::recordsOf(reply, &objectReply);
        if (!objectReply) {
            outcome.failure =
                listFailure(QStringLiteral("Parametre değişiklikleri sunucudan alınamadı"), reply);
            co_return outcome;
        }
        // An empty list is not a failure: there is nothing to save, yet the changes below are
        // still closed.
        if (records != nullptr && !records->empty()) {
            auto saving = m_store.saveParameters(shareRecords(*records), session.company, session.branch);
            co_await saving;
        }
        if (!changeIds.empty()) {
            auto marking = m_store.markAsUsed(changeIds);
            co_await marking;
            // Checked between the local mark and the post, so a run that must stop in between
            // sends no acknowledgement.
            auto checking = m_guard.checkpoint();
            co_await checking;
            auto sending = m_guard.call(m_base, QStringLiteral("op-Parameter/markAsDeleteParameter"),
                                        session.acknowledgeBody(changeIds, {}));
            co_await sending;
        }
        co_return outcome;
    } catch (const SyncStopped&) {
        throw; // the whole run ends, not only this group
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SyncService] Parameter sync hata: ") + errorText(error);
        // Unlike in a product group, a database error ends up here as a failed outcome instead of
        // leaving syncProcess.
        outcome.failure = QStringLiteral("Parametreler güncellenemedi: ") + errorText(error);
    }
    co_return outcome;
}

QCoro::Task<void> ChangeProcessor::acknowledge(QString path, nlohmann::ordered_json body, QString logPrefix) {
    // A run that must stop does not tell the server it applied anything.
    auto checking = m_guard.checkpoint();
    co_await checking;
    // The run's commits do not wait for the disk: what the server is told was applied must be there first.
    auto syncing = m_database.syncToDisk();
    co_await syncing;
    // Only the post is guarded: an exception from the stop check or the disk sync above reaches
    // the caller, and the server is then told nothing.
    try {
        auto sending = m_guard.call(m_base, path, std::move(body));
        co_await sending;
    } catch (const SyncStopped&) {
        throw;
    } catch (const std::exception& error) {
        qDebug().noquote() << logPrefix + errorText(error);
    }
}

} // namespace tavrin
