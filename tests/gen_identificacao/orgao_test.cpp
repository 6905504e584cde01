// ORGAO: the organ with its responsible persons.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// One expected log entry: campo is compared with TIPOARQUIVO, problema with DESCRICAO and resolver
// with RESOLVER, all exactly.
struct Entrada {
    const char* campo;
    const char* problema;
    const char* resolver;
};

// Inserts one RESPONSAVEIS row; valores is raw SQL text appended after VALUES and must be a
// parenthesised tuple in the fourteen-column order listed.
void responsavel(db::Connection& c, const char* valores)
{
    c.execute(QStringLiteral("INSERT INTO RESPONSAVEIS (CODIGO, EMPRESA, TIPO_RELAT, NOME, RG, ORGAO_EXP, CPF, ENDERECO, "
                             "BAIRRO, EMAIL, CEP, CRC, UF_CRC, CARGO) VALUES ") + QString::fromUtf8(valores));
}

TEST(AcompMensORGAO, OrganAndItsResponsiblePersonsByRole)
{
    test::TempDir tmp;
    // The installation already holds entity 1, the municipality with CNPJ 18.301.002/0001-86,
    // which every case below relies on.
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // Entity 1 gets every contact field, so its case logs nothing; none of these fields appears in
    // record 10, but entity 2, which lacks them, gets one log entry for each.
    c.execute(QStringLiteral("UPDATE TABEMPRESA SET CEP = '38540-000', FONE = '(34) 3671-1000', ENDERECO = 'PRAÇA CENTRAL, 100', "
                             "BAIRRO = 'CENTRO', EMAIL_EMPRESA = 'pm@saojoao.mg.gov.br' WHERE EMPRESA = 1"));
    // Entity 2 has no CGC and TIPO 11, which the court does not know, so its record 10 carries
    // organ type 00 and a blank CNPJ, while CODAUDESP '5' becomes organ code 05.
    c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'INSTITUTO SEM DADOS', 11, '5')"));
    // TIPO 2 maps to organ type 01 and TIPO 8, below, to 05, while entity 1 gets 02; the CGC goes
    // out as its fourteen digits.
    c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CEP, FONE, ENDERECO, BAIRRO, EMAIL_EMPRESA) "
                             "VALUES (3, 'CÂMARA MUNICIPAL', 2, '20.000.000/0001-00', '3', '38540000', '3436711100', 'RUA B, 2', "
                             "'CENTRO', 'camara@saojoao.mg.leg.br')"));
    c.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CEP, FONE, ENDERECO, BAIRRO, EMAIL_EMPRESA) "
                             "VALUES (4, 'FUNDO DE PREVIDÊNCIA', 8, '30.000.000/0001-00', '4', '38540000', '3436712200', 'RUA C, 3', "
                             "'CENTRO', 'rpps@saojoao.mg.gov.br')"));

    // Entity 1: the four roles, registered out of code order, plus a role the file does not carry.
    responsavel(c, "(4, 1, 'CONTROLE INTERNO', 'Ana Controle', '11.222.333', 'SSP/MG', '418.372.911-44', 'RUA D, 4', "
                   "'CENTRO', 'ana@x.com', '38540000', NULL, NULL, 'CONTROLADORA')");
    // Record 11 lines come out in CODIGO order (1 to 4), not in insertion order nor by role
    // number, so ORDENADOR (role 04) precedes CONTROLE INTERNO (role 03).
    responsavel(c, "(3, 1, 'ORDENADOR', 'Rui Ordenador', '4.555.666', 'SSP/MG', '390.533.447-05', 'RUA E, 5', "
                   "'CENTRO', 'rui@x.com', '38540000', NULL, NULL, 'SECRETÁRIO DE FAZENDA')");
    // TESOUREIRO is not one of the roles written: this row yields no line and no log entry.
    responsavel(c, "(5, 1, 'TESOUREIRO', 'Tito Tesoureiro', '7.777.777', 'SSP/MG', '000.000.001-91', 'RUA F, 6', "
                   "'CENTRO', 'tito@x.com', '38540000', NULL, NULL, 'TESOUREIRO')");
    // Only the accountant's line carries a CRC and its UF; the CRC keeps its first eleven
    // characters, MG0123456789AB becoming MG012345678, and the RG keeps its digits, 9876543.
    responsavel(c, "(2, 1, 'CONTADOR', 'Maria Contadora', 'M-9.876.543', 'PC/MG', '11144477735', 'RUA G, 7', "
                   "'CENTRO', 'maria@x.com', '38540000', 'MG0123456789AB', 'MG', 'CONTADORA')");
    // The identity card keeps all its digits, not only those of its first ten characters.
    responsavel(c, "(1, 1, 'GESTOR', 'João Prefeito', 'MG-12.345.678', 'SSP/MG', '529.982.247-25', 'RUA A, 1', "
                   "'CENTRO', 'joao@x.com', '38540000', NULL, NULL, 'PREFEITO')");
    // Entity 3: only a manager, who is no supplier and has no e-mail; a treasurer, not carried.
    responsavel(c, "(10, 3, 'GESTOR', 'Vereador Presidente', 'MG-1.234.567', 'SSP/MG', '764.295.113-24', 'RUA H, 8', "
                   "'CENTRO', NULL, '38540000', NULL, NULL, 'PRESIDENTE')");
    responsavel(c, "(11, 3, 'TESOUREIRO', 'Tesoureiro da Câmara', 'MG-7.654.321', 'SSP/MG', '000.000.001-91', 'RUA I, 9', "
                   "'CENTRO', 'tc@x.com', '38540000', NULL, NULL, 'DIRETOR')");
    // Entity 4: an accountant without CRC, an authoriser without post.
    responsavel(c, "(20, 4, 'CONTADOR', 'Paulo Contador', '5.555.555', 'SSP/MG', '111.444.777-35', 'RUA J, 10', "
                   "'CENTRO', 'paulo@x.com', '38540000', NULL, NULL, 'CONTADOR')");
    // With CARGO NULL the post field is blank and logged; the post is written only for ORDENADOR,
    // the other roles leaving it blank even when it is filled.
    responsavel(c, "(21, 4, 'ORDENADOR', 'Rui Ordenador', '4.555.666', 'SSP/MG', '390.533.447-05', 'RUA E, 5', "
                   "'CENTRO', 'rui@x.com', '38540000', NULL, NULL, NULL)");

    // Suppliers: the documents are matched on their digits, whatever the punctuation.
    const char* fornecedores[] = {"('100', '52998224725')", "('101', '111.444.777-35')", "('102', '39053344705')",
                                  "('103', '418.372.911-44')"};
    // Each responsible person's CPF must match a supplier's INSMF by digits; only the entity 3
    // manager's CPF has none, which is logged as CADASTRAR NO SISTEMA.
    for (const char* f : fornecedores)
        c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, INSMF) VALUES ") + QString::fromUtf8(f));

    // Expected RESOLVER texts, compared exactly, including the two spaces after ENTIDADE:.
    const char* kRespCfg = "SICOM > Configurações > Responsáveis";
    const char* kRespCamara = "INFORMAR EM CONFIGURAÇÕES - RESPONSÁVEIS. ENTIDADE:  CÂMARA MUNICIPAL";
    const char* kRespFundo = "INFORMAR EM CONFIGURAÇÕES - RESPONSÁVEIS. ENTIDADE:  FUNDO DE PREVIDÊNCIA";
    const char* kDadosInst = "INFORMAR EM CONFIGURAÇÕES - ENTIDADES - ABA DADOS DA ENTIDADE. ENTIDADE:  INSTITUTO SEM DADOS";
    // One run per entity: the lines of the file and its log entries, in the exact order the
    // generator writes them.
    struct Case {
        int entidade;
        QStringList linhas;
        // Missing roles are logged one by one with the entity number; an entity with nobody at
        // all, as entity 2, gets a single Responsaveis entry instead.
        std::vector<Entrada> log;
    } cases[] = {
        {1,
         {"10;02;02;18301002000186;2;11222333000181;8.21.16.50;",
          "11;01;12345678;SSP/MG;52998224725; ; ; ;01022015;28022015;joao@x.com;",
          "11;02;9876543;PC/MG;11144477735;MG012345678;MG; ;01022015;28022015;maria@x.com;",
          "11;04;4555666;SSP/MG;39053344705; ; ;SECRETÁRIO DE FAZENDA;01022015;28022015;rui@x.com;",
          "11;03;11222333;SSP/MG;41837291144; ; ; ;01022015;28022015;ana@x.com;"},
         {}},
        {3,
         {"10;03;01;20000000000100;2;11222333000181;8.21.16.50;",
          "11;01;1234567;SSP/MG;76429511324; ; ; ;01022015;28022015; ;"},
         {{"EMAIL DO RESPONSÁVEL GESTOR", "NÃO INFORMADO.", kRespCamara},
          {"CPF do Responsável: 764.295.113-24", "CADASTRAR NO SISTEMA",
           "INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR"},   // the log keeps no trailing blank
          {"RESPONSÁVEL ORDENADOR", "NÃO FOI CADASTRADO. Empresa: 3", kRespCfg},
          {"RESPONSÁVEL CONTADOR", "NÃO FOI CADASTRADO. Empresa: 3", kRespCfg},
          {"RESPONSÁVEL CONTROLE INTERNO", "NÃO FOI CADASTRADO. Empresa: 3", kRespCfg}}},
        {4,
         {"10;04;05;30000000000100;2;11222333000181;8.21.16.50;",
          "11;02;5555555;SSP/MG;11144477735; ; ; ;01022015;28022015;paulo@x.com;",
          "11;04;4555666;SSP/MG;39053344705; ; ; ;01022015;28022015;rui@x.com;"},
         {{"CRC DO RESPONSÁVEL CONTADOR", "NÃO INFORMADO.", kRespFundo},
          {"UF DO CRC DO RESPONSÁVEL CONTADOR", "NÃO INFORMADO.", kRespFundo},
          {"CARGO DO RESPONSÁVEL ORDENADOR", "NÃO INFORMADO.", kRespFundo},
          {"RESPONSÁVEL CONTROLE INTERNO", "NÃO FOI CADASTRADO. Empresa: 4", kRespCfg},
          {"RESPONSÁVEL GESTOR", "NÃO FOI CADASTRADO. Empresa: 4", kRespCfg}}},
        // No contact data, an organ type the court does not know, nobody responsible.
        {2,
         {"10;05;00; ;2;11222333000181;8.21.16.50;"},
         {{"TIPO DO ORGÃO", "NÃO INFORMADO.",
           "INFORMAR NO MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. ENTIDADE:  "
           "INSTITUTO SEM DADOS"},
          {"CEP", "NÃO INFORMADO.", kDadosInst},
          {"TELEFONE", "NÃO INFORMADO.", kDadosInst},
          {"ENDEREÇO", "NÃO INFORMADO.", kDadosInst},
          {"BAIRRO", "NÃO INFORMADO.", kDadosInst},
          {"EMAIL", "NÃO INFORMADO.", kDadosInst},
          {"Responsaveis", "Nenhum Responsavel foi cadastrado. Empresa: 2", kRespCfg}}},
    };
    // Each case generates ORGAO for month 2, hence the period 01022015 to 28022015 in every record
    // 11.
    for (const auto& k : cases) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("ORGAO"), 2, k.entidade);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas, k.linhas) << k.entidade;
        // Asserted, not expected, so the loop below never indexes past the generated log.
        ASSERT_EQ(s.log.size(), k.log.size()) << k.entidade;
        for (size_t i = 0; i < k.log.size(); ++i) {
            EXPECT_EQ(s.log[i].TIPOARQUIVO, QString::fromUtf8(k.log[i].campo)) << k.entidade;
            EXPECT_EQ(s.log[i].DESCRICAO, QString::fromUtf8(k.log[i].problema)) << k.entidade;
            EXPECT_EQ(s.log[i].RESOLVER, QString::fromUtf8(k.log[i].resolver)) << k.entidade;
        }
    }
    // An entity without a row is refused before any file is written.
    const test::SaidaGerador semCadastro = test::geraArquivo(inst, QStringLiteral("ORGAO"), 2, 9);
    // Entity 9 has no TABEMPRESA row: the run is Recusado, no file exists and the message names
    // the entity.
    EXPECT_FALSE(semCadastro.existe);
    EXPECT_EQ(semCadastro.resultado.estado, ResultadoExecucao::Recusado);
    EXPECT_EQ(semCadastro.resultado.mensagem.text, QStringLiteral("Entidade Contábil 9 não cadastrada na base de dados!"));
}

} // namespace
