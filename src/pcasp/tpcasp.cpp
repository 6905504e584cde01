/*
 * Classifies expense and revenue codes against the PCASP database for one state and financial
 * year. The constructor turns the state code into a TPCASPUF position and reads from the
 * accounting database whether the client has the PCASP switched on. It also decides, separately
 * for revenue, expense and chart, whether lookups use the state's own code or the "SP" standard
 * sets. ClassificaDespesa and ClassificaReceita cut the code to the state's format, read one row
 * for that code, set and year, and copy its filters and accounts into a new result object. Every
 * query goes through the injected data access.
 */
#include "pcasp/tpcasp.h"

#include <array>

namespace sicom::pcasp {

namespace {

// The order matches the TPCASPUF enum, so an index here is the enum value; posicaoEstado and
// estadoValido rely on this, and the two lists must change together.
constexpr std::array<const char*, 27> kEstados = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                                  "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// The code whose sets stand for the standard; escolhe answers it in place of the state's own code.
const QString kPadrao = QStringLiteral("SP");

// The journal's account in the filters of the PCASP database.
QString comConta(QString filtro)
{
    return filtro.replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO"));
}

// Exact, case-sensitive comparison: "pr" does not match "PR".
bool umDe(const QString& estado, std::initializer_list<const char*> lista)
{
    for (const char* e : lista)
        if (estado == QLatin1String(e))
            return true;
    return false;
}

} // namespace

int PacoteDados::coluna(const QString& nome) const
{
    // The argument is uppercased, and lePacote stores the column names uppercased, so any case
    // matches; -1 when the packet has no such column.
    return int(colunas.indexOf(nome.toUpper()));
}

QString PacoteDados::texto(std::size_t linha, const QString& nome) const
{
    const int c = coluna(nome);
    // A missing column or a row past the end gives an empty string, so reading row 0 of an empty
    // packet returns "" instead of failing.
    if (c < 0 || linha >= linhas.size())
        return {};
    QString t = linhas[linha][std::size_t(c)].toText();
    // Only trailing spaces are dropped, the padding of a CHAR column, so "S   " compares equal to
    // "S"; leading spaces stay.
    while (!t.isEmpty() && t.back() == QLatin1Char(' '))
        t.chop(1);
    return t;
}

int posicaoEstado(const QString& estado)
{
    // Linear search with exact case, so "mg" gives -1.
    for (std::size_t i = 0; i < kEstados.size(); ++i)
        if (estado == QLatin1String(kEstados[i]))
            return int(i);
    return -1;
}

// The message is built twice: as a std::string for what() and kept as a QString for message().
EstadoDesconhecido::EstadoDesconhecido(const QString& estado)
    : std::invalid_argument(QStringLiteral("Estado desconhecido para o PCASP: \"%1\".").arg(estado).toStdString()),
      message_(QStringLiteral("Estado desconhecido para o PCASP: \"%1\".").arg(estado))
{
}

TPCASPUF estadoValido(const QString& estado)
{
    const int p = posicaoEstado(estado);
    if (p < 0)
        throw EstadoDesconhecido(estado);
    // The cast is sound because p lies in 0..26 and kEstados follows the enum order.
    return TPCASPUF(p);
}

// The number of characters left after the points are removed in TCodre::ToString; states not
// listed use 8.
int tamanhoReceita(TPCASPUF uf)
{
    switch (uf) {
    case ufAL: case ufTO: return 16;
    case ufMT: case ufPA: return 10;
    case ufPR: return 12;
    case ufRO: case ufRS: return 14;
    default: return 8;
    }
}

// Its length is read by TamanhoSubdesdobro: 8, 4, 6 or 2 zeros.
QString subdesdobroPadrao(TPCASPUF uf)
{
    switch (uf) {
    case ufAL: case ufTO: return QStringLiteral("00000000");
    case ufMT: case ufPA: case ufPR: return QStringLiteral("0000");
    case ufRO: case ufRS: return QStringLiteral("000000");
    default: return QStringLiteral("00");
    }
}

TCatec::TCatec(const QString& pontuado)
{
    const QStringList partes = pontuado.split(QLatin1Char('.'));
    QString* campos[] = {&categoria, &grupo, &modalidade, &elemento, &desdobro};
    // Parts beyond the fifth are joined to subdesdobro with no separator: "3.3.90.30.07.01.02"
    // gives subdesdobro "0102". With fewer than five parts, the fields left over stay empty.
    for (qsizetype i = 0; i < partes.size(); ++i) {
        if (i < 5)
            *campos[i] = partes[i];
        else
            subdesdobro += partes[i];
    }
}

QString TCatec::ToString() const
{
    // The first four parts are always joined, even when empty; an empty desdobro is left out, so
    // the later parts move up one place.
    QStringList partes = {categoria, grupo, modalidade, elemento};
    if (!desdobro.isEmpty())
        partes << desdobro;
    if (!subdesdobro.isEmpty())
        partes << subdesdobro;
    return partes.join(QLatin1Char('.'));
}

QString TCatec::ToString(TPCASPUF uf) const
{
    // For MG, "3.3.90.30.07" gives "33903007" plus the default "00", that is "3390300700"; for AL
    // the default adds eight zeros instead.
    return categoria + grupo + modalidade + elemento + desdobro + (subdesdobro.isEmpty() ? subdesdobroPadrao(uf) : subdesdobro);
}

QString TCodre::ToString(TPCASPUF uf) const
{
    QString t = codre;
    t.remove(QLatin1Char('.'));
    return t.left(tamanhoReceita(uf));
}

TPCASP::TPCASP(const QString& estado, const QString& exercicio, IPCASPDataAccessPtr dataAccess)
    : FDataAccess(std::move(dataAccess)), FExercicio(exercicio), FEstado(estado), FUf(estadoValido(estado))
{
    // True only when the first column of the first row, trimmed, is exactly "S"; an empty result
    // leaves it false.
    const PacoteDados cli = FDataAccess->ConsultaContabil(QStringLiteral("select pcasp from cadcli"));
    FPCASPAtivo = !cli.vazio() && cli.linhas[0][0].toText().trimmed() == QLatin1String("S");

    const PacoteDados uf = FDataAccess->ConsultaPCASP(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = ?"),
        {estado});
    // Before 2014 a few states followed the standard sets whatever their row says.
    const bool antes2014 = exercicio.toInt() < 2014;
    // An exception state before 2014 always gets the standard. Otherwise a column holding "S"
    // selects the standard and anything else the state's own code. A missing row reads as "",
    // which also gives the state's own code.
    auto escolhe = [&](const char* coluna, bool excecao) {
        if (excecao && antes2014)
            return kPadrao;
        return uf.texto(0, QLatin1String(coluna)) == QLatin1String("S") ? kPadrao : estado;
    };
    F_UF_RECEITA = escolhe("UTILIZA_RECEITA_PADRAO", umDe(estado, {"RR", "PI", "PB"}));
    F_UF_DESPESA = escolhe("UTILIZA_DESPESA_PADRAO", umDe(estado, {"RR", "PI", "PB"}));
    // PE is an exception for the chart only, not for revenue or expense.
    F_UF_PLANO = escolhe("UTILIZA_PLANO_PADRAO", umDe(estado, {"RR", "PI", "PB", "PE"}));
    FUtilizaPlanoPadrao = F_UF_PLANO == kPadrao;
}

std::shared_ptr<IPCASPDespesaResult> TPCASP::ClassificaDespesa(const QString& catec)
{
    // The code is formatted with the lengths of FUf, the state itself, even when F_UF_DESPESA
    // selects the standard sets.
    const PacoteDados p = FDataAccess->ConsultaPCASP(QStringLiteral("select * from TABCATEC where CATEC = ? and uf = ? and ano = ?"),
                                                     {TCatec(catec).ToString(FUf), F_UF_DESPESA, FExercicio});
    auto r = std::make_shared<TPCASPDespesaResult>();
    // When no row is found, the result is returned with all four strings empty.
    if (!p.vazio()) {
        r->SetFiltroDebito(comConta(p.texto(0, QStringLiteral("EMPENHO_DEBITO"))));
        r->SetFiltroCredito(comConta(p.texto(0, QStringLiteral("EMPENHO_CREDITO"))));
        r->SetContaDebito(p.texto(0, QStringLiteral("CONTA_VARIACAO")));
        r->SetContaCredito(p.texto(0, QStringLiteral("CONTA_COMPETEN")));
    }
    return r;
}

std::shared_ptr<IPCASPReceitaResult> TPCASP::ClassificaReceita(const QString& codre)
{
    const PacoteDados p = FDataAccess->ConsultaPCASP(QStringLiteral("select * from tabreceita where codre = ? and uf = ? and ano = ?"),
                                                     {TCodre(codre).ToString(FUf), F_UF_RECEITA, FExercicio});
    auto r = std::make_shared<TPCASPReceitaResult>();
    if (!p.vazio()) {
        r->SetFiltroVariacao(comConta(p.texto(0, QStringLiteral("FILTRO_VARIACAO"))));
        r->SetFiltroCompetencia(comConta(p.texto(0, QStringLiteral("FILTRO_COMPETEN"))));
        r->SetContaVariacao(p.texto(0, QStringLiteral("CONTA_VARIACAO")));
        r->SetContaCompetencia(p.texto(0, QStringLiteral("CONTA_COMPETEN")));
    }
    return r;
}

bool TPCASP::UtilizaPcasp()
{
    // The answer is cached in the optional, so the query runs at most once per object. FPCASPAtivo
    // was already read by the constructor.
    if (!FUtilizaPcasp) {
        // PA in 2014 counts as using the PCASP whenever the client's switch is on, whatever
        // ESTADOS_PCASP says.
        if (FExercicio == QLatin1String("2014") && FEstado == QLatin1String("PA") && FPCASPAtivo) {
            FUtilizaPcasp = true;
        } else {
            const PacoteDados p =
                FDataAccess->ConsultaPCASP(QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ?"), {FEstado});
            const QString inicial = p.texto(0, QStringLiteral("EXERC_INICIAL"));
            // The years are compared as strings, which orders same-length years like numbers:
            // "2014" <= "2015". An empty or missing start year gives false.
            FUtilizaPcasp = !p.vazio() && !inicial.isEmpty() && inicial <= FExercicio;
        }
    }
    return *FUtilizaPcasp;
}

bool TPCASP::UtilizaPcaspEstadual()
{
    // True only for these seven states, and only once UtilizaPcasp is true.
    return UtilizaPcasp() && umDe(FEstado, {"PR", "TO", "RO", "MT", "AL", "RS", "PA"});
}

// A table of its own, separate from tamanhoReceita: AC, for one, gives 8 here but 8 there only
// through the default.
int TPCASP::TamanhoPorEstado() const
{
    switch (FUf) {
    case ufRO: case ufRS: return 10;
    case ufPR: return 9;
    case ufTO: case ufAL: return 11;
    case ufMT: case ufPA: case ufAC: return 8;
    default: return 7;
    }
}

int TPCASP::TamanhoSubdesdobro(const QString& estado) const
{
    // Unlike the other members, this validates the state passed in, not FEstado, and raises
    // EstadoDesconhecido for an unknown code.
    return int(subdesdobroPadrao(estadoValido(estado)).size());
}

QString TPCASP::ContaPar813(const QString& conta)
{
    // Reads the previous year's rows of this event with accounts starting with "2", in GRUPO
    // order. The pair of an account is taken to be the row right after it.
    const PacoteDados p = FDataAccess->ConsultaPCASP(
        QStringLiteral("select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO = ? AND UF = ? "
                       "ORDER BY GRUPO"),
        {QString::number(FExercicio.toInt() - 1), F_UF_PLANO});
    for (std::size_t i = 0; i < p.linhas.size(); ++i) {
        if (p.texto(i, QStringLiteral("CONTA")) != conta.trimmed())
            continue;
        // The pair exists only when the matched row is not a debit ("D") and is not the last row;
        // otherwise, or when no row matches, the answer is empty. For rows [2.1 C, 2.2 D], asking
        // for 2.1 gives 2.2.
        if (p.texto(i, QStringLiteral("D_C")) == QLatin1String("D") || i + 1 >= p.linhas.size())
            return {};
        return p.texto(i + 1, QStringLiteral("CONTA"));
    }
    return {};
}

QVariant TPCASP::CamposContaCorrente(int tipo, const QString& formato) const
{
    // Uses the chart state F_UF_PLANO, so a state following the standard chart gets the standard
    // lists.
    return camposContaCorrente(F_UF_PLANO, FExercicio, tipo, formato);
}

QVariant TPCASP::ArquivoAuxiliar(const QString& nome)
{
    // The file name is uppercased before the lookup; with no row the result is a null QVariant,
    // otherwise DADOS of the first row as text.
    const PacoteDados p =
        FDataAccess->ConsultaPCASP(QStringLiteral("select codigo,dados from arq_aux where nomearq = ?"), {nome.toUpper()});
    if (p.vazio())
        return {};
    return p.linhas[0][std::size_t(p.coluna(QStringLiteral("DADOS")))].toText();
}

} // namespace sicom::pcasp
