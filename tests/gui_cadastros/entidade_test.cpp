// The entities registry driven as a user: browsing and editing, a save that
// reaches the database, a save the database refuses, cancelling, the CPF
// checks on leaving a box.

#include "cadastros.h"

#include "app/principal.h"
#include "registries/entidade.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace sicom;

namespace {

// Fixture for the entities screen; its SetUp leaves two entities in TABEMPRESA, so the grid has a
// row 0 for the prefeitura and a row 1 for the chamber.
class Entidades : public test::TelaCadastro {
protected:
    void SetUp() override
    {
        TelaCadastro::SetUp();
        // Gives entity 1 known values: CONTEMPLA_MG '2' is what the combo later shows as "2-NAO",
        // and the mandate start shows as "01/01/2013".
        executa("UPDATE TABEMPRESA SET CONTEMPLA_MG = '2', PERC_MG = 0, NOME_GESTOR = 'JOÃO PREFEITO', "
                "INIMANDATO_GESTOR = '2013-01-01', FIMMANDATO_GESTOR = '2016-12-31' WHERE EMPRESA = 1");
        // The second entity differs on purpose: CONTEMPLA_MG '1' shows as "1-SIM" and PERC_MG 12.5
        // shows as "12,50", so moving between rows proves the pages follow the grid.
        executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC, CODAUDESP, CONTEMPLA_MG, PERC_MG, NOME_CONT, CRC_CONT_UF) "
                "VALUES (2, 'CÂMARA MUNICIPAL DE SÃO JOÃO', 2, '01.612.092/0001-23', '1', '1', 12.5, 'ANA CONTADORA', 'SP')");
    }

    // Creates the form over the fixture's data module, requires carrega to succeed, and shows it
    // through mostra, which stores it in tela so TearDown deletes it.
    TFrmEntidade& abre()
    {
        auto* t = new TFrmEntidade(modulo());
        EXPECT_TRUE(t->carrega());
        return *mostra(t);
    }

    // Finds the box bound to a column through controle; it is null when that control is not a
    // QLineEdit, and the expectation then names the column.
    QLineEdit* caixa(TFrmEntidade& t, const char* coluna)
    {
        auto* e = qobject_cast<QLineEdit*>(t.controle(QString::fromLatin1(coluna)));
        EXPECT_NE(e, nullptr) << coluna;
        return e;
    }

    // Moves the grid's current row; the boxes on the pages follow that row, as the checks after
    // the call show.
    void vaiParaEntidade(TFrmEntidade& t, int linha)
    {
        t.GridEntidades->setCurrentIndex(t.GridEntidades->model()->index(linha, 0));
    }
};

TEST_F(Entidades, BrowsesTheEntitiesAndSavesAChangeWithThePopulation)
{
    TFrmEntidade& t = abre();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Configurações da Entidade"));
    QStringList paginas;
    for (int i = 0; i < t.PageControl->count(); ++i)
        paginas << t.PageControl->tabText(i);
    EXPECT_EQ(paginas, QStringList({"Dados Entidade", "Gestor do Orgão", "Dados Autoridade", "Dados Contador",
                                    "Dados Tesoureiro", "Autorizador de Despesa", "Secretário de Finanças"}));
    // Browsing: boxes closed, the pages show the grid's row, every box as wide as its column.
    EXPECT_FALSE(caixa(t, "NOME")->isEnabled());
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    EXPECT_TRUE(t.BtnAlterar->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(caixa(t, "NOME")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(t.EdHabitantes->text(), QStringLiteral("6704"));
    EXPECT_EQ(caixa(t, "CODAUDESP")->maxLength(), 10);
    EXPECT_EQ(caixa(t, "NOME_GESTOR")->maxLength(), 60);
    EXPECT_EQ(caixa(t, "INIMANDATO_GESTOR")->text(), QStringLiteral("01/01/2013"));
    EXPECT_EQ(t.CbContemplaMG->currentText(), QStringLiteral("2-NAO"));
    vaiParaEntidade(t, 1);
    EXPECT_EQ(caixa(t, "NOME")->text(), QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(t.CbContemplaMG->currentText(), QStringLiteral("1-SIM"));
    EXPECT_EQ(caixa(t, "PERC_MG")->text(), QStringLiteral("12,50"));
    EXPECT_EQ(qobject_cast<QComboBox*>(t.controle(QStringLiteral("CRC_CONT_UF")))->currentText(), QStringLiteral("SP"));

    // Starting from page 3 shows that Alterar always goes back to the first page and puts the
    // focus on the CNPJ box, whatever page was open.
    t.PageControl->setCurrentIndex(3);
    t.BtnAlterar->click();
    EXPECT_EQ(t.PageControl->currentIndex(), 0);
    EXPECT_TRUE(test::temFoco(caixa(t, "CGC")));
    EXPECT_TRUE(t.BtnConfirma->isEnabled());
    EXPECT_FALSE(t.BtnAlterar->isEnabled());
    EXPECT_FALSE(t.GridEntidades->isEnabled());
    EXPECT_FALSE(caixa(t, "EMPRESA")->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Cancela&r"));
    EXPECT_EQ(caixa(t, "NOME")->text(), QStringLiteral("CÂMARA MUNICIPAL DE SÃO JOÃO"));

    // Enter and Down go on to the next box, Up back; Enter is no character.
    QLineEdit* cnpj = caixa(t, "CGC");
    // Return leaves the box and Up comes back to it; the unchanged text shows Return was not typed
    // into it as a character.
    test::sai(cnpj);
    EXPECT_FALSE(test::temFoco(cnpj));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(test::temFoco(cnpj));
    EXPECT_EQ(cnpj->text(), QStringLiteral("01.612.092/0001-23"));

    test::digita(caixa(t, "CODAUDESP"), QStringLiteral("7"));
    // The population box drops anything but digits, so "12a.345" arrives as "12345".
    test::digita(t.EdHabitantes, QStringLiteral("12a.345"));   // only digits get in
    EXPECT_EQ(t.EdHabitantes->text(), QStringLiteral("12345"));
    // Index 1 is the "2-NAO" entry: the entity had "1-SIM", so the save must turn CONTEMPLA_MG
    // into 2.
    t.CbContemplaMG->setCurrentIndex(1);
    test::digita(caixa(t, "PERC_MG"), QStringLiteral("7,25"));
    test::digita(caixa(t, "NOME_CONT"), QString());              // blank text: NULL
    // Typed as bare digits day-month-year; the box shows "02/01/2015" and the database gets
    // 2015-01-02.
    test::digita(caixa(t, "INIMANDATO_CONTADOR"), QStringLiteral("02012015"));
    t.BtnConfirma->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();

    const QString sql = QStringLiteral("SELECT CODAUDESP || '|' || CONTEMPLA_MG || '|' || PERC_MG || '|' || "
                                       "COALESCE(NOME_CONT, 'NULL') || '|' || INIMANDATO_CONTADOR || '|' || "
                                       "(SELECT HABITANTES FROM CADCLI) FROM TABEMPRESA WHERE EMPRESA = 2");
    // Expected: CODAUDESP 7, CONTEMPLA_MG 2, PERC_MG 7.25 with a dot although typed "7,25", the
    // blanked NOME_CONT as NULL, the date, and the population read from CADCLI without any entity
    // filter.
    EXPECT_EQ(valor(sql), QStringLiteral("7|2|7.25|NULL|2015-01-02|12345"));
    // The other entity is untouched.
    EXPECT_EQ(valor(QStringLiteral("SELECT CODAUDESP || CONTEMPLA_MG FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("22"));
    // Back to browsing on the same entity, as saved.
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(t.GridEntidades->currentIndex().row(), 1);
    EXPECT_EQ(caixa(t, "CODAUDESP")->text(), QStringLiteral("7"));
    EXPECT_EQ(t.CbContemplaMG->currentText(), QStringLiteral("2-NAO"));
    EXPECT_EQ(caixa(t, "INIMANDATO_CONTADOR")->text(), QStringLiteral("02/01/2015"));
    test::salvaCaptura(&t, QStringLiteral("entidades"));
}

TEST_F(Entidades, ARefusedSaveRollsBackBothAndKeepsTheEdits)
{
    // The trigger refuses only a population of 13, so the same screen can save once the value
    // changes to 14.
    banco->execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'Populacao recusada pelo teste'"));
    banco->execute(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR CADCLI BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.HABITANTES = 13) THEN EXCEPTION E_RECUSA; END"));
    TFrmEntidade& t = abre();
    t.BtnAlterar->click();
    test::digita(caixa(t, "NOME"), QStringLiteral("NOME NOVO"));
    test::digita(t.EdHabitantes, QStringLiteral("13"));
    t.BtnConfirma->click();

    // Exactly one error dialog; its detail carries the server's exception text, while its main
    // text is the screen's own.
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Erro"));
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("Populacao recusada pelo teste")));
    // The entity, written first, went back with the population.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("6704"));
    // Still editing, with the edits on screen; once corrected the save goes through.
    EXPECT_TRUE(t.BtnConfirma->isEnabled());
    EXPECT_EQ(caixa(t, "NOME")->text(), QStringLiteral("NOME NOVO"));
    EXPECT_EQ(t.EdHabitantes->text(), QStringLiteral("13"));
    // With the population corrected, both the name and the population reach the database in one
    // save.
    test::digita(t.EdHabitantes, QStringLiteral("14"));
    t.BtnConfirma->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '|' || (SELECT HABITANTES FROM CADCLI) FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("NOME NOVO|14"));
}

TEST_F(Entidades, ANumberBeyondItsColumnIsRefusedInPortugueseNamingTheField)
{
    TFrmEntidade& t = abre();
    t.BtnAlterar->click();
    // Typed, the box takes no digit past the column's limit (an INTEGER).
    test::digita(t.EdHabitantes, QStringLiteral("99999999999"));
    // Eleven nines typed give nine: the box refuses digits beyond that length.
    EXPECT_EQ(t.EdHabitantes->text(), QStringLiteral("999999999"));
    // Put there otherwise (pasted over a validator, say), the save says why.
    t.EdHabitantes->setText(QStringLiteral("99999999999"));
    t.BtnConfirma->click();
    EXPECT_EQ(dlg.textos().join(QLatin1Char('|')).toStdString(),
              "Nº de Habitantes: O valor 99999999999 ultrapassa o limite do campo (máximo 2.147.483.647).");
    // The refused save puts the focus back on the offending box and writes nothing.
    EXPECT_TRUE(test::temFoco(t.EdHabitantes));
    EXPECT_EQ(valor(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("6704"));
    // The limit itself goes through.
    dlg.mensagens.clear();
    // 2147483647 is the largest value a 32-bit INTEGER holds, so the limit itself is accepted.
    t.EdHabitantes->setText(QStringLiteral("2147483647"));
    t.BtnConfirma->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT HABITANTES FROM CADCLI")), QStringLiteral("2147483647"));
}

// Runs statements straight through emTransacao with a Campos list, which turns the server's
// refusals into Portuguese messages.
TEST_F(Entidades, TheDatabasesRefusalsAreTranslatedNamingTheField)
{
    // The server's own refusals, as a registry screen would meet them.
    QWidget form;
    // Registers boxes under the column names with their labels; the null-column message quotes
    // "Código", the label without its colon.
    Campos campos;
    DisposicaoCampos d(&form);
    d.campo(QStringLiteral("Código:"), campos.novaCaixa(QStringLiteral("EMPRESA"), &form));
    d.campo(QStringLiteral("Nº de Habitantes:"), campos.novaCaixa(QStringLiteral("HABITANTES"), &form));
    struct Caso {
        const char* sql;
        const char* texto;
    } casos[] = {
        {"UPDATE TABEMPRESA SET EMPRESA = NULL WHERE EMPRESA = 1", "O campo \"Código\" é de preenchimento obrigatório."},
        {"UPDATE CADCLI SET HABITANTES = 99999999999", "O valor informado no campo é maior do que o banco de dados permite."},
        {"UPDATE TABEMPRESA SET NOME = '" "0123456789012345678901234567890123456789012345678901234567890123456789"
         "0123456789012345678901234567890123456789012345678901234567890123456789' WHERE EMPRESA = 1",
         "O texto informado no campo é maior do que o banco de dados permite."},
    };
    // Each case must fail: a NULL key, a value over the INTEGER column, and a 140-character name;
    // emTransacao returns the message, or nothing when the statement goes through.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const std::optional<QString> erro =
            emTransacao(*banco, [&](db::Transaction& tx) { tx.execute(QString::fromUtf8(c.sql)); }, {&campos});
        ASSERT_TRUE(erro);
        EXPECT_EQ(erro->toStdString(), c.texto);
    }
}

// The same edit is tried with each answer to the unsaved-changes question, on a fresh form each
// time.
TEST_F(Entidades, ClosingWhileEditingAsksBeforeTheChangesAreLost)
{
    // Sim saves and closes, Não closes without saving, Cancelar stays editing.
    struct Caso {
        Dialogos::Resposta resposta;
        bool fechada;
        const char* gravado;
    } casos[] = {
        {Dialogos::Resposta::Cancelar, false, "PREFEITURA MUNICIPAL DE SÃO JOÃO"},
        {Dialogos::Resposta::Nao, true, "PREFEITURA MUNICIPAL DE SÃO JOÃO"},
        {Dialogos::Resposta::Sim, true, "NOME GRAVADO AO FECHAR"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gravado);
        // Clears the recorded questions and queues the single answer, so each case sees exactly
        // one question.
        dlg.perguntasSalvar.clear();
        TFrmEntidade& t = abre();
        t.BtnAlterar->click();
        test::digita(caixa(t, "NOME"), QStringLiteral("NOME GRAVADO AO FECHAR"));
        dlg.respostasSalvar = {c.resposta};
        // close() returns false when Cancelar keeps the form open; only Sim writes the typed name.
        EXPECT_EQ(t.close(), c.fechada);
        EXPECT_EQ(dlg.perguntasSalvar, std::vector<QString>({QStringLiteral("Atenção|Existem alterações não salvas. Deseja salvá-las?")}));
        EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")), QString::fromUtf8(c.gravado));
        if (!c.fechada) {
            EXPECT_TRUE(t.BtnConfirma->isEnabled());   // still editing, the change on screen
        }
        // Deletes this case's form and resets tela, so TearDown does not delete it a second time.
        delete tela;
        tela = nullptr;
    }
}

// While editing, the close button acts as cancel: the typed name and population both go back to
// the stored values.
TEST_F(Entidades, CancellingDiscardsTheEntityAndThePopulation)
{
    TFrmEntidade& t = abre();
    t.BtnAlterar->click();
    test::digita(caixa(t, "NOME"), QStringLiteral("NOME DESCARTADO"));
    test::digita(t.EdHabitantes, QStringLiteral("999"));
    t.BtnFechar->click();
    EXPECT_FALSE(t.BtnConfirma->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(caixa(t, "NOME")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(t.EdHabitantes->text(), QStringLiteral("6704"));
    // A later save with no change writes neither.
    t.BtnAlterar->click();
    t.BtnConfirma->click();
    EXPECT_TRUE(dlg.mensagens.empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME || '|' || (SELECT HABITANTES FROM CADCLI) FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO|6704"));
}

// Five CPF boxes, on pages 2 to 6, warn when left holding an invalid number; the manager's CPF on
// page 1 is not checked.
TEST_F(Entidades, CpfBoxesAreCheckedWhenLeftWithoutBlockingTheSave)
{
    struct Caso {
        const char* coluna;
        int pagina;
        const char* mensagem;   // nullptr: the box is not checked
    } casos[] = {
        {"CPF_AUTORID", 2, "Campo CPF DA AUTORIDADE Inválido!"},
        {"CPF_CONT", 3, "Campo CPF DO CONTADOR Inválido!"},
        {"CPF_TESOU", 4, "Campo CPF DO TESOUREIRO Inválido!"},
        {"CPF_ORDENA", 5, "Campo CPF DO AUTORIZADOR DE DESPESA Inválido!"},
        {"CPF_FINAN", 6, "Campo CPF DO SECRETÁRIO DE FINANÇAS Inválido!"},
        {"CPF_GESTOR", 1, nullptr},
    };
    TFrmEntidade& t = abre();
    t.BtnAlterar->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        t.PageControl->setCurrentIndex(c.pagina);
        QLineEdit* cpf = caixa(t, c.coluna);
        // A valid CPF and an empty box both leave without a warning.
        for (const char* valido : {"529.982.247-25", ""}) {
            dlg.mensagens.clear();
            test::digita(cpf, QString::fromLatin1(valido));
            test::sai(cpf);
            EXPECT_TRUE(dlg.mensagens.empty()) << valido;
        }
        // Changing only the last check digit, from 5 to 4, makes the number invalid.
        test::digita(cpf, QStringLiteral("529.982.247-24"));
        test::sai(cpf);
        if (!c.mensagem) {
            EXPECT_TRUE(dlg.mensagens.empty());
            continue;
        }
        ASSERT_EQ(dlg.mensagens.size(), 1u);
        EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Warning);
        EXPECT_EQ(dlg.mensagens[0].m.text, QString::fromUtf8(c.mensagem));
        // After the warning the focus stays on the box.
        EXPECT_TRUE(test::temFoco(cpf));
    }
    // Invalid CPFs are saved as typed.
    dlg.mensagens.clear();
    // The save still goes through: every CPF box now holds the invalid number, checked and
    // unchecked alike.
    t.BtnConfirma->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT CPF_CONT || '|' || CPF_GESTOR FROM TABEMPRESA WHERE EMPRESA = 1")),
              QStringLiteral("529.982.247-24|529.982.247-24"));
}

TEST_F(Entidades, ADateThatDoesNotExistStopsTheSaveOnItsPage)
{
    TFrmEntidade& t = abre();
    t.BtnAlterar->click();
    t.PageControl->setCurrentIndex(3);
    // Month 13 does not exist; the name typed on the same page shows that nothing at all is
    // written.
    test::digita(caixa(t, "INIMANDATO_CONTADOR"), QStringLiteral("31132015"));
    test::digita(caixa(t, "NOME_CONT"), QStringLiteral("NÃO GRAVADO"));
    t.PageControl->setCurrentIndex(0);
    t.BtnConfirma->click();
    // The message names the box.
    EXPECT_EQ(dlg.textos().join(QLatin1Char('|')).toStdString(), "Vigência De: '31/13/2015' não é uma data válida!");
    // The save switches back to page 3, where the bad date is, and focuses its box.
    EXPECT_EQ(t.PageControl->currentIndex(), 3);
    EXPECT_TRUE(test::temFoco(caixa(t, "INIMANDATO_CONTADOR")));
    EXPECT_TRUE(t.BtnConfirma->isEnabled());
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(NOME_CONT, 'NULL') FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("NULL"));
}

// Opens the screen from the "Entidades" button of the configuration side bar; it becomes the main
// window's child screen, and its close button must leave no child behind.
TEST_F(Entidades, OpensFromTheSideBarAsTheChildWindowAndCloses)
{
    TFRM_PRINCIPAL janela(modulo(), ConfiguracaoApp());
    janela.show();
    QPushButton* botao = nullptr;
    for (QPushButton* b : janela.PnConfiguracoes->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Entidades"))
            botao = b;
    ASSERT_NE(botao, nullptr);
    botao->click();
    auto* t = qobject_cast<TFrmEntidade*>(janela.telaFilha());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(caixa(*t, "NOME")->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    t->BtnFechar->click();
    // Closing is checked by polling telaFilha until it is null, within the 3000 passed to
    // test::espera.
    EXPECT_TRUE(test::espera([&] { return janela.telaFilha() == nullptr; }, 3000));
}

} // namespace
