// The generation screen driven as a user would: opening, the kind and its
// checklist, the checks of a run in order, the entity box, runs with their
// file list and log, cancelling, a database error, and a real monthly run on
// the demonstration installation.

#include "app/gera_txt.h"
#include "app/grupo_opcoes.h"
#include "app/modelo_log.h"
#include "app/principal.h"
#include "app/relatorio_preview.h"
#include "app/report/configuracao_app.h"
#include "data/basedados.h"
#include "demo/demo.h"
#include "engine/kinds.h"
#include "engine/registro.h"
#include "engine/municipios.h"
#include "engine/parametros.h"
#include "support/gui/gui.h"
#include "support/support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QPrintPreviewWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <atomic>

using namespace sicom;
using test::espera;

namespace {

// The name the test installation resolves entity 1 to, in the entity box and in the printed
// report.
const QString kNomeCliente = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO");

// Item i of the monthly kind's checklist, counted from 0; item 23 is the "4.24" entry. Test
// generators are registered under this text.
QString itemMensal(int i)
{
    return tipoGeracao(AcompanhamentoMensal)->itens.at(i);
}

// The checklist in its order (down the first column, then the second).
std::vector<std::pair<QString, bool>> checklist(const TFRM_GERA_TXT& t)
{
    // Column 0 is read top to bottom, then column 1. A cell with no item is skipped; for example,
    // the 41 monthly items fill 21 rows in column 0 and 20 in column 1.
    std::vector<std::pair<QString, bool>> r;
    QTableWidget* l = t.ListaArquivosMarcados;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < l->rowCount(); ++i)
            if (QTableWidgetItem* it = l->item(i, c))
                r.emplace_back(it->text(), it->checkState() == Qt::Checked);
    return r;
}

QStringList itensCombo(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Text of column `c` for every top-level row, in the list's order.
QStringList coluna(const QTreeWidget* l, int c)
{
    QStringList r;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        r << l->topLevelItem(i)->text(c);
    return r;
}

// Each test gets a fresh temporary installation and data module. The registry of test generators
// is cleared at both ends, so one test's generators never reach another.
class TelaGeracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst = std::make_unique<test::Instalacao>(tmp.path());
        dm = std::make_unique<TDM>(inst->ctx);
        test::geradoresDeTeste().clear();
    }
    void TearDown() override
    {
        // `tela` is a QPointer, null once the screen has deleted itself, for example after Esc or
        // Fechar. A running generation is cancelled, and the test waits for it to end before
        // deleting the screen.
        if (tela) {
            tela->execucao().cancela();
            espera([&] { return !tela || !tela->executando(); });
            delete tela.data();
        }
        test::geradoresDeTeste().clear();
    }

    TFRM_GERA_TXT& abre(bool geradoresDoTeste = true)
    {
        // The maker name given here is what the printed log later shows as its maker.
        tela = new TFRM_GERA_TXT(*dm, QStringLiteral("Fabricante de Teste"));
        // With `defineGeradores`, the screen looks generators up in the test registry, so a run
        // writes only what the test defined.
        if (geradoresDoTeste)
            tela->defineGeradores(&test::buscaGeradorDeTeste);
        tela->resize(1150, 650);
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
        // Lets the look-up of the remembered entity, queued on opening, run before the test reads
        // the screen.
        QCoreApplication::processEvents();   // the look-up of the remembered entity
        return *tela;
    }

    QString pastaSaida()
    {
        // The folder is returned without a trailing separator. The folder picker adds one, which
        // is what the checks of the box compare against.
        const QString p = inst->root + QStringLiteral("saida");
        QDir().mkpath(p);
        return p;
    }

    void preencheValidos()
    {
        tela->ListaTipo->setCurrentRow(AcompanhamentoMensal);
        // With index 0 the municipality is 1338; the archive names checked later start with
        // "AM_01338".
        tela->ComboMunicipio->setCurrentIndex(0);   // 1338 - ABADIA DOS DOURADOS
        tela->EdEntidade->setText(QStringLiteral("1"));
        tela->ComboMes->setCurrentIndex(0);
        tela->EdPasta->setText(pastaSaida());
    }

    // Presses "&Iniciar Geração" and waits for the run to end.
    void gera()
    {
        // Waits up to 120 s for the run to end, then processes events so the updates it posted
        // reach the screen.
        QTest::mouseClick(tela->BtnIniciar, Qt::LeftButton);
        ASSERT_TRUE(espera([&] { return !tela->executando(); }, 120000));
        QCoreApplication::processEvents();
    }

    // Four files: one right, one with two errors, one with a warning, one
    // without data. The stand-ins write through a layout, as the generators
    // do, so that the check of the packed archive reads their lines.
    void defineGeradoresComLog()
    {
        // A record layout named "10" with two fields, written by GravaRegistro like a real
        // generator's, so the archive check finds real lines.
        static const LayoutRegistro kLinha{"10", {{"tipoRegistro", "TF", 2}, {"texto", "ST", 100}}};
        auto& g = test::geradoresDeTeste();
        const QString entidades = QStringLiteral("select EMPRESA, NOME from TABEMPRESA");
        // All three generators below loop over the rows of TABEMPRESA. The checks later see one
        // line per file and three log entries, so the installation yields one row here.
        g[QStringLiteral("AcompMens_IDE")] = {itemMensal(0), [entidades](MotorGeracao& e) {
                                                  for (Consulta& c = e.AbreConsulta(entidades); !c.Eof(); e.ProximoRegistro())
                                                      e.GravaRegistro(kLinha, {QStringLiteral("10"), c.texto("NOME")});
                                              }};
        g[QStringLiteral("AcompMens_PESSOA")] = {itemMensal(1), [entidades](MotorGeracao& e) {
                                                     for (Consulta& c = e.AbreConsulta(entidades); !c.Eof(); e.ProximoRegistro()) {
                                                         // The long resolution, 300 'x' plus " FIM", lets the
                                                         // log tab prove it shows the whole text.
                                                         e.RegistraErro(QStringLiteral("CPF"), QStringLiteral("CPF INVÁLIDO."),
                                                                        QStringLiteral("CORRIGIR O CADASTRO DE PESSOAS. ") +
                                                                            QString(300, QLatin1Char('x')) + QStringLiteral(" FIM"));
                                                         e.RegistraErro(QStringLiteral("NOME"), QStringLiteral("NÃO INFORMADO."),
                                                                        QStringLiteral("INFORMAR O NOME."));
                                                         e.GravaRegistro(kLinha, {QStringLiteral("10"), QString()});
                                                     }
                                                 }};
        g[QStringLiteral("AcompMens_ORGAO")] = {itemMensal(2), [entidades](MotorGeracao& e) {
                                                    for (Consulta& c = e.AbreConsulta(entidades); !c.Eof(); e.ProximoRegistro()) {
                                                        // Called before RegistraErro so that the next entry
                                                        // is logged as a warning. The file then shows "COM
                                                        // ADVERTÊNCIA!" instead of an error count.
                                                        e.RegistrarComoAdvertencia();
                                                        e.RegistraErro(QStringLiteral("ÓRGÃO"), QStringLiteral("SEM CÓDIGO."),
                                                                       QStringLiteral("VERIFICAR."));
                                                        e.GravaRegistro(kLinha, {QStringLiteral("10"), QStringLiteral("02")});
                                                    }
                                                }};
        g[QStringLiteral("AcompMens_EMP")] = {itemMensal(23), [](MotorGeracao& e) {
                                                  // A query with no rows, followed by GravaRegistro99
                                                  // alone: the row for "no data".
                                                  e.AbreConsulta(QStringLiteral("select EMPRESA from TABEMPRESA where EMPRESA < 0"));
                                                  e.GravaRegistro99();
                                              }};
    }

    // Declared before `inst`, so the folder exists before the installation built in it and is
    // removed after it, because members are destroyed in reverse order.
    test::TempDir tmp;
    std::unique_ptr<test::Instalacao> inst;
    std::unique_ptr<TDM> dm;
    // Stands in for the dialogs. It records messages, prints and look-ups, and answers pickers
    // with the `...Escolhida` fields.
    test::DialogosDeTeste dlg;
    QPointer<TFRM_GERA_TXT> tela;
};

TEST_F(TelaGeracao, OpensWithItsCaptionsListsAndDefaults)
{
    TFRM_GERA_TXT& t = abre();
    EXPECT_EQ(t.windowTitle(), QStringLiteral("GERADOR DE ARQUIVO"));
    EXPECT_EQ(t.LbTitulo->text(), QStringLiteral("Gerador de Arquivos SICOM Versão Layout 4.1"));

    QStringList grupos;
    for (const QGroupBox* g : t.findChildren<QGroupBox*>())
        grupos << g->title();
    // Group titles are compared with their padding spaces, in the order the screen creates the
    // groups.
    EXPECT_EQ(grupos, QStringList({"  Tipo de Geração  ", "  Selecione o Cod. do TCE do Município  ", "  Entidade Contábil  ",
                                   "  Selecione a Referência  ", "  Relatórios da LRF  ", "  Salvar Arquivos em  ",
                                   "  Remessas anteriores em  "}));

    QStringList tipos;
    for (int i = 0; i < t.ListaTipo->count(); ++i)
        tipos << t.ListaTipo->texto(i);
    EXPECT_EQ(tipos, QStringList({"INSTRUMENTOS DE PLANEJAMENTO", "INCLUSÃO DE PROGRAMAS", "ACOMPANHAMENTO MENSAL", "BALANCETE CONTÁBIL"}));
    // Without TCEMGPARAM.ini: the monthly kind, nothing else chosen.
    EXPECT_EQ(t.ListaTipo->currentRow(), int(AcompanhamentoMensal));
    EXPECT_EQ(itensCombo(t.ComboMunicipio),
              QStringList({"1338 - ABADIA DOS DOURADOS", "1339 - ABAETÉ", "814 - BOA ESPERANÇA", "3563 - WENCESLAU BRAZ"}));
    EXPECT_EQ(t.ComboMunicipio->currentText(), QString());
    // Twelve months plus a bare "13", which only the trial balance accepts.
    EXPECT_EQ(t.ComboMes->count(), 13);
    EXPECT_EQ(t.ComboMes->itemText(0), QStringLiteral("01 - JANEIRO"));
    EXPECT_EQ(t.ComboMes->itemText(11), QStringLiteral("12 - DEZEMBRO"));
    EXPECT_EQ(t.ComboMes->itemText(12), QStringLiteral("13"));
    EXPECT_EQ(t.ComboMes->currentIndex(), -1);
    EXPECT_EQ(itensCombo(t.ComboLRF), QStringList({"1 - SEMESTRAL", "2 - NÃO SEMESTRAL"}));
    EXPECT_EQ(t.ComboLRF->toolTip(), QStringLiteral("Obrigatório para municípios com população inferior a 50.000 habitantes\r\r"
                                                    "Obs.: Informação utilizada na geração de Instrumentos de Planejamento."));
    EXPECT_EQ(t.ComboLRF->currentIndex(), -1);
    EXPECT_TRUE(t.EdEntidade->text().isEmpty());
    EXPECT_TRUE(t.EdPasta->text().isEmpty());
    EXPECT_FALSE(t.LbSemMunicipios->isVisible());

    EXPECT_EQ(t.ChLicitacao->text(), QStringLiteral("Não Exportar Nº de Licitação nos Empenhos"));
    EXPECT_FALSE(t.ChLicitacao->isChecked());
    EXPECT_EQ(t.ChZipar->text(), QStringLiteral("Zipar Arquivos Gerados?"));
    EXPECT_TRUE(t.ChZipar->isChecked());
    EXPECT_EQ(t.chAmbiente->text(), QStringLiteral("Ambiente Teste"));
    EXPECT_FALSE(t.chAmbiente->isChecked());
    EXPECT_FALSE(t.LbAmbiente->isVisible());
    // Ticking the test environment shows the label and sets `ambienteTeste` in the run parameters.
    // Unticking hides the label again.
    t.chAmbiente->click();
    EXPECT_TRUE(t.LbAmbiente->isVisible());
    EXPECT_EQ(t.LbAmbiente->text(), QStringLiteral("AMBIENTE TESTE"));
    EXPECT_TRUE(t.parametros().ambienteTeste);
    t.chAmbiente->click();
    EXPECT_FALSE(t.LbAmbiente->isVisible());
    EXPECT_FALSE(t.PnOculto->isVisible());

    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaPrincipal));
    EXPECT_EQ(t.PageControl->tabText(TFRM_GERA_TXT::PaginaArquivos), QStringLiteral("&Escolha os Arquivos"));
    EXPECT_EQ(t.PageControl->tabText(TFRM_GERA_TXT::PaginaLog), QStringLiteral("&Log de Erros"));
    // The log tab stays hidden until a run has happened.
    EXPECT_FALSE(t.PageControl->isTabVisible(TFRM_GERA_TXT::PaginaLog));
    EXPECT_EQ(t.ChMarcarTodos->text(), QStringLiteral("Marcar/Desmarcar Todos."));
    EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("LbEscolhaArquivos"))->text(),
              QStringLiteral("Escolha os Arquivos a serem gerados. (Opcional)"));
    EXPECT_EQ(t.findChild<QLabel*>(QStringLiteral("LbNota"))->text(),
              QStringLiteral("  Mesmo marcando todos os Arquivos o sistema só irá gerar os que forem referentes ao Tipo escolhido."));

    EXPECT_EQ(t.BtnIniciar->text(), QStringLiteral("&Iniciar Geração"));
    EXPECT_TRUE(t.BtnIniciar->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Fechar"));
    QStringList legenda;
    for (int i = 0; i < 5; ++i)
        legenda << t.findChild<QLabel*>(QStringLiteral("LbLegenda%1").arg(i))->text();
    EXPECT_EQ(legenda, QStringList({"Dados incorretos", "Com Sucesso", "Sendo Preenchido", "Nenhuma Informação", "Com Advertência"}));
    QStringList titulos;
    for (int c = 0; c < t.ListaArquivos->columnCount(); ++c)
        titulos << t.ListaArquivos->headerItem()->text(c);
    EXPECT_EQ(titulos, QStringList({"Arquivo", "Tipo de Arquivo", "Linhas", "Data", "Tamanho", "Status"}));
    // Opening with defaults must show no message at all.
    EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(TelaGeracao, RememberedChoicesComeBackAndTheEntityIsLookedUp)
{
    ParametrosTCEMG p;
    // `Municipio` and `Mes` are stored as list indexes: municipality 1 is "1339 - ABAETÉ" and
    // month 2 is index 2.
    p.Municipio = 1;
    p.Caminho = QStringLiteral("/algum/lugar/");
    p.Entidade = QStringLiteral("1");
    p.Mes = 2;
    p.TipoDoc = InstrumentosPlanejamento;
    p.TipoLRF = 1;
    p.ChLicitacao = true;
    p.Anteriores = QStringLiteral("/remessas/enviadas/");
    // Saved before opening, since the screen reads these choices only when it is built.
    p.save(ParametrosTCEMG::caminho(inst->ctx));

    TFRM_GERA_TXT& t = abre();
    EXPECT_EQ(t.ComboMunicipio->currentText(), QStringLiteral("1339 - ABAETÉ"));
    EXPECT_EQ(t.EdPasta->text(), QStringLiteral("/algum/lugar/"));
    EXPECT_EQ(t.EdEntidade->text(), QStringLiteral("1"));
    EXPECT_EQ(t.LbNomeEntidade->text(), kNomeCliente);
    EXPECT_EQ(t.EdtOrgao->text(), QStringLiteral("02"));
    EXPECT_EQ(t.EdtUnidade->text(), QStringLiteral("01"));
    EXPECT_EQ(t.ComboMes->currentIndex(), 2);
    EXPECT_EQ(t.ListaTipo->currentRow(), int(InstrumentosPlanejamento));
    EXPECT_EQ(t.ComboLRF->currentIndex(), 1);
    EXPECT_TRUE(t.ChLicitacao->isChecked());
    EXPECT_EQ(t.EdAnteriores->text(), QStringLiteral("/remessas/enviadas/"));
    EXPECT_EQ(checklist(t).size(), 14u);
    // A remembered entity is looked up by itself, without opening the search.
    EXPECT_EQ(dlg.pesquisasEntidade, 0);

    // The parameters turn the list index back into the municipality code: index 1 gives 1339.
    const ParametrosExecucao e = t.parametros();
    EXPECT_EQ(e.municipio, 1339);
    EXPECT_EQ(e.indiceMunicipio, 1);
    EXPECT_TRUE(e.naoExportarLicitacao);
    EXPECT_EQ(e.pastaAnteriores, QStringLiteral("/remessas/enviadas/"));
    EXPECT_EQ(e.arquivos.size(), 14);

    // A code the court's table lacks is taken as typed; one it has, as its item.
    t.ComboMunicipio->setEditText(QStringLiteral("9999"));
    EXPECT_EQ(t.parametros().municipio, 9999);
    EXPECT_EQ(t.parametros().indiceMunicipio, -1);
    t.ComboMunicipio->setEditText(QStringLiteral("814"));
    EXPECT_EQ(t.parametros().municipio, 814);
}

TEST_F(TelaGeracao, KindChangeRebuildsTheChecklistAndEnablesMonthOrLrf)
{
    TFRM_GERA_TXT& t = abre();
    struct Caso {
        int tipo;
        size_t itens;
        const char* primeiro;
        const char* ultimo;
        const char* topoSegundaColuna;
        bool mes, lrf;
    } casos[] = {
        {InstrumentosPlanejamento, 14, "4.01 IDE - Identificação da Remessa",
         "4.14 PERC – Percentual para aquisição de bens e serviços licitáveis (Novo)", "4.08 AMP - Ações e Metas", false, true},
        {InclusaoProgramas, 4, "4.01 IDE - Identificação da Remessa", "4.04 IUOC - Inclusão de Unidades Orçamentárias",
         "4.03 INCAMP - Inclusão de Ações e Metas", true, false},
        {AcompanhamentoMensal, 41, "4.01 IDE - Identificação da Remessa", "4.41 CONSID – Considerações (Novo)",
         "4.22 CTB - Contas Bancárias", true, false},
        {BalanceteContabil, 3, "4.01 IDE - Identificação da Remessa", "4.03 CONSID – Considerações", "4.03 CONSID – Considerações",
         true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        t.ListaTipo->setCurrentRow(c.tipo);
        const auto itens = checklist(t);
        ASSERT_EQ(itens.size(), c.itens);
        EXPECT_EQ(itens.front().first, QString::fromUtf8(c.primeiro));
        EXPECT_EQ(itens.back().first, QString::fromUtf8(c.ultimo));
        EXPECT_EQ(t.ListaArquivosMarcados->item(0, 1)->text(), QString::fromUtf8(c.topoSegundaColuna));
        // Every kind opens with all its items ticked.
        for (const auto& [texto, marcado] : itens)
            EXPECT_TRUE(marcado) << texto.toStdString();
        // The month serves every kind but planning; LRF serves only planning.
        EXPECT_EQ(t.ComboMes->isEnabled(), c.mes);
        EXPECT_EQ(t.ComboLRF->isEnabled(), c.lrf);
    }

    // "Marcar/Desmarcar Todos." applies to the list shown and to the next kind's.
    t.ChMarcarTodos->click();
    for (const auto& [texto, marcado] : checklist(t))
        EXPECT_FALSE(marcado) << texto.toStdString();
    t.ListaTipo->setCurrentRow(AcompanhamentoMensal);
    for (const auto& [texto, marcado] : checklist(t))
        EXPECT_FALSE(marcado) << texto.toStdString();
    // Column 1 of the monthly list starts at 4.22, so row 2 is 4.24. The parameters list the
    // ticked items by their code.
    t.ListaArquivosMarcados->item(2, 1)->setCheckState(Qt::Checked);   // 4.24 EMP
    EXPECT_EQ(t.parametros().arquivos, QStringList({"4.24"}));
    t.ChMarcarTodos->click();
    EXPECT_EQ(t.parametros().arquivos.size(), 41);
}

TEST_F(TelaGeracao, TheChecksOfARunComeInOrderWithTheirTextsAndFocus)
{
    TFRM_GERA_TXT& t = abre();
    // This is what the folder picker returns. The nonexistent-folder step opens the picker, so
    // from then on the box holds this folder plus "/" and later steps pass the folder check.
    dlg.pastaEscolhida = pastaSaida();
    struct Passo {
        std::function<void()> prepara;
        const char* texto;
        QWidget* foco;
        UserMessage::Icon icone;
    } passos[] = {
        {[&] { t.ListaTipo->setCurrentRow(-1); }, "Selecione pelo menos um Tipo de Geração.", t.ListaTipo,
         UserMessage::Icon::Information},
        {[&] { t.ListaTipo->setCurrentRow(AcompanhamentoMensal); }, "Escolha o Município!", t.ComboMunicipio,
         UserMessage::Icon::Information},
        {[&] { t.ComboMunicipio->setEditText(QStringLiteral("abc")); }, "Escolha o Município!", t.ComboMunicipio,
         UserMessage::Icon::Information},
        {[&] { t.ComboMunicipio->setEditText(QStringLiteral("1338")); }, "Escolha o local onde será gravados os arquivos!", t.EdPasta,
         UserMessage::Icon::Information},
        {[&] { t.EdPasta->setText(inst->root + QStringLiteral("nao_existe")); }, "Local onde o Arquivo será gerado Inexistente!",
         t.EdPasta, UserMessage::Icon::Warning},
        {[&] { t.EdEntidade->clear(); }, "Escolha uma Entidade Contábil!", t.EdEntidade, UserMessage::Icon::Information},
        {[&] { t.EdEntidade->setText(QStringLiteral("1")); }, "Escolha o Mês de Referência!", t.ComboMes,
         UserMessage::Icon::Information},
        {[&] { t.ComboMes->setCurrentIndex(12); }, "O Mês 13 (encerramento do exercício) é gerado somente no BALANCETE CONTÁBIL!",
         t.ComboMes, UserMessage::Icon::Information},
        {[&] {
             // Planning enables LRF and disables the month, so only the missing LRF choice
             // remains.
             t.ListaTipo->setCurrentRow(InstrumentosPlanejamento);
             t.ComboLRF->setCurrentIndex(-1);
         },
         "Selecione o Relatório LRF", t.ComboLRF, UserMessage::Icon::Information},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.texto);
        p.prepara();
        const size_t antes = dlg.mensagens.size();
        gera();
        // A refused run shows exactly one message.
        ASSERT_EQ(dlg.mensagens.size(), antes + 1) << dlg.textos().join(QLatin1Char('|')).toStdString();
        const UserMessage& m = dlg.mensagens.back().m;
        EXPECT_EQ(m.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(m.text, QString::fromUtf8(p.texto));
        EXPECT_EQ(m.icon, p.icone);
        // Focus lands on the widget the message is about.
        EXPECT_TRUE(test::temFoco(p.foco));
        // A refused run leaves the screen idle: Iniciar enabled, "Fechar" and no file label.
        EXPECT_TRUE(t.BtnIniciar->isEnabled());
        EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_TRUE(t.LbArquivo->text().isEmpty());
        // The choices are remembered even when the run is refused.
        ParametrosTCEMG ini;
        ini.load(ParametrosTCEMG::caminho(inst->ctx));
        EXPECT_EQ(ini.TipoDoc, t.ListaTipo->currentRow());
    }
    // The missing folder opened the folder picker, whose choice went into the box.
    EXPECT_EQ(dlg.pastasPedidas, 1);
    EXPECT_EQ(t.EdPasta->text(), pastaSaida() + QStringLiteral("/"));
}

TEST_F(TelaGeracao, TabGoesThroughTheChoicesInOrderAndF4OpensTheLookUps)
{
    TFRM_GERA_TXT& t = abre();
    EXPECT_TRUE(test::temFoco(t.ListaTipo));   // the screen opens on the kind

    // The arrows move the kind inside the group, which stays one Tab stop.
    t.ListaTipo->setCurrentRow(InclusaoProgramas);
    QTest::keyClick(t.ListaTipo, Qt::Key_Down);
    EXPECT_EQ(t.ListaTipo->currentRow(), int(AcompanhamentoMensal));
    QTest::keyClick(t.ListaTipo, Qt::Key_Up);
    QTest::keyClick(t.ListaTipo, Qt::Key_Up);
    EXPECT_EQ(t.ListaTipo->currentRow(), int(InstrumentosPlanejamento));
    EXPECT_TRUE(test::temFoco(t.ListaTipo));

    // The month list serves every kind but planning instruments, the LRF list
    // only those; a disabled list is passed over.
    struct Caso {
        int tipo;
        QWidget* referencia;
    } casos[] = {{AcompanhamentoMensal, t.ComboMes}, {InstrumentosPlanejamento, t.ComboLRF}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        t.ListaTipo->setCurrentRow(c.tipo);
        // The fifth stop is the month or the LRF list, depending on the kind; the disabled one is
        // skipped. Tab must visit the widgets in this order, and Backtab must return through them.
        const std::vector<QWidget*> ordem = {t.ListaTipo,     t.ComboMunicipio, t.EdEntidade,  t.BtnEntidade, c.referencia,
                                             t.EdPasta,       t.BtnPasta,       t.EdAnteriores, t.BtnAnteriores, t.ChLicitacao,
                                             t.chAmbiente,    t.ChZipar,        t.BtnIniciar,  t.BtnFechar};
        // Names the widget that has the focus, only for the failure message.
        auto nome = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string(); };
        t.ListaTipo->setFocus();
        for (size_t i = 0; i < ordem.size(); ++i) {
            EXPECT_TRUE(test::temFoco(ordem[i])) << i << " " << ordem[i]->objectName().toStdString() << " / " << nome();
            if (i + 1 < ordem.size())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (size_t i = ordem.size() - 1; i > 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(test::temFoco(ordem[i - 1])) << i - 1 << " " << ordem[i - 1]->objectName().toStdString() << " / " << nome();
        }
        QCoreApplication::processEvents();
    }
    // Passing through the entity box by Tab does not open the search.
    EXPECT_EQ(dlg.pesquisasEntidade, 0);

    // F4 opens the look-up of the box that has the focus, as its "..." does.
    t.EdEntidade->setFocus();
    QTest::keyClick(t.EdEntidade, Qt::Key_F4);
    EXPECT_EQ(dlg.pesquisasEntidade, 1);
    // The picker's answer gets a trailing "/" when it goes into the box.
    dlg.pastaEscolhida = QStringLiteral("/tmp/remessas");
    t.EdPasta->setFocus();
    QTest::keyClick(t.EdPasta, Qt::Key_F4);
    EXPECT_EQ(dlg.pastasPedidas, 1);
    EXPECT_EQ(t.EdPasta->text(), QStringLiteral("/tmp/remessas/"));

    // Esc on an idle screen closes it, as "Fechar" does.
    QTest::keyClick(t.EdPasta, Qt::Key_Escape);
    // Closing deletes the screen, so the QPointer becomes null.
    EXPECT_TRUE(espera([&] { return tela.isNull(); }, 5000));
}

TEST_F(TelaGeracao, IdleScreenShowsEmptyBarsWithCaptionsAndNoErrorLabel)
{
    TFRM_GERA_TXT& t = abre();
    EXPECT_FALSE(t.LbErros->isVisible());
    EXPECT_EQ(t.PbArquivos->value(), 0);
    EXPECT_EQ(t.PbArquivos->text(), QStringLiteral("Arquivos"));
    EXPECT_EQ(t.PbRegistros->value(), 0);
    EXPECT_EQ(t.PbRegistros->text(), QStringLiteral("Registros do arquivo"));

    // A single generator writing only the 99 record. The overall bar still counts all 41 ticked
    // items.
    test::geradoresDeTeste()[QStringLiteral("AcompMens_IDE")] = {itemMensal(0), [](MotorGeracao& e) { e.GravaRegistro99(); }};
    preencheValidos();
    gera();
    EXPECT_TRUE(t.LbErros->isVisible());
    // After a run without errors the label shows "..." rather than a count.
    EXPECT_EQ(t.LbErros->text(), QStringLiteral("..."));
    EXPECT_EQ(t.PbArquivos->text(), QStringLiteral("Arquivos: 41 de 41"));
}

TEST_F(TelaGeracao, WithoutTheMunicipalityTableALineSaysWhereToPutItAndACodeServes)
{
    const QString tabela = localizaArquivoMunicipios(inst->ctx);
    ASSERT_FALSE(tabela.isEmpty());
    ASSERT_TRUE(QFile::remove(tabela));
    // Opened twice, to show the missing table gives the same result each time, and no message,
    // only the label.
    for (int vez = 0; vez < 2; ++vez) {
        TFRM_GERA_TXT& t = abre();
        EXPECT_TRUE(dlg.mensagens.empty()) << dlg.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.LbSemMunicipios->isVisible());
        EXPECT_TRUE(t.LbSemMunicipios->text().contains(QStringLiteral("municipios_tce_mg.csv")));
        // The label names the table file and the installation root in the system's own separators.
        EXPECT_TRUE(t.LbSemMunicipios->text().contains(QDir::toNativeSeparators(inst->root))) << t.LbSemMunicipios->text().toStdString();
        EXPECT_EQ(t.ComboMunicipio->count(), 0);
        // With an empty list, a typed code is still taken as the municipality.
        t.ComboMunicipio->setEditText(QStringLiteral("1338"));
        EXPECT_EQ(t.parametros().municipio, 1338);
        // Deleted here so the next `abre` builds a new screen; `tela` then points at it.
        delete tela.data();
    }
}

TEST_F(TelaGeracao, EntityBoxLooksUpSearchesAndMovesWithTheKeys)
{
    TFRM_GERA_TXT& t = abre();
    t.EdEntidade->setFocus();
    // The box takes digits only, so "1a" leaves "1".
    QTest::keyClicks(t.EdEntidade, QStringLiteral("1a"));   // letters are not taken
    EXPECT_EQ(t.EdEntidade->text(), QStringLiteral("1"));
    QTest::keyClick(t.EdEntidade, Qt::Key_Tab);
    // The look-up runs after the focus leaves, so the test waits for the name to appear.
    espera([&] { return !t.LbNomeEntidade->text().isEmpty(); }, 5000);
    EXPECT_EQ(t.LbNomeEntidade->text(), kNomeCliente);
    EXPECT_EQ(t.EdtOrgao->text(), QStringLiteral("02"));
    EXPECT_EQ(t.EdtUnidade->text(), QStringLiteral("01"));
    EXPECT_EQ(dlg.pesquisasEntidade, 0);

    // An entity that does not exist opens the search; its choice fills the box.
    dlg.entidadeEscolhida = EntidadeEscolhida{QStringLiteral("1"), kNomeCliente};
    t.EdEntidade->setFocus();
    // Entity 77 is not found, so leaving the box opens the search. Its answer replaces the code
    // and the focus stays in the box.
    t.EdEntidade->setText(QStringLiteral("77"));
    QTest::keyClick(t.EdEntidade, Qt::Key_Tab);
    espera([&] { return dlg.pesquisasEntidade == 1; }, 5000);
    EXPECT_EQ(dlg.pesquisasEntidade, 1);
    EXPECT_EQ(t.EdEntidade->text(), QStringLiteral("1"));
    EXPECT_EQ(t.LbNomeEntidade->text(), kNomeCliente);
    EXPECT_TRUE(test::temFoco(t.EdEntidade));
    // "..." opens it as well.
    t.BtnEntidade->click();
    EXPECT_EQ(dlg.pesquisasEntidade, 2);

    // Enter moves on in the month, municipality and folder boxes; in the
    // entity box Enter and Down move on and Up goes back.
    t.ListaTipo->setCurrentRow(AcompanhamentoMensal);   // the LRF list is off: it is skipped
    struct Tecla {
        QWidget* de;
        Qt::Key tecla;
        QWidget* para;
    } teclas[] = {
        {t.EdEntidade, Qt::Key_Return, t.ComboMes},   {t.EdEntidade, Qt::Key_Down, t.ComboMes},
        {t.EdEntidade, Qt::Key_Up, t.ComboMunicipio}, {t.ComboMunicipio, Qt::Key_Return, t.EdEntidade},
        {t.ComboMes, Qt::Key_Return, t.EdPasta},      {t.EdPasta, Qt::Key_Return, t.EdAnteriores},
        {t.EdAnteriores, Qt::Key_Return, t.ChLicitacao},
    };
    for (const Tecla& k : teclas) {
        SCOPED_TRACE(k.de->objectName().toStdString() + " " + std::to_string(int(k.tecla)));
        k.de->setFocus();
        QTest::keyClick(QApplication::focusWidget(), k.tecla);
        EXPECT_TRUE(test::temFoco(k.para)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
    QCoreApplication::processEvents();

    // The folder picker's choice ends with the separator.
    dlg.pastaEscolhida = QStringLiteral("/tmp/remessas");
    t.BtnPasta->click();
    EXPECT_EQ(t.EdPasta->text(), QStringLiteral("/tmp/remessas/"));

    // The LRF choice needs the population of the client record.
    inst->conecta().execute(QStringLiteral("UPDATE CADCLI SET HABITANTES = 0"));
    t.ListaTipo->setCurrentRow(InstrumentosPlanejamento);
    const size_t antes = dlg.mensagens.size();
    // `activated` is emitted by Qt only on a user's choice, not by setCurrentIndex, so the signal
    // is sent directly to act as the user.
    emit t.ComboLRF->activated(0);
    ASSERT_EQ(dlg.mensagens.size(), antes + 1);
    EXPECT_EQ(dlg.mensagens.back().m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(dlg.mensagens.back().m.text, QStringLiteral("Informe o nº de Habitantes do Município em Configurações / Entidades"));
}

TEST_F(TelaGeracao, ARunFillsTheFileListTheProgressAndTheLog)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();

    ASSERT_FALSE(dlg.mensagens.empty());
    const UserMessage& fim = dlg.mensagens.back().m;
    // Any file with errors makes the final message an error.
    EXPECT_EQ(fim.caption, QStringLiteral("ERRO"));
    EXPECT_EQ(fim.icon, UserMessage::Icon::Error);
    EXPECT_EQ(fim.text, QStringLiteral("Existem Arquivos Gerados com Erro!"));

    // The files of the test's four generators, and the other ticked items,
    // which have no generator, as grey rows "NÃO DISPONÍVEL".
    QTreeWidget* l = t.ListaArquivos;
    ASSERT_EQ(l->topLevelItemCount(), 41);
    std::vector<QTreeWidgetItem*> escritos, indisponiveis;
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        (l->topLevelItem(i)->text(5) == QStringLiteral("NÃO DISPONÍVEL") ? indisponiveis : escritos).push_back(l->topLevelItem(i));
    auto colunaDe = [](const std::vector<QTreeWidgetItem*>& itens, int c) {
        QStringList r;
        for (const QTreeWidgetItem* i : itens)
            r << i->text(c);
        return r;
    };
    EXPECT_EQ(colunaDe(escritos, 0), QStringList({"IDE.CSV", "PESSOA.CSV", "ORGAO.CSV", "EMP.CSV"}));
    EXPECT_EQ(colunaDe(escritos, 1), QStringList(4, QStringLiteral("AM_01338_02_01_2015")));
    // Each file has one line. EMP's is the 99 record its query with no rows still writes.
    EXPECT_EQ(colunaDe(escritos, 2), QStringList({"1", "1", "1", "1"}));
    EXPECT_EQ(colunaDe(escritos, 3), QStringList(4, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
    // Warnings are not counted as errors. Files without problems, and EMP with no data, have an
    // empty status.
    EXPECT_EQ(colunaDe(escritos, 5), QStringList({"", "2 REGISTROS COM ERROS!", "COM ADVERTÊNCIA!", ""}));
    // The row's kind is kept under Qt::UserRole and picks its icon.
    const int imagens[] = {LinhaArquivo::Sucesso, LinhaArquivo::Erros, LinhaArquivo::Advertencia, LinhaArquivo::SemDados};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(escritos[size_t(i)]->data(0, Qt::UserRole).toInt(), imagens[i]) << i;
        EXPECT_FALSE(escritos[size_t(i)]->icon(0).isNull());
        EXPECT_TRUE(escritos[size_t(i)]->text(4).endsWith(QStringLiteral(" Kb")));
    }
    // Column 3 is tinted light red for errors and with the palette's button colour for warnings. A
    // file without problems has no brush.
    EXPECT_EQ(escritos[1]->background(3).color(), QColor(255, 230, 230));
    EXPECT_EQ(escritos[2]->background(3).color(), l->palette().color(QPalette::Button));
    EXPECT_EQ(escritos[0]->background(3).style(), Qt::NoBrush);
    ASSERT_EQ(indisponiveis.size(), 37u);
    // Unavailable rows follow the kind's checklist order, starting at CONSOR.
    EXPECT_EQ(indisponiveis[0]->text(0), QStringLiteral("CONSOR.CSV"));   // in the order of the kind
    for (const QTreeWidgetItem* i : indisponiveis) {
        EXPECT_EQ(i->data(0, Qt::UserRole).toInt(), int(LinhaArquivo::Indisponivel));
        EXPECT_TRUE(i->text(2).isEmpty());
        EXPECT_EQ(i->background(0).color(), QColor(236, 236, 236));
        EXPECT_EQ(i->foreground(0).color(), QColor(110, 110, 110));
    }

    // The overall bar counts the ticked items, written or not available.
    EXPECT_EQ(t.PbArquivos->maximum(), 41);
    EXPECT_EQ(t.PbArquivos->value(), 41);
    // Only errors are counted: PESSOA's two; ORGAO's warning is not.
    EXPECT_EQ(t.LbErros->text(), QStringLiteral("2 Erros Encontrados."));
    EXPECT_TRUE(t.LbArquivo->text().isEmpty());
    EXPECT_TRUE(t.BtnIniciar->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Fechar"));

    // With errors the log tab becomes the page shown, on its first entry.
    EXPECT_TRUE(t.PageControl->isTabVisible(TFRM_GERA_TXT::PaginaLog));
    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaLog));
    // Three entries: two errors from PESSOA and one warning from ORGAO. The first row is selected.
    EXPECT_EQ(t.GridLog->model()->rowCount(), 3);
    EXPECT_EQ(t.GridLog->currentIndex().row(), 0);
    EXPECT_EQ(itensCombo(t.ComboArquivo), QStringList({"TODOS", "PESSOA", "ORGAO"}));

    // Zipped: the archive stays, the CSV files of the run go.
    const QString pasta = pastaSaida() + QStringLiteral("/ACOMP_MENS/");
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("AM_01338_02_01_2015.ZIP")));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("PESSOA.CSV")));
    EXPECT_TRUE(t.windowTitle().startsWith(QStringLiteral("GERADOR DE ARQUIVO")));
}

TEST(ResumoLog, GroupsTheEntriesByFileAndProblemInTheOrderTheyAppear)
{
    // Builds entries with no date or time: grouping does not use them.
    auto entrada = [](const char* status, const char* arquivo, const char* campo, int linha, const char* descricao, const char* resolver) {
        LogEntry e;
        e.STATUS = QString::fromUtf8(status);
        e.ARQUIVO = QString::fromUtf8(arquivo);
        e.TIPOARQUIVO = QString::fromUtf8(campo);
        e.REGISTRO = linha;
        e.DESCRICAO = QString::fromUtf8(descricao);
        e.RESOLVER = QString::fromUtf8(resolver);
        return e;
    };
    // The same field and remedy in one file is one problem, whatever the
    // record; another file, field or status is another.
    const std::vector<LogEntry> entradas = {
        entrada("ERRO", "PESSOA", "CPF", 4, "CPF 1 INVÁLIDO.\nDETALHE", "CORRIGIR O CPF."),
        entrada("ERRO", "PESSOA", "NOME", 4, "NÃO INFORMADO.", "INFORMAR."),
        entrada("ERRO", "PESSOA", "CPF", 9, "CPF 2 INVÁLIDO.", "CORRIGIR O CPF."),
        entrada("ADVERTENCIA", "ORGAO", "CPF", 2, "SEM CÓDIGO.", "CORRIGIR O CPF."),
        entrada("ERRO", "EMP", "CPF", 7, "CPF 3 INVÁLIDO.", "CORRIGIR O CPF."),
        entrada("ERRO", "PESSOA", "CPF", 12, "CPF 4 INVÁLIDO.", "CORRIGIR O CPF."),
    };
    struct Grupo {
        const char* arquivo;
        const char* campo;
        int quantidade, primeiraLinha;
        const char* descricao;
    } esperados[] = {
        {"PESSOA", "CPF", 3, 4, "CPF 1 INVÁLIDO."}, {"PESSOA", "NOME", 1, 4, "NÃO INFORMADO."},
        {"ORGAO", "CPF", 1, 2, "SEM CÓDIGO."},      {"EMP", "CPF", 1, 7, "CPF 3 INVÁLIDO."},
    };
    const std::vector<GrupoLog> grupos = agrupaLog(entradas);
    ASSERT_EQ(grupos.size(), std::size(esperados));
    for (size_t i = 0; i < grupos.size(); ++i) {
        EXPECT_EQ(grupos[i].arquivo, QString::fromUtf8(esperados[i].arquivo)) << i;
        EXPECT_EQ(grupos[i].campo, QString::fromUtf8(esperados[i].campo)) << i;
        EXPECT_EQ(grupos[i].quantidade, esperados[i].quantidade) << i;
        EXPECT_EQ(grupos[i].primeiraLinha, esperados[i].primeiraLinha) << i;
        EXPECT_EQ(grupos[i].descricao, QString::fromUtf8(esperados[i].descricao)) << i;
    }
    EXPECT_EQ(grupos[2].status, kStatusAdvertencia);
}

TEST_F(TelaGeracao, EscClosesTheOpenListFirstAndTheBareScreenAfter)
{
    TFRM_GERA_TXT& t = abre();
    // A second QPointer, so the test can tell the screen was deleted without relying on the
    // fixture's.
    QPointer<TFRM_GERA_TXT> p(&t);
    preencheValidos();
    // With a list open, Esc closes the list only.
    for (QComboBox* lista : {t.ComboMes, t.ComboMunicipio, t.ComboLRF}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        // LRF is disabled for the monthly kind and is enabled here only so its list can open.
        lista->setEnabled(true);
        lista->setFocus();
        lista->showPopup();
        ASSERT_TRUE(espera([&] { return lista->view()->isVisible(); }, 3000));
        // Esc goes to the open list's view, which closes only the list.
        QTest::keyClick(lista->view(), Qt::Key_Escape);
        EXPECT_TRUE(espera([&] { return !lista->view()->isVisible(); }, 3000));
        QCoreApplication::processEvents();
        ASSERT_TRUE(p);
        EXPECT_TRUE(t.isVisible());
    }
    // On the bare screen it does what "Fechar" does.
    t.EdPasta->setFocus();
    QTest::keyClick(t.EdPasta, Qt::Key_Escape);
    // Esc on the screen itself closes it: hidden, or already deleted.
    EXPECT_TRUE(espera([&] { return p.isNull() || !p->isVisible(); }, 3000));
}

TEST_F(TelaGeracao, KeyboardSwitchesTabsAndEnterOpensTheLogOfAFile)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();
    t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaPrincipal);
    t.EdPasta->setFocus();
    struct Tecla {
        QKeyCombination tecla;
        // Ctrl+Tab moves to the next tab and wraps from the log to the main page.
        // Ctrl+PageDown/PageUp move by one, and Ctrl+Shift+Backtab moves back.
        int pagina;
    } teclas[] = {
        {Qt::CTRL | Qt::Key_Tab, TFRM_GERA_TXT::PaginaArquivos},      {Qt::CTRL | Qt::Key_PageDown, TFRM_GERA_TXT::PaginaLog},
        {Qt::CTRL | Qt::Key_Tab, TFRM_GERA_TXT::PaginaPrincipal},     {Qt::CTRL | Qt::Key_PageUp, TFRM_GERA_TXT::PaginaLog},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, TFRM_GERA_TXT::PaginaArquivos},
    };
    for (const Tecla& k : teclas) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        // Each key goes to the widget that has the focus now, since each switch moves the focus
        // into the page shown.
        QTest::keyClick(foco, k.tecla.key(), k.tecla.keyboardModifiers());
        EXPECT_EQ(t.PageControl->currentIndex(), k.pagina) << k.tecla.toCombined();
        // After a switch, the focus is inside the page shown, not left on a hidden one.
        EXPECT_TRUE(t.PageControl->currentWidget()->isAncestorOf(QApplication::focusWidget())) << k.tecla.toCombined();
    }
    // Enter on a file of the list opens its log, as a double click does.
    t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaPrincipal);
    QTreeWidgetItem* pessoa = nullptr;
    for (int i = 0; i < t.ListaArquivos->topLevelItemCount(); ++i)
        if (t.ListaArquivos->topLevelItem(i)->text(0).startsWith(QStringLiteral("PESSOA")))
            pessoa = t.ListaArquivos->topLevelItem(i);
    ASSERT_NE(pessoa, nullptr);
    t.ListaArquivos->setFocus();
    t.ListaArquivos->setCurrentItem(pessoa);
    // Enter on a file row opens the log filtered to that file, as a double click does.
    QTest::keyClick(t.ListaArquivos, Qt::Key_Return);
    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaLog));
    EXPECT_EQ(t.ComboArquivo->currentText(), QStringLiteral("PESSOA"));
}

TEST_F(TelaGeracao, TheSummaryViewGroupsWhatTheFiltersShowAndPrints)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();
    ASSERT_EQ(t.GridLog->model()->rowCount(), 3);
    EXPECT_FALSE(t.GridResumo->isVisible());
    // The summary check swaps the grids: the summary shows and the entry grid hides.
    t.ChResumo->setChecked(true);
    EXPECT_TRUE(t.GridResumo->isVisible());
    EXPECT_FALSE(t.GridLog->isVisible());
    // Three groups: PESSOA/CPF, PESSOA/NOME and ORGAO/ÓRGÃO.
    ASSERT_EQ(t.resumoLog().grupos().size(), 3u);
    EXPECT_EQ(t.GridResumo->model()->rowCount(), 3);
    // The filters apply to the summary as to the grid.
    t.ComboFiltro->setCurrentText(QStringLiteral("Advertências"));
    ASSERT_EQ(t.resumoLog().grupos().size(), 1u);
    EXPECT_EQ(t.resumoLog().grupos()[0].arquivo, QStringLiteral("ORGAO"));
    // "Imprimir" prints the summary shown.
    t.BtnImprimir->click();
    // With the summary shown, "Imprimir" prints its HTML and not the report of the log, so
    // `relatorios` stays empty.
    ASSERT_EQ(dlg.impressoes.size(), 1u);
    EXPECT_TRUE(dlg.impressoes[0].html.contains(QStringLiteral("SEM CÓDIGO.")));
    EXPECT_FALSE(dlg.impressoes[0].html.contains(QStringLiteral("CPF INVÁLIDO.")));
    EXPECT_TRUE(dlg.relatorios.empty());
    t.ChResumo->setChecked(false);
    EXPECT_TRUE(t.GridLog->isVisible());
}

TEST_F(TelaGeracao, TheMunicipalityIsFoundByNameOrCodeWhateverTheAccentsAndCase)
{
    TFRM_GERA_TXT& t = abre();
    struct Caso {
        const char* digitado;
        int codigo;
    } casos[] = {{"abadia", 1338}, {"abaete", 1339}, {"ABAETÉ", 1339}, {"esperanca", 814}, {"wenceslau braz", 3563}, {"814", 814}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        // Clears the selection and the text, so each case starts from an empty box.
        t.ComboMunicipio->setCurrentIndex(-1);
        t.ComboMunicipio->setEditText(QString());
        t.ComboMunicipio->lineEdit()->setFocus();
        QTest::keyClicks(t.ComboMunicipio->lineEdit(), QString::fromUtf8(c.digitado));
        QTest::keyClick(t.ComboMunicipio->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(t.parametros().municipio, c.codigo) << t.ComboMunicipio->currentText().toStdString();
        // Return accepts the match and closes the completer's popup.
        EXPECT_FALSE(t.ComboMunicipio->completer()->popup()->isVisible());
    }
}

TEST_F(TelaGeracao, TheLayoutAndTheLogFiltersComeBackAfterARestart)
{
    QList<int> divisor;
    {
        TFRM_GERA_TXT& t = abre();
        // `sizes()` is read back after setting, because the splitter may adjust the numbers given
        // to it.
        t.DivisorPrincipal->setSizes({330, 790});
        divisor = t.DivisorPrincipal->sizes();
        t.GridLog->setColumnWidth(ModeloLog::ColArquivo, 123);
        t.ComboFiltro->setCurrentText(QStringLiteral("Advertências"));
        t.ChResumo->setChecked(true);
        t.close();
        // Closing deletes the screen later. Running the deferred deletions now destroys it, and
        // with it stores the layout, before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(tela.isNull());
    }
    TFRM_GERA_TXT& t = abre();
    EXPECT_EQ(t.DivisorPrincipal->sizes(), divisor);
    EXPECT_EQ(t.GridLog->columnWidth(ModeloLog::ColArquivo), 123);
    EXPECT_EQ(t.ComboFiltro->currentText(), QStringLiteral("Advertências"));
    EXPECT_TRUE(t.ChResumo->isChecked());
}

TEST_F(TelaGeracao, LogTabFiltersSortsShowsCellsAndPrints)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();
    ASSERT_EQ(t.GridLog->model()->rowCount(), 3);

    // The status filter offers errors, warnings, both, and an empty item; "both" is the default.
    EXPECT_EQ(itensCombo(t.ComboFiltro), QStringList({"Erros", "Advertências", "Erros e Advertências", ""}));
    EXPECT_EQ(t.ComboFiltro->currentText(), QStringLiteral("Erros e Advertências"));
    // The counter counts what the filters show, named by what it is, out of the run's.
    struct Filtro {
        const char* status;
        const char* arquivo;
        int linhas;
        const char* contador;
    } filtros[] = {
        {"Erros e Advertências", "TODOS", 3, "2 Erros Encontrados."}, {"Erros", "TODOS", 2, "2 Erros Encontrados."},
        {"Advertências", "TODOS", 1, "1 Advertência"},                  {"", "TODOS", 3, "2 Erros Encontrados."},
        {"Erros", "ORGAO", 0, "0 de 2 Erros"},                          {"Advertências", "ORGAO", 1, "1 de 1 Advertência"},
        {"Advertências", "PESSOA", 0, "0 de 1 Advertência"},            {"Erros e Advertências", "PESSOA", 2, "2 de 2 Erros"},
        {"Erros e Advertências", "ORGAO", 1, "0 de 2 Erros; 1 Advertência"},
    };
    for (const Filtro& f : filtros) {
        t.ComboFiltro->setCurrentText(QString::fromUtf8(f.status));
        t.ComboArquivo->setCurrentText(QString::fromUtf8(f.arquivo));
        EXPECT_EQ(t.GridLog->model()->rowCount(), f.linhas) << f.status << " / " << f.arquivo;
        EXPECT_EQ(t.LbErrosLog->text(), QString::fromUtf8(f.contador)) << f.status << " / " << f.arquivo;
    }
    // Both filters go back to everything before the columns are checked.
    t.ComboFiltro->setCurrentText(QStringLiteral("Erros e Advertências"));
    t.ComboArquivo->setCurrentText(QStringLiteral("TODOS"));

    QAbstractItemModel* m = t.GridLog->model();
    // The message column has an icon and no text.
    EXPECT_TRUE(m->index(0, ModeloLog::ColMsg).data(Qt::DisplayRole).toString().isEmpty());
    EXPECT_FALSE(m->index(0, ModeloLog::ColMsg).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(m->headerData(ModeloLog::ColDescricao, Qt::Horizontal).toString(), QStringLiteral("Descrição do Erro / Advertência"));
    EXPECT_EQ(m->headerData(ModeloLog::ColLinha, Qt::Horizontal).toString(), QStringLiteral("N.º da Linha"));

    // A click on a column title sorts ascending, the next one descending.
    QHeaderView* h = t.GridLog->horizontalHeader();
    auto clicaTitulo = [&](int c) {
        // Clicks 8 pixels into the section, halfway down the header, which lands on that column's
        // title.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(c) + 8, h->height() / 2));
    };
    // PapelTexto gives the cell's plain text, the one the sort uses.
    auto primeiro = [&](int c) { return m->index(0, c).data(ModeloLog::PapelTexto).toString(); };
    clicaTitulo(ModeloLog::ColArquivo);
    EXPECT_EQ(primeiro(ModeloLog::ColArquivo), QStringLiteral("ORGAO"));
    clicaTitulo(ModeloLog::ColArquivo);
    EXPECT_EQ(primeiro(ModeloLog::ColArquivo), QStringLiteral("PESSOA"));
    clicaTitulo(ModeloLog::ColCampo);
    // Ascending, CPF sorts before NOME and ÓRGÃO; descending puts ÓRGÃO first.
    EXPECT_EQ(primeiro(ModeloLog::ColCampo), QStringLiteral("CPF"));
    clicaTitulo(ModeloLog::ColCampo);
    EXPECT_EQ(primeiro(ModeloLog::ColCampo), QStringLiteral("ÓRGÃO"));

    // The box below the grid shows the whole entry of the row clicked, whatever its column.
    clicaTitulo(ModeloLog::ColCampo);   // CPF first again
    const QRect celula = t.GridLog->visualRect(m->index(0, ModeloLog::ColData));
    QTest::mouseClick(t.GridLog->viewport(), Qt::LeftButton, {}, celula.center());
    // The box shows field, problem and full resolution on three lines, even when the click is on
    // the date column.
    EXPECT_EQ(t.MemoCelula->toPlainText(), QStringLiteral("Campo: CPF\nProblema: CPF INVÁLIDO.\nComo Resolver: CORRIGIR O CADASTRO DE PESSOAS. ") +
                                               QString(300, QLatin1Char('x')) + QStringLiteral(" FIM"));

    // The texts share the grid's width: no column runs past it, and the
    // problem and resolution get the widest.
    QHeaderView* cabecalho = t.GridLog->horizontalHeader();
    // The columns fill the viewport's width to within 2 pixels and never pass it.
    EXPECT_LE(cabecalho->length(), t.GridLog->viewport()->width());
    EXPECT_GE(cabecalho->length(), t.GridLog->viewport()->width() - 2);
    EXPECT_GT(cabecalho->sectionSize(ModeloLog::ColDescricao), cabecalho->sectionSize(ModeloLog::ColCampo));
    EXPECT_EQ(cabecalho->sectionResizeMode(ModeloLog::ColResolver), QHeaderView::Interactive);

    // A double click on a row of the file list shows the log of that file.
    auto duploClique = [&](const QString& arquivo) {
        QTreeWidgetItem* item = t.ListaArquivos->findItems(arquivo, Qt::MatchExactly).value(0);
        ASSERT_NE(item, nullptr) << arquivo.toStdString();
        t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaPrincipal);
        // Scrolls first, so that the row's rectangle is on screen and the click hits it.
        t.ListaArquivos->scrollToItem(item);
        // A double click as the system delivers it: a click, then the double click.
        const QPoint ponto = t.ListaArquivos->visualItemRect(item).center();
        QTest::mouseClick(t.ListaArquivos->viewport(), Qt::LeftButton, {}, ponto);
        QTest::mouseDClick(t.ListaArquivos->viewport(), Qt::LeftButton, {}, ponto);
    };
    duploClique(QStringLiteral("ORGAO.CSV"));
    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaLog));
    EXPECT_EQ(t.ComboArquivo->currentText(), QStringLiteral("ORGAO"));
    EXPECT_EQ(t.GridLog->model()->rowCount(), 1);
    EXPECT_TRUE(t.MemoCelula->toPlainText().startsWith(QStringLiteral("Campo: ÓRGÃO\nProblema: SEM CÓDIGO.")));
    // IDE has no entries. Its filter shows an empty grid and an empty box, not the previous file's
    // entries.
    duploClique(QStringLiteral("IDE.CSV"));   // a file without entries: an empty grid, not another file's
    EXPECT_EQ(t.ComboArquivo->currentText(), QStringLiteral("IDE"));
    EXPECT_EQ(t.GridLog->model()->rowCount(), 0);
    EXPECT_TRUE(t.MemoCelula->toPlainText().isEmpty());
    t.ComboArquivo->setCurrentText(QStringLiteral("TODOS"));

    // "Imprimir" prints LOG_ERROS.XML, the run's log on disk.
    t.BtnImprimir->click();
    ASSERT_EQ(dlg.relatorios.size(), 1u);
    EXPECT_EQ(dlg.relatorios[0].entradas.size(), 3u);
    // Its PDF is offered beside the remittance, named after it.
    EXPECT_EQ(dlg.relatorios[0].pdfSugerido, pastaSaida() + QStringLiteral("/ACOMP_MENS/LOG_ERROS_AM_01338_02_01_2015.pdf"));
    EXPECT_EQ(dlg.relatorios[0].cliente, kNomeCliente);
    // The maker name is the one the screen was built with.
    EXPECT_EQ(dlg.relatorios[0].fabricante, QStringLiteral("Fabricante de Teste"));

    // The next run starts with an empty log and the file filter on "TODOS" alone.
    t.EdPasta->clear();
    gera();
    EXPECT_EQ(dlg.mensagens.back().m.text, QStringLiteral("Escolha o local onde será gravados os arquivos!"));
    EXPECT_EQ(itensCombo(t.ComboArquivo), QStringList({"TODOS"}));
    EXPECT_EQ(t.GridLog->model()->rowCount(), 0);
    EXPECT_EQ(t.LbErros->text(), QStringLiteral("..."));
}

TEST_F(TelaGeracao, AbrirShowsTheLogOfAnotherRunInTheLogTabAndPrintsIt)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();
    ASSERT_EQ(t.modeloLog().entradas().size(), 3u);

    // The log kept beside another run's archive (entity 2 of a batch), and a
    // file that is no log.
    const QString pasta = pastaSaida() + QStringLiteral("/ACOMP_MENS");
    // Another run's log is kept beside its archive as "<archive>.LOG_ERROS.XML".
    const QString outro = pasta + QStringLiteral("/AM_01338_01_01_2015.LOG_ERROS.XML");
    LogEntry erro;
    erro.STATUS = kStatusErro;
    erro.ARQUIVO = QStringLiteral("EMP");
    erro.TIPOARQUIVO = QStringLiteral("CREDOR");
    erro.REGISTRO = 7;
    erro.DESCRICAO = QStringLiteral("CPF INVÁLIDO.");
    erro.RESOLVER = QStringLiteral("CORRIGIR.");
    erro.DATA = QDate(2015, 2, 5);
    erro.HORA = QTime(10, 30);
    LogEntry aviso = erro;
    aviso.STATUS = kStatusAdvertencia;
    aviso.ARQUIVO = QStringLiteral("LQD");
    // Two errors and a warning, so the counter shows 2 errors.
    ASSERT_TRUE(salvaXml(outro, {erro, aviso, erro}));
    const QString danificado = pasta + QStringLiteral("/AM_01338_03_01_2015.LOG_ERROS.XML");
    {
        QFile f(danificado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Not well-formed XML, so reading it fails.
        f.write("<nao e um log");
    }

    // The picker starts where the last run put its archive; the opened log
    // replaces the last run's in the grid, the filters and the counter.
    dlg.logEscolhido = outro;
    t.BtnAbrirLog->click();
    // The picker opens in the folder of the last run's archive.
    EXPECT_EQ(dlg.logsPedidos, QStringList{pasta});
    const std::vector<LogEntry>& lidas = t.modeloLog().entradas();
    ASSERT_EQ(lidas.size(), 3u);
    EXPECT_EQ(lidas[0].ARQUIVO, QStringLiteral("EMP"));
    EXPECT_EQ(lidas[0].REGISTRO, 7);
    EXPECT_EQ(lidas[1].STATUS, kStatusAdvertencia);
    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaLog));
    EXPECT_EQ(itensCombo(t.ComboArquivo), QStringList({"TODOS", "EMP", "LQD"}));
    EXPECT_EQ(t.GridLog->model()->rowCount(), 3);
    EXPECT_EQ(t.LbErrosLog->text(), QStringLiteral("2 Erros Encontrados."));

    // "Imprimir" prints the opened log, its PDF named after its archive.
    t.BtnImprimir->click();
    ASSERT_EQ(dlg.relatorios.size(), 1u);
    EXPECT_EQ(dlg.relatorios[0].entradas.size(), 3u);
    // The PDF name comes from the opened log's archive, the part before ".LOG_ERROS.XML", not from
    // the last run's.
    EXPECT_EQ(dlg.relatorios[0].pdfSugerido, pasta + QStringLiteral("/LOG_ERROS_AM_01338_01_01_2015.pdf"));

    // A file that is no log is said so, and the grid keeps what it showed.
    dlg.logEscolhido = danificado;
    t.BtnAbrirLog->click();
    ASSERT_FALSE(dlg.mensagens.empty());
    EXPECT_TRUE(dlg.mensagens.back().m.text.contains(QFileInfo(danificado).fileName())) << dlg.mensagens.back().m.text.toStdString();
    // A failed open leaves the log from before in place.
    EXPECT_EQ(t.modeloLog().entradas().size(), 3u);
    EXPECT_EQ(t.modeloLog().entradas()[0].ARQUIVO, QStringLiteral("EMP"));
}

TEST_F(TelaGeracao, ARunWithNothingTickedWritesNoFileAndSaysSo)
{
    defineGeradoresComLog();
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    // All items were ticked, so this click unticks them all.
    t.ChMarcarTodos->click();
    gera();
    ASSERT_FALSE(dlg.mensagens.empty());
    EXPECT_EQ(dlg.mensagens.back().m.caption, QStringLiteral("Atenção"));
    EXPECT_EQ(dlg.mensagens.back().m.text, QStringLiteral("Nenhum Arquivo Gerado!"));
    EXPECT_EQ(dlg.mensagens.back().m.icon, UserMessage::Icon::Warning);
    EXPECT_EQ(t.ListaArquivos->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(pastaSaida() + QStringLiteral("/ACOMP_MENS")).entryList({QStringLiteral("*.CSV")}, QDir::Files).isEmpty());
    // The log tab shows up, but stays behind without errors.
    EXPECT_TRUE(t.PageControl->isTabVisible(TFRM_GERA_TXT::PaginaLog));
    // The tab appears after any run, but is only brought to the front when there are errors.
    EXPECT_EQ(t.PageControl->currentIndex(), int(TFRM_GERA_TXT::PaginaPrincipal));
}

TEST_F(TelaGeracao, CancelLetsTheFileBeingWrittenFinishAndSkipsTheRest)
{
    enum Modo { BotaoCancelar, TeclaEsc, CancelarEFechar };
    for (Modo modo : {BotaoCancelar, TeclaEsc, CancelarEFechar}) {
        SCOPED_TRACE(int(modo));
        // Atomic because the generator writes it while the test reads it. It is reset for each
        // mode.
        static std::atomic<int> linhasAposCancelar;
        linhasAposCancelar = 0;
        auto& g = test::geradoresDeTeste();
        g.clear();
        g[QStringLiteral("AcompMens_IDE")] = {itemMensal(0), [](MotorGeracao& e) {
                                                  // Writes until cancelled, and a few lines more.
                                                  for (int i = 0; i < 3000 && linhasAposCancelar < 5; ++i) {
                                                      e.GravaLinha(QStringLiteral("10;%1;").arg(i));
                                                      if (e.cancelado())
                                                          ++linhasAposCancelar;
                                                      QThread::msleep(5);
                                                  }
                                              }};
        g[QStringLiteral("AcompMens_PESSOA")] = {itemMensal(1), [](MotorGeracao& e) { e.GravaLinha(QStringLiteral("10;")); }};

        TFRM_GERA_TXT& t = abre();
        preencheValidos();
        const QString pasta = pastaSaida() + QStringLiteral("/ACOMP_MENS/");
        // Removes the files a previous mode might have left, so the checks below see only this
        // run.
        QFile::remove(pasta + QStringLiteral("IDE.CSV"));
        QFile::remove(pasta + QStringLiteral("PESSOA.CSV"));
        const size_t antes = dlg.mensagens.size();
        QTest::mouseClick(t.BtnIniciar, Qt::LeftButton);
        // One row means IDE is being written.
        ASSERT_TRUE(espera([&] { return t.ListaArquivos->topLevelItemCount() == 1; }, 20000));
        EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Cancelar"));
        EXPECT_FALSE(t.BtnIniciar->isEnabled());

        // While running, Esc on the screen cancels, as the button does.
        if (modo == TeclaEsc)
            QTest::keyClick(&t, Qt::Key_Escape);
        else
            QTest::mouseClick(t.BtnFechar, Qt::LeftButton);
        // At once: the button reads "Fechar" and the list is emptied; starting
        // again waits for the file being written.
        EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Fechar"));
        EXPECT_EQ(t.ListaArquivos->topLevelItemCount(), 0);
        // Iniciar stays off until the file being written ends.
        EXPECT_FALSE(t.BtnIniciar->isEnabled());
        if (modo == CancelarEFechar) {
            // A second click on Fechar closes the screen once the run has ended.
            QTest::mouseClick(t.BtnFechar, Qt::LeftButton);   // closes once the run has ended
            ASSERT_TRUE(espera([&] { return tela.isNull(); }, 30000));
        } else {
            ASSERT_TRUE(espera([&] { return !t.executando(); }, 30000));
            QCoreApplication::processEvents();
            EXPECT_TRUE(t.BtnIniciar->isEnabled());
            EXPECT_EQ(t.ListaArquivos->topLevelItemCount(), 0);
            delete tela.data();
        }
        // Exactly one message, the cancel's; the run's usual final message never comes.
        ASSERT_EQ(dlg.mensagens.size(), antes + 1) << dlg.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dlg.mensagens.back().m.text, QStringLiteral("Processo Cancelado!"));
        EXPECT_GE(linhasAposCancelar.load(), 1);
        // The file being written finished, but a cancelled run leaves
        // nothing in the output folder; the later file was skipped.
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("IDE.CSV")));
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("PESSOA.CSV")));
    }
}

TEST_F(TelaGeracao, ADatabaseErrorIsShownTranslatedAndTheScreenGoesOn)
{
    const QString sql = QStringLiteral("select * from TABELA_QUE_NAO_EXISTE");
    QString erro;
    // Gets the driver's message for the same query directly, and translates it as the screen does,
    // to know which texts the run must show.
    try {
        inst->conecta().query(sql);
    } catch (const db::DbError& e) {
        erro = e.message();
    }
    ASSERT_FALSE(erro.isEmpty());
    QStringList esperadas;
    for (const UserMessage& m : dm->TraduzErroBanco(erro))
        esperadas << m.text;

    test::geradoresDeTeste()[QStringLiteral("AcompMens_IDE")] = {itemMensal(0), [sql](MotorGeracao& e) { e.AbreConsulta(sql); }};
    TFRM_GERA_TXT& t = abre();
    preencheValidos();
    gera();
    // The run shows just the translated messages, with no final-summary message after them.
    EXPECT_EQ(dlg.textos(), esperadas);
    EXPECT_TRUE(t.BtnIniciar->isEnabled());
    EXPECT_EQ(t.BtnFechar->text(), QStringLiteral("Fechar"));

    // The next run works.
    test::geradoresDeTeste()[QStringLiteral("AcompMens_IDE")] = {itemMensal(0), [](MotorGeracao& e) { e.GravaRegistro99(); }};
    // All items were ticked, so this click unticks them and only IDE (cell 0,0) is ticked again.
    t.ChMarcarTodos->click();
    t.ListaArquivosMarcados->item(0, 0)->setCheckState(Qt::Checked);
    gera();
    EXPECT_EQ(coluna(t.ListaArquivos, 0), QStringList({"IDE.CSV"}));
    // IDE alone was ticked, in an empty folder: every other file of the
    // remittance is missing from the archive, an error each.
    EXPECT_EQ(dlg.mensagens.back().m.text, QStringLiteral("Existem Arquivos Gerados com Erro!"));
    const std::vector<LogEntry>& log = t.modeloLog().entradas();
    // Forty entries: one for each of the 41 items except IDE.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const LogEntry& e) { return e.TIPOARQUIVO == QStringLiteral("ARQUIVO NÃO GERADO"); }),
              tipoGeracao(AcompanhamentoMensal)->itens.size() - 1);
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LogEntry& e) { return e.ARQUIVO == QLatin1String("IDE"); }));
}

TEST_F(TelaGeracao, AMonthlyRunOnTheDemonstrationInstallation)
{
    test::TempDir pastaDemo;
    demo::DemoOptions o;
    o.dir = pastaDemo.path();
    demo::buildDemo(o);
    config::ConfigContext ctx;
    // The program folder ends in "/". No app-data folder is given, so the demo's own files are
    // used.
    ctx.programDir = pastaDemo.path() + QStringLiteral("/");
    ctx.appData = QString();
    // Replaces the fixture's data module with one on the demo installation.
    dm = std::make_unique<TDM>(ctx);

    // As a user sees it: the main window at 1366x768 with the screen as its child.
    TFRM_PRINCIPAL janela(*dm, ConfiguracaoApp::load(ctx));
    janela.resize(1366, 768);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.BtnGeradorCSV->click();
    auto* g = qobject_cast<TFRM_GERA_TXT*>(janela.telaFilha());
    ASSERT_NE(g, nullptr);
    // Kept in the fixture's pointer, so TearDown cancels a run still going if the test stops
    // early.
    tela = g;
    TFRM_GERA_TXT& t = *g;
    QCoreApplication::processEvents();
    EXPECT_TRUE(test::temFoco(t.ListaTipo));   // opened from the side bar, on the kind
    t.ListaTipo->setCurrentRow(AcompanhamentoMensal);
    t.ComboMunicipio->setEditText(QStringLiteral("1338"));
    t.EdEntidade->setText(QStringLiteral("1"));
    t.ComboMes->setCurrentIndex(0);
    const QString saida = pastaDemo.path() + QStringLiteral("/remessas");
    QDir().mkpath(saida);
    t.EdPasta->setText(saida);
    // Reached with the keyboard: the kind group shows its focus.
    t.ComboMunicipio->setFocus();
    // Backtab from the municipality lands on the kind list, the stop before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_TRUE(test::temFoco(t.ListaTipo));
    QCoreApplication::processEvents();
    test::salvaCaptura(&janela, QStringLiteral("geracao_1_antes"));

    // During the run: while the commitments file is written.
    bool capturado = false;
    QObject::connect(&t.execucao(), &ExecucaoGeracao::rotuloRegistro, &t, [&](const QString& texto) {
        // The flag makes the capture happen once, on the first record label of the 4.24 file.
        if (!capturado && texto.contains(QStringLiteral("4.24 EMP"))) {
            capturado = true;
            test::salvaCaptura(&janela, QStringLiteral("geracao_2_durante"));
        }
    });
    gera();

    ASSERT_FALSE(dlg.mensagens.empty());
    const QString fim = dlg.mensagens.back().m.text;
    // Files not built yet make it a warning at best.
    EXPECT_TRUE(fim == QStringLiteral("Existem Arquivos Gerados com Erro!") || fim.startsWith(QStringLiteral("Concluido com")))
        << dlg.textos().join(QLatin1Char('|')).toStdString();
    const QStringList arquivos = coluna(t.ListaArquivos, 0);
    EXPECT_TRUE(arquivos.contains(QStringLiteral("IDE.CSV"))) << arquivos.join(QLatin1Char(',')).toStdString();
    for (int i = 0; i < t.ListaArquivos->topLevelItemCount(); ++i)
        EXPECT_NE(t.ListaArquivos->topLevelItem(i)->data(0, Qt::UserRole).toInt(), int(LinhaArquivo::Preenchendo));
    // The bar's maximum is all 41 items; its value is the rows listed.
    EXPECT_EQ(t.PbArquivos->maximum(), 41);
    EXPECT_EQ(t.PbArquivos->value(), t.ListaArquivos->topLevelItemCount());
    EXPECT_TRUE(QFile::exists(saida + QStringLiteral("/ACOMP_MENS/AM_01338_02_01_2015.ZIP")));
    // The grid has rows exactly when the log tab is visible and the log holds entries.
    EXPECT_EQ(t.GridLog->model()->rowCount() > 0, t.PageControl->isTabVisible(TFRM_GERA_TXT::PaginaLog) && !t.modeloLog().entradas().empty());

    t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaPrincipal);
    test::salvaCaptura(&janela, QStringLiteral("geracao_3_depois"));
    // Forced visible for the capture, even when the run logged nothing.
    t.PageControl->setTabVisible(TFRM_GERA_TXT::PaginaLog, true);
    t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaLog);
    // The entry with the longest resolution, selected.
    QAbstractItemModel* m = t.GridLog->model();
    int maisLonga = -1;
    // Picks the row whose resolution text is longest; on a tie the first one stays.
    for (int i = 0; i < m->rowCount(); ++i)
        if (maisLonga < 0 || m->index(i, ModeloLog::ColResolver).data(ModeloLog::PapelTexto).toString().size() >
                                 m->index(maisLonga, ModeloLog::ColResolver).data(ModeloLog::PapelTexto).toString().size())
            maisLonga = i;
    if (maisLonga >= 0) {
        t.GridLog->setCurrentIndex(m->index(maisLonga, ModeloLog::ColDescricao));
        EXPECT_TRUE(t.MemoCelula->toPlainText().contains(m->index(maisLonga, ModeloLog::ColResolver).data(ModeloLog::PapelTexto).toString()));
    }
    QCoreApplication::processEvents();
    test::salvaCaptura(&janela, QStringLiteral("geracao_4_log"));
    t.PageControl->setCurrentIndex(TFRM_GERA_TXT::PaginaArquivos);
    test::salvaCaptura(&janela, QStringLiteral("geracao_5_arquivos"));

    // The printed log of the run: its first two pages, and the preview.
    UserMessage problema;
    const std::optional<DadosRelatorioLog> dados = carregaRelatorioLog(*dm, QStringLiteral("Fabricante Exemplo Ltda."), &problema);
    ASSERT_TRUE(dados) << problema.text.toStdString();
    const RelatorioLog relatorio(*dados);
    // Up to two pages, fewer if the report is shorter, drawn at 110 dots per inch.
    for (int pagina = 0; pagina < std::min(2, relatorio.numeroPaginas()); ++pagina)
        test::salvaCaptura(relatorio.imagemPagina(pagina, 110), QStringLiteral("log_impresso_pagina%1").arg(pagina + 1));
    TFrmRelatorioLog preview(*dados, &janela);
    // The preview opens maximised, so its state is reset before it is given the window's size.
    preview.setWindowState(Qt::WindowNoState);   // the offscreen screen is smaller than a real one
    preview.resize(1366, 768);
    preview.show();
    QPrintPreviewWidget* w = preview.findChild<QPrintPreviewWidget*>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(espera([&] { return w->pageCount() > 0; }, 20000));
    QCoreApplication::processEvents();
    test::salvaCaptura(&preview, QStringLiteral("log_impresso_visualizacao"));
    preview.close();
    // The screen is a child of the main window, which deletes it when the test body ends. Clearing
    // the pointer leaves TearDown nothing to cancel or delete.
    tela = nullptr;
}

} // namespace
