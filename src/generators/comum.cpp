// What the generators share: keys, the month's dates, amounts, dates, free
// texts, the file that reports nothing, and the budget units and the
// municipality code of the planning and inclusion files.

#include "generators/comum.h"

#include "engine/motor.h"
#include "engine/session.h"
#include "format/cp1252.h"
#include "format/helpers.h"

#include <QSet>

#include <algorithm>

namespace sicom {


namespace {

// Counts the characters left once trailing U+0020 blanks are dropped, so tabs and other whitespace
// still count; an empty or all-blank text gives 0.
qsizetype semBrancosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return n;
}

} // namespace

int comparaTextoBanco(const QString& a, const QString& b)
{
    const qsizetype na = semBrancosFinais(a), nb = semBrancosFinais(b);
    for (qsizetype i = 0; i < std::min(na, nb); ++i) {
        // Characters are compared by the byte byteCp1252 gives them, not by their Unicode value,
        // so the order follows the database's code page.
        const int x = byteCp1252(a[i].unicode()), y = byteCp1252(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When the common part is equal the shorter text comes first; only blanks were dropped, so "A"
    // + TAB stays longer than "A".
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

QString chave(const db::Value& v)
{
    QString t = v.toText();
    // Truncating in place to the count semBrancosFinais gives keeps leading blanks, so " A" and
    // "A" stay different keys.
    t.truncate(semBrancosFinais(t));
    return t;
}

bool PeriodoMes::contem(const QDate& data) const
{
    // Both dates must be valid, so for the thirteenth month, whose primeiroDia is left invalid,
    // every date is outside; primeiroDiaSeguinte itself is excluded.
    return data.isValid() && primeiroDia.isValid() && primeiroDia <= data && data < primeiroDiaSeguinte;
}

PeriodoMes periodoMes(const RemittanceSession& s)
{
    PeriodoMes p;
    bool mesOk = false, anoOk = false;
    const int mes = s.MesReferencia.toInt(&mesOk);
    const int ano = s.AnoExercicio.toInt(&anoOk);
    // Set before the month is checked, so the closing month still binds the year's first day for
    // reads of earlier years.
    if (anoOk && QDate(ano, 1, 1).isValid())
        p.inicioDoAno = QDate(ano, 1, 1);
    // "13", an empty or non-numeric month leaves inicio, fim, primeiroDia and primeiroDiaSeguinte
    // unset.
    if (!mesOk || !anoOk || mes < 1 || mes > 12)
        return p;   // the closing month, or no month: NULL dates, no row
    p.primeiroDia = QDate(ano, mes, 1);
    // addMonths rolls the year, so month 12 ends at 1 January of the next year.
    p.primeiroDiaSeguinte = p.primeiroDia.addMonths(1);
    if (p.primeiroDia.isValid()) {
        p.inicio = p.primeiroDia;
        p.fim = p.primeiroDiaSeguinte;
    }
    return p;
}

Decimal valorDe(const db::Value& v)
{
    // The integer value and its scale go to Decimal as they are, keeping the amount exact.
    const db::Scaled s = v.toScaled();
    return Decimal::fromFirebird(s.value, s.scale);
}

QString dataSemBarras(const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Date:
    case db::Value::Kind::Timestamp:
        return EscreveData(v.toDate());
    default:
        return SoNumeros(v.toText());
    }
}

QString textoLivre(const QString& texto, int largura)
{
    // A negative width counts as zero and gives an empty text.
    const qsizetype limite = std::max(largura, 0);
    const bool limpo = std::none_of(texto.cbegin(), texto.cend(),
                                    [](QChar c) { return c == u';' || c.unicode() < 0x20 || c.unicode() == 0x7F; });
    // Texts with nothing to replace skip RemoveQuebrasLinha and are only cut.
    if (limpo)
        return texto.size() <= limite ? texto : texto.left(limite);
    QString out = RemoveQuebrasLinha(texto);
    out.replace(u';', u',');
    // Replacing ';' by ',' keeps the length, so cutting after it gives the same width.
    out.truncate(limite);
    return out;
}

const LayoutRegistro kRegistro99{"99", {{"tipoRegistro", "TF", 2}}};

void gravaArquivoSo99(MotorGeracao& e, const QString& descricao, const QString& sql, const db::Params& params)
{
    if (!e.IniciaArquivo(descricao))
        return;
    Consulta& q = e.AbreConsulta(sql, params);
    // When the query has a row, no line is written and the file is finished empty.
    if (q.Eof())
        e.GravaRegistro(kRegistro99, {QStringLiteral("99")});
    e.FinalizaArquivo();
}

QString unidadeDoCodlo(const QString& codlo)
{
    // Characters 3–4, a '0', then characters 5–6: "020105" gives "01" + "0" + "05", "01005".
    return codlo.mid(2, 2) + QLatin1Char('0') + codlo.mid(4, 2);
}

QString nomeDaUnidade(MotorGeracao& e, const QString& nome, const QString& codUnidade)
{
    const QString limpo = RemoveQuebrasLinha(nome).left(50);
    // The error is only logged; the empty name is still returned for the field.
    if (EstaVazio(limpo))
        e.RegistraErro(QStringLiteral("DESCRIÇÃO DA UNIDADE ORÇAMENTÁRIA"), QStringLiteral("NÃO INFORMADO."),
                       QStringLiteral("INFORMAR PARA ") + e.sessao().CodOrgao + QLatin1Char('.') + codUnidade +
                           QStringLiteral(" EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."));
    return limpo;
}

QString tipoDeFundo(const QString& idFundo)
{
    bool numero = false;
    // Blanks around the value are dropped first: " 3 " gives "03"; "0" or "5" give "99".
    const int n = idFundo.trimmed().toInt(&numero);
    return numero && n >= 1 && n <= 4 ? QStringLiteral("0%1").arg(n) : QStringLiteral("99");
}

const char* const kUnidadesDaUoc =
    "  from TABUNIDADE tu "
    " inner join DESDIS dd on dd.PODER = tu.PODER and dd.ORGAO = tu.ORGAO and dd.UNIDADE = tu.UNIDADE "
    "  left join TABEMPRESA te on te.EMPRESA = dd.EMPRESA "
    " where dd.EXTRA = 'N' and te.EMPRESA is not null ";

void verificaUnidadesNaUoc(MotorGeracao& e, const std::map<QString, QStringList>& enviadas, const QString& registro,
                           const QString& arquivos)
{
    QSet<QString> daUoc;
    db::ResultSet rs = e.AbreConsultaAux(QStringLiteral("select distinct tu.CODLO") + QLatin1String(kUnidadesDaUoc));
    while (rs.next())
        daUoc.insert(unidadeDoCodlo(rs[0].toText()));
    for (const auto& [unidade, registros] : enviadas) {
        if (daUoc.contains(unidade))
            continue;
        QStringList nomes = registros;
        // A record that sent the unit several times is named once in the error.
        nomes.removeDuplicates();
        e.RegistraErro(QStringLiteral("UNIDADE ORÇAMENTÁRIA ") + unidade,
                       QStringLiteral("NÃO CONSTA ") + arquivos + QStringLiteral(". ") + registro + QStringLiteral(": ") +
                           nomes.join(QStringLiteral(", ")),
                       QStringLiteral("VERIFICAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - CÓDIGO LOCAL - UNIDADE OU SUBUNIDADE."));
    }
}

TextosAcao textosDaAcao(MotorGeracao& e, const QString& acao, TextosAcao t)
{
    // The order matters: the purpose is filled first, so an empty product also falls back to the
    // description.
    if (EstaVazio(t.finalidade))
        t.finalidade = t.descricao;
    if (EstaVazio(t.produto))
        t.produto = t.finalidade;
    if (EstaVazio(t.unidadeMedida))
        t.unidadeMedida = QStringLiteral("UNIDADE");
    if (EstaVazio(t.descricao))
        e.RegistraErro(QStringLiteral("NOME DA AÇÃO"), QStringLiteral("NÃO INFORMADO."),
                       QStringLiteral("INFORMAR EM: MÓDULO ORÇAMENTO - DESPESA - TABELA - FUNCIONAL PROGRAMÁTICA - AÇÃO. "
                                      "Nº Ação (Projeto Ativ.) : ") + acao);
    return t;
}

void verificaCodigoMunicipio(MotorGeracao& e)
{
    if (EstaVazio(e.sessao().CodMunicipio))
        e.RegistraErro(QStringLiteral("CÓDIGO TRIBUNAL DO MUNICIPIO"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("VERIFICAR NA TELA DE GERAÇÃO DOS ARQUIVOS."));
}

QString naturezaReceitaTce(const QString& codigoTce)
{
    const QString digitos = SoNumeros(codigoTce);
    // The code's digits are taken first, so dots and other separators never shift the cut.
    return digitos.startsWith(QLatin1Char('9')) ? digitos.mid(2, 8) : digitos.left(8);
}

QString identificadorDeducao(const QString& codigo)
{
    // The first two characters are taken as written, without SoNumeros, so a code with a separator
    // among them matches no prefix and gives an empty identifier.
    const QString prefixo = codigo.left(2);
    if (prefixo == QLatin1String("97"))
        return QStringLiteral("95");
    static const QStringList conhecidos{QStringLiteral("91"), QStringLiteral("92"), QStringLiteral("93"), QStringLiteral("95"),
                                        QStringLiteral("96"), QStringLiteral("98"), QStringLiteral("99")};
    return conhecidos.contains(prefixo) ? prefixo : QString();
}

} // namespace sicom
