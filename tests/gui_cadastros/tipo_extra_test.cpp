// The extra-budget types driven as a user: the breakdown rule and the checks
// of "Confirmar" in order, a repeated type refused with the next free
// breakdown, the first type of an empty table, deleting after the question,
// the search, and the configuration list linking a record to a type (only
// that record of its entity, success said only when it changed), as the
// monthly OPS file then reports it.

#include "cadastros.h"

#include "format/helpers.h"
#include "gen_pagamentos/pagamentos_dados.h"
#include "registries/tipo_extra.h"
#include "support/gerador.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace sicom;

namespace {

// Fixture for the extra-budget type screens, built on test::TelaCadastro, which supplies modulo(),
// mostra(), valor(), executa(), dlg, banco, inst and tela. The opening helpers build a screen on
// the fixture's module and call carrega before mostra, so each screen is loaded before it is
// shown. They return a reference to the pointer that mostra gives back.
class TiposExtra : public test::TelaCadastro {
protected:
    // Later tests that open a second screen delete tela first, as
    // DeletesOnlyAfterYesAndKeepsATypeInUse does, so only one type screen is alive at a time.
    TFrmCadTipoExtra& abre()
    {
        auto* t = new TFrmCadTipoExtra(modulo());
        t->carrega();
        return *mostra(t);
    }

    // The configuration list is loaded and shown the same way as the type screen. The link-mode
    // type screen it opens is later found as its child with findChild.
    TFrmExtraConfig& abreConfiguracao()
    {
        auto* t = new TFrmExtraConfig(modulo());
        t->carrega();
        return *mostra(t);
    }

    // Types a type, subtype and breakdown as a user, leaving each box.
    void preenche(TFrmCadTipoExtra& t, int tipo, const QString& sub, const QString& desd)
    {
        // The combo takes focus before its index changes and before sai leaves it, so its exit
        // handler runs as when a user tabs out. Type numbers start at 1 and indexes at 0: type 1
        // is index 0, and type 4 is index 3, the same index the empty-table test sets by hand.
        t.CbTipo->setFocus();
        t.CbTipo->setCurrentIndex(tipo - 1);
        test::sai(t.CbTipo);
        test::digita(t.EdSubTipo, sub);
        test::sai(t.EdSubTipo);
        test::digita(t.EdDesdobramento, desd);
        test::sai(t.EdDesdobramento);
    }

    // Renders the whole table as one string ordered by CODIGO, one
    // "CODIGO=TIPO/SUB/DESD:DESCR_SUBTIPO:DESCR_DESDOBRA" item per row, joined by spaces. COALESCE
    // turns a null description into an empty one. For example, row 2 of extras() reads
    // "2=1/4/1:ISSQN:". Tests compare this string before and after an action to prove that nothing
    // was written.
    QString tipos()
    {
        return valor(QStringLiteral("SELECT LIST(L, ' ') FROM (SELECT CODIGO || '=' || CODTIPO || '/' || CODSUBTIPO || '/' || "
                                    "CODDESDSUBTIPO || ':' || COALESCE(DESCR_SUBTIPO, '') || ':' || COALESCE(DESCR_DESDOBRA, '') "
                                    "AS L FROM TIPO_EXTRA ORDER BY CODIGO)"));
    }

    // Types of both kinds, records of both entities and one of the carried-over expense.
    void extras()
    {
        // Entity 2 is added beside the installation's entity 1. Type 1 has both descriptions and
        // type 2 only the subtype one. EXTRA records 10 and 20 already point at type 1, while 11
        // and 12 have none. Record 12 ('RESTOS A PAGAR', account 321110101) is the carried-over
        // expense that the configuration list leaves out.
        executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')");
        executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA) "
                "VALUES (1, 1, 1, 1, 'INSS', 'SERVIDORES')");
        executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (2, 1, 4, 1, 'ISSQN')");
        executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA, DESCRICAO, VINGRUPO, VINCODIGO) "
                "VALUES (10, 1, 'INSS', '218810101', 1, 'INSS RETIDO DOS SERVIDORES', 1, '00')");
        executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO) VALUES (11, 1, 'SINDICATO', '218810199')");
        executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO) VALUES (12, 1, 'RESTOS A PAGAR', '321110101')");
        executa("INSERT INTO EXTRA (EXTRA, EMPRESA, NOME, BALCO, COD_TIPOEXTRA) VALUES (20, 2, 'INSS', '218810101', 1)");
    }

    // Each EXTRA record is shown as "EXTRA=COD_TIPOEXTRA", with NULL spelled out, ordered by
    // record. Right after extras() it reads "10=1 11=NULL 12=NULL 20=1".
    QString vinculos()
    {
        return valor(QStringLiteral("SELECT LIST(L, ' ') FROM (SELECT EXTRA || '=' || COALESCE(COD_TIPOEXTRA, 'NULL') AS L "
                                    "FROM EXTRA ORDER BY EXTRA)"));
    }
};

TEST_F(TiposExtra, ConfirmChecksTheBoxesAndTheBreakdownRuleInOrder)
{
    TFrmCadTipoExtra& t = abre();
    // One Confirmar attempt. The mensagem field holds the single expected box text. The foco field
    // holds the line edit that must hold focus after a refusal; nullptr there means the type
    // combo.
    struct Caso {
        int tipo;   // 0: no type chosen
        const char* sub;
        const char* desd;
        const char* mensagem;   // nullptr: saved
        QLineEdit* TFrmCadTipoExtra::*foco;
    };
    // The refusals are listed in the order the screen checks them, and each case breaks only the
    // rule it names. The last three cases pass every check and are saved as codes 1, 2 and 3, in
    // that order.
    const Caso casos[] = {
        {0, "5", "0", "Selecione o Tipo de Lançamento!!!", nullptr},
        {1, "", "0", "Informe o Código do SubTipo!!!", &TFrmCadTipoExtra::EdSubTipo},
        {1, "000", "0", "O Códido do SubTipo do Lançamento Extra não pode ser ZERO.", &TFrmCadTipoExtra::EdSubTipo},
        {2, "1", "", "Informe o Código do Desdobramento do SubTipo!!!", &TFrmCadTipoExtra::EdDesdobramento},
        {1, "3", "000",
         "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 1 e o SubTipo for 001,002,003 ou 004",
         &TFrmCadTipoExtra::EdDesdobramento},
        {4, "1", "0", "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 001",
         &TFrmCadTipoExtra::EdDesdobramento},
        {4, "3", "0", "O Desdobramento de Subtipo do Lançamento não pode ser Zero quando o Tipo for 4 e o SubTipo for 003",
         &TFrmCadTipoExtra::EdDesdobramento},
        {4, "3", "3",
         "O Desdobramento de Subtipo do Lançamento não pode ser diferente de 001 ou 002 quando o Tipo for 4 e o SubTipo for 003",
         &TFrmCadTipoExtra::EdDesdobramento},
        {1, "5", "1", "O Desdobramento de Subtipo do Lançamento precisa ser Zero.", &TFrmCadTipoExtra::EdDesdobramento},
        {2, "1", "1", "O Desdobramento de Subtipo do Lançamento precisa ser Zero.", &TFrmCadTipoExtra::EdDesdobramento},
        {4, "3", "002", nullptr, nullptr},
        {1, "2", "7", nullptr, nullptr},
        {4, "2", "0", nullptr, nullptr},
    };
    // A refused case leaves the screen editing, so Fechar cancels it first and Incluir starts a
    // fresh record each time.
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.tipo << "/" << c.sub << "/" << c.desd);
        if (t.cadastro().editando())
            t.BtnFechar->click();
        t.BtnIncluir->click();
        // A case with type 0 still fills the boxes through type 1 and then clears the combo to
        // index -1, so only the missing type can trip the check.
        preenche(t, c.tipo ? c.tipo : 1, QString::fromLatin1(c.sub), QString::fromLatin1(c.desd));
        if (!c.tipo)
            t.CbTipo->setCurrentIndex(-1);
        // The snapshot lets the refusal branch prove that a refused Confirmar wrote no row.
        const QString antes = tipos();
        dlg.mensagens.clear();
        t.BtnConfirmar->click();
        // Every Confirmar, refused or saved, raises exactly one box. The other box texts are
        // joined with "|" in the failure output.
        ASSERT_EQ(dlg.mensagens.size(), 1u) << dlg.textos().join(QLatin1Char('|')).toStdString();
        if (!c.mensagem) {
            EXPECT_EQ(dlg.textos().front(), QStringLiteral("Salvo com sucesso!"));
            EXPECT_FALSE(t.cadastro().editando());
            continue;
        }
        EXPECT_EQ(dlg.textos().front(), QString::fromUtf8(c.mensagem));
        // Refusals are information boxes with an empty caption. The screen stays in editing mode
        // with focus on the box at fault.
        EXPECT_EQ(dlg.mensagens[0].m.caption, QString());
        EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Information);
        EXPECT_TRUE(test::temFoco(c.foco ? static_cast<QWidget*>(t.*c.foco) : t.CbTipo));
        EXPECT_TRUE(t.cadastro().editando());
        EXPECT_EQ(tipos(), antes);
    }
    // The screen filled the descriptions of the saved records itself (FMS, RPPS, FUNDEB); none
    // were typed. The codes follow the save order, 1 to 3.
    EXPECT_EQ(tipos(), QStringLiteral("1=4/3/2:FMS:FMS 2=1/2/7:RPPS:RPPS 3=4/2/0:FUNDEB:FUNDEB"));
}

TEST_F(TiposExtra, TheFirstTypeOfAnEmptyTableGetsItsNumbersAndDescriptions)
{
    TFrmCadTipoExtra& t = abre();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Cadastro de Tipo, Sub Tipo e Desdobramento de Ficha Extra-Orçamentária"));
    // The type, subtype and breakdown count from nothing; the fixed subtype
    // brings its description, which the breakdown copies.
    t.BtnIncluir->click();
    // On an empty table the first code offered is 1, and the combo already shows the first type.
    EXPECT_EQ(t.EdCodigo->text(), QStringLiteral("1"));
    EXPECT_EQ(t.CbTipo->currentText(), QStringLiteral("01 - Depósitos e Consignações"));
    // Leaving the combo fills subtype 1. Leaving the subtype fills its description and breakdown
    // 1. Leaving the breakdown copies the subtype description into the breakdown description.
    t.CbTipo->setFocus();
    test::sai(t.CbTipo);
    EXPECT_EQ(t.EdSubTipo->text(), QStringLiteral("1"));
    test::sai(t.EdSubTipo);
    EXPECT_EQ(t.EdDescrSubTipo->text(), QStringLiteral("INSS"));
    EXPECT_EQ(t.EdDesdobramento->text(), QStringLiteral("1"));
    test::sai(t.EdDesdobramento);
    EXPECT_EQ(t.EdDescrDesdobra->text(), QStringLiteral("INSS"));
    // The TCE code is typed before Confirmar; the repeated-type test does the same before its
    // successful save.
    test::digita(t.EdCodigoTce, QStringLiteral("0101"));
    t.BtnConfirmar->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Salvo com sucesso!"}));
    EXPECT_EQ(tipos(), QStringLiteral("1=1/1/1:INSS:INSS"));

    // Type 01, subtype 5: the breakdown is 0; type 04, subtype 1 takes the
    // chamber's name (upper case) and its own first breakdown.
    t.BtnIncluir->click();
    // With record 1 saved, the next code offered is 2.
    EXPECT_EQ(t.EdCodigo->text(), QStringLiteral("2"));
    test::digita(t.EdSubTipo, QStringLiteral("5"));
    test::sai(t.EdSubTipo);
    // Type 1 with subtype 5 gets breakdown 0. This matches the rule case whose message reads
    // "precisa ser Zero".
    EXPECT_EQ(t.EdDesdobramento->text(), QStringLiteral("0"));
    // Fechar's caption shows the mode: "&Fechar" while browsing and "Cancela&r" while including.
    t.BtnFechar->click();
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("&Fechar"));
    t.BtnIncluir->click();
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Cancela&r"));
    t.CbTipo->setFocus();
    // Index 3 is type 04.
    t.CbTipo->setCurrentIndex(3);
    test::sai(t.CbTipo);
    EXPECT_EQ(t.EdSubTipo->text(), QStringLiteral("1"));
    test::sai(t.EdSubTipo);
    EXPECT_EQ(t.EdDescrSubTipo->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    EXPECT_EQ(t.EdDesdobramento->text(), QStringLiteral("1"));
    // Saves a picture of the screen in the middle of an inclusion, under the name
    // tipo_extra_inclusao.
    test::salvaCaptura(&t, QStringLiteral("tipo_extra_inclusao"));
}

TEST_F(TiposExtra, ARepeatedTypeIsRefusedWithTheNextFreeBreakdown)
{
    extras();
    // Type 3 is 1/1/2, so breakdowns 1 and 2 of type 1, subtype 1 are taken (by codes 1 and 3),
    // and the next free breakdown is 3.
    executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (3, 1, 1, 2, 'INSS')");
    TFrmCadTipoExtra& t = abre();
    t.BtnIncluir->click();
    // Codes 1 to 3 exist, so the new record is offered code 4.
    EXPECT_EQ(t.EdCodigo->text(), QStringLiteral("4"));
    preenche(t, 1, QStringLiteral("1"), QStringLiteral("2"));
    const QString antes = tipos();
    t.BtnConfirmar->click();
    // The refusal text separates its two sentences with a carriage return. It quotes the first
    // free breakdown, 3. Focus goes back to the breakdown box and no row is written.
    EXPECT_EQ(dlg.textos(),
              QStringList({"Este código de Desdobramento já foi utilizado!\rCódigo indicado para utilização: \"3\""}));
    EXPECT_TRUE(test::temFoco(t.EdDesdobramento));
    EXPECT_EQ(tipos(), antes);

    // Changing a type into another's numbers is refused the same way; its own numbers are not "repeated".
    t.BtnFechar->click();
    // Record 3 is picked by its CODIGO cell. Breakdown 1 would collide with code 1 (1/1/1), so the
    // same refusal and suggestion appear.
    test::clica(t.grade(), test::posicaoDe(t.grade(), QStringLiteral("CODIGO"), QStringLiteral("3")));
    t.BtnAlterar->click();
    test::digita(t.EdDesdobramento, QStringLiteral("1"));
    dlg.mensagens.clear();
    t.BtnConfirmar->click();
    EXPECT_EQ(dlg.textos(),
              QStringList({"Este código de Desdobramento já foi utilizado!\rCódigo indicado para utilização: \"3\""}));
    // Putting back record 3's own breakdown 2 is accepted. The record does not count as a repeat
    // of itself.
    test::digita(t.EdDesdobramento, QStringLiteral("2"));
    test::digita(t.EdCodigoTce, QStringLiteral("0101"));
    dlg.mensagens.clear();
    t.BtnConfirmar->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Salvo com sucesso!"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_TCE FROM TIPO_EXTRA WHERE CODIGO = 3")), QStringLiteral("0101"));
    // After saving, the grid stays on the record that was edited.
    EXPECT_EQ(t.grade().textoAtual(QStringLiteral("CODIGO")), QStringLiteral("3"));
}

TEST_F(TiposExtra, DeletesOnlyAfterYesAndKeepsATypeInUse)
{
    // On an empty table, both Alterar and Excluir answer with an "Informação" box each, and no
    // question is asked.
    TFrmCadTipoExtra& vazio = abre();
    vazio.BtnAlterar->click();
    vazio.BtnExcluir->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Não existem registros para alterar!!!", "Não existem registros para excluir!!!"}));
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Informação"));
    EXPECT_TRUE(dlg.perguntas.empty());
    // The empty screen is deleted and tela is cleared before the next abre, so the second screen
    // starts alone. The messages are cleared so later checks see only new boxes.
    delete tela;
    tela = nullptr;
    dlg.mensagens.clear();

    extras();
    // Type 3 (type 5, "DIVERSOS") is used by no EXTRA record, so it can be deleted.
    executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) VALUES (3, 5, 1, 0, 'DIVERSOS')");
    TFrmCadTipoExtra& t = abre();
    test::clica(t.grade(), test::posicaoDe(t.grade(), QStringLiteral("CODIGO"), QStringLiteral("3")));
    EXPECT_EQ(t.CbTipo->currentText(), QStringLiteral("05 - Diversos"));
    EXPECT_EQ(t.EdDescrSubTipo->text(), QStringLiteral("DIVERSOS"));
    // dlg.respostas is used in order. The first question is answered No, which keeps all three
    // rows, and the second is answered Yes.
    dlg.respostas = {false, true};
    t.BtnExcluir->click();
    EXPECT_EQ(dlg.perguntas, std::vector<QString>({QStringLiteral("Atenção|Deseja realmente Excluir o Registro?")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TIPO_EXTRA")), QStringLiteral("3"));
    t.BtnExcluir->click();
    EXPECT_EQ(dlg.textos(), QStringList({"Registro Excluído com Sucesso!!!"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TIPO_EXTRA WHERE CODIGO = 3")), QStringLiteral("0"));
    // After the delete, the grid is refreshed to the two remaining rows.
    EXPECT_EQ(t.grade().linhas(), 2);

    // A type that records use stays, with the database's reason.
    dlg.mensagens.clear();
    // Type 1 is referenced by EXTRA records 10 and 20. The database refuses the delete under the
    // foreign key FK_EXTRA_TIPO_EXTRA. That text arrives in the box's detail under an "Erro"
    // caption, and the grid keeps both rows.
    test::clica(t.grade(), test::posicaoDe(t.grade(), QStringLiteral("CODIGO"), QStringLiteral("1")));
    dlg.respostas = {true};
    t.BtnExcluir->click();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.text, QStringLiteral("Erro ao Excluir o Regitro!!!"));
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Erro"));
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("FK_EXTRA_TIPO_EXTRA")));
    EXPECT_EQ(t.grade().linhas(), 2);
}

TEST_F(TiposExtra, TheSearchBindsTheTextAndPositionsTheRegistry)
{
    extras();
    // The quotes are doubled inside the SQL literals. The stored descriptions hold a real
    // apostrophe, which the search text must carry without breaking its query.
    executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO) "
            "VALUES (3, 5, 1, 0, 'CAUÇÃO D''ÁGUA')");
    executa("INSERT INTO TIPO_EXTRA (CODIGO, CODTIPO, CODSUBTIPO, CODDESDSUBTIPO, DESCR_SUBTIPO, DESCR_DESDOBRA) "
            "VALUES (4, 1, 1, 2, 'INSS', 'AUTÔNOMOS D''ÁGUA')");
    TFrmCadTipoExtra& t = abre();
    t.BtnLocalizar->click();
    // The search opens as a child of the type screen, so it is found with findChild.
    auto* busca = t.findChild<TFrmLocSubTipo*>();
    ASSERT_NE(busca, nullptr);
    EXPECT_TRUE(busca->isVisible());
    // Empty: every type by type, subtype and breakdown.
    EXPECT_EQ(test::colunaDaGrade(busca->grade(), QStringLiteral("CODIGO")), QStringList({"1", "4", "2", "3"}));
    // The quote is searched for in both descriptions, case aside, by subtype description.
    QTest::keyClicks(busca->EdPesquisa, QStringLiteral("d'Á"));
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(test::colunaDaGrade(busca->grade(), QStringLiteral("CODIGO")), QStringList({"3", "4"}));
    // DESCRICAO shows the subtype description alone when there is no breakdown description, and
    // "subtype - breakdown" otherwise.
    EXPECT_EQ(test::colunaDaGrade(busca->grade(), QStringLiteral("DESCRICAO")),
              QStringList({"CAUÇÃO D'ÁGUA", "INSS - AUTÔNOMOS D'ÁGUA"}));
    // Row 1 is type 4. The QPointer turns null once Confirmar closes and frees the dialog, which
    // espera waits for for up to 3000 ms.
    test::clica(busca->grade(), 1);
    QPointer<TFrmLocSubTipo> aberta(busca);
    busca->BtnConfirmar->click();
    EXPECT_TRUE(test::espera([&] { return aberta.isNull(); }, 3000));
    // Confirming positions the type screen's grid and fields on the chosen record.
    EXPECT_EQ(t.grade().textoAtual(QStringLiteral("CODIGO")), QStringLiteral("4"));
    EXPECT_EQ(t.EdDescrDesdobra->text(), QStringLiteral("AUTÔNOMOS D'ÁGUA"));
}

TEST_F(TiposExtra, TheListLinksTheChosenRecordOfItsEntity)
{
    extras();
    // The entity last chosen, left by another program.
    QFile ini(inst->root + QStringLiteral("ARQ2015/TCEMSPARAM.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[TCEMS]\r\nCOMBOTIPOENT=1\r\n");
    ini.close();
    TFrmExtraConfig& c = abreConfiguracao();
    EXPECT_EQ(c.windowTitle(), QStringLiteral("Configuração do Tipo de Lançamento da Ficha Extra Orçamentária"));
    // Each entity entry is its code padded to four digits, " - ", then its name.
    ASSERT_EQ(c.CbEntidade->count(), 2);
    EXPECT_EQ(c.CbEntidade->itemText(0), QStringLiteral("0001 - PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    EXPECT_EQ(c.CbEntidade->currentText(), QStringLiteral("0002 - CÂMARA MUNICIPAL"));
    // Entity 2 has only record 20.
    EXPECT_EQ(test::colunaDaGrade(c.grade(), QStringLiteral("EXTRA")), QStringList({"20"}));

    // The prefeitura: the record without a type first, the carried-over expense left out.
    c.CbEntidade->setCurrentIndex(0);
    // Record 11, which has no type, comes before record 10. Record 12 is absent.
    EXPECT_EQ(test::colunaDaGrade(c.grade(), QStringLiteral("EXTRA")), QStringList({"11", "10"}));
    EXPECT_EQ(test::colunaDaGrade(c.grade(), QStringLiteral("DESCRICAO_TIPO")), QStringList({"", "INSS - SERVIDORES"}));
    // The label shows "..." until a row is clicked. Row 1 (record 10) then shows that record's
    // DESCRICAO.
    EXPECT_EQ(c.LbDescricao->text(), QStringLiteral("Descr. Ficha Extra: ..."));
    test::clica(c.grade(), 1);
    EXPECT_EQ(c.LbDescricao->text(), QStringLiteral("Descr. Ficha Extra: INSS RETIDO DOS SERVIDORES"));

    // A double click on row 0 (record 11) opens the type screen as a child in link mode. Its label
    // names the record, and the include button and the entry panel are hidden.
    test::duploClique(c.grade(), 0);
    QPointer<TFrmCadTipoExtra> r = c.findChild<TFrmCadTipoExtra*>();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isVisible());
    EXPECT_EQ(r->LbVinculo->text(), QStringLiteral("Vinculando na FICHA: \"11\""));
    EXPECT_EQ(r->LbDica->text(), QStringLiteral("Clique 2 vezes na grade acima para vincular o código escolhido a ficha selecionada."));
    EXPECT_FALSE(r->BtnIncluir->isVisible());
    EXPECT_FALSE(r->PnEntrada->isVisible());
    test::salvaCaptura(r, QStringLiteral("tipo_extra_vinculo"));
    // A double click on type 2 writes the link, raises one success box and closes the link screen,
    // so the QPointer turns null.
    test::duploClique(r->grade(), test::posicaoDe(r->grade(), QStringLiteral("CODIGO"), QStringLiteral("2")));
    EXPECT_EQ(dlg.textos(), QStringList({"Gravação na Ficha Extra \"11\" efetuada com Sucesso!"}));
    EXPECT_TRUE(test::espera([&] { return r.isNull(); }, 3000));
    // Only record 11 changed. Records 10 and 20 keep type 1 and record 12 stays without one.
    EXPECT_EQ(vinculos(), QStringLiteral("10=1 11=2 12=NULL 20=1"));
    // The list shows the new type, on the same record.
    EXPECT_EQ(c.grade().textoAtual(QStringLiteral("EXTRA")), QStringLiteral("11"));
    EXPECT_EQ(c.grade().textoAtual(QStringLiteral("DESCRICAO_TIPO")), QStringLiteral("ISSQN"));
}

TEST_F(TiposExtra, ALinkThatChangesNothingIsNoSuccess)
{
    extras();
    // The entity and record are handed to vincula before the screen loads.
    struct Caso {
        const char* como;
        qint64 empresa, extra;
    } casos[] = {
        {"refused by the database", 1, 10},
        {"record of another entity", 1, 20},
    };
    // The exception and trigger make the database refuse any update of record 10, which covers the
    // first case. In the second case, record 20 belongs to entity 2, so linking it as a record of
    // entity 1 matches no row.
    banco->execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'Vinculo recusado pelo teste'"));
    banco->execute(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR EXTRA BEFORE UPDATE AS BEGIN "
                                  "IF (NEW.EXTRA = 10) THEN EXCEPTION E_RECUSA; END"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        dlg.mensagens.clear();
        // vincula runs before carrega, putting the new screen in link mode. The previous tela is
        // deleted before mostra, so one screen is shown per case.
        auto* t = new TFrmCadTipoExtra(modulo());
        t->vincula(c.empresa, c.extra);
        t->carrega();
        delete tela;
        mostra(t);
        test::duploClique(t->grade(), test::posicaoDe(t->grade(), QStringLiteral("CODIGO"), QStringLiteral("2")));
        ASSERT_EQ(dlg.mensagens.size(), 1u) << dlg.textos().join(QLatin1Char('|')).toStdString();
        // Both cases end in the same single error box, with ExecutaSQLTitulo and
        // ExecutaSQLMensagem. There is no success text, the screen stays open and the links are
        // unchanged.
        EXPECT_EQ(dlg.mensagens[0].m.caption, ExecutaSQLTitulo);
        EXPECT_EQ(dlg.mensagens[0].m.text, ExecutaSQLMensagem);
        EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(vinculos(), QStringLiteral("10=1 11=NULL 12=NULL 20=1"));
    }
    // "Adicionar/Alterar" turns to keeping the types, and back.
    auto* t = static_cast<TFrmCadTipoExtra*>(tela);
    // The button turns the link screen into the maintenance screen. Incluir appears, the tip
    // changes, and Enter on a row starts editing.
    t->BtnAdicionarAlterar->click();
    EXPECT_TRUE(t->BtnIncluir->isVisible());
    EXPECT_EQ(t->LbDica->text(), QStringLiteral("Clique 2 vezes na grade acima para alterar o código escolhido."));
    test::enterNaLinha(t->grade(), 0);
    EXPECT_TRUE(t->cadastro().editando());
}

TEST_F(TiposExtra, ALinkedWithholdingChangesItsTypeInTheOrderFile)
{
    // inserePagamentos fills the payment data that the OPS generator reads.
    test::inserePagamentos(*banco);
    // The list shows the records of an account (those of the carried-over expense apart).
    executa("UPDATE EXTRA SET BALCO = '21881010' || EXTRA");
    // The file is generated before and after the link, so the only difference between the two runs
    // is the record's type.
    const test::SaidaGerador antes = test::geraArquivo(*inst, QStringLiteral("OPS"), 1);
    ASSERT_TRUE(antes.linhas.contains(QStringLiteral("13;7;9999; ;3,00;"))) << antes.linhas.join('\n').toStdString();

    // By keyboard: Enter on a row does what its double click does.
    TFrmExtraConfig& c = abreConfiguracao();
    // Enter on record 4's row opens the type screen just as a double click does, so it is found as
    // the list's child.
    test::enterNaLinha(c.grade(), test::posicaoDe(c.grade(), QStringLiteral("EXTRA"), QStringLiteral("4")));
    auto* r = c.findChild<TFrmCadTipoExtra*>();
    ASSERT_NE(r, nullptr);
    // Enter on the ISSQN row links that type to record 4.
    test::enterNaLinha(r->grade(), test::posicaoDe(r->grade(), QStringLiteral("DESCR_SUBTIPO"), QStringLiteral("ISSQN")));
    EXPECT_EQ(dlg.textos(), QStringList({"Gravação na Ficha Extra \"4\" efetuada com Sucesso!"}));

    const test::SaidaGerador depois = test::geraArquivo(*inst, QStringLiteral("OPS"), 1);
    ASSERT_TRUE(depois.existe) << depois.resultado.mensagem.text.toStdString();
    // After the link, no line carries 9999 in its third field. A single line carries 0004, and its
    // value is 8,00 where the earlier line had 3,00.
    EXPECT_TRUE(depois.linhas.filter(QStringLiteral("13;7;9999;")).isEmpty()) << depois.linhas.join('\n').toStdString();
    EXPECT_EQ(depois.linhas.filter(QStringLiteral("13;7;0004;")), QStringList({"13;7;0004; ;8,00;"}))
        << depois.linhas.join('\n').toStdString();
}

} // namespace
