#pragma once
// The PCASP classifier as interfaces: how the public-sector chart of accounts
// is applied in each state and year. The trial balance asks it for the column
// lists of the current-account breakdowns; the other operations complete the
// package. Objects are held by shared pointers and freed with the last one.

#include "data/fb.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace sicom::pcasp {

// The rows of one query, taken whole: column names (upper case, as the query
// names them) and the values of each row.
struct PacoteDados {
    QStringList colunas;
    std::vector<std::vector<db::Value>> linhas;

    bool vazio() const { return linhas.empty(); }
    // The column's index, -1 when the query has no such column.
    int coluna(const QString& nome) const;
    // The text of a column of a row, trailing blanks removed; empty for NULL
    // or a column the query does not have.
    QString texto(std::size_t linha, const QString& nome) const;
};

// Where the classifier's queries go. Every value reaches the SQL as a bound
// parameter.
class IPCASPDataAccess {
public:
    virtual ~IPCASPDataAccess() = default;
    // A query on the PCASP database.
    virtual PacoteDados ConsultaPCASP(const QString& sql, const db::Params& params = {}) = 0;
    // A query on the accounting database.
    virtual PacoteDados ConsultaContabil(const QString& sql, const db::Params& params = {}) = 0;
};

// How a commitment of an expense classification is booked.
class IPCASPDespesaResult {
public:
    virtual ~IPCASPDespesaResult() = default;
    virtual QString ContaDebito() const = 0;
    virtual QString FiltroDebito() const = 0;
    virtual QString ContaCredito() const = 0;
    virtual QString FiltroCredito() const = 0;
    virtual void SetContaDebito(const QString& v) = 0;
    virtual void SetFiltroDebito(const QString& v) = 0;
    virtual void SetContaCredito(const QString& v) = 0;
    virtual void SetFiltroCredito(const QString& v) = 0;
};

// How a revenue code is booked: the variation and the accrual accounts and filters.
class IPCASPReceitaResult {
public:
    virtual ~IPCASPReceitaResult() = default;
    virtual QString ContaVariacao() const = 0;
    virtual QString ContaCompetencia() const = 0;
    virtual QString FiltroVariacao() const = 0;
    virtual QString FiltroCompetencia() const = 0;
    virtual void SetContaVariacao(const QString& v) = 0;
    virtual void SetContaCompetencia(const QString& v) = 0;
    virtual void SetFiltroVariacao(const QString& v) = 0;
    virtual void SetFiltroCompetencia(const QString& v) = 0;
};

class IPCASP {
public:
    virtual ~IPCASP() = default;
    // A dotted expense classification ("3.3.90.30.07").
    virtual std::shared_ptr<IPCASPDespesaResult> ClassificaDespesa(const QString& catec) = 0;
    virtual std::shared_ptr<IPCASPReceitaResult> ClassificaReceita(const QString& codre) = 0;
    virtual bool UtilizaPcasp() = 0;
    virtual bool UtilizaPcaspEstadual() = 0;
    virtual bool UtilizaPlanoPadrao() const = 0;
    // The state under which revenue, expense and the chart are looked up: the
    // state itself, or "SP" for the standard sets.
    virtual QString UFReceita() const = 0;
    virtual QString UFDespesa() const = 0;
    virtual QString UFPlano() const = 0;
    virtual int TamanhoPorEstado() const = 0;
    // Length of a state's default expense sub-breakdown.
    virtual int TamanhoSubdesdobro(const QString& estado) const = 0;
    // The account paired with a credited account in the event "8.13-22";
    // empty when there is none.
    virtual QString ContaPar813(const QString& conta) = 0;
    // The columns with which a journal query selects ("S", "TCES"), groups
    // ("G", "TCEG") or names ("A", a list) the breakdown of a current-account
    // type; null when the chart's state does not define it.
    virtual QVariant CamposContaCorrente(int tipo, const QString& formato) const = 0;
    // The contents of an auxiliary file of the PCASP database; null when absent.
    virtual QVariant ArquivoAuxiliar(const QString& nome) = 0;
};

using IPCASPPtr = std::shared_ptr<IPCASP>;
using IPCASPDataAccessPtr = std::shared_ptr<IPCASPDataAccess>;

} // namespace sicom::pcasp
