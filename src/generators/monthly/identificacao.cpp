// IDE, PESSOA, ORGAO and CONSOR: the identification of the monthly remittance,
// the persons registered or changed in the month, the organ with its
// responsible persons, and the consortia.

#include "generators/monthly/acomp_mens.h"

#include "engine/motor.h"
#include "generators/registry.h"
#include "format/documents.h"
#include "format/helpers.h"
#include "generators/comum.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace sicom {
namespace {

// IDE has no record type: one line per client record.
const LayoutRegistro kIde{"", {
    {"codMunicipio", "TF", 5},
    {"cnpjMunicipio", "SP", 14},
    {"codOrgao", "TF", 2},
    {"tipoOrgao", "TF", 2},
    {"exercicioReferencia", "IN", 4},
    {"mesReferencia", "IN", 2},
    {"dataGeracao", "DS", 8},
    {"codControleRemessa", "ST", 20},
}};

const LayoutRegistro kPessoa10{"10", {
    {"tipoRegistro", "TF", 2},
    {"tipoDocumento", "TF", 1},
    {"nroDocumento", "ST", 14},
    {"nomeRazaoSocial", "ST", 120},
    {"tipoCadastro", "TF", 1},
    {"justificativaAlteracao", "ST", 100},
}};

const LayoutRegistro kOrgao10{"10", {
    {"tipoRegistro", "TF", 2},
    {"codOrgao", "TF", 2},
    {"tipoOrgao", "TF", 2},
    {"cnpjOrgao", "ST", 14},
    {"tipoDocumentoFornSoftware", "TF", 1},
    {"nroDocumentoFornSoftware", "ST", 14},
    {"versaoSoftware", "ST", 50},
}};

const LayoutRegistro kOrgao11{"11", {
    {"tipoRegistro", "TF", 2},
    {"tipoResponsavel", "TF", 2},
    {"cartIdent", "ST", 10},
    {"orgEmissorCi", "ST", 10},
    {"cpf", "ST", 11},
    {"crcContador", "ST", 11},
    {"ufCrcContador", "ST", 2},
    {"cargoOrdDespDeleg", "ST", 50},
    {"dtInicio", "ST", 8},
    {"dtFinal", "ST", 8},
    {"email", "ST", 50},
}};

// The layouts each file is checked against once packed.
const DeclaraLayouts kLayoutsIde{"AcompMens_IDE", {&kIde}};
const DeclaraLayouts kLayoutsPessoa{"AcompMens_PESSOA", {&kPessoa10}};
const DeclaraLayouts kLayoutsOrgao{"AcompMens_ORGAO", {&kOrgao10, &kOrgao11}};
const DeclaraLayouts kLayoutsConsor{"AcompMens_CONSOR", {&kRegistro99}};
// The trial balance sends the same identification.
const DeclaraLayouts kLayoutsIdeBalancete{"Balancete_IDE", {&kIde}};

// The supplier of this software, as the organ file identifies it to the court.
const QString kCnpjFornecedorSoftware = QStringLiteral("11222333000181");
const QString kVersaoSoftware = QStringLiteral("8.21.16.50");

// Order of supplier codes: numeric codes by their value, then any other code
// by its text, so "9" comes before "10" and the "first" of several rows is
// always the same one whatever order the database returns them in.
bool codigoMenor(const QString& a, const QString& b)
{
    auto numerico = [](const QString& t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return EhDigito(c); });
    };
    auto semZeros = [](const QString& t) {
        qsizetype i = 0;
        while (i < t.size() - 1 && t[i] == u'0')
            ++i;
        return t.mid(i);
    };
    const bool na = numerico(a), nb = numerico(b);
    if (na != nb)
        return na;
    if (na) {
        const QString x = semZeros(a), y = semZeros(b);
        if (x.size() != y.size())
            return x.size() < y.size();
        if (x != y)
            return x < y;
    }
    return a < b;
}

// One person of the PESSOA file: one line per document, whatever the number
// of supplier rows that share it.
struct PessoaMes {
    QString tipoDocumento;   // "1" CPF, "2" CNPJ, "3" other
    QString numero;          // digits written in the file
    bool novo = false;       // some row of the document was registered in the month
    QString codif;           // row giving the name (lowest code)
    QString nome;
    QString documento;       // the document as stored on that row
    QStringList codigos;     // every supplier code with this document
};

} // namespace

void AcompMens_IDE(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.01 IDE - Identificação da Remessa")))
        return;
    const RemittanceSession& s = e.sessao();
    Consulta& cliente = e.AbreConsulta(QStringLiteral("select * from cadcli"));

    // One read of the entities gives both the municipality (TIPO 1) and the chosen entity.
    QString cnpjMunicipio, nomeEntidade;
    int tipoEntidade = 0;
    bool municipio = false, entidade = false;
    db::ResultSet ent = e.AbreConsultaAux(QStringLiteral("SELECT * FROM TABEMPRESA "));
    while (ent.next()) {
        if (!municipio && ent["TIPO"].toInt() == 1) {
            cnpjMunicipio = SoNumeros(ent["CGC"].toText());
            municipio = true;
        }
        if (!entidade && ent["EMPRESA"].toInt() == s.CodEntidade) {
            tipoEntidade = int(ent["TIPO"].toInt());
            nomeEntidade = ent["NOME"].toText();
            entidade = true;
        }
    }
    const QString tipoOrgao = e.CodigoTipoOrgao(tipoEntidade, nomeEntidade);
    const QString dataGeracao = db::dateToText(e.agora().date());

    const QString resolverTela = QStringLiteral("VERIFICAR NA TELA DE GERAÇÃO DOS ARQUIVOS. ENTIDADE:  ") + nomeEntidade;
    if (s.CodMunicipio.isEmpty())
        e.RegistraErro(QStringLiteral("CÓDIGO TRIBUNAL DO MUNICIPIO"), QStringLiteral("NÃO ENCONTRADO"), resolverTela);
    if (cnpjMunicipio.isEmpty())
        e.RegistraErro(QStringLiteral("CNPJ DA ENTIDADE"), QStringLiteral("NÃO ENCONTRADO"),
                       QStringLiteral("INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                                      "ENTIDADE:  ") + nomeEntidade);
    if (s.DataGeracao.isEmpty())
        e.RegistraErro(QStringLiteral("DATA"), QStringLiteral("NÃO ENCONTRADO NO COMPUTADOR LOCAL"), resolverTela);

    while (!cliente.Eof()) {
        e.GravaRegistro(kIde, {s.CodMunicipio, cnpjMunicipio, s.CodOrgao, tipoOrgao, s.AnoExercicio, s.MesReferencia, dataGeracao,
                               QString()});
        e.ProximoRegistro();
    }
    e.FinalizaArquivo();
}

void AcompMens_PESSOA(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.02 PESSOA – Pessoas Físicas e Jurídicas")))
        return;
    const PeriodoMes mes = periodoMes(e.sessao());

    // Suppliers registered in the month, or changed in it after an earlier registration.
    Consulta& q = e.AbreConsulta(QStringLiteral(
        "SELECT DF.CODIF, DF.CODTIP, DF.INSMF, DF.NOME, DF.DT_INSERIR "
        "  FROM DESFOR DF "
        " WHERE DF.CODTIP IN ( '01','02','03' ) "
        "   AND ((DF.DT_INSERIR >= ? AND DF.DT_INSERIR < ?) "
        "        OR (DF.DT_ALTERAR >= ? AND DF.DT_ALTERAR < ? AND NOT (DF.DT_INSERIR >= ? AND DF.DT_INSERIR < ?)))"),
        {mes.inicio, mes.fim, mes.inicio, mes.fim, mes.inicio, mes.fim});

    // One person per document (its digits, so that "123.456.789-09" and
    // "12345678909" are one person); "other" documents are the supplier code.
    std::vector<PessoaMes> pessoas;
    QHash<QString, qsizetype> porChave;
    QHash<QString, QList<qsizetype>> porDigitos;
    while (!q.Eof()) {
        const QString codtip = q.texto("CODTIP").trimmed();
        const QString codif = q.texto("CODIF").trimmed();
        const QString tipo = codtip == QLatin1String("02") ? QStringLiteral("1")
                           : codtip == QLatin1String("01") ? QStringLiteral("2")
                                                           : QStringLiteral("3");
        const bool novo = mes.contem(q["DT_INSERIR"].toDate());
        QString numero, chave;
        if (tipo == QLatin1String("3")) {
            numero = SoNumeros(codif);
            chave = QStringLiteral("3|") + codif;
        } else {
            numero = SoNumeros(q.texto("INSMF"));
            // Without a number each row stands alone (it is reported, not written).
            chave = numero.isEmpty() ? QStringLiteral("-|") + codif : tipo + QLatin1Char('|') + numero;
        }
        auto it = porChave.constFind(chave);
        if (it == porChave.constEnd()) {
            PessoaMes p;
            p.tipoDocumento = tipo;
            p.numero = numero;
            p.codif = codif;
            p.nome = q.texto("NOME");
            p.documento = q.texto("INSMF").trimmed();
            p.codigos = {codif};
            it = porChave.insert(chave, qsizetype(pessoas.size()));
            if (tipo != QLatin1String("3") && !numero.isEmpty())
                porDigitos[numero].append(qsizetype(pessoas.size()));
            pessoas.push_back(p);
        }
        pessoas[std::size_t(*it)].novo |= novo;
        e.ProximoRegistro();
    }

    // The name of a CPF or CNPJ is that of the supplier row of lowest code
    // holding the same number, among all suppliers (one read of the table).
    if (!porDigitos.isEmpty()) {
        for (const QList<qsizetype>& idx : std::as_const(porDigitos))
            for (qsizetype i : idx)
                pessoas[std::size_t(i)].codigos.clear();
        db::ResultSet f = e.AbreConsultaAux(QStringLiteral("SELECT CODIF, INSMF, NOME FROM DESFOR WHERE INSMF IS NOT NULL"));
        while (f.next()) {
            const auto it = porDigitos.constFind(SoNumeros(f["INSMF"].toText()));
            if (it == porDigitos.constEnd())
                continue;
            const QString codif = f["CODIF"].toText().trimmed();
            for (qsizetype i : *it) {
                PessoaMes& p = pessoas[std::size_t(i)];
                if (p.codigos.isEmpty() || codigoMenor(codif, p.codif)) {
                    p.codif = codif;
                    p.nome = f["NOME"].toText();
                    p.documento = f["INSMF"].toText().trimmed();
                }
                p.codigos.append(codif);
            }
        }
    }

    std::sort(pessoas.begin(), pessoas.end(), [](const PessoaMes& a, const PessoaMes& b) {
        if (a.numero != b.numero)
            return a.numero < b.numero;
        if (a.tipoDocumento != b.tipoDocumento)
            return a.tipoDocumento < b.tipoDocumento;
        return codigoMenor(a.codif, b.codif);
    });

    const QString campoDocumento = QStringLiteral("CPF/CNPJ DO CREDOR");
    for (PessoaMes& p : pessoas) {
        if (p.tipoDocumento != QLatin1String("3")) {
            // A person the court cannot identify is left out, and the user is
            // told which supplier to correct: the court refuses later files
            // that cite a person it never received.
            const bool cpf = p.tipoDocumento == QLatin1String("1");
            const QString qual = cpf ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
            std::sort(p.codigos.begin(), p.codigos.end(), codigoMenor);
            const QString codigos = (p.codigos.size() > 1 ? QStringLiteral("CÓDIGOS: ") : QStringLiteral("CÓDIGO: ")) +
                                    p.codigos.join(QStringLiteral(", "));
            const QString credor = QStringLiteral(". CREDOR: ") + p.nome.trimmed() + QStringLiteral(". REGISTRO NÃO GERADO.");
            if (p.numero.isEmpty()) {
                e.RegistraErro(campoDocumento, qual + QStringLiteral(" NÃO INFORMADO") + credor,
                               QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. ") + codigos);
                continue;
            }
            if (!(cpf ? ValidaCPF(p.numero) : ValidaCNPJ(p.numero))) {
                e.RegistraErro(campoDocumento, qual + QStringLiteral(" INVÁLIDO: ") + p.documento + credor,
                               QStringLiteral("CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. ") + codigos);
                continue;
            }
        }
        e.GravaRegistro(kPessoa10, {QStringLiteral("10"), p.tipoDocumento, p.numero,
                                    Maiusculas(RemoveQuebrasLinha(RemoveAcentos(p.nome))),
                                    p.novo ? QStringLiteral("1") : QStringLiteral("2"),
                                    p.novo ? QString() : QStringLiteral("ATUALIZACAO")});
    }
    if (e.linhasGravadas() == 0)
        e.GravaRegistro99();
    e.FinalizaArquivo();
}

namespace {

// The roles of the responsible persons, in the order their absence is reported.
struct Papel {
    const char* tipoRelat;
    const char* tipoResponsavel;
    const char* rotulo;
};
const Papel kPapeis[] = {
    {"ORDENADOR", "04", "RESPONSÁVEL ORDENADOR"},
    {"CONTADOR", "02", "RESPONSÁVEL CONTADOR"},
    {"CONTROLE INTERNO", "03", "RESPONSÁVEL CONTROLE INTERNO"},
    {"GESTOR", "01", "RESPONSÁVEL GESTOR"},
};

const Papel* papelDe(const QString& tipoRelat)
{
    const QString t = tipoRelat.trimmed();
    for (const Papel& p : kPapeis)
        if (t == QLatin1String(p.tipoRelat))
            return &p;
    return nullptr;
}

} // namespace

void AcompMens_ORGAO(MotorGeracao& e)
{
    if (!e.IniciaArquivo(QStringLiteral("4.03 ORGAO - Órgão")))
        return;
    const RemittanceSession& s = e.sessao();
    Consulta& q = e.AbreConsulta(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {s.CodEntidade});
    const QString tipoOrgao = q.Eof() ? QString() : e.CodigoTipoOrgao(int(q["TIPO"].toInt()), q.texto("NOME"));

    // Responsible persons of the entity in the order they were registered, and
    // the documents of every supplier (the persons must be known to the court).
    struct Responsavel {
        const Papel* papel;
        QString nome, rg, orgaoExp, cpfTexto, cpf, endereco, bairro, email, cep, crc, ufCrc, cargo;
    };
    std::vector<Responsavel> responsaveis;
    {
        db::ResultSet r = e.AbreConsultaAux(QStringLiteral(
            "SELECT * FROM RESPONSAVEIS WHERE EMPRESA = ? "
            "   AND TIPO_RELAT IN ('CONTADOR','GESTOR','ORDENADOR','CONTROLE INTERNO') ORDER BY CODIGO"),
            {s.CodEntidade});
        while (r.next()) {
            const Papel* papel = papelDe(r["TIPO_RELAT"].toText());
            if (!papel)
                continue;
            Responsavel p{papel, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
            p.nome = r["NOME"].toText().left(50);
            // Digits first, then the width: "MG-12.345.678" is "12345678".
            p.rg = SoNumeros(r["RG"].toText()).left(10);
            p.orgaoExp = r["ORGAO_EXP"].toText().left(10);
            p.cpfTexto = r["CPF"].toText();
            p.cpf = SoNumeros(p.cpfTexto);
            p.endereco = r["ENDERECO"].toText().left(75);
            p.bairro = r["BAIRRO"].toText().left(50);
            p.email = r["EMAIL"].toText().left(50);
            p.cep = SoNumeros(r["CEP"].toText());
            if (qstrcmp(papel->tipoRelat, "CONTADOR") == 0) {
                p.crc = r["CRC"].toText().left(11);
                p.ufCrc = r["UF_CRC"].toText();
            } else if (qstrcmp(papel->tipoRelat, "ORDENADOR") == 0) {
                p.cargo = r["CARGO"].toText();
            }
            responsaveis.push_back(std::move(p));
        }
    }
    QSet<QString> fornecedores;
    if (!responsaveis.empty()) {
        db::ResultSet f = e.AbreConsultaAux(QStringLiteral("SELECT INSMF FROM DESFOR WHERE INSMF IS NOT NULL"));
        while (f.next())
            fornecedores.insert(SoNumeros(f["INSMF"].toText()));
    }

    while (!q.Eof()) {
        const QString empresa = q.texto("EMPRESA");
        const QString nomeEntidade = q.texto("NOME").left(50);
        const QString cep = SoNumeros(q.texto("CEP"));
        const QString fone = SoNumeros(q.texto("FONE"));
        const QString endereco = q.texto("ENDERECO").left(75);
        const QString bairro = q.texto("BAIRRO").left(50);
        const QString email = q.texto("EMAIL_EMPRESA").left(50);
        const QString cnpj = SoNumeros(q.texto("CGC"));

        const QString resolverEntidade =
            QStringLiteral("INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE. ENTIDADE:  ") + nomeEntidade;
        const QString naoInformado = QStringLiteral("NÃO INFORMADO.");
        const std::pair<const QString&, const char*> entidade[] = {
            {cep, "CEP"}, {fone, "TELEFONE"}, {endereco, "ENDEREÇO"}, {bairro, "BAIRRO"}, {email, "EMAIL"}};
        for (const auto& [valor, campo] : entidade)
            if (EstaVazio(valor))
                e.RegistraErro(QString::fromUtf8(campo), naoInformado, resolverEntidade);

        e.GravaRegistro(kOrgao10, {QStringLiteral("10"), s.CodOrgao, tipoOrgao, cnpj, QStringLiteral("2"),
                                   kCnpjFornecedorSoftware, kVersaoSoftware});

        const QString resolverAreas = QStringLiteral("SICOM > Configurações > Responsáveis");
        if (responsaveis.empty()) {
            e.RegistraErro(QStringLiteral("Responsaveis"), QStringLiteral("Nenhum Responsavel foi cadastrado. Empresa: ") + empresa,
                           resolverAreas);
        } else {
            // The court asks for the mandate within the month being reported.
            const QString inicio = SoNumeros(s.DataInicialMes), fim = SoNumeros(s.DataFinalMes);
            const QString resolverResp = QStringLiteral("INFORMAR EM CONFIGURAÇÕES - RESPONSÁVEIS. ENTIDADE:  ") + nomeEntidade;
            QSet<const Papel*> encontrados;
            for (const Responsavel& r : responsaveis) {
                encontrados.insert(r.papel);
                const QString L = QString::fromUtf8(r.papel->rotulo);
                const bool contador = qstrcmp(r.papel->tipoRelat, "CONTADOR") == 0;
                const bool ordenador = qstrcmp(r.papel->tipoRelat, "ORDENADOR") == 0;
                auto exige = [&](bool falta, const QString& campo) {
                    if (falta)
                        e.RegistraErro(campo, naoInformado, resolverResp);
                };
                exige(contador && EstaVazio(r.crc), QStringLiteral("CRC DO ") + L);
                exige(contador && EstaVazio(r.ufCrc), QStringLiteral("UF DO CRC DO ") + L);
                exige(ordenador && EstaVazio(r.cargo), QStringLiteral("CARGO DO ") + L);
                exige(EstaVazio(r.nome), QStringLiteral("NOME DO ") + L + QStringLiteral(" DO ORGÃO"));
                exige(EstaVazio(r.rg), QStringLiteral("RG DO ") + L);
                exige(EstaVazio(r.orgaoExp), QStringLiteral("ORGÃO EMISSOR DO RG DO ") + L);
                exige(EstaVazio(r.cpf), QStringLiteral("CPF DO ") + L);
                exige(EstaVazio(inicio), QStringLiteral("INÍCIO DO MANDATO DO ") + L);
                exige(EstaVazio(fim), QStringLiteral("FIM DO MANDATO DO ") + L);
                exige(EstaVazio(r.endereco), QStringLiteral("ENDEREÇO DO ") + L);
                exige(EstaVazio(r.bairro), QStringLiteral("BAIRRO DO ") + L);
                exige(EstaVazio(r.email), QStringLiteral("EMAIL DO ") + L);
                exige(EstaVazio(r.cep), QStringLiteral("CEP DO ") + L);
                // Matched on the digits, so the punctuation of either registry does not matter.
                if (r.cpf.isEmpty() || !fornecedores.contains(r.cpf))
                    e.RegistraErro(QStringLiteral("CPF do Responsável: ") + r.cpfTexto, QStringLiteral("CADASTRAR NO SISTEMA"),
                                   QStringLiteral("INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR "));

                e.GravaRegistro(kOrgao11, {QStringLiteral("11"), QString::fromLatin1(r.papel->tipoResponsavel), r.rg,
                                           r.orgaoExp, r.cpf, r.crc, r.ufCrc, r.cargo, inicio, fim, r.email});
            }
            for (const Papel& p : kPapeis)
                if (!encontrados.contains(&p))
                    e.RegistraErro(QString::fromUtf8(p.rotulo), QStringLiteral("NÃO FOI CADASTRADO. Empresa: ") + empresa,
                                   resolverAreas);
        }
        e.ProximoRegistro();
    }
    // ORGAO writes no "99": an entity number without a row gives an empty file.
    e.FinalizaArquivo();
}

void AcompMens_CONSOR(MotorGeracao& e)
{
    // No consortium is kept in the accounting database: the file reports none.
    // The query matches no client record in a real database; a client record
    // whose CNPJ is "1" leaves the file without any line.
    gravaArquivoSo99(e, QStringLiteral("4.04 CONSOR – Consórcios"), QStringLiteral(" select * from CadCli where cgc = '1' "));
}

} // namespace sicom
