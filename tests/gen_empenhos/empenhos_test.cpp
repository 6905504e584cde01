// EMP and ANL: the month's commitments with their procurement link,
// contract, creditor, authoriser and reinforcements, and their annulments.

#include "support/gerador.h"

#include <gtest/gtest.h>

using namespace sicom;

namespace {

// Runs the statements one by one, in list order, on the same connection. There is no transaction
// or error handling here, so a failing statement behaves however db::Connection::execute handles
// it.
void executa(db::Connection& c, const QStringList& sqls)
{
    for (const QString& sql : sqls)
        c.execute(sql);
}

// Shared column prefix for every DESPES insert. Each appended tuple must give exactly these 20
// values in this order, so a new column means editing every tuple in the file. PKEMPA ties a
// reinforcement or annulment to its commitment's PKEMP (rows 10 to 13 point at 1). The numbers
// written come from NEMPG: reinforcement row 11 has NEMPG 9 and shows as 9 in record 20.
const QString kInsereDespes = QStringLiteral(
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, TPEM, VADEM, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, "
    "DESDOBRO, CODIF, PRODU, CONTRATO, FUNDLEGAL, LICIT, PROCLIC, NUMLIC, REFORCO) VALUES ");

// Entity 1 (court code '2') and entity 2 (court code '1'); budget records of
// sources 100 and 102; suppliers of each document kind; procurement processes
// reached through CADLICITACAO.NLICITACAO (101..104, not CADLIC.NUMLIC); a
// contract with two amendments; authoriser periods that overlap, one of
// another operation and one of the other entity.
void cadastros(db::Connection& c)
{
    // How these rows appear in the expected output. FONCODIGO '00' and '02' are written as sources
    // 100 and 102. DESFOR CODTIP 01 gives document type 2 with only digits (12345678000195), 02
    // gives type 1, and 03 gives a blank type plus a log entry. The amendments are inserted '02'
    // before '01', yet the file shows '01', so insertion order does not decide which one is
    // written.
    executa(c, {
        QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL', 2, '1')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, FONGRUPO, FONCODIGO) "
                       "VALUES (10, 1, 'N', '02', '01', '01', '04', '122', '0001', '2001', 1, '00')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, FONGRUPO, FONCODIGO) "
                       "VALUES (20, 1, 'N', '02', '01', '02', '04', '122', '0001', '2001', 1, '02')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, FONGRUPO, FONCODIGO) "
                       "VALUES (30, 2, 'N', '01', '01', '01', '01', '031', '0001', '2002', 1, '00')"),
        QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, FONGRUPO, FONCODIGO) "
                       "VALUES (40, 1, 'S', '02', '01', '01', '04', '122', '0001', '2001', 1, '00')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('3', '3', '90', '30', '16', 'A')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('3', '3', '90', '39', '00', 'S')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('3', '3', '90', '36', '00', 'A')"),
        QStringLiteral("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO_CAT) VALUES ('4', '6', '90', '71', '00', 'A')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F1', 'PAPELARIA CENTRAL LTDA', '01', '12.345.678/0001-95')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F2', 'JOSÉ DA SILVA', '02', '123.456.789-09')"),
        QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('F3', 'BANCO DE DESENVOLVIMENTO', '03', '999')"),
        QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, EXECUCAO_OBRA) VALUES (1, 1, '000003/15', 'DISPENSA', NULL)"),
        QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, EXECUCAO_OBRA) VALUES (2, 1, '000004/15', 'PREGÃO PRESENCIAL', NULL)"),
        QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, EXECUCAO_OBRA) VALUES (3, 1, '000005/15', 'INEXIGIBILIDADE', '1')"),
        QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, EXECUCAO_OBRA) VALUES (4, 1, '000007/14', 'INEXIGIBILIDADE', '2')"),
        QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (101, 1)"),
        QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (102, 2)"),
        QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (103, 3)"),
        QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC) VALUES (104, 4)"),
        QStringLiteral("INSERT INTO CONTRATOS (CODIGO, EMPRESA, CODIF, DTASSI) VALUES ('0012/2015', 1, 'F1', '2015-01-02')"),
        QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO) VALUES ('0012/2015', '02')"),
        QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO) VALUES ('0012/2015', '01')"),
        // Commitment periods of entity 1: 02/01-20/01 and 15/01-25/01 (registered
        // first, starting later); none after 25/01.
        QStringLiteral("INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (5, 1, '2015-01-02', '2015-01-20', '1', '111.111.111-11')"),
        QStringLiteral("INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (2, 1, '2015-01-15', '2015-01-25', '1', '222.222.222-22')"),
        QStringLiteral("INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (3, 1, '2015-01-01', '2015-12-31', '2', '333.333.333-33')"),
        QStringLiteral("INSERT INTO ORDENPER (CODPER, EMPRESA, PERINICI, PERFINAL, TIPO_OPERACAO, CPF) VALUES (4, 2, '2015-01-01', '2015-12-31', '1', '444.444.444-44')"),
    });
}

// Rows that neither file of January 2015 of entity 1 may show.
void movimentosDeFora(db::Connection& c)
{
    // Each row is left out for one reason. Row 30 is dated February; it is the February file's
    // only commitment in OtherMonthsAndEntities. Row 31 uses ficha 30 of entity 2; it is that
    // entity's January commitment there. Row 32 uses ficha 40, whose EXTRA is 'S'.
    executa(c, {
        kInsereDespes + QStringLiteral("(30, NULL, 30, 10, '2015-02-10', 'OR', 70.00, '3', '3', '90', '30', '16', 'F1', 'CAFÉ', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(31, NULL, 1, 30, '2015-01-05', 'OR', 40.00, '3', '3', '90', '30', '16', 'F1', 'DIÁRIAS', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(32, NULL, 40, 40, '2015-01-07', 'OR', 12.00, '3', '3', '90', '30', '16', 'F1', 'RETENÇÃO', NULL, NULL, NULL, NULL, NULL, 'N')"),
    });
}

// One expected log entry, compared by position with the generator's log, so a vector of these must
// follow the generator's order.
struct Erro {
    // Compared with REGISTRO. In CommitmentsOfTheMonth it is the 1-based output line. For example,
    // 4 is record 10 of commitment 3, which follows the three lines of commitment 2.
    int linha;
    // campo, problema and resolver are compared with TIPOARQUIVO, DESCRICAO and RESOLVER, after
    // trailing blanks are cut from the expected side only.
    const char* campo;
    const char* problema;
    const char* resolver;
};

// The log keeps its texts without trailing blanks.
std::string semBrancosFinais(const char* texto)
{
    // Only ' ' is removed, not tabs or line breaks, and only from the end. An empty or all-blank
    // text gives "". The log's own text is not trimmed, so it must already end without blanks.
    std::string t(texto);
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    return t;
}

// Checks that the log has the same count and the same order as the expected list. STATUS is fixed
// to "ERRO" and ARQUIVO to "EMP", so this helper suits only EMP runs; the ANL test checks for an
// empty log instead.
void confereLog(const std::vector<LogEntry>& log, const std::vector<Erro>& esperado, const char* contexto)
{
    // ASSERT_EQ returns from this function when the counts differ, which keeps the log[i] reads
    // below in range.
    ASSERT_EQ(log.size(), esperado.size()) << contexto;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        // The context and the index " #i" show which entry failed when the same check runs inside
        // a loop.
        EXPECT_EQ(log[i].STATUS.toStdString(), "ERRO") << contexto << " #" << i;
        EXPECT_EQ(log[i].ARQUIVO.toStdString(), "EMP") << contexto;
        EXPECT_EQ(log[i].REGISTRO, esperado[i].linha) << contexto << " #" << i;
        EXPECT_EQ(log[i].TIPOARQUIVO.toStdString(), semBrancosFinais(esperado[i].campo)) << contexto << " #" << i;
        EXPECT_EQ(log[i].DESCRICAO.toStdString(), semBrancosFinais(esperado[i].problema)) << contexto << " #" << i;
        EXPECT_EQ(log[i].RESOLVER.toStdString(), semBrancosFinais(esperado[i].resolver)) << contexto << " #" << i;
    }
}

// The trailing blank matches the text as written in the expected entries; confereLog trims it.
// Both CommitmentsOfTheMonth and OtherMonthsAndEntities use it for the missing-authoriser entry.
const char* const kResolverCpf = "Informar em: Contas > Cadastros Auxiliares > Autorizador da Despesa > Por Período ( Resp.Empenho ) ";

TEST(AcompMensEMP, CommitmentsOfTheMonth)
{
    // Each test builds a fresh installation and connection under its own temporary directory, so
    // rows inserted here are not seen by the other tests.
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    cadastros(c);
    movimentosDeFora(c);

    // One commitment per case, in file order (source of funds, then number).
    // "%1" is the process number and year, blank when ChLicitacao is on.
    struct Caso {
        // SQL tuple appended to kInsereDespes. Dates are written DDMMYYYY and amounts with a
        // decimal comma, e.g. '2015-01-16' and 800.00 become 16012015 and 800,00.
        const char* despes;
        // Expected lines of this commitment, separated by '\n': record 10, then 11 with the
        // source, then 12 with the creditor, then any record 20 lines.
        const char* linhas;
        // Replaces %1 when procurement export is on; PROCLIC '000007/14' is expected as
        // "000007;2014".
        const char* processo;
    } casos[] = {
        // DISPENSA without process number: indicator 3, type from LICIT; synthetic element;
        // 16/01 lies in both periods: the one that starts first wins.
        {"(2, NULL, 2, 10, '2015-01-16', 'ES', 800.00, '3', '3', '90', '39', '00', 'F2', 'SERVIÇOS DE LIMPEZA', NULL, 'DISPENSA', 'DISPENSA', NULL, 101, 'N')",
         "10;02;02001;04;122;0001;2001; ;339039;00;2;16012015;2;01;800,00;SERVIÇOS DE LIMPEZA;2; ; ; ; ; ;2; ; ;3; ; ;%1;1;11111111111;\n"
         "11;02001;2;100;800,00;\n"
         "12;02001;2;1;12345678909;",
         " ; "},
        // Element 71 is type 02; the process found is no dispensation: indicator 1;
        // no authoriser after 25/01; a creditor of another kind has no document.
        {"(3, NULL, 3, 10, '2015-01-28', 'OR', 10000.00, '4', '6', '90', '71', '00', 'F3', 'AMORTIZAÇÃO DA DÍVIDA', NULL, 'LICITAÇÃO', 'PREGÃO PRESENCIAL', '000004/15', 102, 'N')",
         "10;02;02001;04;122;0001;2001; ;469071;00;3;28012015;1;02;10000,00;AMORTIZAÇÃO DA DÍVIDA;2; ; ; ; ; ;2; ; ;1; ; ; ; ; ; ;\n"
         "11;02001;3;100;10000,00;\n"
         "12;02001;3; ; ;",
         " ; "},
        // LICITAÇÃO whose process is an unenforceability (not works): indicator 3, type 2.
        {"(4, NULL, 4, 10, '2015-01-20', 'AD', 250.50, '3', '3', '90', '36', '00', 'F2', 'SERVIÇO TÉCNICO ESPECIALIZADO', NULL, 'LICITAÇÃO', 'INEXIGIBILIDADE', '000007/14', 104, 'N')",
         "10;02;02001;04;122;0001;2001; ;339036;00;4;20012015;1;01;250,50;SERVIÇO TÉCNICO ESPECIALIZADO;2; ; ; ; ; ;2; ; ;3; ; ;%1;2;11111111111;\n"
         "11;02001;4;100;250,50;\n"
         "12;02001;4;1;12345678909;",
         "000007;2014"},
        // Unenforceability whose process is a works execution: indicator 1; only the later period covers 22/01.
        {"(5, NULL, 5, 10, '2015-01-22', 'OR', 99.99, '3', '3', '90', '36', '00', 'F1', 'OBRA', NULL, 'INEXIGIBILIDADE (ART. 25)', 'INEXIGIBILIDADE', '000005/15', 103, 'N')",
         "10;02;02001;04;122;0001;2001; ;339036;00;5;22012015;1;01;99,99;OBRA;2; ; ; ; ; ;2; ; ;1; ; ; ; ; ;22222222222;\n"
         "11;02001;5;100;99,99;\n"
         "12;02001;5;2;12345678000195;",
         " ; "},
        // Unenforceability without a linked process keeps indicator 3.
        {"(6, NULL, 6, 10, '2015-01-22', 'OR', 10.00, '3', '3', '90', '36', '00', 'F1', 'PARECER', NULL, 'INEXIGIBILIDADE (ART. 25)', 'INEXIGIBILIDADE', '000009/15', NULL, 'N')",
         "10;02;02001;04;122;0001;2001; ;339036;00;6;22012015;1;01;10,00;PARECER;2; ; ; ; ; ;2; ; ;3; ; ;%1;2;22222222222;\n"
         "11;02001;6;100;10,00;\n"
         "12;02001;6;2;12345678000195;",
         "000009;2015"},
        // No legal ground: indicator 1, and the process number stays out.
        {"(7, NULL, 7, 10, '2015-01-22', 'OR', 11.00, '3', '3', '90', '36', '00', 'F1', 'TAXA', NULL, NULL, NULL, '000010/15', NULL, 'N')",
         "10;02;02001;04;122;0001;2001; ;339036;00;7;22012015;1;01;11,00;TAXA;2; ; ; ; ; ;2; ; ;1; ; ; ; ; ;22222222222;\n"
         "11;02001;7;100;11,00;\n"
         "12;02001;7;2;12345678000195;",
         " ; "},
        // LICITAÇÃO whose process is a dispensation with EXECUCAO_OBRA not informed: indicator 3, type 1.
        {"(8, NULL, 8, 10, '2015-01-22', 'OR', 12.00, '3', '3', '90', '36', '00', 'F1', 'CONSERTO', NULL, 'LICITAÇÃO', 'DISPENSA', '000003/15', 101, 'N')",
         "10;02;02001;04;122;0001;2001; ;339036;00;8;22012015;1;01;12,00;CONSERTO;2; ; ; ; ; ;2; ; ;3; ; ;%1;1;22222222222;\n"
         "11;02001;8;100;12,00;\n"
         "12;02001;8;2;12345678000195;",
         "000003;2015"},
        // Source 102 comes last. A contract with its first amendment; the description
        // loses its blanks, ";" and line break; two reinforcements of the month in
        // date order (the zero one is logged), the February one stays out.
        {"(1, NULL, 1, 20, '2015-01-05', 'GL', 1500.00, '3', '3', '90', '30', '16', 'F1', "
         "'  MATERIAL; DE EXPEDIENTE' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'PARA A SECRETARIA', '0012/2015', 'LICITAÇÃO', 'PREGÃO PRESENCIAL', '000012/15', NULL, 'N')",
         "10;02;02002;04;122;0001;2001; ;339030;16;1;05012015;3;01;1500,00;MATERIAL, DE EXPEDIENTE PARA A SECRETARIA;1; ; ;0012;02012015;01;2; ; ;2; ; ;%1; ;11111111111;\n"
         "11;02002;1;102;1500,00;\n"
         "12;02002;1;2;12345678000195;\n"
         "20;02;02002;1;08012015;9;08012015;102;200,00;\n"
         "20;02;02002;1;12012015;10;12012015;102;0,00;",
         "000012;2015"},
    };
    // Cases are inserted in array order, which matches the expected file order. Commitment 1, on
    // ficha 20 (source 102), is last even though its number is lowest.
    for (const Caso& k : casos)
        c.execute(kInsereDespes + QString::fromUtf8(k.despes));
    // The reinforcements are inserted after their commitment, with REFORCO 'S'. PKEMP 10 goes in
    // before 11, yet record 20 writes NEMPG 9 (dated 08/01) before NEMPG 10 (dated 12/01).
    executa(c, {
        kInsereDespes + QStringLiteral("(10, 1, 10, 20, '2015-01-12', 'RF', 0, '3', '3', '90', '30', '16', 'F1', 'REFORÇO', NULL, NULL, NULL, NULL, NULL, 'S')"),
        kInsereDespes + QStringLiteral("(11, 1, 9, 20, '2015-01-08', 'RF', 200.00, '3', '3', '90', '30', '16', 'F1', 'REFORÇO', NULL, NULL, NULL, NULL, NULL, 'S')"),
        kInsereDespes + QStringLiteral("(12, 1, 14, 20, '2015-02-03', 'RF', 50.00, '3', '3', '90', '30', '16', 'F1', 'REFORÇO', NULL, NULL, NULL, NULL, NULL, 'S')"),
        // An annulment is no commitment.
        kInsereDespes + QStringLiteral("(13, 1, 20, 20, '2015-01-15', 'AN', -150.00, '3', '3', '90', '30', '16', 'F1', 'ANULAÇÃO', NULL, NULL, NULL, NULL, NULL, 'N')"),
    });

    // Same data both times; only naoExportarLicitacao changes. So %1 becomes two blank fields and
    // the first log entry disappears only because of that flag.
    for (const bool semLicitacao : {false, true}) {
        // The lambda captures semLicitacao by reference and sets the run's parameters. 1, 1 are
        // month and entity, as OtherMonthsAndEntities passes k.mes, k.entidade.
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("EMP"), 1, 1,
                                                       [&](ParametrosExecucao& p) { p.naoExportarLicitacao = semLicitacao; });
        // Ends the test when no file was produced, printing the generator's message.
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        QStringList esperado;
        // Each case's text is split on '\n', so esperado is one flat list of lines. Joining both
        // sides with '\n' below turns any mismatch into a single whole-file diff.
        for (const Caso& k : casos)
            esperado << QString::fromUtf8(k.linhas)
                            .replace(QStringLiteral("%1"), semLicitacao ? QStringLiteral(" ; ") : QString::fromUtf8(k.processo))
                            .split(u'\n');
        EXPECT_EQ(s.linhas.join(u'\n').toStdString(), esperado.join(u'\n').toStdString()) << "ChLicitacao " << semLicitacao;

        std::vector<Erro> erros;
        if (!semLicitacao)
            erros.push_back({1, "INEXIGIBILIDADE - Nº DO PROCESSO LICITATORIO", "NO EMPENHO:2 NÃO FOI LOCALIZADO.",
                             "INFORMAR NO EMPENHO, TIPO: LICITAÇÃO, E ESCOLHER PROCESSO COM MODALIDADE INEXIGIBILIDADE"});
        // The TABCATEC row 3/3/90/39/00 has TIPO_CAT 'S'. The commitment is still written with
        // element 339039; the problem is only logged.
        erros.push_back({1, "EMPENHO: 2 ELEMENTO DE DESPESA \"3.3.90.39.00\" ", "É DO TIPO SINTÉTICO. NÃO PODE SER UTILIZADO",
                         "VERIFIQUE EM: MÓDULO TCE > CONFIGURAÇÕES > ELEMENTO DE DESPESA. "});
        // Commitment 3 is dated 28/01, after the last entity-1 period ends on 25/01, so its
        // authoriser CPF field goes out blank.
        erros.push_back({4, "CPF do Ordenador da Despesa", "Não informado para o empenho: 3", kResolverCpf});
        // A creditor without CPF or CNPJ: its document type goes out blank.
        erros.push_back({6, "TIPO DE DOCUMENTO DO CREDOR DO EMPENHO: 3", "NÃO INFORMADO.",
                         "INFORMAR EM: MÓDULO CONTAS - CADASTROS - FORNECEDORES - LOCALIZE O CREDOR E INFORME O CPF OU O CNPJ."});
        // Reinforcement NEMPG 10 has VADEM 0. It is still written as 0,00 in record 20, and the
        // entry names commitment 1.
        erros.push_back({26, "EMPENHO Nº: 1", "COM VALOR ZERO.", "VERIFICAR EM: MÓDULO CONTAS - DESPESA - EMPENHO."});
        confereLog(s.log, erros, semLicitacao ? "ChLicitacao on" : "ChLicitacao off");
    }
}

TEST(AcompMensEMP, OtherMonthsAndEntities)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    cadastros(c);
    // movimentosDeFora supplies the month-2 and entity-2 rows checked below. The January
    // commitment and its February reinforcement show that a reinforcement alone brings no record
    // 10 or 20 into February.
    movimentosDeFora(c);
    // A January commitment whose February reinforcement has no record 10 in February.
    executa(c, {
        kInsereDespes + QStringLiteral("(1, NULL, 1, 20, '2015-01-05', 'GL', 1500.00, '3', '3', '90', '30', '16', 'F1', 'MATERIAL', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(12, 1, 14, 20, '2015-02-03', 'RF', 50.00, '3', '3', '90', '30', '16', 'F1', 'REFORÇO', NULL, NULL, NULL, NULL, NULL, 'S')"),
    });

    // mes and entidade pick the file. linhas is the whole expected file and erros the whole
    // expected log.
    struct Caso {
        int mes, entidade;
        QStringList linhas;
        std::vector<Erro> erros;
    } casos[] = {
        {2, 1,
         {QStringLiteral("10;02;02001;04;122;0001;2001; ;339030;16;30;10022015;1;01;70,00;CAFÉ;2; ; ; ; ; ;2; ; ;1; ; ; ; ; ; ;"),
          QStringLiteral("11;02001;30;100;70,00;"), QStringLiteral("12;02001;30;2;12345678000195;")},
         {{1, "CPF do Ordenador da Despesa", "Não informado para o empenho: 30", kResolverCpf}}},
        // The other entity: its own organ code, records and authoriser.
        {1, 2,
         {QStringLiteral("10;01;01001;01;031;0001;2002; ;339030;16;1;05012015;1;01;40,00;DIÁRIAS;2; ; ; ; ; ;2; ; ;1; ; ; ; ; ;44444444444;"),
          QStringLiteral("11;01001;1;100;40,00;"), QStringLiteral("12;01001;1;2;12345678000195;")},
         {}},
        {3, 1, {QStringLiteral("99;")}, {}},
    };
    // The generator runs against the same database each time. Month 3 has no movement at all and
    // yields a file holding only "99;".
    for (const Caso& k : casos) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("EMP"), k.mes, k.entidade);
        // The file must exist even for an empty month, so an empty month is the "99;" line, not a
        // missing file.
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas.join(u'\n').toStdString(), k.linhas.join(u'\n').toStdString()) << "month " << k.mes << " entity " << k.entidade;
        // Every case shares one context text. The failing month and entity show in the EXPECT_EQ
        // message above.
        confereLog(s.log, k.erros, "other months");
    }
}

// The organ code of record 20 comes from the entity's court code; one that is
// empty or no number is logged and written "00".
TEST(AcompMensEMP, ReinforcementOrganCode)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    cadastros(c);
    // Without movimentosDeFora, January of entity 1 has exactly records 10, 11, 12 and 20, which
    // the size check below relies on.
    executa(c, {
        kInsereDespes + QStringLiteral("(1, NULL, 1, 20, '2015-01-05', 'GL', 1500.00, '3', '3', '90', '30', '16', 'F1', 'MATERIAL', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(11, 1, 9, 20, '2015-01-08', 'RF', 200.00, '3', '3', '90', '30', '16', 'F1', 'REFORÇO', NULL, NULL, NULL, NULL, NULL, 'S')"),
    });

    // codAudesp is stored in TABEMPRESA.CODAUDESP of entity 1, orgao is the expected two-digit
    // field, and problema is the expected DESCRICAO.
    struct Caso {
        const char* codAudesp;
        const char* orgao;
        const char* problema;   // nullptr: no entry
    } casos[] = {
        {"7", "07", nullptr},
        {" 12 ", "12", nullptr},
        {"", "00", "REFORÇO Nº: 9 DO EMPENHO Nº: 1 – CÓDIGO DO ÓRGÃO DA ENTIDADE NÃO INFORMADO. GRAVADO COMO 00."},
        {"2A", "00", "REFORÇO Nº: 9 DO EMPENHO Nº: 1 – CÓDIGO DO ÓRGÃO DA ENTIDADE \"2A\" NÃO É UM NÚMERO. GRAVADO COMO 00."},
    };
    for (const Caso& k : casos) {
        // Bound as a parameter, so "" and " 12 " reach the column exactly as given. Each case
        // overwrites the value, so no case depends on the ones before it.
        c.execute(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = ? WHERE EMPRESA = 1"), {QString::fromUtf8(k.codAudesp)});
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("EMP"));
        // Checked before indexing s.linhas[3], so a short file fails here instead of reading out
        // of range.
        ASSERT_EQ(s.linhas.size(), 4) << k.codAudesp;
        // "7" becomes "07", padded to two digits; " 12 " becomes "12", blanks dropped; "" and "2A"
        // both become "00".
        EXPECT_EQ(s.linhas[3], QStringLiteral("20;%1;02002;1;08012015;9;08012015;102;200,00;").arg(QLatin1String(k.orgao))) << k.codAudesp;
        std::vector<Erro> erros;
        // Logged at REGISTRO 4, the line of record 20. The resolver text keeps the two blanks
        // after "ENTIDADE:" and names entity 1 as written.
        if (k.problema)
            erros.push_back({4, "CÓDIGO DO ÓRGÃO DO REFORÇO DE EMPENHO", k.problema,
                             "INFORMAR EM: MÓDULO CONTAS - PARÂMETROS GERAIS - ENTIDADES CONTABEIS - ABA DADOS DA ENTIDADE. "
                             "ENTIDADE:  PREFEITURA MUNICIPAL DE SÃO JOÃO"});
        confereLog(s.log, erros, k.codAudesp);
    }
}

TEST(AcompMensANL, AnnulmentsOfTheMonth)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    cadastros(c);
    movimentosDeFora(c);
    // Commitments 1 (ficha 20, source 102) and 3 (ficha 10, source 100) are the ones annulled.
    // Rows 21 and 20 annul them through PKEMPA, and row 24 annuls entity 2's row 31.
    executa(c, {
        kInsereDespes + QStringLiteral("(1, NULL, 1, 20, '2015-01-05', 'GL', 1500.00, '3', '3', '90', '30', '16', 'F1', 'MATERIAL', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(3, NULL, 3, 10, '2015-01-06', 'OR', 100.00, '3', '3', '90', '30', '16', 'F1', 'LANCHE', NULL, NULL, NULL, NULL, NULL, 'N')"),
        // Listed by the annulled commitment's number, whatever their own.
        kInsereDespes + QStringLiteral("(20, 3, 19, 10, '2015-01-29', 'DA', -35.50, '3', '3', '90', '30', '16', 'F1', 'ANULAÇÃO DE EMPENHO LIQUIDADO', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(21, 1, 21, 20, '2015-01-15', 'AN', -150.00, '3', '3', '90', '30', '16', 'F1', ' ANULAÇÃO PARCIAL; SALDO ', NULL, NULL, NULL, NULL, NULL, 'N')"),
        // Not annulments of the month: a positive movement, February, and the other entity.
        kInsereDespes + QStringLiteral("(22, 1, 22, 20, '2015-01-16', 'AN', 10.00, '3', '3', '90', '30', '16', 'F1', 'ESTORNO', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(23, 30, 23, 10, '2015-02-11', 'AN', -5.00, '3', '3', '90', '30', '16', 'F1', 'ANULAÇÃO', NULL, NULL, NULL, NULL, NULL, 'N')"),
        kInsereDespes + QStringLiteral("(24, 31, 2, 30, '2015-01-20', 'AN', -40.00, '3', '3', '90', '30', '16', 'F1', 'ANULAÇÃO TOTAL', NULL, NULL, NULL, NULL, NULL, 'N')"),
    });

    // Each file lists the annulled commitment's number and date, then the annulment's date and
    // NEMPG. For example, row 21 gives "1;05012015;15012015;21". Commitment 1 (source 102) comes
    // before commitment 3 (source 100), unlike EMP, which puts source 102 last. The description is
    // trimmed and its ";" becomes ",".
    struct Caso {
        int mes, entidade;
        QStringList linhas;
    } casos[] = {
        // Stored negative, written as the positive amount annulled.
        {1, 1,
         {QStringLiteral("10;02;02002;1;05012015;15012015;21;1;ANULAÇÃO PARCIAL, SALDO;150,00;"),
          QStringLiteral("11;02002;1;21;102;150,00;"),
          QStringLiteral("10;02;02001;3;06012015;29012015;19;1;ANULAÇÃO DE EMPENHO LIQUIDADO;35,50;"),
          QStringLiteral("11;02001;3;19;100;35,50;")}},
        {1, 2,
         {QStringLiteral("10;01;01001;1;05012015;20012015;2;1;ANULAÇÃO TOTAL;40,00;"),
          QStringLiteral("11;01001;1;2;100;40,00;")}},
        {3, 1, {QStringLiteral("99;")}},
    };
    // Entity 2's annulment row 24 has NEMPG 2 and points at row 31, whose NEMPG is 1. So its file
    // shows commitment 1 with annulment 2. Month 3 has no annulment and yields only "99;".
    for (const Caso& k : casos) {
        const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("ANL"), k.mes, k.entidade);
        ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
        EXPECT_EQ(s.linhas.join(u'\n').toStdString(), k.linhas.join(u'\n').toStdString()) << "month " << k.mes << " entity " << k.entidade;
        // confereLog cannot be used here because it fixes ARQUIVO to "EMP". These ANL runs must
        // log nothing at all.
        EXPECT_TRUE(s.log.empty());
    }
}

} // namespace
