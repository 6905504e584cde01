// PESSOA: the persons registered or changed in the month.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

struct Entrada {
    const char* campo;
    const char* problema;
    const char* resolver;
};

TEST(AcompMensPESSOA, PersonsOfTheMonthOneLinePerDocument)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    const char* fornecedores[] = {
        // New and changed in February: written once, as new.
        "('5', 'José da Silva', '02', '529.982.247-25', '2015-02-10', '2015-02-20')",
        // Registered earlier, changed in February: a change, with its justification.
        "('7', 'MARIA SOUZA', '02', '111.444.777-35', '2014-05-01', '2015-02-15')",
        // Changed in February without an insertion date: not selected.
        "('9', 'PEDRO SEM DATA', '02', '390.533.447-05', NULL, '2015-02-03')",
        // One CNPJ on two rows, typed two ways: one line, named after the lowest code (2, not 10).
        "('10', 'COMERCIAL AGUA FILIAL', '01', '45.678.912/0001-55', '2015-02-02', NULL)",
        "('2', 'Comercial Água Ltda', '01', '45678912000155', '2015-02-05', NULL)",
        // Another kind of person: its own code is the document, never checked.
        "('11', 'Associação de Pais', '03', NULL, '2015-02-11', NULL)",
        // Wrong check digits (…-98 is right): left out and logged.
        "('12', 'OFICINA ERRADA LTDA', '01', '98.765.432/0001-99', '2015-02-12', NULL)",
        // A company without a CNPJ: left out and logged.
        "('15', 'EMPRESA SEM CNPJ', '01', NULL, '2015-02-20', NULL)",
        "('13', 'Ana Janeiro', '02', '41837291144', '2015-01-10', NULL)",
        // Her old row, changed in January too: still one line, as new.
        "('16', 'ANA DE OUTRO CADASTRO', '02', '418.372.911-44', '2013-06-01', '2015-01-25')",
        // The only person of March has a wrong CPF (…-24 is right).
        "('14', 'CARLOS MARCO', '02', '764.295.113-25', '2015-03-01', NULL)",
    };
    for (const char* f : fornecedores)
        c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR, DT_ALTERAR) VALUES ") +
                  QString::fromUtf8(f));

    const QString cadastro = QStringLiteral("CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. ");
    struct Case {
        int mes;
        QStringList linhas;
        std::vector<Entrada> log;
    } cases[] = {
        {1, {"10;1;41837291144;ANA JANEIRO;1; ;"}, {}},
        {2,
         {"10;3;11;ASSOCIACAO DE PAIS;1; ;",
          "10;1;11144477735;MARIA SOUZA;2;ATUALIZACAO;",
          "10;2;45678912000155;COMERCIAL AGUA LTDA;1; ;",
          "10;1;52998224725;JOSE DA SILVA;1; ;"},
         {{"CPF/CNPJ DO CREDOR", "CNPJ NÃO INFORMADO. CREDOR: EMPRESA SEM CNPJ. REGISTRO NÃO GERADO.",
           "INFORMAR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGO: 15"},
          {"CPF/CNPJ DO CREDOR", "CNPJ INVÁLIDO: 98.765.432/0001-99. CREDOR: OFICINA ERRADA LTDA. REGISTRO NÃO GERADO.",
           "CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGO: 12"}}},
        // Nobody left to write: the file still says it has nothing.
        {3, {"99;"},
         {{"CPF/CNPJ DO CREDOR", "CPF INVÁLIDO: 764.295.113-25. CREDOR: CARLOS MARCO. REGISTRO NÃO GERADO.",
           "CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGO: 14"}}},
        {4, {"99;"}, {}},
    };
    for (const auto& k : cases) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("PESSOA"), k.mes);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas, k.linhas) << k.mes;
        ASSERT_EQ(s.log.size(), k.log.size()) << k.mes;
        for (size_t i = 0; i < k.log.size(); ++i) {
            EXPECT_EQ(s.log[i].ARQUIVO, QStringLiteral("PESSOA"));
            EXPECT_EQ(s.log[i].TIPOARQUIVO, QString::fromUtf8(k.log[i].campo)) << k.mes;
            EXPECT_EQ(s.log[i].DESCRICAO, QString::fromUtf8(k.log[i].problema)) << k.mes;
            EXPECT_EQ(s.log[i].RESOLVER, QString::fromUtf8(k.log[i].resolver)) << k.mes;
        }
    }
}

TEST(AcompMensPESSOA, InvalidDocumentNamesEveryCodeThatHoldsIt)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    // The same wrong CPF on an old row and on one changed this month: the
    // entry names the first row's name and both codes, in code order.
    c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR, DT_ALTERAR) VALUES "
                             "('21', 'LUIZ NOVO CADASTRO', '02', '76429511325', '2014-03-01', '2015-01-20')"));
    c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR, DT_ALTERAR) VALUES "
                             "('8', 'LUIZ ANTIGO', '02', '764.295.113-25', '2012-03-01', NULL)"));
    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("PESSOA"), 1);
    EXPECT_EQ(s.linhas, QStringList{QStringLiteral("99;")});
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].DESCRICAO, QStringLiteral("CPF INVÁLIDO: 764.295.113-25. CREDOR: LUIZ ANTIGO. REGISTRO NÃO GERADO."));
    EXPECT_EQ(s.log[0].RESOLVER,
              QStringLiteral("CORRIGIR EM: MÓDULO CONTAS - CADASTROS AUXILIARES - CAD. FORNECEDOR. CÓDIGOS: 8, 21"));
    EXPECT_EQ(s.resultado.estado, ResultadoExecucao::ComErros);
}

} // namespace
