// The bank-account and supplier grids driven as a user: typing in the
// editable cells, one "&OK" for every change, a refused save, and the monthly
// files that read what was saved (OPS the account's court code, PESSOA the
// supplier's inclusion date).

#include "cadastros.h"

#include "gen_pagamentos/pagamentos_dados.h"
#include "registries/grades.h"
#include "registries/tela_grade.h"
#include "support/gerador.h"

#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace sicom;

namespace {

// Fixture for the two grid registries. Each helper addresses a cell by the row's key value and the
// field name, never by position. The DESCON helpers seed three bank accounts and read their court
// codes back from the database rather than from the screen.
class Grades : public test::TelaCadastro {
protected:
    // The factory result is cast to TelaGrade without a check, so Grade, BtnOk, BtnCancelar and
    // the model are reached directly; both openers rely on the factories building a TelaGrade.
    TelaGrade& abreContas() { return *mostra(static_cast<TelaGrade*>(criaTelaContaBancaria(modulo()))); }
    TelaGrade& abreFornecedores() { return *mostra(static_cast<TelaGrade*>(criaTelaFornecedores(modulo()))); }

    void digitaCelula(TelaGrade& t, const QString& chave, const QString& coluna, const QString& texto)
    {
        test::digitaCelula(t, chave, coluna, texto);
    }

    // Reads the model's display text, so it shows a pending edit before "&OK" writes it;
    // codigosTce is the one to use for what is stored.
    QString celula(TelaGrade& t, const QString& chave, const QString& coluna)
    {
        return t.indice(t.linhaDaChave(chave), coluna).data().toString();
    }

    // Three accounts: one with a filled code, one with a NULL code, and one whose code a test
    // later clears. After this call codigosTce gives "1=1001 2=NULL 3=3003". Only account 1
    // carries bank and agency.
    void contas()
    {
        executa("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, NOME_COMPLETO, BANCO, AGENCIA) "
                "VALUES (1, 1, '311210101', '1001', 'BANCO DO BRASIL - MOVIMENTO', '001', '1873-2')");
        executa("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, NOME_COMPLETO) VALUES (2, 1, '311210102', NULL, 'FUNDEB')");
        executa("INSERT INTO DESCON (CONTA, EMPRESA, BALCO, CODIGO_TCE, NOME_COMPLETO) VALUES (3, 1, '311110100', '3003', 'CAIXA')");
    }

    // Folds the table into one string, CONTA=CODIGO_TCE per account in CONTA order, separated by
    // spaces. NULL is spelt out so a cleared code is told apart from a written one, e.g. "1=1010
    // 2=2002 3=NULL".
    QString codigosTce()
    {
        return valor(QStringLiteral("SELECT LIST(CONTA || '=' || COALESCE(CODIGO_TCE, 'NULL'), ' ') "
                                    "FROM (SELECT CONTA, CODIGO_TCE FROM DESCON ORDER BY CONTA)"));
    }
};

TEST_F(Grades, BankAccountsTakeOnlyDigitsAndOneOkSavesEveryChange)
{
    contas();
    TelaGrade& t = abreContas();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Relacionamento das Contas Bancárias"));
    QStringList titulos;
    // Walks the header by visual position and maps each position to its logical column, so the
    // titles come out in the order the user sees them and hidden columns are skipped.
    for (int v = 0; v < t.Grade->horizontalHeader()->count(); ++v) {
        const int c = t.Grade->horizontalHeader()->logicalIndex(v);
        if (!t.Grade->isColumnHidden(c))
            titulos << t.Grade->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos, QStringList({"Cod. TCE", "Banco", "Agência", "Conta Cod.Red", "Classif.Contabil", "Nome"}));
    // Only the court's code can be edited.
    EXPECT_TRUE(t.indice(0, QStringLiteral("CODIGO_TCE")).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(t.indice(0, QStringLiteral("CONTA")).flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(t.indice(0, QStringLiteral("NOME_COMPLETO")).flags() & Qt::ItemIsEditable);

    // Letters and the hyphen are dropped as they are typed: "20a0-2x" keeps only its digits,
    // giving "2002".
    digitaCelula(t, QStringLiteral("2"), QStringLiteral("CODIGO_TCE"), QStringLiteral("20a0-2x"));
    EXPECT_EQ(celula(t, QStringLiteral("2"), QStringLiteral("CODIGO_TCE")), QStringLiteral("2002"));
    digitaCelula(t, QStringLiteral("1"), QStringLiteral("CODIGO_TCE"), QStringLiteral("1010"));
    // An empty text clears the cell; after the save account 3 reads NULL, not an empty string.
    digitaCelula(t, QStringLiteral("3"), QStringLiteral("CODIGO_TCE"), QString());
    EXPECT_EQ(codigosTce(), QStringLiteral("1=1001 2=NULL 3=3003"));   // nothing written before "&OK"
    // One click writes all three edits and shows a single success message, after which no edit is
    // left pending.
    t.BtnOk->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Alteração Salva Com Sucesso!"}));
    EXPECT_EQ(codigosTce(), QStringLiteral("1=1010 2=2002 3=NULL"));
    EXPECT_EQ(t.modelo().pendentes(), 0);
    test::salvaCaptura(&t, QStringLiteral("contas_bancarias"));
}

TEST_F(Grades, ARefusedSaveKeepsNoneOfTheChanges)
{
    contas();
    // The trigger refuses only the update that sets '999', which is account 3. It accepts account
    // 1's '555', so the unchanged codes afterwards show that the two updates are written or
    // dropped together.
    banco->execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'Codigo recusado pelo teste'"));
    banco->execute(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR DESCON BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.CODIGO_TCE = '999') THEN EXCEPTION E_RECUSA; END"));
    TelaGrade& t = abreContas();
    digitaCelula(t, QStringLiteral("1"), QStringLiteral("CODIGO_TCE"), QStringLiteral("555"));
    digitaCelula(t, QStringLiteral("3"), QStringLiteral("CODIGO_TCE"), QStringLiteral("999"));
    t.BtnOk->click();
    // Exactly one error message: its text is fixed, and the database's exception text travels in
    // the detail.
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("Codigo recusado pelo teste")));
    EXPECT_EQ(codigosTce(), QStringLiteral("1=1001 2=NULL 3=3003"));
    // The edits stay on screen to be corrected.
    EXPECT_EQ(t.modelo().pendentes(), 2);
    EXPECT_EQ(celula(t, QStringLiteral("3"), QStringLiteral("CODIGO_TCE")), QStringLiteral("999"));
    // "&Cancelar" asks first; "Não" closes without writing.
    dlg.respostasSalvar = {Dialogos::Resposta::Nao};
    t.BtnCancelar->click();
    // The recorded question joins caption and text with '|'.
    EXPECT_EQ(dlg.perguntasSalvar, std::vector<QString>({QStringLiteral("Atenção|Existem alterações não salvas. Deseja salvá-las?")}));
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(codigosTce(), QStringLiteral("1=1001 2=NULL 3=3003"));
}

TEST_F(Grades, ARowHeldByAnotherUserSaysSoInPortuguese)
{
    // TempoEsperaBloqueio is written to sicomgen.ini under the install root before the accounts
    // and the screen are set up. With the other transaction holding the row, the save below is
    // expected to give up on the lock and report it.
    QFile ini(inst->root + QStringLiteral("sicomgen.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[SICOMGEN]\r\nTempoEsperaBloqueio=1\r\n");
    ini.close();
    contas();
    TelaGrade& t = abreContas();
    // Another user is changing the account and has not saved yet.
    db::Transaction outro = banco->begin();
    outro.execute(QStringLiteral("UPDATE DESCON SET NOME_COMPLETO = 'OUTRO' WHERE CONTA = 1"));
    digitaCelula(t, QStringLiteral("1"), QStringLiteral("CODIGO_TCE"), QStringLiteral("4321"));
    t.BtnOk->click();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_EQ(dlg.mensagens[0].detalhe, QStringLiteral("Registro bloqueado por outro usuário; tente novamente"));
    // The failed save keeps the one edit pending, so the second click needs no retyping.
    EXPECT_EQ(t.modelo().pendentes(), 1);
    // Once the other user is done, the same save goes through.
    outro.rollback();
    // Cleared so that textos holds only what the second save says.
    dlg.mensagens.clear();
    t.BtnOk->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Alteração Salva Com Sucesso!"}));
    EXPECT_EQ(codigosTce(), QStringLiteral("1=4321 2=NULL 3=3003"));
}

TEST_F(Grades, PendingEditsAreNeverDroppedWithoutTheQuestion)
{
    // Closing with a pending edit: Sim writes it and closes, Não drops it
    // and closes, Cancelar (the default) keeps the screen and the edit.
    struct Caso {
        std::optional<Dialogos::Resposta> resposta;   // nothing: the default answer
        // fechada means the screen is hidden after the answer, gravado is what codigosTce must
        // read and pendentes the edits left in the model. With Não the screen closes, yet its
        // model still counts the one edit; only Sim writes it, giving 1=4321.
        bool fechada;
        const char* gravado;
        int pendentes;
    } casos[] = {
        {Dialogos::Resposta::Sim, true, "1=4321 2=NULL 3=3003", 0},
        {Dialogos::Resposta::Nao, true, "1=1001 2=NULL 3=3003", 1},
        {Dialogos::Resposta::Cancelar, false, "1=1001 2=NULL 3=3003", 1},
        {std::nullopt, false, "1=1001 2=NULL 3=3003", 1},
    };
    contas();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gravado);
        // Puts account 1 back to '1001' each round, since the Sim round writes '4321'.
        executa("UPDATE DESCON SET CODIGO_TCE = '1001' WHERE CONTA = 1");
        dlg.perguntasSalvar.clear();
        dlg.mensagens.clear();
        TelaGrade& t = abreContas();
        digitaCelula(t, QStringLiteral("1"), QStringLiteral("CODIGO_TCE"), QStringLiteral("4321"));
        if (c.resposta)
            dlg.respostasSalvar = {*c.resposta};
        t.BtnCancelar->click();
        EXPECT_EQ(dlg.perguntasSalvar.size(), 1u);
        EXPECT_EQ(t.isVisible(), !c.fechada);
        EXPECT_EQ(codigosTce(), QString::fromUtf8(c.gravado));
        EXPECT_EQ(t.modelo().pendentes(), c.pendentes);
        // The rounds that leave the screen open still hold the edit, so Não is queued for the
        // close below. The screen is then deleted and tela reset so it no longer points at it.
        dlg.respostasSalvar = {Dialogos::Resposta::Nao};
        t.close();
        delete &t;
        tela = nullptr;
    }
    // Without a pending edit it closes at once.
    dlg.perguntasSalvar.clear();
    TelaGrade& t = abreContas();
    t.BtnCancelar->click();
    EXPECT_TRUE(dlg.perguntasSalvar.empty());
    EXPECT_FALSE(t.isVisible());
}

// Drives the real editing path. F2 on the current cell opens the delegate's editor, which
// indexWidget returns. Return commits "77" and closes the editor, leaving the edit pending in the
// model rather than written.
TEST_F(Grades, KeyboardEditsACellWithF2AndEnterKeepsItInTheEditor)
{
    contas();
    TelaGrade& t = abreContas();
    const QModelIndex celula = t.indice(t.linhaDaChave(QStringLiteral("2")), QStringLiteral("CODIGO_TCE"));
    t.Grade->setFocus();
    t.Grade->setCurrentIndex(celula);
    QTest::keyClick(t.Grade, Qt::Key_F2);
    QWidget* editor = t.Grade->indexWidget(celula);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("77"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the grid writes the cell once the key is handled
    // A null editor shows that Return closed the editor after committing.
    EXPECT_EQ(t.Grade->indexWidget(celula), nullptr);
    EXPECT_EQ(t.modelo().pendentes(), 1);
    EXPECT_EQ(celula.data().toString(), QStringLiteral("77"));
}

// The court code typed for account 2 here is expected in the OPS file built from the payment data
// of inserePagamentos. On failure the generator's message or the file's lines are printed.
TEST_F(Grades, TheOrderFileShowsTheCourtCodeSavedHere)
{
    test::inserePagamentos(*banco);
    TelaGrade& t = abreContas();
    digitaCelula(t, QStringLiteral("2"), QStringLiteral("CODIGO_TCE"), QStringLiteral("2002"));
    t.BtnOk->click();
    const test::SaidaGerador s = test::geraArquivo(*inst, QStringLiteral("OPS"), 1);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Only "2002" in the expected line comes from this screen; the rest comes from the inserted
    // payments.
    EXPECT_TRUE(s.linhas.contains(QStringLiteral("12;7;99; ;2002;102;OUTROS;15012015;87,00;"))) << s.linhas.join('\n').toStdString();
}

// Supplier '0' is inserted to show it is left out. '10' has no dates and '11' has both, so one
// gets a date set and the other gets one cleared.
TEST_F(Grades, SupplierDatesAreCheckedAsTypedAndReachThePersonsFile)
{
    executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR) VALUES ('0', 'CÓDIGO ZERO', '03', NULL, NULL)");
    executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR, DT_ALTERAR) "
            "VALUES ('10', 'BETA COMÉRCIO LTDA', '01', '11.222.333/0001-81', NULL, NULL)");
    executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, DT_INSERIR, DT_ALTERAR) "
            "VALUES ('11', 'ALFA SERVIÇOS LTDA', '01', '45.723.174/0001-10', '2010-05-04', '2014-03-02')");
    TelaGrade& t = abreFornecedores();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Informações dos Fornecedores (Ordenação por Nome)"));
    // By name, without the supplier of code '0'.
    EXPECT_EQ(t.modelo().rowCount(), 2);
    EXPECT_EQ(t.Grade->model()->index(0, t.modelo().coluna(QStringLiteral("NOME"))).data().toString(), QStringLiteral("ALFA SERVIÇOS LTDA"));
    EXPECT_FALSE(t.indice(0, QStringLiteral("INSMF")).flags() & Qt::ItemIsEditable);

    // A date that does not exist is refused and the cell keeps its value.
    digitaCelula(t, QStringLiteral("10"), QStringLiteral("DT_INSERIR"), QStringLiteral("31022015"));
    EXPECT_EQ(dlg.textos(), QStringList({"'31/02/2015' não é uma data válida!"}));
    EXPECT_EQ(celula(t, QStringLiteral("10"), QStringLiteral("DT_INSERIR")), QString());
    // "20012015" is stored as 2015-01-20.
    digitaCelula(t, QStringLiteral("10"), QStringLiteral("DT_INSERIR"), QStringLiteral("20012015"));
    // Clearing DT_ALTERAR for supplier 11 writes NULL, while its DT_INSERIR of 2010-05-04 is
    // untouched.
    digitaCelula(t, QStringLiteral("11"), QStringLiteral("DT_ALTERAR"), QString());
    // Drops the invalid-date message so only the save's message is checked.
    dlg.mensagens.clear();
    t.BtnOk->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Alteração Salva Com Sucesso!"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT DT_INSERIR || '|' || COALESCE(DT_ALTERAR, 'NULL') FROM DESFOR WHERE CODIF = '10'")),
              QStringLiteral("2015-01-20|NULL"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(DT_ALTERAR, 'NULL') FROM DESFOR WHERE CODIF = '11'")), QStringLiteral("NULL"));
    test::salvaCaptura(&t, QStringLiteral("fornecedores"));

    const test::SaidaGerador s = test::geraArquivo(*inst, QStringLiteral("PESSOA"), 1);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Documents are searched without punctuation: "11.222.333/0001-81" appears as
    // "11222333000181". Supplier 10, whose inclusion date was just set, appears once; supplier 11,
    // with inclusion date 2010-05-04, does not appear.
    EXPECT_EQ(s.linhas.filter(QStringLiteral("11222333000181")).size(), 1) << s.linhas.join('\n').toStdString();
    EXPECT_TRUE(s.linhas.filter(QStringLiteral("45723174000110")).isEmpty());
}

} // namespace
