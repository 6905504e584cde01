// ITEM and REGLIC: the catalogue items registered or changed in the month,
// and the municipal decrees of the month's processes.

#include "support/licitacoes.h"

using namespace sicom;
using test::ErroEsperado;

namespace {

TEST(AcompMensITEM, ItemsRegisteredOrChangedInTheMonth)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::executa(c, {
        // Inserted and changed in January: once, as new.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.010', 'CANETA AZUL', 'UN', NULL, '2015-01-05', '2015-01-20')"),
        // Changed only: kind 2.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.011', 'LÁPIS', 'UN', NULL, '2014-06-01', '2015-01-10')"),
        // No description: never written.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.012', NULL, 'UN', NULL, '2015-01-03', NULL)"),
        // No unit: logged and written.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.013', 'BORRACHA', NULL, NULL, '2015-01-07', NULL)"),
        // A line feed alone would split the line.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.014', 'RÉGUA' || ASCII_CHAR(10) || ' 30 CM', 'UN', NULL, '2015-01-08', NULL)"),
        // Changed in the month without an insertion date: a changed item.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.015', 'CLIPS', 'UN', NULL, NULL, '2015-01-12')"),
        // Two items with one description and unit: the code tells them apart.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.016', 'GRAMPO 26/6', 'CX', NULL, '2015-01-09', NULL)"),
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.017', 'GRAMPO 26/6', 'CX', NULL, '2014-01-01', NULL)"),
        // Other months.
        QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1, GRUPO, DTAINSERE, DTAALT) VALUES ('001.018', 'PASTA', 'UN', NULL, '2015-02-01', '2014-12-31')"),
    });

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("ITEM"), 1);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(),
              "10;001010;CANETA AZUL;UN;1; ;\n"
              "10;001013;BORRACHA; ;1; ;\n"
              "10;001014;RÉGUA  30 CM;UN;1; ;\n"
              "10;001016;GRAMPO 26/6 - 001.016;CX;1; ;\n"
              "10;001011;LÁPIS;UN;2; ;\n"
              "10;001015;CLIPS;UN;2; ;");
    test::confereErros(s, QStringLiteral("ITEM"),
                       {{2, QStringLiteral("Unidade de medida do item: 001.013"), QStringLiteral("NÃO INFORMADO."),
                         QStringLiteral("Informar em: Compras > Cadastros > Produtos")}});

    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("ITEM"), 3).linhas, QStringList{QStringLiteral("99;")});
}

TEST(AcompMensREGLIC, DecreesOfTheMonth)
{
    test::TempDir tmp;
    test::Instalacao inst(tmp.path());
    db::Connection c = inst.conecta();
    test::cadastrosLicitacao(c);
    const QString colunas = QStringLiteral("REGISTROPRECO, DECRETO, DTDECRETO, DTPUBDECRETO");
    // Not a price registration: type 1; a price registration: type 2, its
    // decree shared by a process of the chamber and written once; a process
    // not complete and a decree of February stay out.
    test::processo(c, 1, 1, QStringLiteral("000001/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-02"), colunas,
                   QStringLiteral("'N', '12', '2015-01-10', '2015-01-12'"));
    test::processo(c, 2, 1, QStringLiteral("000002/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-02"), colunas,
                   QStringLiteral("'S', '15', '2015-01-20', '2015-01-21'"));
    test::processo(c, 3, 2, QStringLiteral("000001/15"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("2015-03-02"), colunas,
                   QStringLiteral("'S', '15', '2015-01-20', '2015-01-21'"));
    test::processo(c, 4, 1, QStringLiteral("000004/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-02"), colunas,
                   QStringLiteral("'N', '16', '2015-01-15', '2015-01-16'"));
    c.execute(QStringLiteral("UPDATE CADLIC SET COMP = '1' WHERE NUMLIC = 4"));
    test::processo(c, 5, 1, QStringLiteral("000005/15"), QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("2015-03-02"), colunas,
                   QStringLiteral("'N', '17', '2015-02-03', '2015-02-04'"));

    const test::SaidaGerador s = test::geraArquivo(inst, QStringLiteral("REGLIC"), 1);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    EXPECT_EQ(s.linhas.join(u'\n').toStdString(),
              "10;02;1;12;10012015;12012015;\n"
              "10;02;2;15;20012015;21012015;");
    EXPECT_TRUE(s.log.empty());

    // Only the municipality reports the decrees.
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("REGLIC"), 1, 2).linhas, QStringList{QStringLiteral("99;")});
    EXPECT_EQ(test::geraArquivo(inst, QStringLiteral("REGLIC"), 3).linhas, QStringList{QStringLiteral("99;")});
}

} // namespace
