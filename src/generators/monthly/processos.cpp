// The month's procurement processes and the supplier and responsible
// look-ups of the procurement files.

#include "generators/monthly/processos.h"

#include "engine/motor.h"
#include "format/documents.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <algorithm>

namespace sicom {

// Builds an EXISTS condition that holds when the process under the given alias has a CADPRO_FINAL
// row with SUBEM = '1' and that row's item (CODIF, ITEMP) also has a proposal in its ULT_SESSAO
// session. The process is matched through alias.NUMLIC.
QString adjudicadoNaUltimaSessao(const QString& alias)
{
    // Aliases of their own: the condition goes inside statements that name
    // their own "f" and "pp".
    return QStringLiteral(" exists (select 1 from CADPRO_FINAL adj "
                          "          join CADPRO_PROPOSTA lance on lance.NUMLIC = adj.NUMLIC and lance.SESSAO = adj.ULT_SESSAO "
                          "                                    and lance.CODIF = adj.CODIF and lance.ITEMP = adj.ITEMP "
                          "         where adj.NUMLIC = %1.NUMLIC and adj.SUBEM = '1') ").arg(alias);
}

// Returns a WHERE fragment and its parameters for the processes whose DTHOM falls in the session's
// month. The fragment has no leading "where" or "and", so callers paste it after either. Its three
// placeholders are bound in order to the entity code, the month start and the month end.
FiltroProcessos filtroProcessosMes(const RemittanceSession& s, Modalidades m, const QString& alias)
{
    const PeriodoMes mes = periodoMes(s);
    const QString a = alias + QLatin1Char('.');
    FiltroProcessos f;
    // The month is half-open (DTHOM >= start and DTHOM < end), so a process homologated on the
    // first day of the next month is left out.
    f.sql = QStringLiteral(" %1EMPRESA = ? and %1COMP = '3' and %1DTHOM >= ? and %1DTHOM < ? ").arg(a);
    switch (m) {
    case Modalidades::Competitivas:
        // Competitive processes are those whose LICIT starts with one of these prefixes. The
        // coalesce lets a null CARONA pass, and only 'S' is excluded. They must also have an item
        // won in the last session.
        f.sql += QStringLiteral(" and (%1LICIT like 'MAT / SERV%' or %1LICIT like 'OBRA%' or %1LICIT like 'LEIL%' "
                                "or %1LICIT like 'PREGÃO%') and coalesce(%1CARONA, '') <> 'S' and ").arg(a) +
                 adjudicadoNaUltimaSessao(alias);
        break;
    case Modalidades::Dispensas:
        // Dispensations need an exact LICIT match. There is no session check here.
        f.sql += QStringLiteral(" and %1LICIT in ('INEXIGIBILIDADE', 'DISPENSA', 'OBRA DISPENSA') "
                                "and coalesce(%1CARONA, '') <> 'S' ").arg(a);
        break;
    case Modalidades::Todas:
        break;
    }
    f.params = {s.CodEntidade, mes.inicio, mes.fim};
    return f;
}

QString codigoModalidade(const QString& licit)
{
    // True when licit equals either of the two texts exactly. Modality names such as "OBRA TOMADA"
    // must match in full, with no trimming or case folding.
    const auto eh = [&](const char* a, const char* b) { return licit == QLatin1String(a) || licit == QLatin1String(b); };
    if (eh("MAT / SERV - CONVITE", "OBRA CONVITE"))
        return QStringLiteral("1");
    if (eh("MAT / SERV - TOMADA", "OBRA TOMADA"))
        return QStringLiteral("2");
    if (eh("MAT / SERV - CONCORRENCIA", "OBRA CONCORRENCIA"))
        return QStringLiteral("3");
    // Checked by prefix, so "LEILÃO" and "LEILAO" both map to "7".
    if (licit.startsWith(QLatin1String("LEIL")))
        return QStringLiteral("7");
    if (licit.startsWith(QLatin1String("DISPENSA")) || licit.startsWith(QLatin1String("INEX")))
        return QStringLiteral("0");
    if (licit == QStringLiteral("PREGÃO PRESENCIAL"))
        return QStringLiteral("5");
    if (licit == QStringLiteral("PREGÃO ELETRÔNICO"))
        return QStringLiteral("6");
    // Any LICIT not matched above, including a pregão spelled differently, gets "0", the same code
    // as dispensations.
    return QStringLiteral("0");
}

QString sqlVencedores(const FiltroProcessos& f)
{
    // Lists each supplier code with a SUBEM = '1' row in the filtered processes once. The filter
    // is appended after "and", so it must use the alias cl, and the caller binds f.params.
    return QStringLiteral("select distinct f.CODIF from CADLIC cl "
                          "  join CADPRO_FINAL f on f.NUMLIC = cl.NUMLIC "
                          " where f.SUBEM = '1' and ") + f.sql;
}

QString naturezaDespesa(const QString& catec)
{
    return catec.mid(0, 1) + catec.mid(2, 1) + catec.mid(4, 2) + catec.mid(7, 2);
}

// Groups each process's planned appropriations by NUMLIC, keeping FICHA order inside each group.
// Processes with no planned ficha get no entry.
QHash<int, std::vector<DotacaoPrevista>> dotacoesPrevistas(MotorGeracao& e, const FiltroProcessos& f)
{
    QHash<int, std::vector<DotacaoPrevista>> h;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select fp.NUMLIC, dd.CODLO, dd.FUNCAO, dd.SUBFUNCAO, dd.PROGRAMA, dd.PROJATIV, tc.CATEC, "
                       "       dd.FONGRUPO || dd.FONCODIGO as CODFONTERECURSOS, fp.VALOR "
                       "  from CADLIC cl "
                       "  join CADPRO_FICHA_PREVISTA fp on fp.NUMLIC = cl.NUMLIC "
                       "  join DESDIS dd on dd.FICHA = fp.FICHA "
                       "  join TABCATEC tc on tc.CATEGORIA = dd.CATEGORIA and tc.GRUPO = dd.GRUPO "
                       "                  and tc.MODALIDADE = dd.MODALIDADE and tc.ELEMENTO = dd.ELEMENTO "
                       "                  and tc.DESDOBRO = coalesce(dd.DESDOBRO, '00') "
                       " where ") + f.sql +
            QStringLiteral(" order by fp.NUMLIC, fp.FICHA"),
        f.params);
    while (rs.next()) {
        const QString codlo = rs[1].toText();
        // The unit code keeps the first two characters of CODLO, inserts '0', then takes
        // characters 4–5. For example, "ABCDEF" becomes "AB0EF".
        h[int(rs[0].toInt())].push_back({codlo.left(2) + QLatin1Char('0') + codlo.mid(4, 2), rs[2].toText(), rs[3].toText(),
                                         rs[4].toText(), rs[5].toText(), naturezaDespesa(rs[6].toText()), rs[7].toText(),
                                         FormataNumero(2, valorDe(rs[8]))});
    }
    return h;
}

QString loteDe(const db::Value& lotelic)
{
    // Takes characters 4–7 of the lot text. The result is shorter or empty when the text has fewer
    // characters.
    return lotelic.toText().mid(4, 4);
}

namespace {

// 2000 + the two digits that follow the number and its separator; empty
// when they are not two digits.
QString exercicioDe(const QString& procLic)
{
    // For example, "000123/24" gives "24", which becomes "2024".
    const QString aa = procLic.mid(7, 2);
    const auto digito = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (aa.size() != 2 || !digito(aa.at(0)) || !digito(aa.at(1)))
        return {};
    return QString::number(2000 + aa.toInt());
}

} // namespace

// Loads the month's processes once, keyed by NUMLIC. It then fixes their output order, which is
// stored both in each process's ordem and in ordem_.
ProcessosDoMes::ProcessosDoMes(MotorGeracao& e, Modalidades m) : e_(e), filtro_(filtroProcessosMes(e.sessao(), m))
{
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select cl.NUMLIC, lc.PROCLIC, cl.LICIT, cl.NUMPRO, cl.REGISTROPRECO, "
                       "       cl.DATAE, cl.DTREAL, cl.DTHOM, cl.DTADJ, cl.DTENV, "
                       "       ") + kUnidadeDoProcesso + QStringLiteral(" as CODUNIDADE "
                       "  from CADLIC cl "
                       "  join CADLICITACAO lc on lc.NUMLIC = cl.NUMLIC "
                       " where ") + filtro_.sql +
            QStringLiteral(" order by cl.NUMLIC, lc.NLICITACAO"),
        filtro_.params);
    const auto [numlic, proclic, licit, numpro, registro, datae, dtreal, dthom, dtadj, dtenv, unidade] =
        rs.columnIndexes("NUMLIC", "PROCLIC", "LICIT", "NUMPRO", "REGISTROPRECO", "DATAE", "DTREAL", "DTHOM", "DTADJ", "DTENV",
                         "CODUNIDADE");
    while (rs.next()) {
        const int n = int(rs[numlic].toInt());
        // Rows arrive ordered by NLICITACAO within each NUMLIC, so the PROCLIC kept is the one
        // from the lowest NLICITACAO.
        if (porNumLic_.contains(n))
            continue;   // a second CADLICITACAO row of the process
        ProcessoLicitacao p;
        p.numLic = n;
        p.procLic = chave(rs[proclic]);
        p.exercicio = exercicioDe(p.procLic);
        p.numero = p.procLic.left(6);
        p.codUnidade = rs[unidade].toText();
        p.licit = chave(rs[licit]);
        p.modalidade = codigoModalidade(p.licit);
        p.numPro = rs[numpro].toText();
        p.registroPreco = chave(rs[registro]) == QLatin1String("S");
        p.dataE = rs[datae].toText();
        p.dtReal = rs[dtreal].toText();
        p.dtHom = rs[dthom].toText();
        p.dtAdj = rs[dtadj].toText();
        p.dtEnv = rs[dtenv].toText();
        // The homologation date is kept both as text and as a QDate.
        p.dataHomologacao = rs[dthom].toDate();
        porNumLic_.insert(n, p);
    }
    // Points into porNumLic_. This works because the hash gets no more insertions after the loop,
    // so the pointers stay valid while ordem is assigned.
    std::vector<ProcessoLicitacao*> v;
    for (ProcessoLicitacao& p : porNumLic_)
        v.push_back(&p);
    std::sort(v.begin(), v.end(), [](const ProcessoLicitacao* a, const ProcessoLicitacao* b) {
        // Sorts by unit, then year, then number, each compared with comparaTextoBanco. Ties fall
        // back to NUMLIC so the order is stable.
        for (const auto campo : {&ProcessoLicitacao::codUnidade, &ProcessoLicitacao::exercicio, &ProcessoLicitacao::numero})
            if (const int c = comparaTextoBanco(a->*campo, b->*campo))
                return c < 0;
        return a->numLic < b->numLic;
    });
    for (ProcessoLicitacao* p : v) {
        // ordem is the process's index in ordem_, starting at 0.
        p->ordem = int(ordem_.size());
        ordem_.push_back(p->numLic);
    }
}

const ProcessoLicitacao* ProcessosDoMes::processo(int numLic) const
{
    const auto it = porNumLic_.constFind(numLic);
    // Returns null for a NUMLIC that was not loaded. The pointer refers to the stored entry, not a
    // copy.
    return it == porNumLic_.cend() ? nullptr : &*it;
}

const ProcessoLicitacao* ProcessosDoMes::usa(int numLic)
{
    const ProcessoLicitacao* p = processo(numLic);
    // Reports a missing year only once per NUMLIC, however many times usa is called. It still
    // returns the process, so the caller writes it without the year. An unknown NUMLIC returns
    // null and logs nothing.
    if (p && p->exercicio.isEmpty() && !anoLogado_.value(numLic)) {
        anoLogado_.insert(numLic, true);
        e_.RegistraErro(QStringLiteral("ANO DO PROCESSO LICITATÓRIO: ") + p->procLic,
                        QStringLiteral("O NÚMERO DO PROCESSO (NUMLIC ") + QString::number(numLic) +
                            QStringLiteral(") NÃO TEM O ANO COM DOIS DÍGITOS NAS POSIÇÕES 8 E 9 (NNNNNN/AA). GRAVADO SEM O ANO."),
                        QStringLiteral("Corrigir o número do processo em: Compras > Cad.Licitação"));
    }
    return p;
}

DocumentoFornecedor documentoFornecedor(const QString& codtip, const QString& insmf, const QString& codif)
{
    const QString tipo = codtip.trimmed();
    // CODTIP is trimmed first, so " 02" counts as "02". "02" maps to type 1 and "01" to type 2,
    // both using INSMF. Any other value, including empty, maps to type 3 with the supplier code as
    // the number.
    if (tipo == QLatin1String("02"))
        return {QStringLiteral("1"), insmf};
    if (tipo == QLatin1String("01"))
        return {QStringLiteral("2"), insmf};
    return {QStringLiteral("3"), codif};
}

void ConfereDocumentos::confere(const QString& onde, const QString& papel, const DocumentoFornecedor& d,
                                const QString& codif, const QString& nome)
{
    const bool cpf = d.tipo == QLatin1String("1");
    // Only types 1 (checked as CPF) and 2 (checked as CNPJ) are validated, so type 3 documents are
    // never reported.
    if (!cpf && d.tipo != QLatin1String("2"))
        return;
    if (cpf ? ValidaCPF(d.numero) : ValidaCNPJ(d.numero))
        return;
    // The newline separator keeps, for example, "A"+"BC" from colliding with "AB"+"C". Each
    // invalid document is then reported once per place, role and code.
    const QString chaveVista = onde + QLatin1Char('\n') + papel + QLatin1Char('\n') + codif;
    if (vistos_.contains(chaveVista))
        return;
    vistos_.insert(chaveVista);
    const QString qual = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    e_.RegistraErro(QStringLiteral("CPF/CNPJ DO ") + papel,
                    qual + QStringLiteral(" INVÁLIDO: ") + d.numero.trimmed() + QStringLiteral(". ARQUIVO: ") + arquivo_ +
                        QStringLiteral(". ") + onde + QStringLiteral(". ") + papel + QStringLiteral(": ") +
                        nome.trimmed() + QStringLiteral(" (CÓDIGO: ") + codif + QStringLiteral(")."),
                    QStringLiteral("CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGO: ") + codif);
}

// sqlFornecedores must select a CODIF column, and params must match its placeholders. Certificates
// are grouped by supplier in DOCNUMCRC order.
CertidoesFornecedores::CertidoesFornecedores(MotorGeracao& e, const QString& sqlFornecedores, const db::Params& params)
{
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select c.CODIF, c.DESCCERTIDAO, c.DOCNUMCRC, c.DATAEMICRC, c.DATAFIM "
                       "  from (") + sqlFornecedores +
            QStringLiteral(") w "
                           "  join DESFORCRC c on c.CODIF = w.CODIF "
                           " order by c.CODIF, c.DOCNUMCRC"),
        params);
    while (rs.next())
        porFornecedor_[chave(rs[0])].push_back({rs[1].toText(), rs[2].toText(), rs[3].toText(), rs[4].toText()});
}

const std::vector<Certidao>* CertidoesFornecedores::doFornecedor(const QString& codif) const
{
    const auto it = porFornecedor_.constFind(codif);
    // Null when the supplier has no certificate row.
    return it == porFornecedor_.cend() ? nullptr : &*it;
}

const Certidao* CertidoesFornecedores::primeiraCom(const QString& codif, const QString& marcador) const
{
    // Returns the first certificate, in DOCNUMCRC order, whose description contains marcador. The
    // match is case-sensitive.
    if (const std::vector<Certidao>* v = doFornecedor(codif))
        for (const Certidao& c : *v)
            if (c.descricao.contains(marcador))
                return &c;
    return nullptr;
}

SociosFornecedores::SociosFornecedores(MotorGeracao& e, const QString& sqlFornecedores, const db::Params& params)
{
    // The left join keeps partners with no DESFOR record, whose PESSOA column then comes back
    // null.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select s.CODIF, s.CODIF_SOCIO, s.CARGOSOCIO, s.DT_JUNTACOMER, s.NUMREGISTRO, "
                       "       d.CODIF as PESSOA, d.CODTIP, d.INSMF, d.NOME "
                       "  from (") + sqlFornecedores +
            QStringLiteral(") w "
                           "  join DESFOR_SOCIOS s on s.CODIF = w.CODIF "
                           "  left join DESFOR d on d.CODIF = s.CODIF_SOCIO "
                           " order by s.CODIF, s.CODIF_SOCIO"),
        params);
    while (rs.next()) {
        // Creates the supplier's entry even when the row is later skipped.
        std::vector<Socio>& socios = porFornecedor_[chave(rs[0])];
        Socio s;
        s.codifSocio = chave(rs[1]);
        // Rows are ordered by partner within each supplier, so a repeated partner is always
        // adjacent. Only its first row is kept.
        if (!socios.empty() && socios.back().codifSocio == s.codifSocio)
            continue;
        s.participacao = rs[2].toText().trimmed();
        s.dataRegistro = rs[3].toText();
        s.numeroRegistro = rs[4].toText();
        // cadastrado is false when the partner's code has no DESFOR record.
        s.cadastrado = !rs[5].isNull();
        s.documento = documentoFornecedor(rs[6].toText(), rs[7].toText(), s.codifSocio);
        s.digitos = SoNumeros(s.documento.numero);
        s.nome = rs[8].toText();
        socios.push_back(std::move(s));
    }
}

const std::vector<Socio>* SociosFornecedores::doFornecedor(const QString& codif) const
{
    const auto it = porFornecedor_.constFind(codif);
    return it == porFornecedor_.cend() ? nullptr : &*it;
}

ResponsaveisFase::ResponsaveisFase(MotorGeracao& e)
{
    const PeriodoMes mes = periodoMes(e.sessao());
    // The upper bound for DTFIM is January 1 of the year after the session's month. When the
    // month's first day is invalid it is null, and in SQL a comparison with null never passes, so
    // no row is loaded.
    const db::Param anoSeguinte = mes.primeiroDia.isValid() ? db::Param(QDate(mes.primeiroDia.year() + 1, 1, 1)) : db::Param();
    // Keeps assignments that start between the start of the year and the end of the month, and end
    // between the start of the month and the end of the year.
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select r.FASE, r.DTINI, r.DTFIM, d.INSMF "
                       "  from TCEMG_RESPFASELIC r "
                       "  join DESFOR d on d.CODIF = r.CODIF "
                       " where r.EMPRESA = ? "
                       "   and r.DTINI >= ? and r.DTINI < ? "
                       "   and r.DTFIM >= ? and r.DTFIM < ? "
                       " order by r.FASE, r.DTINI, r.CODIF"),
        {e.sessao().CodEntidade, mes.inicioDoAno, mes.fim, mes.inicio, anoSeguinte});
    while (rs.next())
        todos_.push_back({rs[0].isNull() ? -1 : int(rs[0].toInt()), rs[1].toDate(), rs[2].toDate(), rs[3].toText()});
}

} // namespace sicom
