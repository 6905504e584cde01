#pragma once
// The main window: a frame with the top panel (picture, year, "Sair"), the
// side bar with the groups "Gerador" and "Configurações", one child screen at
// a time in the middle, the maker's panel and the status bar with the court,
// the year, a live clock, the date, the version and the client.

#include "app/report/configuracao_app.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;
class QTimer;
class QToolButton;

namespace sicom {

class TDM;
class TextoRolante;
class TFRM_GERA_TXT;

class TFRM_PRINCIPAL : public QMainWindow {
    Q_OBJECT
public:
    TFRM_PRINCIPAL(TDM& dm, const ConfiguracaoApp& configuracao, QWidget* parent = nullptr);
    ~TFRM_PRINCIPAL() override;

    // The child screen shown, or nullptr.
    QWidget* telaFilha() const;
    // Shows `tela` as the maximised child window, closing the one shown
    // first. False (and `tela` is freed) when the one shown cannot close now
    // (a generation is running).
    bool abreFilho(QWidget* tela);

public slots:
    void BtnGeradorCSVClick();
    void BtnLogErrosClick();
    void BtnPortalClick();
    void BtnSairClick();
    // F1: the help of the screen in use (the child screen, else the window's).
    void mostraAjudaDaTela();
    void mostraSobre();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    QWidget* montaPainelSuperior();
    QWidget* montaBarraLateral();
    QWidget* montaPainelInferior();
    void montaBarraStatus();
    void montaMenu();
    // Connects to the database if not yet connected; false (the reason told)
    // when it cannot: no screen opens without the database.
    bool conectado();
    // Opens a registry of the "Configurações" group: modal, or as the child window.
    void abreCadastro(int indice);
    // The status bar follows the runs of the generation screen.
    void acompanhaGeracao(TFRM_GERA_TXT* tela);
    QMdiSubWindow* subJanela() const;
    // A child screen busy with a run: it is brought forward and the user told.
    bool filhoOcupado();
    void atualizaHora();
    void atualizaData();

    TDM& dm_;
    ConfiguracaoApp configuracao_;
    bool mostrada_ = false;
    bool saidaConfirmada_ = false;
    QPointer<QMdiSubWindow> filho_;   // the child window shown

public:
    // ---- controls
    QLabel* LbAno1 = nullptr;
    QLabel* LbAno2 = nullptr;
    QPushButton* BtnSair = nullptr;
    QToolButton* GrupoGerador = nullptr;
    QToolButton* GrupoConfiguracoes = nullptr;
    QWidget* PnGerador = nullptr;
    QWidget* PnConfiguracoes = nullptr;
    QPushButton* BtnGeradorCSV = nullptr;
    QPushButton* BtnLogErros = nullptr;
    QPushButton* BtnPortal = nullptr;
    QMdiArea* Mdi = nullptr;
    QLabel* LbFabricante = nullptr;
    QLabel* LbSite = nullptr;
    TextoRolante* LbTribunal = nullptr;
    QLabel* LbStatusAno = nullptr;
    QLabel* LbHora = nullptr;
    QLabel* LbData = nullptr;
    QLabel* LbVersao = nullptr;
    QLabel* LbCliente = nullptr;
    QLabel* LbExecucao = nullptr;   // the run in progress: kind, entity, month, file n of N
    QAction* AcaoGeradorCSV = nullptr;
    QAction* AcaoLogErros = nullptr;
    QAction* AcaoPortal = nullptr;
    QAction* AcaoSair = nullptr;
    QList<QAction*> AcoesCadastro;   // in the order of the side bar's "Configurações"
    QAction* AcaoAjuda = nullptr;
    QAction* AcaoSobre = nullptr;
    QTimer* TimerHora = nullptr;
    QTimer* TimerData = nullptr;
};

// The scrolling text of the status bar.
class TextoRolante : public QWidget {
public:
    explicit TextoRolante(const QString& texto, QWidget* parent = nullptr);
    const QString& texto() const { return texto_; }
    QSize sizeHint() const override;
protected:
    void paintEvent(QPaintEvent*) override;
private:
    QString texto_;
    int deslocamento_ = 0;
};

} // namespace sicom
