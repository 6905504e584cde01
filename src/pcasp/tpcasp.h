#pragma once
// The classifier of the PCASP: per state and year, from the PCASP database
// and the column lists compiled in (campos_conta_corrente.cpp).

#include "pcasp/ipcasp.h"

#include <optional>
#include <stdexcept>

namespace sicom::pcasp {

// The federal units, in the order of their codes.
enum TPCASPUF {
    ufAC, ufAL, ufAM, ufAP, ufBA, ufCE, ufDF, ufES, ufGO, ufMA, ufMG, ufMS, ufMT, ufPA,
    ufPB, ufPE, ufPI, ufPR, ufRJ, ufRN, ufRO, ufRR, ufRS, ufSC, ufSE, ufSP, ufTO,
};

// The position of a two-letter state code ("MG" gives ufMG); -1 for any other text.
int posicaoEstado(const QString& estado);

// A state code the classifier has no constants for.
class EstadoDesconhecido : public std::invalid_argument {
public:
    explicit EstadoDesconhecido(const QString& estado);
    QString message() const { return message_; }
private:
    QString message_;
};

// The position of a state code, raising EstadoDesconhecido for an unknown one.
TPCASPUF estadoValido(const QString& estado);

// Length of a state's revenue code and its default expense sub-breakdown.
int tamanhoReceita(TPCASPUF uf);
QString subdesdobroPadrao(TPCASPUF uf);

// An economic expense classification: "3.3.90.30.07" split into its parts.
class TCatec {
public:
    explicit TCatec(const QString& pontuado);
    QString categoria, grupo, modalidade, elemento, desdobro, subdesdobro;
    // The parts joined by "."; desdobro and subdesdobro only when not empty.
    QString ToString() const;
    // The first five parts without separators, then subdesdobro or, when it
    // is empty, the state's default sub-breakdown.
    QString ToString(TPCASPUF uf) const;
};

// A revenue code.
class TCodre {
public:
    explicit TCodre(const QString& codre) : codre(codre) {}
    QString codre;
    // Without points, cut to the state's length of a revenue code.
    QString ToString(TPCASPUF uf) const;
};

class TPCASPDespesaResult : public IPCASPDespesaResult {
public:
    QString ContaDebito() const override { return FContaDebito; }
    QString FiltroDebito() const override { return FFiltroDebito; }
    QString ContaCredito() const override { return FContaCredito; }
    QString FiltroCredito() const override { return FFiltroCredito; }
    void SetContaDebito(const QString& v) override { FContaDebito = v; }
    void SetFiltroDebito(const QString& v) override { FFiltroDebito = v; }
    void SetContaCredito(const QString& v) override { FContaCredito = v; }
    void SetFiltroCredito(const QString& v) override { FFiltroCredito = v; }
private:
    QString FFiltroCredito, FFiltroDebito, FContaCredito, FContaDebito;
};

class TPCASPReceitaResult : public IPCASPReceitaResult {
public:
    QString ContaVariacao() const override { return FCONTA_BALCO_PATRIM_V; }
    QString ContaCompetencia() const override { return FCONTA_BALCO_PATRIM_C; }
    QString FiltroVariacao() const override { return FFILTRO_BALCO_PATRIM_V; }
    QString FiltroCompetencia() const override { return FFILTRO_BALCO_PATRIM_C; }
    void SetContaVariacao(const QString& v) override { FCONTA_BALCO_PATRIM_V = v; }
    void SetContaCompetencia(const QString& v) override { FCONTA_BALCO_PATRIM_C = v; }
    void SetFiltroVariacao(const QString& v) override { FFILTRO_BALCO_PATRIM_V = v; }
    void SetFiltroCompetencia(const QString& v) override { FFILTRO_BALCO_PATRIM_C = v; }
private:
    QString FCONTA_BALCO_PATRIM_V, FFILTRO_BALCO_PATRIM_V, FCONTA_BALCO_PATRIM_C, FFILTRO_BALCO_PATRIM_C;
};

// The column lists of a chart state's current-account breakdowns, by type
// and format; null when the state, the type or the format has none.
QVariant camposContaCorrente(const QString& ufPlano, const QString& exercicio, int tipo, const QString& formato);

class TPCASP : public IPCASP {
public:
    // Reads whether the accounting database uses the PCASP and how the
    // state follows the standard sets. An unknown state raises EstadoDesconhecido.
    TPCASP(const QString& estado, const QString& exercicio, IPCASPDataAccessPtr dataAccess);
    static IPCASPPtr Create(const QString& estado, const QString& exercicio, IPCASPDataAccessPtr dataAccess)
    {
        return std::make_shared<TPCASP>(estado, exercicio, std::move(dataAccess));
    }

    std::shared_ptr<IPCASPDespesaResult> ClassificaDespesa(const QString& catec) override;
    std::shared_ptr<IPCASPReceitaResult> ClassificaReceita(const QString& codre) override;
    bool UtilizaPcasp() override;
    bool UtilizaPcaspEstadual() override;
    bool UtilizaPlanoPadrao() const override { return FUtilizaPlanoPadrao; }
    QString UFReceita() const override { return F_UF_RECEITA; }
    QString UFDespesa() const override { return F_UF_DESPESA; }
    QString UFPlano() const override { return F_UF_PLANO; }
    int TamanhoPorEstado() const override;
    int TamanhoSubdesdobro(const QString& estado) const override;
    QString ContaPar813(const QString& conta) override;
    QVariant CamposContaCorrente(int tipo, const QString& formato) const override;
    QVariant ArquivoAuxiliar(const QString& nome) override;

private:
    IPCASPDataAccessPtr FDataAccess;
    bool FPCASPAtivo = false;
    QString FExercicio;
    QString FEstado;
    TPCASPUF FUf;
    std::optional<bool> FUtilizaPcasp;   // computed on the first question
    bool FUtilizaPlanoPadrao = false;
    QString F_UF_RECEITA, F_UF_DESPESA, F_UF_PLANO;
};

} // namespace sicom::pcasp
