// RESPLIC, HABLIC, JULGLIC, HOMOLIC and PARELIC: the stages of the
// competitive processes homologated in the month that ABERLIC opens: the phase responsibles and
// the commission, the qualification of the bidders, the judgement of the
// bids, the homologation and the opinions.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/helpers.h"
#include "generators/comum.h"
#include "generators/monthly/processos.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

// Every record starts with the process prefix.
#define PREFIXO_PROCESSO                  \
    {"codOrgao", "TF", 2},                \
    {"codUnidadeSub", "ST", 5},           \
    {"exercicioLicitacao", "ST", 4},      \
    {"nroProcessoLicitatorio", "ST", 12}

// One record 10 per phase responsible whose period covers the process's homologation date.
const LayoutRegistro kResplic10{"10", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"tipoResp", "TF", 1},
    {"nroCPFResp", "ST", 11},
}};

// 15 fields. descricaoAtoNomeacao is always written as "1".
const LayoutRegistro kResplic20{"20", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"codTipoComissao", "TF", 1},
    {"descricaoAtoNomeacao", "TF", 1},
    {"nroAtoNomeacao", "ST", 7},
    {"dataAtoNomeacao", "DS", 8},
    {"inicioVigencia", "DS", 8},
    {"finalVigencia", "DS", 8},
    {"cpfMembroComissao", "ST", 11},
    {"codAtribuicao", "ST", 1},
    {"cargo", "SE", 50},
    {"naturezaCargo", "ST", 1},
}};

// 27 fields. AcompMens_HABLIC passes them in this order. dtHabilitacao takes the process's dtEnv,
// and the two last flags are fixed at "1" and "2".
const LayoutRegistro kHablic10{"10", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
    {"objetoSocial", "ST", 2000},
    {"orgaoRespRegistro", "ST", 1},
    {"dataRegistro", "DS", 8},
    {"nroRegistro", "ST", 20},
    {"dataRegistroCVM", "DS", 8},
    {"nroRegistroCVM", "ST", 20},
    {"nroInscricaoEstadual", "ST", 30},
    {"ufInscricaoEstadual", "TF", 2},
    {"nroCertidaoRegularidadeINSS", "ST", 30},
    {"dtEmissaoCertidaoRegularidadeINSS", "DS", 8},
    {"dtValidadeCertidaoRegularidadeINSS", "DS", 8},
    {"nroCertidaoRegularidadeFGTS", "ST", 30},
    {"dtEmissaoCertidaoRegularidadeFGTS", "DS", 8},
    {"dtValidadeCertidaoRegularidadeFGTS", "DS", 8},
    {"nroCNDT", "ST", 30},
    {"dtEmissaoCNDT", "DS", 8},
    {"dtValidadeCNDT", "DS", 8},
    {"dtHabilitacao", "DS", 8},
    {"PresencaLicitantes", "TF", 1},
    {"renunciaRecurso", "TF", 1},
}};

// Written only for a supplier whose document type is "2", and only for partners marked cadastrado.
const LayoutRegistro kHablic11{"11", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"tipoDocumentoCNPJEmpresaHablic", "TF", 1},
    {"CNPJEmpresaHablic", "ST", 14},
    {"tipoDocumentoSocio", "TF", 1},
    {"nroDocumentoSocio", "ST", 14},
    {"tipoParticipacao", "TF", 1},
}};

// Price and quantity come already formatted. The lot is empty when the winning bid has none.
const LayoutRegistro kJulglic10{"10", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"tipoDocumento", "ST", 1},
    {"nroDocumento", "ST", 14},
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
    {"vlUnitario", "VL4", 14},
    {"quantidade", "VL4", 14},
}};

// One per process that has at least one priced item. It is written right after that process's
// records 10.
const LayoutRegistro kJulglic30{"30", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"dtJulgamento", "DS", 8},
    {"PresencaLicitantes", "ST", 1},
    {"renunciaRecurso", "ST", 1},
}};

// Here the quantity comes before the price, the reverse of JULGLIC 10. The writer swaps the two
// values to match.
const LayoutRegistro kHomolic10{"10", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
    {"nroLote", "ST", 4},
    {"codItem", "ST", 15},
    {"quantidade", "VL4", 14},
    {"vlUnitarioHomologado", "VL4", 14},
}};

// dtAdjudicacao is blank for price registrations.
const LayoutRegistro kHomolic30{"30", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"dtHomologacao", "DS", 8},
    {"dtAdjudicacao", "DS", 8},
}};

// Only opinions whose responsible document type is 'C' reach this record.
const LayoutRegistro kParelic10{"10", {
    {"tipoRegistro", "TF", 2},
    PREFIXO_PROCESSO,
    {"dataParecer", "DS", 8},
    {"tipoParecer", "TF", 1},
    {"nroCpf", "ST", 11},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsResplic{"AcompMens_RESPLIC", {&kResplic10, &kResplic20}};
// Each name matches its generator function.
const DeclaraLayouts kLayoutsHablic{"AcompMens_HABLIC", {&kHablic10, &kHablic11}};
const DeclaraLayouts kLayoutsJulglic{"AcompMens_JULGLIC", {&kJulglic10, &kJulglic30}};
const DeclaraLayouts kLayoutsHomolic{"AcompMens_HOMOLIC", {&kHomolic10, &kHomolic30}};
const DeclaraLayouts kLayoutsParelic{"AcompMens_PARELIC", {&kParelic10}};

#undef PREFIXO_PROCESSO

// The month's processes whose rows the main query gives, in the files' order.
std::vector<int> ordenados(QSet<int> numLics, const ProcessosDoMes& processos)
{
    // QSet has no order, so the numbers must be sorted. Numbers that processos does not know are
    // dropped here, which lets later code dereference processo() without a check.
    std::vector<int> v;
    for (const int n : numLics)
        if (processos.processo(n))
            v.push_back(n);
    // processo() is called again inside the comparator. This is safe only because every number
    // kept above was found.
    std::sort(v.begin(), v.end(), [&](int a, int b) { return processos.processo(a)->ordem < processos.processo(b)->ordem; });
    return v;
}

// ---- RESPLIC

QString atribuicao(const QString& cargo)
{
    // Lookup is by exact, case- and accent-sensitive text. For example, "Pregoeiro" gives "6", but
    // "pregoeiro", an empty cargo or any unlisted one gives "2", the same as "Membro".
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("Leiloeiro"), QStringLiteral("1")},  {QStringLiteral("Membro"), QStringLiteral("2")},
        {QStringLiteral("Presidente"), QStringLiteral("3")}, {QStringLiteral("Secretario"), QStringLiteral("4")},
        {QStringLiteral("Servidor Designado"), QStringLiteral("5")}, {QStringLiteral("Pregoeiro"), QStringLiteral("6")},
    };
    return codigos.value(cargo, QStringLiteral("2"));
}

QString naturezaCargo(const QString& cargoTp)
{
    // Unlisted or empty values give "6". The table has no entry for "5". For example, "Cargo
    // Comissão" gives "3", but the same text without the accent gives "6".
    static const QHash<QString, QString> codigos = {
        {QStringLiteral("Servidor Efetivo"), QStringLiteral("1")}, {QStringLiteral("Emprego Temporário"), QStringLiteral("2")},
        {QStringLiteral("Cargo Comissão"), QStringLiteral("3")},   {QStringLiteral("Agente Político"), QStringLiteral("4")},
    };
    return codigos.value(cargoTp, QStringLiteral("6"));
}

// A commission member, precomputed once per row so the writer only copies fields.
struct Membro {
    // tipoComissao is "1" when the commission's TIPO key is "E", and "2" otherwise. cpf keeps the
    // raw text for error messages.
    QString tipoComissao, portaria, data, inicio, fim, cpf, cargo;
    QString cpfDigitos, atribuicao, natureza;   // as written
};

// The members of the commissions of the month's processes.
QHash<int, std::vector<Membro>> carregaMembros(MotorGeracao& e, const FiltroProcessos& f)
{
    // Keyed by NUMLIC. A process linked to several commissions gets the members of all of them,
    // grouped by commission and then ordered by CPF.
    QHash<int, std::vector<Membro>> h;
    db::ResultSet rs = e.AbreConsultaAux(
        QStringLiteral("select lc.NUMLIC, c.TIPO, c.PORTARIA, c.DATA, c.DT_INI_PI, c.DT_FIM_PI, m.CPF, m.CARGO, m.CARGOTP "
                       "  from CADLIC cl "
                       "  join LICITCOMISS lc on lc.NUMLIC = cl.NUMLIC "
                       "  join COMISSAO c on c.CODCOMISS = lc.CODCOMISS "
                       "  join MEMBROS m on m.CODCOMISS = c.CODCOMISS "
                       " where ") + f.sql +
            QStringLiteral(" order by lc.NUMLIC, c.CODCOMISS, m.CPF"),
        f.params);
    while (rs.next()) {
        // The same chave'd cargo is both written as text and looked up for the attribution code,
        // so the written value and the code always agree.
        const QString cpf = rs[6].toText(), cargo = chave(rs[7]);
        Membro m{chave(rs[1]) == QLatin1String("E") ? QStringLiteral("1") : QStringLiteral("2"),
                 rs[2].toText(), rs[3].toText(), rs[4].toText(), rs[5].toText(), cpf, cargo,
                 SoNumeros(cpf), atribuicao(cargo), naturezaCargo(chave(rs[8]))};
        h[int(rs[0].toInt())].push_back(std::move(m));
    }
    return h;
}

// ---- JULGLIC and HOMOLIC

// An item of CADPRO with its winner and the lot of the winning bid.
struct ItemVencido {
    // ordem comes from the process list. The remaining fields come from one grouped or distinct
    // item row.
    int numLic = 0, ordem = 0;
    QString lote, codItem, quantidade, valor;
    // numeroItem is read but not used for ordering. The item order comes from the query.
    qint64 numeroItem = 0;
    // Built by documentoFornecedor from CODTIP, INSMF and CODIF.
    DocumentoFornecedor documento;
    QString codif, nome;    // the winner
};

// The order of both files: process, then lot, item number and item code as
// the query gives them.
void ordenaItens(std::vector<ItemVencido>& itens)
{
    // stable_sort keeps the query's lot, item and code order within a process. A plain sort could
    // shuffle the items of a process.
    std::stable_sort(itens.begin(), itens.end(), [](const ItemVencido& a, const ItemVencido& b) { return a.ordem < b.ordem; });
}

// "T" gives "1", "E" gives "2" and "J" gives "3". Every other key, empty included, gives "4".
QString tipoParecer(const QString& parecer)
{
    if (parecer == QLatin1String("T"))
        return QStringLiteral("1");
    if (parecer == QLatin1String("E"))
        return QStringLiteral("2");
    if (parecer == QLatin1String("J"))
        return QStringLiteral("3");
    return QStringLiteral("4");
}

} // namespace

// Writes RESPLIC for each competitive process of the month. Each process gets its phase
// responsibles (10) and then its commission members (20).
void AcompMens_RESPLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.13 RESPLIC - Responsáveis pela Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();

    // Only the process numbers are needed here. The set removes any repeats.
    Consulta& q = e.AbreConsulta(QStringLiteral("select cl.NUMLIC from CADLIC cl where ") + f.sql, f.params);
    QSet<int> numLics;
    while (!q.Eof()) {
        numLics.insert(int(q[0].toInt()));
        e.ProximoRegistro();
    }
    // In homologation date, year, number and budget unit order.
    std::vector<int> ordem = ordenados(numLics, processos);
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const ProcessoLicitacao& x = *processos.processo(a);
        const ProcessoLicitacao& y = *processos.processo(b);
        if (x.dataHomologacao != y.dataHomologacao)
            return x.dataHomologacao < y.dataHomologacao;
        // A non-zero comparison result decides the order. Zero moves on to the next field.
        for (const auto campo : {&ProcessoLicitacao::exercicio, &ProcessoLicitacao::numero, &ProcessoLicitacao::codUnidade})
            if (const int c = comparaTextoBanco(x.*campo, y.*campo))
                return c < 0;
        return a < b;
    });

    // The responsibles of a phase ('0' and none are never written).
    struct Responsavel {
        const ResponsavelFase* periodo;
        QString fase, cpf;
    };
    const ResponsaveisFase responsaveis(e);
    std::vector<Responsavel> comFase;
    for (const ResponsavelFase& r : responsaveis.todos())
        if (r.fase > 0)
            comFase.push_back({&r, QString::number(r.fase), SoNumeros(r.cpf)});
    const QHash<int, std::vector<Membro>> membros = carregaMembros(e, f);

    for (const int numLic : ordem) {
        const ProcessoLicitacao& p = *processos.usa(numLic);
        // The responsibles on duty on the homologation date.
        for (const Responsavel& r : comFase)
            if (r.periodo->cobre(p.dataHomologacao))
                e.GravaRegistro(kResplic10, {QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, r.fase, r.cpf});

        const auto m = membros.constFind(numLic);
        // A process without commission members gets only its records 10.
        if (m == membros.cend())
            continue;
        for (const Membro& membro : *m) {
            // Each missing validity date is logged once, with the member and the process to fix.
            // The record is still written, with the date blank.
            const bool semInicio = EstaVazio(membro.inicio), semFim = EstaVazio(membro.fim);
            if (semInicio || semFim) {
                const QString resolver = QStringLiteral("Membro: ") + membro.cpf +
                                         QStringLiteral(" Completar em Comissões da Licitação: ") + p.numero + QLatin1Char('/') +
                                         p.exercicio;
                if (semInicio)
                    e.RegistraErro(QStringLiteral("Data Inicio Vigência"), QStringLiteral("Não Informado"), resolver);
                if (semFim)
                    e.RegistraErro(QStringLiteral("Data Final Vigência"), QStringLiteral("Não Informado"), resolver);
            }
            e.GravaRegistro(kResplic20, {QStringLiteral("20"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                         membro.tipoComissao, QStringLiteral("1"), membro.portaria, membro.data,
                                         membro.inicio, membro.fim, membro.cpfDigitos, membro.atribuicao, membro.cargo,
                                         membro.natureza});
        }
    }
    // When no process produced any record, only record 99 is written.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Writes HABLIC: one record 10 per winning bidder and process, and, for companies, one record 11
// per registered partner. Certificates and partners are loaded once for all winners.
void AcompMens_HABLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.14 HABLIC - Habilitação da Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();
    // vencedores is SQL text that is embedded as a derived table below and handed to the
    // certificate and partner loaders.
    const QString vencedores = sqlVencedores(f);

    // The bidders of the month's processes that won an item in any of them,
    // each once per process.
    db::Params params = f.params;
    // Placeholders bind by position. The subquery's parameters come first and the outer filter's
    // follow, so f.params is needed twice and in this order.
    params.insert(params.end(), f.params.begin(), f.params.end());
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select distinct cl.NUMLIC, pl.CODIF, d.CODTIP, d.INSMF, d.NOM_FANT, d.INEST, d.UF, d.NOME "
                       "  from (") + vencedores + QStringLiteral(") w "
                       "  join PROLIC pl on pl.CODIF = w.CODIF "
                       "  join CADLIC cl on cl.NUMLIC = pl.NUMLIC "
                       "  join DESFOR d on d.CODIF = pl.CODIF "
                       " where ") + f.sql,
        params);
    // documento is the supplier's document, and digitos holds its digits only, used both for
    // sorting and for output.
    struct Habilitado {
        int numLic = 0, ordem = 0;
        QString codif, objetoSocial, inscricao, uf, nome;
        DocumentoFornecedor documento;
        QString digitos;
    };
    const auto [numlic, codif, codtip, insmf, nomfant, inest, uf, nome] =
        q.indices("NUMLIC", "CODIF", "CODTIP", "INSMF", "NOM_FANT", "INEST", "UF", "NOME");
    std::vector<Habilitado> habilitados;
    while (!q.Eof()) {
        Habilitado h;
        h.numLic = int(q[numlic].toInt());
        h.codif = chave(q[codif]);
        h.objetoSocial = q.texto(nomfant);
        h.inscricao = q.texto(inest);
        h.uf = q.texto(uf);
        h.nome = q.texto(nome);
        h.documento = documentoFornecedor(q.texto(codtip), q.texto(insmf), h.codif);
        h.digitos = SoNumeros(h.documento.numero);
        if (const ProcessoLicitacao* p = processos.processo(h.numLic)) {
            h.ordem = p->ordem;
            habilitados.push_back(std::move(h));
        }
        e.ProximoRegistro();
    }
    // The order is process, then document type, then digits, then supplier code. The code makes
    // the order total even when two suppliers share a document.
    std::sort(habilitados.begin(), habilitados.end(), [&](const Habilitado& a, const Habilitado& b) {
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        if (a.documento.tipo != b.documento.tipo)
            return a.documento.tipo < b.documento.tipo;
        if (const int c = comparaTextoBanco(a.digitos, b.digitos))
            return c < 0;
        return comparaTextoBanco(a.codif, b.codif) < 0;
    });

    const CertidoesFornecedores certidoes(e, vencedores, f.params);
    const SociosFornecedores socios(e, vencedores, f.params);
    const QString vazio;
    // Document type "2" marks a company. Only companies get a registration agency, the
    // objeto-social check and partner records.
    const QString cnpj = QStringLiteral("2");
    const QString cCvm = QStringLiteral("(CVM)"), cInss = QStringLiteral("(INSS)"), cFgts = QStringLiteral("(FGTS)"),
                  cCndt = QStringLiteral("(CNDT)");

    ConfereDocumentos documentos(e, QStringLiteral("HABLIC"));
    for (const Habilitado& h : habilitados) {
        const ProcessoLicitacao& p = *processos.usa(h.numLic);
        const QString onde = QStringLiteral("PROCESSO ") + p.numero + QLatin1Char('/') + p.exercicio;
        documentos.confere(onde, QStringLiteral("FORNECEDOR"), h.documento, h.codif, h.nome);
        const bool empresa = h.documento.tipo == cnpj;
        if (EstaVazio(h.objetoSocial) && empresa)
            e.RegistraErro(QStringLiteral("HABLIC"), QStringLiteral("Completar Objeto Social"),
                           QStringLiteral("CNPJ: ") + h.documento.numero +
                               QStringLiteral(" O campo 'objetoSocial' (Nome Fantasia) deve ser informado"));

        // A state registration needs its state: without one the field goes out blank.
        if (!EstaVazio(h.inscricao) && EstaVazio(h.uf))
            e.RegistraErro(QStringLiteral("HABLIC"), QStringLiteral("Completar UF da Inscrição Estadual"),
                           QStringLiteral("Fornecedor: ") + h.codif +
                               QStringLiteral(" O campo 'ufInscricaoEstadual' (UF) deve ser informado"));

        // The company's registration, as its first partner row keeps it.
        const std::vector<Socio>* doFornecedor = socios.doFornecedor(h.codif);
        const Socio* primeiro = doFornecedor && !doFornecedor->empty() ? &doFornecedor->front() : nullptr;
        // The empty certificate is static so the reference the lambda returns outlives the call. A
        // supplier with no matching certificate gets blank number and dates.
        static const Certidao nenhuma;
        auto certidao = [&](const QString& marcador) -> const Certidao& {
            // The marker is the parenthesized text, such as "(INSS)", that primeiraCom looks for.
            const Certidao* c = certidoes.primeiraCom(h.codif, marcador);
            return c ? *c : nenhuma;
        };
        const Certidao& cvm = certidao(cCvm);
        const Certidao& inss = certidao(cInss);
        const Certidao& fgts = certidao(cFgts);
        const Certidao& cndt = certidao(cCndt);
        e.GravaRegistro(kHablic10, {
            QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, h.documento.tipo, h.digitos,
            RemoveQuebrasLinha(h.objetoSocial), empresa ? QStringLiteral("1") : vazio,
            primeiro ? primeiro->dataRegistro : vazio, primeiro ? primeiro->numeroRegistro : vazio,
            cvm.emissao, cvm.numero, h.inscricao, h.uf,
            inss.numero, inss.emissao, inss.validade, fgts.numero, fgts.emissao, fgts.validade,
            cndt.numero, cndt.emissao, cndt.validade, p.dtEnv, QStringLiteral("1"), QStringLiteral("2"),
        });
        // Suppliers that are not companies stop after record 10.
        if (!empresa)
            continue;

        // The partners registered as persons; a company needs every kind of
        // participation: two partners or more, or one that holds them all ('3').
        int cadastrados = 0;
        const Socio* primeiroCadastrado = nullptr;
        if (doFornecedor)
            for (const Socio& socio : *doFornecedor)
                if (socio.cadastrado && ++cadastrados == 1)
                    primeiroCadastrado = &socio;
        // For example, one registered partner with participation "1" logs the error, one with "3"
        // does not, two with any participation do not, and none always logs it.
        if (cadastrados <= 1 && (!primeiroCadastrado || primeiroCadastrado->participacao != QLatin1String("3")))
            e.RegistraErro(QStringLiteral("HABLIC"), QStringLiteral("Completar"),
                           QStringLiteral("CNPJ: ") + h.documento.numero +
                               QStringLiteral(" É necessário informar todos os tipos de participação no quadro societário para empresa habilitada"));
        // Only partners marked cadastrado are checked and written. A company that bids in several
        // processes gets its partners repeated for each one.
        if (doFornecedor)
            for (const Socio& socio : *doFornecedor)
                if (socio.cadastrado) {
                    documentos.confere(onde, QStringLiteral("SÓCIO"), socio.documento, socio.codifSocio, socio.nome);
                    e.GravaRegistro(kHablic11, {QStringLiteral("11"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                                h.documento.tipo, h.digitos, socio.documento.tipo, socio.digitos, socio.participacao});
                }
    }
    // When no winner was found, only record 99 is written.
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Writes JULGLIC: records 10 for each priced item, followed, process by process, by that process's
// record 30.
void AcompMens_JULGLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.15 JULGLIC - Julgamento da Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();

    // The items judged with a price, with their winner and the lot of the
    // winning bid; the quantity summed over rows that agree on the rest.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select c.NUMLIC, coalesce(substring(pp.LOTELIC from 5 for 4), '') as NROLOTE, c.ITEM, c.CADPRO, "
                       "       c.VAUN1, d.CODIF, d.CODTIP, d.INSMF, d.NOME, sum(c.QUAN1) as QUANTIDADE "
                       "  from CADLIC cl "
                       "  join CADPRO c on c.NUMLIC = cl.NUMLIC "
                       "  join DESFOR d on d.CODIF = c.CODIF "
                       "  join CADEST e on e.CADPRO = c.CADPRO "
                       "  left join CADPRO_PROPOSTA pp on pp.NUMLIC = c.NUMLIC and pp.SESSAO = c.ULT_SESSAO "
                       "                              and pp.CODIF = c.CODIF and pp.ITEMP = c.ITEMP "
                       " where c.VAUN1 > 0 and ") + f.sql +
            QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8, 9 "
                           " order by 1, 2, 3, 4, 5, 6, 7, 8"),
        f.params);
    const auto [numlic, nrolote, item, cadpro, vaun1, codif, codtip, insmf, nome, quantidade] =
        q.indices("NUMLIC", "NROLOTE", "ITEM", "CADPRO", "VAUN1", "CODIF", "CODTIP", "INSMF", "NOME", "QUANTIDADE");
    std::vector<ItemVencido> itens;
    while (!q.Eof()) {
        ItemVencido i;
        i.numLic = int(q[numlic].toInt());
        i.lote = q.texto(nrolote);
        i.numeroItem = q[item].toInt();
        i.codItem = q.texto(cadpro);
        i.valor = FormataNumero(4, valorDe(q[vaun1]));
        i.quantidade = FormataNumero(4, valorDe(q[quantidade]));
        i.codif = chave(q[codif]);
        i.nome = q.texto(nome);
        i.documento = documentoFornecedor(q.texto(codtip), q.texto(insmf), i.codif);
        if (const ProcessoLicitacao* p = processos.processo(i.numLic)) {
            i.ordem = p->ordem;
            itens.push_back(std::move(i));
        }
        e.ProximoRegistro();
    }
    // After this, the items of a process sit next to each other, which the process-change check
    // below relies on.
    ordenaItens(itens);

    ConfereDocumentos documentos(e, QStringLiteral("JULGLIC"));
    // The record 30 of each process follows its records 10.
    auto fechaProcesso = [&](const ProcessoLicitacao& p) {
        if (EstaVazio(p.dtReal))
            e.RegistraErro(QStringLiteral("Data de Julgamento da Licitação: ") + p.numero + QLatin1Char('/') + p.exercicio,
                           QStringLiteral("NÃO INFORMADO."), QStringLiteral("Informar em: Compras > Cad.Licitação"));
        e.GravaRegistro(kJulglic30, {QStringLiteral("30"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, p.dtReal,
                                     QStringLiteral("1"), QStringLiteral("2")});
    };
    // atual is the process of the previous item, or null before the first one.
    const ProcessoLicitacao* atual = nullptr;
    for (const ItemVencido& i : itens) {
        // A change of process closes the previous one before the new one's first record 10 is
        // written.
        if (atual && atual->numLic != i.numLic)
            fechaProcesso(*atual);
        atual = processos.usa(i.numLic);
        documentos.confere(QStringLiteral("PROCESSO ") + atual->numero + QLatin1Char('/') + atual->exercicio,
                           QStringLiteral("FORNECEDOR"), i.documento, i.codif, i.nome);
        e.GravaRegistro(kJulglic10, {QStringLiteral("10"), s.CodOrgao, atual->codUnidade, atual->exercicio, atual->numero,
                                     i.documento.tipo, SoNumeros(i.documento.numero), i.lote, SoNumeros(i.codItem), i.valor,
                                     i.quantidade});
    }
    // The last process is closed here. With no items at all, only record 99 is written.
    if (atual)
        fechaProcesso(*atual);
    else
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

// Writes HOMOLIC: every standing item's record 10, and then one record 30 for each process of the
// month.
void AcompMens_HOMOLIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.16 HOMOLIC - Homologação da Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();

    // The items that stand, with their winner, the lot of the winning bid and
    // the homologated unit price (beside the quantity, as JULGLIC and
    // CONTRATOS write the same item's price).
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select distinct c.NUMLIC, coalesce(substring(pp.LOTELIC from 5 for 4), '') as NROLOTE, c.ITEM, "
                       "       c.CADPRO, c.CODIF, d.CODTIP, d.INSMF, d.NOME, c.VAUN1, c.QUAN1 "
                       "  from CADLIC cl "
                       "  join CADPRO c on c.NUMLIC = cl.NUMLIC "
                       "  left join DESFOR d on d.CODIF = c.CODIF "
                       "  left join CADPRO_PROPOSTA pp on pp.NUMLIC = c.NUMLIC and pp.SESSAO = c.ULT_SESSAO "
                       "                              and pp.CODIF = c.CODIF and pp.ITEMP = c.ITEMP "
                       " where c.SUBEM = '1' and ") + f.sql +
            QStringLiteral(" order by 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"),
        f.params);
    const auto [numlic, nrolote, item, cadpro, codif, codtip, insmf, nome, vaun1, quan1] =
        q.indices("NUMLIC", "NROLOTE", "ITEM", "CADPRO", "CODIF", "CODTIP", "INSMF", "NOME", "VAUN1", "QUAN1");
    std::vector<ItemVencido> itens;
    while (!q.Eof()) {
        ItemVencido i;
        i.numLic = int(q[numlic].toInt());
        i.lote = q.texto(nrolote);
        i.numeroItem = q[item].toInt();
        i.codItem = q.texto(cadpro);
        i.valor = FormataNumero(4, valorDe(q[vaun1]));
        i.quantidade = FormataNumero(4, valorDe(q[quan1]));
        i.codif = chave(q[codif]);
        i.nome = q.texto(nome);
        i.documento = documentoFornecedor(q.texto(codtip), q.texto(insmf), i.codif);
        if (const ProcessoLicitacao* p = processos.processo(i.numLic)) {
            i.ordem = p->ordem;
            itens.push_back(std::move(i));
        }
        e.ProximoRegistro();
    }
    // With no item, the records 30 are skipped as well and only record 99 is written.
    if (itens.empty()) {
        e.GravaRegistro99();
        e.FinalizaArquivo();
        return;
    }
    ordenaItens(itens);
    ConfereDocumentos documentos(e, QStringLiteral("HOMOLIC"));
    for (const ItemVencido& i : itens) {
        const ProcessoLicitacao& p = *processos.usa(i.numLic);
        documentos.confere(QStringLiteral("PROCESSO ") + p.numero + QLatin1Char('/') + p.exercicio, QStringLiteral("FORNECEDOR"),
                           i.documento, i.codif, i.nome);
        e.GravaRegistro(kHomolic10, {QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero,
                                     i.documento.tipo, SoNumeros(i.documento.numero), i.lote, SoNumeros(i.codItem),
                                     i.quantidade, i.valor});
    }
    // Every process of the month is homologated (each has an awarded item: a
    // process without one is never opened, so never reported); a price
    // registration has no adjudication.
    for (const int numLic : processos.numLics()) {
        const ProcessoLicitacao& p = *processos.usa(numLic);
        e.GravaRegistro(kHomolic30, {QStringLiteral("30"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, p.dtHom,
                                     p.registroPreco ? QString() : p.dtAdj});
    }
    e.FinalizaArquivo();
}

// Writes PARELIC: one record 10 per distinct opinion on the month's competitive processes, ordered
// by process, date, CPF and type.
void AcompMens_PARELIC(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.17 PARELIC - Parecer da Licitação")))
        return;
    const RemittanceSession& s = e.sessao();
    ProcessosDoMes processos(e, Modalidades::Competitivas);
    const FiltroProcessos& f = processos.filtro();

    // The opinions signed by a person on the month's processes; each opinion
    // once.
    Consulta& q = e.AbreConsulta(
        QStringLiteral("select distinct pa.NUMLIC, pa.PARECERDT, pa.PARECERRESPDOC, pa.PARECER "
                       "  from CADLIC cl "
                       "  join PARECERLIC pa on pa.NUMLIC = cl.NUMLIC "
                       " where pa.PARECERRESPTPDOC = 'C' and ") + f.sql,
        f.params);
    // data is the QDate used for sorting. dataTexto is what gets written.
    struct Parecer {
        int numLic = 0, ordem = 0;
        QDate data;
        QString dataTexto, tipo, cpf;
    };
    const auto [numlic, data, cpf, parecer] = q.indices("NUMLIC", "PARECERDT", "PARECERRESPDOC", "PARECER");
    std::vector<Parecer> pareceres;
    while (!q.Eof()) {
        const int numLic = int(q[numlic].toInt());
        // Rows whose process is not in the month's list are dropped.
        if (const ProcessoLicitacao* p = processos.processo(numLic))
            pareceres.push_back({numLic, p->ordem, q[data].toDate(), q.texto(data), tipoParecer(chave(q[parecer])),
                                 SoNumeros(q.texto(cpf))});
        e.ProximoRegistro();
    }
    std::sort(pareceres.begin(), pareceres.end(), [&](const Parecer& a, const Parecer& b) {
        if (a.ordem != b.ordem)
            return a.ordem < b.ordem;
        if (a.data != b.data)
            return a.data < b.data;
        if (a.cpf != b.cpf)
            return a.cpf < b.cpf;
        return a.tipo < b.tipo;
    });
    // std::unique needs the sort above. Since it compares the mapped type, two opinions with the
    // same date and CPF whose raw keys both map to "4" are written once.
    pareceres.erase(std::unique(pareceres.begin(), pareceres.end(),
                                [](const Parecer& a, const Parecer& b) {
                                    return a.ordem == b.ordem && a.data == b.data && a.cpf == b.cpf && a.tipo == b.tipo;
                                }),
                    pareceres.end());
    for (const Parecer& pa : pareceres) {
        const ProcessoLicitacao& p = *processos.usa(pa.numLic);
        e.GravaRegistro(kParelic10, {QStringLiteral("10"), s.CodOrgao, p.codUnidade, p.exercicio, p.numero, pa.dataTexto,
                                     pa.tipo, pa.cpf});
    }
    // Record 99 stands in for an empty list of opinions.
    if (pareceres.empty())
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

} // namespace sicom
