// The procurement registries driven as a user: the budget forecast (process
// found or not, the record's element copied, the items' record set in the
// same transaction, rows without a key changed and deleted one at a time),
// the expense-record look-up (kinds, filters, balance), the phase
// responsibles (checks in order, overlapping periods, the generic searches),
// the item descriptions, and every screen opened from the side bar.

#include "cadastros.h"

#include "app/principal.h"
#include "app/report/configuracao_app.h"
#include "registries/grades.h"
#include "registries/localiza_ficha.h"
#include "registries/previsao.h"
#include "registries/resp_fase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace sicom;

namespace {

// Fixture for the procurement screens. The seeding helpers insert fixed rows that the tests'
// expected strings depend on. The reading helpers fold a table into one ordered, space-separated
// string with NULL spelt out, so a whole table is compared in one assertion.
class Licitacao : public test::TelaCadastro {
protected:
    // Builds the screen with the module and calls carrega before showing it, whereas the grid
    // registries come from factory functions.
    template <class T> T& abre()
    {
        auto* t = new T(modulo());
        t->carrega();
        return *mostra(t);
    }

    // Finds the control bound to a column by its name; a missing control, or one that is not a
    // QLineEdit, fails the test and names the column.
    QLineEdit* caixa(TFrmPrevisao& t, const char* coluna)
    {
        auto* e = qobject_cast<QLineEdit*>(t.controle(QString::fromLatin1(coluna)));
        EXPECT_NE(e, nullptr) << coluna;
        return e;
    }

    // Two processes of the prefeitura with planned items, two expense records.
    void processos()
    {
        executa("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC) VALUES (1, 1, '000001/15')");
        executa("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC) VALUES (2, 1, '000002/15')");
        // Record 10 carries element 30 and breakdown 16; record 11 carries element 39 and credit
        // OR. The forecast copies element and breakdown from whichever record is typed.
        executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ELEMENTO, DESDOBRO) VALUES (10, 1, 'N', '30', '16')");
        executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, ELEMENTO, CREDITO) VALUES (11, 1, 'N', '39', 'OR')");
        executa("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001.001', 'PAPEL A4')");
        executa("INSERT INTO CADEST (CADPRO, DISC1) VALUES ('001.002', 'CANETA AZUL')");
        // Process 1 has items 1 and 2 and process 2 has item 1, all with no record, so itens()
        // starts as "1:1=NULL 1:2=NULL 2:1=NULL".
        executa("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) VALUES (1, 1, '001.001')");
        executa("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) VALUES (1, 2, '001.002')");
        executa("INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO) VALUES (2, 1, '001.001')");
    }

    QString itens()
    {
        return valor(QStringLiteral("SELECT LIST(L, ' ') FROM (SELECT NUMLIC || ':' || ITEM || '=' || COALESCE(FICHA, 'NULL') AS L "
                                    "FROM CADPROLIC ORDER BY NUMLIC, ITEM)"));
    }

    // One entry per forecast as NUMLIC|FICHA|ELEMENTO|DESDOBRO|VALOR, with the text columns
    // trimmed and NULL spelt out. VALOR comes last in the ordering so two forecasts of the same
    // process and record still compare in a fixed order, e.g. "1|10|30|NULL|100.00
    // 1|10|30|NULL|150.00".
    QString previsoes()
    {
        return valor(QStringLiteral("SELECT LIST(L, ' ') FROM (SELECT NUMLIC || '|' || FICHA || '|' || COALESCE(TRIM(ELEMENTO), 'NULL') || '|' "
                                    "|| COALESCE(TRIM(DESDOBRO), 'NULL') || '|' || COALESCE(VALOR, 'NULL') AS L "
                                    "FROM CADPRO_FICHA_PREVISTA ORDER BY NUMLIC, FICHA, VALOR)"));
    }

    // Natural persons who can answer for a phase, and a company.
    void pessoas()
    {
        executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')");
        // Codes 100 and 101 have CODTIP '02' and 200 has '01'; the person search later lists 100
        // and 101 only. Only ANA PEREIRA has an address and city.
        executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF, ENDERECO, CIDADE) "
                "VALUES ('100', 'ANA PEREIRA', '02', '111.444.777-35', 'RUA A, 1', 'SÃO JOÃO')");
        executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('101', 'BETO SOUZA', '02', '529.982.247-25')");
        executa("INSERT INTO DESFOR (CODIF, NOME, CODTIP, INSMF) VALUES ('200', 'COMERCIAL X LTDA', '01', '11.222.333/0001-81')");
    }

    // Folds the responsibles into EMPRESA|FASE|CODIF|DTINI|DTFIM entries; with no rows the tests
    // expect an empty QString.
    QString responsaveis()
    {
        return valor(QStringLiteral("SELECT LIST(L, ' ') FROM (SELECT EMPRESA || '|' || FASE || '|' || CODIF || '|' || DTINI || '|' "
                                    "|| DTFIM AS L FROM TCEMG_RESPFASELIC ORDER BY EMPRESA, FASE, CODIF, DTINI, DTFIM)"));
    }

    // Fills a phase responsible as a user, leaving each box.
    void preenche(TFrmRespFaseLic& t, const QString& empresa, int fase, const QString& codif, const QString& ini, const QString& fim)
    {
        // The entity and person boxes are left so their look-ups run and fill the names. The date
        // boxes are only typed, and the phase is picked by combo index.
        test::digita(t.EdEmpresa, empresa);
        test::sai(t.EdEmpresa);
        t.CbFase->setCurrentIndex(fase);
        test::digita(t.EdCodif, codif);
        test::sai(t.EdCodif);
        test::digita(t.EdDtIni, ini);
        test::digita(t.EdDtFim, fim);
    }
};

// ---------------------------------------------------------------- forecast

TEST_F(Licitacao, AForecastSetsTheRecordOfItsProcessItems)
{
    processos();
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Previsão de Recursos Orçamentários "));
    // Incluir starts editing, and the close button reads "Cancela&r" until the record is saved or
    // cancelled.
    t.BtnIncluir->click();
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Cancela&r"));
    // The process is typed as digits: "00000115" is shown as 000001/15, and leaving the box finds
    // process 1.
    test::digita(t.EdProcLic, QStringLiteral("00000115"));
    test::sai(t.EdProcLic);
    EXPECT_EQ(t.EdNumLic->text(), QStringLiteral("1"));
    // The record's element and breakdown come with it.
    test::digita(t.EdFicha, QStringLiteral("10"));
    test::sai(t.EdFicha);
    EXPECT_EQ(caixa(t, "ELEMENTO")->text(), QStringLiteral("30"));
    EXPECT_EQ(caixa(t, "DESDOBRO")->text(), QStringLiteral("16"));
    // An unknown record clears the copied element instead of keeping the last one.
    test::digita(t.EdFicha, QStringLiteral("999"));
    test::sai(t.EdFicha);
    EXPECT_EQ(caixa(t, "ELEMENTO")->text(), QString());
    test::digita(t.EdFicha, QStringLiteral("10"));
    test::sai(t.EdFicha);
    // Comma is the decimal separator: "1500,5" is stored as 1500.50.
    test::digita(t.EdValor, QStringLiteral("1500,5"));
    t.BtnConfirmar->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(t.cadastro().editando());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(previsoes(), QStringLiteral("1|10|30|16|1500.50"));
    // Saving the forecast also sets record 10 on both items of process 1, while process 2's item
    // keeps NULL.
    EXPECT_EQ(itens(), QStringLiteral("1:1=10 1:2=10 2:1=NULL"));
    // After the save, the grid's current row and the boxes show the new forecast.
    EXPECT_EQ(t.grade().textoAtual(QStringLiteral("PROCLIC")), QStringLiteral("000001/15"));
    EXPECT_EQ(t.EdProcLic->text(), QStringLiteral("000001/15"));
}

TEST_F(Licitacao, AForecastNeedsAProcessThatExistsAndARecord)
{
    processos();
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    // Each case fills and leaves both boxes, then confirms; foco points at the box that must hold
    // the focus after the message. "00009915" is an unknown process, shown as 000099/15.
    // "00000215" is a known process, so the record is what is missing.
    struct Caso {
        const char* processo;
        const char* ficha;
        const char* mensagem;
        QLineEdit* TFrmPrevisao::*foco;
    } casos[] = {
        {"", "10", "Informe o Processo da Licitação!", &TFrmPrevisao::EdProcLic},
        {"00009915", "10", "Processo de Licitação \"000099/15\" não encontrado!", &TFrmPrevisao::EdProcLic},
        {"00000215", "", "Informe a Ficha da Despesa!", &TFrmPrevisao::EdFicha},
    };
    t.BtnIncluir->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        test::digita(t.EdProcLic, QString::fromLatin1(c.processo));
        test::sai(t.EdProcLic);
        test::digita(t.EdFicha, QString::fromLatin1(c.ficha));
        test::sai(t.EdFicha);
        // Leaving an unknown process already shows a message, so the list is cleared between
        // leaving and confirming; each case then sees only the save's message.
        dlg.mensagens.clear();
        t.BtnConfirmar->click();
        EXPECT_EQ(dlg.textos(), QStringList({QString::fromUtf8(c.mensagem)}));
        EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Atenção"));
        EXPECT_TRUE(test::temFoco(t.*c.foco));
        EXPECT_TRUE(t.cadastro().editando());
    }
    // Leaving the box already says it, without holding the focus there.
    test::digita(t.EdProcLic, QStringLiteral("00009915"));
    dlg.mensagens.clear();
    test::sai(t.EdProcLic);
    EXPECT_EQ(dlg.textos(), QStringList({"Processo de Licitação \"000099/15\" não encontrado!"}));
    // The failed look-up leaves NUMLIC empty, and nothing reached either table.
    EXPECT_EQ(t.EdNumLic->text(), QString());
    EXPECT_EQ(previsoes(), QString());
    EXPECT_EQ(itens(), QStringLiteral("1:1=NULL 1:2=NULL 2:1=NULL"));
}

TEST_F(Licitacao, AClickOnAButtonRightAfterAnUnknownProcessActsAtTheFirstClick)
{
    // Leaving the box for a button by mouse: its check waits for the click,
    // so a message never takes the button's click. "Cancelar" cancels without
    // a word; "Confirmar" says it once, from the save, and keeps editing.
    processos();
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    struct Caso {
        const char* nome;
        QPushButton* TFrmPrevisao::*botao;
        QStringList mensagens;
        bool editando;
    } casos[] = {
        {"Confirmar", &TFrmPrevisao::BtnConfirmar, {"Processo de Licitação \"000099/15\" não encontrado!"}, true},
        {"Cancelar", &TFrmPrevisao::BtnFechar, {}, false},
    };
    t.BtnIncluir->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Typing leaves the focus in the process box, with the unknown process not yet checked.
        test::digita(t.EdProcLic, QStringLiteral("00009915"));
        ASSERT_TRUE(test::temFoco(t.EdProcLic));
        dlg.mensagens.clear();
        // Answers Não in case cancelling asks about saving.
        dlg.respostasSalvar = {Dialogos::Resposta::Nao};
        // A mouse click moves the focus from the box to the button, unlike QAbstractButton::click,
        // so the box's leave check and the button's action come from the same click.
        QTest::mouseClick(t.*c.botao, Qt::LeftButton);
        // Lets any queued work from the click run before the checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.textos(), c.mensagens);
        // The Confirmar round keeps editing, so the Cancelar round starts in edit mode and ends it
        // with no message.
        EXPECT_EQ(t.cadastro().editando(), c.editando);
    }
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(previsoes(), QString());
}

TEST_F(Licitacao, AForecastTheDatabaseRefusesLeavesTheItemsAsTheyWere)
{
    processos();
    // Every insert into CADPRO_FICHA_PREVISTA raises. The items still reading NULL afterwards show
    // that their update is not kept when the forecast is refused.
    banco->execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'Previsao recusada pelo teste'"));
    banco->execute(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR CADPRO_FICHA_PREVISTA BEFORE INSERT AS BEGIN "
                                  "EXCEPTION E_RECUSA; END"));
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    t.BtnIncluir->click();
    test::digita(t.EdProcLic, QStringLiteral("00000115"));
    test::digita(t.EdFicha, QStringLiteral("10"));
    test::digita(t.EdValor, QStringLiteral("100"));
    t.BtnConfirmar->click();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    // Caption "Erro" and a fixed text; the exception text is in the detail.
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Erro"));
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Erro ao Gravar o Registro!"));
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("Previsao recusada pelo teste")));
    EXPECT_EQ(itens(), QStringLiteral("1:1=NULL 1:2=NULL 2:1=NULL"));
    EXPECT_EQ(previsoes(), QString());
    // The row stays on screen to be corrected.
    EXPECT_TRUE(t.cadastro().editando());
    EXPECT_EQ(t.EdFicha->text(), QStringLiteral("10"));
}

TEST_F(Licitacao, ForecastRowsWithoutAKeyChangeAndGoOneAtATime)
{
    processos();
    TFrmPrevisao& vazia = abre<TFrmPrevisao>();
    // On an empty grid, Alterar and Excluir each warn and do nothing.
    vazia.BtnAlterar->click();
    vazia.BtnExcluir->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Não há Registros para Alterar!", "Não há Registros para Excluir!"}));
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Warning);

    // Two identical rows (NULL columns among them) and another one.
    for (int i = 0; i < 2; ++i)
        executa("INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, ELEMENTO, VALOR) VALUES (1, 10, '30', 100)");
    executa("INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, ELEMENTO, VALOR) VALUES (2, 11, '39', 200)");
    dlg.mensagens.clear();
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    ASSERT_EQ(t.grade().linhas(), 3);
    // A double click changes the row.
    test::duploClique(t.grade(), 0);
    ASSERT_TRUE(t.cadastro().editando());
    EXPECT_EQ(t.EdProcLic->text(), QStringLiteral("000001/15"));
    EXPECT_EQ(t.EdValor->text(), QStringLiteral("100,00"));
    test::digita(t.EdValor, QStringLiteral("150"));
    t.BtnConfirmar->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    // Only one of the two identical rows becomes 150.00; the other keeps 100.00.
    EXPECT_EQ(previsoes(), QStringLiteral("1|10|30|NULL|100.00 1|10|30|NULL|150.00 2|11|39|NULL|200.00"));

    // Selects the remaining 100,00 row by its display position.
    test::clica(t.grade(), test::posicaoDe(t.grade(), QStringLiteral("VALOR"), QStringLiteral("100,00")));
    // The first deletion question is answered No and the second Yes.
    dlg.respostas = {false, true};
    t.BtnExcluir->click();
    // After No, all three rows stay.
    EXPECT_EQ(t.grade().linhas(), 3);
    t.BtnExcluir->click();
    EXPECT_EQ(dlg.perguntas.size(), 2u);
    // Yes removes only the selected row, and the grid shows the two left.
    EXPECT_EQ(previsoes(), QStringLiteral("1|10|30|NULL|150.00 2|11|39|NULL|200.00"));
    EXPECT_EQ(test::colunaDaGrade(t.grade(), QStringLiteral("VALOR")), QStringList({"150,00", "200,00"}));
}

TEST_F(Licitacao, TheRecordButtonBringsTheLookUpsChoice)
{
    processos();
    TFrmPrevisao& t = abre<TFrmPrevisao>();
    t.BtnIncluir->click();
    // The record button opens the look-up as a child of the forecast screen; the QPointer turns
    // null once the look-up is destroyed.
    t.BtnConsultaFicha->click();
    QPointer<TFrmLocalizaFicha> f = t.findChild<TFrmLocalizaFicha*>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Localizar..."));
    // Both records of company 1 are listed.
    EXPECT_EQ(f->grade().linhas(), 2);
    test::clica(f->grade(), test::posicaoDe(f->grade(), QStringLiteral("FICHA"), QStringLiteral("11")));
    // Return on the chosen row picks it and closes the look-up; espera polls until it is gone,
    // with 3000 as its limit.
    QTest::keyClick(f->grade().grade(), Qt::Key_Return);
    EXPECT_TRUE(test::espera([&] { return f.isNull(); }, 3000));
    // The choice fills the box and copies element 39, just as typing record 11 would.
    EXPECT_EQ(t.EdFicha->text(), QStringLiteral("11"));
    EXPECT_EQ(caixa(t, "ELEMENTO")->text(), QStringLiteral("39"));
}

// ---------------------------------------------------------------- look-up

TEST_F(Licitacao, TheLookUpFiltersByKindAndNumbers)
{
    // Records 10 to 15 differ in kind. Record 10 is budgetary, with location, program, class and a
    // dotation of 1000. Record 11 belongs to company 2, 12 has credit ES and 13 has EX. Records 14
    // and 15 have EXTRA 'S', and 15 also has FICHA_EXTRA 5.
    executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')");
    executa("INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('020201', '02', '02', '01', 'GABINETE DO PREFEITO')");
    executa("INSERT INTO TABCATEC (CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, CATEC, NOME) "
            "VALUES ('3', '3', '90', '30', '00', '3.3.90.30.00', 'MATERIAL DE CONSUMO')");
    executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, DESCRICAO) VALUES (5, 1, 'CAUCOES', '218810201', 'CAUÇÕES DE TERCEIROS')");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, CREDITO, DOTAC, FUNDO, CFPRO, CATEC) "
            "VALUES (10, 1, 'N', '020201', 'OR', 1000, 1, '04.122.0002.2002', '3.3.90.30.00')");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, DOTAC) VALUES (11, 2, 'N', '010101', 500)");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CREDITO, DOTAC) VALUES (12, 1, 'N', 'ES', 0)");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CREDITO, DOTAC) VALUES (13, 1, 'N', 'EX', 0)");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (14, 1, 'S', '321110101')");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, FICHA_EXTRA) VALUES (15, 1, 'S', '218810201', 5)");
    // The year's commitments less an annulment; one of the year before does not count.
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (1, 1, 10, '2015-02-02', 'OR', 300)");
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (2, 1, 10, '2015-03-02', 'AN', -50)");
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, TPEM, VADEM) VALUES (3, 9, 10, '2014-12-01', 'OR', 99)");
    auto& f = *mostra(new TFrmLocalizaFicha(modulo()));
    // tipos lists the kind boxes to check, caixa is the box to type into (EdFicha when null) and
    // fichas is the sorted list expected. With no box checked all six records are listed; record
    // 13, credit EX, appears only then.
    struct Caso {
        std::vector<QCheckBox* TFrmLocalizaFicha::*> tipos;
        QLineEdit* TFrmLocalizaFicha::*caixa;
        const char* digitado;
        const char* fichas;
    } casos[] = {
        {{&TFrmLocalizaFicha::CkOrcamentaria}, nullptr, "", "10 11"},
        {{&TFrmLocalizaFicha::CkEspecial}, nullptr, "", "12"},
        {{&TFrmLocalizaFicha::CkRestos}, nullptr, "", "14"},
        {{&TFrmLocalizaFicha::CkOutras}, nullptr, "", "15"},
        {{}, nullptr, "", "10 11 12 13 14 15"},
        {{&TFrmLocalizaFicha::CkOrcamentaria, &TFrmLocalizaFicha::CkRestos}, nullptr, "", "10 11 14"},
        {{&TFrmLocalizaFicha::CkOrcamentaria}, &TFrmLocalizaFicha::EdFicha, "1a'0", "10"},
        {{&TFrmLocalizaFicha::CkOrcamentaria}, &TFrmLocalizaFicha::EdEmpresa, "2'", "11"},
        {{&TFrmLocalizaFicha::CkOrcamentaria}, &TFrmLocalizaFicha::EdFundo, "x1", "10"},
        {{&TFrmLocalizaFicha::CkOutras}, &TFrmLocalizaFicha::EdFichaExtra, "'5%", "15"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fichas);
        // Every round sets all four kind boxes and clears all four text boxes, so no filter
        // carries over from the previous case.
        for (QCheckBox* TFrmLocalizaFicha::*k : {&TFrmLocalizaFicha::CkOrcamentaria, &TFrmLocalizaFicha::CkEspecial,
                                                  &TFrmLocalizaFicha::CkRestos, &TFrmLocalizaFicha::CkOutras})
            (f.*k)->setChecked(std::find(c.tipos.begin(), c.tipos.end(), k) != c.tipos.end());
        for (QLineEdit* e : {f.EdFicha, f.EdFichaExtra, f.EdEmpresa, f.EdFundo})
            e->clear();
        QLineEdit* caixa = c.caixa ? f.*c.caixa : f.EdFicha;
        caixa->setFocus();
        QTest::keyClicks(caixa, QString::fromLatin1(c.digitado));
        // Only the digits reach the box; Enter searches.
        EXPECT_EQ(caixa->text(), QString::fromLatin1(c.digitado).remove(QRegularExpression(QStringLiteral("\\D"))));
        QTest::keyClick(caixa, Qt::Key_Return);
        QStringList fichas = test::colunaDaGrade(f.grade(), QStringLiteral("FICHA"));
        // Sorted because the grid's row order is not what is checked.
        std::sort(fichas.begin(), fichas.end());
        EXPECT_EQ(fichas.join(QLatin1Char(' ')), QString::fromLatin1(c.fichas));
        EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    }
    // Where each record is spent, its balance and its credit kind.
    auto linha = [&](const char* ficha) {
        const int p = test::posicaoDe(f.grade(), QStringLiteral("FICHA"), QString::fromLatin1(ficha));
        QStringList r;
        for (const char* coluna : {"LOCAL", "CFPRO", "NOME_CATEC", "SALDO", "SALDO_RESERVA", "TIPO_CREDITO"})
            r << f.grade().texto(f.grade().linhaNaPosicao(p), QString::fromLatin1(coluna));
        return r.join(QLatin1Char('|'));
    };
    // The last case left only CkOutras checked and EdFichaExtra set. Unchecking it and clearing
    // the box leaves no filter, so every record is listed again.
    f.CkOutras->setChecked(false);
    f.EdFichaExtra->clear();
    f.BtnPesquisar->click();
    EXPECT_EQ(linha("10"), QStringLiteral("GABINETE DO PREFEITO|04.122.0002.2002|MATERIAL DE CONSUMO|750,00|750,00|ORÇAMENTARIA"));
    // Record 11's CODLO has no TABUNIDADE row, so its location is empty.
    EXPECT_EQ(linha("11"), QStringLiteral("|||500,00|500,00|ORÇAMENTARIA"));
    EXPECT_EQ(linha("12"), QStringLiteral("|||0,00|0,00|ESPECIAL"));
    EXPECT_EQ(linha("13"), QStringLiteral("|||0,00|0,00|EXTRA-ORDINÁRIA"));
    // For a record linked to an extra, LOCAL shows the extra's DESCRICAO.
    EXPECT_EQ(linha("15"), QStringLiteral("CAUÇÕES DE TERCEIROS|||0,00|0,00|EXTRA-ORÇAMENTARIA"));
    test::salvaCaptura(&f, QStringLiteral("localiza_ficha"));
}

// ---------------------------------------------------------------- phase responsibles

TEST_F(Licitacao, PhaseResponsibleChecksComeInOrder)
{
    pessoas();
    TFrmRespFaseLic& t = abre<TFrmRespFaseLic>();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Responsáveis pelas Fases da Licitação"));
    // Incluir enables the phase; it is disabled again after the save and during a change.
    t.BtnIncluir->click();
    EXPECT_TRUE(t.CbFase->isEnabled());
    // faz changes the screen before each confirm, mensagem is the only warning expected and foco
    // is the control that must then hold the focus.
    struct Passo {
        std::function<void()> faz;
        const char* mensagem;   // nullptr: saved
        QWidget* foco;
    } passos[] = {
        {[] {}, "Campo Entidade Obrigatório!", t.EdEmpresa},
        {[&] { test::digita(t.EdEmpresa, QStringLiteral("1")); test::sai(t.EdEmpresa); }, "Campo Data Inicial Obrigatório!", t.EdDtIni},
        {[&] { test::digita(t.EdDtIni, QStringLiteral("01032015")); }, "Campo Data Final Obrigatório!", t.EdDtFim},
        {[&] { test::digita(t.EdDtFim, QStringLiteral("28022015")); }, "Campo Fase Obrigatório!", t.CbFase},
        {[&] { t.CbFase->setCurrentIndex(3); }, "Campo Responsável pela Fase Obrigatório!", t.EdCodif},
        {[&] { test::digita(t.EdCodif, QStringLiteral("100")); test::sai(t.EdCodif); },
         "Data Inicial não pode ser menor que a Data Final!", t.EdDtFim},
        {[&] { test::digita(t.EdDtFim, QStringLiteral("31022015")); }, "'31/02/2015' não é uma data válida!", t.EdDtFim},
        {[&] { test::digita(t.EdDtFim, QStringLiteral("31032015")); }, nullptr, nullptr},
    };
    // Checks come in this order: entity, start, end, phase and person, then the period, then the
    // end date's validity. 01/03/2015 to 28/02/2015 is refused as a period, and 31/02/2015 is
    // refused only at the save. The table stays empty until the last step saves entity 1, phase 3,
    // person 100, 01/03 to 31/03/2015.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem ? p.mensagem : "saved");
        p.faz();
        dlg.mensagens.clear();
        t.BtnConfirmar->click();
        if (!p.mensagem) {
            EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_EQ(dlg.textos(), QStringList({QString::fromUtf8(p.mensagem)}));
        EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Warning);
        EXPECT_TRUE(test::temFoco(p.foco));
        EXPECT_EQ(responsaveis(), QString());
    }
    EXPECT_EQ(responsaveis(), QStringLiteral("1|3|100|2015-03-01|2015-03-31"));
    EXPECT_FALSE(t.cadastro().editando());
    EXPECT_FALSE(t.CbFase->isEnabled());
    EXPECT_EQ(t.grade().textoAtual(QStringLiteral("NOME")), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(t.LbNome->text(), QStringLiteral("ANA PEREIRA"));
    // Both names match the saved row's entity and person.
    EXPECT_EQ(t.LbNomeEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    // A change keeps the phase.
    t.BtnAlterar->click();
    EXPECT_FALSE(t.CbFase->isEnabled());
    // The disabled combo shows the saved phase 3 with its description.
    EXPECT_EQ(t.CbFase->currentText(), QStringLiteral("3 - Pesquisa de preços;"));
}

TEST_F(Licitacao, APeriodThatMeetsOneOfTheSamePersonIsRefused)
{
    pessoas();
    // Resets the table to one period: entity 1, phase 3, person 100, from 01/03/2015 to
    // 30/06/2015.
    auto fixture = [&] {
        executa("DELETE FROM TCEMG_RESPFASELIC");
        executa("INSERT INTO TCEMG_RESPFASELIC (EMPRESA, FASE, CODIF, DTINI, DTFIM) VALUES (1, 3, '100', '2015-03-01', '2015-06-30')");
    };
    // Period ends are inclusive. 01/01–01/03 shares 01/03 with the stored start and 30/06–31/07
    // shares 30/06 with its end, so both are refused, while 01/07–31/12 is accepted. A different
    // person, phase or entity does not clash.
    struct Caso {
        const char* como;
        const char* empresa;
        int fase;
        const char* codif;
        const char* ini;
        const char* fim;
        bool recusado;
    } casos[] = {
        {"inside", "1", 3, "100", "01042015", "30042015", true},
        {"enclosing", "1", 3, "100", "01012015", "31122015", true},
        {"touching its start", "1", 3, "100", "01012015", "01032015", true},
        {"touching its end", "1", 3, "100", "30062015", "31072015", true},
        {"after it", "1", 3, "100", "01072015", "31122015", false},
        {"another person", "1", 3, "101", "01042015", "30042015", false},
        {"another phase", "1", 4, "100", "01042015", "30042015", false},
        {"another entity", "2", 3, "100", "01042015", "30042015", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        fixture();
        // Deletes the fixture's screen before a new one is opened, so each round starts from a
        // screen loaded after the reset.
        delete tela;
        TFrmRespFaseLic& t = abre<TFrmRespFaseLic>();
        t.BtnIncluir->click();
        preenche(t, QString::fromLatin1(c.empresa), c.fase, QString::fromLatin1(c.codif), QString::fromLatin1(c.ini),
                 QString::fromLatin1(c.fim));
        dlg.mensagens.clear();
        t.BtnConfirmar->click();
        if (c.recusado)
            EXPECT_EQ(dlg.textos(), QStringList({"Responsável  100  já registrado para esse intervalo! "}));
        else
            EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
        // A refusal leaves the single row; an accepted period adds a second.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TCEMG_RESPFASELIC")), c.recusado ? QStringLiteral("1") : QStringLiteral("2"));
    }

    // The row being changed is left out: its own period may move.
    fixture();
    delete tela;
    TFrmRespFaseLic& t = abre<TFrmRespFaseLic>();
    // Alterar opens the sole row. Its new end of 15/07/2015 overlaps only the row's own stored
    // period, which the check leaves out.
    t.BtnAlterar->click();
    test::digita(t.EdDtFim, QStringLiteral("15072015"));
    t.BtnConfirmar->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(responsaveis(), QStringLiteral("1|3|100|2015-03-01|2015-07-15"));
}

TEST_F(Licitacao, EntityAndPersonNotFoundAreChosenInTheGenericSearch)
{
    pessoas();
    TFrmRespFaseLic& t = abre<TFrmRespFaseLic>();
    t.BtnIncluir->click();
    // Queues the generic searches' choices in order: the first answers the entity search, the
    // second the person search.
    dlg.escolhas = {QMap<QString, QString>{{QStringLiteral("EMPRESA"), QStringLiteral("2")},
                                           {QStringLiteral("NOME"), QStringLiteral("CÂMARA MUNICIPAL")}},
                    QMap<QString, QString>{{QStringLiteral("CODIGO"), QStringLiteral("101")},
                                           {QStringLiteral("NOME"), QStringLiteral("BETO SOUZA")}}};
    // Entity 9 does not exist, so leaving the box opens the entity search, and the queued choice
    // fills code 2 and its name.
    test::digita(t.EdEmpresa, QStringLiteral("9"));
    test::sai(t.EdEmpresa);
    ASSERT_EQ(dlg.pesquisas.size(), 1u);
    EXPECT_EQ(dlg.pesquisas[0].titulo, QStringLiteral("Pesquisar Entidades"));
    EXPECT_EQ(dlg.pesquisas[0].sql, QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    EXPECT_EQ(t.EdEmpresa->text(), QStringLiteral("2"));
    EXPECT_EQ(t.LbNomeEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL"));

    // A natural person is found by code; a company is not a person.
    test::digita(t.EdCodif, QStringLiteral("100"));
    test::sai(t.EdCodif);
    EXPECT_EQ(t.LbNome->text(), QStringLiteral("ANA PEREIRA"));
    EXPECT_EQ(dlg.pesquisas.size(), 1u);
    // Code 200 has CODTIP '01' and is not found as a person; the search opens and the second
    // choice gives 101.
    test::digita(t.EdCodif, QStringLiteral("200"));
    test::sai(t.EdCodif);
    ASSERT_EQ(dlg.pesquisas.size(), 2u);
    EXPECT_EQ(dlg.pesquisas[1].titulo, QStringLiteral("Pesquisar Pessoa"));
    EXPECT_EQ(t.EdCodif->text(), QStringLiteral("101"));
    EXPECT_EQ(t.LbNome->text(), QStringLiteral("BETO SOUZA"));
    // The search lists the natural persons with their documents and addresses.
    db::ResultSet rs = banco->query(dlg.pesquisas[1].sql);
    QStringList linhas;
    while (rs.next())
        linhas << rs["CODIGO"].toText() + QLatin1Char('|') + rs["CPF"].toText() + QLatin1Char('|') + rs["CIDADE"].toText();
    EXPECT_EQ(linhas, QStringList({"100|111.444.777-35|SÃO JOÃO", "101|529.982.247-25|"}));

    // Cancelled, the box keeps what was typed.
    test::digita(t.EdCodif, QStringLiteral("200"));
    test::sai(t.EdCodif);
    EXPECT_EQ(t.EdCodif->text(), QStringLiteral("200"));
    EXPECT_EQ(t.LbNome->text(), QString());
}

TEST_F(Licitacao, OneOfTwoIdenticalResponsiblesIsDeletedAfterYes)
{
    pessoas();
    // Two identical rows, so the delete must remove one row, not every row matching its values.
    for (int i = 0; i < 2; ++i)
        executa("INSERT INTO TCEMG_RESPFASELIC (EMPRESA, FASE, CODIF, DTINI, DTFIM) VALUES (1, 6, '101', '2015-01-01', '2015-12-31')");
    TFrmRespFaseLic& t = abre<TFrmRespFaseLic>();
    // The first deletion question is answered No and the second Yes.
    dlg.respostas = {false, true};
    t.BtnExcluir->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TCEMG_RESPFASELIC")), QStringLiteral("2"));
    t.BtnExcluir->click();
    EXPECT_EQ(dlg.perguntas.size(), 2u);
    EXPECT_EQ(responsaveis(), QStringLiteral("1|6|101|2015-01-01|2015-12-31"));
    // One row stays, both in the table and in the grid.
    EXPECT_EQ(t.grade().linhas(), 1);
}

// ---------------------------------------------------------------- items and side bar

TEST_F(Licitacao, AnItemDescriptionWithAQuoteIsSaved)
{
    processos();
    // The items grid comes from its factory; processos() seeded the two CADEST items.
    auto& t = *mostra(static_cast<TelaGrade*>(criaTelaItens(modulo())));
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Informações dos Itens"));
    // Row 0 is 001.002, CANETA AZUL, so the rows are not in code order; the code column is
    // read-only.
    EXPECT_EQ(t.Grade->model()->index(0, t.modelo().coluna(QStringLiteral("DISC1"))).data().toString(), QStringLiteral("CANETA AZUL"));
    EXPECT_FALSE(t.indice(0, QStringLiteral("CADPRO")).flags() & Qt::ItemIsEditable);
    // A quote, a semicolon and a comma are typed into the description and come back unchanged from
    // the database; the other item is untouched.
    test::digitaCelula(t, QStringLiteral("001.002"), QStringLiteral("DISC1"), QStringLiteral("CANETA 'BIC' AZUL; PONTA 1,0"));
    t.BtnOk->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Alteração Salva Com Sucesso!"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT DISC1 FROM CADEST WHERE CADPRO = '001.002'")), QStringLiteral("CANETA 'BIC' AZUL; PONTA 1,0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DISC1 FROM CADEST WHERE CADPRO = '001.001'")), QStringLiteral("PAPEL A4"));
}

TEST_F(Licitacao, EveryRegistryOpensFromTheSideBar)
{
    // Main window with a default ConfiguracaoApp; each registry is opened by its caption from
    // PnConfiguracoes.
    TFRM_PRINCIPAL janela(modulo(), ConfiguracaoApp());
    janela.show();
    struct Caso {
        const char* legenda;
        const char* objeto;
        bool modal;
    } casos[] = {
        {"Extras Orçamentárias", "TFrmExtraConfig", true},
        {"Licitação : Previsão Orç.", "TFrmPrevisao", false},
        {"Itens da Licit.", "TFrmItens", false},
        {"Responsáveis da Licit.", "TFrmRespFaseLic", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.legenda);
        QPushButton* botao = nullptr;
        // Looks up the button by exact caption; if several match, the last one is kept.
        for (QPushButton* b : janela.PnConfiguracoes->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(c.legenda))
                botao = b;
        ASSERT_NE(botao, nullptr);
        QString aberta;
        // A modal registry blocks inside click(), so a zero-timer is queued first. It runs in the
        // dialog's event loop, records the active modal widget's objectName and closes it so that
        // click() returns.
        if (c.modal)
            QTimer::singleShot(0, [&] {
                if (QWidget* m = QApplication::activeModalWidget()) {
                    aberta = m->objectName();
                    m->close();
                }
            });
        botao->click();
        // A non-modal registry opens as the main window's child screen, read back through
        // telaFilha.
        if (!c.modal) {
            ASSERT_NE(janela.telaFilha(), nullptr);
            aberta = janela.telaFilha()->objectName();
        }
        EXPECT_EQ(aberta, QString::fromLatin1(c.objeto));
    }
    // Opening all four registries shows no message.
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
}

} // namespace
