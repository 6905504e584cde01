// The responsible-persons registry driven as a user: the copy of the
// entities' people on first use, inserting with the checks of "&Ok", the
// entity box, deleting after the question, searching, moving between rows,
// and the monthly ORGAO file reading what was saved.

#include "cadastros.h"

#include "registries/responsaveis.h"
#include "support/gerador.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

using namespace sicom;

namespace {

// Fixture for the responsible-persons form. The database and dialog stubs it uses (banco, executa,
// valor, dlg, inst) are reached as members of test::TelaCadastro, and each test seeds rows before
// calling abre.
class Responsaveis : public test::TelaCadastro {
protected:
    // Builds the form over the test module and runs carrega before it is shown. Rows seeded after
    // abre returns are not seen by the first load, so every test writes its data first.
    TFrmCadResponsavel& abre()
    {
        auto* t = new TFrmCadResponsavel(modulo());
        t->carrega();
        return *mostra(t);
    }

    // Finds the edit box bound to a column by its name. A missing control, or one that is not a
    // QLineEdit, records a failure naming the column and still returns the null pointer.
    QLineEdit* caixa(TFrmCadResponsavel& t, const char* coluna)
    {
        auto* e = qobject_cast<QLineEdit*>(t.controle(QString::fromLatin1(coluna)));
        EXPECT_NE(e, nullptr) << coluna;
        return e;
    }

    // Writes one row straight into RESPONSAVEIS. valores is a parenthesised tuple in the order
    // CODIGO, EMPRESA, NOME, CPF, TIPO_RELAT, spliced in as text, so a quote inside a name must be
    // doubled, as in 'JOSÉ D''ÁVILA'.
    void responsavel(const char* valores)
    {
        banco->execute(QStringLiteral("INSERT INTO RESPONSAVEIS (CODIGO, EMPRESA, NOME, CPF, TIPO_RELAT) VALUES ") +
                       QString::fromUtf8(valores));
    }

    // Fills a new row: entity, name, CPF and kind, leaving each box as a user does.
    void preenche(TFrmCadResponsavel& t, const QString& empresa, const QString& nome, const QString& cpf, const QString& tipo)
    {
        test::digita(t.EdEmpresa, empresa);
        // Leaving the entity box is what looks the code up: it shows the entity's name, or opens
        // the entity search when the code is unknown.
        test::sai(t.EdEmpresa);
        test::digita(t.EdNome, nome);
        test::digita(t.EdCpf, cpf);
        // Leaving the CPF box is what punctuates it, so "52998224725" becomes "529.982.247-25"
        // before Ok reads it.
        test::sai(t.EdCpf);
        // findText gives -1 for an empty or unknown kind, and index -1 clears the combo. That is
        // how the case with no kind chosen is reached.
        t.CbTipoRelat->setCurrentIndex(t.CbTipoRelat->findText(tipo));
    }
};

TEST_F(Responsaveis, FirstUseCopiesThePersonGroupsOfEveryEntity)
{
    // Entity 1: the accountant and the manager (the authority, treasurer and
    // others are not named); entity 2: only a treasurer.
    executa("UPDATE TABEMPRESA SET NOME_CONT = 'MARIA CONTADORA', CPF_CONT = '111.444.777-35', RG_CONT = 'MG-1.234', "
            "RG_EMISSOR_CONT = 'SSP/MG', END_CONT = 'RUA DAS FLORES, 1234', BAIRRO_CONT = 'CENTRO', "
            "CEP_CONT = '38540-000', FONE_CONT = '(34) 99876-5432', EMAIL_CONT = 'maria@x.com', CRC_CONT = 'MG-0123', "
            "CRC_CONT_UF = 'MG', CARGO_CONTADOR = 'CONTADORA', FILIACAO_CONT = 'ANA E JOSÉ', "
            "INIMANDATO_CONTADOR = '2015-01-01', FIMMANDATO_CONTADOR = '2015-12-31', "
            "NOME_GESTOR = 'JOÃO PREFEITO', CPF_GESTOR = '529.982.247-25', END_GESTOR = 'PRAÇA DA MATRIZ, 10', "
            "CIDADE_GESTOR = 'SÃO JOÃO', UF_GESTOR = 'MG', FONE_GESTOR = '3436711000', CARGO_GESTOR = 'PREFEITO', "
            "NOME_AUTORID = '   ' WHERE EMPRESA = 1");
    // Entity 2 has only treasurer fields, so it adds exactly one row. Its code is 3, not 1, so the
    // copy numbers rows across all entities rather than per entity.
    executa("INSERT INTO TABEMPRESA (EMPRESA, NOME, NOME_TESOU, FONE_TESOU, CARGO_TESOU) "
            "VALUES (2, 'CÂMARA', 'TITO TESOUREIRO', '34 3671-2000', 'DIRETOR FINANCEIRO')");
    TFrmCadResponsavel& t = abre();
    // A copy that succeeds must show no message at all.
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();

    // Selecting fixed columns in code order makes the comparison independent of the table's other
    // fields.
    db::ResultSet rs = banco->query(QStringLiteral(
        "SELECT EMPRESA, CODIGO, TIPO_RELAT, NOME, CARGO, CPF, ENDERECO, NUMERO, MUNICIPIO, ESTADO, CEP, DDDFONE, FONE, "
        "CRC, UF_CRC, FILIACAO, DATA_INICIO, ORGAO_EXP, ATIVO FROM RESPONSAVEIS ORDER BY CODIGO"));
    QStringList linhas;
    while (rs.next()) {
        QStringList l;
        for (int i = 0; i < rs.columnCount(); ++i)
            l << rs[i].toText().trimmed();
        linhas << l.join(QLatin1Char('|'));
    }
    // Codes from 1, the accountant before the manager; the telephone gives the
    // DDD and the next eight digits, the address its last four digits; the
    // CEP keeps its digits.
    const QStringList esperadas = {
        QStringList({"1", "1", "CONTADOR", "MARIA CONTADORA", "CONTADORA", "111.444.777-35", "RUA DAS FLORES, 1234", "1234", "",
                     "", "38540000", "34", "99876543", "MG-0123", "MG", "ANA E JOSÉ", "01/01/2015", "SSP/MG", ""})
            .join(QLatin1Char('|')),
        QStringList({"1", "2", "GESTOR", "JOÃO PREFEITO", "PREFEITO", "529.982.247-25", "PRAÇA DA MATRIZ, 10", "10", "SÃO JOÃO",
                     "MG", "", "34", "36711000", "", "", "", "", "", ""})
            .join(QLatin1Char('|')),
        QStringList({"2", "3", "TESOUREIRO", "TITO TESOUREIRO", "DIRETOR FINANCEIRO", "", "", "", "", "", "", "34", "36712000",
                     "", "", "", "", "", ""})
            .join(QLatin1Char('|')),
    };
    // Comparing the whole table as one string makes a failure print every row side by side.
    EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(), esperadas.join(QLatin1Char('\n')).toStdString());
    t.PageControl->setCurrentIndex(TFrmCadResponsavel::PaginaLista);
    // The count label reflects the three copied rows once the list page is shown.
    EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("LbContagem"))->text(), QStringLiteral(".: 3 Registros encontrados."));
}

TEST_F(Responsaveis, AFailedCopyLeavesTheTableEmpty)
{
    executa("UPDATE TABEMPRESA SET NOME_CONT = 'MARIA CONTADORA', NOME_GESTOR = 'JOÃO PREFEITO' WHERE EMPRESA = 1");
    banco->execute(QStringLiteral("CREATE EXCEPTION E_RECUSA 'Gestor recusado pelo teste'"));
    // The accountant is copied first; the manager, second, is refused.
    banco->execute(QStringLiteral("CREATE TRIGGER TR_RECUSA FOR RESPONSAVEIS BEFORE INSERT AS BEGIN "
                                  "IF (NEW.TIPO_RELAT = 'GESTOR') THEN EXCEPTION E_RECUSA; END"));
    TFrmCadResponsavel& t = abre();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
    EXPECT_TRUE(dlg.mensagens[0].detalhe.contains(QStringLiteral("Gestor recusado pelo teste")));
    // A count of zero means the accountant inserted before the refusal was undone as well. The
    // copy either writes every person or none.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS")), QStringLiteral("0"));
    // The list is left empty too, matching the table.
    EXPECT_EQ(t.linhasDaLista(), 0);
}

TEST_F(Responsaveis, InsertsAfterTheChecksOfOkInOrder)
{
    executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CÂMARA MUNICIPAL')");
    TFrmCadResponsavel& t = abre();
    // Before "&Inserir", the edit boxes and "&Ok" are disabled.
    EXPECT_FALSE(t.EdNome->isEnabled());
    EXPECT_FALSE(t.BtnOk->isEnabled());
    t.BtnInserir->click();
    // The first code of an empty table is 1.
    EXPECT_EQ(t.EdCodigo->text(), QStringLiteral("1"));
    // The code is assigned by the form and cannot be typed over.
    EXPECT_FALSE(t.EdCodigo->isEnabled());
    EXPECT_TRUE(test::temFoco(t.EdEmpresa));
    EXPECT_TRUE(t.BtnOk->isEnabled());
    EXPECT_FALSE(t.BtnInserir->isEnabled());
    EXPECT_EQ(t.EdNome->maxLength(), 60);
    EXPECT_EQ(caixa(t, "NUMERO")->maxLength(), 4);

    // Each case gives the entity, CPF and kind to type, the one message expected, and the control
    // that must take focus. The name is always PEDRO, so it never causes a message.
    struct Caso {
        const char* empresa;
        const char* cpf;
        const char* tipo;
        const char* mensagem;
        QWidget* foco;
    } casos[] = {
        {"", "123", "", "Código da Empresa do Responsável precisa ser Informado!", t.EdEmpresa},
        {"2", "111.111.111-11", "", "CPF do Responsável Inválido!", t.EdCpf},
        {"2", "529 982 247 24", "GESTOR", "CPF do Responsável Inválido!", t.EdCpf},
        {"2", "", "", "Tipo de Cargo necessário informar!", t.CbTipoRelat},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        dlg.mensagens.clear();
        preenche(t, QString::fromLatin1(c.empresa), QStringLiteral("PEDRO"), QString::fromLatin1(c.cpf), QString::fromUtf8(c.tipo));
        t.BtnOk->click();
        ASSERT_EQ(dlg.mensagens.size(), 1u) << dlg.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dlg.mensagens[0].m.text, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(test::temFoco(c.foco));
        // No failed check may write a row.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS")), QStringLiteral("0"));
    }

    // "CRC/OAB" only for the accountant; the CPF is punctuated on leaving;
    // the entity's name shows beside its code.
    dlg.mensagens.clear();
    // Choosing GESTOR first shows that "CRC/OAB" stays disabled for other kinds before switching.
    preenche(t, QStringLiteral("2"), QStringLiteral("PEDRO CONTADOR"), QStringLiteral("52998224725"), QStringLiteral("GESTOR"));
    EXPECT_FALSE(t.EdCrc->isEnabled());
    t.CbTipoRelat->setCurrentIndex(t.CbTipoRelat->findText(QStringLiteral("CONTADOR")));
    EXPECT_TRUE(t.EdCrc->isEnabled());
    EXPECT_TRUE(t.CbUfCrc->isEnabled());
    EXPECT_EQ(t.EdCpf->text(), QStringLiteral("529.982.247-25"));
    EXPECT_EQ(t.LbNomeEmpresa->text(), QStringLiteral("CÂMARA MUNICIPAL"));
    test::digita(t.EdCrc, QStringLiteral("MG-0099"));
    t.CbUfCrc->setCurrentIndex(t.CbUfCrc->findText(QStringLiteral("MG")));
    // The start date is typed as bare digits. The value saved below shows the box reads them as
    // day, month and year.
    test::digita(caixa(t, "DATA_INICIO"), QStringLiteral("01022015"));
    t.BtnOk->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    // COALESCE shows that the RG box, left untouched, is saved as NULL rather than an empty
    // string.
    EXPECT_EQ(valor(QStringLiteral("SELECT EMPRESA || '|' || CODIGO || '|' || NOME || '|' || CPF || '|' || TIPO_RELAT || '|' || "
                                   "CRC || '|' || UF_CRC || '|' || DATA_INICIO || '|' || COALESCE(RG, 'NULL') FROM RESPONSAVEIS")),
              QStringLiteral("2|1|PEDRO CONTADOR|529.982.247-25|CONTADOR|MG-0099|MG|2015-02-01|NULL"));
    // After a save the form is back in browse mode: "&Ok" and the boxes are disabled, but the
    // saved values stay on screen.
    EXPECT_FALSE(t.BtnOk->isEnabled());
    EXPECT_FALSE(t.EdNome->isEnabled());
    EXPECT_FALSE(t.EdCrc->isEnabled());
    EXPECT_EQ(t.EdNome->text(), QStringLiteral("PEDRO CONTADOR"));
    EXPECT_EQ(t.EdCrc->text(), QStringLiteral("MG-0099"));

    // A second person of the same kind, a blank CPF; the next code follows.
    t.BtnInserir->click();
    EXPECT_EQ(t.EdCodigo->text(), QStringLiteral("2"));
    preenche(t, QStringLiteral("2"), QStringLiteral("PAULA CONTADORA"), QString(), QStringLiteral("CONTADOR"));
    t.BtnOk->click();
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
    // Two accountants of one entity are accepted, so nothing limits a kind to one person per
    // entity.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS WHERE TIPO_RELAT = 'CONTADOR' AND EMPRESA = 2")),
              QStringLiteral("2"));
    // Stores a screen capture of the form under the name "responsaveis".
    test::salvaCaptura(&t, QStringLiteral("responsaveis"));
}

TEST_F(Responsaveis, AnUnknownEntityOpensTheEntitySearch)
{
    TFrmCadResponsavel& t = abre();
    t.BtnInserir->click();
    // The stubbed entity search will answer with entity 1 when it is opened.
    dlg.entidadeEscolhida = EntidadeEscolhida{QStringLiteral("1"), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO")};
    test::digita(t.EdEmpresa, QStringLiteral("77"));
    test::sai(t.EdEmpresa);
    // Code 77 matches no entity, so leaving the box opens the search once, and its choice replaces
    // both the code and the name.
    EXPECT_EQ(dlg.pesquisasEntidade, 1);
    EXPECT_EQ(t.EdEmpresa->text(), QStringLiteral("1"));
    EXPECT_EQ(t.LbNomeEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    // Letters do not get into the box.
    test::digita(t.EdEmpresa, QStringLiteral("1x"));
    EXPECT_EQ(t.EdEmpresa->text(), QStringLiteral("1"));
    // Leaving again with a known code does not reopen the search; the count stays at 1.
    test::sai(t.EdEmpresa);
    EXPECT_EQ(dlg.pesquisasEntidade, 1);
}

TEST_F(Responsaveis, DeletesOnlyAfterTheQuestion)
{
    responsavel("(1, 1, 'ANA', '529.982.247-25', 'GESTOR')");
    responsavel("(2, 1, 'RUI', NULL, 'ORDENADOR')");
    TFrmCadResponsavel& t = abre();
    struct Caso {
        bool resposta;
        const char* restantes;
    } casos[] = {{false, "2"}, {true, "1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        dlg.perguntas.clear();
        dlg.mensagens.clear();
        // One queued answer per pass. "No" first keeps both rows, then "Yes" deletes.
        dlg.respostas = {c.resposta};
        t.PageControl->setCurrentIndex(TFrmCadResponsavel::PaginaLista);
        // Selecting grid row 0 picks ANA, the first row of the list.
        t.GridLista->setCurrentIndex(t.GridLista->model()->index(0, 0));
        t.BtnExcluir->click();
        EXPECT_EQ(dlg.perguntas, std::vector<QString>({QStringLiteral("Atenção|Deseja realmente Excluir o Registro?")}));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM RESPONSAVEIS")), QString::fromLatin1(c.restantes));
        // The success message appears only when a row was really deleted.
        EXPECT_EQ(dlg.textos(), c.resposta ? QStringList({"Responsável excluido com Sucesso!"}) : QStringList());
    }
    // RUI is the one left, so the deletion took the selected row and not another.
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM RESPONSAVEIS")), QStringLiteral("RUI"));
    EXPECT_EQ(t.linhasDaLista(), 1);
    // After a delete the edit boxes are cleared rather than showing a neighbouring row.
    EXPECT_TRUE(t.EdNome->text().isEmpty());
}

TEST_F(Responsaveis, ASaveThatWritesNoRowIsAnError)
{
    responsavel("(1, 1, 'ANA', NULL, 'GESTOR')");
    TFrmCadResponsavel& t = abre();
    // Calling the handler directly loads the first row into the boxes, which "&Alterar" then
    // edits.
    t.BtnPrimeiroClick();
    t.BtnAlterar->click();
    EXPECT_TRUE(test::temFoco(t.EdNome));
    test::digita(t.EdNome, QStringLiteral("ANA MARIA"));
    executa("DELETE FROM RESPONSAVEIS");   // someone else removed the row meanwhile
    // The update matches no row. The form treats this as an error, not as a successful save.
    t.BtnOk->click();
    ASSERT_EQ(dlg.mensagens.size(), 1u);
    EXPECT_EQ(dlg.mensagens[0].m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(dlg.mensagens[0].m.icon, UserMessage::Icon::Error);
    EXPECT_TRUE(dlg.mensagens[0].m.text.startsWith(QStringLiteral("ERRO ao Salvar o Registro: "))) << dlg.mensagens[0].m.text.toStdString();
    // The form stays in edit mode with the typed name kept, so the user can retry or cancel.
    EXPECT_TRUE(t.BtnOk->isEnabled());
    EXPECT_EQ(t.EdNome->text(), QStringLiteral("ANA MARIA"));
    // "&Cancelar" gives the row back as it was read.
    t.BtnCancel->click();
    EXPECT_FALSE(t.BtnOk->isEnabled());
    EXPECT_EQ(t.EdNome->text(), QStringLiteral("ANA"));
    // Cancelling restores the name as read but leaves the entity name label empty.
    EXPECT_TRUE(t.LbNomeEmpresa->text().isEmpty());
}

TEST_F(Responsaveis, SearchesByCodeAndByNameAndMovesBetweenRows)
{
    responsavel("(1, 1, 'JOSÉ D''ÁVILA', NULL, 'GESTOR')");
    responsavel("(2, 1, 'MARIA SILVA', NULL, 'CONTADOR')");
    responsavel("(3, 1, 'PEDRO SILVA', NULL, 'ORDENADOR')");
    TFrmCadResponsavel& t = abre();
    t.PageControl->setCurrentIndex(TFrmCadResponsavel::PaginaLista);
    struct Caso {
        bool porCodigo;
        const char* texto;
        const char* nomes;      // the list after the search
        const char* mensagem;   // nullptr: none
    } casos[] = {
        {true, "2", "MARIA SILVA", nullptr},
        {true, "2a", "MARIA SILVA", "A Pesquisa por Código aceita somente números!"},
        {false, "D'ÁV", "JOSÉ D'ÁVILA", nullptr},
        {false, "SILVA", "MARIA SILVA|PEDRO SILVA", nullptr},
        {false, "", "JOSÉ D'ÁVILA|MARIA SILVA|PEDRO SILVA", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dlg.mensagens.clear();
        (c.porCodigo ? t.RbCodigo : t.RbDescricao)->setChecked(true);
        t.EdPesquisa->setText(QString::fromUtf8(c.texto));
        t.BtnPesquisar->click();
        QStringList nomes;
        for (int i = 0; i < t.linhasDaLista(); ++i)
            nomes << t.textoDaLista(i, QStringLiteral("NOME"));
        EXPECT_EQ(nomes.join(QLatin1Char('|')), QString::fromUtf8(c.nomes));
        EXPECT_EQ(dlg.textos(), c.mensagem ? QStringList({QString::fromUtf8(c.mensagem)}) : QStringList());
    }

    // "<<", ">", ">>" and "<" move over the list; a double click opens a row.
    const std::pair<QPushButton*, const char*> passos[] = {
        {t.BtnPrimeiro, "JOSÉ D'ÁVILA"}, {t.BtnProximo, "MARIA SILVA"}, {t.BtnUltimo, "PEDRO SILVA"},
        {t.BtnProximo, "PEDRO SILVA"},   {t.BtnAnterior, "MARIA SILVA"}};
    // The second ">" is pressed on the last row and stays on PEDRO SILVA instead of wrapping
    // around.
    for (const auto& [botao, nome] : passos) {
        botao->click();
        EXPECT_EQ(t.EdNome->text(), QString::fromUtf8(nome)) << botao->text().toStdString();
        // The entity name is refreshed for each row moved to.
        EXPECT_EQ(t.LbNomeEmpresa->text(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO"));
    }
    // A click on a title sorts the list.
    t.GridLista->horizontalHeader()->sectionClicked(3);
    // Clicking the same title twice reverses the order, which puts PEDRO SILVA first.
    t.GridLista->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(t.textoDaLista(0, QStringLiteral("NOME")), QStringLiteral("PEDRO SILVA"));
}

TEST_F(Responsaveis, TheMonthlyOrganFileCarriesTheManagerSavedHere)
{
    TFrmCadResponsavel& t = abre();
    t.BtnInserir->click();
    preenche(t, QStringLiteral("1"), QStringLiteral("JOÃO PREFEITO"), QStringLiteral("52998224725"), QStringLiteral("GESTOR"));
    // The RG is typed with its letters and punctuation, to compare with what the file carries.
    test::digita(caixa(t, "RG"), QStringLiteral("MG-12.345.678"));
    test::digita(caixa(t, "ORGAO_EXP"), QStringLiteral("SSP/MG"));
    test::digita(caixa(t, "EMAIL"), QStringLiteral("joao@x.com"));
    // Saving through the form is what the generator must read; nothing is written directly to the
    // table here.
    t.BtnOk->click();
    ASSERT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();

    const test::SaidaGerador s = test::geraArquivo(*inst, QStringLiteral("ORGAO"), 2);
    ASSERT_TRUE(s.existe) << s.resultado.mensagem.text.toStdString();
    // Row 1 is the one checked, so the file must have at least one row before the manager's row.
    ASSERT_GE(s.linhas.size(), 2);
    // The RG appears with only its digits and the CPF without punctuation, while the issuer and
    // e-mail are carried as typed.
    EXPECT_EQ(s.linhas[1].toStdString(), "11;01;12345678;SSP/MG;52998224725; ; ; ;01022015;28022015;joao@x.com;");
}

} // namespace
