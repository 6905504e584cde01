// PAREC, REC and ARC: the updates of the revenue estimate, the revenue
// collected and the reversals of collected revenue of the entity in the
// month, each revenue code followed by its amounts per source of funds.
//
// Each file reads its rows once, grouped by code, source and name, and adds
// them up in memory: one parent per court code (codes compared by their
// digits), its amount the sum of its rows, its name the first in the
// database's order, and one child per source.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>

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

// Parents in the order they first appear.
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
    const std::vector<Grupo>& lista() const { return grupos_; }
private:
    QHash<QString, std::size_t> indice_;
    std::vector<Grupo> grupos_;
};

void erroEspecificacao(MotorGeracao& e)
{
    e.RegistraErro(QStringLiteral("ESPECIFICACAO DA RECEITA CONFORME TABELA DO TCE-MG"), QStringLiteral("NÃO INFORMADO."),
                   QStringLiteral("INFORMAR EM CONFIGURAÇÕES - CÓDIGO DAS RECEITAS."));
}

// The deduction identifier of an entity's revenue code by its first two
// characters; '97' is reported as '95'.
const char* const kIdentificadorDeducao =
    "case when substring(rd.CODRE from 1 for 2) in ('91', '92', '93', '95', '96', '98', '99') "
    "     then substring(rd.CODRE from 1 for 2) "
    "     when rd.CODRE like '97%' then '95' else '00' end";

// Raises (positive) and lowerings (negative, made positive) of the estimate,
// per nature, kind of update, deduction identifier, name and source; for a
// deduction the kind is the other way round.
QString sqlParec()
{
    const QString ramo = QStringLiteral(
        "select substring(rd.COD_TCE from 1 for 8) as NATUREZA, "
        "       case when rd.CODRE like '9%' then '%1' else '%2' end as TIPO, "
        "       %3 as IDENTIFICADOR, "
        "       rt.NOMRE as ESPECIFICACAO, "
        "       rd.FONGRUPO || rd.FONCODIGO as FONTE, "
        "       sum(ra.VALOR * %4) as VALOR, "
        "       %5 as RAMO "
        "  from RECALP ra "
        "  join RECDIS rd on rd.FICHA = ra.FICHA "
        "  join RECTAB rt on rt.CODRE = rd.CODRE "
        " where rd.EMPRESA = ? and ra.DTLAN >= ? and ra.DTLAN < ? and ra.VALOR %6 0 "
        " group by 1, 2, 3, 4, 5 ");
    const QString ident = QString::fromLatin1(kIdentificadorDeducao);
    return ramo.arg(QStringLiteral("2"), QStringLiteral("1"), ident, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral(">")) +
           QStringLiteral(" union all ") +
           ramo.arg(QStringLiteral("1"), QStringLiteral("2"), ident, QStringLiteral("-1"), QStringLiteral("2"), QStringLiteral("<")) +
           QStringLiteral(" order by 7, 1, 2, 3, 4, 5");
}

} // namespace

void AcompMens_PAREC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.05 PAREC - Previsão Atualizada da Receita")))
        return;
    const RemittanceSession& s = e.sessao();
    const PeriodoMes mes = periodoMes(s);
    Consulta& q = e.AbreConsulta(sqlParec(), {s.CodEntidade, mes.inicio, mes.fim, s.CodEntidade, mes.inicio, mes.fim});
    const auto [natureza, tipo, identificador, especificacao, fonte, valor] =
        q.indices("NATUREZA", "TIPO", "IDENTIFICADOR", "ESPECIFICACAO", "FONTE", "VALOR");

    // The reduced code is the nature's digits, the kind of update and the
    // deduction identifier ("00" included).
    Grupos grupos;
    while (!q.Eof()) {
        Grupo& g = grupos.de({SoNumeros(q.texto(natureza)), chave(q[tipo]), chave(q[identificador])});
        g.nome(q.texto(especificacao));
        g.soma(q.texto(fonte), valorDe(q[valor]));
        e.ProximoRegistro();
    }

    for (const Grupo& g : grupos.lista()) {
        const QString& naturezaReceita = g.chave[0];
        const QString& tipoAtualizacao = g.chave[1];
        const QString& identificadorDeducao = g.chave[2];
        const QString reduzido = g.chave.join(QString());
        const bool deducao = identificadorDeducao != QLatin1String("00");
        e.GravaRegistro(kParec10, {QStringLiteral("10"), reduzido, s.CodOrgao, deducao ? QStringLiteral("1") : QStringLiteral("2"),
                                   deducao ? identificadorDeducao : QString(), naturezaReceita, tipoAtualizacao,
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
QHash<QString, QString> nomesDasReceitas(MotorGeracao& e)
{
    // The names of the revenue table by both prefixes.
    struct Nome { QString ordem, maiusculo; };
    QHash<QString, Nome> porPrefixo;
    auto guarda = [&](const QString& prefixo, const Nome& n) {
        const auto it = porPrefixo.find(prefixo);
        if (it == porPrefixo.end())
            porPrefixo.insert(prefixo, n);
        else if (comparaTextoBanco(n.ordem, it->ordem) < 0)
            *it = n;
    };
    db::ResultSet tab = e.AbreConsultaAux(QStringLiteral("select CODRE, NOMRE, upper(NOMRE) as MAIUSCULO from RECTAB"));
    const auto [codre, nomre, maiusculo] = tab.columnIndexes("CODRE", "NOMRE", "MAIUSCULO");
    while (tab.next()) {
        const QString codigo = tab[codre].toText();
        const Nome n{tab[nomre].toText(), tab[maiusculo].toText()};
        guarda(QStringLiteral("10:") + RemoveEspacosFinais(codigo.left(10)), n);
        guarda(QStringLiteral("13:") + RemoveEspacosFinais(codigo.left(13)), n);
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
        const Nome nome = n == porPrefixo.cend() ? Nome{} : *n;
        const QString k = SoNumeros(rs[codTce].toText());
        const auto it = porCodigo.find(k);
        if (it == porCodigo.end())
            porCodigo.insert(k, nome);
        else if (comparaTextoBanco(nome.ordem, it->ordem) < 0)
            *it = nome;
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
        QStringLiteral("select RD.COD_TCE as RUBRICA, RD2.COD_TCE as RUBRICADEDUCAO, "
                       "       RD.FONGRUPO || RD.FONCODIGO as FONTE, sum(RE.VAREC) as VALOR "
                       "  from RECEIT RE "
                       "  join RECDIS RD on RD.FICHA = RE.FICHA "
                       "  left join RECDIS RD2 on RD2.FICHA = RE.FICHADEDUZ "
                       " where RE.DTLAN >= ? and RE.DTLAN < ? and RD.EXTRA = 'N' and RD.EMPRESA = ? "
                       " group by 1, 2, 3 "
                       " order by 1, 2, 3"),
        {mes.inicio, mes.fim, s.CodEntidade});
    const auto [rubrica, rubricaDeducao, fonte, valor] = q.indices("RUBRICA", "RUBRICADEDUCAO", "FONTE", "VALOR");
    const QHash<QString, QString> nomes = nomesDasReceitas(e);

    // One parent per revenue code and deducted code, both by their digits
    // (a missing code is empty). A deduction is collected as a negative
    // amount and written positive.
    Grupos grupos;
    while (!q.Eof()) {
        const QString codigo = SoNumeros(q.texto(rubrica));
        const Decimal v = valorDe(q[valor]);
        Grupo& g = grupos.de({codigo, SoNumeros(q.texto(rubricaDeducao))});
        g.soma(q.texto(fonte), codigo.startsWith(QLatin1Char('9')) ? -v : v);
        e.ProximoRegistro();
    }

    for (const Grupo& g : grupos.lista()) {
        const QString& codigo = g.chave[0];
        const QString& deduzida = g.chave[1];
        const QString especificacao = nomes.value(codigo);
        if (especificacao.isEmpty())
            erroEspecificacao(e);
        const bool deducao = codigo.startsWith(QLatin1Char('9'));
        e.GravaRegistro(kRec10, {QStringLiteral("10"), codigo, s.CodOrgao, deducao ? QStringLiteral("1") : QStringLiteral("2"),
                                 deducao ? codigo.left(2) : QString(), deducao ? deduzida : codigo,
                                 textoLivre(especificacao, 100), FormataNumero(2, g.valor)});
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

    for (const Grupo& g : grupos.lista()) {
        if (g.especificacao.isEmpty())
            erroEspecificacao(e);
        const QString& codigo = g.chave[0];
        e.GravaRegistro(kArc20, {QStringLiteral("20"), s.CodOrgao, codigo, QStringLiteral("2"), QString(), codigo,
                                 textoLivre(g.especificacao, 100), FormataNumero(2, g.valor)});
        for (const auto& [f, v] : g.fontes)
            e.GravaRegistro(kArc21, {QStringLiteral("21"), codigo, f, FormataNumero(2, v)});
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
