#pragma once
// Writing the demonstration rows: one transaction per table, the rows counted
// by table, values turned into bound parameters.

#include "data/fb.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace sicom::demo {

inline db::Param text(const QString& s) { return s.isEmpty() ? db::Param() : db::Param(s); }
inline db::Param date(const QDate& d) { return d.isValid() ? db::Param(d) : db::Param(); }
inline db::Param key(int n) { return n ? db::Param(n) : db::Param(); }
inline db::Param money(std::int64_t centavos) { return db::Param(db::Scaled{centavos, -2}); }

// "A,B,C" as a list of column names.
inline QStringList cols(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(','), Qt::SkipEmptyParts); }

// Inserts rows of one table inside one transaction and counts them.
class Writer {
public:
    Writer(db::Connection& c, QMap<QString, qint64>& counts) : c_(c), counts_(counts) {}

    template <class Rows, class ToParams, class Keep>
    void insert(const QString& table, const QStringList& columns, const Rows& rows, ToParams toParams, Keep keep)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db::Transaction tx = c_.begin();
        db::Statement st = tx.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        qint64 n = 0;
        for (const auto& r : rows) {
            if (!keep(r))
                continue;
            st.execute(toParams(r));
            ++n;
        }
        tx.commit();
        counts_[table] += n;
    }

    template <class Rows, class ToParams>
    void insert(const QString& table, const QStringList& columns, const Rows& rows, ToParams toParams)
    {
        insert(table, columns, rows, toParams, [](const auto&) { return true; });
    }

    // Runs one statement that changes rows already written (no count).
    void execute(const QString& sql, const db::Params& params = {}) { c_.execute(sql, params); }
    // Reads rows already written.
    db::ResultSet query(const QString& sql, const db::Params& params = {}) { return c_.query(sql, params); }

private:
    db::Connection& c_;
    QMap<QString, qint64>& counts_;
};

struct Model;

// The data of the supplementary registries (extra-budget types, budget units,
// procurement forecast, items and phase responsibles), written after the
// registers they refer to (supplementary.cpp).
void writeSupplementary(Writer& w, const Model& m);

// The budget revenue: codes, records, updates of the estimate and receipts
// (receitas.cpp), written before the treasury ledger that refers to them.
void writeRevenue(Writer& w, const Model& m);

// The prefeitura's budget changes of the quarter: decrees with their laws
// and movements (alteracoes.cpp), written after the expense records.
void writeBudgetChanges(Writer& w, const Model& m, int escala);

// The stages of the procurement processes (details, lots, surveys, bids,
// awards, commissions, opinions, publications), the suppliers' partners and
// certificates, the catalogue items of the quarter and new processes of each
// month, scaled by `escala`; written after writeSupplementary (licitacoes.cpp).
void writeProcurementStages(Writer& w, const Model& m, int escala);

// Receipt orders and transfers (treasury.cpp), written before the receipts
// and the ledger lines that refer to them.
void writeTreasury(Writer& w, const Model& m);

// The year's journal in the court's terms, its chart and monthly totals,
// booked from the events written before (diario.cpp).
void writeJournal(Writer& w, const Model& m);

// The DESPES rows of the commitments carried over from earlier years and of
// their reductions (carryover.cpp); their records are among the model's.
void writeCarriedOver(Writer& w, const Model& m);

// Adhesions, dispensations, contracts with their allocations, signatures and
// additive terms; written after writeProcurementStages (contratos.cpp).
void writeContractsAndDispensations(Writer& w, const Model& m);

// The quarter's extra-budget receipts and payments and the transfers to the
// chamber (extraorcamentarias.cpp), written after the months' movements.
void writeExtraBudget(Writer& w, const Model& m);

// The invoices of the liquidations and the fleet: vehicles, requisitions,
// trips and write-offs (notas_frota.cpp), written after the months' movements.
void writeInvoicesAndFleet(Writer& w, const Model& m, int escala);

} // namespace sicom::demo
