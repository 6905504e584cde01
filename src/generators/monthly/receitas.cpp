// PAREC, REC and ARC: the updates of the revenue estimate, the revenue
// collected and the reversals of collected revenue of the entity in the
// month, each revenue code followed by its amounts per source of funds.
//
// Each file reads its rows once, grouped by code, source and name, and adds
// them up in memory: one parent per court code (codes compared by their
// digits), its amount the sum of its rows, its name the first in the
// database's order, and one child per source. PAREC and REC code a revenue
// alike: its nature from its court code (naturezaReceitaTce) and a
// deduction's identifier by one table (identificadorDeducao), so that both
// files speak of the same revenue in the same terms.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace sicom {
namespace {

const LayoutRegistro kParec10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codOrgao", "TF", 2},
    {"eDeducaoDeReceita", "TF", 1},
    {"identificadorDeducao", "TF", 2},
    {"naturezaReceita", "ST", 8},
    {"tipoAtualizacao", "TF", 1},
    {"especificacao", "ST", 100},
    {"vlAcrescidoReduzido", "VL", 14},
}};

const LayoutRegistro kParec11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReduzido", "ST", 15},
    {"codFonteRecursos", "TF", 3},
    {"vlFonte", "VL", 14},
}};

const LayoutRegistro kRec10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codReceita", "ST", 15},
    {"codOrgao", "TF", 2},
    {"eDeducaoDeReceita", "TF", 1},
    {"identificadorDeducao", "TF", 2},
    {"naturezaReceita", "ST", 8},
    {"especificacao", "ST", 100},
    {"vlArrecadado", "VL", 14},
}};

const LayoutRegistro kRec11{"11", {
    {"tipoRegistro", "TF", 2},
    {"codReceita", "ST", 15},
    {"codFonteRecursos", "TF", 3},
    {"vlArrecadadoFonte", "VL", 14},
}};

const LayoutRegistro kArc20{"20", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"codEstorno", "ST", 15},
    {"eDeducaoDeReceita", "TF", 1},
    {"identificadorDeducao", "TF", 2},
    {"naturezaReceitaEstornada", "ST", 8},
    {"especificacaoEstornada", "ST", 100},
    {"vlEstornado", "VL", 14},
}};

const LayoutRegistro kArc21{"21", {
    {"tipoRegistro", "TF", 2},
    {"codEstorno", "ST", 15},
    {"codFonteEstornada", "TF", 3},
    {"vlEstornadoFonte", "VL", 14},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsParec{"AcompMens_PAREC", {&kParec10, &kParec11}};
const DeclaraLayouts kLayoutsRec{"AcompMens_REC", {&kRec10, &kRec11}};
const DeclaraLayouts kLayoutsArc{"AcompMens_ARC", {&kArc20, &kArc21}};

// One parent record: the sum of its rows, the first of their names and the
// sum per source of funds, sources in order.
struct Grupo {
    QStringList chave;      // the codes that tell the parent apart
    QString especificacao;
    bool temNome = false;
    Decimal valor;
    std::map<QString, Decimal> fontes;

    void soma(const QString& fonte, const Decimal& v)
    {
        valor += v;
        fontes[fonte] += v;
    }
    // Keeps the first name in the database's order; a missing name comes
    // first, as NULL does in an ascending order.
    void nome(const QString& n)
    {
        if (!temNome || comparaTextoBanco(n, especificacao) < 0)
            especificacao = n;
        temNome = true;
    }
};

// The parents of a file, each once.
class Grupos {
public:
    Grupo& de(const QStringList& chave)
    {
        const QString k = chave.join(QChar(0x1f));
        const auto it = indice_.constFind(k);
        if (it != indice_.cend())
            return grupos_[*it];
        indice_.insert(k, grupos_.size());
        Grupo& g = grupos_.emplace_back();
        g.chave = chave;
        return g;
    }
    // In the order of their codes, digits compared: a dotted court code
    // takes its place among the others.
    std::vector<const Grupo*> lista() const
    {
        std::vector<const Grupo*> l;
        for (const Grupo& g : grupos_)
            l.push_back(&g);
        std::sort(l.begin(), l.end(), [](const Grupo* a, const Grupo* b) { return a->chave < b->chave; });
        return l;
    }
private:
    QHash<QString, std::size_t> indice_;
    std::vector<Grupo> grupos_;
};

void erroEspecificacao(MotorGeracao& e)
{
    e.RegistraErro(QStringLiteral("ESPECIFICACAO DA RECEITA CONFORME TABELA DO TCE-MG"), QStringLiteral("NÃO INFORMADO."),
                   QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS."));
}

// Raises (positive) and lowerings (negative, made positive) of the estimate,
// per court code, entity code, name and source.
QString sqlParec()
{
    const QString ramo = QStringLiteral(
        "select rd.COD_TCE, rd.CODRE, '%1' as SINAL, "
        "       rt.NOMRE as ESPECIFICACAO, "
        "       rd.FONGRUPO || rd.FONCODIGO as FONTE, "
        "       sum(ra.VALOR * %2) as VALOR "
        "  from RECALP ra "
        "  join RECDIS rd on rd.FICHA = ra.FICHA "
        "  join RECTAB rt on rt.CODRE = rd.CODRE "
        " where rd.EMPRESA = ? and ra.DTLAN >= ? and ra.DTLAN < ? and ra.VALOR %3 0 "
        " group by 1, 2, 3, 4, 5 ");
    return ramo.arg(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(">")) + QStringLiteral(" union all ") +
           ramo.arg(QStringLiteral("2"), QStringLiteral("-1"), QStringLiteral("<")) + QStringLiteral(" order by 3, 1, 2, 4, 5");
}

} // namespace

void AcompMens_PAREC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.05 PAREC - Previsão Atualizada da Receita")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(sqlParec(), {s.CodEntidade, mes.inicio, mes.fim, s.CodEntidade, mes.inicio, mes.fim});
    const auto [codTce, codre, sinal, especificacao, fonte, valor] =
        q.indices("COD_TCE", "CODRE", "SINAL", "ESPECIFICACAO", "FONTE", "VALOR");

    // The reduced code is the nature, the kind of update ('1' raise, '2'
    // lowering, the other way round for a deduction, which lowers the
    // revenue) and the deduction identifier ("00" included). Nature and
    // identifier are those REC gives the same revenue.
    Grupos grupos;
    while (!q.Eof()) {
        const QString codigo = q.texto(codre);
        const bool aumento = chave(q[sinal]) == QLatin1String("1");
        const bool deduz = codigo.startsWith(QLatin1Char('9'));
        const QString identificador = identificadorDeducao(codigo);
        Grupo& g = grupos.de({naturezaReceitaTce(q.texto(codTce)), aumento != deduz ? QStringLiteral("1") : QStringLiteral("2"),
                              identificador.isEmpty() ? QStringLiteral("00") : identificador});
        g.nome(q.texto(especificacao));
        g.soma(q.texto(fonte), valorDe(q[valor]));
        e.ProximoRegistro();
    }

    for (const Grupo* grupo : grupos.lista()) {
        const Grupo& g = *grupo;
        const QString& naturezaReceita = g.chave[0];
        const QString& tipoAtualizacao = g.chave[1];
        const QString& identificador = g.chave[2];
        const QString reduzido = g.chave.join(QString());
        const bool deducao = identificador != QLatin1String("00");
        e.GravaRegistro(kParec10, {QStringLiteral("10"), reduzido, s.CodOrgao, deducao ? QStringLiteral("1") : QStringLiteral("2"),
                                   deducao ? identificador : QString(), naturezaReceita, tipoAtualizacao,
                                   textoLivre(g.especificacao, 100), FormataNumero(2, g.valor)});
        for (const auto& [f, v] : g.fontes)
            e.GravaRegistro(kParec11, {QStringLiteral("11"), reduzido, f, FormataNumero(2, v)});
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

namespace {

// The court's name of each revenue code (digits), read once: the first name,
// in name order, of the entity codes that share the record's nature (its first
// ten characters, thirteen for a deduction), over every record of the table.
// Only names count: a code registered without one, of this entity or
// another, leaves the name to the codes that have it.
QHash<QString, QString> nomesDasReceitas(MotorGeracao& e)
{
    struct Nome { QString ordem, maiusculo; };
    // Keeps in `h` under `k` the first non-empty name in name order.
    auto guarda = [](QHash<QString, Nome>& h, const QString& k, const Nome& n) {
        if (n.maiusculo.trimmed().isEmpty())
            return;
        const auto it = h.find(k);
        if (it == h.end())
            h.insert(k, n);
        else if (comparaTextoBanco(n.ordem, it->ordem) < 0)
            *it = n;
    };
    // The names of the revenue table by both prefixes.
    QHash<QString, Nome> porPrefixo;
    db::ResultSet tab = e.AbreConsultaAux(QStringLiteral("select CODRE, NOMRE, upper(NOMRE) as MAIUSCULO from RECTAB"));
    const auto [codre, nomre, maiusculo] = tab.columnIndexes("CODRE", "NOMRE", "MAIUSCULO");
    while (tab.next()) {
        const QString codigo = tab[codre].toText();
        const Nome n{tab[nomre].toText(), tab[maiusculo].toText()};
        guarda(porPrefixo, QStringLiteral("10:") + RemoveEspacosFinais(codigo.left(10)), n);
        guarda(porPrefixo, QStringLiteral("13:") + RemoveEspacosFinais(codigo.left(13)), n);
    }

    QHash<QString, Nome> porCodigo;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select COD_TCE, CODRE from RECDIS where COD_TCE is not null"));
    const auto [codTce, codreFicha] = rs.columnIndexes("COD_TCE", "CODRE");
    while (rs.next()) {
        const QString codigo = rs[codreFicha].toText();
        const bool deducao = codigo.startsWith(QLatin1Char('9'));
        const QString prefixo = (deducao ? QStringLiteral("13:") : QStringLiteral("10:")) +
                                RemoveEspacosFinais(codigo.left(deducao ? 13 : 10));
        const auto n = porPrefixo.constFind(prefixo);
        if (n != porPrefixo.cend())
            guarda(porCodigo, SoNumeros(rs[codTce].toText()), *n);
    }
    QHash<QString, QString> nomes;
    for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it)
        nomes.insert(it.key(), it->maiusculo.trimmed());
    return nomes;
}

} // namespace

void AcompMens_REC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.06 REC - Detalhamento das Receitas do Mês")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select RD.COD_TCE as RUBRICA, RD.FONGRUPO || RD.FONCODIGO as FONTE, sum(RE.VAREC) as VALOR "
                       "  from RECEIT RE "
                       "  join RECDIS RD on RD.FICHA = RE.FICHA "
                       " where RE.DTLAN >= ? and RE.DTLAN < ? and RD.EXTRA = 'N' and RD.EMPRESA = ? "
                       " group by 1, 2 "
                       " order by 1, 2"),
        {mes.inicio, mes.fim, s.CodEntidade});
    const auto [rubrica, fonte, valor] = q.indices("RUBRICA", "FONTE", "VALOR");
    const QHash<QString, QString> nomes = nomesDasReceitas(e);

    // One parent per revenue code, by its digits (a missing code is empty).
    // A deduction is collected as a negative amount and written positive;
    // its nature and identifier are those PAREC gives it.
    Grupos grupos;
    while (!q.Eof()) {
        const QString codigo = SoNumeros(q.texto(rubrica));
        const Decimal v = valorDe(q[valor]);
        Grupo& g = grupos.de({codigo});
        g.soma(q.texto(fonte), codigo.startsWith(QLatin1Char('9')) ? -v : v);
        e.ProximoRegistro();
    }

    for (const Grupo* grupo : grupos.lista()) {
        const Grupo& g = *grupo;
        const QString& codigo = g.chave[0];
        const QString especificacao = nomes.value(codigo);
        if (especificacao.isEmpty())
            erroEspecificacao(e);
        const QString identificador = identificadorDeducao(codigo);
        e.GravaRegistro(kRec10, {QStringLiteral("10"), codigo, s.CodOrgao, identificador.isEmpty() ? QStringLiteral("2") : QStringLiteral("1"),
                                 identificador, naturezaReceitaTce(codigo), textoLivre(especificacao, 100),
                                 FormataNumero(2, g.valor)});
        for (const auto& [f, v] : g.fontes)
            e.GravaRegistro(kRec11, {QStringLiteral("11"), codigo, f, FormataNumero(2, v)});
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

void AcompMens_ARC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.07 ARC - Detalhamento das Correções de Receitas")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    // Reversals of collected revenue: negative receipts that are no deduction.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select RD.COD_TCE as NATUREZA, RT.NOMRE as ESPECIFICACAO, "
                       "       RD.FONGRUPO || RD.FONCODIGO as FONTE, sum(RE.VAREC) as VALOR "
                       "  from RECEIT RE "
                       "  join RECDIS RD on RD.FICHA = RE.FICHA "
                       "  join RECTAB RT on RT.CODRE = RD.CODRE "
                       " where RE.DTLAN >= ? and RE.DTLAN < ? and RD.EXTRA = 'N' "
                       "   and RE.VAREC < 0 and RE.FICHADEDUZ is null and RD.EMPRESA = ? "
                       " group by 1, 2, 3 "
                       " order by 1, 2, 3"),
        {mes.inicio, mes.fim, s.CodEntidade});
    const auto [natureza, especificacao, fonte, valor] = q.indices("NATUREZA", "ESPECIFICACAO", "FONTE", "VALOR");

    // Written as positive amounts, the sources too, a deduction code's included.
    Grupos grupos;
    while (!q.Eof()) {
        Grupo& g = grupos.de({SoNumeros(q.texto(natureza))});
        g.nome(q.texto(especificacao).trimmed());
        g.soma(q.texto(fonte), -valorDe(q[valor]));
        e.ProximoRegistro();
    }

    for (const Grupo* grupo : grupos.lista()) {
        const Grupo& g = *grupo;
        if (g.especificacao.isEmpty())
            erroEspecificacao(e);
        const QString& codigo = g.chave[0];
        e.GravaRegistro(kArc20, {QStringLiteral("20"), s.CodOrgao, codigo, QStringLiteral("2"), QString(), naturezaReceitaTce(codigo),
                                 textoLivre(g.especificacao, 100), FormataNumero(2, g.valor)});
        for (const auto& [f, v] : g.fontes)
            e.GravaRegistro(kArc21, {QStringLiteral("21"), codigo, f, FormataNumero(2, v)});
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
