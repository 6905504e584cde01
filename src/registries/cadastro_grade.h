#pragma once
// A registry form over a grid of its rows.
//
//  - GradeRegistros: the grid of one query held in memory, the columns shown
//    in a given order with their titles, a click on a title sorting it
//    (OrdenaGrade), and the current row found again by its values after a
//    reload.
//  - BotoesCadastro: its buttons, connected to the screen's slots.
//  - CadastroEmGrade: the flows of such a form on top of a Cadastro. While
//    browsing the bound boxes show the grid's current row; "Incluir" empties
//    them, "Alterar" edits the current row, "Excluir" asks and deletes it,
//    the save of "Confirmar" runs in one transaction, and the close button
//    cancels an edit or closes the screen. The messages of each screen are
//    its own (MensagensGrade).
//
// A screen, in outline (registries/previsao.cpp):
//
//     grade_ = new GradeRegistros(QStringLiteral("Grade"), {{"NUMLIC", "Processo"}, ...}, this);
//     cad_ = new Cadastro(dm, this, campos_);
//     fluxo_ = new CadastroEmGrade(*cad_, campos_, *grade_, BtnFechar, mensagens, this);
//     fluxo_->defineConsulta("SELECT ... ");
//     "Incluir":   fluxo_->inclui();
//     "Alterar":   fluxo_->altera();
//     "Excluir":   fluxo_->exclui([&](db::Transaction& tx, int linha) { excluiPelosValores(...); });
//     "Confirmar": checks; then fluxo_->grava([&](db::Transaction& tx) { ... }, posicao);

#include "registries/cadastro.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace sicom {

class TabelaConsulta;

class GradeRegistros : public QObject {
    Q_OBJECT
public:
    struct Coluna {
        QString nome;     // column of the query
        QString titulo;   // title shown
    };
    // A grid named `nome` showing the columns in this order; the query's
    // other columns are hidden.
    GradeRegistros(const QString& nome, std::vector<Coluna> colunas, QWidget* pai);

    QTableView* grade() const { return grade_; }
    const TabelaConsulta& tabela() const { return *tabela_; }

    // Reads the rows (the database's errors are raised). A sort made by a
    // title click stays; the current row is the first one whose columns hold
    // the texts of `posicao`, or the first row.
    void carrega(db::Connection& c, const QString& sql, const db::Params& params = {},
                 const QMap<QString, QString>& posicao = {});

    int linhas() const;
    // The current row of the table (not of the sorted grid), -1 without one.
    int linhaAtual() const;
    // The row of the table shown at a position of the grid.
    int linhaNaPosicao(int posicao) const;
    QString texto(int linha, const QString& coluna) const;
    QString textoAtual(const QString& coluna) const { return texto(linhaAtual(), coluna); }
    // The value read, nothing for NULL.
    std::optional<QString> lido(int linha, const QString& coluna) const;
    // The texts of a row by column, to find it again after a reload.
    QMap<QString, QString> textos(int linha) const;
    // Makes current the first row whose columns hold these texts; false when none does.
    bool posiciona(const QMap<QString, QString>& valores);

signals:
    // The current row changed (a row of the table, -1 for none).
    void linhaMudou(int linha);
    void duploClique(int linha);

private:
    std::vector<Coluna> colunas_;
    TabelaConsulta* tabela_ = nullptr;
    QSortFilterProxyModel* ordem_ = nullptr;
    QTableView* grade_ = nullptr;
};

// The texts a registry form shows; an empty text shows nothing.
struct MensagensGrade {
    QString semLinhaAlterar = QStringLiteral("Não há Registros para Alterar!");   // "Alterar" without rows
    QString semLinhaExcluir = QStringLiteral("Não há Registros para Excluir!");   // "Excluir" without rows
    QString tituloSemLinha = QStringLiteral("Atenção");
    bool semLinhaComoAviso = true;   // warning icon; false: information
    QString excluido;           // after a delete
    QString erroExcluir = QStringLiteral("Erro ao Excluir o Registro!");   // a delete that failed (caption "Erro")
    QString fechar;             // the close button while browsing
    QString cancelar;           // the close button while editing
};

// The buttons of a form over a grid: "&Incluir", "&Alterar", "&Excluir",
// "&Confirmar" (usable only while editing) and the close button. A screen
// inherits them; its slots bear their names (BtnIncluirClick, ...).
class BotoesCadastro {
public:
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnConfirmar = nullptr;
    QPushButton* BtnFechar = nullptr;

protected:
    // Creates the buttons connected to the screen's slots, and their row:
    // the four actions, then `outros` and the close button (object name
    // `nomeFechar`, caption `textoFechar`) on the right.
    template <class Tela>
    QHBoxLayout* criaBotoes(Tela* tela, const QString& nomeFechar, const QString& textoFechar,
                            const QList<QPushButton*>& outros = {})
    {
        QHBoxLayout* linha = criaBotoes(static_cast<QWidget*>(tela), nomeFechar, textoFechar, outros);
        QObject::connect(BtnIncluir, &QPushButton::clicked, tela, &Tela::BtnIncluirClick);
        QObject::connect(BtnAlterar, &QPushButton::clicked, tela, &Tela::BtnAlterarClick);
        QObject::connect(BtnExcluir, &QPushButton::clicked, tela, &Tela::BtnExcluirClick);
        QObject::connect(BtnConfirmar, &QPushButton::clicked, tela, &Tela::BtnConfirmarClick);
        QObject::connect(BtnFechar, &QPushButton::clicked, tela, &Tela::BtnFecharClick);
        return linha;
    }

private:
    QHBoxLayout* criaBotoes(QWidget* tela, const QString& nomeFechar, const QString& textoFechar, const QList<QPushButton*>& outros);
};

class CadastroEmGrade : public QObject {
    Q_OBJECT
public:
    CadastroEmGrade(Cadastro& cad, Campos& campos, GradeRegistros& grade, QPushButton* fechar, MensagensGrade mensagens,
                    QObject* pai);

    // The query of the grid.
    void defineConsulta(const QString& sql, const db::Params& params = {});
    // Runs it again and shows the current row; false after the error box.
    bool recarrega(const QMap<QString, QString>& posicao = {});

    bool inserindo() const { return inserindo_; }
    // The row being changed; -1 when inserting or browsing.
    int linhaEditada() const { return editada_; }

    // "Incluir": the boxes emptied, editing.
    void inclui();
    // "Alterar": the current row in editing; false (after the message) without rows.
    bool altera();
    // "Excluir": the question; on Yes `apaga` deletes the current row in one
    // transaction, and the grid is read again. False when nothing was deleted.
    bool exclui(const std::function<void(db::Transaction& tx, int linha)>& apaga);
    // The write of "Confirmar" in one transaction: browsing and the grid read
    // again on the row of `posicao`; or "Erro ao Gravar o Registro!" (caption
    // "Erro") and the row stays on screen to be corrected.
    bool grava(const std::function<void(db::Transaction& tx)>& escreve, const QMap<QString, QString>& posicao);
    // Back to browsing, the boxes showing the current row.
    void cancela();
    // The close button: cancels an edit, closes the screen otherwise.
    void fechaOuCancela();

signals:
    // The boxes now show this row (-1: they are empty); the screen shows what
    // is not a bound box (a list, a name).
    void linhaMostrada(int linha);

private:
    void mostra(int linha);
    void defineEditando(bool editando);

    Cadastro& cad_;
    Campos& campos_;
    GradeRegistros& grade_;
    QPushButton* fechar_;
    MensagensGrade msg_;
    QString sql_;
    db::Params params_;
    bool inserindo_ = false;
    int editada_ = -1;
};

} // namespace sicom
